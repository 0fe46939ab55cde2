// The save of a document: what is refused, what is completed and that a failure anywhere
// leaves nothing stored.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "companion/core/documentos.h"
#include "companion/core/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "tests/documents/documentos_support.h"

using documentos_support::DocumentosTest;

namespace {

// Adds two readings to the base fixture. The tests change the buffers of the window w, queue the
// expected answers in dialogs, call wf_salvar, and then compare its result with what SQL finds in
// the tables and what the buffers still hold.
class Salvar : public DocumentosTest {
protected:
    // The absolute number depends on what the fixture stored beforehand, so this is meant for a
    // before and after comparison.
    long documentosEnJulio() {
        return contar("select count(*) from documentos_contables where idf_periodo_mensual = ?",
                      {periodo(7)});
    }
    // Reads the key from the header buffer and not from the database, so it still names the
    // document after a refused save and can prove that no row carries it. Row 1 must exist.
    // Trimming keeps padding out of the comparison.
    QString id() { return w->dw_1->getItem(1, "id_documento_contable").toString().trimmed(); }
};

// One pair of amounts. guarda is the expected result of the save and also decides whether a
// refusal dialog is queued and how many stored lines are expected.
struct CuadreCase {
    const char* name;
    const char* debe;
    const char* haber;
    bool guarda;
};

class Cuadre : public Salvar, public ::testing::WithParamInterface<CuadreCase> {};

// The balance rule: the open difference rounded to cents must be below 0.01.
TEST_P(Cuadre, SoloUnAsientoCuadradoSeGuarda) {
    ASSERT_TRUE(abrir());
    nuevoDocumento();
    // Each line fills one side and leaves the other null, so the check must total columns that
    // contain nulls.
    agregarLinea("610103001", GetParam().debe, nullptr);
    agregarLinea("110102001", nullptr, GetParam().haber);
    // The answer is queued only for the cases that expect a refusal.
    if (!GetParam().guarda)
        dialogs.answer("El asiento contable no cuadra. No se han salvado los cambios");
    EXPECT_EQ(w->wf_salvar(), GetParam().guarda);
    // Both lines or neither: a count of 1 would mean a partly stored entry.
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {id()}),
              GetParam().guarda ? 2 : 0);
}

// 100.00 against 100.00 leaves 0.00 and is saved. 100.00 against 100.01 leaves one cent, which is
// not below 0.01, so it is refused; 100.01 against 100.00 repeats that with the opposite sign, so
// a check that forgot the absolute value would fail here. The last argument turns name into the
// test's suffix, which googletest requires to be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Saldos, Cuadre,
    ::testing::Values(CuadreCase{"cuadrado", "100.00", "100.00", true},
                      CuadreCase{"centavo_de_menos", "100.00", "100.01", false},
                      CuadreCase{"dos_centavos", "100.00", "100.02", false},
                      CuadreCase{"centavo_de_mas", "100.01", "100.00", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Salvar, EncabezadoIntactoSeRechazaAunConLineas) {
    ASSERT_TRUE(abrir());
    const long antes = documentosEnJulio();
    // The event is triggered directly instead of through nuevoDocumento, so the header stays as
    // the event leaves it, with no edit by the test.
    w->triggerEvent("ue_nuevo");
    agregarLinea("610103001", "10.00", "0.00");
    // The line alone is 10.00 out of balance, yet the expected message is the one about the
    // header: that check has to come before the balance check.
    dialogs.answer("No puedo continuar.  El registro del documento está vacío");
    EXPECT_FALSE(w->wf_salvar());
    // The period's total catches a row stored under some other key, which the query by id() below
    // would miss.
    EXPECT_EQ(documentosEnJulio(), antes);
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {id()}),
              0);
}

TEST_F(Salvar, LineasIntactasSeDescartanYElDocumentoSeGuardaSinEllas) {
    ASSERT_TRUE(abrir());
    nuevoDocumento();
    w->dw_2->triggerEvent("ue_agregar_fila");
    w->dw_2->triggerEvent("ue_agregar_fila");
    // Makes sure both rows exist before the save, so that the 0 afterwards means they were removed
    // and not that they were never added.
    ASSERT_EQ(w->dw_2->rowCount(), 2);
    EXPECT_TRUE(w->wf_salvar());
    // The untouched rows leave the buffer too; they are not merely skipped when writing. What
    // remains is an entry without lines, which counts as balanced.
    EXPECT_EQ(w->dw_2->rowCount(), 0);
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {id()}),
              1);
}

