/*
 * Checks how a parameter list prepares a report's form and reads it back. Parameters are added by
 * column name, the list then formats the DataWindow, a row is inserted, and the list reads that
 * row into values numbered from 1 in the order of adding. Formatting has to come before the
 * insert, because the new row takes its initial values from it.
 */
#include <gtest/gtest.h>

#include "reports/framework/n_parametros_de_reportes.h"
#include "runtime/core/decimal.h"
#include "runtime/dw/dataobject.h"
#include "runtime/dw/datawindow.h"
#include "tests/support/rutas.h"

namespace {

using rt::Value;

class Parametros : public ::testing::Test {
protected:
    void SetUp() override {
        // The test form lives with the test data, so its folder must be searchable before
        // setDataObject looks for it.
        rt::DataObjectLibrary::addSearchPath(
            test_support::testDataDir() + QStringLiteral("/dialogs/dataobjects"));
        ASSERT_EQ(dw.setDataObject("d_prueba_parametros"), 1) << qPrintable(dw.store().lastError());
    }
    rt::DataWindow dw;
    n_parametros_de_reportes lista;
};

TEST_F(Parametros, EmptyListProtectsEveryColumnAndReadsNothing) {
    lista.of_formatear_formulario(&dw);
    for (const char* c : {"entero", "largo", "monto", "fecha", "texto", "hora"})
        EXPECT_EQ(dw.describe(QString(c) + ".protect"), "1") << c;
    dw.insertRow(0);
    lista.of_leer_formulario(&dw);
    // Asking for a position the list doesn't hold gives null, not an error.
    EXPECT_TRUE(lista.of_valor(1).isNull());
    EXPECT_EQ(lista.of_get_titulo(), "");
}

// "largo" is never filled, yet its null keeps the column's type, Int32. "texto" isn't set either
// and reads "propio", the initial text of the form's own column. An unknown column keeps its place
// in the numbering, so position 8 exists but is null.
TEST_F(Parametros, ReadsEachTypeTruncatesIntegersAndKeepsNullsTyped) {
    lista.of_agregar_parametro("entero", "");
    lista.of_agregar_parametro("largo", "");
    lista.of_agregar_parametro("monto", "");
    lista.of_agregar_parametro("fecha", "");
    lista.of_agregar_parametro("hora", "");
    lista.of_agregar_parametro("texto", "");
    lista.of_agregar_parametro("texto", "");
    lista.of_agregar_parametro("no_existe", "x");
    lista.of_formatear_formulario(&dw);
    dw.insertRow(0);
    dw.store().setItem(1, "entero", Value(-2));
    dw.store().setItem(1, "monto", Value(rt::Decimal::parse("1234567890.1234").value()));
    dw.store().setItem(1, "fecha", Value(QDate(2024, 2, 29)));
    dw.store().setItem(1, "hora", Value(QTime(10, 0)));
    lista.of_leer_formulario(&dw);
    EXPECT_EQ(lista.of_valor(1).type(), Value::Type::Int16);
    EXPECT_EQ(lista.of_valor(1).toInt(), -2);
    EXPECT_TRUE(lista.of_valor(2).isNull());
    EXPECT_EQ(lista.of_valor(2).type(), Value::Type::Int32);
    // every digit of a decimal parameter is kept
    EXPECT_EQ(lista.of_valor(3).toDecimal().toString(), "1234567890.1234");
    EXPECT_EQ(lista.of_valor(4).toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(lista.of_valor(5).isNull()); // a time column stores nothing
    EXPECT_EQ(lista.of_valor(6).toString(), "propio");
    EXPECT_EQ(lista.of_valor(7).toString(), "propio"); // the same column twice
    EXPECT_TRUE(lista.of_valor(8).isNull());
}

// An initial value given as text arrives converted: "7" reads back as the number 7. Columns not in
// the list stay protected, as "hora" shows.
TEST_F(Parametros, CaptionsAndInitialValues) {
    lista.of_agregar_parametro_con_titulo("texto", "", "");
    lista.of_agregar_parametro_con_titulo("largo", "7", "Año 'fiscal'");
    lista.of_agregar_parametro("entero", "");
    lista.of_agregar_parametro_archivo("fecha", "", "Archivo XLS de la SAT", "uno");
    lista.of_agregar_parametro_archivo("monto", "", "Otro", "dos");
    lista.of_formatear_formulario(&dw);
    EXPECT_EQ(dw.describe("t_texto.text"), ""); // an empty caption blanks the label
    EXPECT_EQ(dw.describe("t_largo.text"), "Año 'fiscal'");
    EXPECT_EQ(dw.describe("t_entero.text"), "Entero");
    EXPECT_EQ(dw.describe("t_fecha.text"), "Archivo XLS de la SAT");
    EXPECT_EQ(dw.describe("hora.protect"), "1");
    EXPECT_EQ(dw.describe("largo.protect"), "0");
    // Two file parameters were added, and the filter of the later one wins.
    EXPECT_EQ(lista.of_filtro_archivo(), "dos");
    dw.insertRow(0);
    EXPECT_EQ(dw.getItem(1, "largo").toInt(), 7);
    EXPECT_EQ(dw.getItem(1, "texto").toString(), "propio"); // empty default keeps its own
}

} // namespace
