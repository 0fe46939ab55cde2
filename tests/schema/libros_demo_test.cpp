/*
 * Loads the demo books into temporary databases and checks them with SQL, mostly by counting the
 * rows that break a rule and expecting zero. The LibrosDemo tests share one database, filled once
 * before the first of them, so they must only read. The LibrosDemoCarga tests make their own
 * databases or files, because they exercise loading itself: repeatability, a failing script, first
 * creation at a path, and recovery from files an interrupted start left behind. In those,
 * ensureDemoDatabase is called on a path, and the result is then read through a fresh connection
 * that must be closed again.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "companion/core/demo_database.h"
#include "runtime/db/connection.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"

using namespace schema_test;

namespace {

// The demo books are loaded once and only read by the tests of this suite.
class LibrosDemo : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the suite's first test. A failure is only recorded here:
    // with an invalid database the load is skipped and loaded_ stays false, and SetUp then reports
    // it for each test.
    static void SetUpTestSuite() {
        db_ = std::make_unique<rt::test::TempDatabase>(schemaDir());
        if (db_->isValid())
            loaded_ = loadDemoBooks(db_->transaction(), demoDir(), &error_);
    }
    static void TearDownTestSuite() { db_.reset(); }
    // A fatal failure here keeps the test body from running, so the bodies can use t() without
    // checks. The database is tested first because error_ has nothing to say when the load was
    // never tried.
    void SetUp() override {
        ASSERT_TRUE(db_->isValid()) << qPrintable(db_->error());
        ASSERT_TRUE(loaded_) << qPrintable(error_);
    }
    // The same transaction serves the whole suite. A write through it would be visible to the
    // tests that run later and make their results depend on order.
    static rt::Transaction& t() { return db_->transaction(); }
    // Meant for queries that yield one number, such as COUNT(*): toInt turns a null value into 0.
    static int count(const QString& sql) { return scalar(t(), sql).toInt(); }

    static std::unique_ptr<rt::test::TempDatabase> db_;
    static bool loaded_;
    static QString error_;
};

std::unique_ptr<rt::test::TempDatabase> LibrosDemo::db_;
bool LibrosDemo::loaded_ = false;
QString LibrosDemo::error_;

} // namespace

TEST_F(LibrosDemo, TienenLaEmpresaYUnosCientosDeDocumentos) {
    // The indexes below follow this column order. nit, at index 1, is not compared here; its check
    // digit is tested with the other NITs further down.
    const QList<Row> e = rows(t(), "SELECT nombre, nit, formato_cuenta, idf_moneda, "
                                   "numero_de_periodos FROM empresas");
    // Fatal because the next lines index e[0], which must exist.
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0][0].toString(), "Comercial Demostración");
    EXPECT_EQ(e[0][2].toString(), "#.#.##.##.###");
    EXPECT_EQ(e[0][3].toString(), "GTQ");
    EXPECT_EQ(e[0][4].toInt(), 13);
    // The document count has only a lower bound, so the demo can grow, while the master tables
    // below are pinned to exact sizes.
    EXPECT_GE(count("SELECT COUNT(*) FROM documentos_contables"), 300);
    EXPECT_EQ(count("SELECT COUNT(*) FROM periodos_mensuales"), 13);
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos"), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM cuentas_cuadraticas"), 22);
    EXPECT_EQ(count("SELECT COUNT(*) FROM usuarios WHERE id_usuario = 'admin' "
                    "AND CHAR_LENGTH(TRIM(COALESCE(password, ''))) = 0"),
              1);
}

// Lines of 100 debit and 100 credit have cantidad 100 and -100: the sum is 0 and both sides total
// 100, so the group is dropped by HAVING. A credit of 99.99 would leave 0.01 and the document
// would be counted.
TEST_F(LibrosDemo, CadaDocumentoCuadraAlCentavo) {
    // Debits equal credits and every amount is debit minus credit.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT idf_documento_contable FROM detalles_de_diario "
                    "GROUP BY idf_documento_contable "
                    "HAVING SUM(cantidad) <> 0 OR SUM(debe) <> SUM(haber))"),
              0);
    // IS DISTINCT FROM also catches a null cantidad beside real amounts; with <> the comparison
    // would be unknown and the row would not be counted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM detalles_de_diario "
                    "WHERE cantidad IS DISTINCT FROM debe - haber"),
              0);
    // Only the voided invoice has no lines.
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_contables dc WHERE NOT EXISTS "
                    "(SELECT 1 FROM detalles_de_diario dd "
                    "WHERE dd.idf_documento_contable = dc.id_documento_contable)"),
              1);
    // A null valor does not satisfy valor = 0, so the document in state '2' must store an actual
    // zero.
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_contables WHERE estado_del_documento = '2' "
                    "AND valor = 0"),
              1);
}

// Every valid document carries its amount and every line moves money: a receipt or cheque
// that pays an invoice already paid would be 0.00.
TEST_F(LibrosDemo, CadaDocumentoLlevaSuMonto) {
    // COALESCE makes a missing amount count as an offence just like a zero one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_contables WHERE estado_del_documento = '1' "
                    "AND COALESCE(valor, 0) = 0"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM detalles_de_diario WHERE debe = 0 AND haber = 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM aplicaciones WHERE cantidad_aplicacion = 0"), 0);
}

TEST_F(LibrosDemo, CadaNitLlevaSuDigitoVerificadorCorrecto) {
    QStringList nits;
    // UNION drops duplicates, so a NIT used by thirty documents is checked once. The 'CF' and
    // 'VARIOS' filter applies to the register's SELECT alone; values from the company and the
    // documents go to the check as they stand.
    for (const Row& r :
         rows(t(), "SELECT nit FROM nits WHERE nit NOT IN ('CF', 'VARIOS') "
                   "UNION SELECT nit FROM empresas "
                   "UNION SELECT nit FROM documentos_contables WHERE nit IS NOT NULL "
                   "UNION SELECT nit_cxx FROM documentos_contables "
                   "WHERE nit_cxx IS NOT NULL"))
        nits << r[0].toString();
    // Without this floor the loop below would pass on an empty list.
    ASSERT_GE(nits.size(), 12);
    for (const QString& nit : nits)
        EXPECT_TRUE(nitCheckDigitValid(nit)) << qPrintable(nit);
    // Every NIT of a document is in the register.
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_contables dc WHERE dc.nit IS NOT NULL AND "
                    "NOT EXISTS (SELECT 1 FROM nits n WHERE n.nit = dc.nit)"),
              0);
    // The two register entries left out of the digit check must still be there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM nits WHERE nit IN ('CF', 'VARIOS')"), 2);
}

TEST_F(LibrosDemo, CadaDocumentoEstaEnUnPeriodoDeSuEmpresaYDentroDeSuMes) {
    // A document whose month is missing or belongs to another company's year falls out of the
    // joined count, which then comes out below the plain total.
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_contables dc "
                    "JOIN periodos_mensuales pm ON pm.id_periodo_mensual = dc.idf_periodo_mensual "
                    "JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual "
                    "WHERE pa.idf_empresa = dc.idf_empresa"),
              count("SELECT COUNT(*) FROM documentos_contables"));
    // Year and month are both compared, since January of another year would match on the month
    // alone. The period numbered 13 is left out by correlativo <= 12.
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_contables dc "
                    "JOIN periodos_mensuales pm ON pm.id_periodo_mensual = dc.idf_periodo_mensual "
                    "WHERE pm.correlativo <= 12 AND (EXTRACT(YEAR FROM dc.fecha) <> "
                    "EXTRACT(YEAR FROM pm.mes) OR EXTRACT(MONTH FROM dc.fecha) <> "
                    "EXTRACT(MONTH FROM pm.mes))"),
              0);
    // The period counters match the documents they hold.
    EXPECT_EQ(count("SELECT COUNT(*) FROM v_periodos_mensuales "
                    "WHERE sq_doctos_en_periodo <> conteo_de_documentos"),
              0);
}

TEST_F(LibrosDemo, LosSaldosDeLosMesesCerradosSonLaSumaDeSusLineas) {
    // With no closed month the running query would be empty and the comparisons below would have
    // nothing to compare.
    ASSERT_EQ(count("SELECT COUNT(*) FROM periodos_mensuales WHERE periodo_abierto = 'N'"), 6);
    // Running balance of every account that moved up to the closed month, against the rows
    // stored for it; both directions, so neither a missing nor an extra row passes.
    const QString running = QStringLiteral(
        "SELECT c.id_periodo_mensual AS pm, dd.idf_cuenta_contable AS cta, "
        "       SUM(dd.cantidad) AS saldo "
        "FROM periodos_mensuales c "
        "JOIN periodos_mensuales p ON p.idf_periodo_anual = c.idf_periodo_anual "
        "     AND p.correlativo <= c.correlativo "
        "JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual "
        "JOIN detalles_de_diario dd ON dd.idf_documento_contable = dc.id_documento_contable "
        "WHERE c.periodo_abierto = 'N' "
        "GROUP BY c.id_periodo_mensual, dd.idf_cuenta_contable");
    // The running query adds the months of the same year up to the closed one. An account with
    // +100 in month 1 and -30 in month 2 needs a row with saldo 70 for month 3 even if it did not
    // move then, and an account that nets to zero still needs its row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (" + running +
                    ") r WHERE NOT EXISTS (SELECT 1 FROM "
                    "saldos_mensuales s WHERE s.idf_periodo_mensual = r.pm AND "
                    "s.idf_cuenta_contable = r.cta AND s.saldo = r.saldo)"),
              0);
    // The other direction looks only for the month and account, because the check above has
    // already compared the amounts.
    EXPECT_EQ(count("SELECT COUNT(*) FROM saldos_mensuales s WHERE NOT EXISTS (SELECT 1 FROM (" +
                    running +
                    ") r WHERE s.idf_periodo_mensual = r.pm AND "
                    "s.idf_cuenta_contable = r.cta)"),
              0);
    // Stored balances belong to closed months only; a month with periodo_abierto 'S' must have
    // none.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM saldos_mensuales s JOIN periodos_mensuales pm "
              "ON pm.id_periodo_mensual = s.idf_periodo_mensual WHERE pm.periodo_abierto = 'S'"),
        0);
}

// Unlike saldo, which accumulates through the year, debe and haber cover a single month. An
// account carrying 70 from earlier months with no lines in this one has a stored row with 0 and 0,
// which is why the missing sums are coalesced to 0.
TEST_F(LibrosDemo, CadaFilaGuardadaLlevaElDebeYHaberDeSuMesYLosTotalesSonSusLineas) {
    // debe and haber of each stored row are its month's lines on the account.
    EXPECT_EQ(count("SELECT COUNT(*) FROM saldos_mensuales s WHERE s.debe IS DISTINCT FROM "
                    "COALESCE((SELECT SUM(dd.debe) FROM detalles_de_diario dd JOIN "
                    "documentos_contables dc ON dc.id_documento_contable = "
                    "dd.idf_documento_contable WHERE dc.idf_periodo_mensual = "
                    "s.idf_periodo_mensual AND dd.idf_cuenta_contable = s.idf_cuenta_contable), 0) "
                    "OR s.haber IS DISTINCT FROM COALESCE((SELECT SUM(dd.haber) FROM "
                    "detalles_de_diario dd JOIN documentos_contables dc ON "
                    "dc.id_documento_contable = dd.idf_documento_contable WHERE "
                    "dc.idf_periodo_mensual = s.idf_periodo_mensual AND dd.idf_cuenta_contable = "
                    "s.idf_cuenta_contable), 0)"),
              0);
    // Shows that the comparison above met real amounts and not just rows of zeros.
    EXPECT_GT(count("SELECT COUNT(*) FROM saldos_mensuales WHERE debe <> 0 OR haber <> 0"), 0);
    // The movement totals equal the lines, and the closed months are folded.
    const QString empresa = scalar(t(), "SELECT id_empresa FROM empresas").toString();
    EXPECT_EQ(scalar(t(), "SELECT COUNT(*) FROM sp_verificar_movimientos(?)", {empresa}).toInt(),
              0);
    // Folded means at most one movement row per month and account. Open months are left out of the
    // query, so they may hold several.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT m.idf_periodo_mensual FROM "
                    "movimientos_de_cuentas m JOIN periodos_mensuales pm ON "
                    "pm.id_periodo_mensual = m.idf_periodo_mensual WHERE pm.periodo_abierto = "
                    "'N' GROUP BY m.idf_periodo_mensual, m.idf_cuenta_contable "
                    "HAVING COUNT(*) > 1)"),
              0);
    // The indexes know the books' size.
    EXPECT_EQ(count("SELECT COUNT(*) FROM rdb$indices WHERE rdb$relation_name IN "
                    "('DETALLES_DE_DIARIO', 'DOCUMENTOS_CONTABLES', 'MOVIMIENTOS_DE_CUENTAS', "
                    "'SALDOS_MENSUALES') AND COALESCE(rdb$statistics, 0) = 0"),
              0);
}

// The level check reads the cumulative segment lengths of the format: 1, 2, 4, 6 and 9 digits give
// levels 1 to 5. So 110201001, with nine digits, must be level 5; any other length maps to 0. In
// the account-use check, the LEFT JOIN with IS DISTINCT FROM counts a line whose account is
// missing as well as one on an account that is not 'D'.
TEST_F(LibrosDemo, PasanLasRevisionesDeIntegridadDeLaEmpresa) {
    // Lines and types never point at another company's accounts, branches or banks.
    EXPECT_EQ(
        count(
            "SELECT COUNT(*) FROM detalles_de_diario dd "
            "JOIN documentos_contables dc ON dc.id_documento_contable = dd.idf_documento_contable "
            "JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable "
            "WHERE c.idf_empresa <> dc.idf_empresa"),
        0);
    // LEFT JOIN keeps types that have no branch or no bank account. The comparison with the absent
    // side is then unknown, so such a type is counted only if its other reference belongs to
    // another company.
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos t "
                    "LEFT JOIN sucursales s ON s.id_sucursal = t.idf_sucursal "
                    "LEFT JOIN cuentas_bancarias b ON b.id_cuentabancaria = t.idf_cuentabancaria "
                    "WHERE s.idf_empresa <> t.idf_empresa OR b.idf_empresa <> t.idf_empresa"),
              0);
    // No line on a totalizing account, none without an account.
    EXPECT_EQ(count("SELECT COUNT(*) FROM detalles_de_diario dd LEFT JOIN cuentas_contables c "
                    "ON c.id_cuenta_contable = dd.idf_cuenta_contable "
                    "WHERE c.uso_de_la_cuenta IS DISTINCT FROM 'D'"),
              0);
    // Every detail account's level follows its code's length under "#.#.##.##.###".
    EXPECT_EQ(count("SELECT COUNT(*) FROM cuentas_contables WHERE nivel_de_la_cuenta <> "
                    "DECODE(CHAR_LENGTH(cuenta), 1, 1, 2, 2, 4, 3, 6, 4, 9, 5, 0)"),
              0);
}

// A document of 100 with 60 and 40 applied passes, while 60 and 50 make 110 and it is counted. One
// with nothing applied has a null sum and is not counted.
TEST_F(LibrosDemo, LasAplicacionesNoPasanDelValorDeLoAplicado) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_contables b WHERE b.valor < "
                    "(SELECT SUM(a.cantidad_aplicacion) FROM aplicaciones a "
                    "WHERE a.idf_documento_aplicado = b.id_documento_contable)"),
              0);
    EXPECT_GE(count("SELECT COUNT(*) FROM aplicaciones"), 100);
    // A receivable balance is charges minus payments.
    EXPECT_EQ(
        scalar(t(), "SELECT SUM(cargo - abono) FROM v_movimientos_cxx WHERE lado = 'C'").toString(),
        scalar(t(), "SELECT SUM(dd.cantidad) FROM detalles_de_diario dd "
                    "JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable "
                    "WHERE c.cuenta = '110201001'")
            .toString());
}

// No period filter is applied, so the closing entries are part of the sum: an account that
// gathered -500 over the year reaches zero only with a +500 against it.
TEST_F(LibrosDemo, ElCierreDejaEnCeroLosResultados) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT c.cuenta FROM detalles_de_diario dd "
                    "JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable "
                    "WHERE c.clasificacion IN (4, 5, 6) GROUP BY c.cuenta "
                    "HAVING SUM(dd.cantidad) <> 0)"),
              0);
}

TEST(LibrosDemoCarga, DosCargasDanLosMismosLibros) {
    rt::test::TempDatabase a(schemaDir());
    rt::test::TempDatabase b(schemaDir());
    ASSERT_TRUE(a.isValid() && b.isValid());
    QString error;
    ASSERT_TRUE(loadDemoBooks(a.transaction(), demoDir(), &error)) << qPrintable(error);
    ASSERT_TRUE(loadDemoBooks(b.transaction(), demoDir(), &error)) << qPrintable(error);
    // Weighting each amount by its line id ties amounts to lines: 10 on id 1 and 20 on id 2 give
    // 50, swapped they give 40, although the plain total is 30 both times. The cast needs ids that
    // read as whole numbers.
    const QString digest = QStringLiteral(
        "SELECT COUNT(*) || '/' || SUM(dd.cantidad * CAST(dd.id_detalle_de_diario AS BIGINT)) "
        "|| '/' || LIST(DISTINCT dc.serie) FROM detalles_de_diario dd "
        "JOIN documentos_contables dc ON dc.id_documento_contable = dd.idf_documento_contable");
    EXPECT_EQ(scalar(a.transaction(), digest).toString(),
              scalar(b.transaction(), digest).toString());
}

TEST(LibrosDemoCarga, UnScriptQueFallaNoDejaNadaCargado) {
    rt::test::TempDatabase db(schemaDir());
    ASSERT_TRUE(db.isValid());
    QTemporaryDir broken;
    ASSERT_TRUE(broken.isValid());
    // A real script goes beside the broken one, so the folder has valid work that must not survive
    // the failure.
    ASSERT_TRUE(QFile::copy(demoDir() + "/0001_empresa_y_maestros.sql",
                            broken.filePath("0001_empresa_y_maestros.sql")));
    QFile bad(broken.filePath("0002_roto.sql"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The row gives nothing but its id, and the test relies on the schema refusing it.
    bad.write("INSERT INTO empresas (id_empresa) VALUES ('sin nombre');\n");
    // Closing flushes the buffered text, so the loader finds the statement on disk.
    bad.close();

    QString error;
    EXPECT_FALSE(loadDemoBooks(db.transaction(), broken.path(), &error));
    EXPECT_TRUE(error.contains("0002_roto.sql")) << qPrintable(error);
    // Read through the very transaction handed to the loader, so the count would show uncommitted
    // leftovers too.
    EXPECT_EQ(scalar(db.transaction(), "SELECT COUNT(*) FROM empresas").toInt(), 0);
}

TEST(LibrosDemoCarga, LaBaseEmbebidaSeCreaUnaVezConEsquemaYLibros) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The datos folder does not exist yet, so ensureDemoDatabase has to create it as well.
    const QString path = dir.filePath("datos/TorvenPCv2.FDB");
    QString error;
    ASSERT_TRUE(ensureDemoDatabase(path, &error)) << qPrintable(error);
    ASSERT_TRUE(QFileInfo::exists(path));

    // Each call opens its own connection and closes it before returning, so none is held when
    // ensureDemoDatabase runs again. EXPECT is used because ASSERT macros need a function
    // returning void.
    auto companies = [&] {
        rt::Transaction t;
        rt::ConnectParams p;
        p.database = path;
        p.user = "SYSDBA";
        EXPECT_TRUE(t.connect(p)) << qPrintable(t.sqlErrText());
        const int n = scalar(t, "SELECT COUNT(*) FROM empresas").toInt();
        t.disconnect();
        return n;
    };
    EXPECT_EQ(companies(), 1);
    // A second start finds the file and loads nothing again.
    ASSERT_TRUE(ensureDemoDatabase(path, &error)) << qPrintable(error);
    EXPECT_EQ(companies(), 1);
}

TEST(LibrosDemoCarga, SiLaCreacionFallaNoQuedaArchivo) {
    QTemporaryDir dir;
    QTemporaryDir schema;
    ASSERT_TRUE(dir.isValid() && schema.isValid());
    QFile bad(schema.filePath("0001_dominios_y_generador.sql"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("CREATE TABLE t (a NOSUCHTYPE);\n");
    bad.close();
    // The variable is process-wide, so it must be cleared before any later test builds a database.
    // Only a non-fatal check stands between setting and clearing it; an ASSERT there could return
    // early and leave the broken folder in force.
    qputenv("TV_SCHEMA_DIR", schema.path().toUtf8());
    const QString path = dir.filePath("TorvenPCv2.FDB");
    QString error;
    EXPECT_FALSE(ensureDemoDatabase(path, &error));
    qunsetenv("TV_SCHEMA_DIR");
    EXPECT_TRUE(error.contains("0001_dominios_y_generador.sql")) << qPrintable(error);
    EXPECT_FALSE(QFileInfo::exists(path));
}

namespace {

// What a start killed while the old first start built its books could leave at the path.
struct Incompleta {
    const char* name;
    // A plain function pointer, so the lambdas given below cannot capture. It must leave a file at
    // path and hold no connection to it on return.
    void (*hacer)(const QString& path);
};

rt::ConnectParams embebida(const QString& path) {
    rt::ConnectParams p;
    p.database = path;
    p.user = "SYSDBA";
    return p;
}

// A fatal failure here ends only this helper, not the calling test, which therefore checks
// afterwards that the file exists. Opening for writing creates the file even when datos is empty,
// and the QFile destructor flushes and closes it.
void escribir(const QString& path, const QByteArray& datos) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

class BaseIncompleta : public ::testing::TestWithParam<Incompleta> {};

TEST_P(BaseIncompleta, SeApartaSinBorrarseYSeCreaDeNuevo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("TorvenPCv2.FDB");
    GetParam().hacer(path);
    ASSERT_TRUE(QFileInfo::exists(path));
    // Taken before the rebuild, to compare with the file set aside and show that its size was
    // kept.
    const qint64 tamano = QFileInfo(path).size();
    QString error, aviso;
    ASSERT_TRUE(ensureDemoDatabase(path, &error, &aviso)) << qPrintable(error);
    EXPECT_TRUE(aviso.contains("Se guardó aparte como")) << qPrintable(aviso);
    // The test does not know the text after the dash, so it finds the file by pattern and then
    // requires the notice to give that exact name.
    const QStringList apartados =
        QDir(dir.path()).entryList({"TorvenPCv2.FDB.incompleta-*"}, QDir::Files);
    ASSERT_EQ(apartados.size(), 1);
    EXPECT_EQ(QFileInfo(dir.filePath(apartados[0])).size(), tamano);
    EXPECT_TRUE(aviso.contains(apartados[0])) << qPrintable(aviso);
    rt::Transaction t;
    ASSERT_TRUE(t.connect(embebida(path))) << qPrintable(t.sqlErrText());
    EXPECT_EQ(scalar(t, "SELECT COUNT(*) FROM empresas").toInt(), 1);
    t.disconnect();
    // Complete now: the next start leaves it alone.
    aviso.clear();
    // With aviso cleared beforehand, any text after this call would mean the complete database was
    // taken for an unfinished one.
    ASSERT_TRUE(ensureDemoDatabase(path, &error, &aviso)) << qPrintable(error);
    EXPECT_TRUE(aviso.isEmpty()) << qPrintable(aviso);
    EXPECT_FALSE(QFileInfo::exists(demoDatabaseBuildPath(path)));
}

// The cases go from least to most complete: an empty file, bytes that are no database, a database
// without tables, and one with the schema but no books. The last opens normally and has its
// tables, so only the absent books give it away.
INSTANTIATE_TEST_SUITE_P(
    LibrosDemoCarga, BaseIncompleta,
    ::testing::Values(
        Incompleta{"vacio", [](const QString& p) { escribir(p, QByteArray()); }},
        Incompleta{"texto", [](const QString& p) { escribir(p, QByteArray(20000, 'x')); }},
        Incompleta{"sin_esquema",
                   [](const QString& p) {
                       rt::Connection c;
                       ASSERT_TRUE(c.create(embebida(p), 16384));
                   }},
        Incompleta{"sin_libros",
                   [](const QString& p) {
                       {
                           // The inner scope destroys the creating connection before the
                           // transaction opens the same file.
                           rt::Connection c;
                           ASSERT_TRUE(c.create(embebida(p), 16384));
                       }
                       rt::Transaction t;
                       ASSERT_TRUE(t.connect(embebida(p)));
                       ASSERT_TRUE(rt::applyMigrations(t, schemaDir()).ok);
                       t.disconnect();
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LibrosDemoCarga, UnaCreacionInterrumpidaNoDejaNadaEnLaRutaYLaSiguienteLaTermina) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("TorvenPCv2.FDB");
    // A build a killed start left half-made.
    {
        // The leftover lies at the build path and nothing exists at path itself, unlike in
        // BaseIncompleta.
        rt::Connection c;
        ASSERT_TRUE(c.create(embebida(demoDatabaseBuildPath(path)), 16384));
    }
    QString error, aviso;
    ASSERT_TRUE(ensureDemoDatabase(path, &error, &aviso)) << qPrintable(error);
    // Nothing was at the final path to set aside, so the half-made build is replaced without a
    // notice.
    EXPECT_TRUE(aviso.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(demoDatabaseBuildPath(path)));
    rt::Transaction t;
    ASSERT_TRUE(t.connect(embebida(path))) << qPrintable(t.sqlErrText());
    EXPECT_EQ(scalar(t, "SELECT COUNT(*) FROM empresas").toInt(), 1);
    t.disconnect();
}

} // namespace