TEST_F(Salvar, ElNumeroDeAsientoSaleDelPeriodoDeTrabajoYSeConserva) {
    ASSERT_TRUE(abrir());
    // The period row holds the last number given. Reading it before the save makes the expected
    // value relative: with 41 here, the document must get 42.
    const long antes = contar("select sq_doctos_en_periodo from periodos_mensuales "
                              "where id_periodo_mensual = ?",
                              {periodo(7)});
    nuevoDocumento();
    // The header names another period; the number still comes from the working one.
    w->dw_1->setItem(1, "idf_periodo_mensual", rt::Value(periodo(8)));
    // The date moves along with the period, so that both header fields agree on August.
    w->dw_1->setItem(1, "fecha", rt::Value(QDate(2024, 8, 1)));
    agregarLinea("610103001", "5.00", "0.00");
    agregarLinea("110102001", "0.00", "5.00");
    ASSERT_TRUE(w->wf_salvar());
    EXPECT_EQ(w->dw_1->getItem(1, "secuencia").toLongLong(), antes + 1);
    // A number already set is kept by the next save.
    w->dw_1->setItem(1, "descripcion", rt::Value("Cambiado"));
    ASSERT_TRUE(w->wf_salvar());
    // Read from the table and not from the buffer, to show that the update left the stored number
    // alone as well.
    EXPECT_EQ(contar("select secuencia from documentos_contables where id_documento_contable = ?",
                     {id()}),
              antes + 1);
}

TEST_F(Salvar, UnaCantidadNulaSeReparaYSeAvisa) {
    ASSERT_TRUE(abrir());
    nuevoDocumento();
    const long f = agregarLinea("610103001", "100.00", "0.00");
    // Nulled after the line is built, so that the save meets a line with an amount but no
    // quantity.
    w->dw_2->setItem(f, "cantidad", rt::Value::null(rt::Value::Type::Decimal));
    // Both sides start null and only haber is set afterwards. This line therefore differs from the
    // first, whose two sides both hold a value.
    const long g = agregarLinea("110102001", nullptr, nullptr);
    w->dw_2->setItem(g, "haber", rt::Value(rt::Decimal(100)));
    w->dw_2->setItem(g, "cantidad", rt::Value::null(rt::Value::Type::Decimal));
    dialogs.answer("He tenido que hacer una corrección");
    ASSERT_TRUE(w->wf_salvar());
    // Two lines have a null quantity, but a single notice is shown for the whole save.
    EXPECT_EQ(dialogs.count("He tenido que hacer una corrección"), 1);
    // The quantity is rebuilt from the line's own amounts: debe 100.00 and haber 0.00 give 100.
    EXPECT_EQ(w->dw_2->getItem(f, "cantidad").toDecimal(), rt::Decimal(100));
    // Debe null: left alone (the database's own rule fills it).
    EXPECT_TRUE(w->dw_2->getItem(g, "cantidad").isNull());
    EXPECT_NE(dialogs.last()->text.indexOf(gs_correo_soporte), -1);
}

// One document type with its expected question. respuesta is both the button to press and the flag
// for whether a question is expected, which works because buttons count from 1.
struct ListaCase {
    const char* name;
    const char* tipo;
    int respuesta;   // 0: no question expected
    bool guarda;
};

class ListasAplicadas : public Salvar, public ::testing::WithParamInterface<ListaCase> {};

