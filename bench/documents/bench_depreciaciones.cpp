// A detailed depreciation of 1,000 assets (2,000 journal lines) into a new document, from the
// "Sí" of the question to the last line shown. Goal: 500 ms. Runs inside bench_documentos, on
// its large books, company and connection.

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"
#include "documents/w_documentos_contables.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"

namespace {

// Times one window event that fills a new document with depreciation lines. preparar picks a
// period and a document type and inserts the assets, and abrir opens the document window on that
// choice; the benchmark then fires the event on a newly opened window in each round. The company
// id and the connection are globals that must be set before the benchmark runs. This struct
// carries the choice from preparar to abrir.
struct Depreciacion {
    QString periodo;
    QString tipo;
    // Set only after the assets are committed, so a second call of the benchmark function does not
    // insert another 1,000.
    bool listo = false;
};

// 1,000 assets of the company depreciating in an open month, on 40 pairs of detail accounts;
// the period and a type without IVA to enter the document in.
bool preparar(Depreciacion& d, QString* error) {
    rt::Transaction& t = *gnv_conexion->of_transaccion();
    rt::Value p, tipo;
    // The latest open month wins, and months with a correlativo above 12 are passed over.
    t.selectInto(QStringLiteral(
                     "select first 1 pm.id_periodo_mensual from periodos_mensuales pm "
                     "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                     "where pa.idf_empresa = ? and pm.periodo_abierto = 'S' "
                     "and pm.correlativo <= 12 order by pm.mes desc"),
                 {rt::Value(gs_id_empresa)}, {&p});
    t.selectInto(QStringLiteral("select first 1 id_documento from documentos "
                                "where idf_empresa = ? and forma_que_afecta_iva = '0' "
                                "order by abreviatura"),
                 {rt::Value(gs_id_empresa)}, {&tipo});
    // Trimmed before the test below, so an id made of blanks counts as missing.
    d.periodo = p.toString().trimmed();
    d.tipo = tipo.toString().trimmed();
    if (d.periodo.isEmpty() || d.tipo.isEmpty()) {
        *error = QStringLiteral("no hay periodo abierto o tipo sin IVA");
        return false;
    }
    // The loop runs inside the server as one statement. mod(i, 40) pairs the accounts: assets 0,
    // 40 and 80 take the 1st and 41st detail accounts in order of cuenta, asset 39 takes the 40th
    // and 80th, so 40 full pairs need 80 such accounts. The date of the month serves as both
    // acquisition and start of depreciation.
    t.execute(QStringLiteral(
                  "execute block (e varchar(20) = ?, p varchar(20) = ?) as "
                  "declare i integer = 0; declare mes date; declare dep varchar(20); "
                  "declare gasto varchar(20); begin "
                  "  select mes from periodos_mensuales where id_periodo_mensual = :p into mes; "
                  "  while (i < 1000) do begin "
                  "    select first 1 skip (mod(:i, 40)) id_cuenta_contable from cuentas_contables "
                  "     where idf_empresa = :e and uso_de_la_cuenta = 'D' order by cuenta "
                  "      into dep; "
                  "    select first 1 skip (40 + mod(:i, 40)) id_cuenta_contable "
                  "      from cuentas_contables "
                  "     where idf_empresa = :e and uso_de_la_cuenta = 'D' order by cuenta "
                  "      into gasto; "
                  "    insert into activos_fijos (id_activo_fijo, idf_empresa, codigo_de_activo, "
                  "      nombre, fecha_de_adquisicion, inicio_depreciacion, valor_de_adquisicion, "
                  "      valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto) "
                  "    values (lpad(gen_id(gen_llaves, 1), 12, '0'), :e, 'BENCH-' || :i, "
                  "      'Activo ' || :i, :mes, :mes, 6000 + :i, 0, 60, :dep, :gasto); "
                  "    i = i + 1; "
                  "  end "
                  "end"),
              {rt::Value(gs_id_empresa), rt::Value(d.periodo)});
    if (t.sqlCode() < 0) {
        *error = t.sqlErrText();
        t.rollback();
        return false;
    }
    t.commit();
    d.listo = true;
    return true;
}

// Answers null when the window did not open as the expected class. The handlers stay alive until
// the return, so they cover both the open and ue_nuevo, whichever of them asks for the period or
// the type.
w_documentos_contables* abrir(const Depreciacion& d) {
    rt::test::ResponseHandlers respuestas;
    const QString periodo = d.periodo;
    const QString tipo = d.tipo;
    respuestas.on(QStringLiteral("w_seleccion_periodo_de_trabajo"),
                  [periodo](rt::Window* v) { rt::closeWithReturn(v, rt::Value(periodo)); });
    respuestas.on(QStringLiteral("w_seleccion_tipo_de_documento"),
                  [tipo](rt::Window* v) { rt::closeWithReturn(v, rt::Value(tipo)); });
    rt::WindowPtr var;
    // Cleared so that text left by an earlier window is not taken as this one's argument.
    rt::message().stringParm = QString();
    rt::open(var, QStringLiteral("w_documentos_contables"));
    rt::test::processPosted();
    auto* w = dynamic_cast<w_documentos_contables*>(var.data());
    if (!w)
        return nullptr;
    w->triggerEvent(QStringLiteral("ue_nuevo"));
    rt::test::processPosted();
    w->dw_1->setItem(1, QStringLiteral("descripcion"), rt::Value(QStringLiteral("Bench")));
    return w;
}

void BM_DepreciacionDetallada(benchmark::State& state) {
    static Depreciacion d;
    QString error;
    if (!d.listo && !preparar(d, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    double total = 0;
    long veces = 0;
    long lineas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w_documentos_contables* w = abrir(d);
        if (!w) {
            state.SkipWithError("no se abrió la ventana");
            break;
        }
        // Both boxes get their answers before the clock starts, so the event runs through without
        // waiting for anyone.
        rt::test::ScriptedDialogs cajas;
        cajas.answer(QStringLiteral("Confirmación"), 1);
        cajas.answer(QStringLiteral("Terminé de generar las depreciaciones detallado"));
        state.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        w->triggerEvent(QStringLiteral("ue_depreciaciones_detallado"));
        // Posted work and pending paints are drained inside the measured time, so the figure
        // includes showing the lines.
        rt::test::processPosted();
        QApplication::processEvents();
        total += reloj.nsecsElapsed() / 1e6;
        ++veces;
        state.PauseTiming();
        // Read before the windows close, because w must not be used after that.
        lineas = w->dw_2->rowCount();
        rt::test::closeAllWindows();
        state.ResumeTiming();
    }
    // Mean of the rounds that ran; 0 when none did, which avoids a division by zero.
    const double ms = veces ? total / veces : 0;
    state.counters["lineas"] = double(lineas);
    std::printf("detailed depreciation, %ld lines: %.2f ms   (goal <= 500)\n", lineas, ms);
}

BENCHMARK(BM_DepreciacionDetallada)->Name("depreciacion_detallada_1000_activos")->Iterations(5);

} // namespace
