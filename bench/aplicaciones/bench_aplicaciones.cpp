// The application lists where users wait on them: F2 for a customer with 5,000 base documents
// (the chooser listed with open amounts; goal 0.5 s), the fill of the chosen document (5 ms),
// and typing an amount and F5 on a 500-row list against a 5-row list (10 ms each, within 2x).
// The large books of bench/gen are copied from <build>/bench_cache; the customer with the most
// invoices is given more in the copy until it has 5,000.

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/gen/libros_grandes.h"
#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"
#include "dialogs/w_seleccion_documento_cxx.h"
#include "documents/w_documentos_contables.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "libs/tvqwin02/register_classes.h"
#include "runtime/core/decimal.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/key_state.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/keys.h"

namespace {

// Carries the inputs and results that main and the registered benchmark functions share, since
// those functions receive nothing but the library's state. main fills the path, period, document
// type, customer and count before the run; BM_F2 then leaves the number listed and the key of the
// chosen document, which BM_Llenar and llenarLista read. The ms fields hold averages per iteration
// in milliseconds and stay 0 for a benchmark that did not run.
struct Entorno {
    QString libros;
    QString periodo;
    QString tipoRecibo;
    QString nit;
    long documentosDelCliente = 0;
    long listados = 0;
    QString elegido;
    double msF2 = 0, msLlenar = 0, msMonto5 = 0, msMonto500 = 0, msF5_5 = 0, msF5_500 = 0;
} e;

// Points to the handlers object on main's stack, which owns it; it must be set before
// RunSpecifiedBenchmarks, because BM_F2 dereferences it without a check.
rt::test::ResponseHandlers* respuestas = nullptr;
// Becomes null by itself if the window is destroyed, which is why main can test it before closing
// the window at the end.
QPointer<w_documentos_contables> ventana;

// Turns a total in nanoseconds into an average in milliseconds: 25,000,000 ns over 5 runs gives
// 5.0. Zero runs give 0.0 instead of a division by zero.
double ms(qint64 ns, int veces) { return veces ? double(ns) / 1e6 / veces : 0.0; }

// Keeps its own stopwatch around the key press alone, so that placing the cursor and running
// posted events stay out of msF2; the library's own figure covers the whole loop body.
void BM_F2(benchmark::State& state) {
    // The chooser needs an answer in every iteration, so the handler stands in for the user: it
    // notes how many documents were listed, goes to the last one and accepts it.
    respuestas->always(QStringLiteral("w_seleccion_documento_cxx"), [](rt::Window* v) {
        auto* s = static_cast<w_seleccion_documento_cxx*>(v);
        e.listados = s->dw_1->rowCount();
        // Rows count from 1, so the row count is also the number of the last row.
        s->dw_1->setRow(e.listados);
        s->wf_aceptar();
    });
    rt::DataWindow* dw = ventana->dw_cxx_1;
    qint64 total = 0;
    int veces = 0;
    for (auto _ : state) {
        // Row and column are set again in each iteration, so every F2 starts from the document
        // number of row 1 wherever the previous choice left the cursor.
        dw->setRow(1);
        dw->setColumn(QStringLiteral("serie_y_numero"));
        QElapsedTimer t;
        t.start();
        // The key codes of the function keys are consecutive, so F1 + 1 is F2; teclear uses F1 + 4
        // for F5 in the same way.
        rt::test::keyClick(dw->widget(), rt::vk::F1 + 1);
        total += t.nsecsElapsed();
        ++veces;
        // Work that the choice posted runs here, after the time has been taken, and so does not
        // spill into the next iteration's measurement.
        rt::test::processPosted();
    }
    // Reads back the key that the accepted choice left in row 1; the later benchmarks depend on
    // it, so this one has to run before them.
    e.elegido = dw->getItem(1, QStringLiteral("idf_documento_aplicado")).toString().trimmed();
    e.msF2 = ms(total, veces);
}

void BM_Llenar(benchmark::State& state) {
    qint64 total = 0;
    int veces = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Calls the window's fill directly with the key chosen in BM_F2, without chooser or key
        // press, so the time is that of filling alone.
        ventana->wf_aplicar_documento_cxx_1(e.elegido);
        total += t.nsecsElapsed();
        ++veces;
    }
    e.msLlenar = ms(total, veces);
}

