/*
 * Runs a window for editing a list: a button bar above a tab whose first page holds dw_1. Bar
 * buttons and most keys end in wf_boton, which moves the current row, sorts, or triggers an event
 * on dw_1 whose handler calls back into the wf_ methods. Edits stay in the DataWindow until a
 * save, which accepts the pending cell, gives keys to new rows, writes, commits and then clears
 * the change flags. Opening sets the transaction, sizes the window and then loads the rows. The
 * window and the tab each take their size from the other at different moments, and
 * ib_dimensionando keeps the two from feeding back.
 */
#include "companion/ui/w_mantenimiento.h"

#include <functional>

#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QTabWidget>
#include <QWidget>

#include "companion/core/f_confirmar_transaccion.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/units.h"

namespace {
// The size tab_1 has by definition, in layout units.
constexpr int kAnchoTab = 3000;
constexpr int kAltoTab = 1700;
constexpr int kSeparacion = 4; // pixels between the bar and the tab

// Calls back whenever the watched widget changes size.
class AlCambiarDeTamano : public QObject {
public:
    // The watched widget is made the parent, so Qt deletes this object along with it and nobody
    // has to keep the pointer.
    AlCambiarDeTamano(QWidget* vigilado, std::function<void()> accion)
        : QObject(vigilado), accion_(std::move(accion)) {
        vigilado->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // The widget already has its new size when this event arrives, so the action can read it.
        // The event is then passed on, not consumed.
        if (e->type() == QEvent::Resize)
            accion_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> accion_;
};
} // namespace

w_mantenimiento::w_mantenimiento() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_mantenimiento"));
    // Opened from the menus with the plain open: a sheet in the frame's client area.
    setSheetOnOpen(true);
    QWidget* surface = widget();
    uo_barra = new vo_barra_de_botones(this, surface);
    uo_barra->widget()->move(0, 0);
    tab_1 = new QTabWidget(surface);
    tab_1->setObjectName(QStringLiteral("tab_1"));
    // Created without a parent because addTab makes the tab widget its owner.
    tabpage_1 = new QWidget;
    tabpage_1->setObjectName(QStringLiteral("tabpage_1"));
    tab_1->addTab(tabpage_1, QStringLiteral("Listado"));
    dw_1 = new rt::DataWindow(tabpage_1);
    // Needs the bar and the tab to exist, as it places the tab below the bar's height.
    wf_colocar_tab(kAnchoTab, kAltoTab);
    // Leaves 5 pixels free on each side: a page of 400 by 300 gives a list of 390 by 290.
    dw_1->widget()->setGeometry(QRect(QPoint(5, 5), tabpage_1->size() - QSize(10, 10)));
    // The page takes its size from tab_1 only when the tab widget lays it out, which for a
    // window not yet shown happens after the open's layout: the layout then runs again, so the
    // lists fit the page they really have and their last rows stay in view.
    new AlCambiarDeTamano(tabpage_1, [self = QPointer<w_mantenimiento>(this)] {
        // The page can still change size while the window is being destroyed or before it is open,
        // hence the guarded pointer and the isOpen test. The flag leaves out the changes
        // wf_dimensionar makes itself.
        if (self && self->isOpen() && !self->ib_dimensionando)
            self->handleResize();
    });

    // Qt counts tabs from 0 and the event from 1, so the first tab arrives as 1. Connecting after
    // addTab keeps the first page from raising the event during construction.
    QObject::connect(tab_1, &QTabWidget::currentChanged, this, [this](int index) {
        rt::runScript([this, index] {
            triggerEvent(QStringLiteral("selectionchanged"), {rt::Value(0), rt::Value(index + 1)});
        });
    });

    // The bar's twelve commands.
    for (const char* palabra :
         {"ordenar", "help", "recuperar", "filtrar", "ultimo", "siguiente", "previo", "primero",
          "eliminar", "insertar", "salvar", "importar"}) {
        const QString comando = QString::fromLatin1(palabra);
        // One event per command, so the bar's "salvar" arrives as ue_boton_salvar and goes on to
        // wf_boton("salvar").
        on(QStringLiteral("ue_boton_") + comando, [this, comando](const rt::Args&) {
            wf_boton(comando);
            return rt::Value();
        });
    }

