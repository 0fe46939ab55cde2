#pragma once

#include <QString>

#include "runtime/ui/window.h"

// The window variables through which the menus open their windows with the plain open (not
// as sheets of the frame), each with the class it holds. The variable keeps the window while
// it is open, so a second click brings it to the front.
extern rt::WindowPtr gw_barras_de_botones;
extern rt::WindowPtr gw_importar_empresa_tvz;
extern rt::WindowPtr gw_importar_empresa_tvq;
extern rt::WindowPtr gw_eliminar_empresa;
extern rt::WindowPtr gw_backup_externo;
extern rt::WindowPtr gw_restaurar_backup_externo;
extern rt::WindowPtr gw_clientes_y_proveedores;
extern rt::WindowPtr gw_monedas;
extern rt::WindowPtr gw_cuentas_puc_sat;
extern rt::WindowPtr gw_cuentas_cuadraticas;
extern rt::WindowPtr gw_tablas_retencion_isr;
extern rt::WindowPtr gw_empresas;
extern rt::WindowPtr gw_sucursales;
extern rt::WindowPtr gw_nomenclatura;
extern rt::WindowPtr gw_cuentas_bancarias;
extern rt::WindowPtr gw_documentos;
extern rt::WindowPtr gw_periodos_fiscales;
extern rt::WindowPtr gw_grupos_de_activos_fijos;
extern rt::WindowPtr gw_activos_fijos;
extern rt::WindowPtr gw_usuarios;
extern rt::WindowPtr gw_asignacion_de_derechos;
extern rt::WindowPtr gw_integracion_de_saldos;
extern rt::WindowPtr gw_conciliaciones;
extern rt::WindowPtr gw_notas;
extern rt::WindowPtr gw_calculadora_facturas_especiales;
extern rt::WindowPtr gw_cierre_mensual;
extern rt::WindowPtr gw_renumerar_periodo;
extern rt::WindowPtr gw_cambiar_cuenta_detalles;
extern rt::WindowPtr gw_cierre_anual;
extern rt::WindowPtr gw_importar_csv;
extern rt::WindowPtr gw_eliminar_importacion_csv;
extern rt::WindowPtr gw_importar_otra_empresa;
extern rt::WindowPtr gw_origenes_de_documentos;
extern rt::WindowPtr gw_activacion_de_una_empresa;
extern rt::WindowPtr gw_actualiza_pequenos_contribuyentes;
extern rt::WindowPtr gw_about;
extern rt::WindowPtr gw_tablero_resultados;
extern rt::WindowPtr gw_tablero_cuenta_contable;
extern rt::WindowPtr gw_tablero_notas;
extern rt::WindowPtr gw_tipos_de_documentos_empresa;
extern rt::WindowPtr gw_consulta_reversion_documentos;
extern rt::WindowPtr gw_consulta_detalles_diario;
extern rt::WindowPtr gw_consulta_rapida_documentos;
extern rt::WindowPtr gw_sql_commander;
extern rt::WindowPtr gw_contrasena_de_perfil;
extern rt::WindowPtr gw_correccion_de_cuentas;
extern rt::WindowPtr gw_mes_pequenos_contribuyentes;
extern rt::WindowPtr gw_eliminar_datos_de_empresa;
extern rt::WindowPtr gw_restaurar_q1m_q2m;

// The class each variable holds ("w_monedas" for gw_monedas); "" for an unknown variable.
QString f_clase_de_variable(const QString& variable);
// Opens the window of the variable with the plain open: 1, or -1 when its class is not
// registered (nothing happens then, as for any open of an unknown class).
int f_abrir_variable(const QString& variable);
// The same with a string parameter (a response window answers in the message object).
int f_abrir_variable_con_parametro(const QString& variable, const QString& parametro);

// The calculator of Archivo: a command line kept in the station's registry branch under
// "Calculadora"; without one, the desktop's calculator.
QString f_comando_calculadora();
