/*
 * Keeps one record of form data for a chosen monthly period, holding its passwords in clear in the
 * buffer and encrypted in the database. After opening, wf_post_open posts "ue_recuperar", and
 * recuperar asks for the period, retrieves the record into dw_1 and lets descifrarClaves replace
 * the stored passwords with readable text. wf_salvar goes the other way: it encrypts the passwords
 * that need it, updates, puts the clear text back and only then commits. The update flags of dw_1
 * and the set is_claves_en_claro link the two directions, so both must be reset together after a
 * load or a save.
 */
#include "periods/w_periodos_mensuales_formularios.h"

#include <algorithm>

#include <QCheckBox>
#include <QPalette>
#include <QPointer>
#include <QSignalBlocker>
#include <QWidget>

#include "companion/core/claves_de_formularios.h"
#include "companion/core/f_confirmar_transaccion.h"
#include "companion/core/documentos.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "connection/n_administrador_de_conexiones.h"
#include "controls/vo_botones.h"
#include "periods/m_version_cxx.h"
#include "periods/w_seleccion_de_periodo.h"
#include "runtime/core/expression.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/key_state.h"
#include "runtime/ui/control.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/units.h"
#include "shell/w_torvenalpc_frame_base.h"

namespace {

constexpr int kMargen = 10;
constexpr int kAnchoRegistro = 3800;
constexpr int kAltoRegistro = 850;
constexpr int kAltoLineas = 500;
constexpr int kAltoSugerencia = 80;

// Asked before a new period choice and before closing; answer 2 keeps the edits in both places.
const QString kPreguntaAbandonar =
    QStringLiteral("¿Está seguro que desea abandonar y perder los cambios?");

// Relies on the function keys having consecutive codes: F(11) is F1 + 10.
int F(int n) {
    return rt::vk::F1 + n - 1;
}

// Takes position and size in window units and converts each one to pixels on its own axis.
void colocar(QWidget* w, int x, int y, int ancho, int alto) {
    w->setGeometry(rt::unitsToPixelsX(x), rt::unitsToPixelsY(y), rt::unitsToPixelsX(ancho),
                   rt::unitsToPixelsY(alto));
}

// The fourteen rules of one form: its seven fields editable on white while the period is
// open, protected in the record's colour otherwise.
QStringList reglasDeFormulario(const QString& prefijo, const QString& colorEncabezado) {
    // In each rule the text before the tab is the plain value and the text after it the expression
    // evaluated for the row; ~' is a quote inside the quoted rule. With prefix "iva" the first
    // entry addresses form_iva_fecha and gives 0 (editable) while periodo_abierto is 'S',
    // otherwise 1.
    static const char* const proteccion[7] = {
        "_fecha.protect='1 \t if(periodo_abierto=~'S~', 0 ,1 )'",
        "_numero.protect='1 \t if(periodo_abierto=~'S~',0,1)'",
        "_valor.protect= '1 \t if(periodo_abierto=~'S~',0,1)'",
        "_descr.protect= '1 \t if(periodo_abierto=~'S~',0,1)'",
        "_acc.protect= '1 \t if(periodo_abierto=~'S~',0,1)'",
        "_pass.protect= '1 \t if(periodo_abierto=~'S~',0,1)'",
        "_codigo.protect= '1 \t if(periodo_abierto=~'S~',0,1)'"};
    // The same seven fields as in the protection rules; a field added to one table needs its entry
    // in the other, or its colour and its protection will disagree.
    static const char* const campos[7] = {"fecha", "numero", "valor", "descr",
                                          "acc",   "pass",   "codigo"};
    QStringList reglas;
    const QString base = QStringLiteral("form_") + prefijo;
    for (const char* p : proteccion)
        reglas << base + QString::fromLatin1(p);
    // The header colour goes into the expression as a bare number, so the caller must pass decimal
    // text, not a quoted value.
    for (const char* c : campos)
        reglas << base + QLatin1Char('_') + QString::fromLatin1(c) +
                      QStringLiteral(".background.color='1\tif(periodo_abierto=~'S~',rgb(255,255,"
                                     "255),") +
                      colorEncabezado + QStringLiteral(" )'");
    return reglas;
}

// A negative backColor means that no colour was set, and the palette's window colour is used
// instead. Red goes in the low byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
long colorDeFondo(const rt::Window* w) {
    if (w->backColor() >= 0)
        return w->backColor();
    const QColor c = w->widget()->palette().color(QPalette::Window);
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

} // namespace

// Built once, on the first call. Each prefix is part of the column names, so "iva" leads to
// form_iva_fecha and form_iva_pass; changing one here changes which columns the rules and the
// encryption reach.
const QStringList& w_periodos_mensuales_formularios::prefijos() {
    static const QStringList p = {"iva", "isr1", "isr2", "isr3", "idp", "idl", "iso", "igss"};
    return p;
}

// Loading, saving and masking all loop over this list, so a password column left out of it would
// be neither decrypted, encrypted nor unmasked.
QStringList w_periodos_mensuales_formularios::columnasDeClave() {
    QStringList c;
    for (const QString& p : prefijos())
        c << QStringLiteral("form_") + p + QStringLiteral("_pass");
    return c;
}

// Creates the controls, assigns the data objects, lays everything out and last applies rules and
// handlers. No data is read here; that waits for wf_post_open.
w_periodos_mensuales_formularios::w_periodos_mensuales_formularios() {
    setClassName(QStringLiteral("w_periodos_mensuales_formularios"));
    setTitle(QStringLiteral("Formularios"));
    // The list's keys read the live Ctrl and F9 state: the tracker must watch from the first
    // key on, not from the first question it is asked.
    rt::KeyState::instance();
    QWidget* superficie = widget();
    uo_botones = new vo_botones(this, superficie);
    uo_botones->widget()->move(0, 0);
    dw_4 = new rt::DataWindow(superficie);
    cbx_mostrar_claves = new QCheckBox(QStringLiteral("Mostrar contraseñas"), superficie);
    cbx_mostrar_claves->setObjectName(QStringLiteral("cbx_mostrar_claves"));
    // Also fires when the box is changed by code, which is why wf_mostrar_claves blocks its
    // signals while it synchronises the box.
    QObject::connect(cbx_mostrar_claves, &QCheckBox::toggled, superficie,
                     [this](bool on) { wf_mostrar_claves(on); });

    uo_botones->uf_preparar_botones(false);
    uo_botones->uf_definir_boton(1, QStringLiteral("JPG\\SaveToDisk.jpg"), QString(),
                                 QStringLiteral("ue_salvar"), QStringLiteral("Salvar (F11)"));
    uo_botones->uf_definir_boton(2, QStringLiteral("JPG\\Retrieve.jpg"), QString(),
                                 QStringLiteral("ue_abrir"), QStringLiteral("Recuperar"));
    uo_botones->uf_definir_boton(11, QStringLiteral("PNG\\Help.png"), QString(),
                                 QStringLiteral("ue_ayuda"), QStringLiteral("Ayuda"));

    // The data objects come before configurarRegistro and configurarLineas, whose modify calls
    // address columns defined in them.
    dw_1->setDataObject(QStringLiteral("d_w_periodos_mensuales_formularios"));
    dw_2->setDataObject(QStringLiteral("d_documentos_contables_detalle"));
    dw_4->setDataObject(QStringLiteral("d_documentos_contables_sugerencia"));
    dw_1->setEnterMovesLikeTab(true);

    // The bar is not laid out yet: its buttons are 32-pixel pictures with a frame.
    const int arriba =
        rt::pixelsToUnitsY(std::max(uo_botones->widget()->sizeHint().height(), 40)) + kMargen;
    // The final size is needed first: the next step subtracts the width to align the box with the
    // right edge of the record.
    cbx_mostrar_claves->adjustSize();
    cbx_mostrar_claves->move(
        rt::unitsToPixelsX(kMargen + kAnchoRegistro) - cbx_mostrar_claves->width(),
        std::max(0, (rt::unitsToPixelsY(arriba) - cbx_mostrar_claves->height()) / 2));
    colocar(dw_1->widget(), kMargen, arriba, kAnchoRegistro, kAltoRegistro);
    colocar(dw_2->widget(), kMargen, arriba + kAltoRegistro + kMargen, kAnchoRegistro, kAltoLineas);
    // dw_3 has no use in this window, so it gets no height and is hidden.
    colocar(dw_3->widget(), kMargen, 0, kAnchoRegistro, 0);
    dw_3->widget()->hide();
    // The record (850), the lines (500) and two gaps of 10 put dw_4 at arriba + 1370, which is 10
    // units below the end of dw_2.
    const int y4 = arriba + kAltoRegistro + kAltoLineas + 2 * kMargen;
    colocar(dw_4->widget(), kMargen, y4, kAnchoRegistro, kAltoSugerencia);
    // Room below the last list for the sheet's title bar.
    superficie->resize(rt::unitsToPixelsX(kAnchoRegistro + 100),
                       rt::unitsToPixelsY(y4 + kAltoSugerencia + 160));

    // dw_4 takes the window's background (a number, without quotes).
    dw_4->modify(QStringLiteral("datawindow.color=") + QString::number(colorDeFondo(this)));
    configurarRegistro();
    configurarLineas();
    definirEventos();
}

w_periodos_mensuales_formularios::~w_periodos_mensuales_formularios() = default;

// Prefers the connection manager's transaction and falls back to the main one. The result can be
// null, which wf_salvar and wf_titulo_periodo check. dw_1 is bound to the transaction returned at
// construction, while wf_salvar commits the one returned at that moment, so the two must be the
// same object.
rt::Transaction* w_periodos_mensuales_formularios::transaccion() const {
    if (gnv_conexion && gnv_conexion->of_transaccion())
        return gnv_conexion->of_transaccion();
    return f_transaccion_principal();
}

// --- the period record ---------------------------------------------------------------------

void w_periodos_mensuales_formularios::configurarRegistro() {
    // One colour serves the record's background and its locked fields, so the fields of a closed
    // period blend into the record.
    const QString color = QString::number(gl_color_encabezado);
    dw_1->modify(QStringLiteral("datawindow.color='") + color + QLatin1Char('\''));
    // A rule the record refuses leaves the others in force.
    for (const QString& prefijo : prefijos())
        for (const QString& regla : reglasDeFormulario(prefijo, color))
            dw_1->modify(regla);
    dw_1->setTransObject(transaccion());

    // Reached in two ways: posted by wf_post_open and triggered by "ue_abrir" from the button bar.
    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        recuperar();
        return rt::Value();
    });
    // The first value refused after the window opened goes without a message, every later one
    // with the standard message.
    dw_1->on(QStringLiteral("itemerror"), [this](const rt::Args&) {
        const bool ya = ib_error_rechazado;
        ib_error_rechazado = true;
        return rt::Value(ya ? 0 : 1);
    });
    dw_1->on(QStringLiteral("rbuttondown"), [this](const rt::Args&) {
        // Only a right click on the version_cxx element opens the menu; elsewhere the event is
        // left unanswered.
        if (dw_1->eventObject().name != QLatin1String("version_cxx"))
            return rt::Value();
        m_version_cxx menu;
        menu.mf_inicializar(dw_1);
        rt::Window* marco = gw_frame ? static_cast<rt::Window*>(gw_frame.data())
                                     : (frame() ? static_cast<rt::Window*>(frame()) : this);
        // The menu's parent and the pointer position must come from the same window, because the
        // coordinates are relative to it.
        menu.setParentWindow(marco);
        menu.popMenu(marco->pointerX(), marco->pointerY());
        return rt::Value();
    });
}

