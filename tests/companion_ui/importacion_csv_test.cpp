// Documents imported from a CSV file into the demo books, and an import deleted.

#include <gtest/gtest.h>

#include <map>

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include "companion/core/globals.h"
#include "companion/core/importacion_csv.h"
#include "companion/ui/w_eliminar_importacion_csv.h"
#include "companion/ui/w_importar_csv.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "tests/companion_ui/masters_support.h"
#include "tests/support/rutas.h"

namespace {

// Checks the CSV import against the demo books by two routes: through its windows, clicked with
// their dialog answers queued beforehand, and through the functions f_leer_importacion_csv, which
// turns a file into checked documents and a list of errors, and f_guardar_importacion_csv, which
// writes them. Tests build a file as bytes, read it, and save it or expect a refusal. The fixture
// supplies July's id and measures of the whole books (balances, number of documents, stored totals
// and counts). Several tests take these before and after, so that a refused or deleted import has
// to leave the books as they were.
const char* kCabecera = "tipo;fecha;serie;numero;nit;nombre;descripcion;cuenta;debe;haber;texto";
const char* kImportar = "¿Desea importarlos?";

class ImportacionCsv_ : public masters_support::DemoBooksTest {
protected:
    // The base class is set up first because the query uses what is inherited from it. July is
    // found by its number, year then month, since the other queries want its id. If the period is
    // missing, the assertion ends the test here, before its body runs.
    void SetUp() override {
        DemoBooksTest::SetUp();
        julio = scalar("select p.id_periodo_mensual from sp_periodos_de_empresa(?) p "
                       "where p.numero_de_periodo = 202407",
                       {demo})
                    .toString();
        ASSERT_FALSE(julio.isEmpty());
    }
    // Writes the bytes into the test's directory and returns the path. The file is closed when the
    // function returns, so the contents are complete before a caller opens them, and a second call
    // with the same name replaces the first file. The default name matters: some tests look for
    // "documentos.csv" in messages and lists. The check is an EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    QString archivo(const QByteArray& contenido, const QString& nombre = "documentos.csv") {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }
    // July's movement per account code: "code debe haber".
    std::map<QString, std::pair<rt::Decimal, rt::Decimal>> balanzaDeJulio() {
        // Accounts without movement are filtered out by the query, so an account touched only by
        // an import has to disappear from the map once the import is deleted. That lets two maps
        // be compared whole with ==.
        std::map<QString, std::pair<rt::Decimal, rt::Decimal>> r;
        rt::Statement st(tr());
        EXPECT_TRUE(st.prepare("select c.cuenta, s.debe, s.haber "
                               "from sp_saldos_de_cuentas(?, ?, ?, 'N') s "
                               "join cuentas_contables c "
                               "  on c.id_cuenta_contable = s.idf_cuenta_contable "
                               "where s.debe <> 0 or s.haber <> 0"));
        // July is given as both period arguments, which limits the result to that month.
        EXPECT_EQ(st.open({demo, julio, julio}), 0);
        std::vector<rt::Value> f;
        while (st.fetch(f) == 0)
            r[f[0].toString()] = {f[1].toDecimal(), f[2].toDecimal()};
        // The cursor is closed and its transaction ended, so that no read stays open between one
        // measure and the next.
        st.close();
        tr().commit();
        return r;
    }
    // (month, account) pairs whose movement totals differ from their lines.
    long long descuadres() {
        // The procedure's rows are counted, one for each disagreement, so 0 is the good result.
        return scalar("select count(*) from sp_verificar_movimientos(?)", {demo}).toLongLong();
    }
    // Months of the company whose kept document count differs from its documents.
    long long conteosDistintos() {
        // The coalesce is needed for months with no row in conteos_de_documentos: their sum is
        // null, and a comparison with null would drop the month from the result even if it had
        // documents. With it, a month of 3 documents and no count rows compares 3 with 0 and is
        // reported.
        return scalar("select count(*) from sp_periodos_de_empresa(?) p "
                      "where (select count(*) from documentos_contables dc "
                      "       where dc.idf_periodo_mensual = p.id_periodo_mensual) <> "
                      "      (select coalesce(sum(c.conteo), 0) from conteos_de_documentos c "
                      "       where c.idf_periodo_mensual = p.id_periodo_mensual)",
                      {demo})
            .toLongLong();
    }
    long long documentos() {
        return scalar("select count(*) from documentos_contables where idf_empresa = ?", {demo})
            .toLongLong();
    }
    // Only origins of the system 'CSV' are counted, so an origin of another kind does not disturb
    // the tests that expect 0.
    long long origenesCsv() {
        return scalar("select count(*) from origenes_de_documentos "
                      "where idf_empresa = ? and sistema = 'CSV'",
                      {demo})
            .toLongLong();
    }
    // July's documents of the demo as the import reads them, ";" separated.
    QByteArray julioComoCsv() {
        // Gives one row per journal line, with the document's own fields repeated on each, which
        // is how the import recognizes the lines of one document.
        QByteArray r = QByteArray(kCabecera) + "\r\n";
        rt::Statement st(tr());
        // The select list follows the order of the columns in kCabecera; the loop below depends on
        // it to find the amounts by position. Lines with both amounts at zero are left out, and
        // the ordering keeps the lines of a document together.
        EXPECT_TRUE(st.prepare(
            "select d.abreviatura, dc.fecha, dc.serie, dc.numero, dc.nit, dc.nombre, "
            "       dc.descripcion, c.cuenta, dd.debe, dd.haber, dd.descripcion "
            "from documentos_contables dc "
            "join documentos d on d.id_documento = dc.idf_documento "
            "join detalles_de_diario dd on dd.idf_documento_contable = dc.id_documento_contable "
            "join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
            "where dc.idf_periodo_mensual = ? and (dd.debe <> 0 or dd.haber <> 0) "
            "order by dc.id_documento_contable, dd.id_detalle_de_diario"));
        EXPECT_EQ(st.open({julio}), 0);
        std::vector<rt::Value> f;
        while (st.fetch(f) == 0) {
            QStringList c;
            for (size_t i = 0; i < f.size(); ++i) {
                // A null becomes an empty field.
                QString v = f[i].isNull() ? QString() : f[i].toString();
                // Positions 8 and 9 are debe and haber, written with their value rounded to two
                // decimals.
                if (i == 8 || i == 9)
                    v = f[i].toDecimal().round(2).toString();
                // A value holding a separator, a quote or a line break would split the row, so it
                // is quoted and its inner quotes doubled: a"b is written as "a""b".
                if (v.contains(';') || v.contains('"') || v.contains('\n'))
                    v = '"' + v.replace("\"", "\"\"") + '"';
                c << v;
            }
            r += c.join(';').toUtf8() + "\r\n";
        }
        st.close();
        tr().commit();
        return r;
    }
    QString julio;
};

} // namespace

