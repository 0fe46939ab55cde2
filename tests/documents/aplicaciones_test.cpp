// The application lists of the document window: new rows, the value of a row, deleting with
// its question, the lists' keys, the choice and fill of the applied document, the version
// switch and what the save stores of both lists.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QStringList>
#include <QTabWidget>

#include "companion/core/f_nueva_llave.h"
#include "dialogs/w_seleccion_documento_cxx.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/key_state.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"
#include "tests/documents/encabezado_support.h"

using encabezado_support::EncabezadoTest;

namespace {

// A null pointer becomes a null that still carries the Decimal type, so the case tables can say
// "empty cell" with nullptr. The parse result is dereferenced unchecked, so pass only text that is
// a valid decimal.
rt::Value dec(const char* t) {
    return t ? rt::Value(*rt::Decimal::parse(QString::fromLatin1(t)))
             : rt::Value::null(rt::Value::Type::Decimal);
}

// Null is spelled "(null)", which keeps it apart from an empty string in the comparisons. Blanks
// around the stored text are trimmed and so never decide a test.
QString texto(const rt::Value& v) {
    return v.isNull() ? QStringLiteral("(null)") : v.toString().trimmed();
}

// Brings an amount to two decimals before comparing, so 1234.5 and 1234.500000 both read
// "1234.50". Use toString() on the decimal instead where the stored precision matters, as the F5
// test does. If rescaling fails, a default Decimal is printed rather than "(null)".
QString dinero(const rt::Value& v) {
    return v.isNull() ? QStringLiteral("(null)")
                      : v.toDecimal().rescaled(2).value_or(rt::Decimal()).toString();
}

// A receipt (list 1 "CA") being entered, with helpers to type into a list as a user does.
class Aplicaciones : public EncabezadoTest {
protected:
    // An ASSERT in the base SetUp only leaves that function, so the fatal-failure check is what
    // stops this one from going on with a window that was not set up. Every test then starts from
    // a new "RC" document.
    void SetUp() override {
        EncabezadoTest::SetUp();
        if (HasFatalFailure())
            return;
        rt::KeyState::instance();
        ASSERT_TRUE(nuevo("RC"));
    }

    // Any number other than 2 gives list 1.
    rt::DataWindow* lista(int n) { return n == 2 ? w->dw_cxx_2 : w->dw_cxx_1; }
    // The event's result is taken as the number of the new row. The tests use it directly as the
    // row for setItem and getItem.
    long fila(int n = 1) { return lista(n)->triggerEvent("ue_agregar_fila").toInt(); }
    // Types the text into the list's cell, as the edit control hands it to item-changed.
    int escribir(rt::DataWindow* dw, long f, const QString& columna, const QString& t) {
        // Row and column are made current first, as they would be when a user edits the cell. The
        // event is then fired directly with the text as an argument, so the handler's own return
        // code can be checked: 0, 1 and 2 all occur in the tests below.
        dw->setRow(f);
        dw->setColumn(columna);
        return dw->triggerEvent("itemchanged", {rt::Value(qint64(f)), rt::Value(columna),
                                                rt::Value(t)})
            .toInt();
    }
    // The key goes through the list's widget, not straight to a handler, so the translation from
    // key press to event is tested too. For the grey keys the caller must add the keypad modifier
    // itself.
    void tecla(rt::DataWindow* dw, int vk, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        rt::test::keyClick(dw->widget(), vk, mods);
    }
    // A base document straight in the database: an invoice FV of the customer.
    QString factura(const QString& serie, const QString& numero, const char* valor,
                    const QString& nit, const QDate& fecha = QDate(2024, 7, 2)) {
        // A null QString as series is stored as SQL null, while an empty but non-null one is
        // stored as an empty string; the fill tests need both. The period is fixed to month 7, so
        // a caller passing another date still gets that period. The commit puts the invoice
        // outside whatever the window later rolls back.
        const QString id = f_nueva_llave(&tr());
        tr().execute("insert into documentos_contables (id_documento_contable, idf_empresa, "
                     "idf_documento, idf_periodo_mensual, fecha, serie, numero, descripcion, "
                     "nit_cxx, valor) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {id, demo, tipo("FV"), periodo(7), fecha,
                      serie.isNull() ? rt::Value::null(rt::Value::Type::String) : rt::Value(serie),
                      numero, QStringLiteral("Factura ") + numero, nit, dec(valor)});
        EXPECT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
        return id;
    }
    // A stored application of another (active) receipt to the document.
    void aplicado(const QString& documento, const char* cantidad) {
        // The amount is stored both as quantity and as value, which agree because the rate is 1.
        // The receipt is a separate stored document, so its application counts as one made by
        // somebody else, not by the document in the window.
        const QString recibo = documentoGuardado("Recibo previo", 0);
        tr().execute("insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                     "idf_documento_aplicado, cxx, cantidad_aplicacion, tasa_de_cambio, valor) "
                     "values (?, ?, ?, '1', ?, 1, ?)",
                     {f_nueva_llave(&tr()), recibo, documento, dec(cantidad), dec(cantidad)});
        EXPECT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    }
    // The chooser answers the row of that document (or nothing) and tells what it listed.
    void elegir(const QString& id, QString* parametro = nullptr, QStringList* listado = nullptr) {
        // The handler runs later, when the chooser opens, so it copies its captures. The two
        // output pointers are copied as pointers: the strings they point to must still exist when
        // the key that opens the chooser is sent.
        responses.on("w_seleccion_documento_cxx", [=](rt::Window* v) {
            auto* s = static_cast<w_seleccion_documento_cxx*>(v);
            if (parametro)
                *parametro = s->parametro();
            // Rows count from 1. The whole list is walked even after the match, because the caller
            // may want every entry, each written as number=open amount, for example "77=100.00".
            // An id that is not listed leaves the current row as it was, and that row is then
            // accepted.
            for (long r = 1; r <= s->dw_1->rowCount(); ++r) {
                if (listado)
                    *listado << texto(s->dw_1->getItem(r, "numero")) + "=" +
                                    dinero(s->dw_1->getItem(r, "abierto"));
                if (texto(s->dw_1->getItem(r, "id_documento_contable")) == id)
                    s->dw_1->setRow(r);
            }
            if (id.isEmpty())
                s->wf_cancelar();
            else
                s->wf_aceptar();
        });
    }
};

// --- value of a row ---------------------------------------------------------------------------

struct ValorCase {
    // Used as the suffix of the generated test name, so it may hold only letters, digits and
    // underscores and must be unique within the table.
    const char* name;
    const char* columna; // the column typed into
    const char* escrito;
    // Null here and in the rate means the cell is empty before typing.
    const char* cantidad; // the row's values before typing
    const char* tasa;
    const char* valor;
};

// Joins the window fixture with the case table, so each case gets its own window and its own new
// receipt.
class ValorDeFila : public Aplicaciones, public ::testing::WithParamInterface<ValorCase> {};

