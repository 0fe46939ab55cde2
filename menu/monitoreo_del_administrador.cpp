/*
 * Builds the administrator's monitoring branch of Reportes in three groups: all companies, the
 * current company, and errors and validations. nuevo creates each item under its parent, and
 * abreReporte ties a leaf to the name of its report window. The tags decide what the frame's
 * company walk does later: only the current-company group holds "Empresa=S". The pointers stored
 * in r let other code reach the branch and its groups.
 */
#include "menu/monitoreo_del_administrador.h"

#include "menu/elemento_de_menu.h"
#include "menu/entrada_de_reporte.h"
#include "menu/m_resultados.h"

namespace menu_tv {

// r becomes the parent of the branch, so it must already exist as a menu item. This has to run
// before the frame constructor copies m_empresaactual out of r.
void crear_monitoreo_del_administrador(m_resultados* r) {
    r->m_monitoreodeladministrador =
        nuevo(r, "m_monitoreodeladministrador", "Monitoreo del administrador");
    // None of these needs a company: their tags leave out "Empresa=S".
    const QString grupo = QStringLiteral("SMPREFIJO=Reportes");
    // The branch pointer must be assigned before this line, because each group is created under
    // it.
    r->m_todaslasempresas = nuevo(r->m_monitoreodeladministrador, "m_todaslasempresas",
                                  "Listados y estadísticas de todas las empresas");
    rt::MenuItem* todas = r->m_todaslasempresas;
    abreReporte(nuevo(todas, "m_listadosdeempresas", "Listado de empresas en el sistema", grupo),
                QStringLiteral("wr_listado_empresas"));
    separador(todas, "m_130311_1009");
    // Passes no tag, unlike its siblings. The company walk treats them alike, since none of them
    // holds an "Empresa" mark.
    abreReporte(nuevo(todas, "m_listadodeempresasactivasysuúltimoperiodocerrado",
                      "Listado de empresas activas y su último periodo cerrado"),
                QStringLiteral("wr_todaslasempresas_ultimoperiodo"));
    abreReporte(nuevo(todas, "m_estadísticasdedocumentosoperadosporempresa",
                      "Estadística de documentos procesados empresa por periodo fiscal", grupo),
                QStringLiteral("wr_estadisticas_todas_las_empresa"));
    abreReporte(nuevo(todas, "m_matrizdedocumentosoperadosfechavrsusuario",
                      "Matriz de documentos operados. Fecha vrs usuario", grupo),
                QStringLiteral("wr_documentos_operados_usuario_vrs_fecha"));
    abreReporte(nuevo(todas, "m_documentosoperadosporusuario",
                      "Matriz de documentos operados. Empresa, fecha vrs usuario", grupo),
                QStringLiteral("wr_estadisticas_documentos_por_usuario"));
    abreReporte(
        nuevo(todas, "m_matrizdedocumentosoperadosyaplicacionesempresafechavrsusuario",
              "Matriz Empresa y Fecha vrs documentos operados y aplicaciones de un usuario", grupo),
        QStringLiteral("wr_empresas_usua_aplics_vrs_fechas"));
    // Ours, after the seven of the list: the same matrix with each user's applications beside
    // the documents.
    abreReporte(nuevo(todas, "m_documentosoperadosyaplicacionesporusuario",
                      "Documentos operados y aplicaciones por usuario", grupo),
                QStringLiteral("wr_estadist_doctos_aplicaciones_usuario"));

    // Its text names the loaded company (mf_titulo_empresa_actual).
    r->m_empresaactual = nuevo(r->m_monitoreodeladministrador, "m_empresaactual",
                               "Listados y estadísticas de Empresa actual", "Empresa=S");
    // The walk judges each item by its own tag, so the two statistics repeat "Empresa=S" instead
    // of relying on their parent's.
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    abreReporte(nuevo(r->m_empresaactual, "m_estadísticadedocumentos",
                      "Estadística de documentos por periodo contable", rep),
                QStringLiteral("wr_estadisticas_empresa"));
    abreReporte(nuevo(r->m_empresaactual, "m_estadísticaportipodedocumento",
                      "Estadística por 'Tipo de Documento' por periodo contable", rep),
                QStringLiteral("wr_estadisticas_x_tipo"));
    // Hangs from the branch itself and not from a group, so it stands between the current company
    // and the validations.
    separador(r->m_monitoreodeladministrador, "m_2306150923");

    // The validation lists cover every company when none is selected.
    r->m_erroresyvalidaciones = nuevo(r->m_monitoreodeladministrador, "m_erroresyvalidaciones",
                                      "Errores y validaciones");
    // The entries below take grupo, without "Empresa=S", so selecting or leaving a company does
    // not change their enabled state.
    rt::MenuItem* errores = r->m_erroresyvalidaciones;
    abreReporte(nuevo(errores, "m_erroresdeoperación", "Errores de cuentas totalizadoras", grupo),
                QStringLiteral("wr_listado_errores_contables"));
    abreReporte(nuevo(errores, "m_erroresdeasientosdescuadrados",
                      "Errores de asientos descuadrados", grupo),
                QStringLiteral("wr_listado_errores_asientos_descuadrados"));
    separador(errores, "m_1304161203");
    abreReporte(nuevo(errores, "m_listadodenitsqueconvienerevisar",
                      "Listado de NITs que conviene revisar", grupo),
                QStringLiteral("wr_listado_nits_problema"));
}

} // namespace menu_tv