// Importing July's own lines adds each of them a second time, so every account has to end with
// exactly twice its debit and credit: 100.00 becomes 200.00. Deleting the import must then give
// back the very map taken at the start. This is the one test that takes both windows through the
// full round.
TEST_F(ImportacionCsv_, JulioImportadoDuplicaSuBalanzaYEliminarloLaRestaura) {
    const auto antes = balanzaDeJulio();
    ASSERT_FALSE(antes.empty());
    const long long docs = documentos();
    rt::WindowPtr var;
    ASSERT_EQ(rt::open(var, "w_importar_csv"), 1);
    QPointer<w_importar_csv> w = static_cast<w_importar_csv*>(var.data());
    // Answers are queued before the click because the dialogs open while the click is being
    // handled.
    dialogs.answerFile("Archivo CSV de documentos", archivo(julioComoCsv()));
    w->cb_buscar->click();
    // Two dialogs are expected, the question and then the report of what was imported. The check
    // for zero pending answers further down proves that both appeared.
    dialogs.answer(kImportar, 1).answer("Se importaron");
    w->cb_importar->click();
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    const auto despues = balanzaDeJulio();
    // Equal sizes, together with the lookup of each earlier account, show that the import brought
    // in no account that July did not already have.
    ASSERT_EQ(despues.size(), antes.size());
    for (const auto& [cuenta, dh] : antes) {
        EXPECT_EQ(despues.at(cuenta).first, *dh.first.add(dh.first)) << qPrintable(cuenta);
        EXPECT_EQ(despues.at(cuenta).second, *dh.second.add(dh.second)) << qPrintable(cuenta);
    }
    EXPECT_GT(documentos(), docs);
    // Numbered in July after the month's own documents, no number twice.
    EXPECT_EQ(scalar("select count(*) - count(distinct secuencia) from documentos_contables "
                     "where idf_periodo_mensual = ?",
                     {julio})
                  .toLongLong(),
              0);
    // The month's counter has to stand at the highest number in use; if it lagged behind, the next
    // document numbered from it would repeat one.
    EXPECT_EQ(scalar("select max(secuencia) from documentos_contables where idf_periodo_mensual = ?",
                     {julio})
                  .toLongLong(),
              scalar("select sq_doctos_en_periodo from periodos_mensuales "
                     "where id_periodo_mensual = ?",
                     {julio})
                  .toLongLong());
    // The totals and the months' counts were added for the whole import at once; they agree
    // with the lines and the documents, and a line written afterwards moves them again.
    EXPECT_EQ(descuadres(), 0);
    EXPECT_EQ(conteosDistintos(), 0);
    // Adds a debit of 5 to a document that has an origin, with a plain insert outside the import.
    // The document no longer balances, but only the agreement of totals and lines is being tested,
    // and the line is removed again below.
    ASSERT_EQ(tr().execute("insert into detalles_de_diario (id_detalle_de_diario, "
                           " idf_documento_contable, idf_cuenta_contable, debe, haber) "
                           "select first 1 'PRUEBA000001', dd.idf_documento_contable, "
                           " dd.idf_cuenta_contable, 5, 0 from detalles_de_diario dd "
                           " join documentos_contables dc "
                           "   on dc.id_documento_contable = dd.idf_documento_contable "
                           " where dc.idf_origen_de_documento is not null"),
              0)
        << qPrintable(tr().sqlErrText());
    EXPECT_EQ(descuadres(), 0);
    ASSERT_EQ(tr().execute("delete from detalles_de_diario "
                           "where id_detalle_de_diario = 'PRUEBA000001'"),
              0);
    // Ends the transaction of the trial line before the second window starts working on the books.
    ASSERT_TRUE(tr().commit());
    rt::close(w.data());

    rt::WindowPtr var2;
    ASSERT_EQ(rt::open(var2, "w_eliminar_importacion_csv"), 1);
    QPointer<w_eliminar_importacion_csv> e = static_cast<w_eliminar_importacion_csv*>(var2.data());
    // Lets the work the window has posted run before its rows are examined.
    rt::test::processPosted();
    // A single row also shows that the demo books hold no CSV import besides this one.
    ASSERT_EQ(e->dw_1->rowCount(), 1);
    // The cell goes on after the file name, so only its first 14 characters, the length of
    // "documentos.csv", are compared.
    EXPECT_EQ(e->dw_1->item(0, 1)->text().left(14), "documentos.csv");
    dialogs.answer("¿Desea continuar?", 1);
    e->cb_eliminar->click();
    EXPECT_EQ(balanzaDeJulio(), antes);
    EXPECT_EQ(documentos(), docs);
    EXPECT_EQ(origenesCsv(), 0);
    EXPECT_EQ(descuadres(), 0);
    EXPECT_EQ(conteosDistintos(), 0);
    EXPECT_EQ(e->dw_1->rowCount(), 0);
    rt::close(e.data());
}

