/*
 * Writes real XLS workbooks to a temporary directory and checks what n_lector_xls reports about
 * them. One workbook is built per test suite and shared by its tests, while each test opens it
 * with its own reader. The cell cases compare the kind, text and number read from one position
 * with a table of expected values. The failure cases feed the reader files it must refuse, check
 * the cause it gives, then open the shared workbook with the same reader. Every read is preceded
 * by of_abrir, which returns 1 on success and 0 on failure.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "companion/core/n_lector_xls.h"
#include "runtime/core/decimal.h"
#include "tests/support/xls_escritura.h"
#include "tests/support/xls_protegido.h"

namespace {

using tv::test::CeldaXls;

// The set-up is static, so GoogleTest runs it once per suite, and again for each suite derived
// from this fixture. Tests must leave lista.xls unchanged, since later ones in the suite read it.
class LectorXls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        // Row 3 has no cells but lies before row 4, the last one, so a gap can be told from a
        // position past the end. The number 3456789012 is above 2147483647, the largest signed
        // 32-bit value. The last entry repeats position 1,1 on sheet 2, so reading the wrong sheet
        // gives the wrong text.
        const std::vector<CeldaXls> celdas = {
            tv::test::texto(1, 1, "Encabezado"),
            tv::test::texto(2, 1, "2024-07-15T10:22:00"),
            {2, 2, CeldaXls::TextoEnLinea, "en línea", 0, 1},
            tv::test::numero(2, 3, 3456789012.0),
            tv::test::numero(2, 4, 1234.56),
            {2, 5, CeldaXls::Fecha, "2024-07-15", 0, 1},
            {2, 6, CeldaXls::Vacia, "", 0, 1},
            tv::test::texto(2, 7, "Ñandú, S.A."),
            tv::test::numero(2, 8, 42),
            tv::test::texto(2, 9, "250.10"),
            tv::test::numero(2, 10, -0.07),
            tv::test::texto(4, 1, "tras un hueco"),
            {1, 1, CeldaXls::Texto, "otra hoja", 0, 2},
        };
        const QString error = tv::test::escribirXls(ruta(), celdas);
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the workbook from disk; the next suite makes a
        // new directory.
        delete dir_;
        dir_ = nullptr;
    }
    static QString ruta() { return dir_->filePath(QStringLiteral("lista.xls")); }
    static QTemporaryDir* dir_;
};
QTemporaryDir* LectorXls::dir_ = nullptr;

struct Celda {
    // Becomes the end of the test's name, so it must be unique and hold just ASCII letters, digits
    // and underscores.
    const char* nombre;
    int hoja;
    long fila;
    int columna;
    const char* tipo;
    const char* texto;
    // Independent of tipo: the string cell "250.10" is expected to give a number as well, while
    // the date cell gives null.
    const char* numero; // "" null
};

class CeldasXls : public LectorXls, public ::testing::WithParamInterface<Celda> {};

TEST_P(CeldasXls, KindTextAndNumber) {
    const Celda& c = GetParam();
    n_lector_xls lector;
    ASSERT_EQ(lector.of_abrir(ruta()), 1) << qPrintable(lector.of_causa());
    EXPECT_EQ(lector.of_tipo_de_celda(c.hoja, c.fila, c.columna), QString::fromUtf8(c.tipo));
    EXPECT_EQ(lector.of_texto_de_celda(c.hoja, c.fila, c.columna), QString::fromUtf8(c.texto));
    // of_leer_texto must agree with of_texto_de_celda for every kind of cell, including blank and
    // absent ones.
    EXPECT_EQ(lector.of_leer_texto(c.hoja, c.fila, c.columna), QString::fromUtf8(c.texto));
    const rt::Value n = lector.of_numero_de_celda(c.hoja, c.fila, c.columna);
    if (*c.numero == 0) {
        EXPECT_TRUE(n.isNull()) << qPrintable(n.toString());
    } else {
        // Stops the case here on a null, before toDecimal is called on it.
        ASSERT_FALSE(n.isNull());
        // Exact decimals, compared as such: 1234.56 is never 1234.5599999.
        EXPECT_EQ(n.toDecimal().compare(*rt::Decimal::parse(c.numero)), 0)
            << qPrintable(n.toDecimal().toString());
        EXPECT_EQ(lector.of_leer_numero(c.hoja, c.fila, c.columna).toDecimal().toString(),
                  n.toDecimal().toString());
    }
}

// BLANK and NONE differ by position: row 3 is empty but inside the sheet, so it is BLANK, while
// row 5, column 40, row 0 and sheet 3 lie outside what was written and are NONE. Both give empty
// text and a null number.
INSTANTIATE_TEST_SUITE_P(
    Celdas, CeldasXls,
    ::testing::Values(
        Celda{"texto_compartido", 1, 2, 1, "CELLTYPE_STRING", "2024-07-15T10:22:00", ""},
        Celda{"texto_en_linea", 1, 2, 2, "CELLTYPE_STRING", "en línea", ""},
        Celda{"numero_grande", 1, 2, 3, "CELLTYPE_NUMBER", "3456789012", "3456789012"},
        Celda{"centavos", 1, 2, 4, "CELLTYPE_NUMBER", "1234.56", "1234.56"},
        Celda{"fecha", 1, 2, 5, "CELLTYPE_DATE", "2024-07-15", ""},
        Celda{"vacia", 1, 2, 6, "CELLTYPE_BLANK", "", ""},
        Celda{"enie", 1, 2, 7, "CELLTYPE_STRING", "Ñandú, S.A.", ""},
        Celda{"entero", 1, 2, 8, "CELLTYPE_NUMBER", "42", "42"},
        Celda{"texto_con_numero", 1, 2, 9, "CELLTYPE_STRING", "250.10", "250.10"},
        Celda{"negativo", 1, 2, 10, "CELLTYPE_NUMBER", "-0.07", "-0.07"},
        Celda{"fila_sin_celdas", 1, 3, 1, "CELLTYPE_BLANK", "", ""},
        Celda{"tras_la_ultima_fila", 1, 5, 1, "CELLTYPE_NONE", "", ""},
        Celda{"tras_la_ultima_columna", 1, 2, 40, "CELLTYPE_NONE", "", ""},
        Celda{"fila_cero", 1, 0, 1, "CELLTYPE_NONE", "", ""},
        Celda{"encabezado", 1, 1, 1, "CELLTYPE_STRING", "Encabezado", ""},
        Celda{"segunda_hoja", 2, 1, 1, "CELLTYPE_STRING", "otra hoja", ""},
        Celda{"hoja_inexistente", 3, 1, 1, "CELLTYPE_NONE", "", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Sheets may be read in any order: the active sheet follows the one asked.
TEST_F(LectorXls, SheetsAlternate) {
    n_lector_xls lector;
    ASSERT_EQ(lector.of_abrir(ruta()), 1);
    EXPECT_EQ(lector.of_texto_de_celda(2, 1, 1), "otra hoja");
    EXPECT_EQ(lector.of_texto_de_celda(1, 1, 1), "Encabezado");
    // Going back to a sheet already read shows that the switch works in both directions.
    EXPECT_EQ(lector.of_texto_de_celda(2, 1, 1), "otra hoja");
}

// The hand-written workbook the password case is made of opens when it has no FILEPASS: its
// one sheet, empty.
TEST_F(LectorXls, TheSmallestWorkbookOpensWithoutItsPassword) {
    const QString archivo = dir_->filePath(QStringLiteral("minimo.xls"));
    // The password case below builds its bytes from the same records with true. Since this one
    // opens, the refusal there comes from the protection and not from a malformed workbook.
    ASSERT_EQ(tv::test::escribirLibroMinimo(archivo, false), "");
    n_lector_xls lector;
    ASSERT_EQ(lector.of_abrir(archivo), 1) << qPrintable(lector.of_causa());
    EXPECT_EQ(lector.of_tipo_de_celda(1, 1, 1), "CELLTYPE_NONE");
    EXPECT_EQ(lector.of_texto_de_celda(1, 1, 1), "");
}

struct Falla {
    const char* nombre;
    // The word "truncado" is a marker too: it stands for the first half of the shared workbook.
    QByteArray contenido; // written as the file; "-" none at all, "" no name
    const char* causa;    // part of of_causa
};

class ArchivosMalos : public LectorXls, public ::testing::WithParamInterface<Falla> {};

TEST_P(ArchivosMalos, DoNotOpenAndSayWhy) {
    const Falla& f = GetParam();
    QString archivo;
    if (f.contenido != "") {
        // For "-" the path is set but no file is created, which gives the missing-file case.
        archivo = dir_->filePath(QString::fromLatin1(f.nombre) + QStringLiteral(".xls"));
        if (f.contenido != "-") {
            // The inner scope matters: out is flushed and closed when it ends, before the reader
            // opens the file.
            QFile out(archivo);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // The lambda is called on the spot and needs no capture because ruta is static. It
            // reads the lista.xls that the suite's set-up wrote.
            out.write(f.contenido == "truncado" ? [] {
                QFile in(ruta());
                in.open(QIODevice::ReadOnly);
                return in.read(in.size() / 2);
            }()
                                                : f.contenido);
        }
    }
    n_lector_xls lector;
    EXPECT_EQ(lector.of_abrir(archivo), 0);
    // Looks for a part of the message, so the rest of its wording may change without breaking the
    // case.
    EXPECT_NE(lector.of_causa().indexOf(QString::fromUtf8(f.causa)), -1)
        << qPrintable(lector.of_causa());
    // Nothing is read from a reader that did not open.
    EXPECT_EQ(lector.of_tipo_de_celda(1, 1, 1), "CELLTYPE_NONE");
    EXPECT_EQ(lector.of_texto_de_celda(1, 1, 1), "");
    EXPECT_TRUE(lector.of_numero_de_celda(1, 1, 1).isNull());
    // The same reader opens a good workbook afterwards.
    EXPECT_EQ(lector.of_abrir(ruta()), 1);
    // A successful open must also clear the cause left by the failed one.
    EXPECT_EQ(lector.of_causa(), "");
}

// The xlsx header is given its length, 8, because it contains zero bytes, and a QByteArray built
// from the bare literal would end at the first of them.
INSTANTIATE_TEST_SUITE_P(
    Archivos, ArchivosMalos,
    ::testing::Values(Falla{"sin_nombre", "", "ningún archivo"},
                      Falla{"no_existe", "-", "no existe"},
                      Falla{"xlsx",
                            QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(600, '\0'),
                            "no es un libro XLS"},
                      Falla{"csv", "Fecha,Serie,Numero\n2024-07-01,A,1\n", "no es un libro XLS"},
                      Falla{"pagina_web",
                            "<html><body><table><tr><td>1</td></tr></table>"
                            "</body></html>",
                            "no es un libro XLS"},
                      Falla{"truncado", "truncado", "dañado"},
                      Falla{"con_contrasena",
                            tv::test::libroXls(tv::test::registrosDeLibroMinimo(true)),
                            "El libro está protegido con contraseña: guárdelo sin ella."}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