    // The program's keys, wherever the focus is inside the window: F11 and Ctrl+S save, F4 adds
    // a row, F12 prints the list.
    auto tecla = [this, surface](const QKeySequence& k, const QString& comando) {
        auto* sc = new QShortcut(k, surface);
        // This context limits the keys to the window that holds the focus; with several sheets
        // open, F11 then belongs to one of them and is not ambiguous.
        sc->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(sc, &QShortcut::activated, surface, [this, comando] {
            rt::runScript([this, comando] {
                if (comando == QLatin1String("imprimir"))
                    triggerEvent(QStringLiteral("ue_imprimir"));
                else
                    wf_boton(comando);
            });
        });
    };
    tecla(QKeySequence(Qt::Key_F11), QStringLiteral("salvar"));
    tecla(QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("salvar"));
    tecla(QKeySequence(Qt::Key_F4), QStringLiteral("insertar"));
    tecla(QKeySequence(Qt::Key_F12), QStringLiteral("imprimir"));
    on(QStringLiteral("ue_imprimir"), [this](const rt::Args&) {
        // The cell being edited is accepted first so that the print includes it; a rejected value
        // cancels the print.
        if (dw_1->acceptText() != -1)
            dw_1->print(true, true);
        return rt::Value();
    });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // The order matters: this event gives dw_1 its transaction, which the retrieve triggered
        // last depends on.
        dw_1->triggerEvent(QStringLiteral("constructor"));
        wf_ajustar_ventana();
        dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    on(QStringLiteral("resize"), [this](const rt::Args&) {
        // While wf_dimensionar derives the window from the tab, this handler must not derive the
        // tab from the window.
        if (ib_dimensionando)
            return rt::Value();
        const QSize area = widget()->size();
        const int alto_barra = uo_barra->widget()->height() + kSeparacion;
        // The tab gets what the bar leaves: with a bar of 30 pixels and an area 600 high, 600 - 34
        // = 566. A window lower than the bar gives 0 instead of a negative height.
        tab_1->setGeometry(0, alto_barra, area.width(), std::max(0, area.height() - alto_barra));
        dw_1->widget()->setGeometry(QRect(QPoint(5, 5), tabpage_1->size() - QSize(10, 10)));
        return rt::Value();
    });
    on(QStringLiteral("ue_cerrar"), [this](const rt::Args&) {
        rt::close(this);
        return rt::Value();
    });
    // Unsaved changes are saved, dropped or kept open as the user says.
    on(QStringLiteral("closequery"), [this](const rt::Args&) {
        // A cell still being edited is not counted as a change yet, so it is accepted before
        // wf_hay_cambios looks. A rejected value returns 1, which keeps the window open.
        if (wf_aceptar_edicion() == -1)
            return rt::Value(1);
        if (!wf_hay_cambios())
            return rt::Value(0);
        const int r =
            f_mensaje(QStringLiteral("Cambios sin guardar"),
                      QStringLiteral("¿Desea guardar los cambios antes de cerrar?"), 3, 5, 1);
        // A save that fails keeps the window open, so the changes are not lost with it.
        if (r == 1)
            return rt::Value(wf_salvar() == 1 ? 0 : 1);
        return rt::Value(r == 2 ? 0 : 1);
    });

