// The journal lines data window (dw_2): adding and deleting lines, the item validation, the
// protection of a voiding document, the automatic line on entering it, the clicks, and its
// keyboard commands.
#include "documents/w_documentos_contables.h"

#include <QLabel>

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/ui/f_pregunta_con_opciones.h"
#include "controls/vo_botones_documentos_contables.h"
#include "runtime/core/convert.h"
#include "runtime/core/expression.h"
#include "runtime/core/masks.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/key_state.h"
#include "runtime/ui/control.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"

namespace {

const QString kDebe = QStringLiteral("debe");
const QString kHaber = QStringLiteral("haber");
const QString kCuenta = QStringLiteral("cuenta");
const QString kCantidad = QStringLiteral("cantidad");

// Null and empty text come out alike, so callers test isEmpty() alone. Nothing is trimmed here;
// callers that compare or store codes and keys trim for themselves.
QString textoDe(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString();
}

rt::Value montoNulo() {
    return rt::Value::null(rt::Value::Type::Decimal);
}

// What the amount columns can store: NUMERIC(18,2), 16 digits before the point, tested on the
// amount in cents as it will be stored ("9999999999999999.995" would store 10^16).
// The most a line may hold either way, in cents as stored: the database refuses more at the
// save, so the cell refuses it as it is typed.
bool cabeEnMonto(const rt::Decimal& d) {
    // The limit applies to the amount already rounded to two decimals: 999999999999.99 passes,
    // while 999999999999.995 rounds up to 1000000000000.00 and is refused. The absolute value
    // makes the limit hold for negative amounts too. If the rounding or the subtraction overflows,
    // the answer is false.
    static const rt::Decimal limite = *rt::Decimal::parse(QStringLiteral("1000000000000"));
    const auto centavos = d.roundChecked(2);
    return centavos && centavos->abs().sub(limite).value_or(rt::Decimal()).sign() < 0;
}

// A typed amount: the display's thousands commas allowed; nullopt when it is not a number.
std::optional<rt::Decimal> montoEscrito(const QString& texto) {
    // Commas are dropped wherever they stand, with no check of the grouping: "1,234.50" gives
    // 1234.50, but "2,50" gives 250. The itemerror handler depends on knowing this difference from
    // the runtime's stricter parser.
    QString t = texto.trimmed();
    t.remove(QLatin1Char(','));
    return rt::Decimal::parse(t);
}

// For results of data window expressions, which may be missing, null or of a numeric type other
// than Decimal. Missing and null both count as zero, so a caller that must tell them from a real
// zero has to test before calling.
rt::Decimal decimalDe(const std::optional<rt::Value>& v) {
    if (!v || v->isNull())
        return rt::Decimal();
    return v->type() == rt::Value::Type::Decimal ? v->toDecimal()
                                                 : rt::Decimal::fromDouble(v->toDouble());
}

const QString& textoDeBloqueo() {
    static const QString t = QStringLiteral("La configuración de este documento no permite "
                                            "modificaciones una vez que se grabó en una sesión "
                                            "anterior");
    return t;
}

} // namespace

// --- window functions the journal uses --------------------------------------------------------

int w_documentos_contables::wf_mensaje(const QString& titulo, const QString& texto) {
    return f_mensaje(titulo, texto);
}

void w_documentos_contables::wf_proteger_columna(rt::DataWindow* dw, const QString& columna) {
    wf_columna_detalle_salvo_nuevos(dw, columna);
}

// A line belongs to this session when its marca_de_tiempo equals the window's mark, which
// agregarLineaDeDiario stamps on each line it adds. A line with a null mark reads as empty text
// and so counts as an earlier one unless the window's mark is empty too. With a null window mark,
// or a row out of range, the answer is false.
bool w_documentos_contables::lineaDeSesionAnterior(long fila) {
    if (is_marca_de_sesion.isNull() || fila < 1 || fila > dw_2->rowCount())
        return false;
    const QString marca = textoDe(dw_2->getItem(fila, QStringLiteral("marca_de_tiempo"))).trimmed();
    return marca != is_marca_de_sesion;
}

// Both conditions are needed: the document's setting must be "1" and the line must come from an
// earlier session. Lines added in this session stay editable even when the lock is on.
bool w_documentos_contables::montoBloqueado(long fila) {
    return is_bloqueo_sesiones == QLatin1String("1") && lineaDeSesionAnterior(fila);
}

