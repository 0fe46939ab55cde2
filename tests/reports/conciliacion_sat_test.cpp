/*
 * Opens the windows that match the month's documents with an XLS list, using lists built from the
 * books themselves. documentos reads one side of July, lista writes those documents plus one
 * foreign row into a workbook, and abrirCon answers the form with the period and the file and
 * returns the window once its posted work has run. The rows are then judged by their origin
 * column, which tells whether a document came from the books, the list or both. Further tests feed
 * unreadable files, look at the remembered values and make the retrieval fail before the import.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "dialogs/wp_basica.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/class_registry.h"
#include "tests/reports/reportes_support.h"
#include "tests/support/xls_escritura.h"
#include "tests/support/xls_protegido.h"

namespace {

using reportes_test::Reportes;
using rt::Value;
using tv::test::CeldaXls;

// The amount keeps the sign the books give it; lista writes its absolute value instead.
struct Documento {
    QString serie, numero;
    rt::Decimal valor_tv;
};

class ConciliacionSat : public Reportes {
protected:
    // The July documents of one side (IVA forms), as the books hold them.
    std::vector<Documento> documentos(const char* formas) {
        std::vector<Documento> out;
        // The forms are spliced into the text because one placeholder cannot stand for a whole
        // in-list, so the caller passes them already quoted, as in '5', '6'. The fixed order
        // matters too: a test leaves out the last document.
        rt::Cursor c(tr(),
                     QStringLiteral("select coalesce(serie, ''), numero, valor_tv from "
                                    "v_documentos_contables where idf_empresa = ? and "
                                    "idf_periodo_mensual = ? and forma_que_afecta_iva in (%1) "
                                    "order by fecha, serie, numero")
                         .arg(QString::fromLatin1(formas)));
        c.open({Value(empresa()), Value(periodo(7))});
        std::vector<Value> f;
        // A fetch result of 0 means a row was read; another result ends the loop, whether at the
        // end of the rows or on an error.
        while (c.fetch(f) == 0)
            out.push_back({f[0].toString(), f[1].toString(), f[2].toDecimal()});
        c.close();
        return out;
    }
    // A list whose rows are these documents (their numbers with leading zeros) and one the
    // books lack.
    QString lista(const std::vector<Documento>& docs, const QString& nombre = "lista.xls") {
        std::vector<CeldaXls> c = {tv::test::texto(1, 1, "Fecha")};
        // Row 1 holds the heading, so data starts at row 2. The lambda below advances this counter
        // once per row, and its column numbers are the positions where the import looks for each
        // value.
        long f = 2;
        auto fila = [&](const QString& serie, const QString& numero, double monto) {
            c.push_back(tv::test::texto(f, 1, "2024-07-15 09:00:00"));
            c.push_back(tv::test::texto(f, 3, "FACT"));
            c.push_back(tv::test::texto(f, 4, serie));
            c.push_back(tv::test::texto(f, 5, numero));
            c.push_back(tv::test::texto(f, 6, "7654321"));
            c.push_back(tv::test::texto(f, 7, "Proveedor de la lista"));
            c.push_back(tv::test::texto(f, 10, gs_nit_empresa));
            c.push_back(tv::test::texto(f, 11, gs_razon_social));
            c.push_back(tv::test::numero(f, 15, monto));
            ++f;
        };
        // A document numbered 123 with -50.00 goes out as 000123 with 50.00, so the import has to
        // match past the zeros and restore the sign.
        for (const Documento& d : docs)
            fila(d.serie, "000" + d.numero, d.valor_tv.abs().toDouble());
        // The quote inside the series would end a quoted literal early if the import put it
        // unescaped into a search expression.
        fila("ZZ'9", "777", 1234.56);
        const QString ruta = dir.filePath(nombre);
        // An empty result stands for success; otherwise the text returned appears in the failure
        // message.
        EXPECT_EQ(tv::test::escribirXls(ruta, c), "");
        return ruta;
    }
    wr_reporte_definido* abrirCon(const QString& clase, const QString& archivo) {
        // The handler is stored and runs later, so it copies the path instead of referring to the
        // parameter. A failed assertion inside it leaves just the handler, not the test.
        responses.on("wp_basica", [this, archivo](rt::Window* f) {
            auto* forma = dynamic_cast<wp_basica*>(f);
            ASSERT_NE(forma, nullptr);
            // Copied now, while the form is open, for the test that checks the title afterwards.
            tituloDeLaForma = forma->title();
            ASSERT_EQ(forma->dw_1->setItem(1, "periodo_inicio", Value(periodo(7))), 1);
            ASSERT_EQ(forma->dw_1->setItem(1, "archivo", Value(archivo)), 1);
            forma->pb_aceptar_clicked();
        });
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    static QStringList origenes(rt::DataWindow* dw) {
        QStringList o;
        for (long r = 1; r <= dw->rowCount(); ++r)
            o << dw->getItem(r, "origen").toString().trimmed();
        return o;
    }
    // Qt deletes the directory when the fixture is destroyed, so a list stays readable for the
    // whole test that wrote it.
    QTemporaryDir dir;
    QString tituloDeLaForma;
};

// The origin texts differ in case between the two windows, so each case carries its own pair.
struct Ventana {
    const char* clase;
    const char* formas;
    const char* ambos;
    const char* solo_libros;
};

class CadaVentana : public ConciliacionSat, public ::testing::WithParamInterface<Ventana> {};

// Every document of the month found in the list (its number with leading zeros) is in both,
// with the list's amount under its sign; the list's own is appended; all sorted by origin.
TEST_P(CadaVentana, ShowsTheThreeOriginsSortedWithTheListsAmounts) {
    const Ventana& v = GetParam();
    const std::vector<Documento> docs = documentos(v.formas);
    // One document stays out of the list and at least one must go in, hence the minimum of two.
    ASSERT_GE(docs.size(), 2u) << "the demo month needs documents of this side";
    // The last document stays the books' only.
    const std::vector<Documento> enLista(docs.begin(), docs.end() - 1);
    auto* w = abrirCon(v.clase, lista(enLista));
    ASSERT_NE(w, nullptr);
    rt::DataWindow* dw = w->dw_1;
    // With five documents, four are in both, one is in the books alone and one in the list alone:
    // six rows.
    ASSERT_EQ(dw->rowCount(), long(docs.size()) + 1);
    QStringList esperados;
    esperados << "SAT";
    for (size_t i = 0; i + 1 < docs.size(); ++i)
        esperados << QString::fromUtf8(v.ambos);
    // Inserting at index 1 puts the books' own row between the list's row and the shared ones.
    // That is the alphabetical order, since the books' text is a prefix of the shared text.
    esperados.insert(1, QString::fromUtf8(v.solo_libros));
    EXPECT_EQ(origenes(dw), esperados);
    rt::Decimal sat, libros;
    for (long r = 1; r <= dw->rowCount(); ++r) {
        const QString origen = dw->getItem(r, "origen").toString().trimmed();
        // The list carried absolute amounts, so equality on a negative document shows that the
        // import gave the list's amount the books' sign.
        if (origen == QLatin1String(v.ambos))
            EXPECT_EQ(dw->getItem(r, "valor_sat")
                          .toDecimal()
                          .compare(dw->getItem(r, "valor_tv").toDecimal()),
                      0)
                << qPrintable(dw->getItem(r, "numero").toString());
        // The exact comparison picks the foreign row and not the shared ones, whose origin also
        // ends in these letters. Its null key shows that no document of the books stands behind
        // it.
        if (origen == QLatin1String("SAT")) {
            EXPECT_EQ(dw->getItem(r, "serie").toString(), "ZZ'9");
            EXPECT_EQ(dw->getItem(r, "nit").toString(), "7654321");
            EXPECT_EQ(dw->getItem(r, "fecha").toDate(), QDate(2024, 7, 15));
            EXPECT_TRUE(dw->getItem(r, "id_documento_contable").isNull());
        }
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Both windows ask under the purchases' title.
    EXPECT_EQ(tituloDeLaForma, "Reporte 'Conciliación de compras con la SAT'");
    // Nothing is stored: the next retrieval starts from the books again.
    EXPECT_EQ(dw->modifiedCount(), 0);
}

// The class name becomes part of the test name, where googletest accepts letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Ventanas, CadaVentana,
                         ::testing::Values(Ventana{"wr_compras_vrs_sat", "'5', '6', '7', '8'",
                                                   "Torvenal y SAT", "Torvenal"},
                                           Ventana{"wr_ventas_vrs_sat", "'1', '2', '3', '4'",
                                                   "torvenal y SAT", "torvenal"}),
                         [](const auto& info) { return std::string(info.param.clase); });

struct ArchivoMalo {
    const char* nombre;
    QByteArray contenido; // "" no name; "-" a name with no file
    const char* causa;
};

class ArchivosDeLaLista : public ConciliacionSat,
                          public ::testing::WithParamInterface<ArchivoMalo> {};

// A file that does not open says so, with why, and the month's documents stay, sorted.
TEST_P(ArchivosDeLaLista, SayWhyAndKeepTheRows) {
    // Three situations come from one field: empty content leaves the path empty, "-" gives a path
    // where nothing is written, and other content is stored as the file.
    const ArchivoMalo& a = GetParam();
    QString ruta;
    if (!a.contenido.isEmpty()) {
        ruta = dir.filePath(QString::fromLatin1(a.nombre) + ".xls");
        if (a.contenido != "-") {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file object ends with this block, which closes it and flushes the bytes before
            // the window reads them.
            f.write(a.contenido);
        }
    }
    // The expected dialog is announced before the opening, because the import shows it while
    // abrirCon is still running.
    dialogs.answer("Error de apertura");
    auto* w = abrirCon("wr_compras_vrs_sat", ruta);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last()->text.startsWith("0\n")) << qPrintable(dialogs.last()->text);
    EXPECT_NE(dialogs.last()->text.indexOf(QString::fromUtf8(a.causa)), -1)
        << qPrintable(dialogs.last()->text);
    EXPECT_EQ(w->dw_1->rowCount(), long(documentos("'5', '6', '7', '8'").size()));
    // filter looks for a substring, so zero hits rules out both the list's own rows and the shared
    // ones.
    EXPECT_EQ(origenes(w->dw_1).filter("SAT").size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Archivos, ArchivosDeLaLista,
    ::testing::Values(ArchivoMalo{"sin_nombre", "", "ningún archivo"},
                      ArchivoMalo{"no_existe", "-", "no existe"},
                      ArchivoMalo{"xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(900, 'x'),
                                  "no es un libro XLS"},
                      ArchivoMalo{"csv", "Fecha;Serie\n2024-07-01;A\n", "no es un libro XLS"},
                      ArchivoMalo{"con_contrasena",
                                  tv::test::libroXls(tv::test::registrosDeLibroMinimo(true)),
                                  "El libro está protegido con contraseña: guárdelo sin ella."}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The sales list in the purchase window matches nothing: every list row is the list's only.
TEST_F(ConciliacionSat, TheSalesListInThePurchaseWindowIsAllSat) {
    std::vector<Documento> ventas = documentos("'1', '2', '3', '4'");
    // The prefix keeps a sales document from matching a purchase that happens to have the same
    // series and number.
    for (Documento& d : ventas)
        d.serie = "V-" + d.serie;
    auto* w = abrirCon("wr_compras_vrs_sat", lista(ventas));
    ASSERT_NE(w, nullptr);
    // The anchors leave out the shared origin, which contains the same letters; the extra one is
    // the foreign row that lista adds.
    EXPECT_EQ(origenes(w->dw_1).filter(QRegularExpression("^SAT$")).size(),
              qsizetype(ventas.size()) + 1);
}

// Period and file are each window's: offered again by that window, not by a new one.
TEST_F(ConciliacionSat, PeriodAndFileAreRememberedPerWindow) {
    // Without documents the list still holds its foreign row, so the import has a readable file to
    // work on.
    const QString archivo = lista({}, "vacia.xls");
    auto* w = abrirCon("wr_ventas_vrs_sat", archivo);
    ASSERT_NE(w, nullptr);
    auto valores = w->wf_valores_recordados();
    EXPECT_EQ(valores["periodo_inicio"].toString(), periodo(7));
    EXPECT_EQ(valores["archivo"].toString(), archivo);
    responses.on("wp_basica",
                 [](rt::Window* f) { dynamic_cast<wp_basica*>(f)->pb_cancelar_clicked(); });
    auto* otra = dynamic_cast<wr_reporte_definido*>(abrir("wr_ventas_vrs_sat"));
    ASSERT_NE(otra, nullptr);
    rt::test::processPosted();
    // This second window's form was cancelled, so nothing was accepted for it to remember, and the
    // first window's values must not show up here.
    EXPECT_TRUE(otra->wf_valores_recordados().empty());
    // The reconciliation listing keeps its period but always offers its initial file.
    auto* c = abrirCon("wr_conciliacion_tvq_vrs_sat", archivo);
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->dw_1->rowCount(), 0);
    valores = c->wf_valores_recordados();
    EXPECT_EQ(valores["periodo_inicio"].toString(), periodo(7));
    EXPECT_EQ(valores.count("archivo"), 0u);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace

namespace {

// A failed retrieval still imports the list: the data window has shown the database's error.
TEST_F(ConciliacionSat, ALostRetrievalStillShowsTheList) {
    QString error;
    // The condition appends an x to the company's key and casts the result to integer, which fails
    // when the query runs. The hook then has to work on a data window without rows, and its column
    // list tells it which column plays each part.
    std::shared_ptr<const DefinicionDeReporte> d = f_leer_definicion_de_reporte(
        R"Y(clase: wr_prueba_lista_sin_libros
titulo: "Lista"
parametros: [{columna: archivo}]
argumentos: [{nombre: as_x, tipo: string, valor: gs_id_empresa}]
sql: |
  select cast('A' as varchar(20)) serie, cast('1' as varchar(20)) numero,
         cast(1 as numeric(18,2)) valor_tv, cast(null as numeric(18,2)) valor_sat,
         cast('' as varchar(20)) origen, cast('' as varchar(2)) anulado,
         cast(null as date) fecha, cast('' as varchar(20)) tipo_de_documento,
         cast('' as varchar(20)) nit, cast('' as varchar(100)) razon_social
    from rdb$database where 1 = cast(:as_x || 'x' as integer)
columnas:
  - {nombre: serie, tipo: "char(20)"}
  - {nombre: numero, tipo: "char(20)"}
  - {nombre: valor_tv, tipo: "decimal(2)"}
  - {nombre: valor_sat, tipo: "decimal(2)"}
  - {nombre: origen, tipo: "char(20)"}
  - {nombre: anulado, tipo: "char(2)"}
  - {nombre: fecha, tipo: date}
  - {nombre: tipo_de_documento, tipo: "char(20)"}
  - {nombre: nit, tipo: "char(20)"}
  - {nombre: razon_social, tipo: "char(100)"}
gancho: {funcion: f_importar_ventas_sat, parametros: [archivo],
         columnas: [serie, numero, valor_tv, valor_sat, origen, anulado, fecha,
                    tipo_de_documento, nit, razon_social]}
)Y",
        "prueba.yaml", &error);
    ASSERT_NE(d, nullptr) << qPrintable(error);
    // The lambda holds its own shared pointer to the definition, so the definition lives as long
    // as the registration does.
    rt::ClassRegistry::registerClass(d->clase, [d] { return new wr_reporte_definido(d); });
    // Series A, number 1 is also what the query would return, so a retrieval that worked would not
    // leave this row with the list's origin.
    const QString archivo = lista({{"A", "1", rt::Decimal(1)}});
    aceptarForma({{"archivo", Value(archivo)}});
    dialogs.answer("Error de base de datos");
    auto* w = dynamic_cast<wr_reporte_definido*>(abrir(d->clase));
    rt::test::processPosted();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dialogs.shown().size(), 1);
    // Two rows are expected: the listed document and the foreign one that lista adds.
    EXPECT_EQ(origenes(w->dw_1), QStringList({"SAT", "SAT"}));
}

} // namespace
