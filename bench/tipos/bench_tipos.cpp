/*
 * Times two windows of the program over the demo books: the master of document types opened on a
 * large chart of accounts, and the window that reclassifies documents, set against a plain
 * prepared UPDATE. Each benchmark registers the window classes, builds its own Libros, inserts and
 * commits its rows, and only then enters the measured loop, where a window is opened by name and
 * its posted work processed. The windows reach the database through the main connection, which
 * Libros installs on construction and takes away on destruction.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "documents/w_documentos.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "libs/tvqwin02/register_classes.h"
#include "runtime/db/statement.h"
#include "runtime/dw/datawindow.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/test/temp_database.h"
#include "runtime/ui/window.h"

namespace {

// The demo books in a database of their own, reached as the program's main connection.
struct Libros {
    // The main connection gets callbacks that capture this object, so it has to stay at one
    // address and outlive the windows that use it.
    Libros() : db(schemaFolder()) {
        QString error;
        ok = db.isValid() && loadDemoBooks(db.transaction(), demoBooksFolder(), &error);
        db.transaction().commit();
        ConexionPrincipal c;
        c.transaccion = [this] { return &db.transaction(); };
        // The database is open by now, so the connect callback does no work and just answers 1.
        c.conectar = [](const QString&) { return 1; };
        c.ultimo_mensaje = [] { return QString(); };
        f_asignar_conexion_principal(c);
        // The benchmarks insert their rows under this company's key, so it is read from the loaded
        // books instead of being assumed.
        rt::Value id;
        db.transaction().selectInto(
            QStringLiteral("select id_empresa from empresas where nit = '5829417-1'"), {}, {&id});
        empresa = id.toString();
        db.transaction().commit();
    }
    // The destructor's body runs before db is destroyed, so the callbacks are gone before the
    // transaction they return.
    ~Libros() { f_asignar_conexion_principal(ConexionPrincipal{}); }
    // SkipWithError marks the run but does not leave the function, so the caller has to return
    // when this is false.
    bool listo(benchmark::State& state) {
        if (!ok)
            state.SkipWithError("no demo books");
        return ok;
    }
    rt::Transaction& tr() { return db.transaction(); }
    rt::test::TempDatabase db;
    QString empresa;
    bool ok = false;
};

void registrar() {
    // The initializer of a static runs once per process, so both benchmarks can call this and the
    // classes are still registered a single time.
    static const bool hecho = [] {
        companion_ui::register_classes();
        tvqwin01::register_classes();
        tvqwin02::register_classes();
        return true;
    }();
    (void)hecho;
}

} // namespace

// A company with a 5,000-account chart and 200 types, each with its six accounts: from the
// open of the master to its list shown with the 1,200 codes filled.
static void BM_TiposDeDocumento(benchmark::State& state) {
    registrar();
    Libros libros;
    if (!libros.listo(state))
        return;
    rt::Transaction& t = libros.tr();
    rt::Statement cuenta(
        t, QStringLiteral("insert into cuentas_contables (id_cuenta_contable, idf_empresa, "
                          "cuenta, nombre_de_la_cuenta, nivel_de_la_cuenta, "
                          "uso_de_la_cuenta) values (?, ?, ?, ?, 5, 'D')"));
    // Account i has the key B plus eleven digits and the code 9 plus eight: i = 42 gives
    // B00000000042 and 900000042.
    for (int i = 0; i < 5000; ++i)
        cuenta.execute({QStringLiteral("B%1").arg(i, 11, 10, QLatin1Char('0')), libros.empresa,
                        QStringLiteral("9%1").arg(i, 8, 10, QLatin1Char('0')),
                        QStringLiteral("Cuenta %1").arg(i)});
    rt::Statement tipo(
        t, QStringLiteral("insert into documentos (id_documento, idf_empresa, abreviatura, "
                          "nombre, idf_cuenta_contable_docto, idf_cuenta_contable_iva, "
                          "idf_cuenta_contable_isr_credito, idf_cuenta_contable_isr, "
                          "idf_cuenta_contable_complemento, idf_cuenta_contable_cambio) "
                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < 200; ++i) {
        QList<rt::Value> v = {QStringLiteral("T%1").arg(i, 11, 10, QLatin1Char('0')),
                              libros.empresa, QStringLiteral("B%1").arg(i),
                              QStringLiteral("Tipo %1").arg(i)};
        // Type i takes the six accounts from i * 6 on, so no two types share one: type 0 has 0 to
        // 5, type 199 has 1194 to 1199, well inside the 5,000.
        for (int r = 0; r < 6; ++r)
            v.append(QStringLiteral("B%1").arg(i * 6 + r, 11, 10, QLatin1Char('0')));
        tipo.execute(v);
    }
    t.commit();
    // Both globals are set before the window opens. The format deals 900000042 into 9.0.00.00.042.
    gs_id_empresa = libros.empresa;
    gs_formato_cuenta = QStringLiteral("#.#.##.##.###");
    rt::test::ScriptedDialogs cajas;
    cajas.allow(QString());
    for (auto _ : state) {
        rt::WindowPtr var;
        rt::open(var, QStringLiteral("w_documentos"));
        // The posted work belongs to the measured time, and the row count below is taken after it.
        rt::test::processPosted();
        auto* w = dynamic_cast<w_documentos*>(var.data());
        // The 200 types inserted above do not reach 210 alone, so at least ten more rows must have
        // come from the books.
        if (!w || w->dw_1->rowCount() < 210)
            state.SkipWithError("list not retrieved");
        // Closing the windows is kept off the clock.
        state.PauseTiming();
        rt::test::closeAllWindows();
        state.ResumeTiming();
    }
    gs_id_empresa.clear();
}
BENCHMARK(BM_TiposDeDocumento)->Unit(benchmark::kMillisecond)->Iterations(5);

// 100,000 documents of 2012-2013 reclassified by the window against a bare prepared UPDATE by
// key of the same rows.
static void BM_Reclasificacion(benchmark::State& state) {
    registrar();
    Libros libros;
    if (!libros.listo(state))
        return;
    rt::Transaction& t = libros.tr();
    // One period and one type serve for all the inserted documents, whatever their dates.
    rt::Value periodo, tipo;
    t.selectInto(QStringLiteral("select first 1 pm.id_periodo_mensual from periodos_mensuales pm "
                                "join periodos_anuales pa on pa.id_periodo_anual = "
                                "pm.idf_periodo_anual where pa.idf_empresa = ?"),
                 {libros.empresa}, {&periodo});
    t.selectInto(QStringLiteral("select id_documento from documentos where idf_empresa = ? and "
                                "abreviatura = 'FCO'"),
                 {libros.empresa}, {&tipo});
    rt::Statement doc(t, QStringLiteral("insert into documentos_contables (id_documento_contable, "
                                        "idf_empresa, idf_documento, idf_periodo_mensual, fecha, "
                                        "nit, serie) values (?, ?, ?, ?, ?, 'CF', ?)"));
    QList<QString> ids;
    const int n = int(state.range(0));
    // The dates cycle through 600 days, from 1 April 2012 to 21 November 2013. Every third
    // document, beginning with i = 0, gets the ten-character serie.
    for (int i = 0; i < n; ++i) {
        const QString id = QStringLiteral("R%1").arg(i, 11, 10, QLatin1Char('0'));
        ids.append(id);
        doc.execute({id, libros.empresa, tipo, periodo, QDate(2012, 4, 1).addDays(i % 600),
                     i % 3 ? QStringLiteral("A") : QStringLiteral("A123456789")});
    }
    t.commit();
    rt::test::ScriptedDialogs cajas;
    cajas.allow(QString());
    double ventana = 0, directo = 0;
    for (auto _ : state) {
        // Both halves run inside the benchmark's own loop, so the time it reports is their sum;
        // this clock, restarted between them, tells them apart in milliseconds.
        QElapsedTimer reloj;
        reloj.start();
        rt::WindowPtr var;
        rt::open(var, QStringLiteral("w_actualiza_pequenos_contribuyentes"));
        rt::test::processPosted();
        ventana += reloj.nsecsElapsed() / 1e6;
        reloj.restart();
        // Preparing the statement and committing count as part of the direct update's time.
        rt::Statement u(t, QStringLiteral("update documentos_contables set clase_fiscal = ? where "
                                          "id_documento_contable = ?"));
        for (const QString& id : ids)
            u.execute({QStringLiteral("FC"), id});
        t.commit();
        directo += reloj.nsecsElapsed() / 1e6;
    }
    state.counters["ms_ventana"] = ventana / state.iterations();
    state.counters["ms_update_directo"] = directo / state.iterations();
    // The ratio comes from the two totals; a zero total gives 0 instead of a division by zero.
    state.counters["proporcion"] = directo > 0 ? ventana / directo : 0;
}
BENCHMARK(BM_Reclasificacion)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
