// Month closing, reopening and renumbering on the large books (about 1M journal lines, four
// companies, 2023 and January-June 2024 closed), through the windows as a user runs them, every
// question answered Yes by the scripted dialog service. Goals: close month <= 0.5 s, close six
// months <= 2.5 s, reclose all <= 8 s, renumber month <= 1 s; stored rows wrong and stored rows
// in open months 0, counted month by month by statements that do not share the window's.
//
// The books are generated once into <build>/bench_cache and copied, so the cache stays as made.

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/gen/libros_grandes.h"
#include "companion/core/globals.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "periods/w_proceso_abrir_cerrar_periodos.h"
#include "periods/w_proceso_renumerar_periodo_mensual.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"

namespace {

// Times closing, reopening and renumbering by driving two real windows with dialog answers queued
// in advance, then audits the stored balances with separate SQL. main opens a copy of the books,
// fills this shared state and opens the closing window, which stays open for the whole run because
// the benchmarks act on its period list. The benchmarks run in registration order and each starts
// from the periods as the one before left them. Their seconds are kept here and printed after the
// audit, once the window is closed and the connection dropped.
struct Estado {
    QString libros;
    std::unique_ptr<rt::Transaction> t;
    std::unique_ptr<rt::test::ScriptedDialogs> dialogos;
    std::unique_ptr<rt::test::ResponseHandlers> respuestas;
    // A QPointer turns null by itself when the window is destroyed, so main can test it after the
    // open.
    QPointer<w_proceso_abrir_cerrar_periodos> cierre;
    // Seconds. A value still at -1 in the final print means that benchmark did not run, for
    // example because a filter on the command line left it out.
    double cerrarMes = -1, cerrarSeis = -1, recerrarTodo = -1, renumerar = -1;
    long long renumerados = 0, documentosRenumerados = 0;
} g;

// Reads one value and gives a null Value when the select fails. It commits afterwards so that no
// read stays open between measurements, which also commits whatever was pending on the shared
// transaction: call it only when nothing may still need a rollback.
rt::Value escalar(const QString& sql, const QList<rt::Value>& params = {}) {
    rt::Value v;
    if (g.t->selectInto(sql, params, {&v}) != 0)
        v = rt::Value();
    g.t->commit();
    return v;
}

// Row of a month in the period list: 2023 holds rows 1 to 13, 2024 rows 14 to 26.
long fila(int ano, int correlativo) {
    // Each year takes 13 rows, since correlativo runs to 13. July 2024 is (2024 - 2023) * 13 + 7 =
    // 20 and December 2024 is 25, so the thirteenth period of 2024 is row 26.
    return (ano - 2023) * 13 + correlativo;
}

// Runs the action once and returns its wall time in seconds. The clock is monotonic, and
// nanoseconds / 1e9 keeps fractions far below the goals.
double cronometrar(const std::function<void()>& accion) {
    QElapsedTimer reloj;
    reloj.start();
    accion();
    return reloj.nsecsElapsed() / 1e9;
}

// Closes through row r and returns the seconds of the window's event alone. The answers are queued
// before the event because the dialogs come up inside it, where nothing else could answer them.
double cerrarHasta(long r) {
    auto* w = g.cierre.data();
    w->dw_1->setRow(r);
    g.dialogos->answer(QStringLiteral("Cerrar el periodo..."), 1);
    // The second question is scripted only when the row before is still open ("S"), the case of
    // closing several months at once. Row 1 has no row before it, so r > 1 has to be tested before
    // r - 1 is read.
    if (r > 1 && w->dw_1->store().getItemString(r - 1, QStringLiteral("periodo_abierto"))
                         .toString() == QLatin1String("S"))
        g.dialogos->answer(QStringLiteral("Problema..."), 1);
    return cronometrar([w] { w->triggerEvent(QStringLiteral("ue_Cambiar")); });
}

// Opens the month at row r again, untimed. It expects that month to be closed, since the one
// answer it queues belongs to the question about opening; the same event serves both directions.
void abrirDesde(long r) {
    auto* w = g.cierre.data();
    w->dw_1->setRow(r);
    g.dialogos->answer(QStringLiteral("Abrir un mes para operación..."), 1);
    w->triggerEvent(QStringLiteral("ue_Cambiar"));
}

// Closes July 2024, with June already closed in the generated books. It can run only once: a
// second pass would find July closed and the event would no longer be a closing.
void BM_CerrarMes(benchmark::State& state) {
    for (auto _ : state) {
        g.cerrarMes = cerrarHasta(fila(2024, 7));
        state.SetIterationTime(g.cerrarMes);
    }
}

// July was left closed by the benchmark before, so it is opened first, outside the measured time.
// Closing at December then spans rows 20 to 25, six months, and the row before December being open
// brings the second question.
void BM_CerrarSeisMeses(benchmark::State& state) {
    for (auto _ : state) {
        abrirDesde(fila(2024, 7));
        g.cerrarSeis = cerrarHasta(fila(2024, 12));
        state.SetIterationTime(g.cerrarSeis);
    }
}

// Opens from the first row, January 2023, and closes at row 25, so the measured closing spans 25
// periods over both years. Only the closing goes into the reported time.
void BM_RecerrarTodo(benchmark::State& state) {
    for (auto _ : state) {
        abrirDesde(1);
        g.recerrarTodo = cerrarHasta(fila(2024, 12));
        state.SetIterationTime(g.recerrarTodo);
    }
}

void BM_RenumerarMes(benchmark::State& state) {
    for (auto _ : state) {
        // A closed month is never renumbered: July is opened again first, untimed.
        abrirDesde(fila(2024, 7));
        // The month's key is read from the list, because the updates, the scripted selection and
        // the final count must all mean the same month.
        const QString julio =
            g.cierre->dw_1->store().getItemString(fila(2024, 7), "id_periodo_mensual").toString();
        // As if its first document had been deleted: every number moves down by one. The
        // generated month is numbered 1..n already, and a renumbering that changes nothing
        // writes nothing.
        for (const char* paso : {"update documentos_contables set secuencia = -secuencia - 1 "
                                 "where idf_periodo_mensual = ? and secuencia > 0",
                                 "update documentos_contables set secuencia = -secuencia "
                                 "where idf_periodo_mensual = ? and secuencia < 0"})
            if (g.t->execute(QString::fromLatin1(paso), {julio}) != 0) {
                // The benchmark is marked as failed and the half-made shift is undone, so the
                // audit does not read documents with negative numbers.
                state.SkipWithError(qPrintable(g.t->sqlErrText()));
                g.t->rollback();
                return;
            }
        g.t->commit();
        // The renumbering window asks for its month through a selection window. This handler must
        // be in place before the open, and it closes the selection with July as a user's choice
        // would.
        g.respuestas->on(QStringLiteral("w_seleccion_periodo_mensual"), [julio](rt::Window* v) {
            rt::closeWithReturn(v, rt::Value(julio));
        });
        rt::WindowPtr var;
        rt::open(var, QStringLiteral("w_proceso_renumerar_periodo_mensual"));
        // Runs the events posted by the open, so the window has finished its start before it is
        // used and its loading stays out of the time.
        rt::test::processPosted();
        auto* w = static_cast<w_proceso_renumerar_periodo_mensual*>(var.data());
        // Both confirmations are queued ahead, as wf_renumerar asks them while it runs.
        g.dialogos->answer(QStringLiteral("Alerta"), 1).answer(QStringLiteral("Confirme"), 1);
        g.renumerar = cronometrar([w] { w->wf_renumerar(); });
        state.SetIterationTime(g.renumerar);
        state.counters["documentos"] = double(w->dw_1->rowCount());
        // Counts the documents whose number lies in 1..n, n being the rows the window shows. With
        // 500 documents left at 2..501 by the shift, a renumbering that did nothing would give 499
        // of 500, so the printed pair shows whether the numbers really moved down.
        g.renumerados = escalar(QStringLiteral("select count(*) from documentos_contables "
                                               "where idf_periodo_mensual = ? and secuencia "
                                               "between 1 and ?"),
                                {julio, qint64(w->dw_1->rowCount())})
                            .toLongLong();
        g.documentosRenumerados = w->dw_1->rowCount();
        rt::close(w);
    }
}

// Rows wrong, read month by month through each closed month's documents (their lines found by
// document, so no statement reads the lines of the whole file): a stored row whose debe or
// haber is not its month's lines, or whose saldo less the month before's is not debe less
// haber; a closed month missing the row of an account its lines move or the month before
// carried. Its own statements, none shared with the windows.
struct Fila {
    // The figures of one account in one month. saldo is the running balance, so it is compared
    // through its change from the month before and not by itself.
    rt::Decimal debe, haber, saldo;
};
using Filas = std::map<QString, Fila>;

// Null counts as zero: SQL's sum over nothing but nulls is null, and a stored column may be null
// too.
rt::Decimal decimal(const rt::Value& v) {
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

// Reads one month's stored rows into a map by account. The caller prepares the statement once and
// it is opened again with another key for each month, so it has to be closed here before the next
// use. A failed open gives an empty map, the same as a month without rows.
Filas guardadas(rt::Statement& st, const QString& mes) {
    Filas filas;
    std::vector<rt::Value> r;
    if (st.open({rt::Value(mes)}) != 0)
        return filas;
    while (st.fetch(r) == 0)
        filas[r[0].toString()] = Fila{decimal(r[1]), decimal(r[2]), decimal(r[3])};
    st.close();
    return filas;
}

// Returns the number of failed checks over all companies, or -1 when the list of months or a
// month's movement cannot be read. The order by company, year and correlativo matters: it makes
// the entry before a month its predecessor, also across the turn of the year.
long long filasMal() {
    rt::Statement meses(*g.t, QStringLiteral("select pa.idf_empresa, pm.id_periodo_mensual, "
                                             "pm.periodo_abierto from periodos_mensuales pm "
                                             "join periodos_anuales pa "
                                             "on pa.id_periodo_anual = pm.idf_periodo_anual "
                                             "order by pa.idf_empresa, pa.ano, pm.correlativo"));
    // Grouped by an expression, so no index on the account is walked for the grouping.
    rt::Statement movimiento(
        *g.t, QStringLiteral("select dd.idf_cuenta_contable || '', sum(dd.debe), sum(dd.haber) "
                             "from documentos_contables dc join detalles_de_diario dd "
                             "on dd.idf_documento_contable = dc.id_documento_contable "
                             "where dc.idf_periodo_mensual = ? "
                             "and dd.idf_cuenta_contable is not null group by 1"));
    rt::Statement saldos(*g.t, QStringLiteral("select idf_cuenta_contable, debe, haber, saldo "
                                              "from saldos_mensuales "
                                              "where idf_periodo_mensual = ?"));
    // The months are copied into a list first, because checking a month needs its neighbour's key
    // as well as its own.
    struct Mes {
        QString empresa, id, abierto;
    };
    std::vector<Mes> lista;
    std::vector<rt::Value> r;
    if (meses.open() != 0)
        return -1;
    while (meses.fetch(r) == 0)
        lista.push_back({r[0].toString(), r[1].toString(), r[2].toString().trimmed()});
    meses.close();

    long long mal = 0;
    for (size_t i = 0; i < lista.size(); ++i) {
        // Only months marked "N" are checked here; rows stored in the other months are counted by
        // a separate query in main.
        if (lista[i].abierto != QLatin1String("N"))
            continue;
        // The first month of each company has no predecessor. Its earlier balances are then taken
        // as zero, and the last month of the company before it in the list is not mistaken for
        // one.
        const bool hayAnterior = i > 0 && lista[i - 1].empresa == lista[i].empresa;
        const Filas anterior = hayAnterior ? guardadas(saldos, lista[i - 1].id) : Filas();
        const Filas filas = guardadas(saldos, lista[i].id);
        std::map<QString, std::pair<rt::Decimal, rt::Decimal>> mov;
        if (movimiento.open({rt::Value(lista[i].id)}) != 0)
            return -1;
        while (movimiento.fetch(r) == 0)
            mov[r[0].toString()] = {decimal(r[1]), decimal(r[2])};
        movimiento.close();
        // Each stored row is checked against the lines. An account with no lines must have zero
        // debe and haber, and the change of saldo must equal debe less haber: with 100 before,
        // debe 30 and haber 50, the stored saldo must be 80, since 80 - 100 = 30 - 50 = -20. A
        // subtraction that gives no result counts as wrong.
        for (const auto& [cuenta, f] : filas) {
            const auto m = mov.find(cuenta);
            const rt::Decimal d = m == mov.end() ? rt::Decimal() : m->second.first;
            const rt::Decimal h = m == mov.end() ? rt::Decimal() : m->second.second;
            const auto p = anterior.find(cuenta);
            const rt::Decimal previo = p == anterior.end() ? rt::Decimal() : p->second.saldo;
            const auto paso = f.saldo.sub(previo);
            const auto neto = f.debe.sub(f.haber);
            if (f.debe != d || f.haber != h || !paso || !neto || *paso != *neto)
                ++mal;
        }
        // The other direction: accounts that should have a row and have none, which the loop above
        // cannot see. An account that both moved and was carried over adds one in each of the two
        // loops, so the total counts failed checks and not accounts.
        for (const auto& [cuenta, m] : mov)
            if (!filas.count(cuenta))
                ++mal;
        for (const auto& [cuenta, p] : anterior)
            if (!filas.count(cuenta))
                ++mal;
    }
    g.t->commit();
    return mal;
}

// Prints how the database would run the grouped movement query. PLANONLY makes isql prepare the
// statement and show its plan without running it, so the literal key need not exist. main calls
// this after disconnecting, so that the tool opens the file with no connection of this program on
// it.
void plan(const QString& libros) {
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                            libros});
    if (!isql.waitForStarted(10000)) {
        std::printf("movement statement plan: isql-fb did not start\n");
        return;
    }
    isql.write("SET PLANONLY ON;\n"
               "select idf_cuenta_contable, sum(debe), sum(haber) from movimientos_de_cuentas "
               "where idf_periodo_mensual = '1' group by idf_cuenta_contable;\n");
    // Ends the tool's input so that it exits. Without this it would wait for more statements and
    // the next line would use up its 60 seconds.
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    for (const QByteArray& linea : isql.readAll().split('\n'))
        if (linea.contains("PLAN"))
            std::printf("movement statement plan: %s\n", linea.trimmed().constData());
}

} // namespace