// A list of n filled rows; the last one current in `cantidad_aplicacion`.
void llenarLista(long n) {
    rt::DataWindow* dw = ventana->dw_cxx_1;
    // Empties the list first, so that the row count is exactly n whatever the previous benchmark
    // left in it.
    dw->reset();
    for (long i = 0; i < n; ++i) {
        // The event returns the number of the row it added, and the values below go to that row
        // rather than to an assumed position.
        const long f = dw->triggerEvent(QStringLiteral("ue_agregar_fila")).toInt();
        // All rows carry the same document and amounts; the list is there for its length, so that
        // 5 and 500 rows differ in nothing else.
        dw->setItem(f, QStringLiteral("idf_documento_aplicado"), rt::Value(e.elegido));
        dw->setItem(f, QStringLiteral("aplicado_valor"), rt::Value(rt::Decimal(100)));
        dw->setItem(f, QStringLiteral("cantidad_aplicacion"), rt::Value(rt::Decimal(10)));
        dw->setItem(f, QStringLiteral("valor"), rt::Value(rt::Decimal(10)));
    }
    // Events posted while the rows were added run now, before the cursor is placed and before
    // teclear starts its clock.
    rt::test::processPosted();
    dw->setRow(n);
    dw->setColumn(QStringLiteral("cantidad_aplicacion"));
}

// Measures two actions per iteration with separate totals: the amount's change event and then F5,
// both on the last of `filas` rows. The averages go out through the two pointers, so the same code
// serves the short and the long list.
void teclear(benchmark::State& state, long filas, double* monto, double* f5) {
    llenarLista(filas);
    rt::DataWindow* dw = ventana->dw_cxx_1;
    qint64 tMonto = 0, tF5 = 0;
    int veces = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The event is fired directly with row, column and the typed text, as its arguments; the
        // time therefore covers the handling of the change and not the keystrokes in an editor.
        dw->triggerEvent(QStringLiteral("itemchanged"),
                         {rt::Value(qint64(filas)), rt::Value(QStringLiteral("cantidad_aplicacion")),
                          rt::Value(QStringLiteral("12.50"))});
        tMonto += t.nsecsElapsed();
        // Restarting here keeps the time of the change event out of F5's total.
        t.restart();
        rt::test::keyClick(dw->widget(), rt::vk::F1 + 4);
        tF5 += t.nsecsElapsed();
        ++veces;
    }
    *monto = ms(tMonto, veces);
    *f5 = ms(tF5, veces);
}

// The 5-row list is the base of the ratio that main prints; the 500-row run below is divided by it
// to show whether the cost grows with the length of the list.
void BM_Teclear5(benchmark::State& s) { teclear(s, 5, &e.msMonto5, &e.msF5_5); }
void BM_Teclear500(benchmark::State& s) { teclear(s, 500, &e.msMonto500, &e.msF5_500); }

// Returns 1 so that main can report a failed preparation and leave with that exit code in one
// statement.
int fallo(const QString& texto) {
    std::fprintf(stderr, "bench_aplicaciones: %s\n", qPrintable(texto));
    return 1;
}

