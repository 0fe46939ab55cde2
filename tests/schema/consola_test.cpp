/*
 * Runs the SQL console's two catalogue queries, and some direct reads of the views behind them,
 * against a temporary database made from the schema directory. The tests pin which tables are
 * listed, how column types are spelled and in what order columns come. They only read, so the
 * expected values rest on the schema alone, and a change to one of the named tables must be
 * matched here.
 */
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"

using namespace schema_test;

namespace {

// The SQL console's two catalogue queries, exactly as its buttons write them.
const QString kTablas = QStringLiteral(
    "SELECT DISTINCT\r\n    table_name  AS Tabla\r\nFROM\r\n    v_tablas\r\nWHERE\r\n"
    "    table_name NOT LIKE '%$%' AND\r\n    table_name NOT LIKE '%V_TABLAS%' AND\r\n"
    "    table_name NOT LIKE '%PBCAT%'\r\nORDER BY\r\n    table_name");
// Sorts by field_position without selecting it, so the order of the rows is the only trace of a
// column's place in its table.
const QString kColumnas = QStringLiteral(
    "SELECT\r\n    table_name  AS Tabla,\r\n    field_name AS Campo,\r\n"
    "    field_type  AS Tipo\r\nFROM\r\n    v_tablas\r\nWHERE\r\n"
    "    table_name NOT LIKE '%$%' AND\r\n    table_name NOT LIKE '%V_TABLAS%'   AND\r\n"
    "    table_name NOT LIKE '%PBCAT%' \r\nORDER BY\r\n    table_name, field_position");

class Consola : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no query runs on a database that
    // failed to build.
    void SetUp() override { ASSERT_TRUE(db.isValid()) << qPrintable(db.error()); }
    rt::test::TempDatabase db{schemaDir()};
};

} // namespace

TEST_F(Consola, LaListaDeTablasTraeLasTablasSinLasDelSistemaNiLaVista) {
    QStringList names;
    for (const Row& r : rows(db.transaction(), kTablas))
        names << r[0].toString();
    // An empty list would pass the loop over the names and the order check below.
    ASSERT_FALSE(names.isEmpty());
    for (const char* table : {"EMPRESAS", "DOCUMENTOS_CONTABLES", "DETALLES_DE_DIARIO",
                              "PERIODOS_MENSUALES", "SALDOS_MENSUALES", "USUARIOS"})
        EXPECT_TRUE(names.contains(table)) << table;
    for (const QString& n : names) {
        EXPECT_FALSE(n.contains('$')) << qPrintable(n);
        EXPECT_FALSE(n.contains("V_TABLAS")) << qPrintable(n);
    }
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    // removeDuplicates returns how many entries it dropped. The view has a row per column, so
    // without DISTINCT a table of five columns would come five times.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_F(Consola, LaListaDeColumnasDaTiposYOrdenDeCadaTabla) {
    QList<QStringList> saldos;
    for (const Row& r : rows(db.transaction(), kColumnas)) {
        ASSERT_EQ(r.size(), 3u);
        if (r[0].toString() == "SALDOS_MENSUALES")
            saldos.append({r[1].toString(), r[2].toString()});
    }
    // Compared as a list, so a column that moves fails just as one whose type changes.
    const QList<QStringList> expected = {{"IDF_PERIODO_MENSUAL", "VARCHAR(20)"},
                                         {"IDF_CUENTA_CONTABLE", "VARCHAR(20)"},
                                         {"SALDO", "NUMERIC(18,2)"},
                                         {"DEBE", "NUMERIC(18,2)"},
                                         {"HABER", "NUMERIC(18,2)"}};
    EXPECT_EQ(saldos, expected);
}

TEST_F(Consola, LosTiposDelDineroYLasTasasSonExactos) {
    const QList<Row> r =
        rows(db.transaction(), "SELECT table_name, field_name, field_type FROM v_tablas "
                               "WHERE (table_name = 'DOCUMENTOS_CONTABLES' AND field_name IN "
                               "('VALOR', 'TASA_DE_CAMBIO', 'GALONESR')) OR "
                               "(table_name = 'DETALLES_DE_DIARIO' AND field_name = 'CANTIDAD') "
                               "ORDER BY table_name, field_name");
    // Guards the fixed indexes below. DETALLES_DE_DIARIO sorts before DOCUMENTOS_CONTABLES, so
    // CANTIDAD is row 0 and the other three follow by name.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0][2].toString(), "NUMERIC(18,2)"); // cantidad
    EXPECT_EQ(r[1][2].toString(), "NUMERIC(18,3)"); // galonesr
    EXPECT_EQ(r[2][2].toString(), "NUMERIC(18,6)"); // tasa_de_cambio
    EXPECT_EQ(r[3][2].toString(), "NUMERIC(18,2)"); // valor
}

TEST_F(Consola, ElOrdenDeColumnasListaSoloTablasDelUsuario) {
    // STARTING WITH takes the underscore literally, where LIKE would let it match any character.
    EXPECT_EQ(scalar(db.transaction(), "SELECT COUNT(*) FROM v_orden_columnas "
                                       "WHERE table_name STARTING WITH 'V_' "
                                       "OR table_name STARTING WITH 'RDB$'")
                  .toInt(),
              0);
    EXPECT_EQ(scalar(db.transaction(), "SELECT MIN(field_position) FROM v_orden_columnas "
                                       "WHERE table_name = 'EMPRESAS'")
                  .toInt(),
              0);
}
