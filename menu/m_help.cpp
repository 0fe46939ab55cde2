#include "menu/m_help.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/ui/mdi_frame.h"
#include "shell/w_torvenalpc_frame.h"

using namespace menu_tv;

m_help::m_help(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_help")) {
    setText(QStringLiteral("Ay&uda"));
    // Ctrl+T; no company tag: it stays enabled without a company.
    m_consultarápidadeteclas = nuevo(this, "m_consultarápidadeteclas",
                                     "Consulta rápida de teclas\tCtrl+T", "SMPREFIJO=Ayuda", 256 + 84);
    m_consultarápidadeteclas->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_activacion_de_una_empresa")); });
    m_mensajes =
        nuevo(this, "m_mensajes", "Mostrar o quitar ventana de Mensajes\tCtrl+M", {}, 256 + 77);
    m_mensajes->onClicked(
        [] { rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_ventana_mensajes_toggle")); });
    m_soporte = nuevo(this, "m_soporte", "Opciones especiales para el departamento de soporte");
    m_correccionesautomatizadas =
        nuevo(m_soporte, "m_correccionesautomatizadas", "Correcciones automatizadas");
    // A fixed correction of the 2012-2013 documents of every company, for support only.
    m_actualizacióndepequeñoscontribuyentes =
        nuevo(m_correccionesautomatizadas, "m_actualizacióndepequeñoscontribuyentes",
              "Actualización de la clase fiscal de pequeños contribuyentes (2012-2013)",
              "SMPREFIJO=Soporte;SMVISIBLE=N");
    m_actualizacióndepequeñoscontribuyentes->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_actualiza_pequenos_contribuyentes")); });
    // Older reports kept for the books printed with them.
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    m_reportesdescontinuados =
        nuevo(this, "m_reportesdescontinuados", "Reportes descontinuados");
    abreConTipo(nuevo(m_reportesdescontinuados,
                      "m_estadodecuentadeunproveedormonedanacionalversionhasta180516",
                      "Estado de cuenta de un proveedor. Moneda nacional. Versión 170201", rep),
                "wr_edc_cxx_v2_2columnas", "P");
    abreConTipo(nuevo(m_reportesdescontinuados,
                      "m_estadodecuentadeunclientemonedanacionalversionhasta180516",
                      "Estado de cuenta de un cliente. Moneda nacional. Versión 170201", rep),
                "wr_edc_cxx_v2_2columnas", "C");
    abreConTipo(nuevo(m_reportesdescontinuados, "m_estadosdecuentatodoslosclientesmonedanacional",
                      "Estados de cuenta todos los clientes. Moneda nacional", rep),
                "wr_edc_cxx_todos", "C");
    abreConTipo(nuevo(m_reportesdescontinuados,
                      "m_estadosdecuentadetodoslosproveedoresmonedanacional",
                      "Estados de cuenta de todos los proveedores. Moneda nacional", rep),
                "wr_edc_cxx_todos", "P");
    m_estadodecuentadeuncliente =
        nuevo(nuevo(m_reportesdescontinuados, "m_reportescxcversion1", "Reportes CxC versión 1"),
              "m_estadodecuentadeuncliente", "Estado de cuenta de un cliente. Versión 1", rep);
    m_estadodecuentadeuncliente->onClicked([] {
        if (w_torvenalpc_frame* f = f_frame())
            f->wf_abrir_ventana(QStringLiteral("wr_estado_de_cuenta_de_cliente"));
    });
    // Alt alone: binds no key.
    m_sql = nuevo(this, "m_sql", "Comandos SQL", "SMPREFIJO=Soporte;SMVISIBLE=N", 512);
    m_aboutquickapp = nuevo(this, "m_aboutquickapp", "&Acerca...", "SMPREFIJO=Ayuda;SMVISIBLE=N", 0,
                            "Mostrar la ventana Acerca");
    m_aboutquickapp->setMenuItemType(2);
    m_aboutquickapp->onClicked([] { f_abrir_variable(QStringLiteral("gw_about")); });
}
