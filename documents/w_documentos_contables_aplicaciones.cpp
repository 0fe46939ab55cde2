// The application lists of the document window: the tab with its two lists, adding and deleting
// application rows, the value of a row, the lists' keys, the choice of the document a row
// applies to and the receivable/payable version of the document.

#include <functional>
#include <optional>

#include <QEvent>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/ui/f_pregunta_con_opciones.h"
#include "controls/vo_botones_documentos_contables.h"
#include "documents/w_documentos_contables.h"
#include "runtime/core/expression.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/key_state.h"
#include "runtime/ui/control.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"

namespace {

// Null and blank text both come back as an empty string, so callers need just one isEmpty test.
// The trimming also lets keys and numbers padded with spaces compare equal to typed ones.
QString textoDe(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Keeps null apart from zero. Each caller decides what a missing number means: a missing quantity
// counts as 0 in calcularValorDeAplicacion, while a missing exchange rate counts as 1.
std::optional<rt::Decimal> decimalDe(const rt::Value& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toDecimal();
}

// The largest value NUMERIC(18,2) holds.
const rt::Decimal& kMaximoValor() {
    // Parsed once, on the first call. Compare against it after rounding to two decimals, as
    // calcularValorDeAplicacion does: 9999999999999999.994 rounds down to the limit and fits,
    // 9999999999999999.995 can round past it.
    static const rt::Decimal m = *rt::Decimal::parse(QStringLiteral("9999999999999999.99"));
    return m;
}

// The tab's focus goes on to the list of its selected page once the focus event is over.
class EnfoqueDeTab : public QObject {
public:
    // The parent owns the filter, so it lives as long as the tab and nobody has to delete it. The
    // callback may therefore use the window's members as long as the tab belongs to that window.
    EnfoqueDeTab(QObject* padre, std::function<void()> alEnfocar)
        : QObject(padre), alEnfocar_(std::move(alEnfocar)) {}

protected:
    // Returning false lets the tab handle its own focus event as usual; the callback is an
    // addition, not a replacement.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            alEnfocar_();
        return false;
    }

private:
    std::function<void()> alEnfocar_;
};

} // namespace

// Wires one list. `activo` is the code left in ii_dw_activo when the list gets the focus, while
// `lista` is the 1 or 2 that selects the mode, the NIT column and the key table. Any `cxx` other
// than "2" means list 1.
void w_documentos_contables::definirEventosLista(rt::DataWindow* dw, int activo,
                                                 const QString& cxx) {
    const int lista = cxx == QLatin1String("2") ? 2 : 1;
    dw->modify(QStringLiteral("datawindow.color='") + QString::number(gl_color) + "'");
    dw->on(QStringLiteral("getfocus"), [this, dw, activo](const rt::Args&) {
        ii_dw_activo = activo;
        // Entering an empty list starts its first row, so the user can type at once. This needs a
        // header whose current row is 1, a document in state "1" and one that is not an annulment;
        // otherwise the list stays empty.
        if (dw->rowCount() == 0 && dw_1->getRow() == 1 && wf_estado_es(QStringLiteral("1")) &&
            !wf_documento_de_anulacion())
            dw->triggerEvent(QStringLiteral("ue_agregar_fila"));
        return rt::Value();
    });
    dw->on(QStringLiteral("itemfocuschanged"), [this, dw](const rt::Args& a) {
        const long fila = a.empty() ? dw->getRow() : a[0].toInt();
        if (fila < 1)
            return rt::Value();
        st_campo->setText(QStringLiteral("abonos.") + dw->getColumnName());
        return rt::Value();
    });
    dw->on(QStringLiteral("key"), [this, dw, lista](const rt::Args& a) {
        return teclaDeAplicacion(dw, lista, a.empty() ? 0 : a[0].toInt(),
                                 a.size() > 1 ? a[1].toInt() : 0);
    });
    dw->on(QStringLiteral("ue_agregar_fila"),
           [this, dw](const rt::Args&) { return rt::Value(agregarFilaDeAplicacion(dw)); });
    // Posted by agregarFilaDeAplicacion, so the cursor moves to the document number after the
    // insertion and its row change have been handled.
    dw->on(QStringLiteral("ue_set_documento"), [dw](const rt::Args&) {
        dw->setColumn(QStringLiteral("serie_y_numero"));
        return rt::Value();
    });
    dw->on(QStringLiteral("ue_eliminar_fila"),
           [this, dw](const rt::Args&) { return rt::Value(eliminarFilaDeLista(dw)); });
    // The arguments are row, column and typed text. The result tells the list what to do with the
    // text: 0 stores it, 1 refuses it, 2 drops it because the handler has settled the cell itself.
    // Code that sets an item and still needs the row's value worked out must trigger this event by
    // hand, as Enter and F5 do.
    dw->on(QStringLiteral("itemchanged"), [this, dw, lista](const rt::Args& a) {
        if (a.size() > 1 && textoDe(a[1]) == QLatin1String("serie_y_numero"))
            return rt::Value(buscarDocumentoEscrito(dw, lista, a.size() > 2 ? textoDe(a[2])
                                                                           : QString()));
        // The calculation takes the column from the list's current column, not from the event's
        // argument, so whoever triggers the event by hand must have the right column current.
        return rt::Value(calcularValorDeAplicacion(dw, a.size() > 2 ? textoDe(a[2]) : QString()));
    });
    // A number refused above has said why already.
    dw->on(QStringLiteral("itemerror"), [this](const rt::Args&) {
        // The flag is read and cleared in one go, so it silences a single refusal. Left set, it
        // would also hide the list's own error box for a later, unrelated mistake such as letters
        // in a number column.
        const bool dicho = ib_numero_rechazado;
        ib_numero_rechazado = false;
        return rt::Value(dicho ? 1 : 0);
    });
}