// Lists in applying mode must add up to the document's total; a mismatch asks, default No.
TEST_P(ListasAplicadas, LaPreguntaDecide) {
    ASSERT_TRUE(abrir(7, GetParam().tipo));
    nuevoDocumento();
    // No list rows are added, so the applied total is 0.00 against a value of 250.00. No journal
    // lines are added either, which leaves the balance check nothing to refuse.
    w->dw_1->setItem(1, "valor", rt::Value(rt::Decimal(250)));
    if (GetParam().respuesta)
        dialogs.answer("Alerta CxP/C 1", GetParam().respuesta);
    EXPECT_EQ(w->wf_salvar(), GetParam().guarda);
    if (GetParam().respuesta) {
        // Must be an ASSERT: the checks below take the last dialog shown, which needs at least one
        // to exist.
        ASSERT_TRUE(dialogs.wasShown("Alerta CxP/C 1"));
        EXPECT_NE(dialogs.shown().last().text.indexOf("(250.00) no coincide con el total "
                                                      "abonado CxP/C 1 (0.00)"),
                  -1);
        // Button 2 is the one that refuses the save in the pago_no case, so pressing Enter by
        // accident does not store a mismatched document.
        EXPECT_EQ(dialogs.shown().last().defaultButton, 2);
    }
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {id()}),
              GetParam().guarda ? 1 : 0);
}

// CH runs twice with the same mismatch, so the answer alone changes the outcome. FV and PD have
// the same 250.00 with nothing applied and must be saved without a question.
INSTANTIATE_TEST_SUITE_P(Modos, ListasAplicadas,
                         ::testing::Values(ListaCase{"pago_si", "CH", 1, true},
                                           ListaCase{"pago_no", "CH", 2, false},
                                           ListaCase{"base_sin_pregunta", "FV", 0, true},
                                           ListaCase{"sin_listas", "PD", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Salvar, AmbasListasPreguntanEnOrdenYUnNoDetieneLaSegunda) {
    ASSERT_TRUE(abrir(7, "CH"));
    // Set by hand because opening with CH puts only the first list in applying mode; with this,
    // both lists have a total to compare.
    w->is_modo_cxx_2 = "CA";
    nuevoDocumento();
    w->dw_1->setItem(1, "valor", rt::Value(rt::Decimal(10)));
    // Yes to the first question lets the check go on to the second, where the No refuses the save.
    dialogs.answer("Alerta CxP/C 1", 1).answer("Alerta CxP/C 2", 2);
    EXPECT_FALSE(w->wf_salvar());
    // The refused save left the document in the window, so the same mismatch is asked about again.
    // This time the first answer is No.
    dialogs.answer("Alerta CxP/C 1", 2);
    EXPECT_FALSE(w->wf_salvar());
    // Counted over both saves: the one showing belongs to the first attempt, so the second attempt
    // stopped before reaching the second list.
    EXPECT_EQ(dialogs.count("Alerta CxP/C 2"), 1);
}

// A write that fails midway leaves nothing stored; the statuses stay so the same save runs again.
TEST_F(Salvar, UnFalloEnElDiarioNoDejaNadaYElReintentoGuardaTodo) {
    ASSERT_TRUE(abrir(7, "CH"));
    nuevoDocumento();
    w->dw_1->setItem(1, "valor", rt::Value(rt::Decimal(50)));
    const long f = agregarLinea("610103001", "50.00", "0.00");
    agregarLinea("110102001", "0.00", "50.00");
    // The amounts stay balanced at 50.00 and the account is not null, so the checks made before
    // writing pass and the failure comes from the database while the journal is written.
    w->dw_2->setItem(f, "cuenta_contable", rt::Value("NO-EXISTE"));
    // The event returns the number of the row it added, which the following calls use as their row
    // argument.
    const long a = w->dw_cxx_1->triggerEvent("ue_agregar_fila").toInt();
    ASSERT_EQ(a, 1);
    w->dw_cxx_1->setItem(a, "idf_documento_aplicado", rt::Value(documentoGuardado("Aplicado")));
    // The applied 50 equals the document's value, so the mismatch question does not appear and get
    // in the way of the failure under test.
    w->dw_cxx_1->setItem(a, "cantidad_aplicacion", rt::Value(rt::Decimal(50)));
    w->dw_cxx_1->setItem(a, "valor", rt::Value(rt::Decimal(50)));
    dialogs.answer("Error de base de datos");
    EXPECT_FALSE(w->wf_salvar());
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {id()}),
              0);
    EXPECT_EQ(contar("select count(*) from aplicaciones where idf_documento_aplicacion = ?",
                     {id()}),
              0);
    // The header must still count as new. Had its status been reset when it was written, the retry
    // would not insert it, and the lines would refer to a document that is not there.
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::NewModified);
    // The number drawn by the failed save stays in the buffer. It is remembered here to check that
    // the retry uses it instead of drawing another.
    const long numero = w->dw_1->getItem(1, "secuencia").toLongLong();
    EXPECT_GT(numero, 0);

    // Only the faulty account is corrected; the rest of the retry depends on what the failed save
    // left in the buffers.
    w->dw_2->setItem(f, "cuenta_contable", rt::Value(cuenta("610103001")));
    ASSERT_TRUE(w->wf_salvar());
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {id()}),
              2);
    EXPECT_EQ(contar("select count(*) from aplicaciones where idf_documento_aplicacion = ?",
                     {id()}),
              1);
    EXPECT_EQ(contar("select secuencia from documentos_contables where id_documento_contable = ?",
                     {id()}),
              numero);
    // After a successful save the row is no longer pending, so a further save would not insert it
    // again.
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::NotModified);
}

