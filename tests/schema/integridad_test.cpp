/*
 * Runs SQL against a temporary database built from the schema and checks what the database itself
 * enforces: cascading deletes, refused deletes, columns filled in by triggers, and rejected
 * values. The fixture seeds a small company E1 and its helper stores balanced documents,
 * committing them so that a later rollback undoes just the statement under test. The parameterised
 * suite at the end works without the fixture: it builds and seeds a database for each forbidden
 * statement and expects that statement to fail. Statements go through one transaction per
 * database, so a refusal is followed by a rollback before that transaction is used again.
 */
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"

using namespace schema_test;

namespace {

// Google Test builds a new fixture object for each test, so each starts from its own database and
// the ids FV1 or RC1 can be used again without clashing.
class Integridad : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so an unusable database is
        // reported once with its own error text. Seeding comes after this check because it needs
        // the open transaction.
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        seedSmallBooks(t());
    }
    rt::Transaction& t() { return db.transaction(); }

    // An invoice of 112.00 with its two lines, or a receipt that applies to `applied`.
    void document(const QString& id, const QString& type, const QString& applied = {}) {
        // The company column is left out on purpose of the column list: later tests count these
        // rows by idf_empresa = 'E1', so the database has to derive it from the document type or
        // the period. Period E1-P1 must already be seeded. A failed assertion here leaves this
        // helper but not the calling test, which goes on to its next statement.
        ASSERT_TRUE(exec(t(),
                         "INSERT INTO documentos_contables (id_documento_contable, idf_documento, "
                         "idf_periodo_mensual, fecha, valor) VALUES (?, ?, 'E1-P1', "
                         "DATE '2024-01-10', 112)",
                         {id, type}))
            << qPrintable(t().sqlErrText());
        // Line ids are built from the document id, so FV1 gets FV1-L1 and FV1-L2. The first line
        // debits 112 and the second credits 112, which keeps the document balanced.
        ASSERT_TRUE(exec(t(),
                         "INSERT INTO detalles_de_diario (id_detalle_de_diario, "
                         "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                         "VALUES (? || '-L1', ?, 'E1-C1', 112, 0)",
                         {id, id}));
        ASSERT_TRUE(exec(t(),
                         "INSERT INTO detalles_de_diario (id_detalle_de_diario, "
                         "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                         "VALUES (? || '-L2', ?, 'E1-C2', 0, 112)",
                         {id, id}));
        // With an empty `applied` the document stands alone, as an invoice does. Otherwise the new
        // document is the one applying and `applied` the one receiving: document("RC1", "E1-RC",
        // "FV1") stores RC1-A, pointing from RC1 to FV1, so FV1 must have been stored first.
        if (!applied.isEmpty()) {
            ASSERT_TRUE(exec(t(),
                             "INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                             "idf_documento_aplicado, cxx, cantidad_aplicacion) "
                             "VALUES (? || '-A', ?, ?, '1', 112)",
                             {id, id, applied}));
        }
        // Tests that provoke a refusal call rollback afterwards. Without this commit that rollback
        // would also remove the documents they then count.
        ASSERT_TRUE(t().commit());
    }

    int count(const QString& sql, const QList<rt::Value>& params = {}) {
        return scalar(t(), sql, params).toInt();
    }

    rt::test::TempDatabase db{schemaDir()};
};

} // namespace

// The deleted side is the receipt, which does the applying, so its two lines and its application
// go with it. The opposite direction is refused, as the next test shows.
TEST_F(Integridad, BorrarElEncabezadoBorraSusLineasYSusAplicaciones) {
    document("FV1", "E1-FV");
    document("RC1", "E1-RC", "FV1");

    ASSERT_TRUE(exec(t(), "DELETE FROM documentos_contables WHERE id_documento_contable = 'RC1'"))
        << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(count("SELECT COUNT(*) FROM detalles_de_diario WHERE idf_documento_contable = 'RC1'"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM aplicaciones"), 0);
    // The invoice it paid is untouched.
    EXPECT_EQ(count("SELECT COUNT(*) FROM detalles_de_diario WHERE idf_documento_contable = 'FV1'"),
              2);
}

// FV1 is the target of RC1's application. Deleting it would leave the receipt applied to nothing,
// so the key refuses instead of cascading.
TEST_F(Integridad, UnDocumentoAplicadoNoSePuedeBorrar) {
    document("FV1", "E1-FV");
    document("RC1", "E1-RC", "FV1");

    EXPECT_FALSE(exec(t(), "DELETE FROM documentos_contables WHERE id_documento_contable = 'FV1'"));
    EXPECT_FALSE(t().sqlErrText().isEmpty());
    // The counts are taken after the rollback and show the committed state: two documents with two
    // lines apiece, hence 4 lines.
    t().rollback();
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_contables"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM detalles_de_diario"), 4);
}

