// Journal templates (by NIT and chosen for the type), saving a document as its NIT's template,
// and the copy of another stored document: scaling, rounding to cents, the last line balancing.
#include <gtest/gtest.h>

#include <QMap>

#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "controls/vo_botones_documentos_contables.h"
#include "dialogs/w_seleccion_base.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "tests/documents/encabezado_support.h"

using encabezado_support::EncabezadoTest;

namespace {

// An empty text is a null decimal, which is not the same as "0": the cases use both, a header
// without value and a template worth zero. Other texts must parse, because the result is
// dereferenced unchecked.
rt::Value dec(const QString& t) {
    return t.isEmpty() ? rt::Value::null(rt::Value::Type::Decimal)
                       : rt::Value(*rt::Decimal::parse(t));
}

// Null is shown as "-" and zero as "0.00", so the expected texts tell an empty side of a line from
// a side holding zero. Other amounts get two decimals: 30 becomes "30.00".
QString cifra(const rt::Value& v) {
    return v.isNull() ? QStringLiteral("-")
                      : v.toDecimal().rescaled(2).value_or(rt::Decimal()).toString();
}

// Stored documents and templates are written straight to the database, while present lines and
// commands go through the window. The window must be open before `fuente` is called, because the
// document takes its type and month from it.
class PlantillasTest : public EncabezadoTest {
protected:
    // A stored document of the window's type: value, NIT and lines "code:cantidad" separated by
    // blanks, written straight to the database in that entry order.
    QString fuente(const QString& valor, const QString& nit, const QString& lineas) {
        const QString id = f_nueva_llave(&tr());
        tr().execute("insert into documentos_contables (id_documento_contable, idf_documento, "
                     "idf_periodo_mensual, fecha, descripcion, valor, nit) "
                     "values (?, ?, ?, ?, 'Origen', ?, ?)",
                     {id, w->is_tipo_documento, w->is_id_periodo_mensual, QDate(2024, 7, 15),
                      dec(valor),
                      nit.isEmpty() ? rt::Value::null(rt::Value::Type::String) : rt::Value(nit)});
        // Numbers the lines for their time stamp. An empty `lineas` skips the loop and stores a
        // document without lines, which one of the refusals needs.
        int n = 0;
        for (const QString& l : lineas.split(' ', Qt::SkipEmptyParts)) {
            const QStringList p = l.split(':');
            const rt::Decimal c = *rt::Decimal::parse(p[1]);
            // The sign of the amount chooses the side: 50 gives debe 50 and haber 0, while -40
            // gives debe 0, haber 40 and cantidad -40. Zero falls on the haber side. The stamp
            // pads the counter to three digits, 2407150000001.000 and then 2407150000002.000, so
            // that text order is entry order.
            tr().execute("insert into detalles_de_diario (id_detalle_de_diario, "
                         "idf_documento_contable, idf_cuenta_contable, descripcion, "
                         "descripcion_larga, debe, haber, cantidad, marca_de_tiempo) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {f_nueva_llave(&tr()), id, cuenta(p[0]), "Línea " + p[0],
                          "Larga " + p[0], c.sign() > 0 ? c : rt::Decimal(),
                          c.sign() > 0 ? rt::Decimal() : c.abs(), c,
                          QString("2407150000%1.000").arg(++n, 3, 10, QChar('0'))});
        }
        // Committed so that the document outlives the rollback in `plantillaGuardada` and whatever
        // the program itself rolls back.
        EXPECT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
        return id;
    }
    // A plain insert that replaces nothing, so the tests call it once per NIT. The document must
    // be stored first, as its key is what gets registered.
    void plantillaDe(const QString& nit, const QString& documento) {
        tr().execute("insert into plantillas_nit (idf_empresa, nit, idf_documento_contable) "
                     "values (?, ?, ?)",
                     {demo, nit, documento});
        EXPECT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    }
    // The NIT's template once whatever the program left pending is rolled back.
    QString plantillaGuardada(const QString& nit) {
        tr().rollback();
        const rt::Value v = scalar("select idf_documento_contable from plantillas_nit "
                                   "where idf_empresa = ? and nit = ?",
                                   {demo, nit});
        // "(ninguna)" stands for no template, a text that cannot be mistaken for a key in the
        // comparison. The key is trimmed to compare equal to the one `f_nueva_llave` returned.
        return v.isNull() ? QStringLiteral("(ninguna)") : v.toString().trimmed();
    }
    // The journal as "code debe haber cantidad" per line.
    QStringList diario() {
        // Typed lines and generated ones can be told apart in the result: a typed debit of 10
        // reads "10.00 0.00 10.00", because `presentes` enters a zero on the other side, while a
        // generated one reads "10.00 - 10.00".
        QStringList r;
        // Rows are counted from 1, so the last one is rowCount itself.
        for (long f = 1; f <= w->dw_2->rowCount(); ++f)
            r << w->dw_2->getItem(f, "cuenta").toString().trimmed() + " " +
                     cifra(w->dw_2->getItem(f, "debe")) + " " +
                     cifra(w->dw_2->getItem(f, "haber")) + " " +
                     cifra(w->dw_2->getItem(f, "cantidad"));
        return r;
    }
    // Present lines "code:cantidad" typed into the journal before the command.
    void presentes(const QString& lineas) {
        // A positive amount is typed as debe with "0" as haber, and a negative one the other way
        // round. An empty text adds no line.
        for (const QString& l : lineas.split(' ', Qt::SkipEmptyParts)) {
            const QStringList p = l.split(':');
            const rt::Decimal c = *rt::Decimal::parse(p[1]);
            const QString d = c.sign() > 0 ? c.toString() : QString();
            const QString h = c.sign() > 0 ? QString() : c.abs().toString();
            // The buffers behind qPrintable live until the end of this full expression, which
            // covers the call. Keeping the pointers in variables first would leave them dangling.
            agregarLinea(p[0], c.sign() > 0 ? qPrintable(d) : "0",
                         c.sign() > 0 ? "0" : qPrintable(h));
        }
    }
    // The chooser answers `id` and records the parameter it was opened with.
    void elegir(const QString& clase, const QString& id) {
        // The handler runs later, when the program opens a window of that class, so `id` is
        // captured by copy. The class must derive from w_seleccion_base for the cast to hold. An
        // empty `id` plays the user who closes the chooser without choosing.
        responses.on(clase, [this, id](rt::Window* v) {
            parametro = static_cast<w_seleccion_base*>(v)->parametro();
            rt::closeWithReturn(v, rt::Value(id));
        });
    }
    // Empty until a chooser has been opened, so comparing it with the document type also proves
    // that the chooser was shown.
    QString parametro;
};

