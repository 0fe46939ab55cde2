// The working period's depreciation written into the journal of a new document: what refuses
// a run, the lines of the detailed and the consolidated run, the month's amount of each asset,
// and that nothing reaches the database before the save.
#include <gtest/gtest.h>

#include <QDate>

#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/core/nombres_y_tasas.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/documents/documentos_support.h"

using documentos_support::DocumentosTest;

namespace {

// Key under which the tests queue their reply to the question that comes before a run: 1 lets the
// run go on, 2 stops it.
const char* const kPregunta = "Confirmación";

// One row for activos_fijos. The amounts are text so that Decimal::parse reads them exactly, with
// no binary rounding. A default QDate in inicio or baja is invalid and is stored as a null date.
struct Activo {
    const char* codigo;
    const char* valor;
    const char* residual;
    int vida;
    QDate inicio;
    QDate baja;
    const char* depreciacion; // account codes
    const char* gasto;
};

// Steps shared by the suites below. For a run, activos() must come first if the case needs its own
// assets; nuevoDep() opens the window and fills etiqueta, generar() fires the event, and lineas()
// reads the journal with that label.
class Depreciaciones : public DocumentosTest {
protected:
    // A new DEP document of July 2024.
    bool nuevoDep() {
        // Reports the failure as false instead of asserting, so that the caller's ASSERT_TRUE is
        // what ends the test.
        if (!abrir(7, "DEP"))
            return false;
        nuevoDocumento("Depreciación de julio");
        // Work the new document has posted must run before the label and the header row are read.
        rt::test::processPosted();
        // The label is built from the period the window itself holds, so the expected texts follow
        // the window and not a fixed month name.
        etiqueta = f_nombre_de_periodo(w->is_id_periodo_mensual);
        return w->dw_1->rowCount() == 1;
    }
    // The company's assets replaced by these.
    void activos(const QList<Activo>& lista) {
        // Only the rows of the demo company go. An empty list therefore leaves that company with
        // no assets at all, which the sin_activos case needs.
        tr().execute("delete from activos_fijos where idf_empresa = ?", {demo});
        // Each asset takes its own key from the generator. Its purchase date is fixed at
        // 2023-12-01, which matters when inicio is null: the sin_inicio case counts the months
        // from there.
        for (const Activo& a : lista)
            tr().execute(
                "insert into activos_fijos (id_activo_fijo, idf_empresa, codigo_de_activo, "
                "nombre, fecha_de_adquisicion, inicio_depreciacion, valor_de_adquisicion, "
                "valor_residual, vida_util_meses, fecha_de_baja, idf_cta_depacumulada, "
                "idf_cta_gasto) values (?, ?, ?, 'Activo', '2023-12-01', ?, ?, ?, ?, ?, ?, ?)",
                {f_nueva_llave(&tr()), demo, QString::fromLatin1(a.codigo),
                 a.inicio.isValid() ? rt::Value(a.inicio) : rt::Value::null(rt::Value::Type::Date),
                 *rt::Decimal::parse(a.valor), *rt::Decimal::parse(a.residual), a.vida,
                 a.baja.isValid() ? rt::Value(a.baja) : rt::Value::null(rt::Value::Type::Date),
                 cuenta(a.depreciacion), cuenta(a.gasto)});
        // A fatal assertion leaves only the function it stands in, so a failed commit ends this
        // helper but not the test that called it.
        ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    }
    // Runs the event answering Yes, and expects its closing message.
    void generar(bool detallado) {
        // Both replies are queued before the event fires, because its boxes are answered while
        // triggerEvent is still running.
        dialogs.answer(kPregunta, 1);
        dialogs.answer(detallado ? "Terminé de generar las depreciaciones detallado"
                                 : "Terminé de generar las depreciaciones consolidado");
        w->triggerEvent(detallado ? "ue_depreciaciones_detallado"
                                  : "ue_depreciaciones_consolidado");
        // A reply left in the queue means that the run stopped early, for instance by a refusal in
        // place of the closing message.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }
    // "code H|D amount cantidad description" of each journal row, "%L" for the period's label;
    // the other side must be 0.
    QStringList lineas() {
        QStringList r;
        // A null amount becomes the word "null", so it cannot pass for a written 0.00 in the
        // comparisons.
        const auto dec = [](const rt::Value& v) {
            return v.isNull() ? QStringLiteral("null") : v.toDecimal().format("0.00");
        };
        for (long i = 1; i <= w->dw_2->rowCount(); ++i) {
            const rt::Value cantidad = w->dw_2->getItem(i, "cantidad");
            // The side is taken from the sign of cantidad, not from which column is filled:
            // -600.00 makes the row a credit, and zero, positive or null makes it a debit.
            const bool credito = !cantidad.isNull() && cantidad.toDecimal().sign() < 0;
            QString d = w->dw_2->getItem(i, "descripcion").toString();
            // Needs a filled etiqueta: replacing an empty string in a QString would put "%L" at
            // every position of the text.
            d.replace(etiqueta, "%L");
            // The opposite column must hold a real zero. For a credit of 600.00, debe has to read
            // 0.00; a null there would give "null" and fail.
            EXPECT_EQ(dec(w->dw_2->getItem(i, credito ? "debe" : "haber")), "0.00") << "fila " << i;
            // A credit of 600.00 for MOB-001 gives "120102001 H 600.00 -600.00 Depr MOB-001 %L",
            // which shows the amount and its signed quantity side by side.
            r << w->dw_2->getItem(i, "cuenta").toString() + (credito ? " H " : " D ") +
                     dec(w->dw_2->getItem(i, credito ? "haber" : "debe")) + " " +
                     dec(w->dw_2->getItem(i, "cantidad")) + " " + d;
            // The visible code and the stored account key are written separately, so each row is
            // checked for a key that belongs to its code.
            EXPECT_EQ(w->dw_2->getItem(i, "cuenta_contable").toString().trimmed(),
                      cuenta(w->dw_2->getItem(i, "cuenta").toString()))
                << "fila " << i;
        }
        return r;
    }
    // Reaches the period through the header, and counts the lines of all its documents. Other
    // documents may already have lines, so the result only means something against an earlier
    // count.
    long lineasGuardadas() {
        return contar("select count(*) from detalles_de_diario d join documentos_contables c "
                      "on c.id_documento_contable = d.idf_documento_contable "
                      "where c.idf_periodo_mensual = ?",
                      {w->is_id_periodo_mensual});
    }

    // Empty until nuevoDep() has run; lineas() and the expected question texts depend on it.
    QString etiqueta;
};

// --- refusals -----------------------------------------------------------------------------------

enum class Preparar { SinEncabezado, LineaEditada, DosLineas, ConIva, SinPeriodo, RespondeNo,
                      SinActivos };

// One way to have a run end without lines. A null mensaje means that no box follows the question,
// as when the user answers no.
struct RechazoCase {
    const char* name;
    Preparar preparar;
    bool pregunta; // the question comes before the refusal
    const char* mensaje;
};

class Rechazo : public Depreciaciones, public ::testing::WithParamInterface<RechazoCase> {};

// Fires both events in turn on the same window. The second meets the same refusal only if the
// first left the journal and the header as they were.
TEST_P(Rechazo, TerminaSinCambiarNada) {
    const RechazoCase& c = GetParam();
    ASSERT_TRUE(abrir(7, "DEP"));
    // Without this call the header has no row, which is why the reads of dw_1 further down first
    // ask for its row count.
    if (c.preparar != Preparar::SinEncabezado) {
        nuevoDocumento();
        rt::test::processPosted();
    }
    switch (c.preparar) {
    case Preparar::LineaEditada:
        agregarLinea("610103001", "10.00", nullptr);
        break;
    case Preparar::DosLineas:
        // Two lines are enough for a refusal even though nothing was typed in them. A single
        // untouched line is accepted, as a later test shows.
        w->dw_2->triggerEvent("ue_agregar_fila");
        w->dw_2->triggerEvent("ue_agregar_fila");
        break;
    case Preparar::ConIva:
        w->is_forma_iva = "6";
        break;
    case Preparar::SinPeriodo:
        w->is_id_periodo_mensual = QString();
        break;
    case Preparar::SinActivos:
        // The company's assets go, but the question still comes: the run learns that there is
        // nothing to write only after a yes.
        activos({});
        break;
    // SinEncabezado has already been handled by skipping the new document, and RespondeNo differs
    // only in the reply queued below.
    default:
        break;
    }
    // Taken after the preparation, so that the lines it added belong to the starting state and are
    // not mistaken for output of the run.
    const long filas = w->dw_2->rowCount();
    const rt::Value valor =
        w->dw_1->rowCount() ? w->dw_1->getItem(1, "valor") : rt::Value();
    const long guardadas = contar("select count(*) from detalles_de_diario");
    for (const char* evento : {"ue_depreciaciones_detallado", "ue_depreciaciones_consolidado"}) {
        SCOPED_TRACE(evento);
        // Empties the record of boxes between the two events; without it the count and last()
        // would still see the first event's boxes.
        dialogs.clear();
        if (c.pregunta)
            dialogs.answer(kPregunta, c.preparar == Preparar::RespondeNo ? 2 : 1);
        if (c.mensaje)
            dialogs.answer(c.mensaje);
        w->triggerEvent(evento);
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        // Catches a box too many as well as one missing: responde_no expects 1 + 0 boxes,
        // sin_activos 1 + 1, and the other cases 0 + 1.
        EXPECT_EQ(dialogs.shown().size(), (c.pregunta ? 1 : 0) + (c.mensaje ? 1 : 0));
        if (c.mensaje)
            EXPECT_EQ(dialogs.last()->title, "Error");
        EXPECT_EQ(w->dw_2->rowCount(), filas);
        if (w->dw_1->rowCount())
            EXPECT_EQ(w->dw_1->getItem(1, "valor").toString(), valor.toString());
    }
    // Counts the lines of every document, so a line stored under another header would show up too.
    EXPECT_EQ(contar("select count(*) from detalles_de_diario"), guardadas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Rechazo,
    ::testing::Values(
        RechazoCase{"sin_encabezado", Preparar::SinEncabezado, false,
                    "Debe completarse el encabezado antes de generar los detalles contables"},
        RechazoCase{"linea_editada", Preparar::LineaEditada, false,
                    "No puedo rellenar el detalle cuando ya hay registros en el asiento contable"},
        RechazoCase{"dos_lineas_en_blanco", Preparar::DosLineas, false,
                    "No puedo rellenar el detalle cuando ya hay registros en el asiento contable"},
        RechazoCase{"tipo_con_iva", Preparar::ConIva, false,
                    "No puedo generar depreciaciones en documentos que tienen IVA asociado"},
        RechazoCase{"sin_periodo_de_trabajo", Preparar::SinPeriodo, false,
                    "No hay un periodo de trabajo seleccionado. Seleccione el periodo antes de "
                    "generar las depreciaciones"},
        RechazoCase{"responde_no", Preparar::RespondeNo, true, nullptr},
        RechazoCase{"sin_activos", Preparar::SinActivos, true,
                    "No encuentro depreciaciones para generar el detalle contable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Depreciaciones, LaPreguntaNombraElPeriodoYLaFormaDeGenerar) {
    ASSERT_TRUE(nuevoDep());
    ASSERT_FALSE(etiqueta.isEmpty());
    // Answering no twice leaves the journal empty of generated lines, so the second event also
    // gets as far as its question.
    dialogs.answer(kPregunta, 2).answer(kPregunta, 2);
    w->triggerEvent("ue_depreciaciones_detallado");
    w->triggerEvent("ue_depreciaciones_consolidado");
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Sobre generar detalles contables de depreciaciones detallado por cuenta " +
                  etiqueta + ". ¿Desea ejecutar el proceso?");
    EXPECT_EQ(dialogs.shown()[1].text,
              "Sobre generar detalles contables de depreciaciones consolidadas por cuenta " +
                  etiqueta + ". ¿Desea ejecutar el proceso?");
    // Button 2 is the no, so pressing Enter on the question does not start a run.
    EXPECT_EQ(dialogs.shown()[0].defaultButton, 2);
}

// --- the lines ------------------------------------------------------------------------------------

struct LineasCase {
    const char* name;
    bool demo; // the demo's three assets, else `activos`
    // Ignored when demo is true, since the table is then left as the fixture provides it.
    QList<Activo> activos;
    bool detallado;
    // Compared as a whole list, so the order and the number of rows count as much as their
    // contents.
    QStringList esperadas;
};

class Lineas : public Depreciaciones, public ::testing::WithParamInterface<LineasCase> {};

// Must stay above the lists that copy it: objects at namespace scope in one file are initialised
// in the order of their definition.
const QDate kEnero(2024, 1, 1);
// Two assets on one pair of accounts: 100.00 and 50.00 a month.
const QList<Activo> kMismaPareja = {
    {"A-1", "1200.00", "0", 12, kEnero, {}, "120102001", "610103001"},
    {"A-2", "600.00", "0", 12, kEnero, {}, "120102001", "610103001"}};
// A residual at or above the value: 0 and a negative amount.
const QList<Activo> kSinMonto = {
    {"C-1", "1200.00", "1200.00", 12, kEnero, {}, "120102001", "610103001"},
    {"C-2", "1200.00", "2400.00", 12, kEnero, {}, "120102002", "610103002"}};

TEST_P(Lineas, EscribeLasLineasDelMesYPoneElValorEnCero) {
    const LineasCase& c = GetParam();
    // The table is changed before the run, which reads the assets from the database.
    if (!c.demo)
        activos(c.activos);
    ASSERT_TRUE(nuevoDep());
    // The header starts with a value other than zero; otherwise the last check would hold even if
    // the run never touched it.
    w->dw_1->setItem(1, "valor", rt::Value(*rt::Decimal::parse("3600")));
    generar(c.detallado);
    EXPECT_EQ(lineas(), c.esperadas);
    EXPECT_TRUE(w->dw_1->getItem(1, "valor").toDecimal().isZero());
}

// The detailed run writes a credit and a debit for each asset in turn, while the consolidated one
// writes all credits and then all debits, one row per account. For B-1, B-2 and B-3 the months are
// 1200/12 = 100, 2400/12 = 200 and 120/12 = 10; B-1 and B-3 share both accounts, which gives
// 110.00 and 200.00 on each side. For C-2 the month is (1200 - 2400)/12 = -100, and no row is
// written.
INSTANTIATE_TEST_SUITE_P(
    Casos, Lineas,
    ::testing::Values(
        LineasCase{"demo_detallado", true, {}, true,
                   {"120102001 H 600.00 -600.00 Depr MOB-001 %L",
                    "610103001 D 600.00 600.00 Depr MOB-001 %L",
                    "120102002 H 500.00 -500.00 Depr COM-001 %L",
                    "610103002 D 500.00 500.00 Depr COM-001 %L",
                    "120102003 H 2500.00 -2500.00 Depr VEH-001 %L",
                    "610103003 D 2500.00 2500.00 Depr VEH-001 %L"}},
        LineasCase{"demo_consolidado", true, {}, false,
                   {"120102001 H 600.00 -600.00 %L", "120102002 H 500.00 -500.00 %L",
                    "120102003 H 2500.00 -2500.00 %L", "610103001 D 600.00 600.00 %L",
                    "610103002 D 500.00 500.00 %L", "610103003 D 2500.00 2500.00 %L"}},
        LineasCase{"misma_pareja_detallado",
                   false,
                   kMismaPareja,
                   true,
                   {"120102001 H 100.00 -100.00 Depr A-1 %L",
                    "610103001 D 100.00 100.00 Depr A-1 %L",
                    "120102001 H 50.00 -50.00 Depr A-2 %L",
                    "610103001 D 50.00 50.00 Depr A-2 %L"}},
        LineasCase{"misma_pareja_consolidado",
                   false,
                   kMismaPareja,
                   false,
                   {"120102001 H 150.00 -150.00 %L", "610103001 D 150.00 150.00 %L"}},
        // The expense accounts arrive as 6.1.01.03.002 then .001: each pass sorts by its code.
        LineasCase{"codigos_ordenados_en_cada_pasada",
                   false,
                   {{"B-1", "1200.00", "0", 12, kEnero, {}, "120102001", "610103002"},
                    {"B-2", "2400.00", "0", 12, kEnero, {}, "120102002", "610103001"},
                    {"B-3", "120.00", "0", 12, kEnero, {}, "120102001", "610103002"}},
                   false,
                   {"120102001 H 110.00 -110.00 %L", "120102002 H 200.00 -200.00 %L",
                    "610103001 D 200.00 200.00 %L", "610103002 D 110.00 110.00 %L"}},
        // No line, yet the run completes.
        LineasCase{"montos_cero_y_negativos",
                   false,
                   kSinMonto,
                   true,
                   {}},
        LineasCase{"montos_cero_y_negativos_consolidado",
                   false,
                   kSinMonto,
                   false,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A blank line nobody touched takes the first credit; no blank line is left over.
TEST_F(Depreciaciones, LaLineaEnBlancoIntactaRecibeElPrimerCredito) {
    ASSERT_TRUE(nuevoDep());
    // Brings the journal to exactly one untouched line whether or not the new document already
    // came with one.
    if (w->dw_2->rowCount() == 0)
        w->dw_2->triggerEvent("ue_agregar_fila");
    ASSERT_EQ(w->dw_2->rowCount(), 1);
    const QString primera = w->dw_2->getItem(1, "id_detalle_de_diario").toString();
    generar(true);
    // Three demo assets with two lines each make six: the blank line is reused and five are added.
    // A seventh row would mean that it was left behind.
    ASSERT_EQ(w->dw_2->rowCount(), 6);
    EXPECT_EQ(w->dw_2->getItem(1, "id_detalle_de_diario").toString(), primera);
    EXPECT_EQ(w->dw_2->getItem(1, "cuenta").toString(), "120102001");
}

// A block of keys is the generator's next n values, written as one key is; the key taken after
// it follows the block. None for a count below one.
TEST_F(Depreciaciones, UnBloqueDeLlavesSiguenAlGenerador) {
    // Keys are compared as numbers here so that "the next one" can be written as plus one.
    const auto numero = [](const QString& llave) { return llave.toLongLong(); };
    // Uses up one key to learn where the generator stands; the block has to start right after it.
    const QString antes = f_nueva_llave(&tr());
    ASSERT_EQ(antes.size(), 12);
    const QStringList bloque = f_nuevas_llaves(&tr(), 3);
    ASSERT_EQ(bloque.size(), 3) << qPrintable(tr().sqlErrText());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bloque[i].size(), 12);
        // If the first key was n, the block must be n+1, n+2 and n+3 with no gap.
        EXPECT_EQ(numero(bloque[i]), numero(antes) + 1 + i);
    }
    // n+4 shows that the block moved the generator by exactly three values.
    EXPECT_EQ(numero(f_nueva_llave(&tr())), numero(antes) + 4);
    EXPECT_TRUE(f_nuevas_llaves(&tr(), 0).isEmpty());
    // A missing transaction gives an empty list rather than a crash, so callers can test the size
    // of what they get.
    EXPECT_TRUE(f_nuevas_llaves(nullptr, 2).isEmpty());
}

// The lines' keys are taken in one step: each new, unique and in creation order, with none left
// for a line added later, which takes the generator's next key; each line shows its account's
// name from the chart. Runs with and without the untouched blank line.
class Llaves : public Depreciaciones, public ::testing::WithParamInterface<bool> {};

TEST_P(Llaves, NuevasEnOrdenYConElNombreDeSuCuenta) {
    const bool enBlanco = GetParam();
    {
        ASSERT_TRUE(nuevoDep());
        if (enBlanco && w->dw_2->rowCount() == 0)
            w->dw_2->triggerEvent("ue_agregar_fila");
        // The other half of the test starts with no line at all. Rows are removed from the end
        // until none remain.
        if (!enBlanco)
            while (w->dw_2->rowCount() > 0)
                w->dw_2->deleteRow(w->dw_2->rowCount());
        // A marker between old and new keys: what the run takes from the generator must be
        // greater. Comparing the strings is enough because the keys are all 12 characters long.
        const QString antes = f_nueva_llave(&tr());
        generar(true);
        ASSERT_EQ(w->dw_2->rowCount(), 6);
        QStringList llaves;
        for (long i = 1; i <= w->dw_2->rowCount(); ++i) {
            const QString llave = w->dw_2->getItem(i, "id_detalle_de_diario").toString().trimmed();
            EXPECT_EQ(llave.size(), 12) << "fila " << i;
            // With the blank line present, row 1 keeps the key it got before the marker was taken,
            // so it is left out of this comparison.
            if (i > 1 || !enBlanco)
                EXPECT_GT(llave, antes) << "fila " << i;
            if (!llaves.isEmpty())
                EXPECT_GT(llave, llaves.last()) << "fila " << i;
            llaves << llave;
            rt::Value nombre;
            // The expected name is read straight from the chart of accounts, not from the window,
            // so the two sources are independent.
            tr().selectInto("select nombre_de_la_cuenta from cuentas_contables "
                            "where id_cuenta_contable = ?",
                            {w->dw_2->getItem(i, "cuenta_contable")}, {&nombre});
            EXPECT_FALSE(nombre.isNull()) << "fila " << i;
            EXPECT_EQ(w->dw_2->getItem(i, "nombre_de_la_cuenta").toString(), nombre.toString())
                << "fila " << i;
        }
        EXPECT_EQ(llaves.removeDuplicates(), 0);
        w->dw_2->triggerEvent("ue_agregar_fila");
        ASSERT_EQ(w->dw_2->rowCount(), 7);
        // The line added by hand must come after the block. A lower or repeated key would mean
        // that the run had left the generator behind its own lines.
        const QString despues = w->dw_2->getItem(7, "id_detalle_de_diario").toString().trimmed();
        EXPECT_GT(despues, llaves.last());
        EXPECT_FALSE(llaves.contains(despues));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Llaves, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "con_linea_en_blanco" : "sin_lineas");
});

// Lines live in the window until the save, which stores them balanced with the document.
TEST_F(Depreciaciones, NadaSeGuardaAntesDeSalvar) {
    ASSERT_TRUE(nuevoDep());
    // A count to compare with, since the period may already have stored lines from other
    // documents.
    const long antes = lineasGuardadas();
    generar(true);
    EXPECT_EQ(lineasGuardadas(), antes);
    ASSERT_TRUE(w->wf_salvar());
    const QString id = w->dw_1->getItem(1, "id_documento_contable").toString().trimmed();
    // All six stored lines must also agree in sign: a credit of 600.00 has debe 0, haber 600 and
    // cantidad -600.
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ? "
                     "and debe - haber = cantidad",
                     {id}),
              6);
    // Summed in whole cents because contar() is compared with an integer. The demo's lines cancel
    // out: -600 + 600 - 500 + 500 - 2500 + 2500 = 0.
    EXPECT_EQ(contar("select cast(sum(cantidad) * 100 as integer) from detalles_de_diario "
                     "where idf_documento_contable = ?",
                     {id}),
              0);
    EXPECT_EQ(contar("select cast(valor as integer) from documentos_contables "
                     "where id_documento_contable = ?",
                     {id}),
              0);
}

// A second run finds the lines of the first and is refused.
TEST_F(Depreciaciones, UnaSegundaCorridaSeRechaza) {
    ASSERT_TRUE(nuevoDep());
    // The first run is consolidated and the second detailed, so the refusal depends on the lines
    // present and not on which event wrote them.
    generar(false);
    dialogs.answer("No puedo rellenar el detalle cuando ya hay registros en el asiento contable");
    w->triggerEvent("ue_depreciaciones_detallado");
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // The consolidated demo run gives three credits and three debits; the refused run must leave
    // those six alone.
    EXPECT_EQ(w->dw_2->rowCount(), 6);
}

// The popup's two items reach the window's events (posted, so they run after the click).
TEST_F(Depreciaciones, ElMenuDeOtrasOpcionesLlegaALosEventos) {
    ASSERT_TRUE(nuevoDep());
    for (const auto& [item, texto] :
         {std::pair{"m_generardepreciacionesdelperiodo", "detallado por cuenta"},
          std::pair{"m_generardepreciacionesdelperiodoconsolidado", "consolidadas por cuenta"}}) {
        SCOPED_TRACE(item);
        dialogs.clear();
        rt::test::PopupChooser menu;
        menu.choose(item);
        // Saying no is enough here: reaching the right question proves the route from the menu
        // item to its event.
        dialogs.answer(kPregunta, 2);
        w->triggerEvent("ue_otras_opciones");
        // The item only posts its event, so the question does not exist until the posted work has
        // run.
        rt::test::processPosted();
        EXPECT_EQ(menu.popped(), QStringList{"m_menu_documentos_contables"});
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_NE(dialogs.shown()[0].text.indexOf(texto), -1);
    }
}

// --- the month's amount of an asset -------------------------------------------------------------

struct MontoCase {
    const char* name;
    Activo activo;
    int mes; // of 2024
    // When there is an amount, it is the month's share with two decimals, as (valor - residual) /
    // vida gives it before the last month's adjustment.
    const char* monto; // nullptr: no row
};

class Monto : public Depreciaciones, public ::testing::WithParamInterface<MontoCase> {};

// Retrieves the data object directly, without a window or a journal, so the amount is tested apart
// from the lines built from it.
TEST_P(Monto, LineaRectaDesdeElInicioHastaElFinDeVida) {
    const MontoCase& c = GetParam();
    activos({c.activo});
    rt::DataStore datos;
    ASSERT_EQ(datos.setDataObject("dwr_depreciaciones_periodo"), 1);
    datos.setTransObject(&tr());
    const long filas = datos.retrieve({rt::Value(demo), rt::Value(periodo(c.mes))});
    // An asset outside its life, or already retired, must be missing from the result and not
    // appear with a zero.
    if (!c.monto) {
        EXPECT_EQ(filas, 0);
        return;
    }
    ASSERT_EQ(filas, 1) << qPrintable(tr().sqlErrText());
    EXPECT_EQ(datos.getItemDecimal(1, "compute_depreciacion_este_mes").toDecimal().format("0.00"),
              c.monto);
    EXPECT_EQ(datos.getItemString(1, "cuenta_depacum").toString().trimmed(), c.activo.depreciacion);
    EXPECT_EQ(datos.getItemString(1, "cuenta_gasto").toString().trimmed(), c.activo.gasto);
    EXPECT_EQ(datos.getItemString(1, "codigo_de_activo").toString().trimmed(), c.activo.codigo);
}

// The two account codes that every case below shares, in the order in which Activo takes them.
constexpr const char* D = "120102001";
constexpr const char* G = "610103001";

// The first case gives (1000 - 100)/10 = 90.00. A start on 20 March still earns the whole of
// March. Retirement on 15 July keeps July's 100.00, while retirement on 1 July drops it. With no
// start date the twelve months run from the purchase in December 2023 to November 2024, so July
// still has 1200/12 = 100.00.
INSTANTIATE_TEST_SUITE_P(
    Casos, Monto,
    ::testing::Values(
        MontoCase{"primer_mes", {"M", "1000.00", "100.00", 10, kEnero, {}, D, G}, 1, "90.00"},
        MontoCase{"inicio_a_mitad_de_mes",
                  {"M", "1000.00", "0", 10, QDate(2024, 3, 20), {}, D, G}, 3, "100.00"},
        MontoCase{"antes_del_inicio", {"M", "1000.00", "0", 10, QDate(2024, 8, 1), {}, D, G}, 7,
                  nullptr},
        MontoCase{"redondeo_a_centavos", {"M", "1000.00", "0", 3, kEnero, {}, D, G}, 2, "333.33"},
        // The last month takes the rounding left over: 333.33 + 333.33 + 333.34.
        MontoCase{"ultimo_mes_completa_el_valor", {"M", "1000.00", "0", 3, kEnero, {}, D, G}, 3,
                  "333.34"},
        MontoCase{"pasado_el_fin_de_vida", {"M", "1000.00", "0", 6, kEnero, {}, D, G}, 7, nullptr},
        MontoCase{"baja_durante_el_mes",
                  {"M", "1200.00", "0", 12, kEnero, QDate(2024, 7, 15), D, G}, 7, "100.00"},
        MontoCase{"baja_el_primer_dia", {"M", "1200.00", "0", 12, kEnero, QDate(2024, 7, 1), D, G},
                  7, nullptr},
        MontoCase{"baja_en_un_mes_anterior",
                  {"M", "1200.00", "0", 12, kEnero, QDate(2024, 5, 31), D, G}, 7, nullptr},
        MontoCase{"sin_inicio_cuenta_desde_la_compra",
                  {"M", "1200.00", "0", 12, QDate(), {}, D, G}, 7, "100.00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