void w_periodos_mensuales_formularios::recuperar() {
    // A new choice replaces the record: unsaved edits go only when the user says so.
    if (cambiosPendientes() > 0) {
        // Answer 2 leaves the current record and its edits untouched.
        if (f_mensaje(QStringLiteral("Confirmación"), kPreguntaAbandonar, 0, 4, 2) == 2)
            return;
        // Clearing the flags records that the edits were given up. Otherwise "closequery", which
        // counts the same flags, would ask again if the user then picks no period and the window
        // closes.
        dw_1->resetUpdate();
        dw_2->resetUpdate();
    }
    is_id_periodo_mensual = QStringLiteral("");
    // Emptied first so that text left by an earlier window cannot be taken for the chosen period.
    rt::message().stringParm = QString();
    rt::openWithParm(gw_seleccion_de_periodo, rt::Value(QStringLiteral("OPERADO")),
                     QStringLiteral("w_seleccion_de_periodo"), this);
    // Read straight after the selection window returns, since this message slot is shared and the
    // next window may overwrite it.
    const QString elegido = rt::message().stringParm;
    is_id_periodo_mensual = elegido.isNull() ? QStringLiteral("") : elegido;
    // No choice closes the whole window, even when another period was already on display.
    if (is_id_periodo_mensual.isEmpty()) {
        rt::close(this);
        return;
    }
    wf_titulo_periodo(is_id_periodo_mensual);
    dw_1->retrieve({rt::Value(is_id_periodo_mensual)});
    descifrarClaves();
}

