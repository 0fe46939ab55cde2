/*
 * Fills the runtime's class registry with this library's windows, pairing a C++ type with a text
 * name on each line. Code elsewhere can then open a window knowing only its name, without
 * including its header. Most strings repeat the type's name, but one type is entered under two
 * names. The function finishes by calling registrar_consultas(), so the list here is not the whole
 * of what it sets up.
 */
#include "libs/companion_ui/register_classes.h"

#include "companion/ui/consultas_de_documentos.h"
#include "companion/ui/w_activos_fijos.h"
#include "companion/ui/w_opciones_de_impresion.h"
#include "companion/ui/w_asignacion_de_derechos.h"
#include "companion/ui/w_calculadora_facturas_especiales.h"
#include "companion/ui/w_cierre_anual.h"
#include "companion/ui/w_eliminar_importacion_csv.h"
#include "companion/ui/w_importar_csv.h"
#include "companion/ui/w_importar_otra_empresa.h"
#include "companion/ui/w_clientes_y_proveedores.h"
#include "companion/ui/w_cuentas_bancarias.h"
#include "companion/ui/w_cuentas_contables.h"
#include "companion/ui/w_cuentas_puc_sat.h"
#include "companion/ui/w_definicion_empresa.h"
#include "companion/ui/w_eliminar_empresa.h"
#include "companion/ui/w_importar_empresa_tvq.h"
#include "companion/ui/w_importar_empresa_tvz.h"
#include "companion/ui/w_empresas.h"
#include "companion/ui/w_grupos_de_activos_fijos.h"
#include "companion/ui/w_integracion_de_saldos.h"
#include "companion/ui/w_resultados_busqueda.h"
#include "companion/ui/w_documentos_contables_notas.h"
#include "companion/ui/w_seleccion_empresa.h"
#include "companion/ui/ws_busqueda_inteligente.h"
#include "runtime/ui/class_registry.h"

namespace companion_ui {

void register_classes() {
    // One chooser class serves both window variables and both protocols.
    rt::registerClass<w_seleccion_empresa>("w_seleccion_empresa");
    // The second name differs only by "de_" and leads to the same C++ type, so there is no class
    // called w_seleccion_de_empresa to look for. A change to w_seleccion_empresa reaches code that
    // uses either name.
    rt::registerClass<w_seleccion_empresa>("w_seleccion_de_empresa");
    rt::registerClass<w_definicion_empresa>("w_definicion_empresa");
    rt::registerClass<w_importar_empresa_tvz>("w_importar_empresa_tvz");
    // This entry and the one before differ in a single letter, z against q. Pairing one type with
    // the other's string would still compile, and the wrong window would answer to the name.
    rt::registerClass<w_importar_empresa_tvq>("w_importar_empresa_tvq");
    rt::registerClass<w_eliminar_empresa>("w_eliminar_empresa");
    rt::registerClass<w_empresas>("w_empresas");
    rt::registerClass<w_cuentas_contables>("w_cuentas_contables");
    rt::registerClass<w_cuentas_bancarias>("w_cuentas_bancarias");
    rt::registerClass<w_asignacion_de_derechos>("w_asignacion_de_derechos");
    rt::registerClass<w_integracion_de_saldos>("w_integracion_de_saldos");
    rt::registerClass<w_calculadora_facturas_especiales>("w_calculadora_facturas_especiales");
    rt::registerClass<w_clientes_y_proveedores>("w_clientes_y_proveedores");
    rt::registerClass<w_cuentas_puc_sat>("w_cuentas_puc_sat");
    rt::registerClass<w_grupos_de_activos_fijos>("w_grupos_de_activos_fijos");
    rt::registerClass<w_activos_fijos>("w_activos_fijos");
    rt::registerClass<w_resultados_busqueda>("w_resultados_busqueda");
    // closings and document imports of the Cierres and Procesos menus
    rt::registerClass<w_cierre_anual>("w_cierre_anual");
    rt::registerClass<w_importar_csv>("w_importar_csv");
    rt::registerClass<w_eliminar_importacion_csv>("w_eliminar_importacion_csv");
    rt::registerClass<w_importar_otra_empresa>("w_importar_otra_empresa");
    rt::registerClass<ws_busqueda_inteligente>("ws_busqueda_inteligente");
    // report viewer: print options
    rt::registerClass<w_opciones_de_impresion>("w_opciones_de_impresion");
    rt::registerClass<w_documentos_contables_notas>("w_documentos_contables_notas");
    // Runs last, after the explicit entries, and on each call of register_classes(). An entry for
    // a new window can go in the list above without touching it.
    registrar_consultas();
}

} // namespace companion_ui