// The entry numbers of a period are never given twice: not to two stations, not after a
// rolled-back save.
TEST_F(Salvar, DosConexionesYUnRetrocesoNoRepitenNumeros) {
    ASSERT_TRUE(abrir());
    // A second connection plays the other station. Two draws on tr() alone would not show whether
    // the numbers hold across transactions.
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db->params())) << qPrintable(otra.sqlErrText());
    const long a = f_numero_de_asiento(periodo(7), &tr());
    // Drawn while the transaction of the first draw is still open, so the draw must neither wait
    // for that transaction to end nor read a counter that hides its number.
    const long b = f_numero_de_asiento(periodo(7), &otra);
    // Undoes the caller's transaction after the draw. The number a must stay used: if a is 10, the
    // others are 11, 12 and 13, and a counter that went back with the rollback would break that
    // sequence.
    tr().rollback();
    const long c = f_numero_de_asiento(periodo(7), &otra);
    otra.commit();
    const long d = f_numero_de_asiento(periodo(7), &tr());
    tr().commit();
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    EXPECT_EQ(d, a + 3);
    otra.disconnect();
}

TEST_F(Salvar, UnDocumentoBorradoSeVaConSusLineasYAplicaciones) {
    ASSERT_TRUE(abrir(7, "CH"));
    const QString doc = documentoGuardado("Para borrar", 2, 1);
    w->wf_cargar_documento(doc);
    // Confirms that the document and its application are loaded; otherwise the zero counts at the
    // end could hold without anything being deleted.
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    ASSERT_EQ(w->dw_cxx_1->rowCount(), 1);
    dialogs.answer("Eliminar documento", 1);
    w->triggerEvent("ue_eliminar");
    // Runs the work that was posted rather than executed at once, so the checks below see the
    // state after the deletion has finished.
    rt::test::processPosted();
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {doc}),
              0);
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {doc}),
              0);
    EXPECT_EQ(contar("select count(*) from aplicaciones where idf_documento_aplicacion = ?",
                     {doc}),
              0);
    // The window is emptied as well; a header left in the buffer could be edited and saved
    // although its row is gone.
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

// Bad input the database refuses: its text is shown, nothing is half-saved.
TEST_F(Salvar, UnaMonedaInexistenteSeRechazaConElTextoDeLaBase) {
    ASSERT_TRUE(abrir());
    nuevoDocumento();
    // The two lines below balance, so the unknown currency is left as the reason for the refusal.
    w->dw_1->setItem(1, "idf_moneda", rt::Value("ZZZ"));
    agregarLinea("610103001", "1.00", "0.00");
    agregarLinea("110102001", "0.00", "1.00");
    dialogs.answer("Error de base de datos");
    EXPECT_FALSE(w->wf_salvar());
    // Looks for a fragment of the database's own message, ignoring case, so the test does not
    // depend on the constraint's name or the full wording.
    EXPECT_NE(dialogs.last()->text.indexOf("FOREIGN KEY", 0, Qt::CaseInsensitive), -1)
        << qPrintable(dialogs.last()->text);
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {id()}),
              0);
}