// --- adding and deleting lines ------------------------------------------------------------------

int w_documentos_contables::agregarLineaDeDiario() {
    // A line takes its document key, and on an empty journal its description, from header row 1,
    // so without a header nothing can be added. Callers get -1 on failure and the new row's number
    // otherwise.
    if (dw_1->rowCount() < 1)
        return -1;
    // Read before the insert, so that it still means the line whose description is carried
    // forward.
    const long ultima = dw_2->rowCount();
    // The last line's description, else the header's; a null one gives an empty text.
    const QString descripcion =
        ultima >= 1 ? textoDe(dw_2->getItem(ultima, QStringLiteral("descripcion")))
                    : textoDe(dw_1->getItem(1, QStringLiteral("descripcion")));
    const QString documento = textoDe(dw_1->getItem(1, QStringLiteral("id_documento_contable")));
    // Generating the detailed depreciations reserves its keys in one step and then adds lines
    // through this same method, so reserved keys are used up first, in order. With none left, each
    // line asks for its own key.
    const QString llave = il_llaves_reservadas.isEmpty() ? f_nueva_llave(transaccion())
                                                         : il_llaves_reservadas.takeFirst();
    // One Modify for the four defaults: the definition is copied once per new line.
    dw_2->modify(QStringLiteral("descripcion.initial='") + rt::escapeForExpression(descripcion) +
                 QStringLiteral("' id_detalle_de_diario.initial='") +
                 rt::escapeForExpression(llave) +
                 QStringLiteral("' idf_documento_contable.initial='") +
                 rt::escapeForExpression(documento.trimmed()) +
                 QStringLiteral("' marca_de_tiempo.initial='") +
                 rt::escapeForExpression(is_marca_de_sesion) + "'");
    // Row 0 means append at the end. The defaults must be set before this call, since the new row
    // takes its values from them. Coming in as initial values, they leave the row's status at New,
    // which filaParaDepreciacion tests to recognise a line nobody has touched; setItem would
    // change that status.
    const long fila = dw_2->insertRow(0);
    if (fila < 1)
        return -1;
    dw_2->setRow(fila);
    dw_2->scrollToRow(fila);
    // Posted, so the cursor goes to the account column only after the event that asked for the
    // line has finished moving the focus.
    dw_2->postEvent(QStringLiteral("ue_set_cuenta"));
    return int(fila);
}

int w_documentos_contables::eliminarLineaDeDiario() {
    // Works on the current row and returns 1 only when it was deleted; 0 covers no row, a locked
    // line and a declined question.
    const long fila = dw_2->getRow();
    if (fila < 1 || fila > dw_2->rowCount())
        return 0;
    const QString codigo = textoDe(dw_2->getItem(fila, kCuenta)).trimmed();
    // The code as a number through the account format, as the chart shows it.
    bool numero = false;
    // Going through a number drops leading zeros: "00110" is formatted as "110". A code that is
    // not all digits, or is empty, fails the conversion and is formatted as it stands.
    const qlonglong n = codigo.toLongLong(&numero);
    const QString cuenta =
        f_formatear_cuenta(numero ? QString::number(n) : codigo, gs_formato_cuenta);
    // teclaDeDiario sets this flag to "T" before it triggers the deletion, and it decides which
    // dialog asks. Both dialogs answer 2 for no, so the tests below serve either one.
    const bool teclado = is_bandera_edicion == QLatin1String("T");
    // With the lock on, a line from an earlier session is refused outright. With it off, the user
    // must say yes twice: to this extra warning and then to the general question below.
    if (lineaDeSesionAnterior(fila)) {
        if (is_bloqueo_sesiones == QLatin1String("1")) {
            f_mensaje(QStringLiteral("Alerta"),
                      QStringLiteral("Este documento está configurado para que no se modifique el "
                                     "asiento contable de sesiones anteriores"));
            return 0;
        }
        const QString previa = QStringLiteral("Este detalle contable fue ingresado en una sesión "
                                              "previa.  ¿Está seguro que desea borrarlo?");
        const int r = teclado ? f_pregunta_con_opciones(previa, QStringLiteral("Si"),
                                                        QStringLiteral("No"), 2)
                              : f_mensaje(QStringLiteral("Alerta"), previa, 3, 4, 2);
        if (r == 2)
            return 0;
    }
    const QString pregunta =
        QStringLiteral("¿Está seguro que desea borrar el detalle contable asociado a la cuenta ") +
        cuenta;
    const int r = teclado
                      ? f_pregunta_con_opciones(pregunta, QStringLiteral("Si"), QStringLiteral("No"), 2)
                      : f_mensaje(QStringLiteral("Borrar detalle contable"), pregunta, 0, 4, 2);
    if (r == 2)
        return 0;
    dw_2->deleteRow(fila);
    return 1;
}