// Both cells are filled with their old values before the text is typed, so the expected value also
// proves which number is used. In the first case the stored rate is still 1 and the typed one is
// 7.8: 100 x 7.8 gives 780.00, where the old rate would give 100.00.
TEST_P(ValorDeFila, EsCantidadPorTasaACentavos) {
    const ValorCase& c = GetParam();
    const long f = fila();
    lista(1)->setItem(f, "cantidad_aplicacion", dec(c.cantidad));
    lista(1)->setItem(f, "tasa_de_cambio", dec(c.tasa));
    EXPECT_EQ(escribir(lista(1), f, c.columna, c.escrito), 0);
    EXPECT_EQ(dinero(lista(1)->getItem(f, "valor")), c.valor);
}

// 3.35 x 1.5 is 5.025, which rounds up to 5.03. An empty rate and a rate of 0.005 both count as 1,
// hence 100.00 and not 0.50. An empty amount counts as zero once a rate is typed, but typing in
// another column leaves the value null even though amount and rate are filled.
INSTANTIATE_TEST_SUITE_P(
    Filas, ValorDeFila,
    ::testing::Values(
        ValorCase{"tasa_7_8_por_100", "tasa_de_cambio", "7.8", "100", "1", "780.00"},
        ValorCase{"monto_con_tasa_vacia", "cantidad_aplicacion", "100", nullptr, nullptr, "100.00"},
        ValorCase{"monto_con_tasa_0_005", "cantidad_aplicacion", "100", nullptr, "0.005", "100.00"},
        ValorCase{"medio_centavo_redondea_arriba", "cantidad_aplicacion", "3.35", nullptr, "1.5",
                  "5.03"},
        ValorCase{"tasa_sin_monto", "tasa_de_cambio", "2", nullptr, "1", "0.00"},
        ValorCase{"otra_columna_no_cambia", "descripcion", "500", "10", "2", "(null)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Aplicaciones, TextoNoNumericoOExcesivoDejaLaFilaComoEstaba) {
    // The 5.00 is a marker unrelated to amount and rate. Any recalculation, even to zero, would
    // replace it and be noticed.
    const long f = fila();
    lista(1)->setItem(f, "valor", dec("5.00"));
    EXPECT_EQ(escribir(lista(1), f, "cantidad_aplicacion", "abc"), 0);
    EXPECT_EQ(dinero(lista(1)->getItem(f, "valor")), "5.00");
    // 999999999999 x 100000000 is close to 10 to the 20th, beyond what a value may hold. The
    // handler then shows the message, returns 2 and leaves the old value standing.
    lista(1)->setItem(f, "cantidad_aplicacion", dec("999999999999"));
    dialogs.answer("El valor de la aplicación excede el máximo permitido");
    EXPECT_EQ(escribir(lista(1), f, "tasa_de_cambio", "100000000"), 2);
    EXPECT_EQ(dinero(lista(1)->getItem(f, "valor")), "5.00");
    // Typed in the cell: only that message, and the rate keeps its value.
    dialogs.answer("El valor de la aplicación excede el máximo permitido");
    // A known rate is stored first, so that the check after the refused edit can tell "kept" from
    // "overwritten" or "emptied".
    lista(1)->setItem(f, "tasa_de_cambio", dec("1"));
    lista(1)->setColumn("tasa_de_cambio");
    // setText only fills the edit control; acceptText is what sends the text through item-changed
    // and on to the cell. This covers the full route that the direct event call above skips.
    ASSERT_EQ(lista(1)->setText("100000000"), 1);
    lista(1)->acceptText();
    // One message from the direct event and one from the accepted edit. A third would mean that
    // the refused edit also raised a message of its own.
    EXPECT_EQ(dialogs.count("Error"), 2);
    EXPECT_EQ(dinero(lista(1)->getItem(f, "tasa_de_cambio")), "1.00");
    EXPECT_EQ(dinero(lista(1)->getItem(f, "valor")), "5.00");
}

// --- new rows and focus ---------------------------------------------------------------------

TEST_F(Aplicaciones, FilaNuevaTomaLaDescripcionDeLaUltimaOLaDelEncabezado) {
    // The apostrophe and double quotes, and the tilde further down, are characters that would end
    // or escape a quoted literal. They must come through the copy unchanged.
    w->dw_1->setItem(1, "descripcion", rt::Value("Pago de O'Brien \"contado\""));
    const long a = fila();
    // Posted work has to run before the current column is checked.
    rt::test::processPosted();
    EXPECT_EQ(texto(lista(1)->getItem(a, "descripcion")), "Pago de O'Brien \"contado\"");
    EXPECT_EQ(texto(lista(1)->getItem(a, "cxx")), "1");
    EXPECT_EQ(texto(lista(1)->getItem(a, "idf_documento_aplicacion")),
              texto(w->dw_1->getItem(1, "id_documento_contable")));
    EXPECT_EQ(lista(1)->getColumnName(), "serie_y_numero");
    // The last row now differs from the header, so the next row shows which of the two is the
    // source: the last row wins while the list has one.
    lista(1)->setItem(a, "descripcion", rt::Value("Abono ~ 'uno'"));
    const long b = fila();
    EXPECT_EQ(texto(lista(1)->getItem(b, "descripcion")), "Abono ~ 'uno'");
    EXPECT_NE(texto(lista(1)->getItem(a, "id_aplicacion")),
              texto(lista(1)->getItem(b, "id_aplicacion")));
    EXPECT_EQ(lista(1)->getRow(), b);
    // List 2 numbers its rows 2; a header without description gives an empty one.
    w->dw_1->setItem(1, "descripcion", rt::Value::null(rt::Value::Type::String));
    // List 2 is still empty, so the row falls back on the header even though list 1 has rows. The
    // null description arrives as an empty string, which is why "" and not "(null)" is expected.
    const long c = fila(2);
    EXPECT_EQ(texto(lista(2)->getItem(c, "cxx")), "2");
    EXPECT_EQ(texto(lista(2)->getItem(c, "descripcion")), "");
}

struct FocoCase {
    const char* name;
    // Whether the list already holds a row when it gets the focus.
    bool con_fila;
    const char* estado;
    bool anulacion;
    // Rows expected after the focus event, counting one that was there before.
    long filas;
};

class FocoDeLista : public Aplicaciones, public ::testing::WithParamInterface<FocoCase> {};

// The list becomes the active one in every case; only the added row depends on the document. A
// list that already has a row, a document in state "2" and one with an annulment reference must
// all stay as they are.
TEST_P(FocoDeLista, SoloUnaListaVaciaDeUnDocumentoActivoAgregaFila) {
    const FocoCase& c = GetParam();
    if (c.con_fila)
        fila();
    w->dw_1->setItem(1, "estado_del_documento", rt::Value(c.estado));
    if (c.anulacion)
        w->dw_1->setItem(1, "idf_documento_anulacion", rt::Value(QStringLiteral("X")));
    // Cleared first, so that the 3 can only come from the focus event and not from adding the row.
    w->ii_dw_activo = 0;
    lista(1)->triggerEvent("getfocus");
    EXPECT_EQ(w->ii_dw_activo, 3);
    EXPECT_EQ(lista(1)->rowCount(), c.filas);
}

// In the second case the count stays at 1: focus on a filled list must not add a second row each
// time the user returns to it.
INSTANTIATE_TEST_SUITE_P(
    Foco, FocoDeLista,
    ::testing::Values(FocoCase{"vacia_activa", false, "1", false, 1},
                      FocoCase{"con_filas", true, "1", false, 1},
                      FocoCase{"anulada", false, "2", false, 0},
                      FocoCase{"de_anulacion", false, "1", true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Aplicaciones, FocoEnElTabPasaALaListaDeLaPaginaElegidaYStCampoLaNombra) {
    // The page of list 2 is shown and enabled by hand, so the test does not depend on whether the
    // document type offers it. Page index 1 holds list 2, because indexes start at 0.
    w->tab_cxx->show();
    w->tab_cxx->setTabVisible(1, true);
    w->tab_cxx->setTabEnabled(1, true);
    w->tab_cxx->setCurrentIndex(1);
    w->ii_dw_activo = 0;
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // What the tab posts in answer runs in the processPosted call that follows.
    QFocusEvent entra(QEvent::FocusIn);
    QCoreApplication::sendEvent(w->tab_cxx, &entra);
    rt::test::processPosted();
    lista(2)->triggerEvent("getfocus"); // offscreen windows are never active: the focus is told
    EXPECT_EQ(w->ii_dw_activo, 4);
    lista(2)->setColumn("tasa_de_cambio");
    lista(2)->triggerEvent("itemfocuschanged", {rt::Value(1), rt::Value("tasa_de_cambio")});
    // The field label joins a prefix for list 2 with the column name, so it tells the two lists
    // apart although they share column names.
    EXPECT_EQ(w->st_campo->text(), "abonos.tasa_de_cambio");
}

// --- deleting --------------------------------------------------------------------------------

struct BorrarCase {
    const char* name;
    const char* valor;
    const char* bandera; // "T" Ctrl+grey minus, "M" strip button 7
    int respuesta;       // 0: no question expected
    bool borrada;
};

// The same rule is checked over two routes, the key on the list and the button of the window,
// since each asks its question through a different channel.
class BorrarFila : public Aplicaciones, public ::testing::WithParamInterface<BorrarCase> {};

TEST_P(BorrarFila, PreguntaSoloPorUnValorPositivo) {
    const BorrarCase& c = GetParam();
    const long f = fila();
    lista(1)->setItem(f, "valor", dec(c.valor));
    lista(1)->setRow(f);
    // The key route asks through the scripted option box and the button route through the message
    // dialogs. The answer has to be prepared on the matching channel before the deletion starts.
    const bool teclado = QString::fromLatin1(c.bandera) == "T";
    if (c.respuesta != 0) {
        if (teclado)
            opcion(c.respuesta);
        else
            dialogs.answer("Borrar detalle de aplicación", c.respuesta);
    }
    if (teclado) {
        tecla(lista(1), rt::vk::Subtract, Qt::ControlModifier | Qt::KeypadModifier);
    } else {
        // The window's delete command works on whichever list is active, so list 1 is named here
        // in place of a real focus change.
        w->ii_dw_activo = 3;
        w->triggerEvent("ue_eliminar_detalle");
    }
    EXPECT_EQ(lista(1)->rowCount(), c.borrada ? 0 : 1);
    // The amount 1234.5 must appear with a thousands separator and two decimals. Both routes share
    // this wording.
    const QString pregunta = "¿Está seguro que desea borrar el detalle de aplicación por 1,234.50";
    // Both channels are checked for silence, so a question asked through the wrong one would be
    // noticed too.
    if (c.respuesta == 0) {
        EXPECT_TRUE(preguntas.isEmpty());
        EXPECT_TRUE(dialogs.shown().isEmpty());
    } else if (teclado) {
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_EQ(preguntas[0], pregunta);
        // The default is option 2, the "no", so pressing Enter without reading does not delete the
        // row.
        EXPECT_EQ(opciones_por_defecto[0], 2);
    } else {
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->text, pregunta);
        EXPECT_EQ(dialogs.last()->defaultButton, 2);
    }
}

// Only a value above zero is worth a question. Zero, null and -5 are deleted straight away, by key
// or by button.
INSTANTIATE_TEST_SUITE_P(
    Borrar, BorrarFila,
    ::testing::Values(BorrarCase{"tecla_si", "1234.5", "T", 1, true},
                      BorrarCase{"tecla_no", "1234.5", "T", 2, false},
                      BorrarCase{"boton_si", "1234.5", "M", 1, true},
                      BorrarCase{"boton_no", "1234.5", "M", 2, false},
                      BorrarCase{"cero_sin_pregunta", "0", "T", 0, true},
                      BorrarCase{"nulo_sin_pregunta", nullptr, "M", 0, true},
                      BorrarCase{"negativo_sin_pregunta", "-5", "T", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- keys ------------------------------------------------------------------------------------

struct TeclaCase {
    const char* name;
    int lista;
    int vk;
    Qt::KeyboardModifiers mods;
    // Event the window must receive, exactly once and with no other from the watched set.
    const char* evento; // "" nothing
    bool diferido;      // posted: seen only once the key event has finished
};

class TeclasDeLista : public Aplicaciones, public ::testing::WithParamInterface<TeclaCase> {};

// Every command a key could reach is replaced by a recorder, so nothing is really saved, printed
// or closed, and a key that triggers the wrong command shows up by name.
TEST_P(TeclasDeLista, LlamanALaVentanaComoCadaListaDice) {
    const TeclaCase& c = GetParam();
    QStringList eventos;
    for (const char* e : {"ue_salvar", "ue_plantilla_aplicar", "ue_plantilla_guardar", "ue_anular",
                          "ue_imprimir", "ue_cerrar", "ue_documento_proximo",
                          "ue_documento_anterior", "ue_seleccionar_documento"}) {
        const QString nombre = QString::fromLatin1(e);
        // The list of events is captured by reference so that all handlers add to the same one.
        // The name is captured by value because it lives only for one round of the loop.
        w->on(nombre, [&eventos, nombre](const rt::Args&) {
            eventos << nombre;
            return rt::Value();
        });
    }
    const long f = fila(c.lista);
    // The work posted by adding the row is run now, so it cannot mix with what the key itself
    // posts.
    rt::test::processPosted();
    lista(c.lista)->setRow(f);
    lista(c.lista)->setColumn("descripcion");
    tecla(lista(c.lista), c.vk, c.mods);
    // Copied between the key and the posted work. An event already in this copy was called within
    // the key press; one that appears only afterwards was posted.
    const QStringList enLaTecla = eventos;
    rt::test::processPosted();
    const QString esperado = QString::fromLatin1(c.evento);
    if (esperado.isEmpty()) {
        EXPECT_TRUE(eventos.isEmpty()) << qPrintable(eventos.join(','));
        return;
    }
    // Comparing the whole list catches a command fired twice as well as a wrong one.
    EXPECT_EQ(eventos, QStringList{esperado});
    EXPECT_EQ(enLaTecla.isEmpty(), c.diferido);
}

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
// Function key codes are consecutive from F1, so F(7) is F1 + 6.
constexpr int F(int n) { return rt::vk::F1 + n - 1; }

// The two lists do not share one key map. Ctrl+F7 stores the template in list 1 and Shift+F7 does
// so in list 2, while the other combination does nothing. Ctrl+1 and Ctrl+S both save from list 1,
// the first within the key press and the second posted. Letters are offsets from A: 18 is S and 16
// is Q.
INSTANTIATE_TEST_SUITE_P(
    Teclas, TeclasDeLista,
    ::testing::Values(
        TeclaCase{"l1_ctrl_1_pulsa_salvar", 1, rt::vk::Key0 + 1, Ctrl, "ue_salvar", false},
        TeclaCase{"l2_ctrl_1_nada", 2, rt::vk::Key0 + 1, Ctrl, "", false},
        TeclaCase{"l1_ctrl_s_salva", 1, rt::vk::KeyA + 18, Ctrl, "ue_salvar", true},
        TeclaCase{"l2_ctrl_s_nada", 2, rt::vk::KeyA + 18, Ctrl, "", false},
        TeclaCase{"l1_shift_f7_nada", 1, F(7), Shift, "", false},
        TeclaCase{"l1_ctrl_f7_guarda_plantilla", 1, F(7), Ctrl, "ue_plantilla_guardar", false},
        TeclaCase{"l2_shift_f7_guarda_plantilla", 2, F(7), Shift, "ue_plantilla_guardar", false},
        TeclaCase{"l2_ctrl_f7_nada", 2, F(7), Ctrl, "", false},
        TeclaCase{"l1_f7_aplica_plantilla", 1, F(7), {}, "ue_plantilla_aplicar", false},
        TeclaCase{"l1_shift_f11_nada", 1, F(11), Shift, "", false},
        TeclaCase{"l2_shift_f11_salva", 2, F(11), Shift, "ue_salvar", true},
        TeclaCase{"l1_f6_anula", 1, F(6), {}, "ue_anular", true},
        TeclaCase{"l2_f12_imprime", 2, F(12), {}, "ue_imprimir", true},
        TeclaCase{"l1_f9_cambia_tipo", 1, F(9), {}, "ue_seleccionar_documento", false},
        TeclaCase{"l1_ctrl_pgdn_siguiente", 1, rt::vk::PageDown, Ctrl, "ue_documento_proximo",
                  false},
        TeclaCase{"l2_ctrl_pgup_anterior", 2, rt::vk::PageUp, Ctrl | Shift,
                  "ue_documento_anterior", false},
        TeclaCase{"l1_pgdn_solo_nada", 1, rt::vk::PageDown, {}, "", false},
        TeclaCase{"l2_ctrl_q_cierra", 2, rt::vk::KeyA + 16, Ctrl, "ue_cerrar", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Aplicaciones, CtrlShiftMenosGrisSoloBorraEnLaLista2) {
    // Neither row has a value yet, so deleting asks nothing and no answer needs to be prepared.
    fila(1);
    fila(2);
    tecla(lista(1), rt::vk::Subtract, Ctrl | Shift | Qt::KeypadModifier);
    tecla(lista(2), rt::vk::Subtract, Ctrl | Shift | Qt::KeypadModifier);
    EXPECT_EQ(lista(1)->rowCount(), 1);
    EXPECT_EQ(lista(2)->rowCount(), 0);
    // The deletion leaves the flag at "T", the mark of the keyboard route. A later test sets it by
    // hand to delete with that route's question.
    EXPECT_EQ(w->is_bandera_edicion, "T");
}

struct EnterCase {
    const char* name;
    int lista;
    Qt::KeyboardModifiers mods;
    const char* columna;
    bool tocada;  // the current row was changed
    bool ultima;  // the current row is the last
    const char* efecto; // "enfocar", "fila" or "tab"; "" nothing
};

// The outcome of Enter depends on list, modifier, column, whether the row was changed and whether
// it is the last one, so each case fixes all five.
class EnterDeLista : public Aplicaciones, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterDeLista, SaltaAlEncabezadoAgregaFilaOAvanza) {
    const EnterCase& c = GetParam();
    rt::DataWindow* dw = lista(c.lista);
    const long a = fila(c.lista);
    // When the current row must not be the last, a second one is added after it. Row a stays the
    // current one in both situations.
    const long b = c.ultima ? a : fila(c.lista);
    (void)b;
    // New rows post work that can move the current column, so it has to finish before row and
    // column are set for the case.
    rt::test::processPosted();
    dw->setRow(a);
    // Writing any item marks the row as changed. It is done in a column other than the one Enter
    // is pressed in, so the state of the whole row is what counts.
    if (c.tocada)
        dw->setItem(a, "descripcion", rt::Value("Cambio"));
    dw->setColumn(c.columna);
    bool enfocado = false;
    // Replacing the header's handler records the jump without depending on real focus.
    w->dw_1->on("ue_enfocar", [&](const rt::Args&) {
        enfocado = true;
        return rt::Value();
    });
    const long filas = dw->rowCount();
    const QString antes = dw->getColumnName();
    tecla(dw, rt::vk::Enter, c.mods);
    rt::test::processPosted();
    const QString efecto = QString::fromLatin1(c.efecto);
    // All effects are checked in every case: the header is entered only for "enfocar" and a row is
    // added only for "fila". The column is compared for "tab" alone.
    EXPECT_EQ(enfocado, efecto == "enfocar");
    EXPECT_EQ(dw->rowCount(), filas + (efecto == "fila" ? 1 : 0));
    if (efecto == "tab") {
        EXPECT_NE(dw->getColumnName(), antes);
    }
}

// From the amount column an untouched row sends the user back to the header, a changed last row
// opens the next one, and a changed earlier row just moves on. Ctrl+Enter adds a row in list 2 but
// not in list 1.
INSTANTIATE_TEST_SUITE_P(
    Enter, EnterDeLista,
    ::testing::Values(
        EnterCase{"serie_avanza", 1, {}, "serie_y_numero", false, true, "tab"},
        EnterCase{"cantidad_intacta_va_al_encabezado", 1, {}, "cantidad_aplicacion", false, true,
                  "enfocar"},
        EnterCase{"cantidad_tocada_ultima_agrega", 1, {}, "cantidad_aplicacion", true, true,
                  "fila"},
        EnterCase{"cantidad_tocada_no_ultima_avanza", 1, {}, "cantidad_aplicacion", true, false,
                  "tab"},
        EnterCase{"l1_ctrl_enter_nada", 1, Ctrl, "cantidad_aplicacion", true, true, ""},
        EnterCase{"l2_ctrl_enter_agrega", 2, Ctrl, "cantidad_aplicacion", true, true, "fila"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Aplicaciones, EnterEnCantidadCalculaElValorAntesDeSalir) {
    const long a = fila();
    rt::test::processPosted();
    lista(1)->setRow(a);
    lista(1)->setItem(a, "tasa_de_cambio", dec("2"));
    lista(1)->setColumn("cantidad_aplicacion");
    // The text is still only in the edit control when Enter is pressed. Enter has to accept it
    // first: 12.50 x 2 gives 25.00, and the accepted edit also marks the row as changed, which is
    // why a second row follows. Deciding before accepting would miss both.
    lista(1)->setText("12.50");
    tecla(lista(1), rt::vk::Enter);
    rt::test::processPosted();
    EXPECT_EQ(dinero(lista(1)->getItem(a, "valor")), "25.00");
    EXPECT_EQ(lista(1)->rowCount(), 2);
}

TEST_F(Aplicaciones, F4ConCambiosAvisaYSinCambiosEmpiezaOtroDocumento) {
    fila();
    // An unsaved change in the header is what makes F4 refuse. The message is expected, no new
    // document is started and the list gets no extra row.
    w->dw_1->setItem(1, "descripcion", rt::Value("Cambio"));
    bool nuevoDoc = false;
    w->dw_1->on("ue_agregar_fila", [&](const rt::Args&) {
        nuevoDoc = true;
        return rt::Value();
    });
    dialogs.answer("Por favor grabe o elimine para poder agregar una fila");
    tecla(lista(1), F(4));
    rt::test::processPosted();
    EXPECT_FALSE(nuevoDoc);
    EXPECT_EQ(lista(1)->rowCount(), 1);
    // Emptying the header removes the pending change. The grey plus, pressed on the other list,
    // must then start a new document just as F4 would.
    w->dw_1->reset();
    tecla(lista(2), rt::vk::Add, Qt::KeypadModifier);
    rt::test::processPosted();
    EXPECT_TRUE(nuevoDoc);
}

// --- choosing and filling ------------------------------------------------------------------

struct ParametroCase {
    const char* name;
    int lista;
    const char* modo;
    QDate fecha;
    const char* nit;
    // The parts are joined without separators: list number, first letter of the mode, date as
    // dd/mm/yyyy, then the tax number. List 1, "PA", 5 March 2013 and "1234567-8" give
    // "1P05/03/20131234567-8".
    const char* parametro;
};

class ParametroF2 : public Aplicaciones, public ::testing::WithParamInterface<ParametroCase> {};

// The chooser receives everything it filters by in this single string, so the order and width of
// the parts matter. The test reads it from the opened chooser and then cancels.
TEST_P(ParametroF2, ListaTipoFechaYNitSinSeparadores) {
    const ParametroCase& c = GetParam();
    (c.lista == 2 ? w->is_modo_cxx_2 : w->is_modo_cxx_1) = QString::fromLatin1(c.modo);
    w->dw_1->setItem(1, "fecha", c.fecha.isValid() ? rt::Value(c.fecha)
                                                   : rt::Value::null(rt::Value::Type::Date));
    // Each list takes its customer from a header field of its own. Mixing them up would offer the
    // documents of the wrong party.
    w->dw_1->setItem(1, c.lista == 2 ? "nit2_cxx" : "nit_cxx",
                     c.nit ? rt::Value(QString::fromLatin1(c.nit))
                           : rt::Value::null(rt::Value::Type::String));
    const long f = fila(c.lista);
    rt::test::processPosted();
    QString parametro;
    // The empty id makes the scripted chooser cancel once it has handed over its parameter.
    elegir("", &parametro);
    lista(c.lista)->setRow(f);
    lista(c.lista)->setColumn("serie_y_numero");
    tecla(lista(c.lista), F(2));
    rt::test::processPosted();
    EXPECT_EQ(parametro, c.parametro);
    // Nothing chosen: the row stays as it was.
    EXPECT_EQ(texto(lista(c.lista)->getItem(f, "idf_documento_aplicado")), "(null)");
}

// Without a date the parameter carries 31/12/2099, so the date part never goes missing. Without a
// tax number nothing is appended.
INSTANTIATE_TEST_SUITE_P(
    F2, ParametroF2,
    ::testing::Values(ParametroCase{"lista1_pagos", 1, "PA", QDate(2013, 3, 5), "1234567-8",
                                    "1P05/03/20131234567-8"},
                      ParametroCase{"lista2_sin_fecha_ni_nit", 2, "CA", QDate(), nullptr,
                                    "2C31/12/2099"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Aplicaciones, F2FueraDeSerieNoAbreElSelector) {
    fila();
    rt::test::processPosted();
    // F2 opens the chooser only from the series and number column, so moving to the amount is
    // enough to switch it off.
    lista(1)->setColumn("cantidad_aplicacion");
    // No answer is scripted: a chooser opening here fails the test.
    tecla(lista(1), F(2));
    rt::test::processPosted();
    EXPECT_EQ(texto(lista(1)->getItem(1, "idf_documento_aplicado")), "(null)");
}

struct LlenadoCase {
    const char* name;
    int lista;
    const char* serie; // null: none
    // False makes the fill run with an id that is not in the database, as when the document was
    // deleted after being listed.
    bool existe;
    const char* mostrado;
};

class Llenado : public Aplicaciones, public ::testing::WithParamInterface<LlenadoCase> {};

// The invoice is worth 100.00 and another receipt has applied 30.00, so the row must show 70.00 as
// open. With an unknown id nothing may be written and the result is -1.
TEST_P(Llenado, LlenaLaFilaConLoPendienteOFallaSinTocarla) {
    const LlenadoCase& c = GetParam();
    // A null series gives a null QString and "" gives an empty, non-null one. That difference
    // reaches the database, yet both must be shown as the bare number without a hyphen.
    QString id = factura(c.serie ? QString::fromLatin1(c.serie) : QString(), "123", "100.00",
                         "1234567-8");
    aplicado(id, "30.00");
    if (!c.existe)
        id = "NO-EXISTE";
    const long f = fila(c.lista);
    // The amount already in the row is the user's. Filling in the document must leave it at 5.00,
    // whether the fill succeeds or fails.
    lista(c.lista)->setItem(f, "cantidad_aplicacion", dec("5.00"));
    // Only list 2 reports a document that is gone. List 1 returns -1 without a message, which is
    // checked at the end.
    if (!c.existe && c.lista == 2)
        dialogs.answer("El documento ya no existe");
    const int r = c.lista == 2 ? w->wf_aplicar_documento_cxx_2(id)
                               : w->wf_aplicar_documento_cxx_1(id);
    EXPECT_EQ(r, c.existe ? 1 : -1);
    EXPECT_EQ(texto(lista(c.lista)->getItem(f, "serie_y_numero")), c.mostrado);
    EXPECT_EQ(dinero(lista(c.lista)->getItem(f, "aplicado_valor")), c.existe ? "70.00" : "(null)");
    EXPECT_EQ(texto(lista(c.lista)->getItem(f, "idf_documento_aplicado")),
              c.existe ? id : "(null)");
    EXPECT_EQ(dinero(lista(c.lista)->getItem(f, "cantidad_aplicacion")), "5.00");
    if (!c.existe && c.lista == 1) {
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Llenar, Llenado,
    ::testing::Values(LlenadoCase{"l1_con_serie", 1, "A", true, "A-123"},
                      LlenadoCase{"l2_sin_serie", 2, nullptr, true, "123"},
                      LlenadoCase{"l2_serie_vacia", 2, "", true, "123"},
                      LlenadoCase{"l1_borrado_calla", 1, "A", false, "(null)"},
                      LlenadoCase{"l2_borrado_avisa", 2, "A", false, "(null)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct F5Case {
    const char* name;
    const char* encabezado;
    const char* valor_1;  // row 1's value
    const char* valor_2;  // row 2 (the last): value, applied amount, rate
    const char* aplicado_2;
    const char* tasa_2;
    // Row that has the focus when F5 is pressed; the proposal is written there, whichever row
    // supplies the figures.
    long actual;
    const char* mostrado;
    const char* cantidad; // the item, at full precision
};

class F5PorAplicar : public Aplicaciones, public ::testing::WithParamInterface<F5Case> {};

// F5 proposes the smaller of two figures: the header value less the values already in the list,
// and the open amount of the last row. That is divided by the rate. With 1000 in the header, 700
// already applied and 500 open, 300 is proposed.
TEST_P(F5PorAplicar, ProponeLoQueFaltaDesdeLaUltimaFila) {
    const F5Case& c = GetParam();
    w->dw_1->setItem(1, "valor", dec(c.encabezado));
    const long a = fila();
    const long b = fila();
    rt::test::processPosted();
    lista(1)->setItem(a, "valor", dec(c.valor_1));
    lista(1)->setItem(b, "valor", dec(c.valor_2));
    lista(1)->setItem(b, "aplicado_valor", dec(c.aplicado_2));
    lista(1)->setItem(b, "tasa_de_cambio", dec(c.tasa_2));
    // Both rows get the same rate, so the expected amount does not depend on which of them
    // supplies it.
    lista(1)->setItem(a, "tasa_de_cambio", dec(c.tasa_2));
    lista(1)->setRow(c.actual);
    lista(1)->setColumn("cantidad_aplicacion");
    tecla(lista(1), F(5));
    // The edit control shows two decimals while the item keeps six. For 1000 / 3 they are 333.33
    // and 333.333333; storing the shown text instead would lose part of the amount.
    EXPECT_EQ(lista(1)->getText(), c.mostrado);
    const rt::Value cantidad = lista(1)->getItem(c.actual, "cantidad_aplicacion");
    EXPECT_EQ(cantidad.isNull() ? QString("(null)") : cantidad.toDecimal().toString(), c.cantidad);
    // When row 1 is current, the last row only supplies figures and its own amount must stay
    // empty.
    if (c.actual == 1) {
        EXPECT_EQ(texto(lista(1)->getItem(b, "cantidad_aplicacion")), "(null)");
    }
}

// In the third case 300 remains and the rate is 7.5, which gives 40. In the last case the 700 and
// the open 500 both sit in row 2, yet the 300 is proposed for row 1.
INSTANTIATE_TEST_SUITE_P(
    F5, F5PorAplicar,
    ::testing::Values(
        F5Case{"tope_del_documento", "1000", "700", nullptr, "500", "1", 2, "300.00", "300.000000"},
        F5Case{"lo_pendiente_cabe", "1000", "700", nullptr, "200", "1", 2, "200.00", "200.000000"},
        F5Case{"dividido_por_la_tasa", "1000", "700", nullptr, "500", "7.5", 2, "40.00", "40.000000"},
        F5Case{"precision_completa", "5000", "0", nullptr, "1000", "3", 2, "333.33",
               "333.333333"},
        F5Case{"ultima_fila_con_otra_actual", "1000", nullptr, "700", "500", "1", 1, "300.00",
               "300.000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- version ---------------------------------------------------------------------------------

struct VersionCase {
    const char* name;
    const char* modo;
    const char* version; // null: none
    int respuesta;       // 0: no question expected
    const char* pregunta;
    const char* queda;
};

class VersionCxx : public Aplicaciones, public ::testing::WithParamInterface<VersionCase> {};

// The switch goes back and forth between 1 and 2 after a question that names the current and the
// next version. Any answer but 1 in the table leaves the field alone.
TEST_P(VersionCxx, CtrlBDelEncabezadoPreguntaYCambia) {
    const VersionCase& c = GetParam();
    w->is_modo_cxx_1 = QString::fromLatin1(c.modo);
    w->dw_1->setItem(1, "version_cxx", c.version ? rt::Value(qint64(atoi(c.version)))
                                                 : rt::Value::null(rt::Value::Type::Int64));
    if (c.respuesta)
        opcion(c.respuesta);
    // The key event is fired on the header itself with the code of B, the letter one after A.
    w->dw_1->triggerEvent("key", {rt::Value(rt::vk::KeyA + 1), rt::Value(2)});
    // The whole list of questions is compared, so the case without a mode proves that none was
    // asked, and the others that it was asked exactly once.
    EXPECT_EQ(preguntas, c.respuesta ? QStringList{QString::fromUtf8(c.pregunta)} : QStringList{});
    if (c.respuesta) {
        EXPECT_EQ(opciones_por_defecto.value(0), 2);
    }
    EXPECT_EQ(texto(w->dw_1->getItem(1, "version_cxx")), c.queda);
}

// Modes "CA" and "CB" are worded as CxC and "PA" as CxP. An empty version counts as 1, so the
// question offers v2. A mode outside these, such as "XX", changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Version, VersionCxx,
    ::testing::Values(
        VersionCase{"cxc_v1_si", "CA", "1", 1, "¿Desea cambiar la versión de CxC de v1 a v2?", "2"},
        VersionCase{"cxp_v2_si", "PA", "2", 1, "¿Desea cambiar la versión de CxP de v2 a v1?", "1"},
        VersionCase{"sin_version_cuenta_1", "CB", nullptr, 1,
                    "¿Desea cambiar la versión de CxC de v1 a v2?", "2"},
        VersionCase{"respuesta_no", "CA", "1", 2, "¿Desea cambiar la versión de CxC de v1 a v2?",
                    "1"},
        VersionCase{"sin_modo_nada", "XX", "1", 0, "", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Aplicaciones, VersionSinEncabezadoNoPregunta) {
    // Leaves the header without any row. The command must then end before it reads a version or
    // asks.
    w->dw_1->reset();
    w->triggerEvent("ue_cambio_version_cxx");
    EXPECT_TRUE(preguntas.isEmpty());
}

// --- a number typed instead of chosen ------------------------------------------------------

struct EscritoCase {
    const char* name;
    const char* escrito;
    const char* mensaje; // "" when the row is filled
};

class NumeroEscrito : public Aplicaciones, public ::testing::WithParamInterface<EscritoCase> {};

// A typed number is looked up among the documents F2 offers: one fills the row as the choice
// does, none or several are refused with a message and leave the row without a document.
TEST_P(NumeroEscrito, BuscaComoElSelector) {
    const EscritoCase& c = GetParam();
    // The date and customer set here limit the search. The invoices are dated 2 July 2024, before
    // the 31st, so the date excludes none of them.
    w->dw_1->setItem(1, "fecha", rt::Value(QDate(2024, 7, 31)));
    w->dw_1->setItem(1, "nit_cxx", rt::Value("1234567-8"));
    const QString a77 = factura("A", "77", "100.00", "1234567-8");
    // Two invoices share series and number on purpose, which makes "B-5" ambiguous. The one in
    // series C belongs to another customer and must look as if it did not exist.
    factura("B", "5", "10.00", "1234567-8");
    factura("B", "5", "20.00", "1234567-8");
    factura("C", "9", "30.00", "7654321-0");
    const long f = fila();
    rt::test::processPosted();
    if (*c.mensaje)
        dialogs.answer(QString::fromUtf8(c.mensaje));
    const int r = escribir(lista(1), f, "serie_y_numero", QString::fromUtf8(c.escrito));
    if (*c.mensaje) {
        // Result 1 refuses the typed text. The row must not keep a link to any document, not even
        // to the first of several matches.
        EXPECT_EQ(r, 1);
        ASSERT_TRUE(dialogs.last());
        EXPECT_TRUE(dialogs.last()->text.startsWith(QString::fromUtf8(c.mensaje)))
            << qPrintable(dialogs.last()->text);
        EXPECT_EQ(texto(lista(1)->getItem(f, "idf_documento_aplicado")), "(null)");
    } else {
        // Result 2 tells the list not to store the typed text, since the fill has already written
        // the number in its stored form: "a-77 " becomes "A-77".
        EXPECT_EQ(r, 2);
        EXPECT_EQ(texto(lista(1)->getItem(f, "idf_documento_aplicado")), a77);
        EXPECT_EQ(texto(lista(1)->getItem(f, "serie_y_numero")), "A-77");
        EXPECT_EQ(dinero(lista(1)->getItem(f, "aplicado_valor")), "100.00");
    }
}

// The match ignores case and surrounding blanks. A number of another customer gets the same
// message as one that does not exist at all.
INSTANTIATE_TEST_SUITE_P(
    Numeros, NumeroEscrito,
    ::testing::Values(
        EscritoCase{"uno", "a-77 ", ""},
        EscritoCase{"ninguno", "ZZ-999999",
                    "No hay un documento por aplicar con el número «ZZ-999999»"},
        EscritoCase{"de_otro_cliente", "C-9", "No hay un documento por aplicar con el número «C-9»"},
        EscritoCase{"varios", "B-5", "Hay varios documentos por aplicar con el número «B-5»"}),
    [](const auto& info) { return std::string(info.param.name); });

// An amount applied to no document is not stored, on this path or any other; a row only opened
// is dropped.
TEST_F(Aplicaciones, UnaAplicacionSinDocumentoNoSeGuarda) {
    w->dw_1->setItem(1, "valor", dec("100"));
    // Two balanced journal lines, 100.00 on each side, so that the journal is not what stops the
    // save.
    agregarLinea("110102001", "100.00", "0.00");
    agregarLinea("110201001", "0.00", "100.00");
    const long f = fila();
    lista(1)->setItem(f, "cantidad_aplicacion", dec("100"));
    lista(1)->setItem(f, "valor", dec("100"));
    dialogs.answer("no indica el documento aplicado");
    EXPECT_FALSE(w->wf_salvar());
    ASSERT_TRUE(dialogs.last());
    EXPECT_EQ(dialogs.last()->text, "La aplicación 1 de la lista 1 no indica el documento "
                                    "aplicado. No se han salvado los cambios");
    const QString doc = texto(w->dw_1->getItem(1, "id_documento_contable"));
    // The refusal covers the whole document: the header is not stored without its application
    // either.
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {doc}),
              0);

    // With amount and value empty again, the row counts as merely opened. The save drops it, and
    // the list left empty brings up the alert that is answered with 1 to go on.
    lista(1)->setItem(f, "cantidad_aplicacion", dec(nullptr));
    lista(1)->setItem(f, "valor", dec(nullptr));
    dialogs.answer("Alerta CxP/C 1", 1);
    ASSERT_TRUE(w->wf_salvar());
    EXPECT_EQ(lista(1)->rowCount(), 0);
    EXPECT_EQ(contar("select count(*) from aplicaciones where idf_documento_aplicacion = ?", {doc}),
              0);
    // The same rule holds in the database: an insert that leaves out the applied document must
    // fail even when it bypasses the window. The rollback then clears the failed statement from
    // the transaction.
    EXPECT_NE(tr().execute("insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                           "cxx, cantidad_aplicacion, tasa_de_cambio, valor) "
                           "values ('SIN-DOC', ?, '1', 5, 1, 5)",
                           {doc}),
              0);
    tr().rollback();
}

// --- save and reload ---------------------------------------------------------------------------

class Guardado : public Aplicaciones {
protected:
    // A receipt of 100 with one application in each list, journal balanced.
    void preparar(const QString& aplicado2) {
        // List 2 is given a mode by hand so that its rows take part in the save along with those
        // of list 1.
        w->is_modo_cxx_2 = "CA";
        w->dw_1->setItem(1, "valor", dec("100"));
        agregarLinea("110102001", "100.00", "0.00");
        agregarLinea("110201001", "0.00", "100.00");
        for (int n : {1, 2}) {
            const long f = fila(n);
            // List 1 always points to f1, so a test must assign f1 before it calls this.
            lista(n)->setItem(f, "idf_documento_aplicado",
                              rt::Value(n == 2 ? aplicado2 : f1));
            lista(n)->setItem(f, "cantidad_aplicacion", dec("100"));
            lista(n)->setItem(f, "valor", dec("100"));
        }
    }
    // Counts what is stored, not what the window shows, for the document now in the header.
    long aplicaciones(const char* cxx) {
        return contar("select count(*) from aplicaciones where idf_documento_aplicacion = ? "
                      "and cxx = ?",
                      {texto(w->dw_1->getItem(1, "id_documento_contable")), QString(cxx)});
    }
    QString f1;
};

TEST_F(Guardado, AmbasListasVuelvenSeparadasYUnaFilaBorradaDesaparece) {
    f1 = factura("A", "1", "100.00", "1234567-8");
    const QString f2 = factura("A", "2", "100.00", "1234567-8");
    preparar(f2);
    ASSERT_TRUE(w->wf_salvar());
    const QString doc = texto(w->dw_1->getItem(1, "id_documento_contable"));
    EXPECT_EQ(aplicaciones("1"), 1);
    EXPECT_EQ(aplicaciones("2"), 1);
    // The reload is what proves the separation. Both rows sit in one table, told apart by cxx, and
    // each must return to the list it came from.
    w->wf_cargar_documento(doc);
    ASSERT_EQ(lista(1)->rowCount(), 1);
    ASSERT_EQ(lista(2)->rowCount(), 1);
    EXPECT_EQ(texto(lista(1)->getItem(1, "serie_y_numero")), "A-1");
    EXPECT_EQ(texto(lista(2)->getItem(1, "serie_y_numero")), "A-2");
    // Set again after the load, so the deletion and the second save run with list 2 in the same
    // mode as the first save.
    w->is_modo_cxx_2 = "CA";
    lista(2)->setRow(1);
    // Selects the keyboard route, whose question is answered through opcion. The row is worth 100,
    // so a question does come.
    w->is_bandera_edicion = "T";
    opcion(1);
    lista(2)->triggerEvent("ue_eliminar_fila");
    // List 2 is now empty, which raises its alert during the save; answer 1 lets the save go on.
    dialogs.answer("Alerta CxP/C 2", 1);
    ASSERT_TRUE(w->wf_salvar());
    EXPECT_EQ(aplicaciones("1"), 1);
    EXPECT_EQ(aplicaciones("2"), 0);
}

// The row's "Total" is the open amount of the applied document when it is picked and after a
// reload alike: its value less what other documents applied, this one's own left out.
TEST_F(Guardado, ElTotalDeLaFilaEsLoPendienteAlElegirYAlRecargar) {
    f1 = factura("A", "1", "100.00", "1234567-8");
    // Of the 100.00 another receipt has taken 40.00, so 60.00 is open to this one.
    aplicado(f1, "40.00");
    w->dw_1->setItem(1, "valor", dec("60"));
    agregarLinea("110102001", "60.00", "0.00");
    agregarLinea("110201001", "0.00", "60.00");
    const long f = fila(1);
    ASSERT_EQ(w->wf_aplicar_documento_cxx_1(f1), 1);
    EXPECT_EQ(dinero(lista(1)->getItem(f, "aplicado_valor")), "60.00");
    lista(1)->setItem(f, "cantidad_aplicacion", dec("60"));
    lista(1)->setItem(f, "valor", dec("60"));
    ASSERT_TRUE(w->wf_salvar());
    const QString doc = texto(w->dw_1->getItem(1, "id_documento_contable"));
    // The stored 60.00 of this receipt now exists in the database as well. Counting it would give
    // 100 - 40 - 60 = 0, so the expected 60.00 proves that the document's own application is left
    // out.
    w->wf_cargar_documento(doc);
    ASSERT_EQ(lista(1)->rowCount(), 1);
    EXPECT_EQ(dinero(lista(1)->getItem(1, "aplicado_valor")), "60.00");
    // Picked again from the stored document, the same figure.
    lista(1)->setRow(1);
    // The choice computes the figure by itself, apart from the load, so it is checked once more
    // now that the application is stored.
    ASSERT_EQ(w->wf_aplicar_documento_cxx_1(f1), 1);
    EXPECT_EQ(dinero(lista(1)->getItem(1, "aplicado_valor")), "60.00");
}

TEST_F(Guardado, UnaEscrituraFallidaDeLaLista2NoGuardaNada) {
    f1 = factura("A", "1", "100.00", "1234567-8");
    // The id for list 2 matches no document, so storing that row fails while the header and list 1
    // hold nothing wrong.
    preparar("NO-EXISTE");
    dialogs.allow("Error de base de datos");
    EXPECT_FALSE(w->wf_salvar());
    // Header and both lists are saved as one unit. A failure in the last part must take back what
    // was written before it, or a receipt would remain with half of its applications.
    EXPECT_EQ(aplicaciones("1"), 0);
    EXPECT_EQ(aplicaciones("2"), 0);
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {texto(w->dw_1->getItem(1, "id_documento_contable"))}),
              0);
}

// --- end to end on the demo books ------------------------------------------------------------

TEST_F(Aplicaciones, UnReciboAplicaFacturasPendientesDelCliente) {
    // A customer with at least two invoices still open in July 2024.
    tr().commit();
    // An invoice is open while its value exceeds the sum of its applications; coalesce turns
    // "none" into 0, as a comparison with null would drop the invoice. Ordering by tax number
    // makes the pick repeatable.
    const QString nit = texto(scalar(
        "select first 1 dc.nit_cxx from documentos_contables dc "
        "join documentos t on t.id_documento = dc.idf_documento "
        "where dc.idf_empresa = ? and t.abreviatura = 'FV' and dc.fecha <= ? "
        "and dc.valor > coalesce((select sum(a.cantidad_aplicacion) from aplicaciones a "
        "  where a.idf_documento_aplicado = dc.id_documento_contable), 0) "
        "group by dc.nit_cxx having count(*) >= 2 order by dc.nit_cxx",
        {demo, QDate(2024, 7, 31)}));
    ASSERT_NE(nit, "(null)");
    w->dw_1->setItem(1, "fecha", rt::Value(QDate(2024, 7, 31)));
    w->dw_1->setItem(1, "nit_cxx", rt::Value(nit));
    w->dw_1->setItem(1, "descripcion", rt::Value("Cobro"));
    // Far above any open amount expected here, so the header does not cap the F5 proposal and the
    // whole open amount of the invoice is offered.
    w->dw_1->setItem(1, "valor", dec("100000000"));

    // F2 lists the open invoices; the first is picked and F5 proposes its open amount.
    lista(1)->triggerEvent("getfocus");
    rt::test::processPosted();
    ASSERT_EQ(lista(1)->rowCount(), 1);
    QStringList listado;
    QString elegida;
    responses.on("w_seleccion_documento_cxx", [&](rt::Window* v) {
        auto* s = static_cast<w_seleccion_documento_cxx*>(v);
        for (long r = 1; r <= s->dw_1->rowCount(); ++r)
            listado << texto(s->dw_1->getItem(r, "numero")) + "=" +
                           dinero(s->dw_1->getItem(r, "abierto"));
        // The first entry is taken and its id kept, so the row can be compared with what was
        // really chosen.
        s->dw_1->setRow(1);
        elegida = texto(s->dw_1->getItem(1, "id_documento_contable"));
        s->wf_aceptar();
    });
    lista(1)->setColumn("serie_y_numero");
    tecla(lista(1), F(2));
    rt::test::processPosted();
    ASSERT_GE(listado.size(), 2);
    const QString abierto1 = listado[0].section('=', 1);
    EXPECT_EQ(texto(lista(1)->getItem(1, "idf_documento_aplicado")), elegida);
    lista(1)->setColumn("cantidad_aplicacion");
    tecla(lista(1), F(5));
    // F5 fills in the value along with the amount. A new row has rate 1 here, so the value equals
    // the open amount that the chooser listed.
    EXPECT_EQ(dinero(lista(1)->getItem(1, "valor")), abierto1);
    // F5 has changed the last row, so Enter in the amount column opens the next one.
    tecla(lista(1), rt::vk::Enter);
    rt::test::processPosted();
    ASSERT_EQ(lista(1)->rowCount(), 2);

    // The second row takes the next invoice; the header then carries the total.
    responses.on("w_seleccion_documento_cxx", [&](rt::Window* v) {
        auto* s = static_cast<w_seleccion_documento_cxx*>(v);
        // The second entry is taken because the first one already belongs to row 1.
        s->dw_1->setRow(2);
        s->wf_aceptar();
    });
    lista(1)->setColumn("serie_y_numero");
    tecla(lista(1), F(2));
    rt::test::processPosted();
    lista(1)->setColumn("cantidad_aplicacion");
    tecla(lista(1), F(5));
    const rt::Decimal total = *lista(1)->getItem(1, "valor").toDecimal().add(
        lista(1)->getItem(2, "valor").toDecimal());
    // The oversized header value is replaced by the real total, and one debit and one credit line
    // carry the same figure, so the document balances before it is saved.
    w->dw_1->setItem(1, "valor", rt::Value(total));
    agregarLinea("110102001", qPrintable(total.toString()), "0.00");
    agregarLinea("110201001", "0.00", qPrintable(total.toString()));
    tecla(lista(1), F(11));
    rt::test::processPosted();
    const QString doc = texto(w->dw_1->getItem(1, "id_documento_contable"));
    // Column 0 asks for the status of the row as a whole. An unmodified header shows that the
    // posted save went through.
    ASSERT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::NotModified);

    // Reloaded: both rows; the chooser no longer offers what was paid in full.
    w->wf_cargar_documento(doc);
    EXPECT_EQ(lista(1)->rowCount(), 2);
    QStringList despues;
    elegir("", nullptr, &despues);
    lista(1)->setRow(1);
    lista(1)->setColumn("serie_y_numero");
    tecla(lista(1), F(2));
    // Exactly the two invoices paid in full are gone from the offer, and the first of them is then
    // looked for by its entry. The chooser is cancelled this time, so the stored row is not
    // touched.
    EXPECT_EQ(despues.size(), listado.size() - 2);
    EXPECT_FALSE(despues.contains(listado[0]));
}

} // namespace