// Documents of one to five debit lines on 610102003 and one credit on 110101002, the first half
// in July and the rest in August.
QByteArray documentosDeVariasLineas(int cuantos) {
    // Every document has the series V and its own number, so the key of type, date, series and
    // number separates them.
    QByteArray csv = QByteArray(kCabecera) + "\n";
    for (int d = 1; d <= cuantos; ++d) {
        const QByteArray n = QByteArray::number(d);
        // The division is whole: of 53 documents, 1 to 26 fall in July and 27 to 53 in August.
        const QByteArray fecha = d <= cuantos / 2 ? "20/07/2024" : "20/08/2024";
        // Document 1 gets 2 debit lines, document 4 gets 5 and document 5 gets 1.
        const int lineas = 1 + d % 5;
        // Amounts are d * 10 + l with l below 5, so no two debit lines of the file share one; a
        // line swapped or put in the wrong document shows in the comparison.
        for (int l = 0; l < lineas; ++l)
            csv += "PD;" + fecha + ";V;" + n + ";;;Documento " + n + ";610102003;" +
                   QByteArray::number(d * 10 + l) + ".00;;cargo " + QByteArray::number(l) + "\n";
        // The credit is the sum of the debits in closed form. Document 3 has 4 lines, 30 + 31 + 32
        // + 33 = 126, and the formula gives 30 * 4 + 4 * 3 / 2 = 126.
        csv += "PD;" + fecha + ";V;" + n + ";;;Documento " + n + ";110101002;;" +
               QByteArray::number((d * 10) * lineas + lineas * (lineas - 1) / 2) + ".00;abono\n";
    }
    return csv;
}

