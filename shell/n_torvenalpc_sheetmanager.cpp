/*
 * Keeps two pairs of lists in step: registered classes with their titles, and opened sheets with
 * the menu items that stand for the classes. Registering a class fills the next free item of the
 * frame's menu, and of_actualizar_menu copies those items to another menu. Sheets are held by
 * guarded pointers, and the methods that count them first drop those closed or destroyed.
 */
#include "shell/n_torvenalpc_sheetmanager.h"

#include "companion/core/globals.h"
#include "menu/m_torvenalpc_frame.h"
#include "runtime/ui/mdi_frame.h"

namespace {

// The child items of m_new; an empty list for a null menu or one of another type, so the callers'
// loops then do nothing.
QList<rt::MenuItem*> ranuras(rt::MenuItem* menu) {
    auto* m = dynamic_cast<m_torvenalpc_frame*>(menu);
    if (!m || !m->m_new)
        return {};
    return m->m_new->items();
}

} // namespace

n_torvenalpc_sheetmanager::n_torvenalpc_sheetmanager(rt::MdiFrame* frame) : frame_(frame) {
    setClassName(QStringLiteral("n_torvenalpc_sheetmanager"));
}

// Falls back to the global frame when none was given or the given one has been destroyed.
rt::MdiFrame* n_torvenalpc_sheetmanager::frame() const {
    return frame_ ? frame_.data() : gw_frame.data();
}

void n_torvenalpc_sheetmanager::olvidarHojasCerradas() {
    QList<QPointer<rt::Window>> vivas;
    for (const auto& w : iw_hojas) {
        if (w && w->isOpen())
            vivas.append(w);
    }
    iw_hojas = vivas;
}

// Both lists are rebuilt together so that index i still pairs a class with its title. The menu
// items are left as they are, and an unknown class also returns 1.
int n_torvenalpc_sheetmanager::of_quitar_clase(const QString& clase) {
    const QString buscada = clase.toLower();
    QStringList clases, titulos;
    for (int i = 0; i < is_clases.size(); ++i) {
        if (is_clases[i] == buscada)
            continue;
        clases << is_clases[i];
        titulos << (i < is_titulos.size() ? is_titulos[i] : QString());
    }
    is_clases = clases;
    is_titulos = titulos;
    return 1;
}

long n_torvenalpc_sheetmanager::of_cantidad_de_hojas() {
    olvidarHojasCerradas();
    return long(iw_hojas.size());
}

int n_torvenalpc_sheetmanager::of_abrir_hoja(const QString& clase) {
    rt::WindowPtr hoja;
    const int result = rt::openSheet(hoja, clase, frame(), 0, 2);
    // A sheet that failed to open is not listed, so it takes no part in the numbering.
    if (result == 1 && hoja)
        iw_hojas.append(hoja);
    return result;
}

// The sheet is matched by address, so it leaves the list even if it still counts as open while
// closing. A null sheet only drops the closed ones; the result is how many remain.
long n_torvenalpc_sheetmanager::of_quitar_hoja(rt::Window* hoja) {
    QList<QPointer<rt::Window>> quedan;
    for (const auto& w : iw_hojas) {
        if (hoja && w.data() == hoja)
            continue;
        quedan.append(w);
    }
    iw_hojas = quedan;
    olvidarHojasCerradas();
    return long(iw_hojas.size());
}

long n_torvenalpc_sheetmanager::of_numero_de_hoja(rt::Window* hoja) {
    if (!hoja)
        return 0;
    // Must precede the loop, which dereferences each entry without a null test.
    olvidarHojasCerradas();
    const QString clase = hoja->className();
    long n = 0;
    for (const auto& w : iw_hojas) {
        if (w->className() == clase)
            ++n;
    }
    return n;
}

int n_torvenalpc_sheetmanager::of_abrir_clases_registradas() {
    int r = 1;
    // Walks a copy, because opening a sheet can run code that changes is_clases. A failure does
    // not stop the rest: results 1, -1, 1 return -1, and with several failures the last one is
    // returned.
    for (const QString& clase : QStringList(is_clases)) {
        const int result = of_abrir_hoja(clase);
        if (result != 1)
            r = result;
    }
    return r;
}

int n_torvenalpc_sheetmanager::of_actualizar_menu(rt::MenuItem* menu) {
    const QList<rt::MenuItem*> destino = ranuras(menu);
    // Copies by position up to the shorter of the two lists; an item destroyed since it was loaded
    // is skipped.
    for (int i = 0; i < im_opciones.size() && i < destino.size(); ++i) {
        if (!im_opciones[i])
            continue;
        destino[i]->setText(im_opciones[i]->text());
        destino[i]->setTag(im_opciones[i]->tag());
        destino[i]->setVisible(im_opciones[i]->visible());
    }
    return 1;
}

// Read again before each assignment, since the frame's menu may have been replaced; without a
// frame the list is empty.
void n_torvenalpc_sheetmanager::cargarOpciones() {
    im_opciones.clear();
    rt::MdiFrame* f = frame();
    for (rt::MenuItem* i : ranuras(f ? f->menu() : nullptr))
        im_opciones.append(i);
}

int n_torvenalpc_sheetmanager::of_inicializar_opciones() {
    cargarOpciones();
    for (int i = 0; i < im_opciones.size(); ++i) {
        // The leading "<" marks an item as free; of_asignar_opcion looks for it in the tag.
        const QString marca = QStringLiteral("<sheet%1>").arg(i + 1);
        im_opciones[i]->setText(marca);
        im_opciones[i]->setTag(marca);
        im_opciones[i]->setVisible(true);
    }
    return 1;
}

int n_torvenalpc_sheetmanager::of_registrar_clases(const QStringList& clases,
                                                   const QStringList& titulos) {
    is_clases = clases;
    is_titulos = titulos;
    // One title for three classes gets two empty ones added, so the loop below can index both
    // lists.
    while (is_titulos.size() < is_clases.size())
        is_titulos << QString();
    // Frees every item first; otherwise earlier classes would keep theirs and the new ones would
    // follow them.
    of_inicializar_opciones();
    for (int i = 0; i < is_clases.size(); ++i)
        of_asignar_opcion(is_clases[i], is_titulos[i]);
    return 1;
}

int n_torvenalpc_sheetmanager::of_asignar_opcion(const QString& clase, const QString& titulo) {
    cargarOpciones();
    int libre = -1;
    for (int i = 0; i < im_opciones.size(); ++i) {
        if (im_opciones[i]->tag().startsWith(QLatin1Char('<'))) {
            libre = i;
            break;
        }
    }
    // With every item taken the class gets no menu entry, and the result is still 1.
    if (libre < 0)
        return 1;
    im_opciones[libre]->setTag(clase);
    im_opciones[libre]->setText(titulo);
    im_opciones[libre]->setVisible(true);
    // Hides the free items after this one. With three items, the first class shows item 1 and
    // hides 2 and 3; the second takes item 2, shows it and hides 3 again.
    for (int i = libre + 1; i < im_opciones.size(); ++i)
        im_opciones[i]->setVisible(false);
    return 1;
}

int n_torvenalpc_sheetmanager::of_registrar_clase(const QString& clase, const QString& titulo) {
    // Compared and stored in lower case, so "W_X" is refused with -1 when "w_x" is already listed.
    const QString nombre = clase.toLower();
    if (is_clases.contains(nombre))
        return -1;
    is_clases << nombre;
    is_titulos << titulo;
    of_asignar_opcion(clase, titulo);
    return 1;
}