TEST_F(Integridad, BorrarLaReversionDejaElOriginalSinEnlace) {
    document("PD1", "E1-FV");
    document("PD2", "E1-FV");
    // PD1 now points to PD2 as the document that annuls it. Deleting PD2 must neither be blocked
    // by that link nor take PD1 along; the link is set to null.
    ASSERT_TRUE(exec(t(), "UPDATE documentos_contables SET idf_documento_anulacion = 'PD2' "
                          "WHERE id_documento_contable = 'PD1'"));
    ASSERT_TRUE(exec(t(), "DELETE FROM documentos_contables WHERE id_documento_contable = 'PD2'"))
        << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit());
    EXPECT_TRUE(scalar(t(), "SELECT idf_documento_anulacion FROM documentos_contables "
                            "WHERE id_documento_contable = 'PD1'")
                    .isNull());
}

TEST_F(Integridad, BorrarLaEmpresaBorraSusMaestrosPeroNoSiTieneDocumentos) {
    // E1 has its seeded master data and no documents yet, so the delete can cascade. The counts
    // below have no WHERE clause, which works because E1 was the one company seeded so far.
    ASSERT_TRUE(exec(t(), "DELETE FROM empresas WHERE id_empresa = 'E1'"))
        << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(count("SELECT COUNT(*) FROM cuentas_contables"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM periodos_mensuales"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos"), 0);

    // E1 is gone by now, so the second half needs a company of its own. A header without lines is
    // enough to block the delete, and it is committed first so that the rollback at the end leaves
    // it in place.
    seedSmallBooks(t(), "E2");
    ASSERT_TRUE(exec(t(), "INSERT INTO documentos_contables (id_documento_contable, "
                          "idf_documento, idf_periodo_mensual) VALUES ('D', 'E2-FV', 'E2-P1')"));
    ASSERT_TRUE(t().commit());
    EXPECT_FALSE(exec(t(), "DELETE FROM empresas WHERE id_empresa = 'E2'"));
    t().rollback();
}

// Explicit NULLs matter here: a column default applies when a column is omitted, not when NULL is
// sent, so filling these values takes a trigger.
TEST_F(Integridad, LosDisparadoresLlenanLoQueLaVentanaDejaNulo) {
    // Set once after login; the database user is always the same.
    ASSERT_EQ(scalar(t(), "SELECT RDB$SET_CONTEXT('USER_SESSION', 'TVQ_USUARIO', 'contador') "
                          "FROM RDB$DATABASE")
                  .toInt(),
              0);
    // A data window inserts every column, NULLs included.
    ASSERT_TRUE(exec(t(),
                     "INSERT INTO documentos_contables (id_documento_contable, idf_empresa, "
                     "idf_documento, idf_periodo_mensual, estado_del_documento, usuario, "
                     "fecha_de_operacion) VALUES ('D1', NULL, 'E1-FV', 'E1-P1', NULL, NULL, NULL)"))
        << qPrintable(t().sqlErrText());
    // The quantity is expected to become debit minus credit. L1 has 10.25 and a null credit,
    // giving 10.25; L2 has 0 and 10.25, giving -10.25. The null credit therefore has to count as
    // zero, or the subtraction would yield NULL.
    ASSERT_TRUE(exec(t(), "INSERT INTO detalles_de_diario (id_detalle_de_diario, "
                          "idf_documento_contable, idf_cuenta_contable, debe, haber, cantidad) "
                          "VALUES ('L1', 'D1', 'E1-C1', 10.25, NULL, NULL)"));
    ASSERT_TRUE(exec(t(), "INSERT INTO detalles_de_diario (id_detalle_de_diario, "
                          "idf_documento_contable, idf_cuenta_contable, debe, haber, cantidad) "
                          "VALUES ('L2', 'D1', 'E1-C2', 0, 10.25, NULL)"));
    // D1 is applied to itself so that one document serves for both keys.
    ASSERT_TRUE(exec(t(),
                     "INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                     "idf_documento_aplicado, cxx, usuario, fecha_de_operacion) "
                     "VALUES ('A1', 'D1', 'D1', '1', NULL, NULL)"))
        << qPrintable(t().sqlErrText());
    ASSERT_TRUE(exec(t(), "INSERT INTO periodos_mensuales (id_periodo_mensual, idf_periodo_anual, "
                          "correlativo, mes, periodo_abierto, sq_doctos_en_periodo) "
                          "VALUES ('E1-P3', 'E1-A', 3, DATE '2024-03-01', NULL, NULL)"));
    ASSERT_TRUE(t().commit());

    const QList<Row> doc = rows(t(), "SELECT idf_empresa, estado_del_documento, usuario, "
                                     "fecha_de_operacion FROM documentos_contables");
    ASSERT_EQ(doc.size(), 1);
    EXPECT_EQ(doc[0][0].toString(), "E1");
    EXPECT_EQ(doc[0][1].toString(), "1");
    EXPECT_EQ(doc[0][2].toString(), "contador");
    EXPECT_FALSE(doc[0][3].isNull());

    // Scaling by 100 before the cast allows an exact integer comparison: 10.25 becomes 1025.
    // Ordering by id puts L1 before L2.
    const QList<Row> lines = rows(t(), "SELECT CAST(cantidad * 100 AS INTEGER) "
                                       "FROM detalles_de_diario ORDER BY id_detalle_de_diario");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0][0].toInt(), 1025);
    EXPECT_EQ(lines[1][0].toInt(), -1025);

    const QList<Row> app = rows(t(), "SELECT usuario, fecha_de_operacion FROM aplicaciones");
    ASSERT_EQ(app.size(), 1);
    EXPECT_EQ(app[0][0].toString(), "contador");
    EXPECT_FALSE(app[0][1].isNull());

    const QList<Row> period =
        rows(t(), "SELECT periodo_abierto, sq_doctos_en_periodo "
                  "FROM periodos_mensuales WHERE id_periodo_mensual = 'E1-P3'");
    ASSERT_EQ(period.size(), 1);
    EXPECT_EQ(period[0][0].toString(), "S");
    EXPECT_EQ(period[0][1].toInt(), 0);
}