// Every document keeps its own lines, in order, with its amounts, and balances.
TEST_F(ImportacionCsv_, CadaDocumentoGuardaSusLineasEnSuOrden) {
    // 53 documents make 159 debit lines and 53 credits, 212 lines in all, spread over two months.
    const ImportacionCsv im =
        f_leer_importacion_csv(archivo(documentosDeVariasLineas(53)), demo, &tr());
    ASSERT_TRUE(im.errores.isEmpty()) << qPrintable(im.errores.join('\n'));
    QString error, origen;
    // The save hands back the id of the origin it created, which the queries below use to pick out
    // this import's documents.
    ASSERT_TRUE(f_guardar_importacion_csv(im, demo, "admin", &tr(), &error, &origen))
        << qPrintable(error);
    rt::Statement st(tr());
    // Rows are ordered by the ids of document and line, not by number, so the test also requires
    // that ids grow in the order of the file.
    ASSERT_TRUE(st.prepare("select dc.numero, dc.descripcion, dc.valor, dd.descripcion, "
                           " dd.debe, dd.haber, dd.cantidad, dd.idf_periodo_mensual, "
                           " dc.idf_periodo_mensual from documentos_contables dc "
                           "join detalles_de_diario dd "
                           "  on dd.idf_documento_contable = dc.id_documento_contable "
                           "where dc.idf_origen_de_documento = ? "
                           "order by dc.id_documento_contable, dd.id_detalle_de_diario"));
    ASSERT_EQ(st.open({rt::Value(origen)}), 0);
    std::vector<rt::Value> f;
    QStringList leidas, esperadas;
    // Gives both sides the same form with two decimals, so that 10 and 10.00 do not count as
    // different text.
    const auto importe = [](const rt::Decimal& d) {
        return d.isZero() ? QString("0.00") : d.rescaled(2)->toString();
    };
    while (st.fetch(f) == 0) {
        // Each stored line becomes one text joined by "|". Its last field tells whether the month
        // kept on the line is the one kept on its document.
        leidas << QStringList{f[0].toString(),
                              f[1].toString(),
                              importe(f[2].toDecimal()),
                              f[3].toString(),
                              importe(f[4].toDecimal()),
                              importe(f[5].toDecimal()),
                              importe(f[6].toDecimal()),
                              f[7].toString() == f[8].toString() ? "mes" : "otro mes"}
                      .join('|');
    }
    st.close();
    for (const DocumentoCsv& d : im.documentos) {
        rt::Decimal valor;
        // The value of a document is the total of its debits, and it is expected on every one of
        // its lines, so it has to be known before they are listed.
        for (const LineaCsv& l : d.lineas)
            valor = *valor.add(l.debe);
        // The expected cantidad is debit minus credit: a debit of 30.00 gives 30.00 and a credit
        // of 126.00 gives -126.00.
        for (const LineaCsv& l : d.lineas)
            esperadas << QStringList{d.numero,
                                     d.descripcion,
                                     importe(valor),
                                     l.texto,
                                     importe(l.debe),
                                     importe(l.haber),
                                     importe(*l.debe.sub(l.haber)),
                                     "mes"}
                             .join('|');
    }
    // Compared as one text, so that a failure shows which lines differ.
    EXPECT_EQ(leidas.join('\n').toStdString(), esperadas.join('\n').toStdString());
    EXPECT_EQ(scalar("select count(*) from documentos_contables dc where "
                     "dc.idf_origen_de_documento = ? and (select sum(debe) - sum(haber) from "
                     "detalles_de_diario dd where dd.idf_documento_contable = "
                     "dc.id_documento_contable) <> 0",
                     {rt::Value(origen)})
                  .toLongLong(),
              0);
    EXPECT_EQ(descuadres(), 0);
    EXPECT_EQ(conteosDistintos(), 0);
    tr().commit();
}

// A month closed by another station after the file was checked: the documents of the open
// month were already written, and they go too; the fault names its rows.
TEST_F(ImportacionCsv_, UnMesCerradoALaMitadNoDejaNadaEscrito) {
    const QString agosto = scalar("select p.id_periodo_mensual from sp_periodos_de_empresa(?) p "
                                  "where p.numero_de_periodo = 202408",
                                  {demo})
                               .toString();
    ASSERT_FALSE(agosto.isEmpty());
    // The file is read while August is still open, so it passes every check; only the save can
    // find the month closed.
    const ImportacionCsv im =
        f_leer_importacion_csv(archivo(documentosDeVariasLineas(53)), demo, &tr());
    ASSERT_TRUE(im.errores.isEmpty()) << qPrintable(im.errores.join('\n'));
    const auto antes = balanzaDeJulio();
    const long long docs = documentos();
    // Puts the document counters of both months into one text. The coalesce keeps a null counter
    // visible as 0, since list() skips nulls.
    const auto numeros = [&] {
        return scalar("select list(coalesce(sq_doctos_en_periodo, 0)) from periodos_mensuales "
                      "where id_periodo_mensual in (?, ?)",
                      {julio, agosto})
            .toString();
    };
    const QString numerados = numeros();
    ASSERT_EQ(tr().execute("update periodos_mensuales set periodo_abierto = 'N' "
                           "where id_periodo_mensual = ?",
                           {agosto}),
              0);
    // Committed so that August stays closed even when the failed save undoes its own work.
    ASSERT_TRUE(tr().commit());
    QString error;
    EXPECT_FALSE(f_guardar_importacion_csv(im, demo, "admin", &tr(), &error));
    // The message may name one row ("Fila 5") or several ("Filas 5..."), and must say that the
    // month is closed.
    EXPECT_TRUE(error.contains(QRegularExpression("^Filas? \\d+")) && error.contains("cerrado"))
        << qPrintable(error);
    EXPECT_EQ(documentos(), docs);
    EXPECT_EQ(origenesCsv(), 0);
    EXPECT_EQ(balanzaDeJulio(), antes);
    // The counters must go back too; otherwise the next documents would leave a gap in the
    // numbering.
    EXPECT_EQ(numeros(), numerados);
    EXPECT_EQ(descuadres(), 0);
    EXPECT_EQ(conteosDistintos(), 0);
}

