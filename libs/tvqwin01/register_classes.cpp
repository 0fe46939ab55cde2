/*
 * Enters the program's dialogs, choosers, login windows, period windows and masters in the
 * runtime's class registry, each under a text name. That name is the only link between a caller
 * and the window: the document window's template code, for example, passes a string to
 * rt::openWithParm and never mentions the chooser's type. A wrong string here therefore compiles
 * and shows up only when somebody opens the window. The names are mostly those of the types, with
 * one type entered twice under different names.
 */
#include "libs/tvqwin01/register_classes.h"

#include "console/w_sql_commander.h"
#include "dialogs/w_buscar_tipo_de_documento.h"
#include "dialogs/w_elegir_tipo_de_documento.h"
#include "dialogs/w_mas_o_menos.h"
#include "dialogs/w_mastersearch.h"
#include "dialogs/w_salvar_datawindow_clipboard.h"
#include "dialogs/w_seleccion_cuenta.h"
#include "dialogs/w_seleccion_de_color.h"
#include "dialogs/w_seleccion_de_cuenta.h"
#include "dialogs/w_seleccion_de_listado.h"
#include "dialogs/w_seleccion_documento_contable.h"
#include "dialogs/w_seleccion_documento_cxx.h"
#include "dialogs/w_seleccion_fecha.h"
#include "dialogs/w_seleccion_nit.h"
#include "dialogs/w_seleccion_periodo_mensual.h"
#include "dialogs/w_seleccion_periodo_de_trabajo.h"
#include "dialogs/w_seleccion_tipo_de_documento.h"
#include "dialogs/w_seleccion_tipo_documento.h"
#include "dialogs/wp_basica.h"
#include "dialogs/w_agregar_nit.h"
#include "dialogs/w_relacionados_aplica.h"
#include "dialogs/w_relacionados_base.h"
#include "dialogs/w_consulta_detalle_contable.h"
#include "dialogs/w_documentos_relacionados_detalle.h"
#include "dialogs/w_seleccion_cuenta_cuadratica.h"
#include "dialogs/w_seleccion_nit_alterna.h"
#include "dialogs/w_seleccion_registro_fel.h"
#include "dialogs/w_seleccion_sucursal.h"
#include "dialogs/w_seleccion_tipo_fiscal.h"
#include "dialogs/w_mb_ampliada.h"
#include "dialogs/w_mb_padre.h"
#include "dialogs/w_seleccion_de_documento.h"
#include "dialogs/w_seleccion_de_plantilla.h"
#include "masters/w_cuentas_cuadraticas.h"
#include "masters/w_monedas.h"
#include "masters/w_sucursales.h"
#include "masters/w_tablas_retencion_isr.h"
#include "periods/w_origenes_de_documentos.h"
#include "periods/w_periodos_fiscales.h"
#include "periods/w_primer_ano.h"
#include "periods/w_proceso_abrir_cerrar_periodos.h"
#include "periods/w_proceso_cambiar_cuenta_detalles.h"
#include "periods/w_proceso_renumerar_periodo_mensual.h"
#include "periods/w_seleccion_cuenta_del_periodo.h"
#include "periods/w_periodos_mensuales_formularios.h"
#include "periods/w_seleccion_de_periodo.h"
#include "masters/m_impuestos_especiales.h"
#include "masters/w_iva_de_documento.h"
#include "masters/w_notas.h"
#include "masters/w_reconciliacion.h"
#include "security/w_login.h"
#include "security/w_mensajes.h"
#include "security/w_seleccion_de_perfil.h"
#include "security/w_splash.h"
#include "security/w_usuarios.h"
#include "runtime/ui/class_registry.h"

