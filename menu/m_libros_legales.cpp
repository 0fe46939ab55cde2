/*
 * Adds the legal-book entries to the menu item it is given and ties each report entry to the
 * window it opens. Clicks go one of two ways: `abre` hands a window class straight to the frame,
 * while the whole-company small-taxpayer book goes through a function that deals with branches
 * first. Entries are appended in call order, so the order of the statements is the order the user
 * sees.
 */
#include "menu/m_libros_legales.h"

#include "menu/abrir_segun_sucursales.h"
#include "menu/elemento_de_menu.h"
#include "shell/w_torvenalpc_frame.h"

using namespace menu_tv;

namespace {

// `clase` is captured by value because the click comes long after this call has returned; a
// captured reference would dangle.
rt::MenuItem* abre(rt::MenuItem* item, const QString& clase) {
    item->onClicked([clase] {
        // The frame is looked up at click time, and a click without a frame does nothing.
        if (w_torvenalpc_frame* f = f_frame())
            f->wf_abrir_ventana(clase);
    });
    return item;
}

} // namespace

void f_abrir_pequeno_contribuyente() {
    f_abrir_con_aviso_de_sucursales(QStringLiteral("wr_iva_pequeno_contribuyente_v4"));
}

void f_llenar_libros_legales(rt::MenuItem* reportes) {
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    const QString empresa = QStringLiteral("Empresa=S");
    abre(nuevo(reportes, QStringLiteral("m_inventarios"), QStringLiteral("Libro de Inventario"),
               rep),
         QStringLiteral("wr_libro_inventarios"));
    abre(nuevo(reportes, QStringLiteral("m_librodenotas"),
               QStringLiteral("Libro de Notas a los Estados Financieros"), rep),
         QStringLiteral("wr_libro_de_notas_a_los_ef"));
    rt::MenuItem* formularios = nuevo(reportes, QStringLiteral("m_librodeformularios"),
                                      QStringLiteral("Libro de Formularios"), empresa);
    abre(nuevo(formularios, QStringLiteral("m_librodeformulariosenformatoretrato"),
               QStringLiteral("Libro de Formularios en formato retrato"), empresa),
         QStringLiteral("wr_libro_de_formularios_v2_portrait"));
    abre(nuevo(formularios, QStringLiteral("m_librodeformulariospaisaje"),
               QStringLiteral("Libro de Formularios en formato paisaje"), empresa),
         QStringLiteral("wr_libro_de_formularios_v2"));
    // Holds the two small-taxpayer books and has no click action of its own.
    rt::MenuItem* pequeno =
        nuevo(reportes, QStringLiteral("m_librosdepequeñocontribuyente"),
              QStringLiteral("Libro de Pequeño Contribuyente"), empresa);
    // 1616 is 1024 + 512 + 80 ('P'), the Alt+Shift+P written after the tab in the caption; change
    // both together.
    nuevo(pequeno, QStringLiteral("m_ivapequeñocontribuyenteversión3"),
          QStringLiteral("Libro de 'Pequeño Contribuyente' versión 4\tAlt+Shift+P"), rep, 1616)
        ->onClicked([] { f_abrir_pequeno_contribuyente(); });
    // Opens its class directly, with no branch warning.
    abre(nuevo(pequeno, QStringLiteral("m_librodepequeñocontribuyenteversión3porsucursal"),
               QStringLiteral("Libro de 'Pequeño Contribuyente' versión 4 por sucursal\tAlt+Shift+S"),
               rep, 1619),
         QStringLiteral("wr_iva_pequeno_contribuyente_suc_v4"));
}