// --- applying a template: scale, rounding, skipped accounts, balancing ------------------------------

struct EscalaCase {
    // Suffix of the test's name: unique, and without blanks or hyphens.
    const char* name;
    const char* valor;           // the header's value ("" null)
    const char* valorPlantilla;  // the template document's value
    const char* plantilla;       // its lines
    const char* presentes;       // lines already in the journal
    const char* esperado;        // the journal afterwards, lines separated by "|"
};

class EscalaDePlantilla : public PlantillasTest, public ::testing::WithParamInterface<EscalaCase> {};

// The amounts are scaled by the header's value over the template's: 250 over 1000 turns 300 into
// 75.00. The last line is then set to whatever balances the journal, lines typed beforehand
// included.
TEST_P(EscalaDePlantilla, AgregaLasLineasEscaladasYCuadraLaUltima) {
    const EscalaCase& c = GetParam();
    ASSERT_TRUE(nuevo("PD"));
    const QString id = fuente(c.valorPlantilla, "111-1", c.plantilla);
    plantillaDe("111-1", id);
    w->dw_1->setItem(1, "nit", rt::Value(QString("111-1")));
    w->dw_1->setItem(1, "valor", dec(c.valor));
    // Typed before the command, because the lines already in the journal decide which accounts are
    // skipped and what the last line has to balance.
    presentes(c.presentes);
    opcion(1);
    w->triggerEvent("ue_plantilla_aplicar_nit");
    // Comparing whole lists proves that the question was asked exactly once, with button 2 as the
    // default. `opcion(1)` answered it with yes.
    EXPECT_EQ(preguntas, QStringList{"Sobre aplicar la plantilla. ¿Está seguro que desea hacerlo?"});
    EXPECT_EQ(opciones_por_defecto, QList<int>{2});
    EXPECT_EQ(diario().join('|'), QString::fromUtf8(c.esperado));
}

