// Each journal line carries its document's company, month, date and state, and the database
// keeps that copy equal to the document's whatever statement writes the line or the document;
// the movement totals stay equal to the lines meanwhile.

#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"

using namespace schema_test;

namespace {

// Lines whose copy differs from their document's, in the whole file.
const char* kCopiasDistintas =
    "select count(*) from detalles_de_diario d join documentos_contables dc "
    "on dc.id_documento_contable = d.idf_documento_contable "
    "where d.idf_empresa is distinct from dc.idf_empresa "
    "or d.idf_periodo_mensual is distinct from dc.idf_periodo_mensual "
    "or d.fecha is distinct from dc.fecha "
    "or d.estado_del_documento is distinct from dc.estado_del_documento";

// seedSmallBooks for E1 and E2; D1 in E1's January (lines L1, L2), D2 in its February (L3, L4).
class LineasDeSuDocumento : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        seedSmallBooks(t());
        seedSmallBooks(t(), QStringLiteral("E2"));
        documento("D1", "E1-P1", "2024-01-10");
        documento("D2", "E1-P2", "2024-02-10");
        linea("L1", "D1", "E1-C1", 100, 0);
        linea("L2", "D1", "E1-C2", 0, 100);
        linea("L3", "D2", "E1-C1", 50, 0);
        linea("L4", "D2", "E1-C2", 0, 50);
        ASSERT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    }
    rt::Transaction& t() { return db.transaction(); }
    void documento(const char* id, const char* mes, const char* fecha) {
        ASSERT_TRUE(exec(t(),
                         "insert into documentos_contables (id_documento_contable, idf_documento, "
                         "idf_periodo_mensual, fecha) values (?, 'E1-FV', ?, cast(? as date))",
                         {id, mes, fecha}))
            << qPrintable(t().sqlErrText());
    }
    void linea(const char* id, const char* doc, const char* cta, int debe, int haber) {
        ASSERT_TRUE(exec(t(),
                         "insert into detalles_de_diario (id_detalle_de_diario, "
                         "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                         "values (?, ?, ?, ?, ?)",
                         {id, doc, cta, debe, haber}))
            << qPrintable(t().sqlErrText());
    }
    // "company month date state" of a line.
    QString copia(const char* linea) {
        return scalar(t(),
                      "select idf_empresa || ' ' || idf_periodo_mensual || ' ' || "
                      "coalesce(cast(fecha as varchar(10)), '-') || ' ' || "
                      "estado_del_documento from detalles_de_diario "
                      "where id_detalle_de_diario = ?",
                      {linea})
            .toString();
    }

    rt::test::TempDatabase db{schemaDir()};
};

struct Escritura {
    const char* nombre;
    const char* sql;
    const char* linea; // the line whose copy the write must have brought along
    const char* copia; // its copy afterwards
};

class CopiaDelDocumento : public LineasDeSuDocumento,
                          public ::testing::WithParamInterface<Escritura> {};

TEST_P(CopiaDelDocumento, EveryWriteLeavesEachLineWithItsDocumentsCopy) {
    const Escritura& e = GetParam();
    ASSERT_EQ(scalar(t(), kCopiasDistintas).toInt(), 0);
    ASSERT_TRUE(exec(t(), QString::fromLatin1(e.sql))) << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    EXPECT_EQ(scalar(t(), kCopiasDistintas).toInt(), 0);
    EXPECT_EQ(copia(e.linea), QString::fromLatin1(e.copia));
    for (const char* empresa : {"E1", "E2"})
        EXPECT_EQ(
            scalar(t(), "select count(*) from sp_verificar_movimientos(?)", {empresa}).toInt(), 0)
            << empresa;
}