TEST_F(Salvar, UnDocumentoBorradoEnOtraEstacionNoSeGuardaAMedias) {
    ASSERT_TRUE(abrir());
    const QString doc = documentoGuardado("Compartido");
    w->wf_cargar_documento(doc);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    // Deletes behind the window's back: the buffers still hold the document and its lines as they
    // were read.
    tr().execute("delete from documentos_contables where id_documento_contable = ?", {doc});
    ASSERT_TRUE(tr().commit());
    // Header and line are both changed, so the save has an update to send for each, and neither
    // has a row left to hit.
    w->dw_1->setItem(1, "descripcion", rt::Value("Cambio tardío"));
    w->dw_2->setItem(1, "descripcion", rt::Value("Cambio tardío"));
    dialogs.answer("Error de base de datos");
    EXPECT_FALSE(w->wf_salvar());
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {doc}),
              0);
    // The header remains a pending change to an existing row. The failed save does not turn it
    // into a new one, which would bring the deleted document back.
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::DataModified);
}

// linea is a row number counted from 1. It picks the row that loses its account and is also the
// number expected in the message.
struct SinCuentaCase {
    const char* name;
    int linea; // the line left without its account
};

class LineaSinCuenta : public Salvar, public ::testing::WithParamInterface<SinCuentaCase> {};

// A line with an amount and no account is refused by name before anything is written or a
// number is drawn; the database refuses such a line on any other path.
TEST_P(LineaSinCuenta, SeRechazaNombrandoLaLinea) {
    ASSERT_TRUE(abrir());
    // The counter is compared again at the end. Numbers are not given back after a rollback, so an
    // unchanged counter proves that the refusal came before the draw.
    const long contador = contar("select sq_doctos_en_periodo from periodos_mensuales "
                                 "where id_periodo_mensual = ?",
                                 {periodo(7)});
    nuevoDocumento();
    agregarLinea("610103001", "10.00", nullptr);
    agregarLinea("110102001", nullptr, "10.00");
    // Removed after both lines were built, so the amounts still balance at 10.00 and the missing
    // account is the sole reason to refuse.
    w->dw_2->setItem(GetParam().linea, "cuenta_contable", rt::Value::null(rt::Value::Type::String));
    dialogs.answer("no tiene cuenta contable");
    EXPECT_FALSE(w->wf_salvar());
    // last() returns a pointer, so it is checked before the next line follows it.
    ASSERT_TRUE(dialogs.last());
    EXPECT_EQ(dialogs.last()->text, QString("La línea %1 del diario no tiene cuenta contable. No se "
                                            "han salvado los cambios")
                                        .arg(GetParam().linea));
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {id()}),
              0);
    EXPECT_EQ(contar("select sq_doctos_en_periodo from periodos_mensuales "
                     "where id_periodo_mensual = ?",
                     {periodo(7)}),
              contador);
}

// With the second line at fault, the check must look past a good first line and report 2, not a
// fixed number or the first row.
INSTANTIATE_TEST_SUITE_P(Lineas, LineaSinCuenta,
                         ::testing::Values(SinCuentaCase{"la_primera", 1},
                                           SinCuentaCase{"la_segunda", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Salvar, LaBaseNoGuardaUnaLineaSinCuenta) {
    ASSERT_TRUE(abrir());
    const QString doc = documentoGuardado("Con cuentas");
    // The insert leaves out the account column but refers to a document that exists. execute
    // returns 0 on success, so anything else means the database refused the row.
    EXPECT_NE(tr().execute("insert into detalles_de_diario (id_detalle_de_diario, "
                           "idf_documento_contable, debe, haber) values ('SIN-CUENTA', ?, 0, 10)",
                           {doc}),
              0);
    // Ends the transaction of the failed statement before the count, which must find just the two
    // lines stored with the document.
    tr().rollback();
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {doc}),
              2);
}