// Works on row 1 only and stops when the retrieve brought no row. Each non-null password ends up
// as clear text, or as null when it can't be read with this station's key.
void w_periodos_mensuales_formularios::descifrarClaves() {
    is_claves_en_claro.clear();
    if (dw_1->rowCount() < 1)
        return;
    bool ilegibles = false;
    for (const QString& columna : columnasDeClave()) {
        const rt::Value guardada = dw_1->getItem(1, columna);
        if (guardada.isNull())
            continue;
        bool ok = true;
        bool cifrada = true;
        const QString clara = f_descifrar_clave_de_formulario(guardada.toString(), &ok, &cifrada);
        if (!ok) {
            // Unchanged in the books: only a new password typed here replaces it.
            ilegibles = true;
            // Null here is only what the buffer shows. The column ends up unmodified and outside
            // is_claves_en_claro, so wf_salvar skips it and the stored value survives.
            dw_1->setItem(1, columna, rt::Value::null(rt::Value::Type::String));
            continue;
        }
        // A non-empty password that was stored unencrypted is remembered, so the next save
        // encrypts it even if nobody edits it.
        if (!cifrada && !clara.isEmpty())
            is_claves_en_claro.insert(columna);
        dw_1->setItem(1, columna, rt::Value(clara));
    }
    // setItem marked the decrypted columns as modified. Without this reset the window would report
    // unsaved changes right after loading, and a save would encrypt every password again.
    dw_1->resetUpdate();
    // Told once after the loop, however many passwords were unreadable.
    if (ilegibles)
        f_mensaje(QStringLiteral("Alerta"),
                  QStringLiteral("Algunas contraseñas de los formularios se guardaron en otra "
                                 "estación y no se pueden leer en ésta. Se conservan como están "
                                 "mientras no escriba otra."));
}

