/*
 * Finds the help topic of a window or report class by scanning one constant table from the top.
 * Part of the table is written out and the rest comes from an included fragment, which has to
 * expand to initializer rows of the same shape because it sits inside the braces. The look-ups
 * only read the table, so they need no set-up call.
 */
#include "companion/core/temas_de_ayuda.h"

namespace {

// One help page (help/torvenpcv2/topic_<n>.html) per window and report of the program.
const TemaDeAyuda kTemas[] = {
    {"w_documentos_contables", 101},
    {"w_documentos", 102},
    {"w_empresas", 103},
    {"w_cuentas_contables", 104},
    {"w_cuentas_bancarias", 105},
    {"w_monedas", 106},
    {"w_sucursales", 107},
    {"w_cuentas_cuadraticas", 108},
    {"w_tablas_retencion_isr", 109},
    {"w_clientes_y_proveedores", 110},
    {"w_cuentas_puc_sat", 111},
    {"w_grupos_de_activos_fijos", 112},
    {"w_activos_fijos", 113},
    {"w_periodos_fiscales", 114},
    {"w_proceso_abrir_cerrar_periodos", 115},
    {"w_proceso_renumerar_periodo_mensual", 116},
    {"w_proceso_cambiar_cuenta_detalles", 117},
    {"w_origenes_de_documentos", 118},
    {"w_periodos_mensuales_formularios", 119},
    {"w_reconciliacion", 120},
    {"w_notas", 121},
    {"w_documentos_contables_notas", 122},
    {"w_integracion_de_saldos", 123},
    {"w_calculadora_facturas_especiales", 124},
    {"w_usuarios", 125},
    {"w_asignacion_de_derechos", 126},
    {"w_backup_firebird", 127},
    {"w_restore_firebird", 128},
    {"w_importar_empresa_tvz", 129},
    {"w_importar_empresa_tvq", 130},
    {"w_eliminar_empresa", 131},
    {"w_activacion_de_una_empresa", 132},
    {"w_a_torvenalpc_toolbars", 133},
    {"w_a_torvenalpc_about", 134},
    {"w_actualiza_pequenos_contribuyentes", 135},
    {"w_primer_ano", 136},
    {"wr_libro_diario", 137},
    {"wr_libro_mayor_con_acumulado", 138},
    {"wr_balance_de_saldos", 139},
    // closings and document imports
    {"w_cierre_anual", 201},
    {"w_importar_csv", 202},
    {"w_eliminar_importacion_csv", 203},
    {"w_importar_otra_empresa", 204},
    // the SQL console, the boards, the queries, the support tools and the choosers
    {"w_sql_commander", 140},
    {"w_dashboard1", 141},
    {"w_tablero_cuenta_contable", 142},
    {"w_tablero_notas", 143},
    {"w_consulta_detalles_diario", 144},
    {"w_correccion_de_cuentas_ajenas", 145},
    {"w_contrasena_de_perfil", 146},
    {"w_restaurar_q1m_q2m", 147},
    {"w_seleccion_de_periodo", 148},
    {"w_seleccion_empresa", 149},
    // the defined reports, their pages written from their definitions
#include "companion/core/temas_de_reportes.inc"
};

} // namespace

// The list is a fresh copy on each call, but its `clase` pointers still point at the table's own
// strings, so nobody may free them.
QList<TemaDeAyuda> f_temas_de_ayuda() {
    return QList<TemaDeAyuda>(std::begin(kTemas), std::end(kTemas));
}

// Case is ignored, so "W_EMPRESAS" finds 103 just as "w_empresas" does. When a class is listed
// twice the first row wins, and a row added further down has no effect.
int f_tema_de_ayuda(const QString& clase) {
    for (const TemaDeAyuda& t : kTemas) {
        if (clase.compare(QLatin1String(t.clase), Qt::CaseInsensitive) == 0)
            return t.tema;
    }
    // Zero is the answer for a class without a row, so no row may use 0 as its topic.
    return 0;
}

// Zero and negative values count as not set: ("w_notas", 0) gives 121 from the table, while
// ("w_notas", 500) gives 500 without looking at it.
int f_tema_de_ayuda(const QString& clase, long propio) {
    return propio > 0 ? int(propio) : f_tema_de_ayuda(clase);
}
