#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "companion/core/n_lector_xls.h"
#include "reports/iva/importar_lista_sat.h"
#include "runtime/dw/datastore.h"
#include "runtime/test/ui_test.h"
#include "tests/support/xls_escritura.h"
#include "tests/support/reporte_lista_sat.h"

namespace {

using tv::test::CeldaXls;

struct Retenida {
    const char* serie;
    const char* numero;
    const char* valor_tv; // "" null
};

// One row of the list from column 1: date, type, serie, number, emitter NIT and name,
// receiver NIT and name, amount ("" no cell), annulled mark.
struct DeLista {
    const char* fecha;
    const char* serie;
    const char* numero;
    const char* monto;
    const char* anulado = "";
    const char* nit_emisor = "1234567";
    const char* nit_receptor = "5829417-1";
};

struct Caso {
    const char* nombre;
    std::vector<Retenida> retenidas;
    std::vector<DeLista> lista;
    int resultado;
    // Every row after the import, in order: serie|numero|origen|valor_sat|anulado|nit|fecha
    std::vector<const char*> filas;
    const char* mensaje = ""; // the text of the box shown ("" none)
    const char* origen = "Torvenal y SAT";
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

std::vector<CeldaXls> celdasDe(const std::vector<DeLista>& lista) {
    std::vector<CeldaXls> c = {tv::test::texto(1, 1, "Fecha de emisión")};
    long f = 2;
    for (const DeLista& l : lista) {
        const QString fecha = QString::fromUtf8(l.fecha);
        if (fecha.startsWith(QLatin1String("#fecha:")))
            c.push_back({f, 1, CeldaXls::Fecha, fecha.mid(7), 0, 1});
        else if (!fecha.isEmpty())
            c.push_back(tv::test::texto(f, 1, fecha));
        c.push_back(tv::test::texto(f, 3, "FACT"));
        c.push_back(tv::test::texto(f, 4, QString::fromUtf8(l.serie)));
        c.push_back(tv::test::texto(f, 5, QString::fromUtf8(l.numero)));
        c.push_back(tv::test::texto(f, 6, QString::fromUtf8(l.nit_emisor)));
        c.push_back(tv::test::texto(f, 7, QStringLiteral("Emisor %1").arg(f)));
        c.push_back(tv::test::texto(f, 10, QString::fromUtf8(l.nit_receptor)));
        c.push_back(tv::test::texto(f, 11, QStringLiteral("Receptor %1").arg(f)));
        if (*l.monto)
            c.push_back(tv::test::numero(f, 15, QString::fromUtf8(l.monto).toDouble()));
        c.push_back(tv::test::texto(f, 17, QString::fromUtf8(l.anulado)));
        ++f;
    }
    // Another sheet is never read.
    c.push_back({2, 1, CeldaXls::Texto, "2024-07-01", 0, 2});
    c.push_back({2, 4, CeldaXls::Texto, "Z", 0, 2});
    return c;
}

QString texto(const rt::Value& v) {
    if (v.isNull())
        return QStringLiteral("~");
    if (v.type() == rt::Value::Type::Date)
        return v.toDate().toString(Qt::ISODate);
    if (v.type() == rt::Value::Type::Decimal)
        return v.toDecimal().normalized().toString();
    return v.toString();
}

class ImportarListaSat : public rt::test::UiTest, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override { gs_nit_empresa = QStringLiteral("5829417-1"); }
    QTemporaryDir dir;
};

TEST_P(ImportarListaSat, MergesTheListIntoTheRetrievedRows) {
    const Caso& c = GetParam();
    rt::DataStore ds;
    QString error;
    ASSERT_EQ(ds.create(QString::fromUtf8(kReporteDeListaSat), &error), 1) << qPrintable(error);
    for (const Retenida& r : c.retenidas) {
        const long f = ds.insertRow(0);
        ds.setItem(f, "serie", rt::Value(QString::fromUtf8(r.serie)));
        ds.setItem(f, "numero", rt::Value(QString::fromUtf8(r.numero)));
        ds.setItem(f, "valor_tv",
                   *r.valor_tv ? rt::Value(*rt::Decimal::parse(r.valor_tv))
                               : rt::Value::null(rt::Value::Type::Decimal));
        ds.setItem(f, "origen", rt::Value(QStringLiteral("Torvenal")));
    }
    ds.resetUpdate();
    const QString archivo = dir.filePath(QStringLiteral("lista.xls"));
    ASSERT_EQ(tv::test::escribirXls(archivo, celdasDe(c.lista)), "");
    if (*c.mensaje)
        dialogs.answer(QString::fromUtf8(c.mensaje));

    n_lector_xls lector;
    const ImportacionDeListaSat como{QString::fromUtf8(c.origen), QStringLiteral("0"), true};
    EXPECT_EQ(f_importar_lista_sat(ds, kColumnasDeListaSat, lector, archivo, como), c.resultado);

    QStringList filas;
    for (long r = 1; r <= ds.rowCount(); ++r) {
        QStringList f;
        for (const char* col :
             {"serie", "numero", "origen", "valor_sat", "anulado", "nit", "fecha"})
            f << texto(ds.getItem(r, col));
        filas << f.join('|');
    }
    QStringList esperadas;
    for (const char* f : c.filas)
        esperadas << QString::fromUtf8(f);
    EXPECT_EQ(filas.join("\n").toStdString(), esperadas.join("\n").toStdString());
    EXPECT_EQ(dialogs.shown().size(), *c.mensaje ? 1 : 0);
}

// Program amounts: A-1 100.00, a credit note B-1 −250.00, a zero B-2, a missing B-3.
const std::vector<Retenida> kLibros = {{"A", "123", "100.00"}, {"A", "000123", "100.00"},
                                       {"B", "1", "-250.00"},  {"B", "2", "0.00"},
                                       {"B", "3", ""},         {"O'B", "7", "50.00"}};

INSTANTIATE_TEST_SUITE_P(
    Casos, ImportarListaSat,
    ::testing::Values(
        // 000123 in the list is 123: it matches "123", never "000123".
        Caso{"ceros_a_la_izquierda",
             {{"A", "123", "100.00"}, {"A", "000123", "100.00"}},
             {{"2024-07-03", "A", "000123", "100.5"}},
             1,
             {"A|123|Torvenal y SAT|100.5|~|~|~", "A|000123|Torvenal|~|~|~|~"}},
        // The list's amount takes the program's sign; a zero or missing program amount keeps
        // the list's (it showed 0 or nothing, hiding the gap).
        Caso{"signos",
             kLibros,
             {{"2024-07-03", "B", "1", "250"},
              {"2024-07-03", "B", "2", "300"},
              {"2024-07-03", "B", "3", "75.25"}},
             1,
             {"A|123|Torvenal|~|~|~|~", "A|000123|Torvenal|~|~|~|~",
              "B|1|Torvenal y SAT|-250|~|~|~", "B|2|Torvenal y SAT|300|~|~|~",
              "B|3|Torvenal y SAT|75.25|~|~|~", "O'B|7|Torvenal|~|~|~|~"}},
        // A serie is compared whole and exactly: a quote in it, case and blanks.
        Caso{"series",
             {{"O'B", "7", "50.00"}, {"A1", "5", "10.00"}},
             {{"2024-07-04", "O'B", "7", "50"},
              {"2024-07-04", "a1", "5", "10"},
              {"2024-07-04", " A1", "5", "10"}},
             1,
             {"O'B|7|Torvenal y SAT|50|~|~|~", "A1|5|Torvenal|~|~|~|~",
              "a1|5|SAT|10|~|1234567|2024-07-04", " A1|5|SAT|10|~|1234567|2024-07-04"}},
        // "si" in any case marks a matched row; an appended row is never marked; a missing
        // amount gives none.
        Caso{"anulados",
             {{"C", "1", "10.00"}, {"C", "2", "10.00"}, {"C", "3", "10.00"}},
             {{"2024-07-05", "C", "1", "10", "si"},
              {"2024-07-05", "C", "2", "10", "Si"},
              {"2024-07-05", "C", "3", "", "no"},
              {"2024-07-05", "C", "4", "10", "SI"}},
             1,
             {"C|1|Torvenal y SAT|10|SI|~|~", "C|2|Torvenal y SAT|10|SI|~|~",
              "C|3|Torvenal y SAT|~|~|~|~", "C|4|SAT|10|~|1234567|2024-07-05"}},
        // A document the list holds twice, that the program lacks, is appended twice; the
        // appended row is never matched (it has no program amount).
        Caso{"repetido_en_la_lista",
             {},
             {{"2024-07-06", "D", "9", "40"}, {"2024-07-06", "D", "0009", "41"}},
             1,
             {"D|9|SAT|40|~|1234567|2024-07-06", "D|9|SAT|41|~|1234567|2024-07-06"}},
        // Two program documents with one serie and number: the first takes the list's.
        Caso{"repetido_en_los_libros",
             {{"E", "1", "5.00"}, {"E", "1", "-5.00"}},
             {{"2024-07-06", "E", "1", "5"}},
             1,
             {"E|1|Torvenal y SAT|5|~|~|~", "E|1|Torvenal|~|~|~|~"}},
        // A number that is no whole number matches nothing and is appended as the list has it.
        Caso{"numero_con_letras",
             {{"F", "A-12", "5.00"}, {"F", "0", "5.00"}},
             {{"2024-07-07", "F", "A-12", "5"}},
             1,
             {"F|A-12|Torvenal|~|~|~|~", "F|0|Torvenal|~|~|~|~",
              "F|A-12|SAT|5|~|1234567|2024-07-07"}},
        // Dates from the first ten characters, in either form.
        Caso{"fechas",
             {},
             {{"2023-05-17T10:22:00", "G", "1", "1"}, {"17/05/2023 08:00", "G", "2", "1"}},
             1,
             {"G|1|SAT|1|~|1234567|2023-05-17", "G|2|SAT|1|~|1234567|2023-05-17"}},
        // A date that does not convert stops the import; the rows before it stay merged.
        Caso{"fecha_imposible",
             {{"H", "1", "1.00"}},
             {{"2024-07-01", "H", "1", "1"},
              {"31/02/2024", "H", "2", "1"},
              {"2024-07-01", "H", "3", "1"}},
             -1,
             {"H|1|Torvenal y SAT|1|~|~|~"},
             "No logro convertir [31/02/2024] de la primera columna a fecha"},
        Caso{"fecha_de_1900",
             {},
             {{"1900-01-01", "H", "1", "1"}},
             -1,
             {},
             "No logro convertir [1900-01-01] de la primera columna a fecha"},
        // The list ends at the first row whose first cell is not text.
        Caso{"primera_celda_vacia",
             {{"I", "1", "1.00"}},
             {{"", "I", "1", "1"}, {"2024-07-01", "I", "2", "1"}},
             1,
             {"I|1|Torvenal|~|~|~|~"}},
        Caso{"fecha_como_celda_de_fecha",
             {},
             {{"2024-07-01", "J", "1", "1"}, {"#fecha:2024-07-02", "J", "2", "1"}},
             1,
             {"J|1|SAT|1|~|1234567|2024-07-01"}},
        // The company's own documents (its NIT written apart from case and hyphen) take the
        // receiver as counterpart; the rest the emitter.
        Caso{"contraparte",
             {},
             {{"2024-07-08", "K", "1", "1", "", "58294171", "999"},
              {"2024-07-08", "K", "2", "1", "", "5829417-1", "888"},
              {"2024-07-08", "K", "3", "1", "", "7654321", "5829417-1"}},
             1,
             {"K|1|SAT|1|~|999|2024-07-08", "K|2|SAT|1|~|888|2024-07-08",
              "K|3|SAT|1|~|7654321|2024-07-08"},
             "",
             "torvenal y SAT"},
        // The sales window's own text for the documents in both.
        Caso{"texto_de_ventas",
             {{"L", "1", "9.99"}},
             {{"2024-07-09", "L", "1", "9.99"}},
             1,
             {"L|1|torvenal y SAT|9.99|~|~|~"},
             "",
             "torvenal y SAT"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Past the 16-bit row numbers of old: every row of a long list is read.
TEST_F(ImportarListaSat, ReadsListsLongerThan32767Rows) {
    rt::DataStore ds;
    ASSERT_EQ(ds.create(QString::fromUtf8(kReporteDeListaSat)), 1);
    std::vector<CeldaXls> c;
    const long n = 33000;
    for (long f = 2; f <= n + 1; ++f) {
        c.push_back(tv::test::texto(f, 1, "2024-07-01"));
        c.push_back(tv::test::texto(f, 4, "M"));
        c.push_back(tv::test::texto(f, 5, QString::number(f)));
        c.push_back(tv::test::numero(f, 15, 1));
    }
    const QString archivo = dir.filePath(QStringLiteral("larga.xls"));
    ASSERT_EQ(tv::test::escribirXls(archivo, c), "");
    n_lector_xls lector;
    EXPECT_EQ(f_importar_lista_sat(ds, kColumnasDeListaSat, lector, archivo,
                                   {QStringLiteral("Torvenal y SAT")}),
              1);
    ASSERT_EQ(ds.rowCount(), n);
    EXPECT_EQ(ds.getItem(n, "numero").toString(), QString::number(n + 1));
}

} // namespace