// Of 1000 rows only one has an unknown account; the other 499 documents are good and still must
// not be written.
TEST_F(ImportacionCsv_, UnaFilaMalaEnMilNoEscribeNadaYSeNombra) {
    QByteArray csv = QByteArray(kCabecera) + "\n";
    for (int d = 1; d <= 500; ++d) {
        const QByteArray n = QByteArray::number(d);
        const QByteArray cuenta = d == 318 ? "999999999" : "610102003";
        csv += "PD;15/07/2024;A;" + n + ";;;Alquiler;" + cuenta + ";10.00;;gasto\n";
        csv += "PD;15/07/2024;A;" + n + ";;;Alquiler;110101002;;10.00;caja\n";
    }
    const long long docs = documentos();
    rt::WindowPtr var;
    ASSERT_EQ(rt::open(var, "w_importar_csv"), 1);
    QPointer<w_importar_csv> w = static_cast<w_importar_csv*>(var.data());
    // The path is typed straight into the field, so no file dialog has to be answered.
    w->sle_archivo->setText(archivo(csv));
    // Row 1 is the header: document 318's first line is row 2 * 318.
    dialogs.answer("Fila 636: la cuenta «999999999» no existe en el catálogo");
    w->cb_importar->click();
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // The fault has to remain readable in the window after the message is dismissed.
    EXPECT_TRUE(w->mle_resultado->toPlainText().contains("Fila 636:"));
    EXPECT_EQ(documentos(), docs);
    EXPECT_EQ(origenesCsv(), 0);
    rt::close(w.data());
}

// One faulty row and what the reader must say of it. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits; the message is a fragment looked for within
// the first error.
struct Falla {
    const char* nombre;
    const char* fila2; // the faulty row; row 3, with its document's key, balances a good one
    const char* mensaje;
    // A row that cannot be read leaves row 3 a document of its own, which does not balance;
    // a fault of the document's key (type, date) is row 3's too.
    int errores = 1;
};

class FallasDeFila : public ImportacionCsv_, public ::testing::WithParamInterface<Falla> {};

// Puts the faulty row at row 2 and a good credit at row 3, then checks the number of errors, that
// the first names row 2, and that saving what was read is refused without leaving an origin
// behind.
TEST_P(FallasDeFila, SeNombraLaFilaYNoSeImportaNada) {
    const Falla& c = GetParam();
    // The first four fields, such as "PD;15/07/2024;A;1", identify the document; row 3 repeats
    // them so that both rows belong together.
    const QByteArray clave = QByteArray(c.fila2).split(';').mid(0, 4).join(';');
    const QByteArray csv = QByteArray(kCabecera) + "\n" + c.fila2 + "\n" + clave +
                           ";;;x;110101002;;10.00;caja\n";
    const ImportacionCsv im = f_leer_importacion_csv(archivo(csv), demo, &tr());
    ASSERT_EQ(im.errores.size(), c.errores) << qPrintable(im.errores.join('\n'));
    EXPECT_TRUE(im.errores[0].startsWith("Fila 2: ")) << qPrintable(im.errores[0]);
    EXPECT_TRUE(im.errores[0].contains(QString::fromUtf8(c.mensaje))) << qPrintable(im.errores[0]);
    QString error;
    // The save is called in spite of the errors: it has to refuse by itself, not rely on its
    // caller having looked at them.
    EXPECT_FALSE(f_guardar_importacion_csv(im, demo, "admin", &tr(), &error));
    EXPECT_EQ(origenesCsv(), 0);
}

