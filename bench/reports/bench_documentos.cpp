// Speed of the document reports and of the payables, receivables and data-export reports on the
// large books, each figure from Accept (or from the open, for windows that ask nothing) to the
// first page laid out. Goals: account movements of July-December 2024 with their openings
// <= 1 s and the openings' query <= 50 ms for any start month; the sales number gaps of 2024
// <= 1 s; every entry of the fullest month first page <= 0.5 s and whole PDF <= 2 s; 2024's
// purchases with their lines, 2024's documents by type and the fullest month's documents
// against accounts <= 1 s each; a document's printouts and its applied-documents windows
// <= 0.1 s from open to preview. Ageing of customers and of suppliers at 31/12/2024 <= 1 s
// each and the consolidated balances <= 0.5 s (the suppliers' purchases paid in part by cheques
// seeded in a second private copy); the pivot export of 2024 retrieved <= 2 s and written as
// XLSX <= 4 s; the unbalanced entries of all four companies <= 2 s; the NITs to review over
// every document <= 1 s. Each figure is checked against an independent sum over the tables.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include <QFile>
#include <QRegularExpression>

#include "bench/gen/libros_grandes.h"
#include "bench/reports/comun.h"
#include "companion/core/globals.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"

namespace {

// Goals are registered during static initialisation, before main runs. The names are the link to
// the measurements: the benchmarks below store their times in g_figuras under these same texts, so
// a name changed in one place must change in the other. Most goals are in seconds; the openings
// query has the flag true and its figure is stored in milliseconds (50, not 0.05). The ageing and
// balances names are built at run time from the side letter, and the printouts use the window's
// class name as their key.
const int metas = registrarMetas({
    {"account movements Jul-Dec 2024", 1, false},
    {"openings query, slowest start month", 50, true},
    {"sales number gaps 2024", 1, false},
    {"entries of the fullest month first page", 0.5, false},
    {"entries of the fullest month pdf", 2, false},
    {"purchases 2024 with lines", 1, false},
    {"documents 2024 by type", 1, false},
    {"documents vs accounts fullest month", 1, false},
    {"wr_documento_contable", 0.1, false},
    {"wr_documento_contable_con_aplicados", 0.1, false},
    {"wr_documento_contable_formato2", 0.1, false},
    {"wr_detalles_aplicados", 0.1, false},
    {"wr_documentos_aplicados", 0.1, false},
    {"wr_documentos_a_los_que_aplica", 0.1, false},
    {"ageing C 31/12/2024", 1, false},
    {"ageing P 31/12/2024", 1, false},
    {"consolidated balances C", 0.5, false},
    {"consolidated balances P", 0.5, false},
    {"pivot export 2024 retrieve", 2, false},
    {"pivot export 2024 xlsx", 4, false},
    {"pivot export 2024 statement alone", 2, false},
    {"unbalanced entries, all companies", 2, false},
    {"NITs to review, all companies", 1, false},
});

// Reads a single value through the current connection and ends the transaction at once. It follows
// g_t, so inside enLaCopiaDePagos it reads the private copy. Because it commits, it must not be
// called halfway through a set of writes that has to succeed or fail together.
rt::Value uno(const QString& sql, const QList<rt::Value>& args = {}) {
    rt::Value v;
    g_t->selectInto(sql, args, {&v});
    g_t->commit();
    return v;
}

// Looks the type up within the selected company, so gs_id_empresa must be set before the call; the
// same abbreviation can exist once per company, as the seeding of unbalanced entries shows by
// picking one 'FV' type after another.
rt::Value tipo(const char* abreviatura) {
    return uno(QStringLiteral("select id_documento from documentos where idf_empresa = ? and "
                              "abreviatura = ?"),
               {rt::Value(gs_id_empresa), rt::Value(QString::fromLatin1(abreviatura))});
}

// The month is chosen from the data, by counting the company's documents per month, so the
// full-month benchmarks keep measuring the heaviest case when the generated books change.
rt::Value mesConMasDocumentos() {
    return uno(QStringLiteral("select first 1 idf_periodo_mensual from documentos_contables "
                              "where idf_empresa = ? group by 1 order by count(*) desc"),
               {rt::Value(gs_id_empresa)});
}

// Adds one column over the rows of the store, which are numbered from 1 to rowCount() inclusive.
// The sum stays in decimals, so cents compare exactly with the totals the database returns; an
// empty store gives zero.
rt::Decimal suma(rt::DataStore& ds, const char* columna) {
    rt::Decimal s;
    for (long i = 1; i <= ds.rowCount(); ++i)
        s = *s.add(ds.getItemDecimal(i, QString::fromLatin1(columna)).toDecimal());
    return s;
}

// Notes accumulate in g_sumas, one per line with the line break in front. The checks are written
// side by side for reading and nothing here compares them or stops the run, so a mismatch shows up
// only in the text.
void anotar(const QString& linea) {
    g_sumas += QStringLiteral("\n") + linea;
}

// A window that asks nothing, or is opened with an id: from the open to its first page.
wr_reporte_definido* abrir(const std::string& nombre, const QString& clase,
                           const QString& parametro = QString()) {
    // The parameter is in place before the window is created and opened, and is emptied afterwards
    // so that the next window does not inherit this id.
    rt::message().stringParm = parametro;
    // The clock starts before the window object is created, so construction, opening, the posted
    // events and the layout asked for by pageCount() all fall in the figure. The row count is read
    // after the clock has stopped. The caller receives the window open and has to close it.
    const auto t0 = std::chrono::steady_clock::now();
    auto* w = dynamic_cast<wr_reporte_definido*>(rt::ClassRegistry::create(clase));
    rt::open(w);
    rt::test::processPosted();
    w->dw_1->pageCount();
    g_figuras[nombre] = segundos(t0);
    rt::message().stringParm = QString();
    g_lecturas[nombre] = QStringLiteral("%1 rows").arg(w->dw_1->rowCount());
    return w;
}

void BM_MovimientoDeCuentas(benchmark::State& state) {
    const QString julio = periodo(2024, 7), diciembre = periodo(2024, 12);
    // The checks run inside the loop as well, so the time the benchmark library prints is longer
    // than the report's own. The figure to hold against the goal is the one medir keeps under the
    // name passed to it.
    for (auto _ : state) {
        wr_reporte_definido* w =
            medir("account movements Jul-Dec 2024", QStringLiteral("wr_detalle_integracion_saldo"),
                  {{QStringLiteral("cuenta_inicial"), rt::Value(QString())},
                   {QStringLiteral("cuenta_final"), rt::Value(QString())},
                   {QStringLiteral("periodo_inicio"), rt::Value(julio)},
                   {QStringLiteral("periodo_final"), rt::Value(diciembre)},
                   {QStringLiteral("folio"), rt::Value(1)}});
        // The lines against the company's lines of the months; the openings against each
        // account's lines before July.
        rt::DataStore& ds = w->dw_1->store();
        // Two sets of totals are kept because the report mixes two kinds of row: lines of the
        // months and opening balances. Adding the openings to debe and haber would make those
        // totals differ from the July to December lines by the whole earlier history.
        rt::Decimal debe, haber, apertura;
        long aperturas = 0;
        for (long i = 1; i <= ds.rowCount(); ++i) {
            const rt::Decimal d = ds.getItemDecimal(i, QStringLiteral("debe")).toDecimal();
            const rt::Decimal h = ds.getItemDecimal(i, QStringLiteral("haber")).toDecimal();
            // An opening belongs to no document, so its document key is null; that is what tells
            // it from a line.
            if (ds.getItem(i, QStringLiteral("id_documento_contable")).isNull()) {
                ++aperturas;
                // Both sides are added so that an opening counts by its size whichever column
                // holds it: one with 0.00 in debe and 200.00 in haber adds 200.00. This matches
                // the sum of abs() used in the query below.
                apertura = *apertura.add(*d.add(h));
            } else {
                debe = *debe.add(d);
                haber = *haber.add(h);
            }
        }
        rt::Value ld, lh, la;
        g_t->selectInto(
            QStringLiteral("select sum(dd.debe), sum(dd.haber) from detalles_de_diario dd join "
                           "documentos_contables dc on dc.id_documento_contable = "
                           "dd.idf_documento_contable join v_periodos_mensuales p on "
                           "p.id_periodo_mensual = dc.idf_periodo_mensual where dc.idf_empresa "
                           "= ? and p.numero_de_periodo between 202407 and 202412"),
            {rt::Value(gs_id_empresa)}, {&ld, &lh});
        // Net per account first, absolute value second. With one account at 200.00 and another at
        // -200.00 the result is 400.00, whereas a plain sum would give 0.00 and hide missing
        // openings. The bound is strictly below 202407, so July's own lines stay with the
        // movements and are not counted twice.
        g_t->selectInto(
            QStringLiteral("select sum(abs(s)) from (select dd.idf_cuenta_contable, "
                           "sum(dd.cantidad) s from detalles_de_diario dd join "
                           "documentos_contables dc on dc.id_documento_contable = "
                           "dd.idf_documento_contable join v_periodos_mensuales p on "
                           "p.id_periodo_mensual = dc.idf_periodo_mensual where dc.idf_empresa "
                           "= ? and p.numero_de_periodo < 202407 group by 1)"),
            {rt::Value(gs_id_empresa)}, {&la});
        g_t->commit();
        anotar(QStringLiteral("account movements: %1 openings; Σdebe %2 (lines %3), Σhaber %4 "
                              "(lines %5), Σ|openings| %6 (lines %7)")
                   .arg(aperturas)
                   .arg(dinero(debe), dinero(ld.toDecimal()), dinero(haber),
                        dinero(lh.toDecimal()), dinero(apertura), dinero(la.toDecimal())));
        rt::close(w);
    }
}

// The openings' statement alone, for every month of the company as the start.
void BM_AperturasDeCuentas(benchmark::State& state) {
    // The months are read, the cursor closed and the transaction committed before the timed loop
    // begins, so none of that reaches the measurement.
    std::vector<QString> meses;
    {
        rt::Statement st(*g_t, QStringLiteral("select id_periodo_mensual from "
                                              "v_periodos_mensuales where idf_empresa = ? "
                                              "order by numero_de_periodo"));
        st.open({rt::Value(gs_id_empresa)});
        std::vector<rt::Value> f;
        while (st.fetch(f) == 0)
            meses.push_back(f[0].toString());
        st.close();
        g_t->commit();
    }
    // Counting on the server makes the procedure produce its rows in full while a single row
    // travels back. One fetch therefore times the whole calculation, without the cost of bringing
    // the openings over.
    rt::Statement st(*g_t, QStringLiteral("select count(*) from sp_saldos_de_cuentas(?, ?, ?, "
                                          "'N') r where r.saldo_anterior <> 0"));
    for (auto _ : state) {
        // Keeps the slowest month and not the average, since the goal has to hold for any start
        // month. With times of 12, 31 and 18 ms the figure is 31, and on a tie the earlier month
        // stays because the comparison is strict.
        double peor = 0;
        QString cual;
        for (const QString& m : meses) {
            std::vector<rt::Value> f;
            const auto t0 = std::chrono::steady_clock::now();
            st.open({rt::Value(gs_id_empresa), rt::Value(m), rt::Value(m)});
            st.fetch(f);
            st.close();
            // Converted from seconds to milliseconds here, to agree with the unit of this goal.
            const double s = segundos(t0) * 1000;
            if (s > peor) {
                peor = s;
                cual = m;
            }
        }
        // One commit for the whole round, outside the timed part, so the cost of ending a
        // transaction is not charged to a month.
        g_t->commit();
        g_figuras["openings query, slowest start month"] = peor;
        g_lecturas["openings query, slowest start month"] =
            QStringLiteral("%1 start months, slowest %2").arg(meses.size()).arg(cual);
    }
}

void BM_FallasDeCorrelativo(benchmark::State& state) {
    // The type is looked up before the loop and so stays out of the measured work.
    const rt::Value ventas = tipo("FV");
    for (auto _ : state) {
        wr_reporte_definido* w = medir(
            "sales number gaps 2024", QStringLiteral("wr_doctos_un_tipo_fallas_correlativo"),
            {{QStringLiteral("documento"), ventas},
             {QStringLiteral("fecha_inicio"), rt::Value(QDate(2024, 1, 1))},
             {QStringLiteral("fecha_final"), rt::Value(QDate(2024, 12, 31))}});
        rt::DataStore& ds = w->dw_1->store();
        // The report marks a break in the numbering with a row that has no document key. Each
        // comparison adds 0 or 1, so 1000 rows with 3 such marks are noted as 997 documents and 3
        // breaks, and the 997 is what should equal the count in the books.
        long marcas = 0;
        for (long i = 1; i <= ds.rowCount(); ++i)
            marcas += ds.getItem(i, QStringLiteral("id_documento_contable")).isNull();
        const rt::Value n = uno(QStringLiteral("select count(*) from documentos_contables where "
                                               "idf_documento = ? and fecha between "
                                               "'2024-01-01' and '2024-12-31'"),
                                {ventas});
        anotar(QStringLiteral("sales number gaps: %1 documents (%2 in the books), %3 breaks")
                   .arg(ds.rowCount() - marcas)
                   .arg(n.toLongLong())
                   .arg(marcas));
        rt::close(w);
    }
}

void BM_AsientosDelMes(benchmark::State& state) {
    // An ordinary lookup made once; the same month serves the first-page figure and the PDF, so
    // both refer to the same amount of work.
    const rt::Value mes = mesConMasDocumentos();
    for (auto _ : state) {
        wr_reporte_definido* w =
            medir("entries of the fullest month first page",
                  QStringLiteral("wr_asientos_periodo_formato2"),
                  {{QStringLiteral("periodo_inicio"), mes}});
        // A second clock for the PDF alone. The window has already retrieved its rows and laid out
        // its first page by now, so this figure covers writing the file and does not repeat the
        // query.
        const auto t0 = std::chrono::steady_clock::now();
        w->dw_1->saveAs(g_dir->filePath(QStringLiteral("asientos.pdf")), rt::SaveAsType::PDF,
                        false);
        g_figuras["entries of the fullest month pdf"] = segundos(t0);
        rt::DataStore& ds = w->dw_1->store();
        // Entries that balance give debits equal to credits, so the difference noted should be
        // 0.00. It is taken over the whole month, which means that two errors of opposite sign
        // would cancel in it.
        const rt::Decimal d = suma(ds, "debe"), h = suma(ds, "haber");
        anotar(QStringLiteral("entries of the fullest month: %1 lines, %2 pages, Σdebe - Σhaber "
                              "= %3")
                   .arg(ds.rowCount())
                   .arg(w->dw_1->pageCount())
                   .arg(dinero(*d.sub(h))));
        rt::close(w);
    }
}

void BM_ComprasConLineas(benchmark::State& state) {
    const rt::Value compras = tipo("FCO");
    for (auto _ : state) {
        wr_reporte_definido* w =
            medir("purchases 2024 with lines",
                  QStringLiteral("wr_detalle_contable_de_un_tipo_de_documento"),
                  {{QStringLiteral("documento"), compras},
                   {QStringLiteral("fecha_inicio"), rt::Value(QDate(2024, 1, 1))},
                   {QStringLiteral("fecha_final"), rt::Value(QDate(2024, 12, 31))}});
        rt::DataStore& ds = w->dw_1->store();
        // The independent sum joins documents to their lines with the same type and the same
        // inclusive dates as the report. A line dropped or repeated by the report moves its debit
        // total away from this one.
        rt::Value d;
        g_t->selectInto(QStringLiteral("select sum(dd.debe) from documentos_contables dc join "
                                       "detalles_de_diario dd on dd.idf_documento_contable = "
                                       "dc.id_documento_contable where dc.idf_documento = ? and "
                                       "dc.fecha between '2024-01-01' and '2024-12-31'"),
                        {compras}, {&d});
        g_t->commit();
        // Two checks in one note: the debits against the tables, and debits less credits within
        // the report itself, which needs no query and should be 0.00 for balanced purchases.
        anotar(QStringLiteral("purchases 2024: %1 lines, Σdebe %2 (lines %3), Σdebe - Σhaber = %4")
                   .arg(ds.rowCount())
                   .arg(dinero(suma(ds, "debe")), dinero(d.toDecimal()),
                        dinero(*suma(ds, "debe").sub(suma(ds, "haber")))));
        rt::close(w);
    }
}

void BM_DocumentosPorTipo(benchmark::State& state) {
    for (auto _ : state) {
        wr_reporte_definido* w =
            medir("documents 2024 by type", QStringLiteral("wr_documentos_agrupados_tipo"),
                  {{QStringLiteral("fecha_inicio"), rt::Value(QDate(2024, 1, 1))},
                   {QStringLiteral("fecha_final"), rt::Value(QDate(2024, 12, 31))}});
        rt::DataStore& ds = w->dw_1->store();
        // Count and value are compared together because each catches what the other can miss: a
        // document of value zero left out changes only the count, and a wrong amount changes only
        // the sum.
        rt::Value n, v;
        g_t->selectInto(QStringLiteral("select count(*), sum(valor) from documentos_contables "
                                       "where idf_empresa = ? and fecha between '2024-01-01' "
                                       "and '2024-12-31'"),
                        {rt::Value(gs_id_empresa)}, {&n, &v});
        g_t->commit();
        anotar(QStringLiteral("documents 2024: %1 rows (%2 in the books), Σvalor %3 (books %4)")
                   .arg(ds.rowCount())
                   .arg(n.toLongLong())
                   .arg(dinero(suma(ds, "valor")), dinero(v.toDecimal())));
        rt::close(w);
    }
}

void BM_DocumentosContraCuentas(benchmark::State& state) {
    const rt::Value mes = mesConMasDocumentos();
    for (auto _ : state) {
        wr_reporte_definido* w =
            medir("documents vs accounts fullest month",
                  QStringLiteral("wr_doctos_vrs_cuentas_contables"),
                  {{QStringLiteral("periodo_inicio"), mes}});
        // The report spreads the month over cells of document and account, so its row count has no
        // direct counterpart in the tables. The net total does: however the lines are grouped, the
        // cells must add up to the sum of cantidad. The month's key came from the selected
        // company's documents, so no company filter is repeated here.
        const rt::Value n = uno(QStringLiteral("select sum(dd.cantidad) from "
                                               "documentos_contables dc join detalles_de_diario "
                                               "dd on dd.idf_documento_contable = "
                                               "dc.id_documento_contable where "
                                               "dc.idf_periodo_mensual = ?"),
                                {mes});
        anotar(QStringLiteral("documents vs accounts: %1 cells, Σneto %2 (lines %3)")
                   .arg(w->dw_1->store().rowCount())
                   .arg(dinero(suma(w->dw_1->store(), "neto")), dinero(n.toDecimal())));
        rt::close(w);
    }
}

// A sales invoice paid by a receipt: its printouts, its receipt's applications and its own.
void BM_ImpresosYAplicados(benchmark::State& state) {
    // One application supplies the ids for all six windows: the document that was paid, the one
    // that paid it, and the lowest-keyed line of the latter. Taking the first by id_aplicacion
    // makes repeated runs open the same documents. The two similar columns are easy to swap:
    // aplicado is the paid side, aplicacion the paying side.
    rt::Value factura, recibo, linea;
    g_t->selectInto(
        QStringLiteral("select first 1 a.idf_documento_aplicado, a.idf_documento_aplicacion, "
                       "(select min(dd.id_detalle_de_diario) from detalles_de_diario dd where "
                       "dd.idf_documento_contable = a.idf_documento_aplicacion) from "
                       "aplicaciones a join documentos_contables dc on "
                       "dc.id_documento_contable = a.idf_documento_aplicado where "
                       "dc.idf_empresa = ? and dc.fecha >= '2024-07-01' order by "
                       "a.id_aplicacion"),
        {rt::Value(gs_id_empresa)}, {&factura, &recibo, &linea});
    g_t->commit();
    // Each class goes with the kind of key it is opened with. wr_detalles_aplicados takes a
    // journal line, wr_documentos_a_los_que_aplica the paying document and the other four the paid
    // one. The class name doubles as the name of the figure, so it must read exactly as in the
    // goals.
    const std::pair<const char*, QString> casos[] = {
        {"wr_documento_contable", factura.toString()},
        {"wr_documento_contable_con_aplicados", factura.toString()},
        {"wr_documento_contable_formato2", factura.toString()},
        {"wr_detalles_aplicados", linea.toString()},
        {"wr_documentos_aplicados", factura.toString()},
        {"wr_documentos_a_los_que_aplica", recibo.toString()}};
    for (auto _ : state)
        for (const auto& [clase, id] : casos) {
            wr_reporte_definido* w = abrir(clase, QString::fromLatin1(clase), id);
            // A window opened with an id that finds nothing would be quick and its figure would
            // say little, so an empty one leaves a note beside the times.
            if (w->dw_1->rowCount() == 0)
                anotar(QStringLiteral("%1: no rows").arg(QString::fromLatin1(clase)));
            rt::close(w);
        }
}

// The bench's second private copy, where the suppliers' purchases get paid and one entry is
// left unbalanced; it becomes the connection while `en` runs.
QString g_copiaPagos;
// Declared ahead because enLaCopiaDePagos calls it. It returns false with the reason in *error,
// and sets g_copiaPagos only once the seeding has been committed.
bool sembrarPagos(QString* error);

// Runs `en` with g_t pointing at the seeded copy. The copy is made on the first call and reused
// afterwards, so either benchmark that needs it can run alone or first. After a failure
// g_copiaPagos is still empty and the next call tries again. If seeding or connecting fails, `en`
// is not run and its figures are not recorded.
template <class F> void enLaCopiaDePagos(F en) {
    if (g_copiaPagos.isEmpty()) {
        QString error;
        if (!sembrarPagos(&error)) {
            fprintf(stderr, "no se sembraron los pagos: %s\n", qPrintable(error));
            return;
        }
    }
    rt::Transaction t;
    if (!t.connect(parametrosDeLibros(g_copiaPagos))) {
        fprintf(stderr, "%s\n", qPrintable(t.sqlErrText()));
        return;
    }
    // The connection is a local of this function, so g_t has to go back to the previous one before
    // returning. For the same reason `en` closes the windows it opens: they must not outlive the
    // connection they were opened on.
    rt::Transaction* antes = g_t;
    g_t = &t;
    en();
    g_t = antes;
    t.disconnect();
}

// Every third purchase of the first company dated up to November 2024 is paid by a cheque: in
// full for two of each three paid, half for the third; cheques go in the open months (July to
// December 2024), a month after the purchase or in July for older ones. Deterministic: the
// purchases in the order of their keys. One sales invoice of each company loses a cent of
// credit so the unbalanced-entries list has rows.
bool sembrarPagos(QString* error) {
    const QString copia = copiaDeLibrosGrandes(g_dir->path(), QStringLiteral("pagos.fdb"), error);
    if (copia.isEmpty())
        return false;
    rt::Transaction t;
    if (!t.connect(parametrosDeLibros(copia))) {
        *error = t.sqlErrText();
        return false;
    }
    // g_t points at the copy during the seeding so that helpers working through it, such as
    // periodo, see the same database that is being written.
    rt::Transaction* antes = g_t;
    g_t = &t;
    bool ok = false;
    // The steps run in a lambda called on the spot, so a failure at any of them can simply return
    // and still reach the lines below that restore g_t and disconnect. `ok` turns true only as the
    // last step.
    [&] {
        // Draws the next key from the database's own generator and pads it with zeros to 12
        // digits: 4711 becomes 000000004711. Keys are text, and the padding makes their text order
        // agree with their numeric order. It reads through t directly because uno would commit the
        // rows seeded so far.
        auto llave = [&t] {
            rt::Value v;
            t.selectInto(QStringLiteral("select gen_id(gen_llaves, 1) from rdb$database"), {},
                         {&v});
            return QStringLiteral("%1").arg(v.toLongLong(), 12, 10, QChar('0'));
        };
        // The cheque type is created first, since every payment inserted below carries its key.
        const QString cheque = llave();
        if (t.execute(QStringLiteral("insert into documentos (id_documento, idf_empresa, "
                                     "abreviatura, nombre, forma_que_afecta_iva, base_cxx) "
                                     "values (?, ?, 'CHQ', 'Cheque', '0', 'PA')"),
                      {rt::Value(cheque), rt::Value(gs_id_empresa)}) < 0) {
            *error = t.sqlErrText();
            return;
        }
        // For the six months, the period's key and the highest sequence already used in it. The
        // payments continue from there: with 812 as the highest, the first cheque of that month
        // gets 813. A month with no documents starts from 0, so its first cheque gets 1.
        std::map<int, QString> meses;
        std::map<int, int> secuencia;
        for (int m = 7; m <= 12; ++m) {
            meses[m] = periodo(2024, m);
            rt::Value s;
            t.selectInto(QStringLiteral("select coalesce(max(secuencia), 0) from "
                                        "documentos_contables where idf_periodo_mensual = ?"),
                         {rt::Value(meses[m])}, {&s});
            secuencia[m] = s.toInt();
        }
        rt::Statement compras(t, QStringLiteral(
                                     "select dc.id_documento_contable, dc.fecha, dc.valor, "
                                     "dc.nit_cxx from documentos_contables dc join documentos t "
                                     "on t.id_documento = dc.idf_documento where dc.idf_empresa "
                                     "= ? and t.base_cxx = 'PB' and dc.fecha < '2024-12-01' "
                                     "order by dc.id_documento_contable"));
        // The chosen purchases are held in memory and the cursor is closed before the first
        // insert, so the reading is finished when the writing starts. Counting from 0, i % 3 == 0
        // takes the purchases 0, 3, 6 and so on.
        std::vector<std::vector<rt::Value>> pagadas;
        compras.open({rt::Value(gs_id_empresa)});
        std::vector<rt::Value> f;
        for (long i = 0; compras.fetch(f) == 0; ++i)
            if (i % 3 == 0)
                pagadas.push_back(f);
        compras.close();
        rt::Statement doc(t), apl(t);
        doc.prepare(QStringLiteral(
            "insert into documentos_contables (id_documento_contable, idf_documento, "
            "idf_periodo_mensual, fecha, usuario, secuencia, numero, nit, nit_cxx, descripcion, "
            "valor) values (?, ?, ?, ?, 'admin', ?, ?, ?, ?, 'Pago a proveedor', ?)"));
        apl.prepare(QStringLiteral("insert into aplicaciones (id_aplicacion, "
                                   "idf_documento_aplicacion, idf_documento_aplicado, cxx, "
                                   "cantidad_aplicacion, tasa_de_cambio, valor, usuario) values "
                                   "(?, ?, ?, '1', ?, 1, ?, 'admin')"));
        for (size_t i = 0; i < pagadas.size(); ++i) {
            const auto& c = pagadas[i];
            // Thirty days after the purchase, kept between July 1 and December 28, 2024. A
            // purchase of March 10 would fall on April 9 and moves to July 1; one of November 30
            // would fall on December 30 and moves to December 28. These limits also guarantee that
            // the month is between 7 and 12, the only entries filled in meses and secuencia.
            QDate fecha = std::max(c[1].toDate().addDays(30), QDate(2024, 7, 1));
            fecha = std::min(fecha, QDate(2024, 12, 28));
            const int m = fecha.month();
            rt::Decimal valor = c[2].toDecimal();
            // Here i counts paid purchases, not purchases, so positions 2, 5, 8 and so on are paid
            // by half: 100.00 becomes 50.00. The unpaid half leaves a balance that the suppliers'
            // ageing has to show.
            if (i % 3 == 2)
                valor = valor.div(rt::Decimal(2LL), 2)->round(2);
            const QString id = llave();
            // The cheque goes in before its application, which refers to it by key. The || stops
            // at the first failure, so no application is tried for a cheque that was not stored,
            // and the rollback then discards everything seeded so far. The application carries the
            // same amount twice because its exchange rate is 1.
            if (doc.execute({rt::Value(id), rt::Value(cheque), rt::Value(meses[m]),
                             rt::Value(fecha), rt::Value(++secuencia[m]),
                             rt::Value(QString::number(500000 + i)), c[3], c[3],
                             rt::Value(valor)}) < 0 ||
                apl.execute({rt::Value(llave()), rt::Value(id), c[0], rt::Value(valor),
                             rt::Value(valor)}) < 0) {
                *error = t.sqlErrText();
                t.rollback();
                return;
            }
        }
        // One line of each company's first sales invoice of an open month, picked first and
        // changed by its key.
        std::vector<rt::Value> descuadradas;
        {
            // Works from the sales type of each company inwards: its open month with the highest
            // key, the lowest-keyed invoice of that month, and that invoice's lowest-keyed line
            // with a credit. A company without such a line yields null, and an update by a null
            // key matches no row.
            rt::Statement st(t, QStringLiteral(
                                    "select (select min(x.id_detalle_de_diario) from "
                                    "detalles_de_diario x where x.idf_documento_contable = "
                                    "(select min(dc.id_documento_contable) from "
                                    "documentos_contables dc where dc.idf_documento = "
                                    "t.id_documento and dc.idf_periodo_mensual = (select "
                                    "max(p.id_periodo_mensual) from v_periodos_mensuales p where "
                                    "p.idf_empresa = t.idf_empresa and p.periodo_abierto = 'S' "
                                    "and p.correlativo <= 12)) and x.haber > 0) from documentos "
                                    "t where t.abreviatura = 'FV'"));
            st.open({});
            while (st.fetch(f) == 0)
                descuadradas.push_back(f[0]);
            st.close();
        }
        // A cent is enough to unbalance the entry. The stored cantidad is cleared together with
        // the change of haber because the count in BM_ListasDeTodasLasEmpresas sums cantidad and
        // does not look at debe or haber.
        for (const rt::Value& id : descuadradas)
            if (t.execute(QStringLiteral("update detalles_de_diario set haber = haber - 0.01, "
                                         "cantidad = null where id_detalle_de_diario = ?"),
                          {id}) < 0) {
                *error = t.sqlErrText();
                t.rollback();
                return;
            }
        // Type, payments and altered lines are committed together, so the copy is accepted with
        // the complete seeding or not at all. The note about payments comes after the commit and
        // therefore describes stored rows.
        if (!t.commit()) {
            *error = t.sqlErrText();
            t.rollback();
            return;
        }
        anotar(QStringLiteral("seeded: %1 purchase payments by cheque").arg(pagadas.size()));
        ok = true;
    }();
    g_t = antes;
    t.disconnect();
    // Published last: a path in g_copiaPagos means that the copy is complete and may be reused.
    if (ok)
        g_copiaPagos = copia;
    return ok;
}

// Σ balance of the base documents of one side at a date, from the tables: their value less what
// was applied to them by active documents dated up to then.
rt::Decimal saldoDeLado(const char* base, const QDate& al) {
    // The company, base and date each appear twice in the query, so numbered marks are replaced by
    // quoted values and no arguments are bound. Documents worth 1000.00 and 500.00 with 300.00 and
    // 500.00 applied give 1500.00 - 800.00 = 700.00. Each coalesce turns an empty sum into zero;
    // without it a side with no applications would give null instead of its full value.
    const rt::Value v = uno(
        QStringLiteral(
            "select (select coalesce(sum(dc.valor), 0) from documentos_contables dc join "
            "documentos t on t.id_documento = dc.idf_documento where dc.idf_empresa = ?1 and "
            "t.base_cxx = ?2 and dc.estado_del_documento = '1' and dc.fecha <= ?3) - (select "
            "coalesce(sum(a.cantidad_aplicacion), 0) from aplicaciones a join "
            "documentos_contables b on b.id_documento_contable = a.idf_documento_aplicado join "
            "documentos t on t.id_documento = b.idf_documento join documentos_contables m on "
            "m.id_documento_contable = a.idf_documento_aplicacion where b.idf_empresa = ?1 and "
            "t.base_cxx = ?2 and a.cxx = '1' and m.estado_del_documento = '1' and m.fecha <= "
            "?3) from rdb$database")
            .replace(QStringLiteral("?1"), QStringLiteral("'%1'").arg(gs_id_empresa))
            .replace(QStringLiteral("?2"), QStringLiteral("'%1'").arg(QString::fromLatin1(base)))
            .replace(QStringLiteral("?3"), QStringLiteral("'%1'").arg(al.toString(Qt::ISODate))));
    return v.toDecimal();
}

void BM_CuentasPorCobrarYPagar(benchmark::State& state) {
    const QDate corte(2024, 12, 31);
    for (auto _ : state)
        enLaCopiaDePagos([&] {
            for (const char* lado : {"C", "P"}) {
                // Calculated from the tables before either report opens, and used once for both:
                // the ageing and the consolidated balances are two views of the same total at the
                // same date.
                const rt::Decimal libros = saldoDeLado(lado[0] == 'C' ? "CB" : "PB", corte);
                const std::map<QString, rt::Value> v = {
                    {QStringLiteral("fecha_final"), rt::Value(corte)},
                    {QStringLiteral("cxx"), rt::Value(1)},
                    {QStringLiteral("ceros"), rt::Value(QStringLiteral("N"))}};
                // The side travels in the message, apart from the values entered in the window. It
                // is set again before the second window so that this one does not depend on what
                // the first left there, and is emptied once both have been opened.
                rt::message().stringParm = QString::fromLatin1(lado);
                wr_reporte_definido* w =
                    medir(QStringLiteral("ageing %1 31/12/2024").arg(lado).toStdString(),
                          QStringLiteral("wr_bas_cxx"), v);
                const rt::Decimal antiguedad = suma(w->dw_1->store(), "saldo");
                // The five age brackets split each balance, so together they must equal the saldo
                // column. A balance that fell into no bracket, or into two, would show as a
                // difference between the first two amounts of the note. Both sums are taken before
                // the window is closed, while its store can still be read.
                rt::Decimal tramos;
                for (const char* c :
                     {"de_0_a_30", "de_31_a_60", "de_61_a_90", "de_91_a_120", "mas_de_120"})
                    tramos = *tramos.add(suma(w->dw_1->store(), c));
                rt::close(w);
                rt::message().stringParm = QString::fromLatin1(lado);
                w = medir(QStringLiteral("consolidated balances %1").arg(lado).toStdString(),
                          QStringLiteral("wr_saldos_cxx_consolidado"), v);
                rt::message().stringParm = QString();
                anotar(QStringLiteral("%1 at 31/12/2024: ageing %2 (brackets %3), consolidated "
                                      "%4, books %5")
                           .arg(QString::fromLatin1(lado), dinero(antiguedad), dinero(tramos),
                                dinero(suma(w->dw_1->store(), "saldo")), dinero(libros)));
                rt::close(w);
            }
        });
}

void BM_ExportacionDinamica(benchmark::State& state) {
    for (auto _ : state) {
        wr_reporte_definido* w =
            medir("pivot export 2024 retrieve", QStringLiteral("wr_exportacion_tablas_dinamicas"),
                  {{QStringLiteral("periodo_inicio"), rt::Value(periodo(2024, 1))},
                   {QStringLiteral("periodo_final"), rt::Value(periodo(2024, 12))}},
                  {}, true);
        // Timed apart from the retrieval: the rows are already in the window, so this figure is
        // the writing of the workbook.
        const auto t0 = std::chrono::steady_clock::now();
        w->dw_1->saveAs(g_dir->filePath(QStringLiteral("dinamica.xlsx")), rt::SaveAsType::XLSX,
                        true);
        g_figuras["pivot export 2024 xlsx"] = segundos(t0);
        rt::Value d, h;
        g_t->selectInto(QStringLiteral("select sum(dd.debe), sum(dd.haber) from "
                                       "detalles_de_diario dd join documentos_contables dc on "
                                       "dc.id_documento_contable = dd.idf_documento_contable "
                                       "join v_periodos_mensuales p on p.id_periodo_mensual = "
                                       "dc.idf_periodo_mensual where dc.idf_empresa = ? and "
                                       "p.numero_de_periodo between 202401 and 202412"),
                        {rt::Value(gs_id_empresa)}, {&d, &h});
        g_t->commit();
        anotar(QStringLiteral("pivot export 2024: %1 lines, Σdebe %2 (lines %3), Σhaber %4 "
                              "(lines %5)")
                   .arg(w->dw_1->store().rowCount())
                   .arg(dinero(suma(w->dw_1->store(), "debe")), dinero(d.toDecimal()),
                        dinero(suma(w->dw_1->store(), "haber")), dinero(h.toDecimal())));
        rt::close(w);
        // Where the retrieval's time goes: the same rows fetched by a bare statement.
        rt::Statement st(*g_t, QStringLiteral("select * from sp_exportacion_contable(?, ?, ?)"));
        std::vector<rt::Value> fila;
        const auto t1 = std::chrono::steady_clock::now();
        st.open({rt::Value(gs_id_empresa), rt::Value(periodo(2024, 1)),
                 rt::Value(periodo(2024, 12))});
        while (st.fetch(fila) == 0) {
        }
        st.close();
        g_figuras["pivot export 2024 statement alone"] = segundos(t1);
        g_t->commit();
    }
}

// Lists over every company: no company selected.
void BM_ListasDeTodasLasEmpresas(benchmark::State& state) {
    for (auto _ : state)
        enLaCopiaDePagos([&] {
            // The company is cleared inside the lambda and not before enLaCopiaDePagos, because
            // the first call may still have to seed and sembrarPagos needs the selected company.
            // It is put back at the end, since the other benchmarks filter by it.
            const QString empresa = gs_id_empresa;
            gs_id_empresa = QString();
            wr_reporte_definido* w = abrir("unbalanced entries, all companies",
                                           QStringLiteral("wr_listado_errores_asientos_descuadrados"));
            // Counts active documents of any company whose lines do not net to zero. A document
            // without lines has no sum; the coalesce makes it 0, so it is not taken as unbalanced.
            // The lines altered by sembrarPagos give this list something to find.
            const rt::Value n = uno(QStringLiteral(
                "select count(*) from documentos_contables dc where dc.estado_del_documento = "
                "'1' and (select coalesce(sum(dd.cantidad), 0) from detalles_de_diario dd where "
                "dd.idf_documento_contable = dc.id_documento_contable) <> 0"));
            anotar(QStringLiteral("unbalanced entries: %1 rows, %2 in the books")
                       .arg(w->dw_1->store().rowCount())
                       .arg(n.toLongLong()));
            rt::close(w);
            w = abrir("NITs to review, all companies",
                      QStringLiteral("wr_listado_nits_problema"));
            // The rows held by the store are noted next to the rows the window reports, and no
            // separate query is made for this list.
            anotar(QStringLiteral("NITs to review: %1 rows, %2 shown")
                       .arg(w->dw_1->store().rowCount())
                       .arg(w->dw_1->rowCount()));
            rt::close(w);
            gs_id_empresa = empresa;
        });
}

// The plans of the statements measured here, with bound arguments.
void BM_PlanesDeDocumentos(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& d : f_definiciones_de_reportes()) {
            // The names are window classes, matched against each definition's clase, so a report
            // added to the measurements above has to be added here for its plan to be printed.
            static const QStringList clases = {
                "wr_detalle_integracion_saldo", "wr_doctos_un_tipo_fallas_correlativo",
                "wr_asientos_periodo_formato2", "wr_detalle_contable_de_un_tipo_de_documento",
                "wr_documentos_agrupados_tipo", "wr_doctos_vrs_cuentas_contables",
                "wr_documento_contable", "wr_documento_contable_con_aplicados",
                "wr_documento_contable_formato2", "wr_detalles_aplicados",
                "wr_documentos_aplicados", "wr_documentos_a_los_que_aplica", "wr_bas_cxx",
                "wr_saldos_cxx_consolidado", "wr_exportacion_tablas_dinamicas",
                "wr_listado_errores_asientos_descuadrados", "wr_listado_nits_problema"};
            if (!clases.contains(d->clase))
                continue;
            QString sql = d->sql;
            // The definitions write arguments by name and the statement takes them by position, so
            // `fecha >= :fecha_inicio` becomes `fecha >= ?`. Planning with marks and not with
            // literal values shows the plan used when the arguments are bound.
            sql.replace(QRegularExpression(QStringLiteral(":[a-z_]+")), QStringLiteral("?"));
            rt::Statement st(*g_t);
            // The statement is prepared but not opened, which is enough to obtain a plan and costs
            // no retrieval. If preparing fails, the database's message is printed in place of the
            // plan; simplified() puts a plan of several lines on one.
            st.prepare(sql);
            std::printf("plan %s: %s\n", qPrintable(d->clase),
                        st.isPrepared() ? qPrintable(st.plan().simplified())
                                        : qPrintable(g_t->sqlErrText()));
        }
        g_t->commit();
    }
}

} // namespace

// The iteration count is fixed so that the library does not repeat these long reports to settle
// its own timing, and so that the notes are not appended many times over.
BENCHMARK(BM_MovimientoDeCuentas)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AperturasDeCuentas)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FallasDeCorrelativo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsientosDelMes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComprasConLineas)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentosPorTipo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentosContraCuentas)->Iterations(1)->Unit(benchmark::kMillisecond);
// Three rounds, as these windows are brief. Each round overwrites the figures of the one before,
// so the times kept are those of the third.
BENCHMARK(BM_ImpresosYAplicados)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportacionDinamica)->Iterations(1)->Unit(benchmark::kMillisecond);
// Usually the first to need the seeded copy, so the time the library prints for it includes making
// the copy; the figures kept by medir do not.
BENCHMARK(BM_CuentasPorCobrarYPagar)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListasDeTodasLasEmpresas)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanesDeDocumentos)->Iterations(1)->Unit(benchmark::kMillisecond);
