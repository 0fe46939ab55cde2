/*
 * Lets menus open windows by the name of a global variable given as text. A constant table ties
 * each name to the variable's address and to the class of its window; buscar finds the row, and
 * the opening functions pass the variable itself and the class to the runtime. Those variables are
 * shared by the whole program, so whoever uses one sees the same window. A name without a row
 * opens nothing and gives -1. The calculator command is separate: it comes from the registry and
 * does not use the table.
 */
#include "menu/ventanas_del_menu.h"

#include "companion/core/globals.h"
#include "runtime/sys/registry.h"

// These definitions back the extern declarations of the header. A new window needs its line in
// both places and a row in the table below; without the row it compiles, but opening it by name
// gives -1.
rt::WindowPtr gw_barras_de_botones;
rt::WindowPtr gw_importar_empresa_tvz;
rt::WindowPtr gw_importar_empresa_tvq;
rt::WindowPtr gw_eliminar_empresa;
// Opens w_backup_firebird; its counterpart for restoring uses w_restore_firebird.
rt::WindowPtr gw_backup_externo;
rt::WindowPtr gw_restaurar_backup_externo;
rt::WindowPtr gw_clientes_y_proveedores;
rt::WindowPtr gw_monedas;
rt::WindowPtr gw_cuentas_puc_sat;
rt::WindowPtr gw_cuentas_cuadraticas;
rt::WindowPtr gw_tablas_retencion_isr;
rt::WindowPtr gw_empresas;
rt::WindowPtr gw_sucursales;
// Its class is w_cuentas_contables, so a search for "nomenclatura" among the window classes will
// not lead to it.
rt::WindowPtr gw_nomenclatura;
rt::WindowPtr gw_cuentas_bancarias;
rt::WindowPtr gw_documentos;
rt::WindowPtr gw_periodos_fiscales;
rt::WindowPtr gw_grupos_de_activos_fijos;
rt::WindowPtr gw_activos_fijos;
rt::WindowPtr gw_usuarios;
rt::WindowPtr gw_asignacion_de_derechos;
rt::WindowPtr gw_integracion_de_saldos;
// Holds w_reconciliacion, another class whose name does not follow from the variable.
rt::WindowPtr gw_conciliaciones;
rt::WindowPtr gw_notas;
rt::WindowPtr gw_calculadora_facturas_especiales;
// Opens w_proceso_abrir_cerrar_periodos, while the yearly closing keeps the same name in variable
// and class.
rt::WindowPtr gw_cierre_mensual;
rt::WindowPtr gw_renumerar_periodo;
rt::WindowPtr gw_cambiar_cuenta_detalles;
rt::WindowPtr gw_cierre_anual;
rt::WindowPtr gw_importar_csv;
rt::WindowPtr gw_eliminar_importacion_csv;
rt::WindowPtr gw_importar_otra_empresa;
rt::WindowPtr gw_origenes_de_documentos;
rt::WindowPtr gw_activacion_de_una_empresa;
rt::WindowPtr gw_actualiza_pequenos_contribuyentes;
rt::WindowPtr gw_about;
// Its class is w_dashboard1, unlike the two other boards, whose classes repeat the variable's
// name.
rt::WindowPtr gw_tablero_resultados;
rt::WindowPtr gw_tablero_cuenta_contable;
rt::WindowPtr gw_tablero_notas;
rt::WindowPtr gw_tipos_de_documentos_empresa;
rt::WindowPtr gw_consulta_reversion_documentos;
rt::WindowPtr gw_consulta_detalles_diario;
rt::WindowPtr gw_consulta_rapida_documentos;
// f_menu_comandos_sql opens this one by its name in a string, so a rename must reach that string
// and the table row too; the compiler will not notice a mismatch.
rt::WindowPtr gw_sql_commander;
rt::WindowPtr gw_contrasena_de_perfil;
rt::WindowPtr gw_correccion_de_cuentas;
// Shows the general period chooser, w_seleccion_de_periodo, under a variable of its own, so this
// use does not share its pointer with another row of the table.
rt::WindowPtr gw_mes_pequenos_contribuyentes;
rt::WindowPtr gw_eliminar_datos_de_empresa;
rt::WindowPtr gw_restaurar_q1m_q2m;