// Starts from the current name and replaces it only when the query succeeds, so a failed or empty
// query leaves the earlier name in the title. The result is 1 in either case.
int w_periodos_mensuales_formularios::wf_titulo_periodo(const QString& id_periodo) {
    rt::Value nombre(is_nombre_periodo);
    if (rt::Transaction* t = transaccion()) {
        t->selectInto(QStringLiteral("select nombre from periodos_mensuales "
                                     "where id_periodo_mensual = ?"),
                      {rt::Value(id_periodo)}, {&nombre});
        if (t->sqlCode() == 0)
            is_nombre_periodo = nombre.isNull() ? QString() : nombre.toString();
    }
    setTitle(QStringLiteral("Formularios de ") + is_nombre_periodo);
    return 1;
}

// Serves both the check box and direct calls. It changes only how the columns are echoed, never
// their values.
void w_periodos_mensuales_formularios::wf_mostrar_claves(bool mostrar) {
    // Text still being typed is taken into the buffer before the field's display style changes
    // under it.
    dw_1->acceptText();
    for (const QString& columna : columnasDeClave())
        dw_1->modify(columna + QStringLiteral(".edit.password='") +
                     (mostrar ? QStringLiteral("no") : QStringLiteral("yes")) + QLatin1Char('\''));
    // Only a call that did not come from the box finds a difference here; the blocker stops the
    // change from calling this method again.
    if (cbx_mostrar_claves->isChecked() != mostrar) {
        const QSignalBlocker quieto(cbx_mostrar_claves);
        cbx_mostrar_claves->setChecked(mostrar);
    }
    // The edit control in a password field takes the new echo at once.
    const int columna = dw_1->getColumn();
    if (columna > 0)
        dw_1->setColumn(columna);
}