// The four run in this order, which they depend on. One iteration each, because every run changes
// the periods, and manual time, so that the reopening and the preparation are left out of the
// reported figure.
BENCHMARK(BM_CerrarMes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CerrarSeisMeses)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecerrarTodo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumerarMes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so this comes first. A platform
    // already set in the environment is kept, which lets the windows be watched on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    // The benchmarks write to the books, so they get a copy in a temporary folder that is removed
    // when main returns.
    g.libros = copiaDeLibrosGrandes(dir.path(), QStringLiteral("periodos.fdb"), &error);
    if (g.libros.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The windows are opened by class name further down, so their classes have to be registered
    // before the first open.
    companion_ui::register_classes();
    tvqwin01::register_classes();
    g.t = std::make_unique<rt::Transaction>();
    if (!g.t->connect(parametrosDeLibros(g.libros))) {
        std::fprintf(stderr, "%s\n", qPrintable(g.t->sqlErrText()));
        return 1;
    }
    // Hands the program's windows the transaction opened above. Connecting simply answers 1,
    // because the connection already exists.
    ConexionPrincipal c;
    c.transaccion = [] { return g.t.get(); };
    c.conectar = [](const QString&) { return 1; };
    c.ultimo_mensaje = [] { return QString(); };
    f_asignar_conexion_principal(c);
    gs_usuario = QStringLiteral("admin");
    // One company is enough for the timing, and the lowest key picks the same one each time for
    // the same books. The audit later covers all of them.
    gs_id_empresa =
        escalar(QStringLiteral("select min(idf_empresa) from periodos_anuales")).toString();
    // Both must exist before a window is opened, so that whatever it asks finds an answer.
    g.dialogos = std::make_unique<rt::test::ScriptedDialogs>();
    g.respuestas = std::make_unique<rt::test::ResponseHandlers>();
    rt::WindowPtr var;
    rt::open(var, QStringLiteral("w_proceso_abrir_cerrar_periodos"));
    g.cierre = static_cast<w_proceso_abrir_cerrar_periodos*>(var.data());
    // The row arithmetic of fila needs two full years of 13 periods. With a shorter list the
    // benchmarks would act on the wrong month or on none.
    if (!g.cierre || g.cierre->dw_1->rowCount() < 26) {
        std::fprintf(stderr, "La lista de periodos no tiene los 26 periodos esperados\n");
        return 1;
    }
    const long long lineas =
        escalar(QStringLiteral("select count(*) from detalles_de_diario dd "
                               "join documentos_contables dc "
                               "on dc.id_documento_contable = dd.idf_documento_contable "
                               "where dc.idf_periodo_mensual = ?"),
                {g.cierre->dw_1->store().getItemString(fila(2024, 7), "id_periodo_mensual")})
            .toLongLong();
    std::printf("July 2024 of the company: %lld lines\n", lineas);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The audit starts after the last benchmark, so it sees the result of all the closings. By
    // then July 2024 has been opened again for the renumbering and is not among the months
    // checked.
    QElapsedTimer verificacion;
    verificacion.start();
    const long long mal = filasMal();
    const double segundosVerificacion = verificacion.nsecsElapsed() / 1e9;
    // "is distinct from" also takes in a null mark, which a plain <> would leave out, so a month
    // with no mark counts as open.
    const long long abiertos =
        escalar(QStringLiteral("select count(*) from saldos_mensuales s "
                               "join periodos_mensuales pm "
                               "on pm.id_periodo_mensual = s.idf_periodo_mensual "
                               "where pm.periodo_abierto is distinct from 'N'"))
            .toLongLong();
    // The window works over this transaction, so it is closed before the disconnect.
    rt::close(g.cierre.data());
    g.t->disconnect();
    plan(g.libros);
    std::printf("close month: %.3f s (goal <= 0.5)\n", g.cerrarMes);
    std::printf("close six months: %.3f s (goal <= 2.5)\n", g.cerrarSeis);
    std::printf("reclose all: %.3f s (goal <= 8)\n", g.recerrarTodo);
    std::printf("renumber month: %.3f s (goal <= 1); %lld of %lld documents numbered 1..n\n",
                g.renumerar, g.renumerados, g.documentosRenumerados);
    std::printf("stored rows wrong: %lld (checked in %.1f s)\n", mal, segundosVerificacion);
    std::printf("stored rows in open months: %lld\n", abiertos);
    return 0;
}
