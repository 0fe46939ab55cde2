#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/render.h"
#include "runtime/dw/render_pages.h"
#include "runtime/sys/shell.h"
#include "runtime/ui/class_registry.h"
#include "tests/reports/reportes_support.h"

// The books whose rows arrive while their first pages show: the journals read month by month,
// document by document, with the same rows in the same order as the statement that sorted the
// whole range, and the window keeps folios, page counts and totals exact while rows arrive.
namespace {

using reportes_test::Reportes;
using rt::Decimal;
using rt::Value;

// A journal layout and the statement it had when it sorted every line of the range first.
struct Diario {
    const char* clase;
    const char* antes;
};

void PrintTo(const Diario& d, std::ostream* os) {
    *os << d.clase;
}

const Diario kDiarios[] = {
    {"wr_libro_diario_V190124",
     "select pm.nombre periodo, dc.id_documento_contable, dc.secuencia, dc.fecha, d.nombre tipo, "
     "       trim(coalesce(dc.serie, '') || ' ' || coalesce(dc.numero, '')) documento, dc.nit, "
     "       dc.nombre, "
     "       iif(dc.estado_del_documento = '2', 'ANULADO', dc.descripcion) descripcion, "
     "       c.cuenta, c.nombre_de_la_cuenta, dd.descripcion detalle, "
     "       coalesce(dd.debe, 0) debe, coalesce(dd.haber, 0) haber "
     "  from sp_periodos_del_rango(:as_empresa, :as_inicio, :as_fin) p "
     "  join periodos_mensuales pm on pm.id_periodo_mensual = p.id_periodo_mensual "
     "  join documentos_contables dc on dc.idf_periodo_mensual = p.id_periodo_mensual "
     "  left join detalles_de_diario dd on dd.idf_documento_contable = dc.id_documento_contable "
     "  left join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
     "  left join documentos d on d.id_documento = dc.idf_documento "
     " order by p.numero_de_periodo, dc.secuencia, dc.fecha, dc.id_documento_contable, "
     "          dd.id_detalle_de_diario "},
    {"wr_libro_diario_v230311",
     "select pm.nombre periodo, dc.id_documento_contable, dc.secuencia, dc.fecha, d.nombre tipo, "
     "       trim(coalesce(dc.serie, '') || ' ' || coalesce(dc.numero, '')) documento, dc.nit, "
     "       dc.nombre, dc.descripcion, c.cuenta, c.nombre_de_la_cuenta, "
     "       iif(dc.estado_del_documento = '2', 'ANULADO', "
     "           coalesce(dd.descripcion, dc.descripcion)) detalle, "
     "       coalesce(dd.debe, 0) debe, coalesce(dd.haber, 0) haber "
     "  from sp_periodos_del_rango(:as_empresa, :as_inicio, :as_fin) p "
     "  join periodos_mensuales pm on pm.id_periodo_mensual = p.id_periodo_mensual "
     "  join documentos_contables dc on dc.idf_periodo_mensual = p.id_periodo_mensual "
     "  left join detalles_de_diario dd on dd.idf_documento_contable = dc.id_documento_contable "
     "  left join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
     "  left join documentos d on d.id_documento = dc.idf_documento "
     " order by p.numero_de_periodo, dc.secuencia, dc.fecha, dc.id_documento_contable, "
     "          dd.id_detalle_de_diario "},
    {"wr_libro_diario_1_encabezado",
     "select pm.nombre periodo, dc.id_documento_contable, dc.secuencia, dc.fecha, "
     "       trim(coalesce(dc.serie, '') || ' ' || coalesce(dc.numero, '')) documento, "
     "       iif(dc.estado_del_documento = '2', 'ANULADO', c.cuenta) cuenta, "
     "       coalesce(dd.debe, 0) debe, coalesce(dd.haber, 0) haber "
     "  from sp_periodos_del_rango(:as_empresa, :as_inicio, :as_fin) p "
     "  join periodos_mensuales pm on pm.id_periodo_mensual = p.id_periodo_mensual "
     "  join documentos_contables dc on dc.idf_periodo_mensual = p.id_periodo_mensual "
     "  left join detalles_de_diario dd on dd.idf_documento_contable = dc.id_documento_contable "
     "  left join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
     " order by p.numero_de_periodo, dc.secuencia, dc.fecha, dc.id_documento_contable, "
     "          dd.id_detalle_de_diario "},
    {"wr_libro_diario_landscape",
     "select dc.id_documento_contable, dc.secuencia, dc.fecha, d.nombre tipo, "
     "       trim(coalesce(dc.serie, '') || ' ' || coalesce(dc.numero, '')) documento, "
     "       iif(dc.estado_del_documento = '2', 'ANULADO', dc.descripcion) descripcion, "
     "       c.cuenta, c.nombre_de_la_cuenta, coalesce(dd.debe, 0) debe, "
     "       coalesce(dd.haber, 0) haber "
     "  from sp_periodos_del_rango(:as_empresa, :as_inicio, :as_fin) p "
     "  join documentos_contables dc on dc.idf_periodo_mensual = p.id_periodo_mensual "
     "  left join detalles_de_diario dd on dd.idf_documento_contable = dc.id_documento_contable "
     "  left join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
     "  left join documentos d on d.id_documento = dc.idf_documento "
     " order by p.numero_de_periodo, dc.secuencia, dc.fecha, dc.id_documento_contable, "
     "          dd.id_detalle_de_diario "},
    {"wr_libro_diario",
     "select id_documento_contable, fecha, documento, tipo, descripcion, cuenta, "
     "       nombre_de_la_cuenta, debe, haber "
     "  from ( "
     "    select dc.id_documento_contable, dc.fecha, "
     "           trim(coalesce(dc.serie, '') || ' ' || coalesce(dc.numero, '')) documento, "
     "           d.nombre tipo, "
     "           iif(dc.estado_del_documento = '2', 'ANULADO', dc.descripcion) descripcion, "
     "           c.cuenta, c.nombre_de_la_cuenta, "
     "           coalesce(dd.debe, 0) debe, coalesce(dd.haber, 0) haber, "
     "           p.numero_de_periodo orden, dc.secuencia, dd.id_detalle_de_diario "
     "      from sp_periodos_del_rango(:as_empresa, :as_inicio, :as_fin) p "
     "      join documentos_contables dc on dc.idf_periodo_mensual = p.id_periodo_mensual "
     "      left join detalles_de_diario dd on dd.idf_documento_contable = "
     "dc.id_documento_contable "
     "      left join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
     "      left join documentos d on d.id_documento = dc.idf_documento "
     "     where cast(:as_documento as varchar(20)) is null "
     "    union all "
     "    select dc.id_documento_contable, dc.fecha, "
     "           trim(coalesce(dc.serie, '') || ' ' || coalesce(dc.numero, '')), "
     "           d.nombre, dc.descripcion, c.cuenta, c.nombre_de_la_cuenta, "
     "           coalesce(dd.debe, 0), coalesce(dd.haber, 0), 0, dc.secuencia, "
     "           dd.id_detalle_de_diario "
     "      from documentos_contables dc "
     "      join detalles_de_diario dd on dd.idf_documento_contable = dc.id_documento_contable "
     "      left join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
     "      left join documentos d on d.id_documento = dc.idf_documento "
     "     where dc.id_documento_contable = cast(:as_documento as varchar(20))) x "
     " order by orden, fecha, secuencia, id_documento_contable, id_detalle_de_diario "},
};

class LibrosEnTramos : public Reportes {
protected:
    // The report with its form answered; its rows arrive `tramo` at a time (0: as they come).
    wr_reporte_definido* correr(const QString& clase, const std::map<QString, Value>& valores,
                                long tramo = 0) {
        aceptarForma(valores);
        auto* w = dynamic_cast<wr_reporte_definido*>(rt::ClassRegistry::create(clase));
        EXPECT_NE(w, nullptr) << qPrintable(clase);
        w->dw_1->store().setSliceRows(tramo);
        rt::open(w);
        rt::test::processPosted();
        return w;
    }
    static std::map<QString, Value> rango(int desde, int hasta, int folio = 1) {
        return {{"periodo_inicio", Value(periodo(desde))},
                {"periodo_final", Value(periodo(hasta))},
                {"folio", Value(folio)}};
    }
    // The rows of a statement whose ":name" markers take the values by name, each row its
    // columns as text joined by '|'.
    static QStringList filas(const QString& sql, const std::map<QString, Value>& valores) {
        QList<Value> params;
        QString texto = sql;
        static const QRegularExpression marca(QStringLiteral(":([a-z_]+)"));
        for (auto it = marca.globalMatch(sql); it.hasNext();)
            params << valores.at(it.next().captured(1));
        texto.replace(marca, QStringLiteral("?"));
        QStringList out;
        rt::Statement s(tr(), texto);
        EXPECT_EQ(s.open(params), 0) << qPrintable(tr().sqlErrText());
        std::vector<Value> row;
        while (s.fetch(row) == 0) {
            QStringList partes;
            for (const Value& v : row)
                partes << (v.isNull() ? QString() : v.toString());
            out << partes.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList filas(wr_reporte_definido* w) {
        QStringList out;
        rt::DataStore& ds = w->dw_1->store();
        for (long r = 1; r <= ds.rowCount(); ++r) {
            QStringList partes;
            for (int c = 1; c <= ds.columnCount(); ++c) {
                const Value v = ds.getItem(r, c);
                partes << (v.isNull() ? QString() : v.toString());
            }
            out << partes.join(QLatin1Char('|'));
        }
        return out;
    }
    // September 2024 (open) gains what the demo books lack: documents without an entry number
    // (one without a date), numbers against the keys' order on one date, a voided document and
    // an unvoided one without lines, and lines written in another order than their keys'.
    void masCasos() {
        const Value tipo = scalar("select min(id_documento) from documentos where idf_empresa = ?",
                                  {Value(empresa())});
        const Value cuenta = scalar("select min(id_cuenta_contable) from cuentas_contables where "
                                    "idf_empresa = ? and uso_de_la_cuenta = 'D'",
                                    {Value(empresa())});
        const QString mes = periodo(9);
        rt::Statement doc(tr(), "insert into documentos_contables (id_documento_contable, "
                                "idf_documento, idf_periodo_mensual, fecha, secuencia, "
                                "estado_del_documento, serie, numero, descripcion) values "
                                "(?, ?, ?, ?, ?, ?, 'X', ?, ?)");
        auto documento = [&](const char* id, const Value& fecha, const Value& secuencia,
                             const char* estado, const char* descripcion) {
            ASSERT_EQ(doc.execute({Value(id), tipo, Value(mes), fecha, secuencia, Value(estado),
                                   Value(id), Value(descripcion)}),
                      0)
                << qPrintable(tr().sqlErrText());
        };
        const Value sinNumero = Value::null(Value::Type::Int32);
        documento("999999999901", Value(QDate(2024, 9, 20)), sinNumero, "1", "sin número");
        documento("999999999902", Value::null(Value::Type::Date), sinNumero, "1", "sin fecha");
        documento("999999999903", Value(QDate(2024, 9, 5)), Value(9001), "2", "anulado");
        documento("999999999904", Value(QDate(2024, 9, 5)), Value(9003), "1", "sin líneas");
        documento("999999999905", Value(QDate(2024, 9, 5)), Value(9002), "1", "al revés");
        rt::Statement linea(tr(), "insert into detalles_de_diario (id_detalle_de_diario, "
                                  "idf_documento_contable, idf_cuenta_contable, descripcion, "
                                  "debe, haber) values (?, ?, ?, ?, ?, ?)");
        auto renglon = [&](const char* id, const char* documento, const char* debe,
                           const char* haber) {
            ASSERT_EQ(linea.execute({Value(id), Value(documento), cuenta,
                                     Value(QStringLiteral("línea %1").arg(id)),
                                     Value(*Decimal::parse(debe)), Value(*Decimal::parse(haber))}),
                      0)
                << qPrintable(tr().sqlErrText());
        };
        // Written 3, 1, 2: the book shows them by key.
        renglon("999999999993", "999999999901", "0.00", "30.00");
        renglon("999999999991", "999999999901", "10.00", "0.00");
        renglon("999999999992", "999999999901", "20.00", "0.00");
        renglon("999999999994", "999999999902", "5.00", "5.00");
        renglon("999999999996", "999999999905", "7.00", "0.00");
        renglon("999999999995", "999999999905", "0.00", "7.00");
    }
};

class DiariosEnTramos : public LibrosEnTramos, public ::testing::WithParamInterface<Diario> {};

// Row for row what the statement that sorted the range gave, also while rows arrive 40 at a
// time: the year, a quarter, and September with the cases the demo books lack.
TEST_P(DiariosEnTramos, SameRowsInTheSameOrderAsTheSortedStatement) {
    const Diario& d = GetParam();
    masCasos();
    for (const auto& [desde, hasta] : {std::pair{1, 13}, std::pair{7, 9}, std::pair{9, 9}}) {
        const std::map<QString, Value> valores = {
            {"as_empresa", Value(empresa())},
            {"as_inicio", Value(periodo(desde))},
            {"as_fin", Value(periodo(hasta))},
            {"as_documento", Value::null(Value::Type::String)}};
        const QStringList antes = filas(QString::fromUtf8(d.antes), valores);
        ASSERT_GT(antes.size(), 40) << desde << "-" << hasta;
        wr_reporte_definido* w = correr(d.clase, rango(desde, hasta), 40);
        if (antes.size() > 200)
            EXPECT_TRUE(w->dw_1->isFetching()) << "rows arrive 40 at a time";
        const QStringList ahora = filas(w);
        ASSERT_EQ(ahora.size(), antes.size()) << d.clase << " " << desde << "-" << hasta;
        for (int i = 0; i < antes.size(); ++i)
            ASSERT_EQ(ahora[i], antes[i]) << d.clase << " row " << i + 1;
        rt::close(w);
    }
}

INSTANTIATE_TEST_SUITE_P(Libros, DiariosEnTramos, ::testing::ValuesIn(kDiarios),
                         [](const auto& info) { return std::string(info.param.clase); });

// The journal hands out its first line before it reads the rest of the range: after the first
// row the engine has read one document's lines, where the sorted statement read them all.
TEST_F(LibrosEnTramos, TheJournalReadsTheRangeAsItHandsOutItsLines) {
    auto lineasLeidas = [] {
        return scalar("select coalesce(sum(r.mon$record_seq_reads + r.mon$record_idx_reads), 0) "
                      "from mon$table_stats s join mon$record_stats r on r.mon$stat_id = "
                      "s.mon$record_stat_id join mon$attachments a on a.mon$stat_id = "
                      "s.mon$stat_id where a.mon$attachment_id = current_connection and "
                      "s.mon$table_name = 'DETALLES_DE_DIARIO'")
            .toLongLong();
    };
    const long long lineas =
        scalar("select count(*) from detalles_de_diario dd join documentos_contables dc on "
               "dc.id_documento_contable = dd.idf_documento_contable join periodos_mensuales pm "
               "on pm.id_periodo_mensual = dc.idf_periodo_mensual join periodos_anuales pa on "
               "pa.id_periodo_anual = pm.idf_periodo_anual where pa.idf_empresa = ? and pa.ano "
               "= '2024'",
               {Value(empresa())})
            .toLongLong();
    ASSERT_GT(lineas, 200);
    auto alPrimerRenglon = [&](const QString& sql) {
        const QList<Value> params{Value(empresa()), Value(periodo(1)), Value(periodo(13))};
        tr().commit(); // the monitoring tables show a snapshot taken once per transaction
        const long long antes = lineasLeidas();
        tr().commit();
        rt::Statement s(tr(), sql);
        EXPECT_EQ(s.open(params), 0) << qPrintable(tr().sqlErrText());
        std::vector<Value> row;
        EXPECT_EQ(s.fetch(row), 0);
        const long long leidas = lineasLeidas() - antes;
        s.close();
        tr().commit();
        return leidas;
    };
    EXPECT_LT(alPrimerRenglon("select * from sp_libro_diario(?, ?, ?, 'N')"), 50);
    EXPECT_LT(alPrimerRenglon("select * from sp_libro_diario(?, ?, ?, 'S')"), 50);
    QString ordenado = QString::fromUtf8(kDiarios[0].antes);
    ordenado.replace(QRegularExpression(QStringLiteral(":[a-z_]+")), QStringLiteral("?"));
    EXPECT_GE(alPrimerRenglon(ordenado), lineas) << "the sorted statement reads them all first";
}

// Which definitions show their pages while the rows arrive: only those that run nothing over
// the whole rows after the retrieval.
TEST(DefinicionesEnTramos, OnlyWhatRunsNothingOverTheWholeRowsAfterTheRetrieval) {
    const std::map<QString, bool> esperado = {
        {"wr_libro_diario_v190124", true},
        {"wr_libro_diario", true},
        {"wr_libro_mayor_con_acumulado", true},
        {"wr_listado_de_documentos", true},
        {"wr_balance_de_saldos", false},                // its summary accounts added up after
        {"wr_movimiento_bancario_contabilidad", false}, // a crosstab
        {"wr_listado_nits_problema", false},            // a hook over the rows
        {"wr_documento_contable", false},               // its title from the first row
        {"wr_estado_de_resultados_acumulado", false}};  // completed with the chart
    std::map<QString, bool> visto;
    for (const auto& d : f_definiciones_de_reportes())
        if (esperado.count(d->clase))
            visto[d->clase] = d->muestraMientrasLlegan();
    EXPECT_EQ(visto, esperado);
}

// While the rows arrive the window counts pages as pending, never with a wrong count, and
// whatever needs the whole book (the last page, a PDF, the folio after it) reads the rest first.
TEST_F(LibrosEnTramos, PagesCountsFoliosAndTotalsStayExactWhileRowsArrive) {
    // Without a folio the page header says "Página n de m".
    wr_reporte_definido* w = correr("wr_libro_diario_V190124", rango(1, 13, 0), 150);
    ASSERT_TRUE(w->dw_1->isFetching());
    ASSERT_GE(w->dw_1->pagesReady(), 1);
    EXPECT_EQ(w->st_billboard->text(), QStringLiteral("Página 1 de …"));
    const rt::RenderPage& primera = w->dw_1->pages().page(1);
    long cabecera = 0;
    for (const rt::PlacedBand& b : primera.bands)
        if (b.band == QLatin1String("header"))
            cabecera = b.row;
    ASSERT_GT(cabecera, 0);
    const int indice = w->dw_1->store().definition().objectIndex("c_pagina");
    ASSERT_GE(indice, 0);
    w->dw_1->renderer().setPage(1, w->dw_1->pagesReady(), !w->dw_1->pages().isComplete());
    EXPECT_EQ(w->dw_1->renderer().displayText(indice, cabecera), QStringLiteral("Página 1 de …"));
    w->dw_1->renderer().setPage(1, 1, false);
    // The last page: every row read, the count known.
    w->triggerEvent("ue_golast");
    EXPECT_FALSE(w->dw_1->isFetching());
    const int paginas = w->dw_1->pagesReady();
    EXPECT_EQ(w->st_billboard->text(), QStringLiteral("Página %1 de %1").arg(paginas));
    rt::close(w);

    // A legal book saved while its rows arrive: every page, numbered from the folio, and the
    // next run offers the folio after the last.
    w = correr("wr_libro_diario_V190124", rango(1, 13, 7), 40);
    ASSERT_TRUE(w->dw_1->isFetching());
    QTemporaryDir dir;
    rt::ShellOpener anterior = rt::setShellOpener([](const QUrl&) { return true; });
    dialogs.answerFile("Salvar como PDF", dir.filePath("diario.pdf"));
    w->triggerEvent("ue_pdf");
    rt::test::processPosted();
    rt::setShellOpener(anterior);
    EXPECT_FALSE(w->dw_1->isFetching());
    EXPECT_EQ(w->dw_1->pageCount(), paginas);
    EXPECT_EQ(w->wf_valores_recordados()["folio"].toLongLong(), 7 + paginas);
    // Its totals are those of every line of the range.
    const Value debe = scalar(
        "select sum(coalesce(dd.debe, 0)) from detalles_de_diario dd join documentos_contables "
        "dc on dc.id_documento_contable = dd.idf_documento_contable join periodos_mensuales pm "
        "on pm.id_periodo_mensual = dc.idf_periodo_mensual join periodos_anuales pa on "
        "pa.id_periodo_anual = pm.idf_periodo_anual where pa.idf_empresa = ? and pa.ano = '2024'",
        {Value(empresa())});
    const auto suma = w->dw_1->store().evaluate("sum(debe for all)", 1);
    ASSERT_TRUE(suma);
    EXPECT_EQ(suma->toDecimal(), debe.toDecimal());
    rt::close(w);
}

// A save at another window while a book still reads (a write and a commit on the shared
// transaction) loses no row of the book and does not fail; closing the window drops its read.
TEST_F(LibrosEnTramos, ASaveElsewhereOrAClosedWindowLeavesTheBooksRight) {
    wr_reporte_definido* w = correr("wr_libro_diario_V190124", rango(1, 13), 40);
    ASSERT_TRUE(w->dw_1->isFetching());
    const long filas = scalar("select count(*) from sp_libro_diario(?, ?, ?, 'N')",
                              {Value(empresa()), Value(periodo(1)), Value(periodo(13))})
                           .toLongLong();
    masCasos();
    EXPECT_FALSE(w->dw_1->isFetching()) << "the write waited for the rest of the rows";
    EXPECT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    EXPECT_EQ(w->dw_1->rowCount(), filas) << "the book shows the lines as they were";
    EXPECT_EQ(w->dw_1->find("id_documento_contable = '999999999901'", 1, 999999), 0);
    rt::close(w);
    // What the test wrote goes again.
    for (const char* t : {"delete from detalles_de_diario where id_detalle_de_diario starting "
                          "with '9999999999'",
                          "delete from documentos_contables where id_documento_contable "
                          "starting with '9999999999'"})
        ASSERT_EQ(tr().execute(QString::fromLatin1(t)), 0) << qPrintable(tr().sqlErrText());
    ASSERT_TRUE(tr().commit());

    w = correr("wr_libro_diario_V190124", rango(1, 13), 40);
    ASSERT_TRUE(w->dw_1->isFetching());
    rt::close(w);
    rt::test::processPosted();
    EXPECT_FALSE(tr().hasPendingFetches());
    EXPECT_TRUE(tr().commit());
}

} // namespace