// Stations saving into one period at the same moment: every save gets its number, none twice.
TEST_F(Salvar, VariasEstacionesGuardanAlMismoTiempoSinRechazosNiRepetidos) {
    ASSERT_TRUE(abrir());
    // Six threads with fifteen documents each make 90 saves against a single period counter.
    constexpr int kEstaciones = 6;
    constexpr int kDocumentos = 15;
    const QString p = periodo(7);
    const QString t = tipo("PD");
    std::atomic<int> rechazados{0};
    // One slot per thread, allocated before the threads start. Each writes to its own index, so no
    // lock is needed; the shared count of failures is atomic instead.
    std::vector<QString> errores(kEstaciones);
    std::vector<std::thread> hilos;
    for (int e = 0; e < kEstaciones; ++e)
        hilos.emplace_back([&, e] {
            // Every thread opens its own connection, as separate stations would; sharing one would
            // put all the saves into the same transaction.
            rt::Transaction estacion;
            if (!estacion.connect(db->params())) {
                // A station that cannot connect counts all fifteen of its documents as refused,
                // which keeps the expected total at the end consistent.
                rechazados += kDocumentos;
                errores[size_t(e)] = estacion.sqlErrText();
                return;
            }
            for (int i = 0; i < kDocumentos; ++i) {
                const long n = f_numero_de_asiento(p, &estacion);
                // The conditions stop at the first failure: without a number nothing is inserted,
                // and without an insert nothing is committed. The key comes from a generator and
                // is padded to 12 places, so 42 becomes 000000000042.
                if (n <= 0 ||
                    estacion.execute("insert into documentos_contables (id_documento_contable, "
                                     "idf_documento, idf_periodo_mensual, fecha, secuencia) "
                                     "values (lpad(gen_id(gen_llaves, 1), 12, '0'), ?, ?, ?, ?)",
                                     {t, p, QDate(2024, 7, 20), qint64(n)}) != 0 ||
                    !estacion.commit()) {
                    ++rechazados;
                    // The error text is taken before the rollback, which could replace it. The
                    // rollback then gives the next document a fresh transaction.
                    errores[size_t(e)] = estacion.sqlErrText();
                    estacion.rollback();
                }
            }
            estacion.disconnect();
        });
    // The threads use local variables of this test, so all of them must end before the results are
    // read or the function returns.
    for (auto& h : hilos)
        h.join();
    EXPECT_EQ(rechazados.load(), 0) << qPrintable(QStringList(errores.begin(), errores.end())
                                                      .join(QStringLiteral(" | ")));
    // Rows minus distinct numbers: 90 rows with 89 different numbers would give 1. A row with a
    // null number would show up too, since count(distinct) skips nulls.
    EXPECT_EQ(contar("select count(*) - count(distinct secuencia) from documentos_contables "
                     "where idf_periodo_mensual = ?",
                     {p}),
              0);
    // The date singles out the rows written by the threads from others in the period. With no
    // refusals it must find 90.
    EXPECT_EQ(contar("select count(*) from documentos_contables where idf_periodo_mensual = ? "
                     "and fecha = ?",
                     {p, QDate(2024, 7, 20)}),
              kEstaciones * kDocumentos - rechazados.load());
}

// A new document whose number another document of the month took meanwhile (a renumbering
// since the draw) is saved under a fresh number rather than refused again and again.
TEST_F(Salvar, UnNumeroYaOcupadoSeVuelveASacar) {
    ASSERT_TRUE(abrir());
    const QString otro = documentoGuardado("Ya numerado");
    const long ocupado =
        contar("select secuencia from documentos_contables where id_documento_contable = ?", {otro});
    nuevoDocumento();
    agregarLinea("610103001", "5.00", "0.00");
    agregarLinea("110102001", "0.00", "5.00");
    // Puts the taken number into the new header by hand, which reproduces the state left when
    // another document gets the number between the draw and the save.
    w->dw_1->setItem(1, "secuencia", rt::Value(qint64(ocupado)));
    ASSERT_TRUE(w->wf_salvar());
    // Asks for a greater number rather than an exact one; what matters is that the save moved past
    // the occupied value.
    EXPECT_GT(contar("select secuencia from documentos_contables where id_documento_contable = ?",
                     {id()}),
              ocupado);
}

// The check reads the month's number through its unique index: walking the month's documents
// took longer than the rest of a save in a full month.
TEST_F(Salvar, ElNumeroOcupadoSeBuscaPorElIndiceUnico) {
    // The statement comes from the same function that supplies the SQL for the check, so the plan
    // examined is that of the real query and not of a copy in the test.
    rt::Statement s(tr(), f_sql_numero_de_asiento_ocupado());
    const QString plan = s.plan();
    EXPECT_TRUE(plan.contains("UX_DC_PERIODO_SECUENCIA")) << qPrintable(plan);
    // NATURAL is Firebird's word for reading a table row by row without an index. Finding the
    // index name alone would not rule that out for another part of the plan.
    EXPECT_FALSE(plan.contains("NATURAL")) << qPrintable(plan);
}

