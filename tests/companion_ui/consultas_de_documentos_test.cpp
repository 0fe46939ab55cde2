/*
 * Tests the windows and functions that look up and reverse accounting documents on the demo books:
 * reversal, quick search, document types, journal lines, the board of one account and the notes
 * board. A test fills a window's fields, calls its `wf_` method and compares the rows or the
 * return value with SQL run directly on the same database. Message boxes are answered through
 * `dialogs` and the period chooser through `responses`, both queued before the call that shows
 * them. The globals for company, user and account format are set before the window that needs them
 * is opened.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest/QTest>

#include "companion/core/globals.h"
#include "companion/core/reversion_de_documentos.h"
#include "companion/ui/consultas_de_documentos.h"
#include "companion/core/cuentas_por_codigo.h"
#include "companion/ui/w_consulta_detalles_diario.h"
#include "companion/ui/w_consulta_rapida_documentos.h"
#include "companion/ui/w_tablero_cuenta_contable.h"
#include "companion/ui/w_tablero_notas.h"
#include "companion/ui/w_consulta_reversion_documentos.h"
#include "companion/ui/w_tipos_de_documentos_empresa.h"
#include "menu/m_consultas.h"
#include "menu/m_tableros.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"
#include "tests/companion_ui/masters_support.h"

namespace {

// Stands for the entry window and the printout: keeps the document key it was opened for.
QString gAbierto;
// Its open event copies the string parameter of the shared message into `gAbierto`, so a test can
// tell which document was asked for after the window has opened, without the real entry form.
class EntradaFalsa : public rt::Window {
public:
    EntradaFalsa() {
        on(QStringLiteral("open"), [](const rt::Args&) {
            gAbierto = rt::message().stringParm;
            return rt::Value();
        });
    }
};

class Consultas : public masters_support::DemoBooksTest {
protected:
    // Both class names lead to the same fake, so a test sees the key whether the document opens in
    // the entry window or as a printout. `gAbierto` outlives a test and is cleared here, or a key
    // left by an earlier test could satisfy a later one.
    void SetUp() override {
        DemoBooksTest::SetUp();
        rt::registerClass<EntradaFalsa>(QStringLiteral("w_documentos_contables"));
        rt::registerClass<EntradaFalsa>(QStringLiteral("wr_documento_contable"));
        gAbierto.clear();
    }
    // The key of a month of the demo year ("07" for July 2024).
    QString mes(int m) {
        // Months are found by `correlativo`, which runs to 13 because the closing period counts as
        // one. The key is trimmed so that it compares equal to other trimmed keys.
        return scalar("select pm.id_periodo_mensual from periodos_mensuales pm "
                      "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                      "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo = ?",
                      {rt::Value(demo), rt::Value(m)})
            .toString()
            .trimmed();
    }
    // Returns the key of the first demo document that meets `where`, or an empty string. The
    // condition is pasted after "idf_empresa = ? and", so its own parameters follow the company in
    // `p`, and an "or" in it needs parentheses or it would reach other companies' documents. The
    // order by key gives the same document on each run.
    QString documento(const QString& where, const QList<rt::Value>& p = {}) {
        QList<rt::Value> params{rt::Value(demo)};
        params += p;
        return scalar(
                   "select first 1 dc.id_documento_contable from documentos_contables dc "
                   "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                   "where dc.idf_empresa = ? and " +
                       where + " order by dc.id_documento_contable",
                   params)
            .toString()
            .trimmed();
    }
    long long cuantos(const QString& sql, const QList<rt::Value>& p = {}) {
        return scalar(sql, p).toLongLong();
    }
};

// --- the reversal -------------------------------------------------------------------------

TEST_F(Consultas, ReversalMirrorsEveryLineBalancedAndLinkedInOneStep) {
    const QString julio = mes(7);
    // Status '1' with at least two lines gives an entry worth mirroring; a document without lines
    // would pass the sums below trivially.
    const QString original =
        documento("pm.id_periodo_mensual = ? and dc.estado_del_documento = '1' and "
                  "(select count(*) from detalles_de_diario d "
                  "where d.idf_documento_contable = dc.id_documento_contable) >= 2",
                  {rt::Value(julio)});
    ASSERT_FALSE(original.isEmpty());
    // Read before the reversal, which must take the next number of the destination month: with the
    // counter at 41, both the result and the stored document carry 42.
    const long long contador =
        cuantos("select sq_doctos_en_periodo from periodos_mensuales where id_periodo_mensual = ?",
                {rt::Value(julio)});

    const ReversionDeDocumento r =
        f_revertir_documento(&tr(), demo, original, julio, QStringLiteral("contador"));
    ASSERT_FALSE(r.id_reversion.isEmpty()) << qPrintable(r.error);
    EXPECT_EQ(r.secuencia, contador + 1);
    const rt::Value id(r.id_reversion);
    // The link runs from the original to its mirror: the original's `idf_documento_anulacion`
    // holds the key of the reversal. This is also what marks it as reversed for a later attempt.
    EXPECT_EQ(scalar("select idf_documento_anulacion from documentos_contables "
                     "where id_documento_contable = ?",
                     {rt::Value(original)})
                  .toString()
                  .trimmed(),
              r.id_reversion);
    EXPECT_EQ(
        scalar("select secuencia from documentos_contables where id_documento_contable = ?", {id})
            .toLongLong(),
        contador + 1);
    EXPECT_TRUE(scalar("select descripcion from documentos_contables "
                       "where id_documento_contable = ?",
                       {id})
                    .toString()
                    .startsWith(QStringLiteral("Reversión de ")));
    // The books' rules on the mirror: balanced to the cent, each line's amount debe - haber,
    // each on the original's account with the sides swapped.
    EXPECT_EQ(
        cuantos("select count(*) from detalles_de_diario where idf_documento_contable = ?", {id}),
        cuantos("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                {rt::Value(original)}));
    // `cantidad` is signed, debit minus credit, so a balanced entry sums to zero.
    EXPECT_EQ(
        scalar("select sum(cantidad) from detalles_de_diario where idf_documento_contable = ?",
               {id})
            .toDecimal()
            .isZero(),
        true);
    // A debit of 100 has debe 100, haber 0 and cantidad 100; its mirror has debe 0, haber 100 and
    // cantidad -100. Swapping the sides without turning the sign of cantidad would be caught here.
    EXPECT_EQ(cuantos("select count(*) from detalles_de_diario where idf_documento_contable = ? "
                      "and (cantidad <> debe - haber or idf_cuenta_contable is null)",
                      {id}),
              0);
    // Together the two leave every account as it was before the original.
    EXPECT_EQ(cuantos("select count(*) from (select idf_cuenta_contable, sum(cantidad) s, "
                      "sum(debe) - sum(haber) h from detalles_de_diario "
                      "where idf_documento_contable in (?, ?) group by idf_cuenta_contable "
                      "having sum(cantidad) <> 0 or sum(debe) <> sum(haber))",
                      {rt::Value(original), id}),
              0);

    // A second reversal is refused and writes nothing.
    const long long documentos = cuantos(
        "select count(*) from documentos_contables where idf_empresa = ?", {rt::Value(demo)});
    const ReversionDeDocumento otra =
        f_revertir_documento(&tr(), demo, original, julio, QStringLiteral("contador"));
    EXPECT_TRUE(otra.id_reversion.isEmpty());
    EXPECT_TRUE(otra.error.contains(QStringLiteral("ya fue revertido"))) << qPrintable(otra.error);
    EXPECT_EQ(cuantos("select count(*) from documentos_contables where idf_empresa = ?",
                      {rt::Value(demo)}),
              documentos);
}

// Two stations reversing the same document at once: one mirror, the other refused with
// nothing of it left.
TEST_F(Consultas, TwoStationsReversingOneDocumentWriteOneMirror) {
    const QString julio = mes(7);
    // Unlike the previous test, this asks for a document not yet reversed, so that one of the two
    // stations can succeed.
    const QString original =
        documento("pm.id_periodo_mensual = ? and dc.estado_del_documento = '1' and "
                  "dc.idf_documento_anulacion is null",
                  {rt::Value(julio)});
    ASSERT_FALSE(original.isEmpty());
    const long long documentos = cuantos("select count(*) from documentos_contables");
    const long long lineas = cuantos("select count(*) from detalles_de_diario");
    // The lines of the original are the exact number its mirror must add.
    const long long suyas =
        cuantos("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                {rt::Value(original)});
    // The threads only count their outcomes in atomics; the expectations run in the main thread
    // once both have ended.
    std::atomic<int> listos{0};
    std::atomic<int> hechas{0};
    std::atomic<int> rechazadas{0};
    std::vector<std::thread> estaciones;
    for (int e = 0; e < 2; ++e)
        estaciones.emplace_back([&] {
            // A connection of its own for each thread, so the two reversals run in separate
            // transactions, as from two workstations.
            rt::Transaction t;
            if (!t.connect(db->params()))
                return;
            // A barrier: each thread waits until both are connected, so the two calls start
            // together. Without it the first could finish before the second began, and the test
            // would merely repeat the sequential refusal.
            ++listos;
            while (listos < 2)
                std::this_thread::yield();
            const ReversionDeDocumento r =
                f_revertir_documento(&t, demo, original, julio, QStringLiteral("contador"));
            ++(r.id_reversion.isEmpty() ? rechazadas : hechas);
            t.disconnect();
        });
    for (auto& h : estaciones)
        h.join();
    EXPECT_EQ(hechas, 1);
    EXPECT_EQ(rechazadas, 1);
    EXPECT_EQ(cuantos("select count(*) from documentos_contables"), documentos + 1);
    // With 500 lines in the books and 3 in the original, the result must be 503. A larger number
    // would mean the refused station left lines behind even though it wrote no document.
    EXPECT_EQ(cuantos("select count(*) from detalles_de_diario"), lineas + suyas);
}

// One refusal of `f_revertir_documento`. The unnamed namespace keeps this type apart from the
// struct of the same name in the annual closing tests, which has other fields.
struct Rechazo {
    const char* name;
    const char* documento; // where clause picking the original
    int mesDestino;        // 0: a key of no month of the company
    const char* texto;     // what the refusal says
};

class RechazosDeReversion : public Consultas, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(RechazosDeReversion, NothingIsWrittenAndTheUserIsToldWhy) {
    const Rechazo& c = GetParam();
    // Passes no parameters beyond the company, so a case's condition must hold its values as
    // literals.
    const QString original = documento(QString::fromUtf8(c.documento));
    ASSERT_FALSE(original.isEmpty());
    const QString destino = c.mesDestino ? mes(c.mesDestino) : QStringLiteral("000000000000");
    const long long documentos = cuantos("select count(*) from documentos_contables");
    const long long lineas = cuantos("select count(*) from detalles_de_diario");
    // Summed over every month, so a number taken from any counter by a refused reversal would
    // show, not just one from the destination.
    const long long contador =
        cuantos("select coalesce(sum(sq_doctos_en_periodo), 0) from periodos_mensuales");
    const ReversionDeDocumento r =
        f_revertir_documento(&tr(), demo, original, destino, QStringLiteral("contador"));
    EXPECT_TRUE(r.id_reversion.isEmpty());
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.texto))) << qPrintable(r.error);
    EXPECT_EQ(cuantos("select count(*) from documentos_contables"), documentos);
    EXPECT_EQ(cuantos("select count(*) from detalles_de_diario"), lineas);
    EXPECT_EQ(cuantos("select coalesce(sum(sq_doctos_en_periodo), 0) from periodos_mensuales"),
              contador);
}

// Each condition rules out the other reasons, so the text proves which check refused.
// "DestinoCerrado", for instance, takes a live document from an open month that has not been
// reversed, leaving the closed month 6 as the obstacle. The texts are fragments of the message,
// matched with `contains`.
INSTANTIATE_TEST_SUITE_P(
    Consultas, RechazosDeReversion,
    ::testing::Values(Rechazo{"Anulado", "dc.estado_del_documento = '2'", 7, "anulado"},
                      Rechazo{"YaRevertido", "dc.idf_documento_anulacion is not null", 7,
                              "ya fue revertido"},
                      Rechazo{"OriginalEnMesCerrado",
                              "pm.periodo_abierto = 'N' and dc.estado_del_documento = '1' and "
                              "dc.idf_documento_anulacion is null",
                              7, "periodo cerrado"},
                      Rechazo{"DestinoCerrado",
                              "pm.periodo_abierto = 'S' and dc.estado_del_documento = '1' and "
                              "dc.idf_documento_anulacion is null",
                              6, "está cerrado"},
                      Rechazo{"DestinoDeOtraEmpresa",
                              "pm.periodo_abierto = 'S' and dc.estado_del_documento = '1' and "
                              "dc.idf_documento_anulacion is null",
                              0, "no es de la empresa"}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows a user from the menu to the reversal in one window: a document already reversed, one
// reversed with confirmation, and one where the user says no.
TEST_F(Consultas, ReversalWindowFindsMarksAndReversesThroughThePeriodChooser) {
    m_consultas menu(nullptr);
    ASSERT_TRUE(menu.m_consultayreversiondedocumentos->choose());
    rt::test::processPosted();
    ASSERT_TRUE(gw_consulta_reversion_documentos);
    auto* w =
        static_cast<w_consulta_reversion_documentos*>(gw_consulta_reversion_documentos.data());
    // Chosen again, the same window comes forward.
    ASSERT_TRUE(menu.m_consultayreversiondedocumentos->choose());
    EXPECT_EQ(gw_consulta_reversion_documentos.data(), w);

    // May: the mistaken reclassification shows reversed, its reversal as one.
    w->sle_desde->setText(QStringLiteral("01/05/2024"));
    w->sle_hasta->setText(QStringLiteral("31/05/2024"));
    ASSERT_GT(w->wf_buscar(), 0);
    // `find` searches rows 1 to `rowCount()` and gives the row number, so anything above 0 is a
    // hit.
    const long revertido =
        w->dw_1->find(QStringLiteral("estado = 'REVERTIDO'"), 1, w->dw_1->rowCount());
    ASSERT_GT(revertido, 0);
    EXPECT_GT(w->dw_1->find(QStringLiteral("estado = 'REVERSIÓN'"), 1, w->dw_1->rowCount()), 0);
    // Only the refusal is queued: neither the period chooser nor the confirmation is expected for
    // a document already reversed.
    dialogs.answer(QStringLiteral("Reversión"), 1);
    EXPECT_EQ(w->wf_revertir(revertido), -1);
    EXPECT_TRUE(dialogs.last() &&
                dialogs.last()->text.contains(QStringLiteral("ya fue revertido")));

    // A July entry goes into July; its lines show below it.
    const QString julio = mes(7);
    w->sle_desde->setText(QStringLiteral("01/07/2024"));
    w->sle_hasta->setText(QStringLiteral("31/07/2024"));
    ASSERT_GT(w->wf_buscar(), 0);
    // An empty state means the document is neither reversed nor itself a reversal, which makes it
    // a candidate.
    const long fila = w->dw_1->find(QStringLiteral("estado = ''"), 1, w->dw_1->rowCount());
    ASSERT_GT(fila, 0);
    w->wf_mostrar_detalles(fila);
    EXPECT_GE(w->dw_2->rowCount(), 2);
    // The key is kept because the check after the reversal asks the database by document, not the
    // grid by row.
    const QString id = w->dw_1->getItem(fila, QStringLiteral("id_documento_contable")).toString();
    // Answers the period chooser with July's key. The lambda copies `julio`, since it runs later,
    // when the chooser opens inside `wf_revertir`.
    responses.on("w_seleccion_periodo_de_trabajo",
                 [julio](rt::Window* v) { rt::closeWithReturn(v, rt::Value(julio)); });
    // Two dialogs in order: 1 confirms the reversal, and the second is the message that reports
    // it.
    dialogs.answer(QStringLiteral("Confirmación"), 1).answer(QStringLiteral("Reversión"), 1);
    EXPECT_EQ(w->wf_revertir(fila), 1);
    EXPECT_FALSE(scalar("select idf_documento_anulacion from documentos_contables "
                        "where id_documento_contable = ?",
                        {rt::Value(id)})
                     .isNull());
    // "No" at the question writes nothing.
    const long otra = w->dw_1->find(QStringLiteral("estado = ''"), 1, w->dw_1->rowCount());
    ASSERT_GT(otra, 0);
    const long long documentos = cuantos("select count(*) from documentos_contables");
    responses.on("w_seleccion_periodo_de_trabajo",
                 [julio](rt::Window* v) { rt::closeWithReturn(v, rt::Value(julio)); });
    // Answer 2 declines. `wf_revertir` then returns 0, which sets a user's "no" apart from the -1
    // of a refusal and the 1 of a reversal done.
    dialogs.answer(QStringLiteral("Confirmación"), 2);
    EXPECT_EQ(w->wf_revertir(otra), 0);
    EXPECT_EQ(cuantos("select count(*) from documentos_contables"), documentos);
}

TEST_F(Consultas, ReversalFiltersRefuseBadDatesAndKeepTheRows) {
    rt::WindowPtr var;
    ASSERT_EQ(rt::open(var, QStringLiteral("w_consulta_reversion_documentos")), 1);
    auto* w = static_cast<w_consulta_reversion_documentos*>(var.data());
    rt::test::processPosted();
    // A valid search first, so there are rows that a rejected one could wrongly clear.
    ASSERT_GT(w->wf_buscar(), 0);
    const long filas = w->dw_1->rowCount();
    // The first pair has a day that does not exist in February and no end date, so the start alone
    // causes the refusal. The second has two valid dates in the wrong order.
    for (const auto& [desde, hasta] :
         {std::pair{"31/02/2024", ""}, std::pair{"31/07/2024", "01/07/2024"}}) {
        w->sle_desde->setText(QString::fromLatin1(desde));
        w->sle_hasta->setText(QString::fromLatin1(hasta));
        dialogs.answer(QStringLiteral("Advertencia"), 1);
        EXPECT_EQ(w->wf_buscar(), -1) << desde;
        EXPECT_EQ(w->dw_1->rowCount(), filas) << desde;
    }
    // Quotes and "%" are looked for as typed, never as SQL.
    w->sle_desde->clear();
    w->sle_hasta->clear();
    // The dates are cleared first, or the reversed range left by the loop would be refused again.
    // The result must be 0, a search that ran and matched nothing; spliced into the SQL, the "or"
    // would be true for each row and bring documents back.
    w->sle_numero->setText(QStringLiteral("1' or '1'='1"));
    EXPECT_EQ(w->wf_buscar(), 0);
}

// --- the quick query -----------------------------------------------------------------------

struct Rapida {
    const char* name;
    // Pasted into a select list, so it can be an expression as well as a plain column: serie "A"
    // and numero "123" are typed as "A-123".
    const char* columna; // the column of a demo document whose value is typed
    // With this set, 1500 is typed as "1,500.00", and the search has to read the amount back from
    // that text.
    bool formato;        // the amount typed with thousands separators
};

class ConsultaRapida : public Consultas, public ::testing::WithParamInterface<Rapida> {};

TEST_P(ConsultaRapida, FindsTheDocumentNewestFirst) {
    const Rapida& c = GetParam();
    // One document that serves all the cases: number, series and tax number are present, and a
    // value of at least 1000 makes the thousands separator appear.
    const QString id = documento(QStringLiteral("dc.valor >= 1000 and dc.numero is not null and "
                                                "dc.nit is not null and dc.serie is not null"));
    ASSERT_FALSE(id.isEmpty());
    // The expression goes in with `arg` because a column cannot be a bound parameter; the key
    // still is one.
    const rt::Value v = scalar(QStringLiteral("select %1 from documentos_contables "
                                              "where id_documento_contable = ?")
                                   .arg(QString::fromLatin1(c.columna)),
                               {rt::Value(id)});
    QString texto = v.toString().trimmed();
    if (c.formato)
        texto = v.toDecimal().format(QStringLiteral("###,###,##0.00"));
    rt::WindowPtr var;
    ASSERT_EQ(rt::open(var, QStringLiteral("w_consulta_rapida_documentos")), 1);
    auto* w = static_cast<w_consulta_rapida_documentos*>(var.data());
    const long n = w->wf_buscar(texto);
    ASSERT_GT(n, 0) << qPrintable(texto);
    // Other documents may share the number, series or amount, so the test asks that the chosen one
    // be among the rows rather than the only one.
    EXPECT_GT(w->dw_1->find(QStringLiteral("id_documento_contable = '") + id + "'", 1, n), 0);
    // Starts at row 2 to compare each row with the one before; equal dates are allowed.
    for (long fila = 2; fila <= n; ++fila)
        EXPECT_GE(w->dw_1->getItem(fila - 1, QStringLiteral("fecha")).toDate(),
                  w->dw_1->getItem(fila, QStringLiteral("fecha")).toDate());
}

// The tax number is typed in lower case, so that case also shows that the search does not depend
// on capitals.
INSTANTIATE_TEST_SUITE_P(Consultas, ConsultaRapida,
                         ::testing::Values(Rapida{"Numero", "numero", false},
                                           Rapida{"Serie", "serie", false},
                                           Rapida{"SerieNumero", "serie || '-' || numero", false},
                                           Rapida{"Nit", "lower(nit)", false},
                                           Rapida{"Monto", "valor", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each way of the quick query goes through an index: none reads the company's documents whole.
TEST_F(Consultas, QuickQueryPlanWalksNoDocumentsWhole) {
    // Takes the SQL from the resource the window itself uses, so the plan checked is that of the
    // real query and not of a copy that could drift from it.
    QFile archivo(QStringLiteral(":/dataobjects/d_consulta_rapida_documentos.yaml"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString yaml = QString::fromUtf8(archivo.readAll());
    // The 7 is the length of "sql: |" plus its line break, so the text starts on the first line of
    // the query and runs to the "arguments:" key. Changing the layout of the YAML around those two
    // marks breaks this extraction.
    const int desde = yaml.indexOf(QStringLiteral("sql: |\n")) + 7;
    QString sql = yaml.mid(desde, yaml.indexOf(QStringLiteral("\narguments:")) - desde);
    // The named arguments become "?" because the statement is prepared directly here, without the
    // DataWindow that would bind them.
    sql.replace(QRegularExpression(QStringLiteral(":as_\\w+")), QStringLiteral("?"));
    rt::Statement s(tr(), sql);
    const QString plan = s.plan();
    // NATURAL is Firebird's word for reading a table row by row without an index. Besides its
    // absence, each of the four indexes must appear, one for each way of searching.
    EXPECT_FALSE(plan.contains(QStringLiteral("NATURAL"))) << qPrintable(plan);
    for (const char* indice : {"IX_DC_EMPRESA_NUMERO", "IX_DC_EMPRESA_SERIE_NUMERO",
                               "IX_DC_EMPRESA_NIT", "IX_DC_EMPRESA_VALOR"})
        EXPECT_TRUE(plan.contains(QString::fromLatin1(indice))) << indice << qPrintable(plan);
}

TEST_F(Consultas, QuickQueryEnterOpensTheDocumentAndOddTextFindsNothing) {
    m_consultas menu(nullptr);
    EXPECT_EQ(menu.m_consultarapidadedocumentos->shortcut(), 256 + 82);
    ASSERT_TRUE(menu.m_consultarapidadedocumentos->choose());
    ASSERT_TRUE(gw_consulta_rapida_documentos);
    auto* w = static_cast<w_consulta_rapida_documentos*>(gw_consulta_rapida_documentos.data());
    const QString id = documento(QStringLiteral(
        "pm.periodo_abierto = 'S' and dc.numero is not null and dc.serie is not null"));
    const QString numero =
        scalar("select numero from documentos_contables where id_documento_contable = ?",
               {rt::Value(id)})
            .toString()
            .trimmed();
    w->sle_buscar->setText(numero);
    // Presses Enter in the field instead of calling `wf_buscar`, so the link between the key and
    // the search is tested too. Posted events run before the rows are read.
    QTest::keyClick(w->sle_buscar, Qt::Key_Return);
    rt::test::processPosted();
    const long fila = w->dw_1->find(QStringLiteral("id_documento_contable = '") + id + "'", 1,
                                    w->dw_1->rowCount());
    ASSERT_GT(fila, 0);
    w->dw_1->setRow(fila);
    EXPECT_EQ(w->wf_abrir(fila), 1);
    EXPECT_EQ(gAbierto, id);
    // Read as a wildcard, "%" would match everything, and an empty text could list the whole
    // company. Each must give 0 rows.
    for (const char* raro : {"%", "' or 1=1 --", "ñandú", ""})
        EXPECT_EQ(w->wf_buscar(QString::fromUtf8(raro)), 0) << raro;
}

// --- the document types and the company they need ----------------------------------------

TEST_F(Consultas, DocumentTypesListTheCompanysTypesWithMaskedAccounts) {
    // Set before the window opens, since the window takes the mask for its account columns from
    // this global.
    gs_mascara_cuenta = QStringLiteral("#-#-##-##-###");
    m_consultas menu(nullptr);
    EXPECT_EQ(menu.m_tiposdedocumentosdelaempresa->shortcut(), 256 + 79);
    ASSERT_TRUE(menu.m_tiposdedocumentosdelaempresa->choose());
    ASSERT_TRUE(gw_tipos_de_documentos_empresa);
    auto* w = static_cast<w_tipos_de_documentos_empresa*>(gw_tipos_de_documentos_empresa.data());
    EXPECT_EQ(w->dw_1->rowCount(),
              cuantos("select count(*) from documentos where idf_empresa = ?", {rt::Value(demo)}));
    // Not every type needs an account, so a row that has one is looked for.
    const long fila =
        w->dw_1->find(QStringLiteral("not isnull(cuenta_docto)"), 1, w->dw_1->rowCount());
    ASSERT_GT(fila, 0);
    const QString id = w->dw_1->getItem(fila, QStringLiteral("id_documento")).toString();
    // The item holds the bare code as stored, while the mask is a property of the column. The
    // separators belong to the display and must not reach the data.
    EXPECT_EQ(w->dw_1->getItem(fila, QStringLiteral("cuenta_docto")).toString().trimmed(),
              scalar("select c.cuenta from documentos d join cuentas_contables c "
                     "on c.id_cuenta_contable = d.idf_cuenta_contable_docto "
                     "where d.id_documento = ?",
                     {rt::Value(id)})
                  .toString()
                  .trimmed());
    EXPECT_EQ(w->dw_1->describe(QStringLiteral("cuenta_docto.editmask.mask")), gs_mascara_cuenta);
}

TEST_F(Consultas, WithoutACompanyEachWindowSaysSoAndCloses) {
    gs_id_empresa.clear();
    for (const char* clase : {"w_consulta_rapida_documentos", "w_tipos_de_documentos_empresa",
                              "w_consulta_reversion_documentos"}) {
        // The result of `open` is not checked, as the window closes itself. `var` reading null
        // after the posted events shows it is gone, and no pending answer shows that the warning
        // came first.
        dialogs.answer(QStringLiteral("Advertencia"), 1);
        rt::WindowPtr var;
        rt::open(var, QString::fromLatin1(clase));
        rt::test::processPosted();
        EXPECT_FALSE(var) << clase;
        EXPECT_EQ(dialogs.pendingAnswers(), 0) << clase;
    }
}

// --- the journal-line query ----------------------------------------------------------------

class DetallesDiario : public Consultas {
protected:
    void SetUp() override {
        Consultas::SetUp();
        // The account format has to be in its global before the window opens; the tests also use
        // it to type codes the way a user sees them.
        gs_formato_cuenta =
            scalar("select formato_cuenta from empresas where id_empresa = ?", {rt::Value(demo)})
                .toString()
                .trimmed();
        ASSERT_TRUE(menu.m_consultadedetallesdellibrodediario->choose());
        ASSERT_TRUE(gw_consulta_detalles_diario);
        w = static_cast<w_consulta_detalles_diario*>(gw_consulta_detalles_diario.data());
        // The account with the most lines, as a user types it.
        cuenta = scalar("select first 1 c.cuenta from detalles_de_diario dd "
                        "join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                        "where c.idf_empresa = ? group by c.cuenta order by count(*) desc",
                        {rt::Value(demo)})
                     .toString()
                     .trimmed();
        ASSERT_FALSE(cuenta.isEmpty());
    }
    // Evaluates the sum over all the rows held by the window's DataWindow, so it checks what is
    // shown. With no value it gives zero.
    rt::Decimal total(const char* columna) {
        const auto v = w->dw_1->store().evaluate(QStringLiteral("sum(%1 for all)").arg(columna), 1);
        return v ? v->toDecimal() : rt::Decimal();
    }
    // Independent sums of the lines whose account code starts with `prefijo`, in 2024.
    rt::Value suma(const char* columna, const QString& prefijo) {
        // "starting with" makes a summary account include those under it: the prefix 1101 also
        // takes 1101001. The column name is put in with `arg`, the company and prefix are bound.
        return scalar(QStringLiteral("select coalesce(sum(dd.%1), 0) from detalles_de_diario dd "
                                     "join documentos_contables dc on dc.id_documento_contable = "
                                     "dd.idf_documento_contable join cuentas_contables c on "
                                     "c.id_cuenta_contable = dd.idf_cuenta_contable "
                                     "where dc.idf_empresa = ? and c.cuenta starting with ? and "
                                     "dc.fecha between '2024-01-01' and '2024-12-31'")
                          .arg(QString::fromLatin1(columna)),
                      {rt::Value(demo), rt::Value(prefijo)});
    }
    m_consultas menu{nullptr};
    w_consulta_detalles_diario* w = nullptr;
    QString cuenta;
};

TEST_F(DetallesDiario, OneAccountAndASummaryAccountTotalAsTheLines) {
    w->sle_desde->setText(QStringLiteral("01/01/2024"));
    w->sle_hasta->setText(QStringLiteral("31/12/2024"));
    // The posting account as the user sees it; then its parent, which takes its children.
    for (const QString& codigo : {cuenta, cuenta.left(cuenta.size() - 3)}) {
        w->sle_cuenta_inicial->setText(f_formatear_cuenta(codigo, gs_formato_cuenta));
        const long n = w->wf_buscar();
        ASSERT_GT(n, 0) << qPrintable(codigo);
        EXPECT_EQ(
            n, scalar("select count(*) from detalles_de_diario dd join documentos_contables dc "
                      "on dc.id_documento_contable = dd.idf_documento_contable "
                      "join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                      "where dc.idf_empresa = ? and c.cuenta starting with ? and "
                      "dc.fecha between '2024-01-01' and '2024-12-31'",
                      {rt::Value(demo), rt::Value(codigo)})
                   .toLongLong());
        // `compare` gives 0 for equal amounts. Debits and credits are checked apart, since a line
        // on the wrong side could leave the row count right.
        EXPECT_EQ(total("debe").compare(suma("debe", codigo).toDecimal()), 0) << qPrintable(codigo);
        EXPECT_EQ(total("haber").compare(suma("haber", codigo).toDecimal()), 0)
            << qPrintable(codigo);
    }
    // An amount narrows to the lines that carry it on either side.
    const rt::Decimal monto = w->dw_1->getItem(1, QStringLiteral("debe")).toDecimal().isZero()
                                  ? w->dw_1->getItem(1, QStringLiteral("haber")).toDecimal()
                                  : w->dw_1->getItem(1, QStringLiteral("debe")).toDecimal();
    // The account and dates from the last pass of the loop stay in their fields, so the amount
    // narrows that search further.
    w->sle_monto->setText(monto.format(QStringLiteral("###,###,##0.00")));
    const long n = w->wf_buscar();
    ASSERT_GT(n, 0);
    for (long fila = 1; fila <= n; ++fila)
        EXPECT_TRUE(
            w->dw_1->getItem(fila, QStringLiteral("debe")).toDecimal().compare(monto) == 0 ||
            w->dw_1->getItem(fila, QStringLiteral("haber")).toDecimal().compare(monto) == 0);
    // A double click opens the line's document.
    w->dw_1->triggerEvent(QStringLiteral("doubleclicked"),
                          {rt::Value(0), rt::Value(0), rt::Value(1)});
    EXPECT_EQ(gAbierto, w->dw_1->getItem(1, QStringLiteral("id_documento_contable")).toString());
}

// What is typed in each filter of the journal-line query, an empty text meaning no filter, and in
// `texto` a piece of the warning expected.
struct Filtro {
    const char* name;
    const char* inicial;
    const char* final_;
    const char* desde;
    const char* hasta;
    const char* monto;
    const char* texto;
};

class FiltrosRechazados : public DetallesDiario, public ::testing::WithParamInterface<Filtro> {};

TEST_P(FiltrosRechazados, SaySoAndKeepTheRows) {
    const Filtro& c = GetParam();
    // A valid search first fills the grid. All five fields are then overwritten by the case, so
    // this account does not linger in the cases about dates or amounts.
    w->sle_cuenta_inicial->setText(cuenta);
    ASSERT_GT(w->wf_buscar(), 0);
    const long filas = w->dw_1->rowCount();
    w->sle_cuenta_inicial->setText(QString::fromUtf8(c.inicial));
    w->sle_cuenta_final->setText(QString::fromUtf8(c.final_));
    w->sle_desde->setText(QString::fromUtf8(c.desde));
    w->sle_hasta->setText(QString::fromUtf8(c.hasta));
    w->sle_monto->setText(QString::fromUtf8(c.monto));
    dialogs.answer(QStringLiteral("Advertencia"), 1);
    // -1 is a refused filter, unlike 0, which is a search without matches; the rows of the valid
    // search must still be there.
    EXPECT_EQ(w->wf_buscar(), -1);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8(c.texto)))
        << qPrintable(dialogs.last()->text);
    EXPECT_EQ(w->dw_1->rowCount(), filas);
}

// "RangoAlReves" uses two codes, 2 and 1, that get past the check for existence, or the text would
// be "no existe". "1.234,56" is refused because amounts are written with a comma for thousands and
// a point for decimals, as in 1,234.56.
INSTANTIATE_TEST_SUITE_P(
    Consultas, FiltrosRechazados,
    ::testing::Values(Filtro{"CuentaInexistente", "9999999", "", "", "", "", "no existe"},
                      Filtro{"CuentaConComillas", "1' or '1'='1", "", "", "", "", "no existe"},
                      Filtro{"RangoAlReves", "2", "1", "", "", "", "anterior a la inicial"},
                      Filtro{"FechaImposible", "", "", "31/02/2024", "", "", "dd/mm/aaaa"},
                      Filtro{"FechasAlReves", "", "", "31/07/2024", "01/07/2024", "",
                             "anterior a la inicial"},
                      Filtro{"MontoInvalido", "", "", "", "", "1.234,56", "monto"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the board of one account ---------------------------------------------------------------

TEST_F(DetallesDiario, AccountBoardMonthsAgreeWithTheLinesAndShowTheMonthsLines) {
    ASSERT_EQ(f_abrir_variable(QStringLiteral("gw_tablero_cuenta_contable")), 1);
    rt::test::processPosted();
    auto* b = static_cast<w_tablero_cuenta_contable*>(gw_tablero_cuenta_contable.data());
    // Here the list's data is the year itself, "2024", while the annual closing window keeps the
    // year's key there.
    b->ddlb_ano->setCurrentIndex(b->ddlb_ano->findData(QStringLiteral("2024")));
    // A posting account and then its parent, which sums the accounts under it.
    for (const QString& codigo : {cuenta, cuenta.left(cuenta.size() - 3)}) {
        b->sle_cuenta->setText(f_formatear_cuenta(codigo, gs_formato_cuenta));
        // Thirteen rows: the twelve months and the closing period.
        ASSERT_EQ(b->wf_recuperar(), 13) << qPrintable(codigo);
        EXPECT_EQ(b->dw_2->rowCount(), 13);
        // A template for the three checks: %1 is the column to sum and %2 the condition on the
        // period. Both conditions used with it take one number, so the same parameter list serves
        // them.
        const QString lineas = QStringLiteral(
            "select coalesce(sum(dd.%1), 0) from detalles_de_diario dd "
            "join documentos_contables dc on dc.id_documento_contable = "
            "dd.idf_documento_contable "
            "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
            "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
            "join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
            "where dc.idf_empresa = ? and c.cuenta starting with ? and %2");
        for (long fila = 1; fila <= 13; ++fila) {
            const QList<rt::Value> p{rt::Value(demo), rt::Value(codigo), rt::Value(int(fila))};
            // Movements belong to one month, but the balance accumulates: in row 3, debe and haber
            // take March alone, while saldo takes the years before 2024 plus periods 1 to 3. This
            // local `mes` hides the fixture's method of that name inside the loop only.
            const QString mes = QStringLiteral("pa.ano = '2024' and pm.correlativo = ?");
            const QString hasta =
                QStringLiteral("(pa.ano < '2024' or (pa.ano = '2024' and pm.correlativo <= ?))");
            EXPECT_EQ(b->dw_1->getItem(fila, QStringLiteral("debe"))
                          .toDecimal()
                          .compare(scalar(lineas.arg("debe", mes), p).toDecimal()),
                      0)
                << qPrintable(codigo) << " mes " << fila;
            EXPECT_EQ(b->dw_1->getItem(fila, QStringLiteral("haber"))
                          .toDecimal()
                          .compare(scalar(lineas.arg("haber", mes), p).toDecimal()),
                      0)
                << qPrintable(codigo) << " mes " << fila;
            EXPECT_EQ(b->dw_1->getItem(fila, QStringLiteral("saldo"))
                          .toDecimal()
                          .compare(scalar(lineas.arg("cantidad", hasta), p).toDecimal()),
                      0)
                << qPrintable(codigo) << " mes " << fila;
        }
    }
    // July's lines below the months.
    b->sle_cuenta->setText(cuenta);
    // The loop ended on the parent account, so the posting account is typed and loaded again. The
    // expected count below therefore asks for the exact code and not for a prefix.
    ASSERT_EQ(b->wf_recuperar(), 13);
    EXPECT_EQ(b->wf_mostrar_lineas(7),
              scalar("select count(*) from detalles_de_diario dd join documentos_contables dc "
                     "on dc.id_documento_contable = dd.idf_documento_contable "
                     "join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                     "where c.cuenta = ? and c.idf_empresa = ? and dc.idf_periodo_mensual = ?",
                     {rt::Value(cuenta), rt::Value(demo), rt::Value(mes(7))})
                  .toLongLong());
    // An account not in the chart is said so and changes nothing.
    b->sle_cuenta->setText(QStringLiteral("9.9.99"));
    dialogs.answer(QStringLiteral("Advertencia"), 1);
    EXPECT_EQ(b->wf_recuperar(), -1);
    // The thirteen rows of the last valid account stay on the board.
    EXPECT_EQ(b->dw_1->rowCount(), 13);
}

// --- the notes board ------------------------------------------------------------------------

TEST_F(Consultas, NotesBoardShowsTheUsersCompaniesAndTheSystemWithoutACompany) {
    // A second company to which the test's user has no rights, so that a leak of its notes would
    // show.
    tr().execute("insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
                 "values ('000000999999', 'Ajena, S.A.', '123-4', '#')");
    // Key, company, title and date of each note. No company makes it a system note, and "demo" is
    // a marker swapped for the fixture's company key when the row is inserted.
    const char* notas[][4] = {
        {"000000999001", nullptr, "Aviso del sistema", "2024-07-01 08:00:00"},
        {"000000999002", "demo", "Cierre de julio pendiente", "2024-08-02 09:00:00"},
        {"000000999003", "000000999999", "Nota de otra empresa", "2024-08-03 10:00:00"},
    };
    for (const auto& n : notas)
        tr().execute("insert into notas (id_nota, idf_empresa, titulo, texto, fecha) "
                     "values (?, ?, ?, 'texto con 50% y comilla '' ', ?)",
                     {rt::Value(n[0]),
                      n[1] ? rt::Value(QString::fromLatin1(n[1]) == "demo" ? demo : n[1])
                           : rt::Value::null(rt::Value::Type::String),
                      rt::Value(n[2]), rt::Value(n[3])});
    // This user has rights to the demo company alone, which is what should decide the notes shown.
    tr().execute("insert into usuarios (id_usuario) values ('contador2')");
    tr().execute("insert into derechos_usuarios (idf_empresa, idf_usuario, nivel) values (?, "
                 "'contador2', '3')",
                 {rt::Value(demo)});
    ASSERT_TRUE(tr().commit());
    // No company is chosen and the user is set before the board opens, so its contents follow from
    // the user's rights and not from a current company.
    gs_id_empresa.clear();
    gs_usuario = QStringLiteral("contador2");
    m_tableros menu(nullptr);
    // Whatever its name suggests, this menu item is the one that opens the notes board.
    ASSERT_TRUE(menu.m_matrizdeanalisisdedocumentos->choose());
    ASSERT_TRUE(gw_tablero_notas);
    auto* w = static_cast<w_tablero_notas*>(gw_tablero_notas.data());
    // Reads the titles in the order shown, afresh on each call, so it can follow each search.
    const auto titulos = [w] {
        QStringList t;
        for (long f = 1; f <= w->dw_1->rowCount(); ++f)
            t << w->dw_1->getItem(f, QStringLiteral("titulo")).toString().trimmed();
        return t;
    };
    // Newest first: the note of 2 August leads. The other company's note is dated 3 August and
    // would take its place if it were let through.
    EXPECT_TRUE(titulos().startsWith(QStringLiteral("Cierre de julio pendiente")));
    EXPECT_TRUE(titulos().contains(QStringLiteral("Aviso del sistema")));
    EXPECT_FALSE(titulos().contains(QStringLiteral("Nota de otra empresa")));
    // Only the title of the demo note contains "julio", so the search must look at titles; the
    // next two look at the body text.
    EXPECT_EQ(w->wf_buscar(QStringLiteral("julio")), 1);
    // The system note and the demo note both carry this text, hence at least 2. The percent sign
    // and the quote must be matched as typed.
    EXPECT_GE(w->wf_buscar(QStringLiteral("50%")), 2);
    EXPECT_GE(w->wf_buscar(QStringLiteral("comilla '")), 2);
    // Changed while the board is open, so the next search has to look at the user again. "admin"
    // also sees the company without granted rights.
    gs_usuario = QStringLiteral("admin");
    // The comma operator runs the unfiltered search first and then gives `titulos()` as the value
    // tested; the other way round it would read the rows of the previous search.
    EXPECT_TRUE(
        (w->wf_buscar(QString()), titulos().contains(QStringLiteral("Nota de otra empresa"))));
}

} // namespace