void w_documentos_contables::definirEventosAplicaciones() {
    const auto enfocar = [this] {
        // Tab pages count from 0 and the lists from 1. With no page selected the index is -1,
        // which gives 0 and no list, so nothing happens.
        const int pagina = tab_cxx->currentIndex() + 1;
        QPointer<rt::DataWindow> lista = pagina == 1 ? idw_cxx_1 : pagina == 2 ? idw_cxx_2 : nullptr;
        if (!lista)
            return;
        // The pointer is tested again when the posted step runs, since the list may have been
        // destroyed in between.
        post([lista] {
            if (lista)
                lista->setFocus();
        });
    };
    // An event filter sees just the events of the object it is installed on. The focus can arrive
    // at the tab widget or at its bar, so each gets its own filter.
    tab_cxx->installEventFilter(new EnfoqueDeTab(tab_cxx, enfocar));
    tab_cxx->tabBar()->installEventFilter(new EnfoqueDeTab(tab_cxx, enfocar));
    on(QStringLiteral("ue_cambio_version_cxx"), [this](const rt::Args&) {
        wf_cambiar_version_cxx();
        return rt::Value();
    });
}

// --- rows -------------------------------------------------------------------------------------

int w_documentos_contables::agregarFilaDeAplicacion(rt::DataWindow* dw) {
    // A row needs the document it belongs to.
    if (dw_1->rowCount() < 1)
        return -1;
    // Taken before the insertion, so `n` is the last existing row, the one whose description is
    // carried on to the new row.
    const long n = dw->rowCount();
    const rt::Value d = n > 0 ? dw->getItem(n, QStringLiteral("descripcion"))
                              : dw_1->getItem(1, QStringLiteral("descripcion"));
    // The last row's description when it has one, else the header's (empty when none); the
    // previous default stays when the last row has none.
    if (n == 0 || !d.isNull())
        dw->modify(QStringLiteral("descripcion.initial='") +
                   rt::escapeForExpression(d.isNull() ? QString() : d.toString()) + "'");
    const QString documento = textoDe(dw_1->getItem(1, QStringLiteral("id_documento_contable")));
    // The new key and the header's key go in as column defaults, so they must be set before
    // insertRow. The key default has to be renewed for each row, or two rows would share one
    // id_aplicacion. Escaping keeps a quote inside a value from ending the quoted text of the
    // modify expression.
    dw->modify(QStringLiteral("id_aplicacion.initial='") +
               rt::escapeForExpression(f_nueva_llave(transaccion())) + "'");
    dw->modify(QStringLiteral("idf_documento_aplicacion.initial='") +
               rt::escapeForExpression(documento) + "'");
    // Row 0 asks for the new row at the end of the list; the result is its real row number, which
    // the steps below need.
    const long fila = dw->insertRow(0);
    if (fila < 1)
        return -1;
    dw->setRow(fila);
    dw->scrollToRow(fila);
    dw->postEvent(QStringLiteral("ue_set_documento"));
    return int(fila);
}