// --- the item validation ----------------------------------------------------------------------

int w_documentos_contables::validarLineaDeDiario(long fila, const QString& columna,
                                                 const QString& escrito) {
    // The result is the itemchanged code: 0 accepts the typed value, 1 refuses it and keeps the
    // focus on the cell, 2 discards it but lets the focus move on.
    const bool monto = columna == kDebe || columna == kHaber;
    if (monto && montoBloqueado(fila)) {
        // The stored amount goes back into the edit field, so the refused text does not stay there
        // to be checked again. A null amount shows as empty text.
        const rt::Value guardado = dw_2->getItem(fila, columna);
        dw_2->setText(guardado.isNull() ? QString()
                                        : guardado.toDecimal().format(QStringLiteral("0.00")));
        f_mensaje(QStringLiteral("Error"), textoDeBloqueo());
        return 1;
    }
    if (monto) {
        // An emptied amount is a null one: the line keeps no side.
        std::optional<rt::Decimal> v;
        if (!escrito.trimmed().isEmpty()) {
            v = montoEscrito(escrito);
            if (!v || !cabeEnMonto(*v))
                return 1; // the item error names the amount
        }
        const QString otro = columna == kDebe ? kHaber : kDebe;
        // Rounded before the sign is tested, so -0.004 becomes zero and stays in its own column
        // instead of moving to the other side. cabeEnMonto has already shown that the rounded
        // amount fits.
        if (v)
            v = v->round(2);
        if (v && v->sign() < 0) {
            // A negative amount is the other side's: debe and haber are never negative.
            const rt::Decimal positivo = -*v;
            // Typing -50 in debe gives haber 50, debe null and cantidad -50; typing -50 in haber
            // gives debe 50, haber null and cantidad 50. In both cases cantidad is positive for a
            // debit and negative for a credit.
            dw_2->setItem(fila, otro, rt::Value(positivo));
            dw_2->setItem(fila, columna, montoNulo());
            dw_2->setItem(fila, kCantidad, rt::Value(otro == kDebe ? positivo : *v));
            // 2 rather than 0: accepting would put the typed negative back into the column that
            // has just been set to null.
            return 2;
        }
        if (v)
            dw_2->setItem(fila, kCantidad, rt::Value(columna == kDebe ? *v : -*v));
        else
            dw_2->setItem(fila, kCantidad, montoNulo());
        // A typed amount takes the line over: whatever the other side held is removed, so a debit
        // of 100 typed over a credit of 80 leaves only the 100. Emptying the amount clears the
        // other side and cantidad as well.
        dw_2->setItem(fila, otro, montoNulo());
        return 0;
    }
    if (columna == kCuenta) {
        const QString codigo = escrito.trimmed();
        const QString id = wf_buscar_cuenta(codigo);
        // The messages below are posted and may run after the window has been destroyed; the
        // guarded pointer turns them into nothing in that case.
        QPointer<w_documentos_contables> self(this);
        if (id.isNull() || id.isEmpty()) {
            dw_2->selectText(1, int(gs_formato_cuenta.size()) - 1);
            const QString aviso = QStringLiteral("No encuentro la cuenta ") +
                                  rt::formatString(codigo, is_formato_visual_cuenta);
            // Posted so that the dialog opens after this check has returned 1, not in the middle
            // of the data window's validation.
            post([self, aviso] {
                if (self)
                    self->wf_mensaje(QStringLiteral("Cuenta contable"), aviso);
            });
            return 1;
        }
        // A totalling account exists in the chart but may not receive entries, so finding its id
        // is not enough to accept the code.
        if (f_es_cuenta_totalizadora(gs_id_empresa, codigo, gs_formato_cuenta)) {
            const QString aviso = QStringLiteral("La cuenta contable ") +
                                  f_formatear_cuenta(codigo, gs_formato_cuenta) +
                                  QStringLiteral(" es totalizadora. No se puede utilizar en "
                                                 "detalles contables");
            post([self, aviso] {
                if (self)
                    self->wf_mensaje(QStringLiteral("Cuenta contable"), aviso);
            });
            return 1;
        }
        // The line keeps the account twice: the id goes into cuenta_contable here, while the typed
        // code lands in cuenta when 0 is returned. The id and name are written only after both
        // refusals, so a refused code leaves the previous ones in place.
        dw_2->setItem(fila, QStringLiteral("cuenta_contable"), rt::Value(id));
        rt::Value nombre;
        datosDeCuenta(id, &nombre);
        dw_2->setItem(fila, QStringLiteral("nombre_de_la_cuenta"), nombre);
        return 0;
    }
    return 0;
}