// One set of changes by the other station. mensaje is used twice: to queue the answer and to check
// the text shown.
struct OtraEstacionCase {
    const char* name;
    const char* cambios; // what the other station commits meanwhile; :d the document, :l1, :l2
    bool lineasDeA;      // this station sets both lines to 80 (else only the description)
    const char* mensaje;
};

class OtraEstacion : public Salvar, public ::testing::WithParamInterface<OtraEstacionCase> {};

// Lines changed at another station since they were read: the save is refused and nothing of it
// is stored; the entry stays as the other station left it.
TEST_P(OtraEstacion, ElGuardadoSeRechazaYNoDejaNada) {
    const OtraEstacionCase& c = GetParam();
    ASSERT_TRUE(abrir());
    const QString doc = documentoGuardado("Compartido");
    w->wf_cargar_documento(doc);
    ASSERT_EQ(w->dw_2->rowCount(), 2);
    const QString l1 = w->dw_2->getItem(1, "id_detalle_de_diario").toString().trimmed();
    const QString l2 = w->dw_2->getItem(2, "id_detalle_de_diario").toString().trimmed();
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db->params())) << qPrintable(otra.sqlErrText());
    // The statements are split at semicolons, so none may appear inside a literal in cambios.
    for (QString sql : QString::fromUtf8(c.cambios).split(';', Qt::SkipEmptyParts)) {
        // Plain text replacement, with the quotes added here. No placeholder may begin with the
        // name of another: something like :doc would be cut up by the replacement of :d. :c stands
        // for an account.
        sql.replace(":d", "'" + doc + "'").replace(":l1", "'" + l1 + "'")
            .replace(":l2", "'" + l2 + "'").replace(":c", "'" + cuenta("110102001") + "'");
        ASSERT_EQ(otra.execute(sql), 0) << qPrintable(otra.sqlErrText()) << qPrintable(sql);
    }
    ASSERT_TRUE(otra.commit()) << qPrintable(otra.sqlErrText());
    // Condenses the stored lines into one string of count, sum of debe and sum of cantidad, so a
    // single comparison notices a line added, removed or changed in amount.
    const auto estado = [&] {
        return QString("%1 %2 %3")
            .arg(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                        {doc}))
            .arg(contar("select sum(debe) from detalles_de_diario where idf_documento_contable = ?",
                        {doc}))
            .arg(contar("select sum(cantidad) from detalles_de_diario "
                        "where idf_documento_contable = ?",
                        {doc}));
    };
    // Taken after the other station's commit: the state to preserve is what that station left, not
    // what this window read.
    const QString antes = estado();
    // Both sides go to 80, so the entry is balanced in this window and the refusal must come from
    // comparing with the database. The credit line carries its quantity as a negative.
    if (c.lineasDeA) {
        w->dw_2->setItem(1, "debe", rt::Value(rt::Decimal(80)));
        w->dw_2->setItem(1, "cantidad", rt::Value(rt::Decimal(80)));
        w->dw_2->setItem(2, "haber", rt::Value(rt::Decimal(80)));
        w->dw_2->setItem(2, "cantidad", rt::Value(rt::Decimal(-80)));
    }
    // Changed in all cases, so that even the one that leaves the lines alone has a header to
    // write, and the last query can tell whether it was stored.
    w->dw_1->setItem(1, "descripcion", rt::Value("Cambio de A"));
    dialogs.answer(QString::fromUtf8(c.mensaje));
    EXPECT_FALSE(w->wf_salvar());
    ASSERT_TRUE(dialogs.last());
    EXPECT_NE(dialogs.last()->text.indexOf(QString::fromUtf8(c.mensaje)), -1)
        << qPrintable(dialogs.last()->text);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ? "
                     "and descripcion = 'Cambio de A'",
                     {doc}),
              0);
    otra.disconnect();
}