// Returns 1 when the row was deleted and 0 when there was no current row or the user said no.
int w_documentos_contables::eliminarFilaDeLista(rt::DataWindow* dw) {
    const long fila = dw->getRow();
    if (fila < 1 || fila > dw->rowCount())
        return 0;
    const rt::Decimal valor =
        decimalDe(dw->getItem(fila, QStringLiteral("valor"))).value_or(rt::Decimal());
    // The question is asked just for a positive value. A row whose value is null, zero or negative
    // goes without asking.
    if (valor.compare(rt::Decimal()) > 0) {
        const QString pregunta =
            QStringLiteral("¿Está seguro que desea borrar el detalle de aplicación por ") +
            valor.format(QStringLiteral("###,###,##0.00"));
        // A command started from the keyboard ("T") asks with the options prompt, one from a
        // button or menu with the message box. In both, 2 is "No" and the default, so the single
        // test below serves either form.
        const int r = is_bandera_edicion == QLatin1String("T")
                          ? f_pregunta_con_opciones(pregunta, QStringLiteral("Si"),
                                                    QStringLiteral("No"), 2)
                          : f_mensaje(QStringLiteral("Borrar detalle de aplicación"), pregunta, 0,
                                      4, 2);
        if (r == 2)
            return 0;
    }
    dw->deleteRow(fila);
    return 1;
}

// Works out valor = cantidad_aplicacion × tasa_de_cambio, rounded to two decimals. While
// itemchanged runs the row still holds the old value of the edited column, so that factor comes
// from the typed text and the other from the row. Typing 100 with a rate of 7.75 stored gives
// 775.00.
int w_documentos_contables::calcularValorDeAplicacion(rt::DataWindow* dw, const QString& escrito) {
    const long fila = dw->getRow();
    if (fila < 1 || fila > dw->rowCount())
        return 0;
    const QString columna = dw->getColumnName();
    rt::Decimal monto;
    rt::Decimal tasa;
    const std::optional<rt::Decimal> tecleado = rt::Decimal::parse(escrito);
    if (columna == QLatin1String("tasa_de_cambio")) {
        if (!tecleado)
            return 0; // the column's own type refuses the text
        // With no quantity yet the value becomes 0.00, and it is worked out again when the
        // quantity is typed.
        monto = decimalDe(dw->getItem(fila, QStringLiteral("cantidad_aplicacion")))
                    .value_or(rt::Decimal());
        tasa = *tecleado;
    } else if (columna == QLatin1String("cantidad_aplicacion")) {
        if (!tecleado)
            return 0;
        // A missing rate, or one below 0.01 in absolute terms, counts as 1 for the product; the
        // rate column itself is left as it is. A quantity of 50 with rate 0 gives 50.00. A rate
        // being typed takes the other branch and is used as typed.
        const auto t = decimalDe(dw->getItem(fila, QStringLiteral("tasa_de_cambio")));
        tasa = t && t->abs().compare(*rt::Decimal::parse(QStringLiteral("0.01"))) >= 0
                   ? *t
                   : rt::Decimal(1);
        monto = *tecleado;
    } else {
        return 0;
    }
    // Both steps can come back without a result, and the test below treats that the same as a
    // value above the limit.
    const auto producto = monto.mul(tasa);
    const auto valor = producto ? producto->roundChecked(2) : std::nullopt;
    // Beyond what the value column holds the typed text is dropped after the message (2: the
    // cell shows what it held, without the data window's own error box) and the row stays.
    if (!valor || valor->abs().compare(kMaximoValor()) > 0) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("El valor de la aplicación excede el máximo permitido "
                                 "(9,999,999,999,999,999.99)"));
        return 2;
    }
    // Just the value is written here. The typed quantity or rate is stored by the list itself once
    // this returns 0.
    dw->setItem(fila, QStringLiteral("valor"), rt::Value(*valor));
    return 0;
}

// --- keys -------------------------------------------------------------------------------------