namespace {

// One row of the table. ventana is the address of the global and not a copy, so that opening
// through the row changes the variable other code reads.
struct Variable {
    const char* nombre;
    rt::WindowPtr* ventana;
    const char* clase;
};

// The name is typed by hand beside the address, and nothing checks that the two agree: a wrong
// pairing would open one window into another's variable. The class is listed because it cannot
// always be derived from the name. gw_seleccion_de_empresa has a row here although it is not among
// the definitions above.
const Variable variables[] = {
    {"gw_barras_de_botones", &gw_barras_de_botones, "w_a_torvenalpc_toolbars"},
    {"gw_seleccion_de_empresa", &gw_seleccion_de_empresa, "w_seleccion_empresa"},
    {"gw_importar_empresa_tvz", &gw_importar_empresa_tvz, "w_importar_empresa_tvz"},
    {"gw_importar_empresa_tvq", &gw_importar_empresa_tvq, "w_importar_empresa_tvq"},
    {"gw_eliminar_empresa", &gw_eliminar_empresa, "w_eliminar_empresa"},
    {"gw_backup_externo", &gw_backup_externo, "w_backup_firebird"},
    {"gw_restaurar_backup_externo", &gw_restaurar_backup_externo, "w_restore_firebird"},
    {"gw_clientes_y_proveedores", &gw_clientes_y_proveedores, "w_clientes_y_proveedores"},
    {"gw_monedas", &gw_monedas, "w_monedas"},
    {"gw_cuentas_puc_sat", &gw_cuentas_puc_sat, "w_cuentas_puc_sat"},
    {"gw_cuentas_cuadraticas", &gw_cuentas_cuadraticas, "w_cuentas_cuadraticas"},
    {"gw_tablas_retencion_isr", &gw_tablas_retencion_isr, "w_tablas_retencion_isr"},
    {"gw_empresas", &gw_empresas, "w_empresas"},
    {"gw_sucursales", &gw_sucursales, "w_sucursales"},
    {"gw_nomenclatura", &gw_nomenclatura, "w_cuentas_contables"},
    {"gw_cuentas_bancarias", &gw_cuentas_bancarias, "w_cuentas_bancarias"},
    {"gw_documentos", &gw_documentos, "w_documentos"},
    {"gw_periodos_fiscales", &gw_periodos_fiscales, "w_periodos_fiscales"},
    {"gw_grupos_de_activos_fijos", &gw_grupos_de_activos_fijos, "w_grupos_de_activos_fijos"},
    {"gw_activos_fijos", &gw_activos_fijos, "w_activos_fijos"},
    {"gw_usuarios", &gw_usuarios, "w_usuarios"},
    {"gw_asignacion_de_derechos", &gw_asignacion_de_derechos, "w_asignacion_de_derechos"},
    {"gw_integracion_de_saldos", &gw_integracion_de_saldos, "w_integracion_de_saldos"},
    {"gw_conciliaciones", &gw_conciliaciones, "w_reconciliacion"},
    {"gw_notas", &gw_notas, "w_notas"},
    {"gw_calculadora_facturas_especiales", &gw_calculadora_facturas_especiales,
     "w_calculadora_facturas_especiales"},
    {"gw_cierre_mensual", &gw_cierre_mensual, "w_proceso_abrir_cerrar_periodos"},
    {"gw_renumerar_periodo", &gw_renumerar_periodo, "w_proceso_renumerar_periodo_mensual"},
    {"gw_cambiar_cuenta_detalles", &gw_cambiar_cuenta_detalles,
     "w_proceso_cambiar_cuenta_detalles"},
    {"gw_cierre_anual", &gw_cierre_anual, "w_cierre_anual"},
    {"gw_importar_csv", &gw_importar_csv, "w_importar_csv"},
    {"gw_eliminar_importacion_csv", &gw_eliminar_importacion_csv, "w_eliminar_importacion_csv"},
    {"gw_importar_otra_empresa", &gw_importar_otra_empresa, "w_importar_otra_empresa"},
    {"gw_origenes_de_documentos", &gw_origenes_de_documentos, "w_origenes_de_documentos"},
    {"gw_activacion_de_una_empresa", &gw_activacion_de_una_empresa, "w_activacion_de_una_empresa"},
    {"gw_actualiza_pequenos_contribuyentes", &gw_actualiza_pequenos_contribuyentes,
     "w_actualiza_pequenos_contribuyentes"},
    {"gw_about", &gw_about, "w_a_torvenalpc_about"},
    {"gw_tablero_resultados", &gw_tablero_resultados, "w_dashboard1"},
    {"gw_tablero_cuenta_contable", &gw_tablero_cuenta_contable, "w_tablero_cuenta_contable"},
    {"gw_tablero_notas", &gw_tablero_notas, "w_tablero_notas"},
    {"gw_tipos_de_documentos_empresa", &gw_tipos_de_documentos_empresa,
     "w_tipos_de_documentos_empresa"},
    {"gw_consulta_reversion_documentos", &gw_consulta_reversion_documentos,
     "w_consulta_reversion_documentos"},
    {"gw_consulta_detalles_diario", &gw_consulta_detalles_diario, "w_consulta_detalles_diario"},
    {"gw_consulta_rapida_documentos", &gw_consulta_rapida_documentos,
     "w_consulta_rapida_documentos"},
    {"gw_sql_commander", &gw_sql_commander, "w_sql_commander"},
    {"gw_contrasena_de_perfil", &gw_contrasena_de_perfil, "w_contrasena_de_perfil"},
    {"gw_correccion_de_cuentas", &gw_correccion_de_cuentas, "w_correccion_de_cuentas_ajenas"},
    // The month of the small-taxpayer reset: the company's period chooser answers its key.
    {"gw_mes_pequenos_contribuyentes", &gw_mes_pequenos_contribuyentes, "w_seleccion_de_periodo"},
    {"gw_eliminar_datos_de_empresa", &gw_eliminar_datos_de_empresa, "w_eliminar_datos_de_empresa"},
    {"gw_restaurar_q1m_q2m", &gw_restaurar_q1m_q2m, "w_restaurar_q1m_q2m"},
};

// Ignores case but otherwise needs the full name: "GW_MONEDAS" finds its row, "monedas" does not.
// The pointer leads into the static table, so it stays valid and must not be deleted; it is null
// for an unknown name, which each caller checks before use.
const Variable* buscar(const QString& variable) {
    for (const Variable& v : variables) {
        if (variable.compare(QLatin1String(v.nombre), Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

} // namespace

QString f_clase_de_variable(const QString& variable) {
    const Variable* v = buscar(variable);
    // The unknown case gives an empty string that is not null, so test it with isEmpty; isNull
    // would be false.
    return v ? QString::fromLatin1(v->clase) : QString(QLatin1String(""));
}

// For "gw_monedas" this opens class w_monedas into the global gw_monedas. The -1 here means that
// the name has no row; otherwise the result is whatever rt::open returns.
int f_abrir_variable(const QString& variable) {
    const Variable* v = buscar(variable);
    if (!v)
        return -1;
    return rt::open(*v->ventana, QString::fromLatin1(v->clase));
}

// Same lookup and same -1, with the text wrapped in an rt::Value for the window to receive.
int f_abrir_variable_con_parametro(const QString& variable, const QString& parametro) {
    const Variable* v = buscar(variable);
    if (!v)
        return -1;
    return rt::openWithParm(*v->ventana, rt::Value(parametro), QString::fromLatin1(v->clase));
}

QString f_comando_calculadora() {
    QString comando;
    rt::registryGet(gs_registro_estacion, QStringLiteral("Calculadora"), comando);
    // Blanks alone count as no setting, but a command that is set is returned as stored, since the
    // trim applies only to the test.
    if (comando.trimmed().isEmpty())
        comando = QStringLiteral("gnome-calculator");
    return comando;
}