// Saves dw_1 alone. If only form_iva_pass was typed and no password was stored in clear, one
// column is encrypted, updated and put back, and the other seven are left alone. Update flags are
// cleared only after a successful commit, so a failed save can simply be repeated.
int w_periodos_mensuales_formularios::wf_salvar() {
    if (dw_1->acceptText() == -1)
        return -1;
    rt::Transaction* t = transaccion();
    if (!t)
        return -1;
    // Passwords leave the buffer only encrypted; the buffer keeps them in clear.
    QList<QPair<QString, rt::Value>> claras;
    // Puts the clear text back into the columns replaced so far. Every exit after the first
    // replacement must run it, or the user would see encrypted text and a second save would
    // encrypt it again.
    const auto restaurar = [&] {
        for (const auto& [columna, valor] : claras)
            dw_1->setItem(1, columna, valor);
    };
    if (dw_1->rowCount() > 0) {
        for (const QString& columna : columnasDeClave()) {
            const int n = dw_1->store().columnNumber(columna);
            const bool cambiada =
                n > 0 && dw_1->getItemStatus(1, n) == rt::ItemStatus::DataModified;
            // An untouched password that is already encrypted is skipped. This also protects the
            // unreadable ones, which the buffer holds as null.
            if (!cambiada && !is_claves_en_claro.contains(columna))
                continue;
            const rt::Value clara = dw_1->getItem(1, columna);
            bool ok = true;
            const QString cifrada =
                f_cifrar_clave_de_formulario(clara.isNull() ? QString() : clara.toString(), &ok);
            if (!ok) {
                // Columns encrypted earlier in the loop go back to clear text before the message
                // appears; nothing has been sent to the database yet.
                restaurar();
                f_mensaje(QStringLiteral("Error"),
                          QStringLiteral("No se pudo guardar en esta estación la llave de las "
                                         "contraseñas; no se guardó ningún cambio."));
                return -1;
            }
            // The clear value is recorded before it is overwritten, so restaurar covers this
            // column too.
            claras.append({columna, clara});
            // Setting the item also marks the column as modified, which is what brings an unedited
            // clear-text password into the update.
            dw_1->setItem(1, columna,
                          cifrada.isNull() ? rt::Value::null(rt::Value::Type::String)
                                           : rt::Value(cifrada));
        }
    }
    // Pending text was already accepted at the top. The second false keeps the update flags, since
    // the commit can still fail.
    const int actualizado = dw_1->update(false, false);
    // Runs before the result is examined, so the buffer is readable again on success and failure
    // alike.
    restaurar();
    if (actualizado == -1) {
        t->rollback();
        return -1;
    }
    // A failed commit is no save: the edits keep their flags and the user reads why.
    if (f_confirmar_transaccion(t) != 1)
        return -1;
    // This also clears the marks left by restaurar; the buffer now counts as equal to what was
    // committed.
    dw_1->resetUpdate();
    is_claves_en_claro.clear();
    return 1;
}

// Prints the accounting document linked to the record; without a row or a document id it does
// nothing. The window's own frame is preferred as parent, then the global one, and null is passed
// when neither exists.
void w_periodos_mensuales_formularios::imprimir() {
    if (dw_1->rowCount() < 1)
        return;
    const rt::Value id = dw_1->getItem(1, QStringLiteral("id_documento_contable"));
    if (id.isNull())
        return;
    rt::Window* marco = frame() ? static_cast<rt::Window*>(frame())
                                : (gw_frame ? static_cast<rt::Window*>(gw_frame.data()) : nullptr);
    f_abrir_impresion_de_documento(gw_impresion_documento, gs_clase_impresion_documento,
                                   id.toString(), marco);
}

// The single test for unsaved work, shared by recuperar and "closequery".
long w_periodos_mensuales_formularios::cambiosPendientes() const {
    return dw_1->modifiedCount() + dw_2->modifiedCount();
}

// --- the line list -------------------------------------------------------------------------