rt::Value w_documentos_contables::teclaDeAplicacion(rt::DataWindow* dw, int lista, int tecla,
                                                    int banderas) {
    const auto F = [](int n) { return rt::vk::F1 + n - 1; };
    // A key the list leaves goes on to the window's own keys; those the window would act on
    // are kept here so that each list answers only its own table.
    const bool deVentana =
        (banderas == 0 && (tecla == F(4) || tecla == F(7) || tecla == F(11) || tecla == F(12))) ||
        (banderas == 1 && tecla == F(7)) ||
        (banderas == 2 && ((tecla >= rt::vk::Key0 && tecla <= rt::vk::Key0 + 9) ||
                           tecla == rt::vk::KeyA + ('S' - 'A')));
    // The list's own action runs first. The answer is 1, which ends the key, when the list acted
    // or when the window would otherwise act on it. Ctrl+5 in list 2 shows the second case: that
    // list has no such command, yet the key stops here and no button is pressed.
    const bool hecho = accionDeTeclaDeAplicacion(dw, lista, tecla, banderas);
    return rt::Value(hecho || deVentana ? 1 : 0);
}

bool w_documentos_contables::accionDeTeclaDeAplicacion(rt::DataWindow* dw, int lista, int tecla,
                                                       int banderas) {
    const auto F = [](int n) { return rt::vk::F1 + n - 1; };
    const auto letra = [](char c) { return rt::vk::KeyA + (c - 'A'); };
    const QString columna = dw->getColumnName();
    const bool enSerie = columna == QLatin1String("serie_y_numero");
    const bool enCantidad = columna == QLatin1String("cantidad_aplicacion");
    w_documentos_contables* ventana = iw_esta_ventana ? iw_esta_ventana.data() : this;
    bool hecho = false;
    // Two ways to run a window command. This one runs it at once, inside the key event; `encolar`
    // leaves it until the key event is over, which matters for closing, since the list is still in
    // use while its key is being handled.
    const auto disparar = [&](const char* evento) {
        ventana->triggerEvent(QString::fromLatin1(evento));
        hecho = true;
    };
    const auto encolar = [&](const char* evento) {
        ventana->postEvent(QString::fromLatin1(evento));
        hecho = true;
    };
    // The flag must be set before the event, because eliminarFilaDeLista reads it to choose the
    // form of its question.
    const auto borrar = [&] {
        is_bandera_edicion = QStringLiteral("T");
        dw->triggerEvent(QStringLiteral("ue_eliminar_fila"));
        hecho = true;
    };

    // The keys both lists share once their own modifier test has passed; true ends the key.
    const auto comunes = [&](bool conF7) {
        if (tecla == rt::vk::Enter) {
            teclaEnterDeAplicacion(dw);
            return hecho = true;
        }
        if (tecla == F(2) && enSerie) {
            seleccionarDocumentoCxx(lista);
            hecho = true;
        }
        if (tecla == F(4) || tecla == rt::vk::Add) {
            nuevoDocumentoDesdeLista();
            hecho = true;
        }
        // This asks the keyboard whether F5 is down instead of comparing `tecla`, as `finales`
        // does for F9. Without a quantity column to receive the amount, F5 does nothing here.
        if (rt::keyDown(F(5)) && enCantidad) {
            proponerPorAplicar(dw);
            hecho = true;
        }
        if (tecla == F(6))
            encolar("ue_anular");
        if (conF7 && tecla == F(7)) {
            disparar("ue_plantilla_aplicar");
            // List 1 ends the key here, while list 2 goes on to its remaining tests, as the false
            // result tells the caller.
            if (lista == 1)
                return true;
        }
        return false;
    };
    const auto finales = [&] {
        if (rt::keyDown(F(9)))
            disparar("ue_seleccionar_documento");
        if (tecla == F(11))
            encolar("ue_Salvar");
        if (tecla == F(12))
            encolar("ue_imprimir");
    };

    // List 1 goes by the modifier flags alone: 0 for its plain keys and 2 for its Ctrl commands.
    // With any other combination it does nothing and returns false.
    if (lista == 1) {
        if (banderas == 0) {
            if (!comunes(true))
                finales();
        } else if (banderas == 2) {
            if (tecla >= rt::vk::Key0 && tecla <= rt::vk::Key0 + 9) {
                // The digit row maps to button numbers: Ctrl+1 presses button 1, Ctrl+9 button 9,
                // and Ctrl+0 button 10.
                uo_botones->uf_pulsar_boton(tecla == rt::vk::Key0 ? 10 : tecla - rt::vk::Key0);
                hecho = true;
            }
            if (tecla == rt::vk::Subtract)
                borrar();
            if (tecla == rt::vk::PageDown) {
                disparar("ue_documento_proximo");
                return true;
            }
            if (tecla == rt::vk::PageUp) {
                disparar("ue_documento_anterior");
                return true;
            }
            if (tecla == letra('Q'))
                encolar("ue_cerrar");
            if (tecla == letra('S'))
                encolar("ue_Salvar");
            // Saving the template is Ctrl+F7 in this list but flag 1 with F7 in list 2, so the two
            // tables cannot simply be merged.
            if (tecla == F(7))
                disparar("ue_plantilla_guardar");
        }
        return hecho;
    }

    // List 2 asks the keyboard for Ctrl and ignores the other modifiers, F7 apart.
    const bool ctrl = rt::keyDown(rt::vk::Control);
    if (tecla == rt::vk::Subtract && ctrl)
        borrar();
    if (tecla == rt::vk::PageDown && ctrl) {
        disparar("ue_documento_proximo");
        return true;
    }
    if (tecla == rt::vk::PageUp && ctrl) {
        disparar("ue_documento_anterior");
        return true;
    }
    if (tecla == letra('Q') && ctrl)
        encolar("ue_cerrar");
    // The shared keys work here under any modifier, but F7 applies a template just when no
    // modifier is held; otherwise the F7 test below, which saves the template, would apply one as
    // well.
    if (comunes(banderas == 0))
        return true;
    if (tecla == F(7) && banderas == 1)
        disparar("ue_plantilla_guardar");
    finales();
    return hecho;
}

