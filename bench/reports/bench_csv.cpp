// The document listings, the account catalogues and the two document queries on the large books'
// first company (about 40k documents in 2024). Goals: the listing of 2024 from Accept to its first
// page <= 1 s and its last page then <= 0.2 s; the busiest account's listing of 2024 <= 0.5 s;
// each catalogue <= 0.2 s; the quick query <= 0.1 s; the journal-line query of one account for a
// year <= 0.5 s. Each total is checked against an independent sum over the lines.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>

#include "bench/reports/comun.h"
#include "companion/core/globals.h"
#include "companion/ui/w_consulta_detalles_diario.h"
#include "companion/ui/w_consulta_rapida_documentos.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/window.h"

namespace {

// The goals are registered while the program's globals are initialised, before main runs any
// benchmark; the int exists only to force that call, hence maybe_unused. Each text is the key
// under which a benchmark files its figure, so a name must be changed in both places at once. The
// goals here are in seconds.
[[maybe_unused]] const int kMetas =
    registrarMetas({{"document listing 2024 first page", 1, false},
                    {"document listing 2024 last page", 0.2, false},
                    {"busiest account's document listing 2024", 0.5, false},
                    {"wr_nomenclatura", 0.2, false},
                    {"wr_nomenclatura_operacion", 0.2, false},
                    {"wr_nomenclatura_jerarquia_validacion", 0.2, false},
                    {"wr_nomenclatura_puc", 0.2, false},
                    {"wr_nomenclatura_fde", 0.2, false},
                    {"quick query by number", 0.1, false},
                    {"quick query by amount", 0.1, false},
                    {"journal-line query, busiest account 2024", 0.5, false}});

// Both ends are bound to SQL between, which includes them, so the pair covers the whole of 2024.
const QDate kEnero(2024, 1, 1), kDiciembre(2024, 12, 31);

// Fetches one value, with params bound to the ? marks in order of appearance. The commit ends the
// transaction the check ran in, along with anything else still pending on g_t, so don't call this
// halfway through a change that must stay open.
rt::Value escalar(const QString& sql, const QList<rt::Value>& params) {
    rt::Value v;
    g_t->selectInto(sql, params, {&v});
    g_t->commit();
    return v;
}

// The posting account with the most lines of 2024 in the company.
QString cuentaMasMovida() {
    // Lines are counted per account code and the largest group comes first; accounts with equal
    // counts are in no fixed order. Voided documents' lines count here too, as the choice goes by
    // volume and not by balance.
    return escalar(QStringLiteral("select first 1 c.cuenta from detalles_de_diario dd "
                                  "join documentos_contables dc on dc.id_documento_contable = "
                                  "dd.idf_documento_contable join cuentas_contables c on "
                                  "c.id_cuenta_contable = dd.idf_cuenta_contable "
                                  "where dc.idf_empresa = ? and dc.fecha between ? and ? "
                                  "group by c.cuenta order by count(*) desc"),
                   {rt::Value(gs_id_empresa), rt::Value(kEnero), rt::Value(kDiciembre)})
        .toString()
        .trimmed();
}

// Adds up a column over the rows already in the DataWindow, whose numbers run from 1 to rowCount
// inclusive. The sum stays decimal, so it can be set beside an SQL sum without rounding noise.
rt::Decimal suma(rt::DataWindow* dw, const QString& columna) {
    rt::Decimal s;
    for (long i = 1; i <= dw->rowCount(); ++i)
        s = *s.add(dw->store().getItemDecimal(i, columna).toDecimal());
    return s;
}

// Where a listing's time goes: its statement's plan and the statement alone, every row fetched.
void sentenciaSola(const char* clase, const QList<rt::Value>& argumentos) {
    for (const auto& d : f_definiciones_de_reportes()) {
        if (d->clase != QLatin1String(clase))
            continue;
        // A copy, since the definition's own text must keep its named arguments for the report
        // itself.
        QString sql = d->sql;
        // Binding becomes positional: ":fecha_inicio" turns into "?", and so does every further
        // use of the same name. The caller's list therefore needs one value for each occurrence,
        // in the order of the text.
        sql.replace(QRegularExpression(QStringLiteral(":[a-z_]+")), QStringLiteral("?"));
        rt::Statement st(*g_t);
        st.prepare(sql);
        // Started after the prepare, so the time covers opening and fetching but not the
        // preparation.
        const auto t0 = std::chrono::steady_clock::now();
        long filas = 0;
        double primera = 0;
        if (st.open(argumentos) == 0) {
            std::vector<rt::Value> f;
            // A fetch returns 0 while it delivers a row. The time of the first row is kept apart
            // from the total: 0.9 s of 1.0 s before the first row means the work is done up front,
            // as with a sort, and not in the fetching.
            while (st.fetch(f) == 0)
                if (++filas == 1)
                    primera = segundos(t0);
        }
        st.close();
        std::printf("%s statement alone: %.3f s (first row %.3f s), %ld rows; %s\n", clase,
                    segundos(t0), primera, filas, qPrintable(st.plan().simplified()));
    }
    // Ends the read transaction once the statement is closed, whether or not a definition matched
    // the class.
    g_t->commit();
}

// The report is timed through its window, its total is compared with the documents' own, and the
// same statement is then run bare. Comparing the two times shows how much belongs to the database
// and how much to the window and its layout.
void BM_ListadoDeDocumentos(benchmark::State& state) {
    for (auto _ : state) {
        // The window comes back open and filled, with both figures filed under the two names
        // given; the caller must close it after reading its rows.
        wr_reporte_definido* w =
            medir("document listing 2024 first page", QStringLiteral("wr_listado_de_documentos"),
                  {{QStringLiteral("fecha_inicio"), rt::Value(kEnero)},
                   {QStringLiteral("fecha_final"), rt::Value(kDiciembre)}},
                  "document listing 2024 last page");
        // Independent: the documents themselves, voided ones at nothing.
        const rt::Value total = escalar(
            QStringLiteral("select sum(iif(estado_del_documento = '2', 0, coalesce(valor_tv, 0))) "
                           "from v_documentos_contables where idf_empresa = ? and fecha between "
                           "? and ?"),
            {rt::Value(gs_id_empresa), rt::Value(kEnero), rt::Value(kDiciembre)});
        // The two totals are printed side by side and not compared in code, so a difference shows
        // only to whoever reads the output and doesn't fail the run.
        std::printf("document listing 2024: %ld documents, Σ valor %s, independent %s\n",
                    w->dw_1->rowCount(), qPrintable(dinero(suma(w->dw_1, "valor"))),
                    qPrintable(dinero(total.toDecimal())));
        rt::close(w);
        sentenciaSola("wr_listado_de_documentos",
                      {rt::Value(gs_id_empresa), rt::Value(kEnero), rt::Value(kDiciembre)});
    }
}

void BM_ListadoDeUnaCuenta(benchmark::State& state) {
    // Found before the loop, which is where the library's timing starts, so the search for the
    // account isn't charged to the benchmark.
    const QString cuenta = cuentaMasMovida();
    for (auto _ : state) {
        wr_reporte_definido* w = medir("busiest account's document listing 2024",
                                       QStringLiteral("wr_listado_doctos_cuenta_contable"),
                                       {{QStringLiteral("cuenta_inicial"), rt::Value(cuenta)},
                                        {QStringLiteral("fecha_inicio"), rt::Value(kEnero)},
                                        {QStringLiteral("fecha_final"), rt::Value(kDiciembre)}});
        // Each side is coalesced because a null operand makes the whole difference null and sum
        // would skip the line: a debit of 100 with a null credit must give 100. Voided documents,
        // state '2', are left out here.
        const rt::Value neto = escalar(
            QStringLiteral("select sum(coalesce(dd.debe, 0) - coalesce(dd.haber, 0)) "
                           "from detalles_de_diario dd join documentos_contables dc on "
                           "dc.id_documento_contable = dd.idf_documento_contable join "
                           "cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                           "where dc.idf_empresa = ? and c.cuenta = ? and dc.fecha between ? and ? "
                           "and dc.estado_del_documento <> '2'"),
            {rt::Value(gs_id_empresa), rt::Value(cuenta), rt::Value(kEnero),
             rt::Value(kDiciembre)});
        std::printf("account %s listing 2024: %ld lines, net %s, independent %s\n",
                    qPrintable(cuenta), w->dw_1->rowCount(),
                    qPrintable(dinero(suma(w->dw_1, "neto"))),
                    qPrintable(dinero(neto.toDecimal())));
        rt::close(w);
        sentenciaSola("wr_listado_doctos_cuenta_contable",
                      {rt::Value(gs_id_empresa), rt::Value(cuenta), rt::Value(kEnero),
                       rt::Value(kDiciembre)});
    }
}

void BM_Catalogos(benchmark::State& state) {
    // Counted once outside the loop, to be printed beside each catalogue's row count as a measure
    // of how complete it is.
    const long cuentas =
        long(escalar(QStringLiteral("select count(*) from cuentas_contables where idf_empresa = ?"),
                     {rt::Value(gs_id_empresa)})
                 .toLongLong());
    for (auto _ : state) {
        for (const char* clase : {"wr_nomenclatura", "wr_nomenclatura_operacion",
                                  "wr_nomenclatura_jerarquia_validacion", "wr_nomenclatura_puc",
                                  "wr_nomenclatura_fde"}) {
            // No form: timed from the open to the first page.
            const auto antes = lecturas();
            auto t0 = std::chrono::steady_clock::now();
            // The start time goes in by address and isn't const, so correr is able to move it; the
            // elapsed time must be taken from t0 after the call and not from a copy made before.
            wr_reporte_definido* w = correr(QString::fromLatin1(clase), {}, &t0);
            g_figuras[clase] = segundos(t0);
            // The counters are read again only after the figure is filed, so reading them isn't
            // part of the time. The difference between both readings is what this one catalogue
            // read.
            const auto despues = lecturas();
            g_lecturas[clase] = QStringLiteral("%1 journal lines read, %2 rows for %3 accounts")
                                    .arg(despues.first - antes.first)
                                    .arg(w->dw_1->rowCount())
                                    .arg(cuentas);
            rt::close(w);
        }
    }
}

void BM_ConsultaRapida(benchmark::State& state) {
    // A number and an amount of a 2024 document.
    rt::Value numero, valor;
    // Both values come from the same row, so the two searches below look for the same document.
    // There is no order by, so which document of that day is taken isn't fixed.
    g_t->selectInto(QStringLiteral("select first 1 numero, valor from documentos_contables "
                                   "where idf_empresa = ? and fecha = ? and numero is not null"),
                    {rt::Value(gs_id_empresa), rt::Value(QDate(2024, 9, 12))}, {&numero, &valor});
    g_t->commit();
    for (auto _ : state) {
        rt::WindowPtr var;
        rt::open(var, QStringLiteral("w_consulta_rapida_documentos"));
        // Runs what the opening posted before any clock starts, so the figures hold the search and
        // not the opening of the window.
        rt::test::processPosted();
        auto* w = static_cast<w_consulta_rapida_documentos*>(var.data());
        // Both searches go through the same wf_buscar in the same window; only the text passed
        // tells a number from an amount.
        for (const auto& [nombre, texto] :
             {std::pair<const char*, QString>{"quick query by number", numero.toString().trimmed()},
              {"quick query by amount", valor.toDecimal().toString()}}) {
            const auto t0 = std::chrono::steady_clock::now();
            const long n = w->wf_buscar(texto);
            // repaint paints at once, where update would only queue the painting and leave it out
            // of the figure.
            w->dw_1->widget()->repaint();
            g_figuras[nombre] = segundos(t0);
            g_lecturas[nombre] = QStringLiteral("«%1»: %2 documents").arg(texto).arg(n);
        }
        rt::close(w);
    }
}

void BM_ConsultaDeDetalles(benchmark::State& state) {
    const QString cuenta = cuentaMasMovida();
    for (auto _ : state) {
        rt::WindowPtr var;
        rt::open(var, QStringLiteral("w_consulta_detalles_diario"));
        rt::test::processPosted();
        auto* w = static_cast<w_consulta_detalles_diario*>(var.data());
        // The criteria are written into the window's own fields, dates as day/month/year, because
        // wf_buscar takes no arguments.
        w->sle_cuenta_inicial->setText(cuenta);
        w->sle_desde->setText(QStringLiteral("01/01/2024"));
        w->sle_hasta->setText(QStringLiteral("31/12/2024"));
        const auto antes = lecturas();
        const auto t0 = std::chrono::steady_clock::now();
        const long n = w->wf_buscar();
        w->dw_1->widget()->repaint();
        const char* nombre = "journal-line query, busiest account 2024";
        g_figuras[nombre] = segundos(t0);
        const auto despues = lecturas();
        // The account is matched by prefix, so an account 1101 also takes in the lines of 110101.
        // Unlike the check of the account listing, this one doesn't filter on the document's
        // state, so voided documents' lines are in the sum.
        const rt::Value neto = escalar(
            QStringLiteral("select sum(coalesce(dd.debe, 0) - coalesce(dd.haber, 0)) "
                           "from detalles_de_diario dd join documentos_contables dc on "
                           "dc.id_documento_contable = dd.idf_documento_contable join "
                           "cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                           "where dc.idf_empresa = ? and c.cuenta starting with ? and dc.fecha "
                           "between ? and ?"),
            {rt::Value(gs_id_empresa), rt::Value(cuenta), rt::Value(kEnero),
             rt::Value(kDiciembre)});
        g_lecturas[nombre] =
            QStringLiteral("%1 journal lines read, %2 rows, Σdebe - Σhaber %3, independent %4")
                .arg(despues.first - antes.first)
                .arg(n)
                .arg(dinero(*suma(w->dw_1, "debe").sub(suma(w->dw_1, "haber"))),
                     dinero(neto.toDecimal()));
        // The statement is taken from the DataWindow's definition in the program's Qt resources,
        // so the bare run follows later edits of that definition.
        QFile archivo(QStringLiteral(":/dataobjects/d_consulta_detalles_diario.yaml"));
        archivo.open(QIODevice::ReadOnly);
        const QString yaml = QString::fromUtf8(archivo.readAll());
        // The marker "sql: |" and its newline are 7 characters long, so a marker found at 100 puts
        // the start of the statement at 107. The text ends just before the line that begins with
        // "arguments:".
        const qsizetype desde = yaml.indexOf(QStringLiteral("sql: |\n")) + 7;
        QString sql = yaml.mid(desde, yaml.indexOf(QStringLiteral("\narguments:")) - desde);
        // Arguments here start with :as_ or :ad_, and each occurrence becomes its own ? mark.
        sql.replace(QRegularExpression(QStringLiteral(":a[sd]_\\w+")), QStringLiteral("?"));
        rt::Statement st(*g_t);
        st.prepare(sql);
        const auto t1 = std::chrono::steady_clock::now();
        long filas = 0;
        const rt::Value nulo = rt::Value::null(rt::Value::Type::String);
        // Nine values, one for each mark in the order of the text: the account goes in twice and
        // four places are null. If the definition gains, loses or moves an argument, this list
        // must change with it.
        if (st.open({rt::Value(gs_id_empresa), rt::Value(cuenta), rt::Value(cuenta), nulo,
                     rt::Value(kEnero), rt::Value(kDiciembre), nulo, nulo, nulo}) == 0) {
            std::vector<rt::Value> f;
            while (st.fetch(f) == 0)
                ++filas;
        }
        st.close();
        std::printf("journal-line query statement alone: %.3f s, %ld rows; %s\n", segundos(t1),
                    filas, qPrintable(st.plan().simplified()));
        g_t->commit();
        rt::close(w);
    }
}

} // namespace

// One iteration each, since every body files its own figures by name and a second pass would
// overwrite them. The library's milliseconds cover the whole body, checks included, so the goals
// have to be read against the filed figures.
BENCHMARK(BM_ListadoDeDocumentos)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListadoDeUnaCuenta)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Catalogos)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaRapida)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaDeDetalles)->Iterations(1)->Unit(benchmark::kMillisecond);
