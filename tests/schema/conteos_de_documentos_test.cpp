// Documents per month kept by the database: every insert, delete or move of a document leaves
// the kept counts equal to the documents, and the fold keeps the sums in one row per month.

#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"

using namespace schema_test;

namespace {

// Company E1 of seedSmallBooks (January E1-P1 and February E1-P2) with two documents in
// January.
class Conteos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        seedSmallBooks(t());
        documento("D1", "E1-P1");
        documento("D2", "E1-P1");
        ASSERT_TRUE(t().commit());
    }
    rt::Transaction& t() { return db.transaction(); }
    void documento(const QString& id, const QString& mes) {
        ASSERT_TRUE(exec(t(),
                         "insert into documentos_contables (id_documento_contable, "
                         "idf_documento, idf_periodo_mensual, fecha) values (?, 'E1-FV', ?, "
                         "date '2024-01-10')",
                         {id, mes}))
            << qPrintable(t().sqlErrText());
    }
    int contados(const char* mes) {
        return scalar(t(),
                      "select coalesce(sum(conteo), 0) from conteos_de_documentos "
                      "where idf_periodo_mensual = ?",
                      {QString::fromLatin1(mes)})
            .toInt();
    }
    int documentos(const char* mes) {
        return scalar(t(),
                      "select count(*) from documentos_contables where idf_periodo_mensual = ?",
                      {QString::fromLatin1(mes)})
            .toInt();
    }
    int filas() { return scalar(t(), "select count(*) from conteos_de_documentos").toInt(); }

    rt::test::TempDatabase db{schemaDir()};
};

struct Escritura {
    const char* nombre;
    const char* sql;
    int enero, febrero;
};

class ConteosTabla : public Conteos, public ::testing::WithParamInterface<Escritura> {};

TEST_P(ConteosTabla, EveryWriteOfADocumentKeepsTheCount) {
    const Escritura& e = GetParam();
    ASSERT_TRUE(exec(t(), QString::fromLatin1(e.sql))) << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(contados("E1-P1"), e.enero);
    EXPECT_EQ(contados("E1-P2"), e.febrero);
    EXPECT_EQ(contados("E1-P1"), documentos("E1-P1"));
    EXPECT_EQ(contados("E1-P2"), documentos("E1-P2"));
}

INSTANTIATE_TEST_SUITE_P(
    Caminos, ConteosTabla,
    ::testing::Values(
        Escritura{"Nuevo",
                  "insert into documentos_contables (id_documento_contable, idf_documento, "
                  "idf_periodo_mensual, fecha) values ('D3', 'E1-FV', 'E1-P2', "
                  "date '2024-02-10')",
                  2, 1},
        Escritura{"Borrado", "delete from documentos_contables where id_documento_contable = 'D1'",
                  1, 0},
        Escritura{"MovidoDeMes",
                  "update documentos_contables set idf_periodo_mensual = 'E1-P2' "
                  "where id_documento_contable = 'D2'",
                  1, 1},
        Escritura{"OtroCambioNoCuenta",
                  "update documentos_contables set descripcion = 'otra', secuencia = 7 "
                  "where id_documento_contable = 'D2'",
                  2, 0},
        // The count is written before the row: a document that then fails to store (its
        // key is taken) takes its count back with it, even where a handler goes on.
        Escritura{"NuevoQueNoSeGuarda",
                  "execute block as begin "
                  "insert into documentos_contables (id_documento_contable, idf_documento, "
                  "idf_periodo_mensual, fecha) values ('D1', 'E1-FV', 'E1-P2', "
                  "date '2024-02-10'); "
                  "when any do begin end end",
                  2, 0},
        Escritura{"NuevoYBorradoEnUnaTransaccion",
                  "execute block as begin "
                  "insert into documentos_contables (id_documento_contable, idf_documento, "
                  "idf_periodo_mensual, fecha) values ('D3', 'E1-FV', 'E1-P1', "
                  "date '2024-01-10'); "
                  "delete from documentos_contables where id_documento_contable = 'D3'; end",
                  2, 0}),
    [](const ::testing::TestParamInfo<Escritura>& i) { return std::string(i.param.nombre); });

TEST_F(Conteos, TheFoldLeavesOneRowPerMonthWithTheSameCount) {
    documento("D3", "E1-P2");
    ASSERT_TRUE(exec(t(), "delete from documentos_contables where id_documento_contable = 'D1'"));
    ASSERT_TRUE(t().commit());
    ASSERT_GT(filas(), 2);
    // The movement totals' fold, as the month close and the support tools run it.
    ASSERT_TRUE(exec(t(), "execute procedure sp_plegar_movimientos(null, null)"))
        << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(contados("E1-P1"), 1);
    EXPECT_EQ(contados("E1-P2"), 1);
    // A month folded alone leaves the others as they are; a month with nothing left has no row.
    ASSERT_TRUE(exec(t(), "delete from documentos_contables where id_documento_contable = 'D3'"));
    ASSERT_TRUE(exec(t(), "execute procedure sp_plegar_conteos(null, 'E1-P2')"));
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(contados("E1-P2"), 0);
    EXPECT_EQ(scalar(t(), "select count(*) from conteos_de_documentos where idf_periodo_mensual "
                          "= 'E1-P2'")
                  .toInt(),
              0);
    EXPECT_EQ(contados("E1-P1"), 1);
}

} // namespace