// --- focus ------------------------------------------------------------------------------------

void w_documentos_contables::enfocarDiario() {
    ii_dw_activo = 2;
    const bool anulacion = wf_documento_de_anulacion();
    if (anulacion) {
        // On a voiding document the description is closed on every line, and each side opens only
        // where the other is null. The expression is evaluated per row: with debe 100 and haber
        // null, debe can be edited and haber cannot, so an amount cannot be moved to the opposite
        // side.
        dw_2->modify(QStringLiteral("descripcion.protect='1'"));
        dw_2->modify(QStringLiteral("debe.protect=\"1\tif (isnull(haber),0,1)\""));
        dw_2->modify(QStringLiteral("haber.protect=\"1\tif (isnull(debe),0,1)\""));
    } else {
        // The protection stays on the data window until changed, so it has to be lifted explicitly
        // when focus arrives on a document that is not a voiding one.
        dw_2->modify(QStringLiteral("descripcion.protect='0'"));
        dw_2->modify(QStringLiteral("debe.protect='0'"));
        dw_2->modify(QStringLiteral("haber.protect='0'"));
    }
    // A voiding document never gets an automatic line, whether its journal is empty or out of
    // balance.
    if (anulacion)
        return;
    const long n = dw_2->rowCount();
    if (n < 1) {
        // An empty journal gets its first line at once, provided the header stands on row 1 and
        // passes the state test.
        if (dw_1->getRow() == 1 && wf_estado_es(QStringLiteral("1")))
            dw_2->triggerEvent(QStringLiteral("ue_agregar_fila"));
        return;
    }
    // Evaluated at the last row, this gives what is still open in the entry. Null or zero means
    // there is nothing left to balance, so no line is offered.
    const auto abierto = dw_2->store().evaluate(QStringLiteral("por_aplicar_cargos"), n);
    if (!abierto || abierto->isNull() || decimalDe(abierto).isZero())
        return;
    const rt::Value debe = dw_2->getItem(n, kDebe);
    const rt::Value haber = dw_2->getItem(n, kHaber);
    // At least one side is normally null or zero, so the sum is the line's amount whichever side
    // holds it. A last line still without an amount sums to zero and is left for the user to fill;
    // otherwise each return of the focus would pile up another blank line.
    const rt::Decimal suma = (debe.isNull() ? rt::Decimal() : debe.toDecimal())
                                 .add(haber.isNull() ? rt::Decimal() : haber.toDecimal())
                                 .value_or(rt::Decimal());
    if (!suma.isZero())
        dw_2->postEvent(QStringLiteral("ue_agregar_fila"));
}

// --- the keyboard -------------------------------------------------------------------------------

void w_documentos_contables::avanzarEnDiario() {
    // Sending a real Tab key leaves the move to the data window's own tab handling instead of
    // working out the next column here.
    rt::send(dw_2, rt::msg::KeyDown, rt::vk::Tab, 0);
}