// Enter walks the row column by column by sending Tab. In the quantity column it also closes the
// row: it computes the value, then goes to the header, adds a row or moves on.
void w_documentos_contables::teclaEnterDeAplicacion(rt::DataWindow* dw) {
    const auto tab = [dw] { rt::send(dw, rt::msg::KeyDown, rt::vk::Tab, 0); };
    if (dw->getColumnName() != QLatin1String("cantidad_aplicacion")) {
        tab();
        return;
    }
    const long fila = dw->getRow();
    const QString escrito = dw->getText();
    // The value is worked out before the row's status is read, because the calculation writes to
    // the row and the status decides where Enter goes next.
    if (!escrito.isEmpty())
        dw->triggerEvent(QStringLiteral("itemchanged"),
                         {rt::Value(qint64(fila)), rt::Value(QStringLiteral("cantidad_aplicacion")),
                          rt::Value(escrito)});
    // A row still in its new, untouched state means the user has finished with the list, so the
    // focus returns to the header. Otherwise Enter on the last row adds another, and on an earlier
    // row it moves ahead like Tab.
    if (fila >= 1 && estadoDeFila(dw, fila) == int(rt::ItemStatus::New))
        dw_1->postEvent(QStringLiteral("ue_enfocar"));
    else if (fila >= 1 && fila == dw->rowCount())
        dw->triggerEvent(QStringLiteral("ue_agregar_fila"));
    else
        tab();
}

// A new document may start when the header has no row, or its row is new and untouched or
// unchanged since it was loaded. A header with pending changes gets the message instead and stays.
void w_documentos_contables::nuevoDocumentoDesdeLista() {
    const long fila = dw_1->getRow();
    if (fila > 0) {
        const int estado = estadoDeFila(dw_1, fila);
        if (estado != int(rt::ItemStatus::New) && estado != int(rt::ItemStatus::NotModified)) {
            f_mensaje(QStringLiteral("Error"),
                      QStringLiteral("Por favor grabe o elimine para poder agregar una fila"));
            return;
        }
    }
    dw_1->postEvent(QStringLiteral("ue_agregar_fila"));
}

// --- the document a row applies to ----------------------------------------------------------