TEST_F(Integridad, UnDocumentoEnUnPeriodoDeOtraEmpresaSeRechaza) {
    seedSmallBooks(t(), "E2");
    EXPECT_FALSE(exec(t(), "INSERT INTO documentos_contables (id_documento_contable, "
                           "idf_documento, idf_periodo_mensual) VALUES ('D', 'E1-FV', 'E2-P1')"));
    // Checking the message ties the refusal to the company rule, since a failure from some other
    // constraint would also make exec return false.
    EXPECT_TRUE(t().sqlErrText().contains("no pertenece a la empresa"))
        << qPrintable(t().sqlErrText());
    t().rollback();

    // Moving an existing document to the other company's period is refused as well, and so is
    // naming another company, or none that exists, for it: no key of its own guards the column.
    document("FV1", "E1-FV");
    // These updates need no WHERE because FV1 is the sole document: the earlier insert was refused
    // and rolled back. Rolling back after each one lets the next start from the committed row.
    for (const char* sql : {"UPDATE documentos_contables SET idf_periodo_mensual = 'E2-P1'",
                            "UPDATE documentos_contables SET idf_empresa = 'E2'",
                            "UPDATE documentos_contables SET idf_empresa = 'NO-EXISTE'"}) {
        EXPECT_FALSE(exec(t(), sql)) << sql;
        t().rollback();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM documentos_contables WHERE idf_empresa = 'E1'"), 1);
}

// One forbidden statement. `name` becomes part of the test name, so it has to be unique and made
// of letters and digits.
struct Refused {
    const char* name;
    const char* sql;
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// Refused. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Refused& r, std::ostream* os) {
    *os << r.name;
}

class ValoresRechazados : public ::testing::TestWithParam<Refused> {};

// The refusal must come when the statement executes, before any commit. A database per case keeps
// one statement's effects away from the others.
TEST_P(ValoresRechazados, LaBaseNoLosGuarda) {
    rt::test::TempDatabase db(schemaDir());
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    seedSmallBooks(db.transaction());
    EXPECT_FALSE(exec(db.transaction(), GetParam().sql));
    EXPECT_FALSE(db.transaction().sqlErrText().isEmpty());
    db.transaction().rollback();
}

// The UPDATE cases depend on the seeded rows: an update that matches no row checks nothing and
// would succeed. The repeated account uses a new id, 'X', so that the clash is on its code within
// E1 and not on the primary key.
INSTANTIATE_TEST_SUITE_P(
    Esquema, ValoresRechazados,
    ::testing::Values(
        Refused{"BanderaFueraDeSN", "UPDATE documentos SET poliza_resumida = 'X'"},
        Refused{"UsoDeCuentaDesconocido", "UPDATE cuentas_contables SET uso_de_la_cuenta = 'Z'"},
        Refused{"EstadoDeDocumentoDesconocido",
                "INSERT INTO documentos_contables (id_documento_contable, idf_documento, "
                "idf_periodo_mensual, estado_del_documento) VALUES ('D', 'E1-FV', 'E1-P1', '3')"},
        Refused{"ListaCxxDesconocida",
                "INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx) "
                "VALUES ('A', 'X', '3')"},
        Refused{"ModoDeListaDesconocido", "UPDATE documentos SET base_cxx = 'ZZ'"},
        Refused{"UsuarioEnMayusculas", "INSERT INTO usuarios (id_usuario) VALUES ('Contador')"},
        Refused{"UsuarioAdministrador",
                "INSERT INTO usuarios (id_usuario) VALUES ('administrador')"},
        Refused{"CuentaRepetidaEnLaEmpresa",
                "INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
                "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta) "
                "VALUES ('X', 'E1', '110201001', 'Otra', 5, 'D')"},
        Refused{"DecimoCuartoPeriodo",
                "INSERT INTO periodos_mensuales (id_periodo_mensual, idf_periodo_anual, "
                "correlativo, mes) VALUES ('X', 'E1-A', 14, DATE '2024-12-31')"},
        Refused{"SaldoDeMesInexistente",
                "INSERT INTO saldos_mensuales VALUES ('NADA', 'E1-C1', 1)"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });
