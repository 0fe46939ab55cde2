// The journal lines of the document window: new lines and their defaults, the deletion under
// the earlier-session rule, the item validation, focus and voiding, and the journal's keys.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

#include "companion/core/globals.h"
#include "controls/vo_botones_documentos_contables.h"
#include "dialogs/w_consulta_detalle_contable.h"
#include "runtime/core/decimal.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"
#include "tests/documents/encabezado_support.h"

using encabezado_support::EncabezadoTest;

namespace {

// Counts from 1 and relies on the function key codes being consecutive: F(5) is F1 + 4.
constexpr int F(int n) { return rt::vk::F1 + n - 1; }

// Keeps a null apart from an empty text, which toString() alone would not show in a failed
// comparison.
QString texto(const rt::Value& v) {
    return v.isNull() ? QStringLiteral("(null)") : v.toString().trimmed();
}

// "(null)" or the amount with two decimals.
QString monto(const rt::Value& v) {
    // rescaled() may give no result, and then a default Decimal is printed instead. With two
    // decimals fixed, 100 and 100.00 compare as the same text.
    return v.isNull() ? QStringLiteral("(null)")
                      : v.toDecimal().rescaled(2).value_or(rt::Decimal()).toString();
}

// Drives the journal, dw_2, the way a user would: preparar() makes the document, en() places the
// cursor, tecla() sends the key, and item() and importe() read cells back as text. Posted work
// runs only when a test calls processPosted().
class Diario : public EncabezadoTest {
protected:
    // A new PD document of July with its description.
    bool preparar(const QString& descripcion = "Pago de alquiler") {
        if (!nuevo("PD"))
            return false;
        w->dw_1->setItem(1, "descripcion", rt::Value(descripcion));
        return true;
    }
    // The cell of the journal the next key goes to, with the text typed (pending).
    void en(long fila, const QString& columna, const QString* escrito = nullptr) {
        // The order counts: row and column choose the cell, and setText() then writes into
        // whichever cell is current. The text stays pending until acceptText() or a key takes it.
        w->dw_2->setFocus();
        w->dw_2->setRow(fila);
        w->dw_2->setColumn(columna);
        if (escrito)
            w->dw_2->setText(*escrito);
    }
    // The pointer version tells "type nothing" from "type an empty text"; this one is for tests
    // that do type, even an empty string.
    void en(long fila, const QString& columna, const QString& escrito) { en(fila, columna, &escrito); }
    void tecla(int vk, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The key goes to the editor of the current cell when it is on screen, as a real key press
        // would, and otherwise to the data window itself.
        QWidget* destino = w->dw_2->editWidget();
        if (!destino || !destino->isVisible())
            destino = w->dw_2->widget();
        rt::test::keyClick(destino, vk, mods);
    }
    // Records the window's command when it runs.
    void registrar(const QString& evento) {
        // Stores the name at the moment the command runs, so a test can tell a command that ran
        // inside the key press from one that was posted.
        w->on(evento, [this, evento](const rt::Args&) {
            corridos << evento;
            return rt::Value();
        });
    }
    QString item(long fila, const char* columna) { return texto(w->dw_2->getItem(fila, columna)); }
    QString importe(long fila, const char* columna) {
        return monto(w->dw_2->getItem(fila, columna));
    }
    // Names in the order in which they ran; a command reached twice appears twice.
    QStringList corridos;
};

// --- adding lines ---------------------------------------------------------------------------

// The defaults are initial values: the line stays untouched, and quotes in a description do
// not break the default expression.
TEST_F(Diario, LaLineaNuevaTomaSusValoresInicialesSinQuedarModificada) {
    ASSERT_TRUE(preparar("Pago a O'Brien"));
    // Set before the line is added, because the line takes its stamp from the window at that
    // moment.
    w->is_marca_de_sesion = "2407151200000.000";
    // The event returns the number of the row it added, which many tests below use as the line to
    // work on.
    const long f = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    ASSERT_EQ(f, 1);
    EXPECT_EQ(item(1, "descripcion"), "Pago a O'Brien");
    EXPECT_EQ(item(1, "idf_documento_contable"), texto(w->dw_1->getItem(1, "id_documento_contable")));
    EXPECT_EQ(item(1, "marca_de_tiempo"), "2407151200000.000");
    EXPECT_FALSE(w->dw_2->getItem(1, "id_detalle_de_diario").isNull());
    // New, and not NewModified, is what marks a line nobody has edited. Writing the defaults with
    // setItem() would lose that difference.
    EXPECT_EQ(w->dw_2->getItemStatus(1, 0), rt::ItemStatus::New);
    // The second line repeats the first's description, even after the header changed.
    w->dw_2->setItem(1, "descripcion", rt::Value("Línea uno"));
    // Header and first line now differ, so the next line shows which of the two it copies from.
    w->dw_1->setItem(1, "descripcion", rt::Value("Otra"));
    EXPECT_EQ(w->dw_2->triggerEvent("ue_agregar_fila").toInt(), 2);
    EXPECT_EQ(item(2, "descripcion"), "Línea uno");
    EXPECT_NE(item(2, "id_detalle_de_diario"), item(1, "id_detalle_de_diario"));
    // The cursor reaches the account once the caller has finished.
    w->dw_2->setColumn("debe");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->getRow(), 2);
    EXPECT_EQ(w->dw_2->getColumnName(), "cuenta");
    EXPECT_EQ(w->st_campo->text(), "det.cuenta");
}

TEST_F(Diario, ConEncabezadoSinDescripcionLaLineaLaTraeVacia) {
    ASSERT_TRUE(nuevo("PD"));
    // Null is a case of its own, since the default is put together as an expression that contains
    // the description's text.
    w->dw_1->setItem(1, "descripcion", rt::Value::null(rt::Value::Type::String));
    ASSERT_EQ(w->dw_2->triggerEvent("ue_agregar_fila").toInt(), 1);
    const rt::Value d = w->dw_2->getItem(1, "descripcion");
    // Either a null or an empty text will do; what matters is that the line is added and carries
    // no stray text.
    EXPECT_TRUE(d.isNull() || d.toString().isEmpty());
}

// --- deleting a line ------------------------------------------------------------------------