// The chooser's statement plan, as isql shows it.
void plan() {
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                            e.libros});
    // Without isql the plan is left out and the measured figures are still printed.
    if (!isql.waitForStarted(10000)) {
        std::printf("chooser plan: isql-fb did not start\n");
        return;
    }
    // With PLANONLY on, isql prepares the statement and shows its plan without running it, so the
    // '1' keys need not match any company or customer.
    isql.write("SET PLANONLY ON;\n"
               "select dc.id_documento_contable, dc.valor - coalesce((select sum(a.cantidad_aplicacion) "
               "from aplicaciones a join documentos_contables m "
               "on m.id_documento_contable = a.idf_documento_aplicacion "
               "where a.idf_documento_aplicado = dc.id_documento_contable "
               "and m.estado_del_documento = '1'), 0) "
               "from documentos_contables dc join documentos t on t.id_documento = dc.idf_documento "
               "where dc.idf_empresa = '1' and dc.nit_cxx = '1' and t.base_cxx = 'CB' "
               "and dc.fecha <= current_date and dc.estado_del_documento = '1';\n");
    // Closing the input tells isql that no more statements follow, so it ends; otherwise the wait
    // below would use up its 60 seconds.
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    for (const QByteArray& linea : isql.readAll().split('\n'))
        if (linea.contains("PLAN"))
            std::printf("chooser plan: %s\n", linea.trimmed().constData());
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is built, because the constructor chooses the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error))
        return fallo(QStringLiteral("no se pudo preparar el motor Firebird: ") + error);
    // The directory is removed when main returns, so the indexes and invoices added below last no
    // longer than this run.
    QTemporaryDir dir;
    e.libros = copiaDeLibrosGrandes(dir.path(), QStringLiteral("aplicaciones.fdb"), &error);
    if (e.libros.isEmpty())
        return fallo(QStringLiteral("no se prepararon los libros: ") + error);
    companion_ui::register_classes();
    tvqwin01::register_classes();
    tvqwin02::register_classes();
    rt::KeyState::instance();
    n_administrador_de_conexiones manager;
    // A result of 1 means connected; for anything else the manager's last message is reported.
    if (manager.of_conectar_dbparm(
            QStringLiteral("ConnectString='Dbname=%1;UID=SYSDBA'").arg(e.libros)) != 1)
        return fallo(manager.of_ultimo_mensaje());
    // The global points to a local object, so it has to be cleared before main returns, as the end
    // of main does.
    gnv_conexion = &manager;
    ConexionPrincipal c;
    // The lambda captures the manager by reference and asks it for the transaction on every call,
    // so this registration must be replaced before the manager goes out of scope.
    c.transaccion = [&manager] { return manager.of_transaccion(); };
    f_asignar_conexion_principal(c);
    rt::Transaction& t = *manager.of_transaccion();
    gs_usuario = QStringLiteral("admin");
    rt::Value v, p, n;
    // Books cached before the party-NIT indexes get them here.
    for (const char* indice : {"ix_dc_empresa_nit_cxx", "ix_dc_empresa_nit2_cxx"}) {
        // Firebird stores unquoted names in upper case, so the name must be converted before it is
        // compared with rdb$indices.
        t.selectInto(QStringLiteral("select count(*) from rdb$indices where rdb$index_name = ?"),
                     {rt::Value(QString::fromLatin1(indice).toUpper())}, {&v});
        // Creating an index that exists would fail, hence the count first. The name's ending
        // selects the column: a name ending in nit2_cxx indexes nit2_cxx, the other nit_cxx, both
        // after idf_empresa.
        if (v.toLongLong() == 0)
            t.executeImmediate(QStringLiteral("create index %1 on documentos_contables "
                                              "(idf_empresa, %2)")
                                   .arg(QString::fromLatin1(indice),
                                        QString::fromLatin1(indice).endsWith("nit2_cxx")
                                            ? QStringLiteral("nit2_cxx")
                                            : QStringLiteral("nit_cxx")));
    }
    // Firebird builds a new index at commit, so the queries below can use it from here on.
    t.commit();
    t.selectInto(QStringLiteral("select first 1 id_empresa from empresas order by id_empresa"), {},
                 {&v});
    gs_id_empresa = v.toString().trimmed();
    t.selectInto(QStringLiteral("select id_documento from documentos where idf_empresa = ? and "
                                "abreviatura = 'RC'"),
                 {rt::Value(gs_id_empresa)}, {&v});
    e.tipoRecibo = v.toString().trimmed();
    // The customer with the most invoices, and an open period.
    t.selectInto(QStringLiteral(
                     "select first 1 dc.nit_cxx, max(dc.idf_periodo_mensual), count(*) "
                     "from documentos_contables dc "
                     "join documentos t on t.id_documento = dc.idf_documento "
                     "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                     "where dc.idf_empresa = ? and t.base_cxx = 'CB' and pm.periodo_abierto = 'S' "
                     "and dc.nit_cxx is not null group by 1 order by 3 desc"),
                 {rt::Value(gs_id_empresa)}, {&v, &p, &n});
    // The customer was ranked by its invoices in open months, and max() picked one of those
    // months; the period is therefore open and can take the new receipt.
    e.nit = v.toString().trimmed();
    e.periodo = p.toString().trimmed();
    // Counts again without the open-month condition, because documents of closed months count
    // towards the 5,000 too.
    t.selectInto(QStringLiteral("select count(*) from documentos_contables dc "
                                "join documentos t on t.id_documento = dc.idf_documento "
                                "where dc.idf_empresa = ? and dc.nit_cxx = ? and t.base_cxx = 'CB'"),
                 {rt::Value(gs_id_empresa), rt::Value(e.nit)}, {&n});
    // With 3,200 documents, 1,800 are missing and get the keys BA0 to BA1799; with 5,000 or more
    // the result is not positive and nothing is added.
    const long faltan = 5000 - long(n.toLongLong());
    if (faltan > 0) {
        // Copies of the customer's invoices of open months, each with a key of its own, until
        // it has 5,000: a closed month takes no new document, as a user meets it.
        t.execute(QStringLiteral(
                      "execute block (e varchar(20) = ?, nit varchar(20) = ?, faltan integer = ?) "
                      "as declare i integer = 0; begin "
                      "  while (i < faltan) do begin "
                      "    insert into documentos_contables (id_documento_contable, idf_empresa, "
                      "      idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, "
                      "      nit_cxx, descripcion, valor) "
                      "    select first 1 'BA' || :i, dc.idf_empresa, dc.idf_documento, "
                      "      dc.idf_periodo_mensual, dc.fecha, 'BA', :i, dc.nit, dc.nit_cxx, "
                      "      'Factura de prueba', 1000 "
                      "    from documentos_contables dc "
                      "    join documentos t on t.id_documento = dc.idf_documento "
                      "    join periodos_mensuales pm "
                      "      on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                      "    where dc.idf_empresa = :e and dc.nit_cxx = :nit and t.base_cxx = 'CB' "
                      "      and pm.periodo_abierto = 'S'; "
                      "    i = i + 1; "
                      "  end "
                      "end"),
                  {rt::Value(gs_id_empresa), rt::Value(e.nit), rt::Value(qint64(faltan))});
        // The block is a single statement, so a failing insert undoes all of its copies; the run
        // stops here rather than measure a shorter list.
        if (t.sqlCode() < 0)
            return fallo(QStringLiteral("no se agregaron facturas: ") + t.sqlErrText());
    }
    // Reads the number back from the books, so the report shows what is stored and not what was
    // intended.
    t.selectInto(QStringLiteral("select count(*) from documentos_contables dc "
                                "join documentos t on t.id_documento = dc.idf_documento "
                                "where dc.idf_empresa = ? and dc.nit_cxx = ? and t.base_cxx = 'CB'"),
                 {rt::Value(gs_id_empresa), rt::Value(e.nit)}, {&n});
    e.documentosDelCliente = long(n.toLongLong());
    t.commit();

    rt::test::ScriptedDialogs cajas;
    cajas.allow(QString());
    rt::test::ResponseHandlers handlers;
    respuestas = &handlers;
    // The handlers must be in place before the window opens and gets its events, as nobody is
    // there to answer a window that waits for a choice.
    handlers.always(QStringLiteral("w_mas_o_menos"), [](rt::Window* v) { rt::close(v); });
    handlers.on(QStringLiteral("w_seleccion_periodo_de_trabajo"),
                [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(e.periodo)); });
    handlers.on(QStringLiteral("w_seleccion_tipo_de_documento"),
                [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(e.tipoRecibo)); });
    rt::WindowPtr var;
    rt::message().stringParm = QString();
    rt::open(var, QStringLiteral("w_documentos_contables"));
    rt::test::processPosted();
    // The cast gives null both when no window opened and when it is of another class, so one test
    // covers the two cases.
    ventana = dynamic_cast<w_documentos_contables*>(var.data());
    if (!ventana)
        return fallo(QStringLiteral("la ventana de documentos no abrió"));
    ventana->triggerEvent(QStringLiteral("ue_nuevo"));
    rt::test::processPosted();
    // The header needs its customer before F2, since the documents to choose from are that
    // customer's. The value of 1,000,000 is far above the 500 x 10 = 5,000 that the longest list
    // applies.
    ventana->dw_1->setItem(1, QStringLiteral("nit_cxx"), rt::Value(e.nit));
    ventana->dw_1->setItem(1, QStringLiteral("fecha"), rt::Value(QDate(2099, 1, 1)));
    ventana->dw_1->setItem(1, QStringLiteral("valor"), rt::Value(rt::Decimal(1000000)));
    // BM_F2 works on row 1, so the list needs a row before the benchmarks start.
    ventana->dw_cxx_1->triggerEvent(QStringLiteral("ue_agregar_fila"));
    rt::test::processPosted();

    // Benchmarks run in the order of registration, and F2 has to be first because it supplies the
    // chosen document. Fixed iteration counts keep the library from calling a function repeatedly
    // to find a suitable count, so the averages come from one run of known length.
    benchmark::RegisterBenchmark("f2_5000_documentos", BM_F2)->Iterations(5);
    benchmark::RegisterBenchmark("llenar_fila", BM_Llenar)->Iterations(50);
    benchmark::RegisterBenchmark("monto_y_f5_5_filas", BM_Teclear5)->Iterations(50);
    benchmark::RegisterBenchmark("monto_y_f5_500_filas", BM_Teclear500)->Iterations(50);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    plan();

    std::printf("customer's base documents: %ld, listed open: %ld\n", e.documentosDelCliente,
                e.listados);
    std::printf("F2 with open amounts: %.2f ms      (goal <= 500)\n", e.msF2);
    std::printf("fill of the row: %.2f ms           (goal <= 5)\n", e.msLlenar);
    // The ratio is the 500-row time over the 5-row time, for example 0.40 / 0.25 = 1.60; it prints
    // as 0.00 if the short list has no time. Goals are printed beside the figures and do not
    // affect the exit code.
    std::printf("amount typed, 5 rows: %.3f ms; 500 rows: %.3f ms (goal <= 10, ratio <= 2): %.2f\n",
                e.msMonto5, e.msMonto500, e.msMonto5 > 0 ? e.msMonto500 / e.msMonto5 : 0.0);
    std::printf("F5, 5 rows: %.3f ms; 500 rows: %.3f ms (goal <= 10, ratio <= 2): %.2f\n",
                e.msF5_5, e.msF5_500, e.msF5_5 > 0 ? e.msF5_500 / e.msF5_5 : 0.0);
    if (ventana)
        rt::close(ventana.data());
    // Pending work of the closed window runs while the connection is still there; then the globals
    // are cleared, and the disconnection comes last.
    rt::test::processPosted();
    gnv_conexion = nullptr;
    f_asignar_conexion_principal(ConexionPrincipal{});
    manager.of_desconectar();
    return 0;
}