QString w_documentos_contables::wf_parametro_seleccion_cxx(int lista) const {
    const QString modo = lista == 2 ? is_modo_cxx_2 : is_modo_cxx_1;
    QDate fecha;
    QString nit;
    if (dw_1->rowCount() >= 1) {
        const rt::Value f = dw_1->getItem(1, QStringLiteral("fecha"));
        if (!f.isNull())
            fecha = f.toDate();
        nit = textoDe(dw_1->getItem(1, lista == 2 ? QStringLiteral("nit2_cxx")
                                                  : QStringLiteral("nit_cxx")));
    }
    // Without a date in the header the far-off one sets practically no upper limit, and it keeps
    // the date part at ten characters.
    if (!fecha.isValid())
        fecha = QDate(2099, 12, 31);
    return QString::number(lista) + modo.left(1) + fecha.toString(QStringLiteral("dd/MM/yyyy")) +
           nit;
}

void w_documentos_contables::seleccionarDocumentoCxx(int lista) {
    // Emptied first so that a chooser closed without a choice leaves an empty text, not one from
    // an earlier message that would be taken for a document id.
    rt::message().stringParm = QString();
    rt::WindowPtr selector;
    rt::openWithParm(selector, rt::Value(wf_parametro_seleccion_cxx(lista)),
                     QStringLiteral("w_seleccion_documento_cxx"));
    const QString id = rt::message().stringParm;
    if (id.isEmpty())
        return;
    // The row is filled in a posted step, by which time the window may be gone; the guarded
    // pointer covers that, and the list number and id travel as copies.
    QPointer<w_documentos_contables> self(this);
    post([self, lista, id] {
        if (!self)
            return;
        if (lista == 2)
            self->wf_aplicar_documento_cxx_2(id);
        else
            self->wf_aplicar_documento_cxx_1(id);
    });
}

// Proposes the amount to apply: the open amount of the document, cut down to what the header's
// value still leaves, and divided by the rate because the column holds a quantity, not a value.
void w_documentos_contables::proponerPorAplicar(rt::DataWindow* dw) {
    const long n = dw->rowCount();
    const long fila = dw->getRow();
    if (n < 1 || fila < 1)
        return;
    const long cabecera = dw_1->getRow();
    const rt::Decimal valor =
        cabecera >= 1 ? decimalDe(dw_1->getItem(cabecera, QStringLiteral("valor")))
                            .value_or(rt::Decimal())
                      : rt::Decimal();
    std::optional<rt::Decimal> aplicado = decimalDe(dw->getItem(n, QStringLiteral("aplicado_valor")));
    std::optional<rt::Decimal> total;
    if (const auto s = dw->store().evaluate(QStringLiteral("suma_valor"), n))
        total = decimalDe(*s);
    auto tasa = decimalDe(dw->getItem(n, QStringLiteral("tasa_de_cambio")));
    // The same floor as in calcularValorDeAplicacion: it keeps the division away from zero, and
    // multiplying back by the same rate returns the proposed value.
    if (!tasa || tasa->abs().compare(*rt::Decimal::parse(QStringLiteral("0.01"))) < 0)
        tasa = rt::Decimal(1);
    // What is left of the document once the rows already in the list are counted.
    if (aplicado && total) {
        // With a header value of 1000, rows adding up to 700 and 500 open on the document, 700 +
        // 500 passes 1000, so 300 is proposed. At a rate of 7.5 that is a quantity of 40.00.
        const auto suma = total->add(*aplicado);
        if (suma && suma->compare(valor) > 0)
            aplicado = valor.sub(*total);
    }
    const std::optional<rt::Decimal> monto = aplicado ? aplicado->div(*tasa) : std::nullopt;
    // Must come before the itemchanged below, whose calculation looks at the list's current column
    // to know what was entered.
    dw->setColumn(QStringLiteral("cantidad_aplicacion"));
    const QString texto = monto ? monto->format(QStringLiteral("0.00")) : QString();
    // The item first: setting it refreshes the edit control, which then shows the rounded text.
    dw->setItem(fila, QStringLiteral("cantidad_aplicacion"),
                monto ? rt::Value(*monto) : rt::Value::null(rt::Value::Type::Decimal));
    dw->setText(texto);
    // Triggered by hand so that valor follows the proposed quantity. It receives the rounded text,
    // so the value is the product of the amount the user sees.
    dw->triggerEvent(QStringLiteral("itemchanged"),
                     {rt::Value(qint64(fila)), rt::Value(QStringLiteral("cantidad_aplicacion")),
                      rt::Value(texto)});
}

