// The copy of another document as the user waits on it: a stored 2,000-line document copied
// with its header into an empty journal, from the answer to the last line shown.
// Goal: 500 ms.

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include "companion/core/demo_database.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "documents/w_documentos_contables.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "libs/tvqwin02/register_classes.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/test/temp_database.h"
#include "runtime/ui/window.h"

namespace {

// Times copying a stored 2,000-line document through the journal window, and separately the
// reading of its lines, to show how much of the wait is the database's. main loads demonstration
// books into a temporary database, stores the source document and points this shared state at its
// own local objects, which therefore must outlive the benchmarks. The window's questions are
// answered by handlers and queued replies, so the copy runs without a user. Both benchmarks leave
// their average in milliseconds here and main prints it at the end.
struct Entorno {
    rt::test::TempDatabase* db = nullptr;
    rt::test::ResponseHandlers* respuestas = nullptr;
    rt::test::ScriptedDialogs* cajas = nullptr;
    QString periodo, tipo, origen;
    double msCopia = 0, msLectura = 0;
} e;

// Reads one value as text. The blanks that fill up a char column are cut, so that keys and formats
// can be bound and used as they are.
QString uno(const QString& sql, const QList<rt::Value>& p) {
    rt::Value v;
    e.db->transaction().selectInto(sql, p, {&v});
    return v.toString().trimmed();
}

// A stored PD document of n lines over the detail accounts, balanced, value 1,000.00.
QString documentoDe(int lineas) {
    rt::Transaction& t = e.db->transaction();
    // The key is taken first, because each line refers to its document by it.
    const QString id = f_nueva_llave(&t);
    t.execute(QStringLiteral("insert into documentos_contables (id_documento_contable, "
                             "idf_documento, idf_periodo_mensual, fecha, descripcion, valor, nit) "
                             "values (?, ?, ?, ?, 'Origen', 1000, '111-1')"),
              {id, e.tipo, e.periodo, QDate(2024, 7, 15)});
    QStringList cuentas;
    {
        // The accounts are read through a data store defined in place by its text: the query, its
        // argument e and its one column. Only accounts with use "D" of the current company are
        // taken, in code order, so the same books give the same lines.
        rt::DataStore ds;
        ds.create(QStringLiteral(
            "style: grid\nsql: \"select id_cuenta_contable from cuentas_contables "
            "where idf_empresa = :e and uso_de_la_cuenta = 'D' order by cuenta\"\narguments:\n"
            "  - {name: e, type: string}\ncolumns:\n  - {name: id_cuenta_contable, type: "
            "char(20)}\n"));
        ds.setTransObject(&t);
        ds.retrieve({rt::Value(gs_id_empresa)});
        // Data store rows and columns count from 1, while the list filled here counts from 0.
        for (long i = 1; i <= ds.rowCount(); ++i)
            cuentas << ds.getItem(i, 1).toString().trimmed();
    }
    for (int i = 0; i < lineas; ++i) {
        // The amount is a whole number of hundredths, so no rounding comes in: i = 0 gives 1234.57
        // and i = 1 gives 1234.58. Each line has its own amount.
        const rt::Decimal monto = rt::Decimal::fromMantissa(123457 + i, 2);
        // Even lines go to debe and odd ones to haber, with zero in the other column. cantidad
        // carries the same amount, negative for haber.
        const bool debe = i % 2 == 0;
        // The accounts are used in turn and start over at the end of the list, so there must be at
        // least one. The time mark ends in the line's number filled to seven digits, which makes
        // its text order the line order: i = 12 gives 2407150000012.000.
        t.execute(QStringLiteral("insert into detalles_de_diario (id_detalle_de_diario, "
                                 "idf_documento_contable, idf_cuenta_contable, descripcion, debe, "
                                 "haber, cantidad, marca_de_tiempo) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {f_nueva_llave(&t), id, cuentas[i % cuentas.size()],
                   QStringLiteral("Línea %1").arg(i + 1), debe ? monto : rt::Decimal(),
                   debe ? rt::Decimal() : monto, debe ? monto : -monto,
                   QStringLiteral("240715%1.000").arg(i, 7, 10, QLatin1Char('0'))});
    }
    // Committed before any measurement, so the copy reads a stored document and the inserts are
    // not part of its time.
    t.commit();
    return id;
}

// The three selection windows are closed at once with the period, the type and the source document
// prepared by main, however often they come up during the iterations.
void BM_Copia2000(benchmark::State& state) {
    e.respuestas->always(QStringLiteral("w_seleccion_periodo_de_trabajo"),
                         [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(e.periodo)); });
    e.respuestas->always(QStringLiteral("w_seleccion_tipo_de_documento"),
                         [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(e.tipo)); });
    e.respuestas->always(QStringLiteral("w_seleccion_de_documento"),
                         [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(e.origen)); });
    rt::WindowPtr var;
    // The window is opened with no parameter: the message's text is emptied first so that nothing
    // left in it is taken for one.
    rt::message().stringParm = QString();
    rt::open(var, QStringLiteral("w_documentos_contables"));
    // Lets the work posted by the open finish before the first iteration.
    rt::test::processPosted();
    auto* w = dynamic_cast<w_documentos_contables*>(var.data());
    if (!w) {
        state.SkipWithError("no se abrió la ventana");
        return;
    }
    double total = 0;
    long veces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration starts from an empty journal and a new document, with the clock stopped,
        // so no copy adds to the lines of the one before.
        w->dw_2->reset();
        w->triggerEvent(QStringLiteral("ue_nuevo"));
        rt::test::processPosted();
        // Queued in each iteration just before the copy, which asks about the header while it
        // runs. Answer 1 makes the header part of the measured work.
        e.cajas->answer(QStringLiteral("¿Desea copiar el encabezado del documento?"), 1);
        state.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        // The measured stretch takes in the event, the work it posts and the pending Qt events, so
        // the time ends when the lines are shown and not when they are merely read.
        w->triggerEvent(QStringLiteral("ue_copiar"));
        rt::test::processPosted();
        QApplication::processEvents();
        total += reloj.nsecsElapsed() / 1e6;
        ++veces;
        state.PauseTiming();
        // Checked with the clock stopped. A copy with fewer lines would look fast, so it is marked
        // as an error.
        if (w->dw_2->rowCount() != 2000)
            state.SkipWithError("no se copiaron las 2000 líneas");
        w->dw_2->reset();
        state.ResumeTiming();
    }
    // The average over the iterations, or 0 when none ran, which avoids dividing by zero.
    e.msCopia = veces ? total / veces : 0;
    rt::test::closeAllWindows();
}