// Enter walks the line like Tab, except on the amounts of the last line, where it opens a new
// line. The code returned goes straight back as the result of the key event.
rt::Value w_documentos_contables::enterEnDiario(long fila, const QString& columna) {
    if (columna == kHaber) {
        const QString texto = dw_2->getText();
        // An empty haber counts as zero and lets Enter go on; only text that cannot be read as a
        // number sends the focus to the header.
        const auto v = texto.trimmed().isEmpty() ? std::optional<rt::Decimal>(rt::Decimal())
                                                 : montoEscrito(texto);
        if (!v)
            dw_1->postEvent(QStringLiteral("ue_enfocar"));
        else if (fila == dw_2->rowCount())
            dw_2->triggerEvent(QStringLiteral("ue_agregar_fila"));
        else
            avanzarEnDiario();
        return rt::Value(1);
    }
    if (columna == kDebe) {
        const QString texto = dw_2->getText();
        // A locked line takes nothing here: the accepted text meets the lock's refusal.
        const bool bloqueada = montoBloqueado(fila);
        if (texto.trimmed().isEmpty()) {
            // The null test avoids writing null over null, which would mark an untouched line as
            // changed.
            if (!bloqueada && !dw_2->getItem(fila, kDebe).isNull())
                dw_2->setItem(fila, kDebe, montoNulo());
            avanzarEnDiario();
            return rt::Value(1);
        }
        const auto v = montoEscrito(texto);
        const rt::Value c = dw_2->getItem(fila, kCantidad);
        const rt::Decimal cantidad = c.isNull() ? rt::Decimal() : c.toDecimal();
        static const rt::Decimal centavo = *rt::Decimal::parse(QStringLiteral("0.01"));
        // Writes at once only on a line whose cantidad is already a cent or more either way. With
        // cantidad -100 from a credit, typing 80 in debe leaves debe 80, cantidad 80 and haber
        // null. With cantidad null, 0 minus 0.01 is negative and the step is skipped, leaving the
        // amount to the normal item check.
        if (v && !bloqueada && cabeEnMonto(*v) &&
            cantidad.abs().sub(centavo).value_or(rt::Decimal()).sign() >= 0) {
            dw_2->setItem(fila, kDebe, rt::Value(*v));
            dw_2->setItem(fila, kCantidad, rt::Value(*v));
            dw_2->setItem(fila, kHaber, montoNulo());
        }
        if (fila == dw_2->rowCount()) {
            dw_2->triggerEvent(QStringLiteral("ue_agregar_fila"));
            return rt::Value(0);
        }
        avanzarEnDiario();
        return rt::Value(1);
    }
    avanzarEnDiario();
    return rt::Value(1);
}

// Fills in an amount for the user in one of two modes. Both end in the same itemchanged event as
// typing, so cantidad and the other side are settled by validarLineaDeDiario.
void w_documentos_contables::montoEnDiario(long fila, bool valorDelDocumento) {
    if (fila < 1 || fila > dw_2->rowCount())
        return;
    QString lado;
    rt::Value monto;
    if (valorDelDocumento) {
        // Shift+F5: the document's value in the column the cursor is on.
        lado = dw_2->getColumnName();
        const long h = dw_1->getRow();
        const rt::Value valor = h >= 1 && h <= dw_1->rowCount()
                                    ? dw_1->getItem(h, QStringLiteral("valor"))
                                    : rt::Value();
        // The absolute value is used because the cursor's column already decides the side. A null
        // value, or no current header row, proposes 0.00.
        monto = rt::Value(valor.isNull() ? rt::Decimal() : valor.toDecimal().abs());
    } else {
        // F5: what balances the entry, on the side the open amount names.
        const auto abierto =
            dw_2->store().evaluate(QStringLiteral("por_aplicar_cargos"), dw_2->rowCount());
        const bool nulo = !abierto || abierto->isNull();
        const rt::Decimal p = decimalDe(abierto);
        // An open amount of 50 proposes 50 in haber, and -50 proposes 50 in debe. Zero proposes
        // 0.00 in debe, and a null one empties debe.
        lado = !nulo && p.sign() > 0 ? kHaber : kDebe;
        monto = nulo ? montoNulo() : rt::Value(p.abs());
    }
    // Tested before anything is written: setItem below goes straight to the row, so by the time
    // the item check refused, the locked amount would already be overwritten.
    if (montoBloqueado(fila)) {
        f_mensaje(QStringLiteral("Error"), textoDeBloqueo());
        return;
    }
    // With F5 the balancing side may not be the one the cursor is on, so the column is moved
    // first; setText acts on the current column.
    dw_2->setColumn(lado);
    const QString texto = monto.isNull() ? QString() : monto.toDecimal().format(QStringLiteral("0.00"));
    dw_2->setText(texto);
    dw_2->setItem(fila, lado, monto);
    // setItem does not raise itemchanged by itself, so the event is triggered by hand, with the
    // row, column and text in the order its handler reads them.
    dw_2->triggerEvent(QStringLiteral("itemchanged"),
                       {rt::Value(int(fila)), rt::Value(lado), rt::Value(texto)});
}