int w_documentos_contables::buscarDocumentoEscrito(rt::DataWindow* dw, int lista,
                                                   const QString& escrito) {
    const long fila = dw->getRow();
    const QString buscado = escrito.trimmed();
    if (fila < 1 || fila > dw->rowCount())
        return 0;
    // An emptied number clears the link, the description and the open amount together, so that no
    // trace of the former document stays behind. Returning 0 lets the list store the empty text.
    if (buscado.isEmpty()) {
        // No number, no document: the row applies to nothing until one is chosen.
        dw->setItem(fila, QStringLiteral("idf_documento_aplicado"),
                    rt::Value::null(rt::Value::Type::String));
        dw->setItem(fila, QStringLiteral("aplicado_descripcion"),
                    rt::Value::null(rt::Value::Type::String));
        dw->setItem(fila, QStringLiteral("aplicado_valor"),
                    rt::Value::null(rt::Value::Type::Decimal));
        return 0;
    }
    // The same documents F2 offers: the party's open base documents up to the header's date.
    const QString p = wf_parametro_seleccion_cxx(lista);
    QDate fecha = QDate::fromString(p.mid(2, 10), QStringLiteral("dd/MM/yyyy"));
    if (!fecha.isValid())
        fecha = QDate(2099, 12, 31);
    rt::DataStore ds;
    ds.setDataObject(QStringLiteral("d_w_seleccion_documento_cxx"));
    ds.setTransObject(transaccion());
    // The chooser's query is reused with the company, the list number, the mode letter followed by
    // "B" (mode "C" gives "CB"), the date limit and the NIT.
    ds.retrieve({rt::Value(gs_id_empresa), rt::Value(p.left(1)),
                 rt::Value(p.mid(1, 1) + QLatin1Char('B')), rt::Value(fecha),
                 rt::Value(p.mid(12).trimmed())});
    QStringList hallados;
    for (long r = 1; r <= ds.rowCount(); ++r) {
        const QString serie = textoDe(ds.getItem(r, QStringLiteral("serie"))).trimmed();
        const QString numero = textoDe(ds.getItem(r, QStringLiteral("numero"))).trimmed();
        // Built the same way as aplicarDocumentoCxx writes the cell. The whole text must match,
        // ignoring case: "a-123" finds series A number 123, but "123" alone finds just a document
        // without a series.
        const QString texto = serie.isEmpty() ? numero : serie + QLatin1Char('-') + numero;
        if (texto.compare(buscado, Qt::CaseInsensitive) == 0)
            hallados << textoDe(ds.getItem(r, QStringLiteral("id_documento_contable")));
    }
    if (hallados.size() != 1) {
        f_mensaje(QStringLiteral("Error"),
                  hallados.isEmpty()
                      ? QStringLiteral("No hay un documento por aplicar con el número «%1». "
                                       "Elíjalo de la lista con F2.")
                            .arg(buscado)
                      : QStringLiteral("Hay varios documentos por aplicar con el número «%1». "
                                       "Elíjalo de la lista con F2.")
                            .arg(buscado));
        // Set before the refusal is returned, because the list's itemerror handler reads it to
        // know that the user has already been told.
        ib_numero_rechazado = true;
        return 1;
    }
    // The row is filled as the F2 choice fills it; the column is written here.
    return aplicarDocumentoCxx(lista, hallados.first()) == 1 ? 2 : 1;
}

int w_documentos_contables::wf_aplicar_documento_cxx_1(const QString& id) {
    return aplicarDocumentoCxx(1, id);
}

int w_documentos_contables::wf_aplicar_documento_cxx_2(const QString& id) {
    return aplicarDocumentoCxx(2, id);
}