// The read of the source lines alone, the part of the copy the database answers.
void BM_Lectura2000(benchmark::State& state) {
    // A new data store is made in every iteration, so its creation and definition are in the time
    // along with the query. The row count is checked because a short read would give a figure that
    // cannot be set against the copy's.
    double total = 0;
    long veces = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        rt::DataStore ds;
        ds.setDataObject(QStringLiteral("d_copia_de_detalles_contables"));
        ds.setTransObject(&e.db->transaction());
        if (ds.retrieve({rt::Value(e.origen)}) != 2000)
            state.SkipWithError("no se leyeron las 2000 líneas");
        total += reloj.nsecsElapsed() / 1e6;
        ++veces;
    }
    e.msLectura = veces ? total / veces : 0;
}

} // namespace

int main(int argc, char** argv) {
    // Set before the application object is built, as Qt chooses its platform there; no screen is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    companion_ui::register_classes();
    tvqwin01::register_classes();
    tvqwin02::register_classes();
    // Declared ahead of the dialogs and handlers, so it is destroyed after them. The shared state
    // and the connection below both refer to it.
    rt::test::TempDatabase db(schemaFolder());
    QString error;
    if (!db.isValid() || !loadDemoBooks(db.transaction(), demoBooksFolder(), &error)) {
        std::fprintf(stderr, "bench_plantillas: sin libros de demostración: %s\n",
                     qPrintable(error + db.error()));
        return 1;
    }
    db.transaction().commit();
    e.db = &db;
    // The windows and functions under test get their transaction from here. It is already
    // connected, so connecting just answers 1.
    ConexionPrincipal c;
    c.transaccion = [&db] { return &db.transaction(); };
    c.conectar = [](const QString&) { return 1; };
    c.ultimo_mensaje = [] { return QString(); };
    f_asignar_conexion_principal(c);
    gs_usuario = QStringLiteral("admin");
    // The globals are filled in this order because the account format, the period and the document
    // type are all looked up with the company's key.
    gs_id_empresa = uno(QStringLiteral("select id_empresa from empresas where nit = '5829417-1'"), {});
    gs_formato_cuenta = uno(QStringLiteral("select formato_cuenta from empresas where id_empresa = ?"),
                            {rt::Value(gs_id_empresa)});
    // July 2024, the month in which the source document's date falls.
    e.periodo = uno(QStringLiteral("select pm.id_periodo_mensual from periodos_mensuales pm "
                                   "join periodos_anuales pa on pa.id_periodo_anual = "
                                   "pm.idf_periodo_anual where pa.idf_empresa = ? and "
                                   "pa.ano = '2024' and pm.correlativo = 7"),
                    {rt::Value(gs_id_empresa)});
    e.tipo = uno(QStringLiteral("select id_documento from documentos where idf_empresa = ? and "
                                "abreviatura = 'PD'"),
                 {rt::Value(gs_id_empresa)});
    db.transaction().commit();
    // The 2,000 here is the count both benchmarks check for, so the three have to change together.
    e.origen = documentoDe(2000);

    rt::test::ScriptedDialogs cajas;
    rt::test::ResponseHandlers respuestas;
    e.cajas = &cajas;
    e.respuestas = &respuestas;
    cajas.allow(QString());
    // Registered at run time, after everything they use is ready. Five iterations keep the run
    // short and still give an average.
    benchmark::RegisterBenchmark("copia_2000_lineas", BM_Copia2000)->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lectura_2000_lineas", BM_Lectura2000)->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("copy of 2,000 lines, answer to last line shown: %.2f ms  (goal <= 500)\n",
                e.msCopia);
    std::printf("read of the 2,000 source lines: %.2f ms\n", e.msLectura);
    // The connection set above holds a reference to the local database, so it is replaced by an
    // empty one before that database is destroyed.
    f_asignar_conexion_principal(ConexionPrincipal{});
    return 0;
}
