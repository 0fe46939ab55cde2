/*
 * Adds the sales IVA reports to a menu given by the caller and decides at each click which window
 * to open. An entry with two variants goes from segunSucursales to
 * f_abrir_ventas_segun_sucursales, which counts the branches of the current company and passes one
 * class name to abrir. A failed count ends the click before anything opens. Entries with one fixed
 * window go through abreReporte and count nothing.
 */
#include "menu/m_iva_ventas.h"

#include "companion/core/documentos.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "menu/entrada_de_reporte.h"
#include "runtime/ui/object.h"
#include "shell/w_torvenalpc_frame.h"

using namespace menu_tv;

namespace {

// The branch count, or -1 after the click was failed with a message.
int sucursales() {
    // The company is read from the global at each call, so the answer follows a change of company.
    // Zero is a valid count; only a negative one means failure, and callers then return without
    // adding a second message.
    const int n = f_numero_de_sucursales(gs_id_empresa);
    if (n < 0)
        rt::reportScriptError(QStringLiteral(
            "No se pudo contar las sucursales de la empresa: no se abre ningún reporte."));
    return n;
}

void abrir(const QString& clase) {
    if (w_torvenalpc_frame* f = f_frame())
        f->wf_abrir_ventana(clase);
    else
        rt::reportScriptError(
            QStringLiteral("Error 20502: referencia a un objeto nulo (w_torvenalpc_frame) "
                           "al abrir «%1».")
                .arg(clase));
}

// Returns the same item, so the caller can go on to give it a toolbar button.
rt::MenuItem* segunSucursales(rt::MenuItem* item, const char* de_la_empresa,
                              const char* por_sucursal) {
    const QString e = QString::fromLatin1(de_la_empresa);
    const QString s = QString::fromLatin1(por_sucursal);
    item->onClicked([e, s] { f_abrir_ventas_segun_sucursales(e, s); });
    return item;
}

} // namespace

void f_abrir_ventas_segun_sucursales(const QString& de_la_empresa, const QString& por_sucursal) {
    const int n = sucursales();
    if (n < 0)
        return;
    // One branch is enough for the per-branch window: with "wr_iva_debito_v2" and
    // "wr_iva_debito_v2_sucursal", a count of 0 opens the first, 1 or more the second.
    abrir(n == 0 ? de_la_empresa : por_sucursal);
}

void f_abrir_ventas_de_toda_la_empresa() {
    const int n = sucursales();
    if (n < 0)
        return;
    // Without branches the Alt+V entry already opens wr_iva_debito_v2, so the user gets a message
    // instead. With 3 branches Alt+V opens the per-branch window, and this is the way to the
    // whole-company one.
    if (n == 0) {
        f_mensaje(QStringLiteral("Mensaje del sistema"),
                  QStringLiteral("Por no tener sucursales este reporte es el mismo que se "
                                 "presenta bajo la opción de reportes del menú principal y en "
                                 "el acceso directo de la barra de botones"));
        return;
    }
    abrir(QStringLiteral("wr_iva_debito_v2"));
}

void f_llenar_iva_ventas(rt::MenuItem* m_iva) {
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    separador(m_iva, QStringLiteral("m_1902021935"));
    rt::MenuItem* ventas =
        segunSucursales(nuevo(m_iva, QStringLiteral("m_ivaventasversionampliada"),
                              QStringLiteral("IVA ventas\tAlt+V"), rep, 512 + 'V'),
                        "wr_iva_debito_v2", "wr_iva_debito_v2_sucursal");
    boton(ventas, QStringLiteral("DataWindow5!"), QStringLiteral("IVA Ventas"));
    abreReporte(nuevo(m_iva, QStringLiteral("m_listadodedocumentosconiva"),
                      QStringLiteral("Listado de documentos de ventas con IVA"), rep),
                QStringLiteral("wr_listado_docs_tipo_iva_ventas"));
    segunSucursales(
        nuevo(m_iva, QStringLiteral("m_ivaventasconsolidadopordía"),
              QStringLiteral("IVA ventas consolidado por día, tipo de documento y serie"), rep),
        "wr_iva_debito_v2_por_dia", "wr_iva_debito_v2_sucursal_por_dia");
    // Both names are written out because the per-branch one follows no fixed pattern: here it ends
    // in resumen_suc, above it has _sucursal in the middle.
    segunSucursales(nuevo(m_iva, QStringLiteral("m_ivaventasresumendiario"),
                          QStringLiteral("IVA ventas resumen diario. USO INTERNO"), rep),
                    "wr_iva_debito_resumen_diario", "wr_iva_debito_resumen_suc");
    separador(m_iva, QStringLiteral("m_1902021936"));

    const QString empresa = QStringLiteral("Empresa=S");
    rt::MenuItem* otros = nuevo(m_iva, QStringLiteral("m_ivacomprasyventasversionesantiguas"),
                                QStringLiteral("IVA compras y ventas (otros reportes)"), empresa);
    nuevo(otros, QStringLiteral("m_ivaventasconsolidado"),
          QStringLiteral("IVA ventas toda la empresa (Integra todas las ventas en un solo "
                         "reporte)\tAlt+J"),
          empresa, 512 + 'J')
        ->onClicked([] { f_abrir_ventas_de_toda_la_empresa(); });
    // Opens the whole-company window whatever the branch count, with no message when there are
    // none.
    abreReporte(nuevo(otros, QStringLiteral("m_ivaventasconsolidadopordíay"),
                      QStringLiteral("IVA ventas toda la empresa consolidado por día (Integra "
                                     "todas las ventas en un solo reporte)"),
                      empresa),
                QStringLiteral("wr_iva_debito_v2_por_dia"));
}