namespace tvqwin01 {

// Has to run before code opens one of these windows by name, since the entries are made by these
// calls and not by including the headers.
void register_classes() {
    // Generic dialogs, the report-parameter form and its pickers.
    rt::registerClass<wp_basica>("wp_basica");
    rt::registerClass<w_seleccion_periodo_mensual>("w_seleccion_periodo_mensual");
    rt::registerClass<w_seleccion_fecha>("w_seleccion_fecha");
    rt::registerClass<w_seleccion_documento_contable>("w_seleccion_documento_contable");
    // Several choosers have names that differ only by "de": this one and w_seleccion_de_cuenta
    // further down are two types with two headers. The same holds for w_seleccion_tipo_documento
    // and w_seleccion_tipo_de_documento, so copy the exact string when opening one.
    rt::registerClass<w_seleccion_cuenta>("w_seleccion_cuenta");
    rt::registerClass<w_seleccion_nit>("w_seleccion_nit");
    rt::registerClass<w_seleccion_tipo_documento>("w_seleccion_tipo_documento");
    rt::registerClass<w_salvar_datawindow_clipboard>("w_salvar_datawindow_clipboard");
    rt::registerClass<w_mastersearch>("w_mastersearch");
    rt::registerClass<w_seleccion_de_listado>("w_seleccion_de_listado");
    // The same type is entered again below as "w_pregunta_opciones". Changes to w_mas_o_menos must
    // suit callers of both names.
    rt::registerClass<w_mas_o_menos>("w_mas_o_menos");
    rt::registerClass<w_seleccion_periodo_de_trabajo>("w_seleccion_periodo_de_trabajo");
    rt::registerClass<w_seleccion_tipo_de_documento>("w_seleccion_tipo_de_documento");
    // The document window's option question is the keyboard option dialog.
    rt::registerClass<w_mas_o_menos>("w_pregunta_opciones");
    // Choosers of the document-type master.
    rt::registerClass<w_elegir_tipo_de_documento>("w_elegir_tipo_de_documento");
    rt::registerClass<w_buscar_tipo_de_documento>("w_buscar_tipo_de_documento");
    rt::registerClass<w_seleccion_de_color>("w_seleccion_de_color");
    rt::registerClass<w_seleccion_de_cuenta>("w_seleccion_de_cuenta");
    // The program's message box and the login (the login road grows in security/).
    rt::registerClass<w_mb_padre>("w_mb_padre");
    // Registered apart from w_mb_padre, so each of the two message windows can be asked for by its
    // own name.
    rt::registerClass<w_mb_ampliada>("w_mb_ampliada");
    rt::registerClass<w_login>("w_login");
    rt::registerClass<w_seleccion_de_perfil>("w_seleccion_de_perfil");
    rt::registerClass<w_splash>("w_splash");
    rt::registerClass<w_usuarios>("w_usuarios");
    rt::registerClass<w_mensajes>("w_mensajes");
    // Fiscal years and monthly periods.
    rt::registerClass<w_proceso_abrir_cerrar_periodos>("w_proceso_abrir_cerrar_periodos");
    rt::registerClass<w_periodos_fiscales>("w_periodos_fiscales");
    rt::registerClass<w_primer_ano>("w_primer_ano");
    rt::registerClass<w_proceso_renumerar_periodo_mensual>("w_proceso_renumerar_periodo_mensual");
    rt::registerClass<w_proceso_cambiar_cuenta_detalles>("w_proceso_cambiar_cuenta_detalles");
    rt::registerClass<w_seleccion_cuenta_del_periodo>("w_seleccion_cuenta_del_periodo");
    rt::registerClass<w_origenes_de_documentos>("w_origenes_de_documentos");
    rt::registerClass<w_periodos_mensuales_formularios>("w_periodos_mensuales_formularios");
    // Not to be confused with w_seleccion_periodo_mensual and w_seleccion_periodo_de_trabajo in
    // the first group; the three are separate types, and this one is declared under periods/.
    rt::registerClass<w_seleccion_de_periodo>("w_seleccion_de_periodo");
    // Masters: currencies, branches, cash-flow accounts, ISR withholding tables.
    rt::registerClass<w_monedas>("w_monedas");
    rt::registerClass<w_sucursales>("w_sucursales");
    rt::registerClass<w_cuentas_cuadraticas>("w_cuentas_cuadraticas");
    rt::registerClass<w_tablas_retencion_isr>("w_tablas_retencion_isr");
    rt::registerClass<w_notas>("w_notas");
    rt::registerClass<w_reconciliacion>("w_reconciliacion");
    rt::registerClass<w_iva_de_documento>("w_iva_de_documento");
    // A type with the m_ prefix among the windows: it uses the same registerClass call and needs
    // no special handling here.
    rt::registerClass<m_impuestos_especiales>("m_impuestos_especiales");
    // From here the entries come from dialogs/ headers again, although they follow the masters
    // without a break.
    rt::registerClass<w_agregar_nit>("w_agregar_nit");
    rt::registerClass<w_seleccion_sucursal>("w_seleccion_sucursal");
    rt::registerClass<w_seleccion_cuenta_cuadratica>("w_seleccion_cuenta_cuadratica");
    rt::registerClass<w_seleccion_nit_alterna>("w_seleccion_nit_alterna");
    rt::registerClass<w_seleccion_tipo_fiscal>("w_seleccion_tipo_fiscal");
    rt::registerClass<w_seleccion_registro_fel>("w_seleccion_registro_fel");
    rt::registerClass<w_relacionados_base>("w_relacionados_base");
    rt::registerClass<w_relacionados_aplica>("w_relacionados_aplica");
    // The choosers of the document window's templates and copy.
    rt::registerClass<w_seleccion_de_plantilla>("w_seleccion_de_plantilla");
    // wf_copiar opens this window by exactly this string. Its helper elegir() clears the message's
    // stringParm, opens the class with the document type, and takes the trimmed stringParm as the
    // chosen key. An empty key ends the copy before anything is read or added. The template
    // chooser above follows the same exchange, so both windows must leave their answer in
    // stringParm.
    rt::registerClass<w_seleccion_de_documento>("w_seleccion_de_documento");
    rt::registerClass<w_consulta_detalle_contable>("w_consulta_detalle_contable");
    rt::registerClass<w_documentos_relacionados_detalle>("w_documentos_relacionados_detalle");
    // A third document chooser, beside w_seleccion_documento_contable and
    // w_seleccion_de_documento. Each string leads to a different type, so they cannot stand in for
    // one another.
    rt::registerClass<w_seleccion_documento_cxx>("w_seleccion_documento_cxx");
    // The support staff's SQL console (Ayuda > "Comandos SQL" opens it by this name).
    rt::registerClass<w_sql_commander>("w_sql_commander");
}

} // namespace tvqwin01