// Shared by the F2 choice and the typed number. It reads the document, then writes its number,
// open amount, description and key into the list's current row; the quantity and value of the row
// are left for the user or F5.
int w_documentos_contables::aplicarDocumentoCxx(int lista, const QString& id) {
    rt::Transaction* t = transaccion();
    if (!t)
        return -1;
    rt::Value serie, numero, descripcion, abierto;
    // The amount is what is still open on the document: its value less the applications of
    // other active documents stored so far (this one's own are the list's), as a reload shows.
    const rt::Value propio =
        dw_1->rowCount() >= 1 ? dw_1->getItem(1, QStringLiteral("id_documento_contable"))
                              : rt::Value::null(rt::Value::Type::String);
    // `is distinct from` matters when the header has no key: a plain inequality with null would
    // match no row and leave the earlier applications out of the sum. For a document of 1000 with
    // 200 and 300 applied by other active documents and 100 by this one, the open amount is 500.
    // With no applications, coalesce makes the sum 0.
    t->selectInto(QStringLiteral(
                      "select d.serie, d.numero, d.descripcion, "
                      "       d.valor - coalesce((select sum(a.cantidad_aplicacion) "
                      "          from aplicaciones a "
                      "          join documentos_contables m "
                      "            on m.id_documento_contable = a.idf_documento_aplicacion "
                      "         where a.idf_documento_aplicado = d.id_documento_contable "
                      "           and a.idf_documento_aplicacion is distinct from ? "
                      "           and m.estado_del_documento = '1'), 0) "
                      "  from documentos_contables d where d.id_documento_contable = ?"),
                  {propio.isNull() ? rt::Value::null(rt::Value::Type::String)
                                   : rt::Value(propio.toString().trimmed()),
                   rt::Value(id)},
                  {&serie, &numero, &descripcion, &abierto});
    // Code 100 means that no row was found, which can happen when the document was deleted after
    // it was listed; any other code but 0 is a database error and brings its own text.
    if (t->sqlCode() != 0) {
        const QString error = t->sqlCode() == 100 ? QStringLiteral("El documento ya no existe")
                                                  : t->sqlErrText();
        if (lista == 2)
            f_mensaje(QStringLiteral("Error"), error);
        return -1;
    }
    rt::DataWindow* dw = lista == 2 ? idw_cxx_2.data() : idw_cxx_1.data();
    // The row is looked up now, not when the document was chosen, because the F2 path arrives here
    // in a posted step. With no current row left nothing is written.
    const long fila = dw ? dw->getRow() : 0;
    if (fila < 1 || fila > dw->rowCount())
        return 1;
    const QString s = textoDe(serie);
    const QString texto = s.isEmpty() ? textoDe(numero) : s + QLatin1Char('-') + textoDe(numero);
    dw->setItem(fila, QStringLiteral("serie_y_numero"), rt::Value(texto));
    // This open amount is what F5 later proposes from, through proponerPorAplicar.
    dw->setItem(fila, QStringLiteral("aplicado_valor"), abierto);
    dw->setItem(fila, QStringLiteral("aplicado_descripcion"), descripcion);
    dw->setItem(fila, QStringLiteral("idf_documento_aplicado"), rt::Value(id));
    return 1;
}

// --- the receivable/payable version ---------------------------------------------------------

void w_documentos_contables::wf_cambiar_version_cxx() {
    if (dw_1->rowCount() < 1)
        return;
    // Just modes beginning with C or P have two versions to switch between. The letter also
    // completes the question, as "CxC" or "CxP".
    const QString lado = is_modo_cxx_1.left(1);
    if (lado != QLatin1String("C") && lado != QLatin1String("P"))
        return;
    const auto v = decimalDe(dw_1->getItem(1, QStringLiteral("version_cxx")));
    const long long actual = v ? v->toLongLong().value_or(1) : 1;
    // Subtracting from 3 swaps the two versions: 1 becomes 2 and 2 becomes 1. A header without a
    // version counts as 1, so the question offers to go from v1 to v2.
    const long long nueva = 3 - actual;
    const QString pregunta = QStringLiteral("¿Desea cambiar la versión de Cx") + lado +
                             QStringLiteral(" de v") + QString::number(actual) +
                             QStringLiteral(" a v") + QString::number(nueva) + QLatin1Char('?');
    // 2 is "No" and also the default, so the version changes just on an explicit yes.
    if (f_pregunta_con_opciones(pregunta, QStringLiteral("Si"), QStringLiteral("No"), 2) == 2)
        return;
    dw_1->setItem(1, QStringLiteral("version_cxx"), rt::Value(qint64(nueva)));
}