void w_documentos_contables::nuevoDocumentoDesdeDiario() {
    const long h = dw_1->getRow();
    // With no header row there is no status to ask for; NotModified stands in, and the test below
    // lets the new document through.
    const int estado = h >= 1 ? estadoDeFila(dw_1, h) : int(rt::ItemStatus::NotModified);
    if (h < 1 || estado == int(rt::ItemStatus::New) ||
        estado == int(rt::ItemStatus::NotModified)) {
        is_bandera_edicion = QStringLiteral("T");
        // Posted, so the header changes only after the journal's key event, from which this is
        // called, has returned.
        dw_1->postEvent(QStringLiteral("ue_agregar_fila"));
        return;
    }
    f_mensaje(QStringLiteral("Error"),
              QStringLiteral("Por favor grabe o elimine para poder agregar una fila"));
}

// Keys the journal took are consumed: left alone they would reach the window's own handler,
// which runs the same commands again.
rt::Value w_documentos_contables::teclaDeDiario(int tecla, int banderas) {
    // The function keys have consecutive codes, so F(5) is F1 + 4.
    const auto F = [](int n) { return rt::vk::F1 + n - 1; };
    const long fila = dw_2->getRow();
    const QString columna = dw_2->getColumnName();
    bool tomada = false;
    // Control is accepted from the live key state or from the event's flags. The test stands
    // outside the branches below, which compare the flags exactly, so it also works with Shift
    // held down.
    if (tecla == rt::vk::Subtract && (rt::keyDown(rt::vk::Control) || (banderas & 2))) {
        is_bandera_edicion = QStringLiteral("T");
        dw_2->triggerEvent(QStringLiteral("ue_eliminar_fila"));
        tomada = true;
    }
    // The flags are 0 for no modifier, 1 for Shift and 2 for Control. Shift and Control together
    // make 3, which matches none of these branches.
    if (banderas == 0) {
        if (tecla == rt::vk::Enter)
            return enterEnDiario(fila, columna);
        if (tecla == F(2) && columna == kCuenta) {
            // Cleared first, so that text left by an earlier window is not taken for a choice when
            // the selection closes without one.
            rt::message().stringParm = QString();
            rt::WindowPtr v;
            rt::openWithParm(v, rt::Value(QStringLiteral("D")), QStringLiteral("w_seleccion_cuenta"));
            const QString elegida = rt::message().stringParm.trimmed();
            if (!elegida.isEmpty() && fila >= 1) {
                dw_2->setItem(fila, kCuenta, rt::Value(elegida));
                // setItem stores the code without checking it. The posted event then runs the same
                // check as typing, which looks up the id and fills in the name, or reports the
                // account.
                dw_2->postEvent(QStringLiteral("itemchanged"),
                                {rt::Value(int(fila)), rt::Value(kCuenta), rt::Value(elegida)});
            }
            tomada = true;
        }
        if (tecla == F(4) || tecla == rt::vk::Add) {
            nuevoDocumentoDesdeDiario();
            tomada = true;
        }
        if (rt::keyDown(F(5)) && (columna == kDebe || columna == kHaber)) {
            montoEnDiario(fila, false);
            tomada = true;
        }
        if (tecla == F(6)) {
            // Posted, so the voiding starts only after this key event has returned; saving,
            // printing and closing are handled the same way.
            postEvent(QStringLiteral("ue_anular"));
            tomada = true;
        }
        if (tecla == F(7)) {
            triggerEvent(QStringLiteral("ue_plantilla_aplicar"));
            tomada = true;
        }
        if (rt::keyDown(F(9))) {
            triggerEvent(QStringLiteral("ue_seleccionar_documento"));
            tomada = true;
        }
        if (tecla == F(11)) {
            postEvent(QStringLiteral("ue_Salvar"));
            tomada = true;
        }
        if (tecla == F(12)) {
            postEvent(QStringLiteral("ue_imprimir"));
            tomada = true;
        }
    } else if (banderas == 1) {
        if (tecla == F(5) && (columna == kDebe || columna == kHaber)) {
            montoEnDiario(fila, true);
            tomada = true;
        }
        if (tecla == F(7)) {
            triggerEvent(QStringLiteral("ue_plantilla_guardar"));
            tomada = true;
        }
    } else if (banderas == 2) {
        // Letter codes run consecutively from A, so letra('S') is KeyA + 18.
        const auto letra = [](char c) { return rt::vk::KeyA + (c - 'A'); };
        if (tecla >= rt::vk::Key0 && tecla <= rt::vk::Key0 + 9) {
            // Control+1 to Control+9 press the button of that number, and Control+0 presses the
            // tenth.
            uo_botones->uf_pulsar_boton(tecla == rt::vk::Key0 ? 10 : tecla - rt::vk::Key0);
            return rt::Value(1);
        }
        if (tecla == letra('B')) {
            triggerEvent(QStringLiteral("ue_cambio_version_cxx"));
            return rt::Value(1);
        }
        if (tecla == rt::vk::PageDown) {
            triggerEvent(QStringLiteral("ue_documento_proximo"));
            return rt::Value(1);
        }
        if (tecla == rt::vk::PageUp) {
            triggerEvent(QStringLiteral("ue_documento_anterior"));
            return rt::Value(1);
        }
        if (tecla == letra('Q')) {
            postEvent(QStringLiteral("ue_cerrar"));
            tomada = true;
        }
        if (tecla == letra('S')) {
            postEvent(QStringLiteral("ue_Salvar"));
            return rt::Value(1);
        }
        if (tecla == letra('F')) {
            triggerEvent(QStringLiteral("ue_fel"));
            return rt::Value(1);
        }
        if (tecla == F(1)) {
            const long actual = dw_2->getRow();
            if (actual >= 1 && actual <= dw_2->rowCount()) {
                const rt::Value m = dw_2->getItem(actual, QStringLiteral("idf_master_integracion"));
                if (!m.isNull())
                    f_mensaje(QStringLiteral("Master Integracion"), m.toString().trimmed());
            }
            // Consumed even when there is no row or nothing to show.
            tomada = true;
        }
    }
    return rt::Value(tomada ? 1 : 0);
}