void w_periodos_mensuales_formularios::configurarLineas() {
    dw_2->setTransObject(transaccion());
    dw_2->modify(QStringLiteral("datawindow.color='") + QString::number(gl_color_fondo) +
                 QLatin1Char('\''));
    // The mask sits inside a quoted value, so it is escaped; a quote in it would otherwise end the
    // value early.
    dw_2->modify(QStringLiteral("cuenta.editmask.mask='") +
                 rt::escapeForExpression(gs_mascara_cuenta) + QLatin1Char('\''));
    dw_2->on(QStringLiteral("key"), [this](const rt::Args& a) {
        return teclaDeLineas(a.empty() ? 0 : a[0].toInt(), a.size() > 1 ? a[1].toInt() : 0);
    });
    dw_2->on(QStringLiteral("clicked"), [this](const rt::Args& a) {
        // The third argument is the row. A click outside the rows gives less than 1 and leaves the
        // current row as it is.
        const long fila = a.size() > 2 ? long(a[2].toLongLong()) : 0;
        if (fila >= 1)
            dw_2->setRow(fila);
        return rt::Value();
    });
    // Refused values are rejected without a message.
    dw_2->on(QStringLiteral("itemerror"), [](const rt::Args&) { return rt::Value(1); });
    dw_2->on(QStringLiteral("losefocus"), [this](const rt::Args&) {
        dw_2->acceptText();
        return rt::Value();
    });
}

// The document window's keys: what this window answers closes, saves, prints or refuses a new
// record; the rest reaches events nobody here handles. A key the table acted on is not passed
// on to the window, which would answer F11 and F12 a second time.
rt::Value w_periodos_mensuales_formularios::teclaDeLineas(int tecla, int banderas) {
    // The tests run one after another and actuo collects whether any of them acted; only
    // Ctrl+PageDown, Ctrl+PageUp and Enter return at once.
    const bool ctrl = rt::keyDown(rt::vk::Control);
    bool actuo = false;
    if (tecla == rt::vk::Subtract && ctrl) {
        dw_2->triggerEvent(QStringLiteral("ue_eliminar_fila"));
        actuo = true;
    }
    // Letter codes are consecutive, so this is the code of B; the same arithmetic gives Q below.
    if (tecla == rt::vk::KeyA + ('B' - 'A') && ctrl) {
        triggerEvent(QStringLiteral("ue_cambio_version_cxx"));
        actuo = true;
    }
    if (tecla == rt::vk::PageDown && ctrl) {
        triggerEvent(QStringLiteral("ue_documento_proximo"));
        return rt::Value(1);
    }
    if (tecla == rt::vk::PageUp && ctrl) {
        triggerEvent(QStringLiteral("ue_documento_anterior"));
        return rt::Value(1);
    }
    if (tecla == rt::vk::KeyA + ('Q' - 'A') && ctrl) {
        // Posted, so this key event finishes before the window starts to close.
        postEvent(QStringLiteral("ue_cerrar"));
        actuo = true;
    }
    if (tecla == rt::vk::Enter) {
        // Enter is replaced by Tab to move to the next field, and returning 1 keeps the Enter
        // itself from being processed.
        rt::send(dw_2, rt::msg::KeyDown, rt::vk::Tab, 0);
        return rt::Value(1);
    }
    if (tecla == F(4) || tecla == rt::vk::Add) {
        // Although the key arrives from dw_2, the new row is asked of dw_1.
        nuevoRegistro();
        actuo = true;
    }
    if (tecla == F(6)) {
        postEvent(QStringLiteral("ue_anular"));
        actuo = true;
    }
    // The flags must match exactly: 0 applies a template and 1 saves one, while F7 with any other
    // combination does nothing.
    if (tecla == F(7) && banderas == 0) {
        triggerEvent(QStringLiteral("ue_plantilla_aplicar"));
        actuo = true;
    } else if (tecla == F(7) && banderas == 1) {
        triggerEvent(QStringLiteral("ue_plantilla_guardar"));
        actuo = true;
    }
    // Tests the live state of F9 rather than tecla, so it also holds for another key arriving
    // while F9 is down.
    if (rt::keyDown(F(9))) {
        triggerEvent(QStringLiteral("ue_seleccionar_documento"));
        actuo = true;
    }
    if (tecla == F(11)) {
        postEvent(QStringLiteral("ue_Salvar"));
        actuo = true;
    }
    if (tecla == F(12)) {
        postEvent(QStringLiteral("ue_imprimir"));
        actuo = true;
    }
    // An empty value leaves an unused key to its normal handling.
    return actuo ? rt::Value(1) : rt::Value();
}

