/*
 * Enters this library's controls, connection windows, shell windows, menus and report viewer in
 * the runtime's registry, and after them its structures. Classes and structures go through two
 * different calls, registerClass and registerStructure, and the structures stand together at the
 * end. Each entry ties a type known to the compiler to a string known only at run time, and here
 * the two are spelled alike throughout. The function shares its name with those of the other
 * libraries, so the namespace decides which list a caller runs.
 */
#include "libs/torvenpcv2/register_classes.h"

#include "connection/n_administrador_de_conexiones.h"
#include "connection/n_runandwait.h"
#include "connection/w_backup_firebird.h"
#include "connection/w_restaurar_q1m_q2m.h"
#include "menu/w_contrasena_de_perfil.h"
#include "menu/w_correccion_de_cuentas_ajenas.h"
#include "connection/w_restore_firebird.h"
#include "controls/u_ddcal.h"
#include "controls/vo_barra_de_botones.h"
#include "controls/vo_botones.h"
#include "controls/vo_botones_consultas.h"
#include "controls/vo_botones_documentos_contables.h"
#include "controls/vo_botones_para_ws.h"
#include "controls/vo_botones_reportes.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_torvenalpc_reporte.h"
#include "menu/m_torvenalpc_sheet.h"
#include "shell/m_menu_documentos_contables.h"
#include "shell/m_torvenalpc_ws.h"
#include "shell/n_master_foro_rss.h"
#include "shell/n_torvenalpc_sheetmanager.h"
#include "shell/nvo_share_foro_rss.h"
#include "shell/estructuras_del_complemento.h"
#include "shell/str_parametros_mb.h"
#include "shell/strdef_parametros.h"
#include "shell/structdef_parametros_iva.h"
#include "shell/structdef_parametros_listado.h"
#include "shell/structdef_parametros_mas_menos.h"
#include "shell/u_temporal.h"
#include "shell/uo_mastersearch.h"
#include "shell/w_preparando.h"
#include "shell/w_torvenalpc_basesheet.h"
#include "shell/w_torvenalpc_frame.h"
#include "shell/w_torvenalpc_frame_backup.h"
#include "shell/w_torvenalpc_sheet1.h"
#include "shell/w_torvenalpc_sheet2.h"
#include "shell/w_torvenalpc_sheet3.h"
#include "reports/framework/m_lineas_reporte.h"
#include "reports/framework/w_administrador_reporte.h"
#include "reports/framework/w_selector_reporte.h"
#include "reports/framework/w_torvenalpc_reporte.h"
#include "runtime/ui/class_registry.h"

namespace torvenpcv2 {

void register_classes() {
    // controls
    rt::registerClass<u_ddcal>("u_ddcal");
    // The vo_botones names share a prefix but are separate keys: each bar has its own entry, and
    // "vo_botones" does not stand for the longer names that begin with it.
    rt::registerClass<vo_barra_de_botones>("vo_barra_de_botones");
    rt::registerClass<vo_botones>("vo_botones");
    rt::registerClass<vo_botones_consultas>("vo_botones_consultas");
    rt::registerClass<vo_botones_documentos_contables>("vo_botones_documentos_contables");
    rt::registerClass<vo_botones_para_ws>("vo_botones_para_ws");
    rt::registerClass<vo_botones_reportes>("vo_botones_reportes");
    // connection
    rt::registerClass<n_administrador_de_conexiones>("n_administrador_de_conexiones");
    rt::registerClass<n_runandwait>("n_runandwait");
    rt::registerClass<w_backup_firebird>("w_backup_firebird");
    rt::registerClass<w_restore_firebird>("w_restore_firebird");
    rt::registerClass<w_restaurar_q1m_q2m>("w_restaurar_q1m_q2m");
    // This class and the next are declared in headers under menu/, although they are listed with
    // the connection group. The grouping is for the reader only; the registry receives just the
    // type and the string.
    rt::registerClass<w_correccion_de_cuentas_ajenas>("w_correccion_de_cuentas_ajenas");
    rt::registerClass<w_contrasena_de_perfil>("w_contrasena_de_perfil");
    // shell and the frame menu
    rt::registerClass<w_torvenalpc_frame>("w_torvenalpc_frame");
    rt::registerClass<w_torvenalpc_frame_backup>("w_torvenalpc_frame_backup");
    // The base sheet and the three numbered sheets each have their own line. A further sheet needs
    // its include and its own entry here before it can be opened by name.
    rt::registerClass<w_torvenalpc_basesheet>("w_torvenalpc_basesheet");
    rt::registerClass<w_torvenalpc_sheet1>("w_torvenalpc_sheet1");
    rt::registerClass<w_torvenalpc_sheet2>("w_torvenalpc_sheet2");
    rt::registerClass<w_torvenalpc_sheet3>("w_torvenalpc_sheet3");
    rt::registerClass<w_preparando>("w_preparando");
    rt::registerClass<n_torvenalpc_sheetmanager>("n_torvenalpc_sheetmanager");
    rt::registerClass<n_master_foro_rss>("n_master_foro_rss");
    rt::registerClass<nvo_share_foro_rss>("nvo_share_foro_rss");
    // Declared under shell/, while the frame, sheet and report menus below come from menu/. Look
    // for the header by the include list, not by the neighbouring entries.
    rt::registerClass<m_menu_documentos_contables>("m_menu_documentos_contables");
    rt::registerClass<m_torvenalpc_ws>("m_torvenalpc_ws");
    rt::registerClass<m_torvenalpc_frame>("m_torvenalpc_frame");
    rt::registerClass<m_torvenalpc_sheet>("m_torvenalpc_sheet");
    rt::registerClass<m_torvenalpc_reporte>("m_torvenalpc_reporte");
    // report viewer
    rt::registerClass<w_torvenalpc_reporte>("w_torvenalpc_reporte");
    rt::registerClass<m_lineas_reporte>("m_lineas_reporte");
    // the report's saved views
    rt::registerClass<w_selector_reporte>("w_selector_reporte");
    rt::registerClass<w_administrador_reporte>("w_administrador_reporte");
    // The remaining two classes come from shell/ headers and are not part of the report views
    // listed just above.
    rt::registerClass<u_temporal>("u_temporal");
    rt::registerClass<uo_mastersearch>("uo_mastersearch");
    // Structures start here and use registerStructure. A new structure belongs in this block with
    // the same call, not with the windows and controls above.
    rt::registerStructure<str_parametros_mb>("str_parametros_mb");
    rt::registerStructure<structdef_parametros_listado>("structdef_parametros_listado");
    rt::registerStructure<structdef_parametros_mas_menos>("structdef_parametros_mas_menos");
    rt::registerStructure<structdef_parametros_iva>("structdef_parametros_iva");
    rt::registerStructure<strdef_parametros>("strdef_parametros");
    // This structure and the four after it have no header of their own name among the includes;
    // their declarations arrive through another header in the list. Removing an include because
    // its name appears nowhere in the function can therefore break these lines.
    rt::registerStructure<structdef_multiselector>("structdef_multiselector");
    rt::registerStructure<structdef_parametros_notas>("structdef_parametros_notas");
    rt::registerStructure<str_parametros_ws_fel>("str_parametros_ws_fel");
    rt::registerStructure<s_uuid>("s_uuid");
    rt::registerStructure<str_parametros_filtrafacil_ws>("str_parametros_filtrafacil_ws");
}

} // namespace torvenpcv2