struct BorrarCase {
    const char* name;
    bool bloqueo;
    const char* bandera;   // "T" keys, "M" the window's command
    const char* marca;     // the line's stamp: "misma", "otra", "nula"
    bool sesion_nula;      // the window has no session stamp yet
    // Replies in the order of the questions: 1 deletes, 2 keeps. A 2 ends the sequence, so no
    // reply follows it.
    std::vector<int> respuestas;
    bool borrada;
    // May be longer than respuestas: the locked case with the window's command expects an "Alerta"
    // box that has no reply of its own in the list.
    QStringList vistos;    // questions (T) or box titles (M), in order
};

class Borrar : public Diario, public ::testing::WithParamInterface<BorrarCase> {};

// A line can be deleted from the keyboard or by the window's command, and each asks through its
// own channel: preguntas for the first, dialogs for the second. The rule about earlier sessions
// must hold in both.
TEST_P(Borrar, LaReglaDeSesionesAnterioresYLaPregunta) {
    const BorrarCase& c = GetParam();
    ASSERT_TRUE(preparar());
    w->is_bloqueo_sesiones = c.bloqueo ? "1" : "0";
    // The line gets the window's current stamp on creation, so "misma" needs no further change.
    const long f = agregarLinea("610103001", "100.00", nullptr);
    ASSERT_EQ(f, 1);
    const QString marca = QString::fromLatin1(c.marca);
    if (marca == "otra")
        w->dw_2->setItem(f, "marca_de_tiempo", rt::Value("2401010000000.000"));
    else if (marca == "nula")
        w->dw_2->setItem(f, "marca_de_tiempo", rt::Value::null(rt::Value::Type::String));
    // Cleared only after the line exists, so the line keeps the stamp given above while the window
    // has none to compare it with.
    if (c.sesion_nula)
        w->is_marca_de_sesion = QString();
    const QString previa = "Este detalle contable fue ingresado en una sesión previa.  ¿Está "
                           "seguro que desea borrarlo?";
    // The code is shown with its dots: 610103001 becomes 6.1.01.03.001.
    const QString confirma =
        "¿Está seguro que desea borrar el detalle contable asociado a la cuenta 6.1.01.03.001";
    const bool teclado = QString::fromLatin1(c.bandera) == "T";
    // Bounded by the replies and not by vistos, which can have one entry more.
    for (int i = 0; i < int(c.respuestas.size()); ++i) {
        if (teclado)
            opcion(c.respuestas[size_t(i)]);
        else
            dialogs.answer(c.vistos[i], c.respuestas[size_t(i)]);
    }
    // The locked line brings up a box of its own. It is not expected when the window has no
    // session stamp, because the lock then does not apply and the line can be deleted.
    if (c.bloqueo && marca != "misma" && !c.sesion_nula)
        dialogs.answer("Alerta");
    w->is_bandera_edicion = c.bandera;
    // The window's command works on the active data window, so the journal is named as active, and
    // the current row must be the line under test.
    w->ii_dw_activo = 2;
    w->dw_2->setRow(f);
    if (teclado)
        w->dw_2->triggerEvent("ue_eliminar_fila");
    else
        w->triggerEvent("ue_eliminar_detalle");
    EXPECT_EQ(w->dw_2->rowCount(), c.borrada ? 0 : 1);
    if (teclado) {
        // Turns the short words of the table into the full texts, so the comparison covers wording
        // and order together.
        QStringList esperadas;
        for (const QString& v : c.vistos)
            esperadas << (v == "previa" ? previa : confirma);
        EXPECT_EQ(preguntas, esperadas);
    } else {
        QStringList titulos;
        for (const auto& b : dialogs.shown())
            titulos << b.title;
        EXPECT_EQ(titulos, c.vistos);
        for (const auto& b : dialogs.shown()) {
            // The locked case is a notice and not a question, so it has no default reply to check;
            // the unlocked questions must default to no.
            if (!c.bloqueo)
                EXPECT_EQ(b.defaultButton, 2) << b.title.toStdString();
            // The two boxes are told apart by title: this one names the account, and the other
            // asks about the earlier session.
            if (b.title == "Borrar detalle contable")
                EXPECT_EQ(b.text, confirma);
            else if (!c.bloqueo)
                EXPECT_EQ(b.text, previa);
        }
    }
    // Button 2 keeps the line, so pressing Enter without reading does not delete it.
    for (int d : opciones_por_defecto)
        EXPECT_EQ(d, 2);
}

