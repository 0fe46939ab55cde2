// Speed of the statistics of the documents operated on the shared large books (4 companies,
// 320k documents over 2023-2024), from Accept to the first page laid out. The books' documents
// and applications are first spread over three users and over the working hours of their own
// dates (amounts, dates and counts unchanged). Goals: the all-company matrix of 2024 <= 1 s,
// of both years <= 1.5 s; per type for one company January 2023 - December 2024 <= 0.5 s; the
// last-period list <= 0.2 s. Each statement's plan is printed, and the matrices' totals beside
// an independent count.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bench/gen/libros_grandes.h"
#include "companion/core/globals.h"
#include "dialogs/wp_basica.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "libs/tvqwr02/register_classes.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/class_registry.h"

namespace {

// The connection the reports also use as their main one. main opens it before the benchmarks and
// resets it before returning.
std::unique_ptr<rt::Transaction> g_t;
// Both maps are keyed by the name passed to correr, and each run overwrites the one before, so
// main prints the last pass of each benchmark. The names in main's table must be spelled the same:
// operator[] gives 0 for a name that was not recorded.
std::map<std::string, double> g_figuras;
std::map<std::string, long> g_totales;

double segundos(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

rt::Value escalar(const QString& sql, const QList<rt::Value>& p = {}) {
    rt::Value v;
    g_t->selectInto(sql, p, {&v});
    return v;
}

// Key of one month of the current company. The year goes in as text because that is how the books
// store it; correlativo runs from 1 to 13, the last being the closing period.
QString periodo(int ano, int mes) {
    return escalar(QStringLiteral("select pm.id_periodo_mensual from periodos_mensuales pm join "
                                  "periodos_anuales pa on pa.id_periodo_anual = "
                                  "pm.idf_periodo_anual where pa.idf_empresa = ? and pa.ano = ? "
                                  "and pm.correlativo = ?"),
                   {rt::Value(gs_id_empresa), rt::Value(QString::number(ano)), rt::Value(mes)})
        .toString();
}

// Opens the report, answers its form and lays out the first page: the seconds from Accept (from
// the open when it asks nothing), and the sum of `columna` over its rows.
double correr(const char* nombre, const QString& clase, const std::map<QString, rt::Value>& v,
              const QString& columna = {}) {
    // Stands for reports that open without a form. When a form does appear, the driver below
    // restarts the clock just before accepting it.
    auto t = std::chrono::steady_clock::now();
    // The driver stands in for the user on modal windows: a form gets its values in row 1 and is
    // accepted, and a window of another class is closed so that the run cannot hang on it.
    rt::ModalDriver previo = rt::setModalDriver([&](rt::Window* w) {
        auto* f = dynamic_cast<wp_basica*>(w);
        if (!f) {
            rt::close(w);
            return;
        }
        for (const auto& [col, valor] : v)
            f->dw_1->setItem(1, col, valor);
        t = std::chrono::steady_clock::now();
        f->pb_aceptar_clicked();
    });
    // The window is created from its class name, so main has to have registered the classes before
    // the benchmarks run.
    auto* w = dynamic_cast<wr_reporte_definido*>(rt::ClassRegistry::create(clase));
    rt::open(w);
    // Events posted by the open are run while the driver is still installed, so a form they bring
    // up is answered too. The driver refers to this function's locals and must be replaced before
    // returning.
    rt::test::processPosted();
    rt::setModalDriver(previo);
    // The count itself is discarded; asking for it makes the report lay out its pages before the
    // clock is read.
    w->dw_1->pageCount();
    const double s = segundos(t);
    g_figuras[nombre] = s;
    long total = 0;
    // Summed after the clock was read, so it costs the figure nothing. Rows count from 1, and with
    // no column named the loop ends at once and the total stays 0.
    for (long r = 1; !columna.isEmpty() && r <= w->dw_1->rowCount(); ++r)
        total += long(w->dw_1->getItem(r, columna).toLongLong());
    g_totales[nombre] = total;
    rt::close(w);
    return s;
}

// Whole calendar years, both ends included: fechas(2023, 2024) covers 1 January 2023 to 31
// December 2024. The keys are the column names of the form.
std::map<QString, rt::Value> fechas(int desde, int hasta) {
    return {{QStringLiteral("fecha_inicio"), rt::Value(QDate(desde, 1, 1))},
            {QStringLiteral("fecha_final"), rt::Value(QDate(hasta, 12, 31))}};
}

// The time the benchmark library reports covers the whole of correr, with the form's opening and
// the summing. The figure compared with the goal is the shorter one that correr records from
// Accept.
void BM_Matriz2024(benchmark::State& state) {
    for (auto _ : state)
        correr("all-company matrix 2024", QStringLiteral("wr_estadisticas_documentos_por_usuario"),
               fechas(2024, 2024), QStringLiteral("documentos"));
}

void BM_MatrizDosAnos(benchmark::State& state) {
    for (auto _ : state)
        correr("all-company matrix 2023-2024",
               QStringLiteral("wr_estadisticas_documentos_por_usuario"), fechas(2023, 2024),
               QStringLiteral("documentos"));
}

void BM_PorTipo(benchmark::State& state) {
    // Both period keys are looked up before the loop, so these queries stay out of the
    // measurement.
    const std::map<QString, rt::Value> v = {
        {QStringLiteral("periodo_inicio"), rt::Value(periodo(2023, 1))},
        {QStringLiteral("periodo_final"), rt::Value(periodo(2024, 12))}};
    for (auto _ : state)
        correr("per type 2023-2024", QStringLiteral("wr_estadisticas_x_tipo"), v,
               QStringLiteral("documentos"));
}

void BM_UltimoPeriodo(benchmark::State& state) {
    for (auto _ : state)
        correr("last-period list", QStringLiteral("wr_todaslasempresas_ultimoperiodo"), {});
}

// The books were written by one user with no moment of saving on the applications: three users
// and the hours of a working day, by the key, on the document's own date. The closed-month
// guard is told the whole books are being rewritten (a private copy).
bool repartirUsuarios(QString* error) {
    rt::Value puesto;
    // The context variable belongs to the transaction, so the updates below have to run in this
    // same one, with no commit in between.
    if (g_t->selectInto(QStringLiteral("select rdb$set_context('USER_TRANSACTION', "
                                       "'TVQ_EMPRESA_ENTERA', '*') from rdb$database"),
                        {}, {&puesto}) != 0) {
        *error = g_t->sqlErrText();
        return false;
    }
    // The last six digits of the key decide user and minute. A document key ending in 000100 gives
    // mod(100, 3) = 1, 'contador', and 480 + mod(3700, 540) = 940 minutes, 15:40. Minutes run from
    // 480 to 1019, so the moment stays on the document's own date and counts by year don't change.
    // Applications get 10:00 on the date of the document that applies them. The index statistics
    // come last, once its column has its new values.
    const char* sentencias[] = {
        "update documentos_contables set usuario = decode(mod(cast(right(id_documento_contable, "
        "6) as integer), 3), 0, 'admin', 1, 'contador', 'auxiliar'), fecha_de_operacion = "
        "dateadd(480 + mod(cast(right(id_documento_contable, 6) as integer) * 37, 540) minute "
        "to cast(fecha as timestamp))",
        "update aplicaciones a set usuario = decode(mod(cast(right(a.id_aplicacion, 6) as "
        "integer), 3), 0, 'contador', 1, 'auxiliar', 'admin'), fecha_de_operacion = (select "
        "dateadd(600 minute to cast(dc.fecha as timestamp)) from documentos_contables dc where "
        "dc.id_documento_contable = a.idf_documento_aplicacion)",
        "set statistics index ix_dc_fecha_operacion"};
    for (const char* s : sentencias) {
        rt::Statement st(*g_t);
        if (!st.prepare(QString::fromLatin1(s)) || st.execute() < 0) {
            *error = g_t->sqlErrText();
            g_t->rollback();
            return false;
        }
    }
    return g_t->commit();
}

// The statement alone, every row fetched: what the database's part of a run costs.
void soloSql(const char* nombre, const QString& clase, const QList<rt::Value>& args) {
    for (const auto& d : f_definiciones_de_reportes()) {
        if (d->clase != clase)
            continue;
        QString sql = d->sql;
        // Named parameters become positional: "between :fecha_inicio and :fecha_final" turns into
        // "between ? and ?". The values in args therefore have to follow the order of appearance
        // in the text, one for each appearance.
        sql.replace(QRegularExpression(QStringLiteral(":[a-z_]+")), QStringLiteral("?"));
        // The clock covers preparing, opening, fetching and closing; the rows are counted and
        // dropped.
        const auto t0 = std::chrono::steady_clock::now();
        rt::Cursor c(*g_t, sql);
        c.open(args);
        std::vector<rt::Value> fila;
        long n = 0;
        while (c.fetch(fila) == 0)
            ++n;
        c.close();
        std::printf("%s, the statement alone: %.3f s, %ld rows\n", nombre, segundos(t0), n);
    }
    g_t->commit();
}

void planes() {
    for (const auto& d : f_definiciones_de_reportes()) {
        // The matrix is matched by prefix, so classes whose names extend it are printed as well;
        // the other two must match exactly.
        if (!d->clase.startsWith(QLatin1String("wr_estadisticas_documentos_por_usuario")) &&
            d->clase != QLatin1String("wr_estadisticas_x_tipo") &&
            d->clase != QLatin1String("wr_todaslasempresas_ultimoperiodo"))
            continue;
        QString sql = d->sql;
        sql.replace(QRegularExpression(QStringLiteral(":[a-z_]+")), QStringLiteral("?"));
        rt::Statement st(*g_t);
        // Nothing is executed. If the statement does not prepare, the error text is printed in
        // place of the plan, and the loop goes on with the next report.
        st.prepare(sql);
        std::printf("plan %s: %s\n", qPrintable(d->clase),
                    st.isPrepared() ? qPrintable(st.plan().simplified())
                                    : qPrintable(g_t->sqlErrText()));
    }
    g_t->commit();
}

} // namespace

// The iteration count is fixed, so the library does not repeat a report until its timing settles:
// each one is opened three times.
BENCHMARK(BM_Matriz2024)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrizDosAnos)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PorTipo)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UltimoPeriodo)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    // The books are a private copy in this folder, so repartirUsuarios does not touch the cache.
    QTemporaryDir dir;
    g_t = librosComoConexionPrincipal(dir.path(), QStringLiteral("estadisticas.fdb"), &error);
    if (!g_t || !repartirUsuarios(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    companion_ui::register_classes();
    tvqwin01::register_classes();
    tvqwr02::register_classes();
    rt::test::ScriptedDialogs cajas;
    cajas.allow(QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Plans and bare statements come after the benchmarks, so that they don't warm the database
    // for the timed runs.
    planes();
    soloSql("all-company matrix 2024", QStringLiteral("wr_estadisticas_documentos_por_usuario"),
            {rt::Value(QDate(2024, 1, 1)), rt::Value(QDate(2024, 12, 31))});
    soloSql("all-company matrix 2023-2024",
            QStringLiteral("wr_estadisticas_documentos_por_usuario"),
            {rt::Value(QDate(2023, 1, 1)), rt::Value(QDate(2024, 12, 31))});
    // A half-open range, because the column holds a time of day: an upper bound of '2024-12-31'
    // would lose documents saved during that last day.
    const long d2024 = long(escalar(QStringLiteral("select count(*) from documentos_contables "
                                                   "where fecha_de_operacion >= '2024-01-01' "
                                                   "and fecha_de_operacion < '2025-01-01'"))
                                .toLongLong());
    // Counted by accounting period, not by date. Year and month join into one number, 2023 and 1
    // giving 202301, so a single range spans both years.
    const long porTipo = long(
        escalar(QStringLiteral("select count(*) from documentos_contables dc join "
                               "periodos_mensuales pm on pm.id_periodo_mensual = "
                               "dc.idf_periodo_mensual join periodos_anuales pa on "
                               "pa.id_periodo_anual = pm.idf_periodo_anual where pa.idf_empresa "
                               "= ? and cast(pa.ano as integer) * 100 + pm.correlativo between "
                               "202301 and 202412"),
                {rt::Value(gs_id_empresa)})
            .toLongLong());
    // No date filter is needed: the generator dates every document within 2023 and 2024.
    const long todos =
        long(escalar(QStringLiteral("select count(*) from documentos_contables")).toLongLong());
    struct Figura {
        const char* nombre;
        double meta;
        long esperado; // -1: not compared
    };
    for (const Figura& f :
         {Figura{"all-company matrix 2024", 1.0, d2024},
          Figura{"all-company matrix 2023-2024", 1.5, todos}, Figura{"per type 2023-2024", 0.5, porTipo},
          Figura{"last-period list", 0.2, -1}}) {
        std::printf("%s: %.3f s (goal <= %g s)", f.nombre, g_figuras[f.nombre], f.meta);
        if (f.esperado >= 0)
            std::printf("; %ld documents counted, %ld in the books", g_totales[f.nombre],
                        f.esperado);
        std::printf("\n");
    }
    // Closed here because a global would otherwise be destroyed after main, when the application
    // object and the folder holding the database are already gone.
    g_t.reset();
    return 0;
}