// --- the events of dw_2 ---------------------------------------------------------------------------

void w_documentos_contables::definirEventosDetalle() {
    // Creation: the account takes the company's mask and is typed only on unsaved lines.
    if (!gs_formato_cuenta.isEmpty())
        dw_2->modify(QStringLiteral("cuenta.editmask.mask='") +
                     rt::escapeForExpression(gs_formato_cuenta) + "'");
    wf_proteger_columna(dw_2, kCuenta);

    dw_2->on(QStringLiteral("ue_agregar_fila"),
             [this](const rt::Args&) { return rt::Value(agregarLineaDeDiario()); });
    dw_2->on(QStringLiteral("ue_set_cuenta"), [this](const rt::Args&) {
        dw_2->setColumn(kCuenta);
        return rt::Value();
    });
    dw_2->on(QStringLiteral("ue_eliminar_fila"),
             [this](const rt::Args&) { return rt::Value(eliminarLineaDeDiario()); });
    dw_2->on(QStringLiteral("getfocus"), [this](const rt::Args&) {
        enfocarDiario();
        return rt::Value();
    });
    // The event comes from the runtime and also by hand from montoEnDiario and the F2 selection.
    // Any argument left out is taken from the current row, column or edit text.
    dw_2->on(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const long fila = a.empty() ? dw_2->getRow() : a[0].toInt();
        const QString columna = a.size() > 1 ? textoDe(a[1]) : dw_2->getColumnName();
        const QString escrito = a.size() > 2 ? textoDe(a[2]) : dw_2->getText();
        return rt::Value(validarLineaDeDiario(fila, columna, escrito));
    });
    dw_2->on(QStringLiteral("itemerror"), [this](const rt::Args& a) {
        // The runtime's own message is not shown; an amount that is no amount is named.
        const QString columna = a.size() > 1 ? textoDe(a[1]) : QString();
        const QString escrito = a.size() > 2 ? textoDe(a[2]).trimmed() : QString();
        if ((columna == kDebe || columna == kHaber) && !escrito.isEmpty()) {
            // An amount the line reads but the data window cannot ("2,50", "1.234,56") never
            // reached the line's check: the data window's own message says why, and Esc gives
            // the old amount back.
            if (montoEscrito(escrito) && !rt::parseDecimal(escrito))
                return rt::Value(0);
            const auto v = montoEscrito(escrito);
            // One refusal can come back through the focus the runtime gives the field again.
            if ((!v || !cabeEnMonto(*v)) && !ib_aviso_de_monto) {
                // Stays set from the moment the message is queued until it has been closed, so
                // refusals that arrive meanwhile do not queue a second one.
                ib_aviso_de_monto = true;
                QPointer<w_documentos_contables> self(this);
                const QString aviso =
                    QStringLiteral("El monto ") + escrito +
                    (v ? QStringLiteral(" no es válido: el monto de una línea no puede exceder "
                                        "999,999,999,999.99")
                       : QStringLiteral(" no es válido: escriba un número de hasta 12 enteros y "
                                        "2 decimales"));
                post([self, aviso] {
                    if (!self)
                        return;
                    self->wf_mensaje(QStringLiteral("Error"), aviso);
                    // Cleared only after the message returns; clearing it earlier would let a
                    // refusal raised while the dialog is open announce the same amount again.
                    self->ib_aviso_de_monto = false;
                });
            }
        }
        // 1 refuses the value without a runtime message. This also covers the account column,
        // whose own message validarLineaDeDiario has already posted.
        return rt::Value(1);
    });
    dw_2->on(QStringLiteral("itemfocuschanged"), [this](const rt::Args& a) {
        if (!a.empty() && a[0].toInt() == 0)
            return rt::Value();
        st_campo->setText(QStringLiteral("det.") + dw_2->getColumnName());
        return rt::Value();
    });
    dw_2->on(QStringLiteral("losefocus"), [this](const rt::Args&) {
        // Text still in the edit field is checked and stored before the user goes on elsewhere;
        // otherwise the last cell typed could be missing from the line.
        dw_2->acceptText();
        return rt::Value();
    });
    dw_2->on(QStringLiteral("clicked"), [this](const rt::Args& a) {
        // The clicked event carries the row third and the object's name fourth, after the
        // pointer's position.
        const long fila = a.size() > 2 ? a[2].toInt() : 0;
        const QString objeto = a.size() > 3 ? textoDe(a[3]) : QString();
        // The two computed fields stand in the summary band, outside every row.
        const bool consulta =
            objeto == QLatin1String("compute_izq") || objeto == QLatin1String("compute_der");
        if (fila < 1 && !consulta)
            return rt::Value();
        if (fila >= 1)
            dw_2->setRow(fila);
        // Only Shift+click on one of the two totals opens the query window, which receives the
        // journal's data window itself as its parameter.
        if (consulta && rt::keyDown(rt::vk::Shift)) {
            rt::WindowPtr v;
            rt::openWithParm(v, rt::PowerObject(dw_2), QStringLiteral("w_consulta_detalle_contable"));
        }
        return rt::Value();
    });
    dw_2->on(QStringLiteral("buttonclicked"), [this](const rt::Args& a) {
        const long fila = a.empty() ? 0 : a[0].toInt();
        const QString objeto = a.size() > 2 ? textoDe(a[2]) : QString();
        if (fila < 1 || fila > dw_2->rowCount() || objeto != QLatin1String("b_relacionados"))
            return rt::Value();
        const rt::Value id = dw_2->getItem(fila, QStringLiteral("id_detalle_de_diario"));
        // A line without a key has nothing to look up, so the button does nothing.
        if (id.isNull())
            return rt::Value();
        abrirRelacionados(iw_relacionados_detalle, QStringLiteral("wr_detalles_aplicados"),
                          id.toString().trimmed());
        return rt::Value();
    });
    dw_2->on(QStringLiteral("key"), [this](const rt::Args& a) {
        // Missing arguments read as key 0 with no modifiers, which matches no command.
        return teclaDeDiario(a.empty() ? 0 : a[0].toInt(), a.size() > 1 ? a[1].toInt() : 0);
    });
}
