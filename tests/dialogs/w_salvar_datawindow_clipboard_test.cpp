/*
 * Checks the text that the copy window leaves on the clipboard against exact expected strings.
 * Each test starts from the same source of three rows, one of them hidden by a filter, and opens
 * the window through `abrir`. The callback given to `abrir` marks columns in dw_1, sets
 * delimiters, date mask and heading in dw_2, and then clicks a button. It runs while the window is
 * open, so the clipboard is compared only after `abrir` has returned.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "dialogs/w_salvar_datawindow_clipboard.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/core/decimal.h"
#include "runtime/dw/dataobject.h"
#include "runtime/sys/clipboard.h"
#include "runtime/test/ui_test.h"
#include "tests/support/rutas.h"

namespace {

using rt::Value;

class Copia : public rt::test::UiTest {
protected:
    // GoogleTest calls this once for Copia and again for the parameterised suite derived from it;
    // the static initialiser registers the classes and adds the search path on the first call
    // only.
    static void SetUpTestSuite() {
        static const bool once = [] {
            tvqwin01::register_classes();
            rt::DataObjectLibrary::addSearchPath(
                test_support::testDataDir() + QStringLiteral("/dialogs/dataobjects"));
            return true;
        }();
        (void)once;
    }
    void SetUp() override {
        ASSERT_EQ(origen.setDataObject("d_prueba_copia"), 1)
            << qPrintable(origen.store().lastError());
        fila("A1", "Caja \"chica\"", QDate(2024, 3, 5), QDateTime(QDate(2024, 3, 6), QTime(13, 30)),
             "1234.5", 12.5, "0.1234");
        // Nulls and whole numbers: the expected texts show -7 as -7.00 and 3 as 3.0000, while
        // cantidad stays a bare 100.
        fila("B2", QString(), QDate(), QDateTime(), "-7", 100, "3");
        fila("C3", "Filtrada", QDate(2024, 1, 1), QDateTime(), "1", 1, "1");
        // setFilter only sets the expression and filter applies it, so both are needed before C3
        // disappears from the rows.
        origen.setFilter("codigo <> 'C3'");
        origen.filter();
        // A known text from before the copy lets a test tell an untouched clipboard from a written
        // one.
        rt::setClipboardText("lo de antes");
    }
    // A null QString or an invalid date is stored as a null of the matching type, not as an empty
    // value. The two decimals arrive as text, so 0.1234 does not pass through a double.
    void fila(const char* codigo, const QString& nombre, const QDate& fecha, const QDateTime& hora,
              const char* monto, double cantidad, const char* tasa) {
        const long r = origen.insertRow(0);
        origen.setItem(r, "codigo", Value(codigo));
        origen.setItem(r, "nombre",
                       nombre.isNull() ? Value::null(Value::Type::String) : Value(nombre));
        origen.setItem(r, "fecha", fecha.isValid() ? Value(fecha) : Value::null(Value::Type::Date));
        origen.setItem(r, "hora",
                       hora.isValid() ? Value(hora) : Value::null(Value::Type::DateTime));
        origen.setItem(r, "monto", Value(rt::Decimal::parse(monto).value()));
        origen.setItem(r, "cantidad", Value(cantidad));
        origen.setItem(r, "tasa", Value(rt::Decimal::parse(tasa).value()));
        origen.setItem(r, "secreto", Value("no"));
        origen.setItem(r, "nota", Value("n"));
        origen.setItem(r, "interno", Value("i"));
    }
    // Opens the window over the source; `mientras` sets the options and presses a button.
    void abrir(std::function<void(w_salvar_datawindow_clipboard*)> mientras) {
        // The handler holds `mientras` by reference, so it is good only until this call returns.
        responses.on("w_salvar_datawindow_clipboard", [&](rt::Window* w) {
            mientras(static_cast<w_salvar_datawindow_clipboard*>(w));
        });
        rt::WindowPtr var;
        ASSERT_EQ(rt::openWithParm(var, rt::PowerObject(&origen), "w_salvar_datawindow_clipboard"),
                  1);
    }
    // Gives "column=mark" in row order, so that a single comparison covers which columns are
    // listed, their order and their initial mark.
    static QStringList listadas(w_salvar_datawindow_clipboard* w) {
        QStringList l;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            l << w->dw_1->getItem(r, "objeto").toString() + "=" +
                     w->dw_1->getItem(r, "exportar").toString();
        return l;
    }
    rt::DataWindow origen;
};

TEST_F(Copia, ListsDetailColumnsInTheirOrderAndLeavesOutTaggedOnes) {
    QStringList l;
    abrir([&](w_salvar_datawindow_clipboard* w) {
        l = listadas(w);
        w->cb_salir->click();
    });
    // The upper-case tag alone keeps a column out; a hidden column starts unmarked.
    EXPECT_EQ(l, (QStringList{"codigo=S", "nombre=S", "fecha=S", "hora=S", "monto=S", "cantidad=S",
                              "tasa=S", "nota=S", "interno=N"}));
    EXPECT_EQ(rt::clipboardText(), "lo de antes"); // Salir copies nothing
}

struct OpcionesCase {
    const char* name;
    // One character goes on both sides, as in 'A1'; two are split into opening and closing, as in
    // [A1]. A null text still gets its pair: B2's name comes out as ''.
    const char* cadenas; // null = null option
    // Unlike texts, a null date stays empty without delimiters.
    const char* fechas;
    // The mask also cuts hora down to its date, 06/03/2024 without 13:30. A null mask empties both
    // date columns, delimiters included.
    const char* formato;
    const char* encabezados;
    const char* texto;
};

class CopiaOpciones : public Copia, public ::testing::WithParamInterface<OpcionesCase> {};

TEST_P(CopiaOpciones, TextFollowsTheOptions) {
    const OpcionesCase& c = GetParam();
    const auto valor = [](const char* t) {
        return t ? Value(QString::fromUtf8(t)) : Value::null(Value::Type::String);
    };
    abrir([&](w_salvar_datawindow_clipboard* w) {
        w->dw_2->setItem(1, "delimitador_de_strings", valor(c.cadenas));
        w->dw_2->setItem(1, "delimitador_de_fechas", valor(c.fechas));
        w->dw_2->setItem(1, "formato_de_fechas", valor(c.formato));
        w->dw_2->setItem(1, "encabezados", valor(c.encabezados));
        // With nota unmarked and interno unmarked from the start, seven columns remain in each
        // line.
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            if (w->dw_1->getItem(r, "objeto").toString() == "nota")
                w->dw_1->setItem(r, "exportar", Value("N"));
        w->cb_salvar->click();
    });
    EXPECT_EQ(rt::clipboardText(), QString::fromUtf8(c.texto));
}

// A quote inside a text goes out as it is: the delimiters frame, they do not escape.
INSTANTIATE_TEST_SUITE_P(
    Copia, CopiaOpciones,
    ::testing::Values(
        OpcionesCase{"sin_marcas_con_encabezado", nullptr, nullptr, "dd/mm/yyyy", "S",
                     "codigo\tnombre\tfecha\thora\tmonto\tcantidad\ttasa\n"
                     "A1\tCaja \"chica\"\t05/03/2024\t06/03/2024\t1234.50\t12.5\t0.1234\n"
                     "B2\t\t\t\t-7.00\t100\t3.0000"},
        OpcionesCase{"comillas_simples", "'", "#", "yyyy-mm-dd", "N",
                     "'A1'\t'Caja \"chica\"'\t#2024-03-05#\t#2024-03-06#\t1234.50\t12.5\t0.1234\n"
                     "'B2'\t''\t\t\t-7.00\t100\t3.0000"},
        OpcionesCase{"corchetes", "[]", "()", "dd/mm/yyyy", nullptr,
                     "[A1]\t[Caja \"chica\"]\t(05/03/2024)\t(06/03/2024)\t1234.50\t12.5\t0.1234\n"
                     "[B2]\t[]\t\t\t-7.00\t100\t3.0000"},
        OpcionesCase{"mascara_nula", nullptr, "#", nullptr, "N",
                     "A1\tCaja \"chica\"\t\t\t1234.50\t12.5\t0.1234\n"
                     "B2\t\t\t\t-7.00\t100\t3.0000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lifting the filter leaves three rows. Each gives an empty line, and three lines joined by line
// feeds make "\n\n"; a heading line would add a third.
TEST_F(Copia, NoMarkedColumnGivesOnlyTheLineFeedsAndNoHeading) {
    origen.setFilter("");
    origen.filter();
    abrir([&](w_salvar_datawindow_clipboard* w) {
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            w->dw_1->setItem(r, "exportar", Value("N"));
        w->cb_salvar->click();
    });
    EXPECT_EQ(rt::clipboardText(), "\n\n");
}

// The heading option is left as the window sets it, which shows that the heading is on by default.
// With no rows after it, no line feed follows.
TEST_F(Copia, EmptySourceGivesTheHeadingAlone) {
    origen.setFilter("codigo = 'ninguno'");
    origen.filter();
    abrir([&](w_salvar_datawindow_clipboard* w) {
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            if (w->dw_1->getItem(r, "objeto").toString() != "codigo")
                w->dw_1->setItem(r, "exportar", Value("N"));
        w->cb_salvar->click();
    });
    EXPECT_EQ(rt::clipboardText(), "codigo");
}

} // namespace