// A line with a null stamp counts as one from an earlier session, as nula_teclado_si_no shows. In
// otra_teclado_no the first 2 stops everything and the second question is not asked. With the lock
// on, another session's line stays and only a line of the same session can go.
INSTANTIATE_TEST_SUITE_P(
    Matriz, Borrar,
    ::testing::Values(
        BorrarCase{"misma_teclado_si", false, "T", "misma", false, {1}, true, {"confirma"}},
        BorrarCase{"misma_teclado_no", false, "T", "misma", false, {2}, false, {"confirma"}},
        BorrarCase{"otra_teclado_si_si", false, "T", "otra", false, {1, 1}, true,
                   {"previa", "confirma"}},
        BorrarCase{"otra_teclado_no", false, "T", "otra", false, {2}, false, {"previa"}},
        BorrarCase{"nula_teclado_si_no", false, "T", "nula", false, {1, 2}, false,
                   {"previa", "confirma"}},
        BorrarCase{"misma_boton_si", false, "M", "misma", false, {1}, true,
                   {"Borrar detalle contable"}},
        BorrarCase{"otra_boton_si_si", false, "M", "otra", false, {1, 1}, true,
                   {"Alerta", "Borrar detalle contable"}},
        BorrarCase{"otra_boton_si_no", false, "M", "otra", false, {1, 2}, false,
                   {"Alerta", "Borrar detalle contable"}},
        BorrarCase{"otra_bloqueada_teclado", true, "T", "otra", false, {}, false, {}},
        BorrarCase{"otra_bloqueada_boton", true, "M", "otra", false, {}, false, {"Alerta"}},
        BorrarCase{"misma_bloqueada_teclado", true, "T", "misma", false, {1}, true, {"confirma"}},
        BorrarCase{"sin_sesion_bloqueada", true, "T", "otra", true, {1}, true, {"confirma"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Diario, BorrarSinFilaActualNoHaceNada) {
    ASSERT_TRUE(preparar());
    w->is_bandera_edicion = "T";
    // An empty journal has no current row. The event must return 0, and no reply is queued for a
    // question.
    EXPECT_EQ(w->dw_2->triggerEvent("ue_eliminar_fila").toInt(), 0);
}

// --- item changes -----------------------------------------------------------------------------

TEST_F(Diario, LosMontosSeExcluyenYDanLaCantidadConSigno) {
    ASSERT_TRUE(preparar());
    const long f = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    // Typing 100 as a credit must give cantidad -100.00 and leave debe null, not zero.
    en(f, "haber", "100");
    ASSERT_EQ(w->dw_2->acceptText(), 1);
    EXPECT_EQ(importe(f, "haber"), "100.00");
    EXPECT_EQ(importe(f, "cantidad"), "-100.00");
    EXPECT_EQ(importe(f, "debe"), "(null)");
    // The same line changes sides: the comma is read as a thousands separator, haber goes back to
    // null and cantidad turns from -100.00 to 1250.50.
    en(f, "debe", "1,250.50");
    ASSERT_EQ(w->dw_2->acceptText(), 1);
    EXPECT_EQ(importe(f, "debe"), "1250.50");
    EXPECT_EQ(importe(f, "cantidad"), "1250.50");
    EXPECT_EQ(importe(f, "haber"), "(null)");
}

// A negative amount is the other side's, positive: debe and haber never hold a negative, and
// the entry's debits and credits are not understated.
struct LadoCase {
    const char* name;
    // Where the text is typed, which for a negative amount is not where it ends up.
    const char* columna;
    const char* escrito;
    const char* debe;
    const char* haber;
    const char* cantidad;
};

class MontoConSigno : public Diario, public ::testing::WithParamInterface<LadoCase> {};

TEST_P(MontoConSigno, VaAlLadoQueLeCorresponde) {
    const LadoCase& c = GetParam();
    ASSERT_TRUE(preparar());
    const long f = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    en(f, c.columna, c.escrito);
    ASSERT_EQ(w->dw_2->acceptText(), 1);
    EXPECT_EQ(importe(f, "debe"), c.debe);
    EXPECT_EQ(importe(f, "haber"), c.haber);
    EXPECT_EQ(importe(f, "cantidad"), c.cantidad);
    // F5 then balances it with a line on the other side, not a negative one beside it.
    const long otra = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    rt::test::processPosted();
    // The cursor starts in debe in all the cases, so it is F5 that has to choose the side.
    en(otra, "debe");
    tecla(F(5));
    rt::test::processPosted();
    // A negative quantity is an open credit and needs a debit to balance it; a positive one needs
    // a credit.
    const QString otro = QString::fromLatin1(c.cantidad).startsWith('-') ? "debe" : "haber";
    EXPECT_EQ(importe(otra, otro.toLatin1().constData()), "10.00");
}

INSTANTIATE_TEST_SUITE_P(
    Signos, MontoConSigno,
    ::testing::Values(LadoCase{"debe_negativo", "debe", "-10", "(null)", "10.00", "-10.00"},
                      LadoCase{"haber_negativo", "haber", "-10.00", "10.00", "(null)", "10.00"},
                      LadoCase{"debe_positivo", "debe", "10", "10.00", "(null)", "10.00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CuentaCase {
    const char* name;
    const char* codigo;
    // What acceptText() returns: 1 when the code is accepted, -1 when it is refused.
    int resultado;
    const char* mensaje; // "" none
};

class CuentaEscrita : public Diario, public ::testing::WithParamInterface<CuentaCase> {};

// An accepted code fills in the account's key and name; a refused one leaves the key null and
// explains itself in one box.
TEST_P(CuentaEscrita, SeBuscaYSeRechazaConSuMensajeUnaVez) {
    const CuentaCase& c = GetParam();
    ASSERT_TRUE(preparar());
    const long f = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    rt::test::processPosted();
    const QString mensaje = QString::fromUtf8(c.mensaje);
    if (!mensaje.isEmpty())
        dialogs.answer(mensaje);
    en(f, "cuenta", QString::fromLatin1(c.codigo));
    EXPECT_EQ(w->dw_2->acceptText(), c.resultado);
    // The message comes after the refusal has returned.
    EXPECT_EQ(dialogs.count("Cuenta contable"), 0);
    // The box has to wait for the posted work. Opened inside the validation, it would take the
    // focus while the cell was still being checked.
    rt::test::processPosted();
    EXPECT_EQ(dialogs.count("Cuenta contable"), mensaje.isEmpty() ? 0 : 1);
    if (c.resultado == 1) {
        EXPECT_EQ(item(f, "cuenta_contable"), cuenta(c.codigo));
        // The name is fixed because de_detalle is the one case that is accepted.
        EXPECT_EQ(item(f, "nombre_de_la_cuenta"), "Depreciación mobiliario y equipo");
    } else {
        EXPECT_EQ(item(f, "cuenta_contable"), "(null)");
        w->dw_2->setItem(f, "cuenta", rt::Value::null(rt::Value::Type::String));
    }
}

// An incomplete code is still looked up: 6101 is found as 6.1.01, an account that only totals
// others, so its message differs from that of a code that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Codigos, CuentaEscrita,
    ::testing::Values(
        CuentaCase{"de_detalle", "610103001", 1, ""},
        CuentaCase{"desconocida", "999999999", -1, "No encuentro la cuenta 9.9.99.99.999"},
        CuentaCase{"a_medias", "6101", -1, "La cuenta contable 6.1.01 es totalizadora. No se puede "
                                           "utilizar en detalles contables"},
        CuentaCase{"totalizadora", "110102", -1,
                   "La cuenta contable 1.1.01.02 es totalizadora. No se puede utilizar en "
                   "detalles contables"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Diario, UnMontoDeSesionAnteriorBloqueadaSeRechazaYVuelveElGuardado) {
    ASSERT_TRUE(preparar());
    // The lock alone changes nothing for a line of this session; the older stamp set below is what
    // makes it apply.
    w->is_bloqueo_sesiones = "1";
    const long f = agregarLinea("610103001", "100.00", nullptr);
    w->dw_2->setItem(f, "marca_de_tiempo", rt::Value("2401010000000.000"));
    dialogs.answer("La configuración de este documento no permite modificaciones una vez que se "
                   "grabó en una sesión anterior");
    en(f, "debe", "250");
    EXPECT_EQ(w->dw_2->acceptText(), -1);
    // The cell's text goes back to the stored amount, so the refused 250 is not left pending for
    // the next accept.
    EXPECT_EQ(w->dw_2->getText(), "100.00");
    EXPECT_EQ(importe(f, "debe"), "100.00");
    EXPECT_EQ(dialogs.last() ? dialogs.last()->title : QString(), "Error");
    rt::test::processPosted();
    // Still one box after the posted work has run, so the refusal is not announced twice.
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(Diario, UnMontoQueNoEsNumeroOExcedeElTamanoSeRechazaConMensaje) {
    ASSERT_TRUE(preparar());
    const long f = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    // The limit holds for the amount in cents as stored: .995 would round up past the most a
    // line may hold, which the database would refuse at the save.
    for (const char* malo : {"abc", "12345678901234567", "1000000000000", "999999999999.995"}) {
        dialogs.answer(QStringLiteral("El monto ") + malo);
        en(f, "debe", QString::fromLatin1(malo));
        EXPECT_EQ(w->dw_2->acceptText(), -1) << malo;
        rt::test::processPosted();
        EXPECT_EQ(importe(f, "debe"), "(null)") << malo;
        // Returns the cell to null so that each text is tried from the same starting point.
        w->dw_2->setItem(f, "debe", rt::Value::null(rt::Value::Type::Decimal));
    }
    // The boxes add up over the loop: all four texts are called invalid, and the three that are
    // too large also get the limit in their message.
    EXPECT_EQ(dialogs.count("no es válido"), 4);
    EXPECT_EQ(dialogs.count("no puede exceder 999,999,999,999.99"), 3);
    // The largest amount allowed must still go in, which fixes the limit to the cent.
    en(f, "debe", "999999999999.99");
    EXPECT_EQ(w->dw_2->acceptText(), 1);
    EXPECT_EQ(importe(f, "debe"), "999999999999.99");
}

// An amount written the other way round ("2,50", "1.234,56") is refused with the data window's
// message; Esc gives the cell its old amount back and lets the cursor go (it was trapped).
TEST_F(Diario, UnMontoQueLaCeldaNoLeeSeExplicaYEscLoDevuelve) {
    ASSERT_TRUE(preparar());
    const long f = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    rt::test::processPosted();
    // An amount to return to, so that Escape has something other than null to restore.
    w->dw_2->setItem(f, "debe", rt::Value(*rt::Decimal::parse("7.00")));
    for (const char* malo : {"2,50", "1.234,56"}) {
        SCOPED_TRACE(malo);
        en(f, "debe");
        // Uses the real editor, because the refusal under test happens when the cell reads its own
        // text, before the journal's validation.
        auto* celda = qobject_cast<QLineEdit*>(w->dw_2->editWidget());
        ASSERT_NE(celda, nullptr);
        // Kept as the editor shows it, which is the form getText() must return after Escape.
        const QString antes = celda->text();
        celda->selectAll();
        QTest::keyClicks(celda, malo);
        dialogs.answer("Valor no válido");
        tecla(rt::vk::Tab);
        rt::test::processPosted();
        // The refused text holds the cursor in the cell although Tab was pressed.
        EXPECT_EQ(w->dw_2->getColumnName(), "debe");
        tecla(rt::vk::Escape);
        EXPECT_EQ(w->dw_2->getText(), antes);
        // With the old amount back the text can be read again, so Tab moves on to haber.
        tecla(rt::vk::Tab);
        EXPECT_EQ(w->dw_2->getColumnName(), "haber");
        EXPECT_EQ(importe(f, "debe"), "7.00");
    }
    EXPECT_EQ(dialogs.count("Valor no válido"), 2);
    // The journal's own message for bad amounts must stay out, or the user would get two boxes for
    // one mistake.
    EXPECT_EQ(dialogs.count("no es válido: escriba"), 0);
}

// --- focus and voiding ------------------------------------------------------------------------

TEST_F(Diario, AlEntrarSeOfreceUnaLineaSoloConElAsientoAbierto) {
    ASSERT_TRUE(preparar());
    // Empty journal of a document in state 1: a line at once.
    w->dw_2->triggerEvent("getfocus");
    // Entering the journal also makes it the window's active data window, which commands such as
    // the deletion go by.
    EXPECT_EQ(w->ii_dw_activo, 2);
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    // The last line has no amount: nothing more.
    w->dw_2->triggerEvent("getfocus");
    // Posted work runs before the count, because a line could also arrive late.
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    // An amount on the last line and an open entry: a line after the handler.
    w->dw_2->setItem(1, "debe", rt::Value(rt::Decimal(100)));
    w->dw_2->triggerEvent("getfocus");
    // Nothing yet: with lines already present, the new one is added after the focus handler has
    // returned.
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->rowCount(), 2);
    // Balanced: nothing.
    w->dw_2->setItem(2, "haber", rt::Value(rt::Decimal(100)));
    w->dw_2->triggerEvent("getfocus");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->rowCount(), 2);
}

TEST_F(Diario, UnDocumentoDeAnulacionProtegeDescripcionYElLadoOpuesto) {
    ASSERT_TRUE(preparar());
    agregarLinea("610103001", "100.00", nullptr);
    // Any key in this field makes the document one that voids another; what it points to plays no
    // part in this test.
    w->dw_1->setItem(1, "idf_documento_anulacion", rt::Value("X1"));
    w->dw_2->triggerEvent("getfocus");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->rowCount(), 1); // no line offered while voiding
    EXPECT_EQ(w->dw_2->describe("descripcion.protect"), "1");
    // The property holds a fixed value, a tab, and then an expression worked out for each row. The
    // part after the tab is what decides whether the cell is locked.
    EXPECT_EQ(w->dw_2->describe("debe.protect"), "1\tif (isnull(haber),0,1)");
    // The line has debe 100.00 and haber null. The expression for debe gives 0, so it stays open,
    // and the one for haber gives 1, so it is locked: an amount can change but not switch sides.
    EXPECT_EQ(w->dw_2->store().evaluate("if (isnull(haber),0,1)", 1)->toInt(), 0);
    EXPECT_EQ(w->dw_2->store().evaluate("if (isnull(debe),0,1)", 1)->toInt(), 1);
    w->dw_1->setItem(1, "idf_documento_anulacion", rt::Value::null(rt::Value::Type::String));
    // The protection is set again at each entry, so it is lifted once the field is null and does
    // not stay on for the next document.
    w->dw_2->triggerEvent("getfocus");
    EXPECT_EQ(w->dw_2->describe("descripcion.protect"), "0");
    EXPECT_EQ(w->dw_2->describe("haber.protect"), "0");
}

// --- keys -------------------------------------------------------------------------------------

struct TeclaCase {
    const char* name;
    int vk;
    Qt::KeyboardModifiers mods;
    // At most one command is expected; anything else that runs makes the lists differ.
    const char* evento; // "" none
    bool disparado;     // triggered (ran before the key returned) or posted
};

class Teclas : public Diario, public ::testing::WithParamInterface<TeclaCase> {};

TEST_P(Teclas, CadaTeclaLlegaASuComandoUnaVez) {
    const TeclaCase& c = GetParam();
    ASSERT_TRUE(preparar());
    // Every command in the table is recorded, not just the expected one, so a key that reaches the
    // wrong command fails as well.
    for (const char* e : {"ue_anular", "ue_plantilla_aplicar", "ue_plantilla_guardar", "ue_salvar",
                          "ue_imprimir", "ue_cambio_version_cxx", "ue_documento_proximo",
                          "ue_documento_anterior", "ue_cerrar", "ue_fel", "ue_nuevo",
                          "ue_seleccionar_documento", "ue_imprimir2"})
        registrar(e);
    w->dw_2->triggerEvent("ue_agregar_fila");
    rt::test::processPosted();
    // The keys are tried from the description, a plain text cell, to show that the editor does not
    // swallow them.
    en(1, "descripcion");
    tecla(c.vk, c.mods);
    const QString evento = QString::fromLatin1(c.evento);
    // Looked at before any posted work runs: a triggered command is already in the list, and a
    // posted one must not be there yet.
    EXPECT_EQ(corridos, evento.isEmpty() || !c.disparado ? QStringList() : QStringList{evento});
    rt::test::processPosted();
    // Exactly one entry, so a key that both triggers and posts its command would fail.
    EXPECT_EQ(corridos, evento.isEmpty() ? QStringList() : QStringList{evento});
}

// Ctrl with a digit presses the toolbar button of that number, and 0 stands for button 10. Ctrl
// and Shift together match no command, although F7 and S each have one with a single modifier.
INSTANTIATE_TEST_SUITE_P(
    PorBanderas, Teclas,
    ::testing::Values(
        TeclaCase{"F6_anula", F(6), Qt::NoModifier, "ue_anular", false},
        TeclaCase{"F7_aplica_plantilla", F(7), Qt::NoModifier, "ue_plantilla_aplicar", true},
        TeclaCase{"F11_salva", F(11), Qt::NoModifier, "ue_salvar", false},
        TeclaCase{"F12_imprime", F(12), Qt::NoModifier, "ue_imprimir", false},
        TeclaCase{"Mayus_F7_guarda_plantilla", F(7), Qt::ShiftModifier, "ue_plantilla_guardar",
                  true},
        TeclaCase{"Mayus_F6_nada", F(6), Qt::ShiftModifier, "", false},
        TeclaCase{"Ctrl_B_version", 'B', Qt::ControlModifier, "ue_cambio_version_cxx", true},
        TeclaCase{"Ctrl_AvPag_proximo", rt::vk::PageDown, Qt::ControlModifier,
                  "ue_documento_proximo", true},
        TeclaCase{"Ctrl_RePag_anterior", rt::vk::PageUp, Qt::ControlModifier,
                  "ue_documento_anterior", true},
        TeclaCase{"Ctrl_Q_cierra", 'Q', Qt::ControlModifier, "ue_cerrar", false},
        TeclaCase{"Ctrl_S_salva", 'S', Qt::ControlModifier, "ue_salvar", false},
        TeclaCase{"Ctrl_F_fel", 'F', Qt::ControlModifier, "ue_fel", true},
        TeclaCase{"Ctrl_1_boton_salvar", '1', Qt::ControlModifier, "ue_salvar", true},
        TeclaCase{"Ctrl_9_boton_9", '9', Qt::ControlModifier, "ue_imprimir2", true},
        TeclaCase{"Ctrl_0_boton_10", '0', Qt::ControlModifier, "ue_imprimir", true},
        TeclaCase{"Ctrl_Mayus_F7_nada", F(7), Qt::ControlModifier | Qt::ShiftModifier, "", false},
        TeclaCase{"Ctrl_Mayus_S_nada", 'S', Qt::ControlModifier | Qt::ShiftModifier, "", false},
        TeclaCase{"F9_tipo_de_documento", F(9), Qt::NoModifier, "ue_seleccionar_documento",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Diario, UnBotonDeshabilitadoNoSePulsa) {
    ASSERT_TRUE(preparar());
    registrar("ue_imprimir");
    // Button 10 is the one behind Ctrl+0, which prints in the table above; disabled, it must
    // ignore the key as it would a click.
    w->uo_botones->uf_deshabilitar_boton(10);
    w->dw_2->triggerEvent("ue_agregar_fila");
    rt::test::processPosted();
    en(1, "descripcion");
    tecla('0', Qt::ControlModifier);
    rt::test::processPosted();
    EXPECT_TRUE(corridos.isEmpty());
}

TEST_F(Diario, CtrlMenosGrisBorraLaLineaConCualquierBandera) {
    ASSERT_TRUE(preparar());
    agregarLinea("610103001", "100.00", nullptr);
    agregarLinea("110102001", nullptr, "100.00");
    w->is_bandera_edicion = "M";
    // Queued for the keyboard's question. The line belongs to this session, so one yes is enough.
    opcion(1);
    en(2, "descripcion");
    // Shift is held as well, and the grey minus must still delete.
    tecla(rt::vk::Subtract, Qt::ControlModifier | Qt::ShiftModifier);
    rt::test::processPosted();
    // The key itself switches the flag from "M" to "T", so the deletion takes the keyboard's path
    // whatever the flag was.
    EXPECT_EQ(w->is_bandera_edicion, "T");
    ASSERT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_EQ(item(1, "cuenta"), "610103001");
}

TEST_F(Diario, CtrlF1MuestraLaIntegracionSoloCuandoLaHay) {
    ASSERT_TRUE(preparar());
    agregarLinea("610103001", "100.00", nullptr);
    en(1, "descripcion");
    tecla(F(1), Qt::ControlModifier);
    // A line without an integration key gives no box, not an empty one.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    w->dw_2->setItem(1, "idf_master_integracion", rt::Value("MI-77"));
    dialogs.answer("Master Integracion");
    tecla(F(1), Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last()->text, "MI-77");
}

TEST_F(Diario, F2EnCuentaEligeLaCuentaYSoloAhi) {
    ASSERT_TRUE(preparar());
    w->dw_2->triggerEvent("ue_agregar_fila");
    rt::test::processPosted();
    en(1, "descripcion");
    // A count taken before the key, since the fixture may have opened windows earlier.
    const auto abiertas = responses.opened().size();
    tecla(F(2));
    EXPECT_EQ(responses.opened().size(), abiertas);
    responses.on("w_seleccion_cuenta", [](rt::Window* v) { rt::closeWithReturn(v, rt::Value("")); });
    en(1, "cuenta");
    tecla(F(2));
    rt::test::processPosted();
    EXPECT_EQ(item(1, "cuenta"), "(null)");
    // Replaces the first reply, so the same key now brings back a code.
    responses.on("w_seleccion_cuenta",
                 [](rt::Window* v) { rt::closeWithReturn(v, rt::Value("610103001")); });
    tecla(F(2));
    EXPECT_EQ(item(1, "cuenta"), "610103001");
    EXPECT_EQ(item(1, "cuenta_contable"), "(null)"); // validated after the key
    rt::test::processPosted();
    // The key of the account appears once the posted validation has run, the same as for a typed
    // code.
    EXPECT_EQ(item(1, "cuenta_contable"), cuenta("610103001"));
}

// F4 and grey plus start a new document unless the header holds unsaved changes.
TEST_F(Diario, F4IniciaOtroDocumentoSoloSinCambiosPendientes) {
    ASSERT_TRUE(preparar());
    agregarLinea("610103001", "100.00", nullptr);
    // The refusal must come from the pending document, so its reply is queued before the key.
    dialogs.answer("Por favor grabe o elimine para poder agregar una fila");
    w->is_bandera_edicion = "M";
    en(1, "descripcion");
    tecla(F(4));
    rt::test::processPosted();
    EXPECT_EQ(dialogs.last() ? dialogs.last()->title : QString(), "Error");
    // A refused key changes nothing, not even the edit flag, which would otherwise decide how the
    // next deletion asks its questions.
    EXPECT_EQ(w->is_bandera_edicion, "M");
    EXPECT_EQ(w->dw_2->rowCount(), 1);

    // An untouched new header: a new document after the key.
    w->triggerEvent("ue_limpiar");
    // Clearing first leaves a header without edits, and that is the condition for the key to go
    // ahead.
    w->triggerEvent("ue_nuevo");
    rt::test::processPosted();
    const QString antes = texto(w->dw_1->getItem(1, "id_documento_contable"));
    w->dw_2->triggerEvent("ue_agregar_fila");
    rt::test::processPosted();
    en(1, "descripcion");
    tecla(rt::vk::Add);
    // The flag changes at once, but the document does not: replacing the rows is posted, so the
    // key press ends on the line it started from.
    EXPECT_EQ(w->is_bandera_edicion, "T");
    EXPECT_EQ(texto(w->dw_1->getItem(1, "id_documento_contable")), antes);
    rt::test::processPosted();
    // A different key shows that a new document took the place of the old one, and did not just
    // empty it.
    EXPECT_NE(texto(w->dw_1->getItem(1, "id_documento_contable")), antes);
    EXPECT_EQ(w->dw_2->rowCount(), 0);
}

struct EnterCase {
    const char* name;
    const char* columna;
    const char* escrito;
    const char* debe_antes;    // nullptr: null
    const char* cantidad_antes;
    // Whether the line under test is the last one. Enter on an amount opens a new line from there,
    // and elsewhere moves on.
    bool ultima;
    // Null in the cases that are about movement; the amounts are then not compared.
    const char* debe;          // expected afterwards
    const char* cantidad;
    const char* columna_despues;
    long filas;
};

class Enter : public Diario, public ::testing::WithParamInterface<EnterCase> {};

// Enter moves along the line like Tab, but on an amount of the last line it opens the next one.
// Posted work runs before the checks, because the new line and the cursor may arrive after the
// key.
TEST_P(Enter, RecorreLaLineaYAbreLaSiguiente) {
    const EnterCase& c = GetParam();
    ASSERT_TRUE(preparar());
    const auto valor = [](const char* t) {
        return t ? rt::Value(*rt::Decimal::parse(QString::fromLatin1(t)))
                 : rt::Value::null(rt::Value::Type::Decimal);
    };
    agregarLinea("610103001", nullptr, nullptr);
    w->dw_2->setItem(1, "debe", valor(c.debe_antes));
    // When debe starts out null the line carries a credit of 200.00, which a debit typed over it
    // has to replace.
    w->dw_2->setItem(1, "haber", valor(c.debe_antes ? nullptr : "200.00"));
    w->dw_2->setItem(1, "cantidad", valor(c.cantidad_antes));
    // Gives the cursor somewhere to go, so that the line under test is no longer the last.
    if (!c.ultima)
        agregarLinea("110102001", nullptr, "100.00");
    const long antes = w->dw_2->rowCount();
    rt::test::processPosted();
    en(1, QString::fromLatin1(c.columna), QString::fromLatin1(c.escrito));
    tecla(rt::vk::Enter);
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->rowCount(), antes + c.filas);
    if (c.filas) {
        // When a line was opened, the cursor must be on it and not on the line just finished.
        EXPECT_EQ(w->dw_2->getRow(), w->dw_2->rowCount());
    } else {
        // A Tab out of the last column goes on to the next line's account.
        EXPECT_EQ(w->dw_2->getRow(), QString(c.columna) == "haber" ? 2 : 1);
        EXPECT_EQ(w->dw_2->getColumnName(), c.columna_despues);
    }
    // For debe_sobre_linea_con_monto, typing 150 over a credit of 200.00 turns cantidad from
    // -200.00 into 150.00.
    if (c.debe) {
        EXPECT_EQ(importe(1, "debe"), c.debe);
        EXPECT_EQ(importe(1, "cantidad"), c.cantidad);
    }
}

// On the last line a filled debe goes straight to a new line without stopping at haber. An empty
// haber there opens one too, so Enter alone is enough to go on.
INSTANTIATE_TEST_SUITE_P(
    Casos, Enter,
    ::testing::Values(
        EnterCase{"en_cuenta_avanza", "cuenta", "610103001", nullptr, nullptr, true, nullptr,
                  nullptr, "descripcion", 0},
        EnterCase{"en_descripcion_avanza", "descripcion", "Texto", nullptr, nullptr, true,
                  nullptr, nullptr, "debe", 0},
        EnterCase{"debe_vaciado_queda_nulo", "debe", "", "150.00", "150.00", false, "(null)",
                  "150.00", "haber", 0},
        EnterCase{"debe_sobre_linea_con_monto", "debe", "150", nullptr, "-200.00", false,
                  "150.00", "150.00", "haber", 0},
        EnterCase{"debe_en_la_ultima_abre_linea", "debe", "150", nullptr, "0.00", true,
                  "150.00", "150.00", "", 1},
        EnterCase{"haber_en_la_ultima_abre_linea", "haber", "80", nullptr, nullptr, true,
                  nullptr, nullptr, "", 1},
        EnterCase{"haber_vacio_en_la_ultima_abre_linea", "haber", "", nullptr, nullptr, true,
                  nullptr, nullptr, "", 1},
        EnterCase{"haber_en_otra_avanza", "haber", "80", nullptr, nullptr, false, nullptr,
                  nullptr, "cuenta", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct F5Case {
    const char* name;
    const char* otra_debe; // the other line's amount: debe, else haber
    const char* otra_haber;
    // Where the cursor is when the key is pressed; outside the two amount columns F5 must write
    // nothing.
    const char* columna;
    Qt::KeyboardModifiers mods;
    const char* lado;      // "" nothing written
    const char* monto;
};

class F5 : public Diario, public ::testing::WithParamInterface<F5Case> {};

// F5 writes what is needed to close the entry, on whichever side is short; with Shift it writes
// the header's value in the column where the cursor is.
TEST_P(F5, PoneElMontoDelLadoQueToca) {
    const F5Case& c = GetParam();
    ASSERT_TRUE(preparar());
    // Negative on purpose: Shift+F5 has to write 310.25, without the sign.
    w->dw_1->setItem(1, "valor", rt::Value(*rt::Decimal::parse("-310.25")));
    agregarLinea("610103001", c.otra_debe, c.otra_haber);
    const long f = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    rt::test::processPosted();
    en(f, QString::fromLatin1(c.columna));
    tecla(F(5), c.mods);
    rt::test::processPosted();
    const QString lado = QString::fromLatin1(c.lado);
    if (lado.isEmpty()) {
        EXPECT_EQ(importe(f, "debe"), "(null)");
        EXPECT_EQ(importe(f, "haber"), "(null)");
        return;
    }
    // The cursor follows the amount to the side where it was written, which may not be the one it
    // started from.
    EXPECT_EQ(w->dw_2->getColumnName(), lado);
    EXPECT_EQ(w->dw_2->getText(), c.monto);
    EXPECT_EQ(importe(f, c.lado), c.monto);
    EXPECT_EQ(importe(f, lado == "debe" ? "haber" : "debe"), "(null)");
    // A credit has a negative quantity, so 125.50 in haber expects -125.50. Zero takes no sign.
    const QString signo = lado == "haber" && QString(c.monto) != "0.00" ? "-" : "";
    EXPECT_EQ(importe(f, "cantidad"), signo + c.monto);
}

// With an open debit of 125.50 the cursor is in debe, yet the amount goes to haber. When the entry
// is already balanced there is no short side, and 0.00 is written in debe.
INSTANTIATE_TEST_SUITE_P(
    Casos, F5,
    ::testing::Values(
        F5Case{"cargo_abierto_va_al_haber", "125.50", nullptr, "debe", Qt::NoModifier, "haber",
               "125.50"},
        F5Case{"abono_abierto_va_al_debe", nullptr, "80.00", "haber", Qt::NoModifier, "debe",
               "80.00"},
        F5Case{"cuadrado_pone_cero_en_debe", "0.00", nullptr, "debe", Qt::NoModifier, "debe",
               "0.00"},
        F5Case{"en_cuenta_nada", "125.50", nullptr, "cuenta", Qt::NoModifier, "", ""},
        F5Case{"en_descripcion_nada", "125.50", nullptr, "descripcion", Qt::NoModifier, "", ""},
        F5Case{"mayus_escribe_el_valor", "125.50", nullptr, "debe", Qt::ShiftModifier, "debe",
               "310.25"},
        F5Case{"mayus_en_haber", "125.50", nullptr, "haber", Qt::ShiftModifier, "haber",
               "310.25"},
        F5Case{"mayus_en_descripcion_nada", "125.50", nullptr, "descripcion", Qt::ShiftModifier,
               "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys test the earlier-session lock before they write an amount.
TEST_F(Diario, LasTeclasRespetanElBloqueoDeSesionesAnteriores) {
    ASSERT_TRUE(preparar());
    w->is_bloqueo_sesiones = "1";
    agregarLinea("610103001", "100.00", nullptr);
    agregarLinea("110102001", nullptr, "40.00");
    // Only the second line belongs to an earlier session, so the lock is tested for the current
    // line and not for the journal as a whole.
    w->dw_2->setItem(2, "marca_de_tiempo", rt::Value("2401010000000.000"));
    rt::test::processPosted();
    const QString bloqueo = "no permite modificaciones una vez que se grabó";
    dialogs.answer(bloqueo);
    en(2, "haber");
    // The debit of 100.00 and the credit of 40.00 leave the entry open, so F5 does have an amount
    // to write and it is the lock that stops it.
    tecla(F(5));
    rt::test::processPosted();
    EXPECT_EQ(importe(2, "haber"), "40.00");
    EXPECT_EQ(importe(2, "debe"), "(null)");
    EXPECT_EQ(dialogs.count(bloqueo), 1);
    dialogs.answer(bloqueo);
    tecla(F(5), Qt::ShiftModifier);
    rt::test::processPosted();
    EXPECT_EQ(importe(2, "haber"), "40.00");
    // The count runs on from the first key, so 2 means one message for each.
    EXPECT_EQ(dialogs.count(bloqueo), 2);
}

// --- end to end -------------------------------------------------------------------------------

TEST_F(Diario, UnAsientoTecleadoSinRatonSeGuardaYSeRecupera) {
    ASSERT_TRUE(preparar("Alquiler de julio"));
    w->dw_2->setFocus();
    // Entering the empty journal provides the first line, so the entry can be typed without adding
    // one by hand.
    w->dw_2->triggerEvent("getfocus");
    rt::test::processPosted();
    ASSERT_EQ(w->dw_2->rowCount(), 1);
    ASSERT_EQ(w->dw_2->getColumnName(), "cuenta");
    // One cell as a user fills it: text, Enter, and then the posted work that validates it and
    // moves the cursor.
    const auto escribir = [this](const QString& t) {
        w->dw_2->setText(t);
        tecla(rt::vk::Enter);
        rt::test::processPosted();
    };
    escribir("610103001");
    ASSERT_EQ(w->dw_2->getColumnName(), "descripcion");
    escribir("Alquiler de julio");
    ASSERT_EQ(w->dw_2->getColumnName(), "debe");
    escribir("1500");
    // The amount on the last line opened the second one, which the next steps fill in.
    ASSERT_EQ(w->dw_2->rowCount(), 2);
    EXPECT_EQ(importe(1, "cantidad"), "1500.00");
    w->dw_2->setColumn("cuenta");
    escribir("110102001");
    escribir("Pago");
    escribir("");  // debe empty: on to haber
    ASSERT_EQ(w->dw_2->getColumnName(), "haber");
    // The first line's debit of 1500.00 is the whole difference, so F5 writes exactly that as the
    // credit.
    tecla(F(5));
    EXPECT_EQ(importe(2, "haber"), "1500.00");
    // F11 posts the save, so the database can only be checked after the posted work has run.
    tecla(F(11));
    rt::test::processPosted();
    const QString id = texto(w->dw_1->getItem(1, "id_documento_contable"));
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {id}),
              2);
    // The header no longer counts as changed, so the next new document would not be refused.
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::NotModified);
    // The window is emptied before loading, so the rows compared below come from the database and
    // not from what was typed.
    w->triggerEvent("ue_limpiar");
    ASSERT_EQ(w->wf_cargar_documento(id), 1);
    ASSERT_EQ(w->dw_2->rowCount(), 2);
    QStringList lineas;
    for (long i = 1; i <= 2; ++i)
        lineas << item(i, "cuenta") + " " + importe(i, "debe") + " " + importe(i, "haber") + " " +
                      importe(i, "cantidad");
    // The order in which the lines load is not part of this test; sorting puts 110102001 ahead of
    // 610103001.
    lineas.sort();
    EXPECT_EQ(lineas, (QStringList{"110102001 (null) 1500.00 -1500.00",
                                   "610103001 1500.00 (null) 1500.00"}));
}

// --- the companion windows ------------------------------------------------------------------------

TEST_F(Diario, LosClicsAbrenLaConsultaYLosRelacionados) {
    ASSERT_TRUE(preparar());
    agregarLinea("610103001", "100.00", nullptr);
    agregarLinea("610103001", "50.00", nullptr);
    agregarLinea("110102001", nullptr, "150.00");
    QStringList resumen;
    const auto abiertas = responses.opened().size();
    // Runs when the consultation opens. It has to copy the rows out and then close the window,
    // because they are gone afterwards.
    responses.on("w_consulta_detalle_contable", [&resumen](rt::Window* v) {
        rt::DataWindow* d = static_cast<w_consulta_detalle_contable*>(v)->dw_1;
        for (long i = 1; i <= d->rowCount(); ++i)
                resumen << texto(d->getItem(i, "cuenta")) + " " + monto(d->getItem(i, "debe")) +
                               " " + monto(d->getItem(i, "haber"));
        rt::close(v);
    });
    // A plain click on the computed field opens nothing; with Shift it opens the consultation.
    w->dw_2->triggerEvent("clicked", {rt::Value(0), rt::Value(0), rt::Value(0),
                                      rt::Value("compute_izq"), rt::Value("compute"),
                                      rt::Value("summary")});
    EXPECT_EQ(responses.opened().size(), abiertas);
    // The click event does not carry the modifier, so Shift is really pressed on the widget and
    // released after the event.
    rt::test::keyPress(w->dw_2->widget(), rt::vk::Shift, Qt::ShiftModifier);
    w->dw_2->triggerEvent("clicked", {rt::Value(0), rt::Value(0), rt::Value(2),
                                      rt::Value("compute_der"), rt::Value("compute"),
                                      rt::Value("summary")});
    rt::test::keyRelease(w->dw_2->widget(), rt::vk::Shift);
    // The third argument of the click is the row, and the journal moves to it before the
    // consultation opens.
    EXPECT_EQ(w->dw_2->getRow(), 2);
    ASSERT_EQ(responses.opened().size(), abiertas + 1);
    EXPECT_EQ(responses.opened().last(), "w_consulta_detalle_contable");
    // The consultation adds up by account: the debits of 100.00 and 50.00 on the same code become
    // 150.00, and the side without movement shows 0.00 instead of null.
    EXPECT_EQ(resumen, (QStringList{"610103001 150.00 0.00", "110102001 0.00 150.00"}));

    // The row button opens the related documents with the line's key; row 0 opens nothing.
    QString recibido;
    responses.on("w_documentos_relacionados_detalle", [&recibido](rt::Window* v) {
        // The line's key travels in the message object and is read as the window opens, before
        // anything else can replace it.
        recibido = rt::message().stringParm;
        rt::close(v);
    });
    w->dw_2->triggerEvent("buttonclicked",
                          {rt::Value(0), rt::Value(0), rt::Value("b_relacionados")});
    // Still the one window from before: a button event for row 0 has no line and so no key to pass
    // on.
    EXPECT_EQ(responses.opened().size(), abiertas + 1);
    w->dw_2->triggerEvent("buttonclicked",
                          {rt::Value(3), rt::Value(0), rt::Value("b_relacionados")});
    // Row 3 is not the current row, so the key must come from the row of the button and not from
    // the cursor.
    EXPECT_EQ(recibido, item(3, "id_detalle_de_diario"));
}

} // namespace
