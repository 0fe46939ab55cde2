// The plans of the statements inside the readers of one account's lines over a range (the
// ledger, the movements, the bank statement and its balance, the account's listing, the
// journal-line query), each prepared alone with its arguments bound as the procedure binds
// them: a procedure's own plan shows only "NATURAL". Each must reach the lines through the
// index by account and month, never every line of the range's documents.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/reports/comun.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {

struct Interna {
    const char* lector;
    const char* sql;
};

const Interna kInternas[] = {
    {"sp_libro_mayor, one account's month",
     "select dc.id_documento_contable, dc.fecha, dd.debe from detalles_de_diario dd "
     "join documentos_contables dc on dc.id_documento_contable = dd.idf_documento_contable "
     "where dd.idf_cuenta_contable = ? and dd.idf_periodo_mensual = ? "
     "and (? = 1 or dd.fecha between ? and ?) "
     "order by dc.fecha, dc.secuencia, dd.id_detalle_de_diario"},
    {"sp_estado_cuenta_bancaria, the account's lines",
     "select d.fecha, d.idf_documento_contable, sum(d.cantidad) "
     "from sp_periodos_de_empresa(?) p join detalles_de_diario d "
     "on d.idf_cuenta_contable = ? and d.idf_periodo_mensual = p.id_periodo_mensual "
     "and d.estado_del_documento = '1' and d.fecha between ? and ? "
     "group by d.fecha, d.idf_documento_contable order by d.fecha, d.idf_documento_contable"},
    {"f_saldo_cuenta_bancaria, a whole month's voided lines",
     "select sum(d.cantidad) from detalles_de_diario d where d.idf_cuenta_contable = ? "
     "and d.idf_periodo_mensual = ? and d.estado_del_documento = '2'"},
    {"f_saldo_cuenta_bancaria, a cut month's lines",
     "select sum(d.cantidad) from detalles_de_diario d where d.idf_cuenta_contable = ? "
     "and d.idf_periodo_mensual = ? and d.estado_del_documento = '1' "
     "and d.fecha between ? and ?"},
    {"sp_lineas_de_cuenta_por_fechas, a month's lines",
     "select d.id_detalle_de_diario from detalles_de_diario d where d.idf_cuenta_contable = ? "
     "and d.idf_periodo_mensual = ? and d.estado_del_documento in ('1', '2') "
     "and d.fecha between ? and ?"},
    {"sp_consulta_de_detalles, an account's month between dates",
     "select dc.id_documento_contable, t.abreviatura from detalles_de_diario dd "
     "join documentos_contables dc on dc.id_documento_contable = dd.idf_documento_contable "
     "join documentos t on t.id_documento = dc.idf_documento "
     "where dd.idf_cuenta_contable = ? and dd.idf_periodo_mensual = ? "
     "and dd.estado_del_documento in ('1', '2') and dd.fecha between ? and ?"},
};

void BM_PlanesDeLineas(benchmark::State& state) {
    for (auto _ : state) {
        for (const Interna& i : kInternas) {
            rt::Statement st(*g_t);
            st.prepare(QString::fromLatin1(i.sql));
            std::printf("plan inside %s: %s\n", i.lector,
                        st.isPrepared() ? qPrintable(st.plan().simplified())
                                        : qPrintable(g_t->sqlErrText()));
        }
        g_t->commit();
    }
}

} // namespace

BENCHMARK(BM_PlanesDeLineas)->Iterations(1)->Unit(benchmark::kMillisecond);