INSTANTIATE_TEST_SUITE_P(
    Caminos, CopiaDelDocumento,
    ::testing::Values(
        Escritura{"NuevaLinea",
                  "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
                  "idf_cuenta_contable, debe, haber) values ('L5', 'D2', 'E1-C1', 7, 0)",
                  "L5", "E1 E1-P2 2024-02-10 1"},
        // Whatever copy a writer sends, the line takes its document's.
        Escritura{"NuevaLineaConOtraCopia",
                  "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
                  "idf_cuenta_contable, debe, haber, idf_empresa, idf_periodo_mensual, fecha, "
                  "estado_del_documento) values ('L5', 'D1', 'E1-C1', 7, 0, 'E2', 'E1-P2', "
                  "date '2000-01-01', '2')",
                  "L5", "E1 E1-P1 2024-01-10 1"},
        Escritura{"CopiaReescrita",
                  "update detalles_de_diario set idf_empresa = 'E2', idf_periodo_mensual = "
                  "'E2-P2', fecha = date '2000-01-01', estado_del_documento = '2' "
                  "where id_detalle_de_diario = 'L1'",
                  "L1", "E1 E1-P1 2024-01-10 1"},
        Escritura{"LineaLlevadaAOtroDocumento",
                  "update detalles_de_diario set idf_documento_contable = 'D2' "
                  "where id_detalle_de_diario = 'L1'",
                  "L1", "E1 E1-P2 2024-02-10 1"},
        Escritura{"DocumentoLlevadoAOtroMes",
                  "update documentos_contables set idf_periodo_mensual = 'E1-P2' "
                  "where id_documento_contable = 'D1'",
                  "L2", "E1 E1-P2 2024-01-10 1"},
        Escritura{"FechaDelDocumento",
                  "update documentos_contables set fecha = date '2024-01-31' "
                  "where id_documento_contable = 'D1'",
                  "L2", "E1 E1-P1 2024-01-31 1"},
        Escritura{"DocumentoSinFecha",
                  "update documentos_contables set fecha = null where id_documento_contable = 'D1'",
                  "L1", "E1 E1-P1 - 1"},
        Escritura{"DocumentoAnulado",
                  "update documentos_contables set estado_del_documento = '2' "
                  "where id_documento_contable = 'D1'",
                  "L1", "E1 E1-P1 2024-01-10 2"},
        // The type of another company takes the document (and its lines) to that company.
        Escritura{"DocumentoDeOtraEmpresa",
                  "update documentos_contables set idf_documento = 'E2-FV', "
                  "idf_periodo_mensual = 'E2-P1' where id_documento_contable = 'D1'",
                  "L1", "E2 E2-P1 2024-01-10 1"},
        Escritura{"RenumeracionQueNoLosToca",
                  "update documentos_contables set secuencia = 9, numero = 'X9' "
                  "where id_documento_contable = 'D1'",
                  "L1", "E1 E1-P1 2024-01-10 1"},
        // A line written into a document that moves again in the same transaction.
        Escritura{"IdaYVueltaEnUnaTransaccion",
                  "execute block as begin "
                  "update documentos_contables set idf_periodo_mensual = 'E1-P2', "
                  "fecha = date '2024-02-01' where id_documento_contable = 'D1'; "
                  "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
                  "idf_cuenta_contable, debe, haber) values ('L5', 'D1', 'E1-C1', 7, 0); "
                  "update documentos_contables set idf_periodo_mensual = 'E1-P1', "
                  "fecha = date '2024-01-15' where id_documento_contable = 'D1'; end",
                  "L5", "E1 E1-P1 2024-01-15 1"},
        // The bulk writers (a CSV import) add the month's totals themselves.
        Escritura{"LineasEnBloque",
                  "execute block as begin "
                  "rdb$set_context('USER_TRANSACTION', 'TVQ_LINEAS_EN_BLOQUE', '1'); "
                  "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
                  "idf_cuenta_contable, debe, haber) values ('L5', 'D2', 'E1-C1', 7, 0); "
                  "rdb$set_context('USER_TRANSACTION', 'TVQ_LINEAS_EN_BLOQUE', null); "
                  "insert into movimientos_de_cuentas (idf_empresa, idf_periodo_mensual, "
                  "idf_cuenta_contable, debe, haber) values ('E1', 'E1-P2', 'E1-C1', 7, 0); end",
                  "L5", "E1 E1-P2 2024-02-10 1"}),
    [](const ::testing::TestParamInfo<Escritura>& i) { return std::string(i.param.nombre); });

// The comparison can fail: a copy changed behind the triggers' back is seen.
TEST_F(LineasDeSuDocumento, TheCheckSeesACopyThatDiffers) {
    ASSERT_TRUE(exec(t(), "alter trigger detalles_de_diario_biu inactive"));
    ASSERT_TRUE(t().commit());
    ASSERT_TRUE(exec(t(), "update detalles_de_diario set fecha = date '2000-01-01' "
                          "where id_detalle_de_diario = 'L1'"));
    EXPECT_EQ(scalar(t(), kCopiasDistintas).toInt(), 1);
    t().rollback();
}

// A line written before lines had their copy (an older file, or one whose triggers were off)
// reads its document on its next write and is guarded by its document's month meanwhile.
TEST_F(LineasDeSuDocumento, ALineWithoutItsCopyTakesItOnItsNextWrite) {
    ASSERT_TRUE(exec(t(), "alter trigger detalles_de_diario_biu inactive"));
    ASSERT_TRUE(t().commit());
    ASSERT_TRUE(exec(t(), "update detalles_de_diario set idf_empresa = null, "
                          "idf_periodo_mensual = null, fecha = null, estado_del_documento = null "
                          "where id_detalle_de_diario = 'L1'"));
    ASSERT_TRUE(t().commit());
    ASSERT_TRUE(exec(t(), "alter trigger detalles_de_diario_biu active"));
    ASSERT_TRUE(t().commit());
    ASSERT_TRUE(exec(t(), "update periodos_mensuales set periodo_abierto = 'N' "
                          "where id_periodo_mensual = 'E1-P1'"));
    ASSERT_TRUE(t().commit());
    EXPECT_FALSE(exec(t(), "update detalles_de_diario set debe = 90 "
                           "where id_detalle_de_diario = 'L1'"));
    t().rollback();
    EXPECT_FALSE(exec(t(), "delete from detalles_de_diario where id_detalle_de_diario = 'L1'"));
    t().rollback();
    // Bringing the copy alone writes nothing of the books, so a closed month lets it pass.
    ASSERT_TRUE(exec(t(), "update detalles_de_diario set fecha = fecha "
                          "where id_detalle_de_diario = 'L1'"))
        << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    EXPECT_EQ(copia("L1"), "E1 E1-P1 2024-01-10 1");
    EXPECT_EQ(scalar(t(), "select count(*) from sp_verificar_movimientos('E1')").toInt(), 0);
}

// Two stations writing lines of one document at once only insert: neither meets the other's
// rows, both commit.
TEST_F(LineasDeSuDocumento, TwoStationsAddingLinesToOneDocumentBothCommit) {
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db.params())) << qPrintable(otra.sqlErrText());
    linea("L5", "D1", "E1-C1", 10, 0);
    ASSERT_TRUE(exec(otra, "insert into detalles_de_diario (id_detalle_de_diario, "
                           "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                           "values ('L6', 'D1', 'E1-C2', 0, 10)"))
        << qPrintable(otra.sqlErrText());
    EXPECT_TRUE(otra.commit()) << qPrintable(otra.sqlErrText());
    EXPECT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    EXPECT_EQ(scalar(t(), kCopiasDistintas).toInt(), 0);
    EXPECT_EQ(scalar(t(), "select count(*) from sp_verificar_movimientos('E1')").toInt(), 0);
    otra.disconnect();
}

} // namespace