// In the first case the factor is 0.3333, so 50 becomes 16.665. The -100 would scale to -33.33,
// but the two debits already add up to 33.34 and the last line follows them. A null header value
// or a template worth zero gives no usable factor, and the amounts are copied unchanged. In
// "cuenta_repetida" the second 50 is skipped, so the credit is 50.00 and not the 100 of the
// template.
INSTANTIATE_TEST_SUITE_P(
    Casos, EscalaDePlantilla,
    ::testing::Values(
        // 16.665 rounds to 16.67 twice; the credit takes the cent left over.
        EscalaCase{"ejemplo_33_33", "33.33", "100",
                   "110101001:50 110101002:50 110102001:-100", "",
                   "110101001 16.67 - 16.67|110101002 16.67 - 16.67|110102001 - 33.34 -33.34"},
        EscalaCase{"un_cuarto", "250", "1000", "110101001:300 110101002:100 110102001:-400", "",
                   "110101001 75.00 - 75.00|110101002 25.00 - 25.00|110102001 - 100.00 -100.00"},
        EscalaCase{"valor_nulo_copia_igual", "", "1000", "110101001:300 110102001:-300", "",
                   "110101001 300.00 - 300.00|110102001 - 300.00 -300.00"},
        EscalaCase{"plantilla_en_cero_copia_igual", "250", "0", "110101001:300 110102001:-300",
                   "", "110101001 300.00 - 300.00|110102001 - 300.00 -300.00"},
        // The last template line falls on a present account: no line, no balancing.
        EscalaCase{"cuenta_presente_sin_cuadrar", "", "100", "110101001:40 110102001:-40",
                   "110102001:10",
                   "110102001 10.00 0.00 10.00|110101001 40.00 - 40.00"},
        EscalaCase{"presente_en_medio_se_salta", "", "100",
                   "110101001:40 110101002:60 110102001:-100", "110101002:60",
                   "110101002 60.00 0.00 60.00|110101001 40.00 - 40.00|110102001 - 100.00 -100.00"},
        // A single line is also the last: it balances the lines already there, on one side.
        EscalaCase{"una_linea_cuadra_lo_presente", "", "100", "110102001:-100", "110101001:30",
                   "110101001 30.00 0.00 30.00|110102001 - 30.00 -30.00"},
        // Two template lines on one account: the second finds the first.
        EscalaCase{"cuenta_repetida", "", "100", "110101001:50 110101001:50 110102001:-100", "",
                   "110101001 50.00 - 50.00|110102001 - 50.00 -50.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The apostrophe in the NIT checks that it reaches the database intact: pasted as it is into an
// SQL text, it would end the literal early.
TEST_F(PlantillasTest, LasLineasTomanLaDescripcionDelEncabezadoYLaCuentaDeLaPlantilla) {
    ASSERT_TRUE(nuevo("PD"));
    const QString id = fuente("100", "O'NEIL-1", "110101001:100 110102001:-100");
    plantillaDe("O'NEIL-1", id);
    w->dw_1->setItem(1, "nit", rt::Value(QString("O'NEIL-1")));
    w->dw_1->setItem(1, "descripcion", rt::Value(QString("Pago de luz")));
    opcion(1);
    w->triggerEvent("ue_plantilla_aplicar");
    ASSERT_EQ(w->dw_2->rowCount(), 2);
    // The expected description is asked of the window itself, so the test follows the window's
    // rule for composing it. What matters is that it does not come from the template, whose line
    // says "Línea 110101001"; the long description below does come from there.
    EXPECT_EQ(w->dw_2->getItem(1, "descripcion").toString(),
              w->wf_descripcion_de_linea("O'NEIL-1", 2));
    EXPECT_EQ(w->dw_2->getItem(1, "descripcion_larga").toString(), "Larga 110101001");
    EXPECT_EQ(w->dw_2->getItem(2, "cuenta_contable").toString().trimmed(), cuenta("110102001"));
    EXPECT_EQ(w->dw_2->getItem(2, "nombre_de_la_cuenta").toString().trimmed(),
              "Bancos cuenta monetaria GTQ");
    // The confirmation answered through `opcion` is recorded in `preguntas` and not in `dialogs`,
    // so this line checks that no message about the template was shown besides it.
    EXPECT_FALSE(dialogs.wasShown("plantilla"));
}

// --- the value being typed into `valor` --------------------------------------------------------------

struct EscritoCase {
    // `escrito` is left in the edit field, and `debe` is the amount expected on both sides of the
    // resulting entry.
    const char* name;
    const char* escrito;
    const char* debe;
};

class ValorEscrito : public PlantillasTest, public ::testing::WithParamInterface<EscritoCase> {};

TEST_P(ValorEscrito, CuentaSoloUnNumeroPositivoDistinto) {
    ASSERT_TRUE(nuevo("PD"));
    const QString id = fuente("100", "111-1", "110101001:100 110102001:-100");
    plantillaDe("111-1", id);
    w->dw_1->setItem(1, "nit", rt::Value(QString("111-1")));
    w->dw_1->setItem(1, "valor", dec("200"));
    // `setText` takes no row or column: it writes into the cell being edited, so the current row
    // and column must be set first. The item keeps its 200 while the text waits to be accepted,
    // which is the state under test.
    w->dw_1->setRow(1);
    w->dw_1->setColumn("valor");
    ASSERT_EQ(w->dw_1->setText(GetParam().escrito), 1);
    opcion(1);
    w->triggerEvent("ue_plantilla_aplicar_nit");
    ASSERT_EQ(w->dw_2->rowCount(), 2);
    EXPECT_EQ(cifra(w->dw_2->getItem(1, "debe")), GetParam().debe);
    // Compared with the same figure as the debit, so the entry must also balance.
    EXPECT_EQ(cifra(w->dw_2->getItem(2, "haber")), GetParam().debe);
}

INSTANTIATE_TEST_SUITE_P(Casos, ValorEscrito,
                         ::testing::Values(EscritoCase{"quinientos", "500", "500.00"},
                                           EscritoCase{"cero_usa_el_guardado", "0", "200.00"},
                                           EscritoCase{"negativo_usa_el_guardado", "-5", "200.00"},
                                           EscritoCase{"texto_usa_el_guardado", "abc", "200.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- applying: refusals leave the journal as it was -----------------------------------------------

struct RechazoCase {
    // The case describes the header's NIT, what is prepared around it and the message expected.
    // Where the message is empty, the command is expected to give up without showing one.
    const char* name;
    const char* nit;
    int preparar; // 0 no template, 1 template deleted meanwhile, 2 template without lines,
                  // 3 answer "No", 4 by type, chooser closed
    const char* mensaje; // "" none
};

class RechazoDePlantilla : public PlantillasTest,
                           public ::testing::WithParamInterface<RechazoCase> {};

// The ways of refusing share one outcome: -1 as the result and the journal exactly as typed.
TEST_P(RechazoDePlantilla, NoTocaElDiario) {
    const RechazoCase& c = GetParam();
    ASSERT_TRUE(nuevo("PD"));
    // A header without NIT holds null and not an empty text, so the empty string of the table is
    // translated here.
    w->dw_1->setItem(1, "nit", c.nit[0] ? rt::Value(QString::fromUtf8(c.nit))
                                        : rt::Value::null(rt::Value::Type::String));
    // The line is left unbalanced on purpose: a command that went as far as adding or balancing
    // lines would change it or add to it.
    presentes("110101001:5");
    if (c.preparar == 1) {
        // The document has to exist while it is registered, so it is deleted afterwards. The user
        // then gets the same message as for a NIT that has no template at all.
        const QString id = fuente("100", c.nit, "110101002:1 110102001:-1");
        plantillaDe(c.nit, id);
        tr().execute("delete from documentos_contables where id_documento_contable = ?", {id});
        ASSERT_TRUE(tr().commit());
    } else if (c.preparar == 2) {
        plantillaDe(c.nit, fuente("100", c.nit, ""));
    } else if (c.preparar == 3) {
        plantillaDe(c.nit, fuente("100", c.nit, "110101002:1 110102001:-1"));
        // The template is valid here and the refusal is the user's own, so this is the case that
        // scripts an answer to the confirmation.
        opcion(2);
    } else if (c.preparar == 4) {
        elegir("w_seleccion_de_plantilla", "");
    }
    // An answer is prepared just for the cases that expect a message; for the others the count of
    // shown dialogs below must be zero.
    if (c.mensaje[0])
        dialogs.answer(QString::fromUtf8(c.mensaje));
    // The mode is read without regard to case.
    EXPECT_EQ(w->wf_aplicar_plantilla(c.preparar == 4 ? "TIPODOCUMENTO" : "nit"), -1);
    EXPECT_EQ(diario(), QStringList{"110101001 5.00 0.00 5.00"});
    // The confirmation question is not counted here, which is why the case answered "No" expects
    // zero.
    EXPECT_EQ(dialogs.shown().size(), c.mensaje[0] ? 1 : 0);
    if (c.preparar == 4)
        EXPECT_EQ(parametro, w->is_tipo_documento);
}

// "sin_nit" and "elegidor_cerrado" both have an empty NIT, yet only the first complains about it:
// applying by document type does not need one. The apostrophe in 333'3 must come back unchanged in
// the message.
INSTANTIATE_TEST_SUITE_P(
    Casos, RechazoDePlantilla,
    ::testing::Values(
        RechazoCase{"sin_nit", "", 0,
                    "No puedo aplicar plantilla para documentos cuando no se ha ingresado el NIT"},
        RechazoCase{"nit_sin_plantilla", "222-2", 0, "No encuentro plantilla para el NIT [222-2]"},
        RechazoCase{"plantilla_borrada", "333'3", 1, "No encuentro plantilla para el NIT [333'3]"},
        RechazoCase{"plantilla_sin_lineas", "444-4", 2, "El documento plantilla no tiene detalles"},
        RechazoCase{"respuesta_no", "555-5", 3, ""},
        RechazoCase{"elegidor_cerrado", "", 4, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The document is not registered in plantillas_nit and the header has no NIT: what the chooser
// returns is applied directly. The value 50 over 100 halves the lines.
TEST_F(PlantillasTest, PorTipoDeDocumentoAplicaLaElegidaSinNit) {
    ASSERT_TRUE(nuevo("PD"));
    const QString id = fuente("100", "999-9", "110101001:100 110102001:-100");
    elegir("w_seleccion_de_plantilla", id);
    opcion(1);
    w->dw_1->setItem(1, "valor", dec("50"));
    w->triggerEvent("ue_plantilla_aplicar_tipodocumento");
    EXPECT_EQ(parametro, w->is_tipo_documento);
    EXPECT_EQ(diario(), (QStringList{"110101001 50.00 - 50.00", "110102001 - 50.00 -50.00"}));
}

// --- saving a document as its NIT's template -------------------------------------------------------

struct GuardarCase {
    // One row of the matrix: the state of the document and of its NIT, the user's answer, and what
    // must remain in the database.
    const char* name;
    const char* nit;     // of the stored document ("" none)
    bool nuevo;          // a document never stored
    bool anterior;       // the NIT already has another template
    int respuesta;       // to the replacement question
    bool borrado;        // the document is deleted by another user meanwhile
    const char* mensaje; // the message shown; "" none
    const char* queda;   // the NIT's template afterwards: "este", "anterior", "ninguna"
};

class GuardarPlantilla : public PlantillasTest, public ::testing::WithParamInterface<GuardarCase> {};

// The preparation follows the order of a real session: an earlier template is registered, the
// document is loaded in the window, and then another user may delete it. Only after that are the
// answers scripted and the command triggered.
TEST_P(GuardarPlantilla, MensajeYRegistroConfirmado) {
    const GuardarCase& c = GetParam();
    ASSERT_NE(abrir(), nullptr);
    const QString nit = QString::fromUtf8(c.nit);
    const QString anterior = c.anterior ? fuente("10", nit, "110101001:1 110102001:-1") : QString();
    if (c.anterior)
        plantillaDe(nit, anterior);
    const QString este = fuente("100", nit, "110101001:100 110102001:-100");
    // `este` is stored with the same NIT but not loaded here, so the window holds a document that
    // is not in the database. The command must refuse it and not pick up the stored one.
    if (c.nuevo) {
        nuevoDocumento();
        w->dw_1->setItem(1, "nit", rt::Value(nit));
    } else {
        w->wf_cargar_documento(este);
        ASSERT_EQ(w->dw_1->rowCount(), 1);
        // Unsaved edits of a stored document do not stop it.
        w->dw_1->setItem(1, "descripcion", rt::Value(QString("Editado")));
    }
    // Deleted after loading, so the window goes on showing a document whose row is gone and the
    // failure surfaces when the template is written.
    if (c.borrado) {
        tr().execute("delete from documentos_contables where id_documento_contable = ?", {este});
        ASSERT_TRUE(tr().commit());
    }
    if (c.anterior)
        opcion(c.respuesta);
    if (c.mensaje[0])
        dialogs.answer(QString::fromUtf8(c.mensaje));
    w->triggerEvent("ue_plantilla_guardar");
    if (c.anterior) {
        // Stops here if no question was asked, because the lines below read element 0.
        ASSERT_EQ(preguntas.size(), 1);
        EXPECT_EQ(preguntas[0], "Ha solicitado mantener este documento como plantilla, pero ya "
                                "tiene otro definido. ¿Está seguro que este documento se "
                                "convertirá en la plantilla de [" + nit + "]");
        EXPECT_EQ(opciones_por_defecto[0], 2);
    }
    if (c.mensaje[0]) {
        const QString mensaje = QString::fromUtf8(c.mensaje);
        ASSERT_EQ(dialogs.shown().size(), 1);
        // "Mensaje" is the title of the two refusals that come before anything is written, a
        // document never stored and one without NIT. The other outcomes with a message, successes
        // and database failures alike, are titled "Alerta".
        const QString titulo = c.anterior || c.borrado || QString(c.queda) == "este"
                                   ? "Alerta" : "Mensaje";
        EXPECT_EQ(dialogs.shown()[0].title, titulo);
        // A failure carries the database's text after the fixed words.
        if (c.borrado)
            EXPECT_TRUE(dialogs.shown()[0].text.startsWith(mensaje) &&
                        dialogs.shown()[0].text.size() > mensaje.size())
                << qPrintable(dialogs.shown()[0].text);
        else
            EXPECT_EQ(dialogs.shown()[0].text, mensaje);
    } else {
        // Reached by "reemplazo_no": declining the replacement ends without a further message.
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    // Keys are generated while the test runs, so the table names the expected template by a word
    // that is translated here into the key.
    const QString esperado = QString::fromUtf8(c.queda) == "este"       ? este
                             : QString::fromUtf8(c.queda) == "anterior" ? anterior
                                                                        : "(ninguna)";
    // Committed at once: a rollback of the program's transaction keeps it.
    EXPECT_EQ(plantillaGuardada(nit), esperado);
}

// The messages of successes and refusals are compared whole, so the blank after [O'BRIEN-7]
// belongs to the expected text. In "reemplazo_falla" the earlier template must survive: a
// replacement that fails may not leave the NIT without one.
INSTANTIATE_TEST_SUITE_P(
    Matriz, GuardarPlantilla,
    ::testing::Values(
        GuardarCase{"nuevo", "111-1", true, false, 0, false,
                    "No puedo guardar este documento como plantilla porque no ha sido grabado aún",
                    "ninguna"},
        GuardarCase{"sin_nit", "", false, false, 0, false,
                    "No puedo guardar este documento como plantilla porque no tiene NIT", "ninguna"},
        GuardarCase{"primera", "O'BRIEN-7", false, false, 0, false,
                    "He creado una plantilla en base a este documento para el NIT [O'BRIEN-7] ",
                    "este"},
        GuardarCase{"reemplazo_si", "222-2", false, true, 1, false,
                    "He cambiado la plantilla para el NIT [222-2]", "este"},
        GuardarCase{"reemplazo_no", "333-3", false, true, 2, false, "", "anterior"},
        GuardarCase{"insercion_falla", "444-4", false, false, 0, true,
                    "No pude cambiar la plantilla. El error es ", "ninguna"},
        GuardarCase{"reemplazo_falla", "555-5", false, true, 1, true,
                    "No pude cambiar la plantilla. El error es ", "anterior"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the copy of another document -----------------------------------------------------------------

const char* const kTextos[] = {"nit",         "nombre",     "tipo_fiscal", "serie",
                               "numero",      "librado",    "nit_cxx",     "descripcion",
                               "referencia",  "comentario", "idf_moneda",
                               "importacion_o_exportacion", "sucursal",    "idf_sucursal"};
// These 17 columns and the 14 of `kTextos` are the 31 in the test's name. A column that the copy
// starts to bring over has to be added to one of the two lists and to `deOrigen`.
const char* const kNumeros[] = {"tasa_de_cambio", "valor",    "retencion_isr", "otros_impuestos",
                                "bienes",         "servicios", "importaciones", "exportaciones",
                                "combustibles",   "galoness", "galonesr",      "galonesd",
                                "galoneso",       "idps",     "idpr",          "idpd",
                                "idpo"};
// Columns that keep the window's own value even when the user accepts the copy of the header.
const char* const kConservadas[] = {"id_documento_contable", "idf_documento",
                                    "estado_del_documento", "fecha", "nit2_cxx",
                                    "retencion_iva"};

// The parameter is the button pressed in the header question: 1 for yes, 2 for no.
class CopiaDelEncabezado : public PlantillasTest, public ::testing::WithParamInterface<int> {};

TEST_P(CopiaDelEncabezado, SiCopiaLas31ColumnasYNoLasDeja) {
    const int respuesta = GetParam();
    ASSERT_TRUE(nuevo("PD"));
    const QString origen = fuente("1000", "N-ORIGEN", "110101001:1000 110102001:-1000");
    const rt::Value sucursal = scalar("select first 1 id_sucursal from sucursales "
                                      "where idf_empresa = ? order by sucursal desc",
                                      {demo});
    // The numbers differ from one another, so a value copied into the wrong column is noticed:
    // idps is 14 and idpr 15. nit2_cxx and retencion_iva are filled in too, although they must not
    // be copied, so that a copy of them would show.
    tr().execute("update documentos_contables set nombre = 'Nombre O', tipo_fiscal = 'DTE:FACT', "
                 "serie = 'SO', numero = '77', librado = 'Librado O', nit_cxx = 'NC-O', "
                 "descripcion = 'Descripcion O', referencia = 'Ref O', comentario = 'Com O', "
                 "idf_moneda = 'USD', importacion_o_exportacion = 'I', idf_sucursal = ?, "
                 "tasa_de_cambio = 7.8, retencion_isr = 3, otros_impuestos = 4, bienes = 5, "
                 "servicios = 6, importaciones = 7, exportaciones = 8, combustibles = 9, "
                 "galoness = 10, galonesr = 11, galonesd = 12, galoneso = 13, idps = 14, "
                 "idpr = 15, idpd = 16, idpo = 17, nit2_cxx = 'N2-O', retencion_iva = 99 "
                 "where id_documento_contable = ?",
                 {sucursal, origen});
    ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    // Different from the 1000 of the source, so the test can tell which value remains in the
    // header and which one scaled the lines.
    w->dw_1->setItem(1, "valor", dec("250"));
    w->dw_1->setItem(1, "nit2_cxx", rt::Value(QString("N2-ACTUAL")));
    QMap<QString, QString> antes;
    // The lambda is called on the spot, which lets the joined list of the three groups be const.
    const auto todas = [] {
        QStringList r;
        for (const char* c : kTextos)
            r << c;
        for (const char* c : kNumeros)
            r << c;
        for (const char* c : kConservadas)
            r << c;
        return r;
    }();
    // Taken before the command, as the reference for the kept columns and, when the answer is no,
    // for the rest of the header.
    for (const QString& c : todas)
        antes[c] = valor(c);
    elegir("w_seleccion_de_documento", origen);
    dialogs.answer("¿Desea copiar el encabezado del documento?", respuesta);
    w->triggerEvent("ue_copiar");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].title, "Sobre copiar...");
    // Button 2, no, is the default, so pressing Enter by reflex does not overwrite the header.
    EXPECT_EQ(dialogs.shown()[0].defaultButton, 2);
    EXPECT_EQ(parametro, w->is_tipo_documento);
    const QMap<QString, QString> deOrigen = {
        {"nit", "N-ORIGEN"},      {"nombre", "Nombre O"},       {"tipo_fiscal", "DTE:FACT"},
        {"serie", "SO"},          {"numero", "77"},             {"librado", "Librado O"},
        {"nit_cxx", "NC-O"},      {"descripcion", "Descripcion O"}, {"referencia", "Ref O"},
        {"comentario", "Com O"},  {"idf_moneda", "USD"},        {"importacion_o_exportacion", "I"},
        {"idf_sucursal", sucursal.toString().trimmed()},
        {"tasa_de_cambio", "7.8"}, {"valor", "1000"}, {"retencion_isr", "3"},
        {"otros_impuestos", "4"}, {"bienes", "5"},    {"servicios", "6"}, {"importaciones", "7"},
        {"exportaciones", "8"},   {"combustibles", "9"}, {"galoness", "10"}, {"galonesr", "11"},
        {"galonesd", "12"},       {"galoneso", "13"}, {"idps", "14"}, {"idpr", "15"},
        {"idpd", "16"},           {"idpo", "17"}};
    // The source's value is expected only if the answer was yes and the column is in `deOrigen`;
    // otherwise the one from before the command. Columns of `kConservadas` are missing from that
    // map, so they fall on the second side with both answers.
    for (const QString& c : todas) {
        QString ahora = valor(c);
        QString esperado = respuesta == 1 && deOrigen.contains(c) ? deOrigen[c] : antes[c];
        // Numbers are compared without their trailing zeros, so 1000.00 equals 1000. "numero" is
        // left out because it is a text that happens to have digits, and its exact writing
        // matters.
        if (auto d = rt::Decimal::parse(ahora); d && c != "numero")
            ahora = d->normalized().toString();
        if (auto d = rt::Decimal::parse(esperado); d && c != "numero")
            esperado = d->normalized().toString();
        // There is no literal to expect for `sucursal`, which is absent from `deOrigen`, so it is
        // left out of the comparison and checked below for not being empty.
        if (c != "sucursal")
            EXPECT_EQ(ahora, esperado) << qPrintable(c);
    }
    if (respuesta == 1)
        EXPECT_FALSE(valor("sucursal").isEmpty());
    // The lines are scaled by the value the header had before the copy (250 of 1000).
    EXPECT_EQ(diario(), (QStringList{"110101001 250.00 - 250.00", "110102001 - 250.00 -250.00"}));
    // Copied lines keep the description of the source, with either answer. Applying a template
    // differs in this: there the line takes a description composed by the window.
    EXPECT_EQ(w->dw_2->getItem(1, "descripcion").toString(), "Línea 110101001");
}

// Names the two runs after the answer, so a failure says which one broke.
INSTANTIATE_TEST_SUITE_P(Respuestas, CopiaDelEncabezado, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "si" : "no"; });

// As in the template cases, amounts are "code:cantidad" and the expected journal separates its
// lines with "|". An empty `valor` is a null header value.
struct CopiaCase {
    const char* name;
    const char* valor;
    const char* valorOrigen;
    const char* origen;
    const char* presentes;
    const char* esperado;
};

class CopiaDeLineas : public PlantillasTest, public ::testing::WithParamInterface<CopiaCase> {};

// The header question is answered with no, so the header keeps the value of the case and the test
// looks at the lines alone. Unlike a template, the copy does not ask for the confirmation that
// `opcion` answers.
TEST_P(CopiaDeLineas, DespuesDeLasPresentesRedondeadasYCuadradas) {
    const CopiaCase& c = GetParam();
    ASSERT_TRUE(nuevo("PD"));
    const QString origen = fuente(c.valorOrigen, "", c.origen);
    w->dw_1->setItem(1, "valor", dec(c.valor));
    presentes(c.presentes);
    elegir("w_seleccion_de_documento", origen);
    dialogs.answer("¿Desea copiar el encabezado del documento?", 2);
    w->triggerEvent("ue_copiar");
    EXPECT_EQ(diario().join('|'), QString::fromUtf8(c.esperado));
}

// The last line ignores its own scaled amount and takes what is missing. With 40 already present
// and 100 copied, the credit of 100 becomes 140.00. In "ultima_deudora_queda_de_un_lado" the debit
// of 100 becomes 30.00, to match the credit of 30 before it. A lone line of zero goes to the haber
// side as 0.00 and leaves debe null.
INSTANTIATE_TEST_SUITE_P(
    Casos, CopiaDeLineas,
    ::testing::Values(
        CopiaCase{"un_cuarto", "250", "1000", "110101001:600 110101002:400 110102001:-1000", "",
                  "110101001 150.00 - 150.00|110101002 100.00 - 100.00|110102001 - 250.00 -250.00"},
        // Each amount is rounded to cents, so the stored entry balances to the cent.
        CopiaCase{"redondeo_a_centavos", "33.33", "100",
                  "110101001:50 110101002:50 110102001:-100", "",
                  "110101001 16.67 - 16.67|110101002 16.67 - 16.67|110102001 - 33.34 -33.34"},
        // An account already present is copied again: the copy does not skip.
        CopiaCase{"diferencia_previa_en_la_ultima", "", "100", "110101001:100 110102001:-100",
                  "110101001:40",
                  "110101001 40.00 0.00 40.00|110101001 100.00 - 100.00|"
                  "110102001 - 140.00 -140.00"},
        // The last line takes the difference and keeps one side.
        CopiaCase{"ultima_deudora_queda_de_un_lado", "", "100", "110102001:-30 110101001:100",
                  "", "110102001 - 30.00 -30.00|110101001 30.00 - 30.00"},
        CopiaCase{"cantidad_cero_es_haber", "", "0", "110101001:0", "", "110101001 - 0.00 0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty key from the chooser must end the command before the header question, so no answer is
// scripted for it.
TEST_F(PlantillasTest, CopiaSinEleccionNoPreguntaNiCambia) {
    ASSERT_TRUE(nuevo("PD"));
    presentes("110101001:5");
    elegir("w_seleccion_de_documento", "");
    w->triggerEvent("ue_copiar");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(diario(), QStringList{"110101001 5.00 0.00 5.00"});
}

// Goes through the button bar and not through the event, to check that button 8 is wired to the
// copy. The amounts are covered by the cases above, so two lines are enough here.
TEST_F(PlantillasTest, LaTeclaOchoDeLaBarraCopia) {
    ASSERT_TRUE(nuevo("PD"));
    const QString origen = fuente("100", "", "110101001:100 110102001:-100");
    elegir("w_seleccion_de_documento", origen);
    dialogs.answer("¿Desea copiar el encabezado del documento?", 2);
    w->uo_botones->uf_pulsar_boton(8);
    // Runs the events still posted after the button before the journal is read.
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->rowCount(), 2);
}

// --- the choosers list what they are for ------------------------------------------------------------

TEST_F(PlantillasTest, LosElegidoresListanSoloLoDelTipo) {
    ASSERT_NE(abrir(), nullptr);
    const QString propio = fuente("100", "111-1", "110101001:1 110102001:-1");
    const QString plantilla = fuente("100", "222-2", "110101001:1 110102001:-1");
    plantillaDe("222-2", plantilla);
    // A document of another type, and a template of it.
    const QString otro = f_nueva_llave(&tr());
    // Written by hand because `fuente` stores documents of the window's own type, and this one has
    // to be of type CH.
    tr().execute("insert into documentos_contables (id_documento_contable, idf_documento, "
                 "idf_periodo_mensual, fecha, nit) values (?, ?, ?, ?, '333-3')",
                 {otro, tipo("CH"), w->is_id_periodo_mensual, QDate(2024, 7, 2)});
    ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    plantillaDe("333-3", otro);
    // Opens the chooser without the window's commands, notes the keys it lists, accepts a row and
    // returns both the keys and the key handed back. The handler refers to the local `llaves`, so
    // it has to run before this lambda returns.
    const auto listado = [this](const QString& clase) {
        QStringList llaves;
        responses.on(clase, [&llaves](rt::Window* v) {
            auto* s = static_cast<w_seleccion_base*>(v);
            for (long f = 1; f <= s->dw_1->rowCount(); ++f)
                llaves << s->dw_1->getItem(f, "id_documento_contable").toString().trimmed();
            // Accepting the last row shows that the key handed back follows the current row
            // whenever the list has more than one.
            s->dw_1->setRow(s->dw_1->rowCount());
            s->wf_aceptar();
        });
        // Cleared so that a key left by the previous chooser cannot pass for the answer of this
        // one.
        rt::message().stringParm = QString();
        rt::WindowPtr v;
        rt::openWithParm(v, rt::Value(w->is_tipo_documento), clase);
        return std::make_pair(llaves, rt::message().stringParm);
    };
    const auto [documentos, copia] = listado("w_seleccion_de_documento");
    // Checked by containment, which leaves room for other documents of the type in the demo books.
    EXPECT_TRUE(documentos.contains(propio));
    EXPECT_TRUE(documentos.contains(plantilla));
    EXPECT_FALSE(documentos.contains(otro));
    EXPECT_EQ(copia, documentos.last());
    const auto [plantillas, elegida] = listado("w_seleccion_de_plantilla");
    // The exact list leaves out both the document of this type that is no template and the
    // template of the other type.
    EXPECT_EQ(plantillas, QStringList{plantilla});
    EXPECT_EQ(elegida, plantilla);
}

// A commit the database refuses (here a commit trigger) is reported and keeps no template.
TEST_F(PlantillasTest, UnaConfirmacionRechazadaSeAvisaYNoGuardaLaPlantilla) {
    ASSERT_NE(abrir(), nullptr);
    const QString este = fuente("100", "666-6", "110101001:100 110102001:-100");
    // The exception is committed before the trigger that names it is created, so the trigger can
    // refer to an object already in the database.
    tr().execute("create exception ex_confirmacion_rechazada 'confirmación rechazada'");
    ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    // The condition looks for NIT 666-6, so commits go through as long as it has no template, the
    // one that stores this trigger included. The insert of the template itself succeeds, and the
    // refusal comes at the commit, a later point of failure than in the matrix above.
    tr().execute("create trigger confirmacion_rechazada on transaction commit as begin "
                 "if (exists (select 1 from plantillas_nit where nit = '666-6')) then "
                 "exception ex_confirmacion_rechazada; end");
    ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    w->wf_cargar_documento(este);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    dialogs.answer("No pude cambiar la plantilla. El error es ");
    w->triggerEvent("ue_plantilla_guardar");
    ASSERT_EQ(dialogs.shown().size(), 1);
    // The database's own text has to reach the user, not just the fixed words of the message.
    EXPECT_NE(dialogs.shown()[0].text.indexOf("confirmación rechazada"), -1)
        << qPrintable(dialogs.shown()[0].text);
    // The helper rolls back before reading, so this proves that the refused template was not saved
    // by a later commit either.
    EXPECT_EQ(plantillaGuardada("666-6"), "(ninguna)");
}

} // namespace