// In the first two cases a line this station wants to update was changed or deleted meanwhile, so
// the update no longer finds it as read. In the third no line read here is touched: the extra 10
// in debe opens the stored entry by 10, which shows only when the stored lines are totalled, not
// those in the window.
INSTANTIATE_TEST_SUITE_P(
    Cambios, OtraEstacion,
    ::testing::Values(
        OtraEstacionCase{"cambia_la_linea_y_agrega_otra",
                         "update detalles_de_diario set debe = 150 where id_detalle_de_diario = :l1;"
                         "insert into detalles_de_diario (id_detalle_de_diario, "
                         "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                         "values ('B-1', :d, :c, 0, 50)",
                         true, "La fila cambió entre la lectura y la actualización"},
        OtraEstacionCase{"borra_una_linea",
                         "delete from detalles_de_diario where id_detalle_de_diario = :l2;"
                         "insert into detalles_de_diario (id_detalle_de_diario, "
                         "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                         "values ('B-1', :d, :c, 0, 100)",
                         true, "La fila cambió entre la lectura y la actualización"},
        OtraEstacionCase{"deja_el_asiento_abierto",
                         "insert into detalles_de_diario (id_detalle_de_diario, "
                         "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                         "values ('B-1', :d, :c, 10, 0)",
                         false, "El asiento contable guardado no cuadra"}),
    [](const auto& info) { return std::string(info.param.name); });

// A commit the database refuses (here a commit trigger) is reported, nothing of the document
// stays, and the same save goes through once the cause is gone.
TEST_F(Salvar, UnaConfirmacionRechazadaSeAvisaYNoDejaNadaAMedias) {
    ASSERT_TRUE(abrir(7, "CH"));
    // The exception is committed first because the trigger refers to it by name. The trigger
    // raises it only while a document with that exact description exists, so other commits, such
    // as the one for the applied document below, go through.
    tr().execute("create exception ex_confirmacion_rechazada 'confirmación rechazada'");
    ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    tr().execute("create trigger confirmacion_rechazada on transaction commit as begin "
                 "if (exists (select 1 from documentos_contables "
                 "where descripcion = 'Falla al confirmar')) then "
                 "exception ex_confirmacion_rechazada; end");
    ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    const QString aplicado = documentoGuardado("Aplicado");
    nuevoDocumento("Falla al confirmar");
    // The value, the lines and the application all agree on 50, so every statement succeeds and
    // the commit is the first step that can fail.
    w->dw_1->setItem(1, "valor", rt::Value(rt::Decimal(50)));
    agregarLinea("610103001", "50.00", "0.00");
    agregarLinea("110102001", "0.00", "50.00");
    const long a = w->dw_cxx_1->triggerEvent("ue_agregar_fila").toInt();
    ASSERT_EQ(a, 1);
    w->dw_cxx_1->setItem(a, "idf_documento_aplicado", rt::Value(aplicado));
    w->dw_cxx_1->setItem(a, "cantidad_aplicacion", rt::Value(rt::Decimal(50)));
    w->dw_cxx_1->setItem(a, "valor", rt::Value(rt::Decimal(50)));
    dialogs.answer("No se pudo confirmar la transacción");
    EXPECT_FALSE(w->wf_salvar());
    ASSERT_TRUE(dialogs.last());
    // The text raised by the trigger must reach the user, not just the general notice that the
    // commit failed.
    EXPECT_NE(dialogs.last()->text.indexOf("confirmación rechazada"), -1)
        << qPrintable(dialogs.last()->text);
    for (const char* sql :
         {"select count(*) from documentos_contables where id_documento_contable = ?",
          "select count(*) from detalles_de_diario where idf_documento_contable = ?",
          "select count(*) from aplicaciones where idf_documento_aplicacion = ?"})
        EXPECT_EQ(contar(sql, {id()}), 0) << sql;
    // All rows had been written without error by then, so this holds only if the statuses are
    // reset after the commit and not after each write.
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::NewModified);

    // The trigger stays in place; the new description no longer matches its condition, which is
    // what lets the second commit pass.
    w->dw_1->setItem(1, "descripcion", rt::Value("Confirmado"));
    ASSERT_TRUE(w->wf_salvar());
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {id()}),
              2);
    // The application is stored together with the lines, so the pending state of the list survived
    // the failed commit as well.
    EXPECT_EQ(contar("select count(*) from aplicaciones where idf_documento_aplicacion = ?",
                     {id()}),
              1);
}

} // namespace
