/*
 * Builds the Procesos menu in its constructor, and each entry that is not a separator opens its
 * window by passing a variable name to `f_abrir_variable`. Two separators make three groups:
 * changes to existing documents, the CSV import with its removal, and the import from another
 * company.
 */
#include "menu/m_procesos.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "menu/ventanas_del_menu.h"

using namespace menu_tv;

m_procesos::m_procesos(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_procesos")) {
    setText(QStringLiteral("Proc&esos"));
    // The item name ends in `mensua` in both the member and the text; code that looks the item up
    // must use that exact spelling.
    m_renumerarlosdocumentosdeunperiodomensua =
        nuevo(this, "m_renumerarlosdocumentosdeunperíodomensua",
              "Renumerar los documentos de un período mensual", "Empresa=S;SMPREFIJO=Procesos");
    m_renumerarlosdocumentosdeunperiodomensua->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_renumerar_periodo")); });
    m_cambiardetalles =
        nuevo(this, "m_cambiardetalles", "Cambiar una  cuenta contable a documentos de un periodo",
              "Empresa=S;SMPREFIJO=Procesos");
    m_cambiardetalles->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_cambiar_cuenta_detalles")); });
    m_121227_1103 = separador(this, "m_121227_1103");
    // Despite `nodisponible` in its name, this entry is enabled here and opens the CSV import like
    // its neighbours.
    m_importardocumentosnodisponible =
        nuevo(this, "m_importardocumentosnodisponible", "Importar documentos de un archivo CSV",
              "Empresa=S;SMPREFIJO=Procesos");
    m_importardocumentosnodisponible->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_importar_csv")); });
    m_eliminardocumentosdeunaimportacioncsv =
        nuevo(this, "m_eliminardocumentosdeunaimportacióncsv",
              "Eliminar documentos de una importación CSV", "Empresa=S;SMPREFIJO=Procesos");
    m_eliminardocumentosdeunaimportacioncsv->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_eliminar_importacion_csv")); });
    m_2401192159 = separador(this, "m_2401192159");
    // Its prefix is `Archivo` where the other processes use `Procesos`, but it carries `Empresa=S`
    // as they do. The 0 means no shortcut and makes room for the last text.
    m_importardocumentosdeotraempresaconlamismaestructura =
        nuevo(this, "m_importardocumentosdeotraempresaconlamismaestructura",
              "Importar documentos de otra empresa con la misma estructura",
              "Empresa=S;SMPREFIJO=Archivo", 0,
              "Importar documentos de otra empresa con la misma estructura");
    m_importardocumentosdeotraempresaconlamismaestructura->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_importar_otra_empresa")); });
}