    // dw_1: its transaction, its commands and the message of a rejected value.
    dw_1->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        dw_1->setTransObject(transaccion());
        return rt::Value();
    });
    // Forwards to ue_recuperar_filas, which does the retrieve; ue_eliminar hands over to
    // ue_borrar_fila in the same way.
    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        dw_1->triggerEvent(QStringLiteral("ue_recuperar_filas"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar_filas"), [this](const rt::Args&) {
        dw_1->retrieve();
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_insertar"),
             [this](const rt::Args&) { return rt::Value(int(wf_insertar_fila())); });
    dw_1->on(QStringLiteral("ue_eliminar"), [this](const rt::Args&) {
        dw_1->triggerEvent(QStringLiteral("ue_borrar_fila"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_borrar_fila"),
             [this](const rt::Args&) { return rt::Value(wf_borrar_fila()); });
    dw_1->on(QStringLiteral("ue_salvar"),
             [this](const rt::Args&) { return rt::Value(wf_salvar_dw(dw_1)); });
    dw_1->on(QStringLiteral("itemchanged"), [](const rt::Args&) { return rt::Value(0); });
    dw_1->on(QStringLiteral("rowfocuschanged"), [](const rt::Args&) { return rt::Value(); });
    // Shows the message left in is_mensaje_de_error, if there is one, and answers 1; with none it
    // answers 0 and leaves the error to the default handling.
    dw_1->on(QStringLiteral("itemerror"), [this](const rt::Args&) {
        if (is_mensaje_de_error.isEmpty())
            return rt::Value(0);
        const QString texto = is_mensaje_de_error;
        // Cleared before the message opens, so the text is used once and a later error does not
        // show it again.
        is_mensaje_de_error.clear();
        f_mensaje(QStringLiteral("Error"), texto);
        return rt::Value(1);
    });
}

w_mantenimiento::~w_mantenimiento() = default;

rt::Transaction* w_mantenimiento::transaccion() const {
    return f_transaccion_principal();
}

// A null dw keeps the current list and changes the column alone. The code column is the one
// wf_ordenar sorts by and where the cursor goes in a new row; empty turns both off.
void w_mantenimiento::wf_configurar_dw(rt::DataWindow* dw, const QString& columna_codigo) {
    if (dw)
        dw_1 = dw;
    is_columna_codigo = columna_codigo;
}

void w_mantenimiento::wf_configurar_columnas(const QString& columna_1, const QString& columna_2) {
    is_columna_1 = columna_1;
    is_columna_2 = columna_2;
}

// Both texts build the question asked before a row is deleted.
void w_mantenimiento::wf_configurar_mensajes(const QString& sustantivo,
                                             const QString& columna_descripcion) {
    is_sustantivo = sustantivo;
    is_columna_descripcion = columna_descripcion;
}

// Names the column of dw_1 that receives generated keys; when empty, wf_llaves_de_filas_nuevas
// looks for one itself.
void w_mantenimiento::wf_configurar_id(const QString& columna_id) {
    is_columna_id = columna_id;
}

void w_mantenimiento::wf_configurar_modo(bool modo) {
    ib_modo = modo;
}

void w_mantenimiento::wf_configurar_bandera(bool bandera) {
    ib_bandera = bandera;
}

// Width and height come in layout units and are converted, while the bar's height is already in
// pixels.
void w_mantenimiento::wf_colocar_tab(int ancho, int alto) {
    const int alto_barra = uo_barra->widget()->height() + kSeparacion;
    tab_1->setGeometry(0, alto_barra, rt::unitsToPixelsX(ancho), rt::unitsToPixelsY(alto));
}

void w_mantenimiento::wf_ajustar_ventana() {
    wf_dimensionar();
}

// Fits the window around the tab, the reverse of the resize handler. The flag is up throughout,
// since that handler would otherwise reshape the tab to the window halfway.
void w_mantenimiento::wf_dimensionar() {
    ib_dimensionando = true;
    const int alto_barra = rt::pixelsToUnitsY(uo_barra->widget()->height() + kSeparacion);
    resize(ii_margen_horizontal + rt::pixelsToUnitsX(tab_1->width()),
           ii_margen_vertical + rt::pixelsToUnitsY(tab_1->height()) + alto_barra);
    // Placed by hand because the resize handler, which normally does it, is switched off here.
    dw_1->widget()->setGeometry(QRect(QPoint(5, 5), tabpage_1->size() - QSize(10, 10)));
    ib_dimensionando = false;
}

// Saves through the event, so the handler of dw_1 decides how; any answer other than 1 becomes -1.
int w_mantenimiento::wf_salvar() {
    return dw_1->triggerEvent(QStringLiteral("ue_salvar")).toInt() == 1 ? 1 : -1;
}

int w_mantenimiento::wf_ordenar() {
    if (is_columna_codigo.isEmpty())
        return 0;
    // Each press turns the order by the code column around.
    const bool ascendente = !dw_1->store().sortText().endsWith(QLatin1String(" A"));
    // The first press finds no order and sorts ascending; the next finds " A" at the end and turns
    // it to " D", and the one after turns it back.
    dw_1->setSort(is_columna_codigo + (ascendente ? QStringLiteral(" A") : QStringLiteral(" D")));
    dw_1->sort();
    return 1;
}

int w_mantenimiento::wf_importar() {
    return 1;
}

int w_mantenimiento::wf_buscar() {
    return 1;
}

// Returns the number of the new row, or -1 if the cell being edited is rejected or no row could be
// added.
long w_mantenimiento::wf_insertar_fila() {
    if (dw_1->acceptText() == -1)
        return -1;
    const long fila = dw_1->insertRow(0);
    if (fila <= 0)
        return -1;
    // The row comes before the column, so the cursor lands in the new row's code cell.
    wf_ir_a_fila(fila);
    if (!is_columna_codigo.isEmpty())
        dw_1->setColumn(is_columna_codigo);
    dw_1->setFocus();
    return fila;
}

// Asks and then removes the current row from the list; the database is not touched until a save.
// Returns 1 if removed and 0 if there is no row, the user declines or the removal fails.
int w_mantenimiento::wf_borrar_fila() {
    const long fila = dw_1->getRow();
    if (fila <= 0 || fila > dw_1->rowCount())
        return 0;
    QString descripcion;
    if (!is_columna_descripcion.isEmpty())
        descripcion = dw_1->store().getItemString(fila, is_columna_descripcion).toString();
    // Without a description the text would end in a space and a question mark, and the replace
    // closes that gap. Both values go in one arg call, so a description that contains %1 or %2
    // stays as it is.
    const QString texto = QStringLiteral("¿Desea eliminar %1 %2?")
                              .arg(is_sustantivo, descripcion)
                              .replace(QLatin1String(" ?"), QLatin1String("?"));
    if (f_mensaje(QStringLiteral("Confirmación"), texto, 3, 4, 2) != 1)
        return 0;
    if (dw_1->deleteRow(fila) != 1)
        return 0;
    // Stays at the same position: after row 3 of 5 is deleted, the former row 4 is current; after
    // row 5 of 5, it is row 4.
    if (dw_1->rowCount() > 0)
        wf_ir_a_fila(std::min(fila, dw_1->rowCount()));
    return 1;
}

int w_mantenimiento::wf_confirmar(rt::Transaction* t) {
    return f_confirmar_transaccion(t);
}

int w_mantenimiento::wf_salvar_dw(rt::DataWindow* dw) {
    // The braces choose the overload that takes a list; without them this would call itself
    // forever.
    return wf_salvar_dw({dw});
}

// Saves several lists as one unit. They are written in the order given, and rollback and commit
// act on the first list's transaction, so the lists have to share it.
int w_mantenimiento::wf_salvar_dw(std::initializer_list<rt::DataWindow*> dws) {
    if (dws.size() == 0)
        return -1;
    // Every list is accepted before the first write, so a bad cell in the last one stops the save
    // with nothing sent.
    for (rt::DataWindow* dw : dws)
        if (!dw || dw->acceptText() == -1)
            return -1;
    rt::Transaction* t = (*dws.begin())->store().transObject();
    if (!t) {
        f_mensaje(QStringLiteral("Error al guardar"), QStringLiteral("No hay conexión"), 1, 0, 1);
        return -1;
    }
    // Keys first, so a list that cannot have its keys leaves nothing written.
    for (rt::DataWindow* dw : dws)
        if (wf_llaves_de_filas_nuevas(dw) != 1)
            return -1;
    for (rt::DataWindow* dw : dws) {
        // The second false keeps the change flags. After a rollback the rows then still count as
        // modified and the user can correct them and save again.
        if (dw->update(false, false) != 1) {
            t->rollback();
            return -1;
        }
    }
    if (wf_confirmar(t) != 1)
        return -1;
    // Reached once the commit has succeeded; from here the rows count as unchanged.
    for (rt::DataWindow* dw : dws)
        dw->resetUpdate();
    return 1;
}

// Fills the key of new rows that lack one. Returns 1 also when there is nothing to fill, and -1 if
// a key cannot be obtained.
int w_mantenimiento::wf_llaves_de_filas_nuevas(rt::DataWindow* dw) {
    QString columna = dw == dw_1 ? is_columna_id : QString();
    if (columna.isEmpty()) {
        const rt::DataStore& ds = dw->store();
        QStringList llaves;
        for (int c = 1; c <= ds.columnCount(); ++c)
            if (dw->describe(ds.columnName(c) + QStringLiteral(".key")) == QLatin1String("yes"))
                llaves.append(ds.columnName(c));
        // Without a named column, a key is generated if the list has exactly one key column, of
        // char type and with tab sequence 0, where the user cannot type. Composite, numeric or
        // editable keys are left as they are.
        if (llaves.size() != 1 ||
            dw->describe(llaves.first() + QStringLiteral(".tabsequence")) != QLatin1String("0") ||
            !dw->describe(llaves.first() + QStringLiteral(".coltype"))
                 .startsWith(QLatin1String("char"), Qt::CaseInsensitive))
            return 1;
        columna = llaves.first();
    }
    for (long fila = 1; fila <= dw->rowCount(); ++fila) {
        // Rows added but never filled in have another status and are not written, so they use up
        // no key.
        if (dw->getItemStatus(fila, 0) != rt::ItemStatus::NewModified)
            continue;
        const rt::Value v = dw->store().getItemString(fila, columna);
        // A key already present is kept, whether typed or given by an earlier save that failed.
        if (!v.isNull() && !v.toString().trimmed().isEmpty())
            continue;
        const QString llave = f_nueva_llave(dw->store().transObject());
        if (llave.isEmpty()) {
            f_mensaje(QStringLiteral("Error al guardar"),
                      QStringLiteral("No se pudo obtener una llave nueva:\r\n") +
                          dw->store().transObject()->sqlErrText(),
                      1, 0, 1);
            return -1;
        }
        dw->setItem(fila, columna, rt::Value(llave));
    }
    return 1;
}

int w_mantenimiento::wf_ir_a_fila(long fila) {
    const long n = dw_1->rowCount();
    if (n <= 0)
        return 0;
    // Makes the row buttons stop at the ends: previous on row 1 asks for 0 and stays at 1, next on
    // row 8 of 8 asks for 9 and stays at 8. The empty list is left out first, because clamp needs
    // a lower bound no greater than the upper.
    fila = std::clamp(fila, 1L, n);
    dw_1->setRow(fila);
    dw_1->scrollToRow(fila);
    return 1;
}

int w_mantenimiento::wf_aceptar_edicion() {
    return dw_1->acceptText() == -1 ? -1 : 1;
}

// Deleted rows count too, although they are no longer in view. Text still in the edited cell does
// not, so call wf_aceptar_edicion first.
bool w_mantenimiento::wf_hay_cambios() const {
    return dw_1->modifiedCount() > 0 || dw_1->deletedCount() > 0;
}

// Common end of the bar's events and the keys. Loading, inserting, deleting and saving go through
// events of dw_1, while moving and sorting are done directly; a word without a branch does
// nothing.
void w_mantenimiento::wf_boton(const QString& comando) {
    if (comando == QLatin1String("recuperar"))
        dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
    else if (comando == QLatin1String("insertar"))
        dw_1->triggerEvent(QStringLiteral("ue_insertar"));
    else if (comando == QLatin1String("eliminar"))
        dw_1->triggerEvent(QStringLiteral("ue_eliminar"));
    else if (comando == QLatin1String("salvar")) {
        // A save says so where the user looks after it: the frame's status bar.
        if (wf_salvar() == 1) {
            // Uses the frame this window sits in or, failing that, the application's; with
            // neither, the save is still good and the notice is left out.
            rt::MdiFrame* f = frame() ? frame() : rt::MdiFrame::applicationFrame();
            if (f)
                f->setMicroHelp(QStringLiteral("Cambios guardados"));
        }
    } else if (comando == QLatin1String("primero"))
        wf_ir_a_fila(1);
    else if (comando == QLatin1String("previo"))
        wf_ir_a_fila(dw_1->getRow() - 1);
    else if (comando == QLatin1String("siguiente"))
        wf_ir_a_fila(dw_1->getRow() + 1);
    else if (comando == QLatin1String("ultimo"))
        wf_ir_a_fila(dw_1->rowCount());
    else if (comando == QLatin1String("ordenar"))
        wf_ordenar();
    else if (comando == QLatin1String("filtrar"))
        wf_buscar();
    else if (comando == QLatin1String("importar"))
        wf_importar();
}