// A bad amount or account is expected to count once, with no further complaint that the document
// does not balance. The balance case differs by one cent, 9.99 against 10.00, and is reported on
// the document's first row. The cases rely on the demo company having March 2024 closed and no
// period for July 2031.
INSTANTIATE_TEST_SUITE_P(
    Csv, FallasDeFila,
    ::testing::Values(
        Falla{"ColumnaDeMas", "PD;15/07/2024;A;1;;;x;610102003;10.00;;a;otra",
              "tiene 12 columnas; se esperan 11", 2},
        Falla{"ComaDecimal", "PD;15/07/2024;A;1;;;x;610102003;1.234,56;;a", "«1.234,56»"},
        Falla{"FechaImposible", "PD;31/02/2024;A;1;;;x;610102003;10.00;;a",
              "la fecha «31/02/2024» no es válida", 2},
        Falla{"DosLados", "PD;15/07/2024;A;1;;;x;610102003;10.00;10.00;a", "tiene debe y haber"},
        Falla{"Negativo", "PD;15/07/2024;A;1;;;x;610102003;-10.00;;a", "no pueden ser negativos"},
        Falla{"CuentaDeTotales", "PD;15/07/2024;A;1;;;x;6101;10.00;;a", "es de totales"},
        Falla{"SeparadoresDeMas", "PD;15/07/2024;A;1;;;x;6..1.01.02.003;10.00;;a",
              "no existe en el catálogo"},
        Falla{"TipoDesconocido", "ZZ;15/07/2024;A;1;;;x;610102003;10.00;;a",
              "el tipo de documento «ZZ» no existe", 2},
        Falla{"MesCerrado", "PD;15/03/2024;A;1;;;x;610102003;10.00;;a",
              "cae en el periodo 03/2024, que está cerrado", 2},
        Falla{"SinPeriodo", "PD;15/07/2031;A;1;;;x;610102003;10.00;;a",
              "no está en ningún periodo", 2},
        Falla{"NoCuadra", "PD;15/07/2024;A;1;;;x;610102003;9.99;;a",
              "no cuadra: debe 9.99, haber 10.00"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// What a spreadsheet writes, read as meant: BOM, ",", quoted separators and line breaks,
// "1,234.56", masked codes, Latin-1.
TEST_F(ImportacionCsv_, ComillasSaltosBomMascaraYLatin1SeLeenComoSeEscribieron) {
    // Two rows of one document. The second leaves name and description empty, so those of the
    // first have to stand. The description contains a line break inside quotes, so the first row
    // takes up two lines of the file.
    const QByteArray utf8 = "\xEF\xBB\xBFtipo,fecha,serie,numero,nit,nombre,descripcion,cuenta,"
                            "debe,haber,texto\r\n"
                            "PD,16/07/2024,B,7,,\"Pérez, Ana\",\"Pago\ncon nota\",6.1.01.02.003,"
                            "\"1,234.56\",,\"uno, \"\"dos\"\"\"\r\n"
                            "PD,16/07/2024,B,7,,,,110101002,,1234.56,caja\r\n";
    ImportacionCsv im = f_leer_importacion_csv(archivo(utf8), demo, &tr());
    ASSERT_TRUE(im.errores.isEmpty()) << qPrintable(im.errores.join('\n'));
    ASSERT_EQ(im.documentos.size(), 1u);
    const DocumentoCsv& d = im.documentos[0];
    EXPECT_EQ(d.nombre, "Pérez, Ana");
    EXPECT_EQ(d.descripcion, "Pago\ncon nota");
    ASSERT_EQ(d.lineas.size(), 2u);
    // The comma in the quoted "1,234.56" separates thousands and is dropped, although the same
    // character separates the fields of this file.
    EXPECT_EQ(d.lineas[0].debe.toString(), "1234.56");
    EXPECT_EQ(d.lineas[0].texto, "uno, \"dos\"");

    // The byte F1 followed by a plain letter is not valid UTF-8, so the file can only be read
    // properly as Latin-1, where that byte is ñ.
    const QByteArray latin1 = QByteArray(kCabecera) +
                              "\nPD;16/07/2024;C;8;;Mu\xF1oz;Se\xF1al;610102003;5.00;;a\n"
                              "PD;16/07/2024;C;8;;;;110101002;;5.00;b\n";
    im = f_leer_importacion_csv(archivo(latin1, "latin1.csv"), demo, &tr());
    ASSERT_TRUE(im.errores.isEmpty()) << qPrintable(im.errores.join('\n'));
    QString error, origen;
    ASSERT_TRUE(f_guardar_importacion_csv(im, demo, "admin", &tr(), &error, &origen))
        << qPrintable(error);
    // Read back from the database, to show that the letter survives the writing as well as the
    // reading.
    EXPECT_EQ(scalar("select nombre from documentos_contables where idf_origen_de_documento = ?",
                     {origen})
                  .toString(),
              "Muñoz");
}

// How a text splits into rows and fields: quotes keep separators, line ends and doubled quotes
// in a field; what follows a closing quote stays in the field; an unclosed quote names its row.
TEST(FilasCsv, LosCamposSeCortanComoSeEscribieron) {
    // In abierta, 0 means that every quote was closed; any other value is the row, counted from 1,
    // where the open quote begins.
    struct Caso {
        const char* texto;
        QChar separador;
        std::vector<QStringList> filas;
        int abierta;
    };
    // An empty text gives no rows, and a line end at the close of the text adds none. A lone \r
    // ends a row, so "a\r\rb" has an empty row in the middle, held as one empty field. In the last
    // case the quote opened in row 2 takes in the rest of the text, line break included.
    const std::vector<Caso> casos = {
        {"", ';', {}, 0},
        {"a;b;c", ';', {{"a", "b", "c"}}, 0},
        {"a;;c\r\nd;e;f\n", ';', {{"a", "", "c"}, {"d", "e", "f"}}, 0},
        {"a;b;\n", ';', {{"a", "b", ""}}, 0},
        {"a\r\rb\n", ';', {{"a"}, {""}, {"b"}}, 0},
        {"x,y;z\n", ',', {{"x", "y;z"}}, 0},
        {"\"x;y\";\"dijo \"\"hola\"\"\"\n", ';', {{"x;y", "dijo \"hola\""}}, 0},
        {"\"ab\"cd;e\n", ';', {{"abcd", "e"}}, 0},
        {"a;\"dos\nlíneas\";b\r\nc\n", ';', {{"a", "dos\nlíneas", "b"}, {"c"}}, 0},
        {"a\nb;\"cd\ne", ';', {{"a"}, {"b", "cd\ne"}}, 2},
    };
    for (const Caso& c : casos) {
        // Adds the text being split to any failure, since all cases share the same checks.
        SCOPED_TRACE(c.texto);
        const auto [filas, abierta] = f_filas_csv(QString::fromUtf8(c.texto), c.separador);
        EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(abierta, c.abierta);
    }
}

TEST_F(ImportacionCsv_, ArchivosVaciosOIlegiblesSeRechazanEnPalabras) {
    // A byte order mark with only blanks and a line end after it counts as empty.
    EXPECT_EQ(f_leer_importacion_csv(archivo("\xEF\xBB\xBF \r\n"), demo, &tr()).errores,
              QStringList{"El archivo documentos.csv está vacío."});
    const ImportacionCsv no = f_leer_importacion_csv(dir.filePath("no.csv"), demo, &tr());
    ASSERT_EQ(no.errores.size(), 1);
    EXPECT_TRUE(no.errores[0].startsWith("No pude leer el archivo"));
    // The open quote swallows the rest of the file. Just one error is expected, without others
    // about the columns that are then missing.
    const ImportacionCsv abierta = f_leer_importacion_csv(
        archivo(QByteArray(kCabecera) + "\nPD;16/07/2024;B;7;;\"sin cerrar;x\n"), demo, &tr());
    ASSERT_EQ(abierta.errores.size(), 1);
    EXPECT_TRUE(abierta.errores[0].startsWith("Fila 2: unas comillas no se cierran"));
}

// The import is saved while July is open and the month is closed afterwards. Deleting it must be
// refused with a message that names the month, and its single document, made of two lines with the
// same key, must still be there.
TEST_F(ImportacionCsv_, NoSeEliminaUnaImportacionConDocumentosEnUnMesCerrado) {
    const QByteArray csv = QByteArray(kCabecera) +
                           "\nPD;16/07/2024;C;8;;;;610102003;5.00;;a\n"
                           "PD;16/07/2024;C;8;;;;110101002;;5.00;b\n";
    const ImportacionCsv im = f_leer_importacion_csv(archivo(csv), demo, &tr());
    QString error, origen;
    ASSERT_TRUE(f_guardar_importacion_csv(im, demo, "admin", &tr(), &error, &origen));
    ASSERT_EQ(tr().execute("update periodos_mensuales set periodo_abierto = 'N' "
                           "where id_periodo_mensual = ?",
                           {julio}),
              0);
    ASSERT_TRUE(tr().commit());
    EXPECT_FALSE(f_eliminar_importacion_csv(origen, demo, &tr(), &error));
    EXPECT_EQ(error, "La importación tiene documentos en el periodo 07/2024, que está cerrado. "
                     "Ábralo para eliminarla.");
    EXPECT_EQ(scalar("select count(*) from documentos_contables where idf_origen_de_documento = ?",
                     {origen})
                  .toLongLong(),
              1);
}

// The closed-month check reads the import's own documents through their origin: joined from
// the months, it walked the documents of every closed month in the file.
TEST_F(ImportacionCsv_, ElMesCerradoSeBuscaDesdeLosDocumentosDeLaImportacion) {
    // Only the plan the database chose for the query is examined. The pattern wants the documents
    // read first through a foreign key index and then each one's month by primary key. Index
    // numbers are generated by the database, hence the \d+.
    rt::Statement st(tr(), f_sql_mes_cerrado_de_importacion());
    const QString plan = st.plan();
    EXPECT_TRUE(
        plan.contains(QRegularExpression("^PLAN JOIN \\(JOIN \\(DC INDEX \\(RDB\\$FOREIGN\\d+\\), "
                                         "PM INDEX \\(RDB\\$PRIMARY\\d+\\)\\)")))
        << qPrintable(plan);
    rt::Value origen;
    // Any foreign key index of the documents would satisfy the pattern above, so the name of the
    // one on the origin column is looked up in the system tables. It is trimmed because names can
    // come padded with blanks.
    ASSERT_EQ(tr().selectInto("select trim(i.rdb$index_name) from rdb$indices i "
                              "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                              "where i.rdb$relation_name = 'DOCUMENTOS_CONTABLES' "
                              "and s.rdb$field_name = 'IDF_ORIGEN_DE_DOCUMENTO'",
                              {}, {&origen}),
              0);
    EXPECT_TRUE(plan.contains("DC INDEX (" + origen.toString() + ")")) << qPrintable(plan);
}

// The marker a bulk writer sets for its line writes lets no line into a closed month, whoever
// sets it: the lines' month guard never steps aside.
TEST_F(ImportacionCsv_, LaMarcaDeEscrituraEnBloqueNoAbreUnMesCerrado) {
    ASSERT_EQ(tr().execute("update periodos_mensuales set periodo_abierto = 'N' "
                           "where id_periodo_mensual = ?",
                           {julio}),
              0);
    // Committed so that the rollback after each attempt does not open July again.
    ASSERT_TRUE(tr().commit());
    const char* marca = "select rdb$set_context('USER_TRANSACTION', 'TVQ_LINEAS_EN_BLOQUE', '1') "
                        "from rdb$database";
    // Insert, update and delete are tried separately, each on lines of July and with the month as
    // its only parameter.
    for (const char* escritura :
         {"insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
          " idf_cuenta_contable, debe, haber) select first 1 'PRUEBA000002', "
          " dd.idf_documento_contable, dd.idf_cuenta_contable, 5, 0 from detalles_de_diario dd "
          " join documentos_contables dc on dc.id_documento_contable = dd.idf_documento_contable "
          " where dc.idf_periodo_mensual = ?",
          "update detalles_de_diario set debe = debe + 1 where idf_documento_contable = (select "
          " first 1 id_documento_contable from documentos_contables where idf_periodo_mensual = ?)",
          "delete from detalles_de_diario where idf_documento_contable = (select first 1 "
          " id_documento_contable from documentos_contables where idf_periodo_mensual = ?)"}) {
        // The marker lives in the context of the transaction and goes with the rollback, so it is
        // set again before each write.
        scalar(marca, {});
        EXPECT_NE(tr().execute(escritura, {julio}), 0) << escritura;
        tr().rollback();
    }
}

// The sample file of the help goes into the demo books as it is.
TEST_F(ImportacionCsv_, ElEjemploDeLaAyudaSeImportaEnLosLibrosDeDemostracion) {
    // Reads the file from the source tree itself, so an edit to the help's sample is tested as it
    // stands; its 2 documents and 4 lines are fixed below and have to change along with it.
    const QString ejemplo = test_support::sourceDir() + "/help/torvenpcv2/ejemplo_importacion_csv.csv";
    const ImportacionCsv im = f_leer_importacion_csv(ejemplo, demo, &tr());
    ASSERT_TRUE(im.errores.isEmpty()) << qPrintable(im.errores.join('\n'));
    EXPECT_EQ(im.documentos.size(), 2u);
    EXPECT_EQ(im.lineas, 4);
    QString error;
    EXPECT_TRUE(f_guardar_importacion_csv(im, demo, "admin", &tr(), &error)) << qPrintable(error);
}