// Column 0 asks for the status of the whole row. An unmodified or still untouched new row lets the
// request through; a row with edits must be saved or deleted first. With no current row the check
// is skipped.
void w_periodos_mensuales_formularios::nuevoRegistro() {
    const long fila = dw_1->getRow();
    if (fila >= 1 && fila <= dw_1->rowCount()) {
        const rt::ItemStatus estado = dw_1->getItemStatus(fila, 0);
        if (estado != rt::ItemStatus::NotModified && estado != rt::ItemStatus::New) {
            f_mensaje(QStringLiteral("Error"),
                      QStringLiteral("Por favor grabe o elimine para poder agregar una fila"));
            return;
        }
    }
    dw_1->postEvent(QStringLiteral("ue_agregar_fila"));
}

// --- the window ------------------------------------------------------------------------------

void w_periodos_mensuales_formularios::definirEventos() {
    extend(QStringLiteral("open"), [this](const rt::Args&) {
        f_iniciar_ventana(this, QStringLiteral(""));
        if (gs_id_empresa.isEmpty()) {
            // The post-open step already posted sees the flag and does nothing.
            ib_apertura_anulada = true;
            // Closing waits until the open event has ended, and the QPointer covers the window
            // being destroyed before the posted step runs.
            post([self = QPointer<w_periodos_mensuales_formularios>(this)] {
                if (self)
                    rt::close(self);
            });
            return rt::Value();
        }
        move(x(), 0);
        // Stored before the resize below, because "resize" runs acomodar, which compares against
        // this width.
        il_ancho_dw_1 = rt::pixelsToUnitsX(dw_1->widget()->width());
        // The sheet may not have taken its content's height yet: keep the designed one.
        resize(int(il_ancho_dw_1) + 100,
               std::max(height(), rt::pixelsToUnitsY(widget()->height())));
        return rt::Value();
    });
    on(QStringLiteral("resize"), [this](const rt::Args&) {
        acomodar();
        return rt::Value();
    });
    // Returning 1 keeps the window open and 0 lets it close; without pending changes no question
    // is asked.
    on(QStringLiteral("closequery"), [this](const rt::Args&) {
        if (cambiosPendientes() < 1)
            return rt::Value(0);
        return rt::Value(
            f_mensaje(QStringLiteral("Confirmación"), kPreguntaAbandonar, 0, 4, 2) == 2 ? 1 : 0);
    });
    on(QStringLiteral("key"), [this](const rt::Args& a) {
        const int tecla = a.empty() ? 0 : a[0].toInt();
        if (tecla == F(11))
            postEvent(QStringLiteral("ue_Salvar"));
        else if (tecla == F(12))
            postEvent(QStringLiteral("ue_imprimir"));
        return rt::Value();
    });
    // Passes on the 1 or -1 of wf_salvar, so whoever triggers the event can tell whether the save
    // succeeded.
    on(QStringLiteral("ue_salvar"), [this](const rt::Args&) { return rt::Value(wf_salvar()); });
    on(QStringLiteral("ue_abrir"), [this](const rt::Args&) {
        dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    on(QStringLiteral("ue_imprimir"), [this](const rt::Args&) {
        imprimir();
        return rt::Value();
    });
}

// Does the work that needs a finished window: registers the sheet when a frame exists, then queues
// the first period selection.
void w_periodos_mensuales_formularios::wf_post_open() {
    if (ib_apertura_anulada)
        return;
    setTopMost(true);
    w_torvenalpc_frame_base* f = f_frame_de_hojas();
    // Registered, but the title carries no sheet number.
    if (f)
        f->wf_registrar_hoja(this);
    // Only queued, so the sheet's menu below is updated before the selection window appears.
    dw_1->postEvent(QStringLiteral("ue_recuperar"));
    if (f)
        f->wf_actualizar_hoja(menu());
}

// Narrows the record with the window and leaves its height alone. With a stored width of 3800, a
// window of 3000 units gives a record of 2930, while one of 4000 is past the 3890 limit and
// changes nothing.
void w_periodos_mensuales_formularios::acomodar() {
    if (windowState() == int(rt::WindowState::Minimized))
        return;
    const int ancho = rt::pixelsToUnitsX(widget()->width());
    if (il_ancho_dw_1 + 90 >= ancho) {
        QWidget* e = dw_1->widget();
        e->resize(rt::unitsToPixelsX(std::max(0, ancho - 70)), e->height());
    }
}
