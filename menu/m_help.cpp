/*
 * Builds the whole Ayuda menu in one constructor, parents before children, because each item is
 * created with a pointer to its parent. The actions connected here are lambdas that run at the
 * click: those without captures read the globals at that moment, while the links and the old
 * reports hold their own copy of an item name or window class. Links go through enlace to the web
 * opener, support tools call a routine or open a window by its variable name, and the discontinued
 * reports share small helpers that decide how a report window is opened.
 */
#include "menu/m_help.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/web.h"
#include "menu/abrir_segun_sucursales.h"
#include "menu/correcciones_automatizadas.h"
#include "menu/elemento_de_menu.h"
#include "menu/rutinas_de_soporte.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/sys/help.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/mdi_frame.h"
#include "shell/w_torvenalpc_frame.h"

using namespace menu_tv;

namespace {

// A link of "Enlaces recomendados": its address goes to the web opener and nothing else runs.
rt::MenuItem* enlace(rt::MenuItem* padre, const char* nombre, const char* texto,
                     const char* picture, bool presionado, const QString& textoBoton, int orden,
                     const QString& tag = {}, const QString& microHelp = {}) {
    // The 0 sits in the shortcut position, so a link has no key of its own. A link created without
    // tag or microHelp passes empty strings for them.
    rt::MenuItem* item =
        nuevo(padre, QString::fromUtf8(nombre), QString::fromUtf8(texto), tag, 0, microHelp);
    boton(item, QString::fromUtf8(picture), textoBoton, orden);
    // The pressed look reuses the normal picture. A link created with presionado false, such as
    // Ley de Guatemala, gets no down picture from here.
    if (presionado)
        item->setToolbarItemDownName(QString::fromUtf8(picture));
    // The item name doubles as the key of the address: a click on m_portalsat asks
    // f_direccion_de_enlace for "m_portalsat". Renaming a link therefore means changing that
    // lookup as well. The lambda captures the QString by value, since the local is gone by the
    // time of the click, and the address is asked for at each click, not when the menu is built.
    const QString cual = QString::fromUtf8(nombre);
    item->onClicked([cual] { f_abrir_pagina_web(f_direccion_de_enlace(cual)); });
    return item;
}

} // namespace

m_help::m_help(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_help")) {
    setText(QStringLiteral("Ay&uda"));

    // The fifth argument is the shortcut as one number: the key code, plus 256 for Ctrl or 512 for
    // Alt. Here 112 is F1 with no modifier; further down, 256 + 84 = 340 is Ctrl+T and 256 + 77 =
    // 333 is Ctrl+M, 84 and 77 being the codes of the letters T and M. The text after the tab
    // names the same key, so label and number have to change together.
    m_helpindex = nuevo(this, "m_helpindex", "&Indice de la ayuda\tF1", "SMPREFIJO=Ayuda", 112,
                        "Mostrar el índice de la ayuda");
    boton(m_helpindex, "help16x16.png", "Ayuda", 995);
    // The help file name is read from the global at the click, so a value assigned after the menu
    // was built is the one used.
    m_helpindex->onClicked([] { rt::showHelp(gs_archivo_ayuda, rt::HelpKind::Index); });

    m_consultarápidadeteclas =
        nuevo(this, "m_consultarápidadeteclas", "Consulta rápida de teclas\tCtrl+T",
              "SMPREFIJO=Ayuda", 256 + 84);
    // The window is named by a string holding its global variable, so the compiler catches neither
    // a typo nor a rename. The same holds for the other f_abrir_variable calls of this
    // constructor.
    m_consultarápidadeteclas->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_activacion_de_una_empresa")); });
    m_202204071917 = separador(this, "m_202204071917");

    m_mensajes = nuevo(this, "m_mensajes", "Mostrar o quitar ventana de Mensajes\tCtrl+M",
                       "SMPREFIJO=Ayuda", 256 + 77);
    boton(m_mensajes, "roundrectangle1!", "Mensajes", 990);
    // The menu only sends the event and keeps no record of whether the messages window is showing;
    // the toggle is left to the handler of the frame. The event is found by its name, so this
    // string must match the one the frame answers to.
    m_mensajes->onClicked(
        [] { rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_ventana_mensajes_toggle")); });
    m_100206a = separador(this, "m_100206a");

    // --- recommended links: one drop-down button on the toolbar ---------------------------
    m_enlacesrecomendados =
        new rt::CascadingMenuItem(this, QStringLiteral("m_enlacesrecomendados"));
    m_enlacesrecomendados->setText(QStringLiteral("Enlaces recomendados"));
    // 999 is the highest toolbar order given in this constructor, above the 995 of the help button
    // and the 990 of Mensajes. The links inside carry numbers of their own, from 990 to 998.
    m_enlacesrecomendados->setToolbarItemOrder(999);
    m_enlacesrecomendados->setColumns(2);
    m_portalsat = enlace(m_enlacesrecomendados, "m_portalsat", "Portal SAT",
                         "satagenciavirtual.png", true, QStringLiteral("AV"), 990);
    m_declaraguate = enlace(m_enlacesrecomendados, "m_declaraguate", "DeclaraGuate",
                            "declaraguate.png", true, QStringLiteral("Declara"), 990);
    m_mifel = enlace(m_enlacesrecomendados, "m_mifel", "miFEL", "fel32e.png", true,
                     QStringLiteral("miFEL"), 990);
    m_leydeguatemala =
        enlace(m_enlacesrecomendados, "m_leydeguatemala", "Ley de Guatemala",
               "banderaguatemala.png", false, QStringLiteral("Leyes"), 990,
               QStringLiteral("SMPREFIJO=Ayuda"), QStringLiteral("Leyes de Guatemala"));
    // The button text and the domain in the micro help are computed once, while the menu is being
    // built. Whatever f_palabra_de_edicion and f_dominio_del_producto depend on must be ready
    // before this constructor runs.
    m_sitiooficialdetorvenal = enlace(
        m_enlacesrecomendados, "m_sitiooficialdetorvenal", "Sitio oficial de Torvenal",
        "torvenalmarca.png", true, f_palabra_de_edicion(), 998, QStringLiteral("SMPREFIJO=Ayuda"),
        QStringLiteral("Sitio ") + f_dominio_del_producto());
    // Shares picture and order 998 with the entry above. What leads it to its own address is the
    // item name, which enlace uses as the lookup key.
    m_sitiooficialdetorvenalquirsel =
        enlace(m_enlacesrecomendados, "m_sitiooficialdetorvenalquirsel",
               "Sitio oficial de Torvenal Quirsel", "torvenalmarca.png", true,
               QStringLiteral("Quirsel"), 998);
    m_compras = nuevo(m_enlacesrecomendados, "m_compras", "Tienda Torvenal", "SMPREFIJO=Ayuda", 0,
                      "Tienda de confianza");
    boton(m_compras, "carrito2.png", "Tienda", 995);
    // The menu entry and its toolbar button have separate visibility flags, so both are cleared;
    // clearing just the first would leave the button's own flag untouched. The support PIN entry
    // further down also has its toolbar flag cleared apart from the call that hides it.
    m_compras->setVisible(false);
    m_compras->setToolbarItemVisible(false);
    m_forodeusuariosdetorvenal =
        enlace(m_enlacesrecomendados, "m_forodeusuariosdetorvenal", "Foro de usuarios de Torvenal",
               "comment!", false, QStringLiteral("FORO"), 991, QStringLiteral("SMPREFIJO=Ayuda"));
    m_tengounpindesoporte = enlace(
        m_enlacesrecomendados, "m_tengounpindesoporte", "Tengo un PIN de soporte", "help_pato.png",
        false, QStringLiteral("Soporte"), 995, QStringLiteral("SMPREFIJO=Ayuda"),
        QStringLiteral("Lleva al sitio de Velmora para establecer una sesión de soporte remoto"));
    oculto(m_tengounpindesoporte);
    m_tengounpindesoporte->setToolbarItemVisible(false);
    m_2012030101 = separador(this, "m_2012030101");

    // --- the support department ------------------------------------------------------------
    m_soporte = nuevo(this, "m_soporte", "Opciones especiales para el departamento de soporte");
    m_iddelaempresa =
        nuevo(m_soporte, "m_iddelaempresa", "ID de la empresa", "SMPREFIJO=Soporte;SMVISIBLE=N");
    m_iddelaempresa->onClicked([] { f_menu_id_de_empresa(); });
    m_generadordescriptdeorden =
        nuevo(m_soporte, "m_generadordescriptdeorden", "Generador de script de orden");
    m_generadordescriptdeorden->onClicked([] { f_menu_script_de_orden(); });
    m_generarcontraseñaparaperfildeconexiones =
        nuevo(m_soporte, "m_generarcontraseñaparaperfildeconexiones",
              "Generar contraseña para perfil de conexiones", "SMPREFIJO=Soporte;SMVISIBLE=N");
    m_generarcontraseñaparaperfildeconexiones->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_contrasena_de_perfil")); });
    m_exportarlosdatosdeunaempresaconencabezados =
        nuevo(m_soporte, "m_exportarlosdatosdeunaempresaconencabezados",
              "Exportar los datos de una empresa a Excel con encabezados en un archivo .ZIP");
    m_exportarlosdatosdeunaempresaconencabezados->onClicked(
        [] { f_menu_exportar_con_encabezados(); });

    m_correccionesautomatizadas =
        nuevo(m_soporte, "m_correccionesautomatizadas", "Correcciones automatizadas");
    // Short name for the parent of the corrections that follow. It copies the pointer, so it has
    // to come after the assignment to m_correccionesautomatizadas.
    rt::MenuItem* c = m_correccionesautomatizadas;
    m_correccióndeproblemasdecuentas =
        nuevo(c, "m_correccióndeproblemasdecuentas",
              "Corrección de problemas de cuentas heredados de Torvenal 1",
              "SMPREFIJO=Soporte;SMVISIBLE=N");
    m_correccióndeproblemasdecuentas->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_correccion_de_cuentas")); });
    m_correccióndelivadepequeñoscontribuyentes =
        nuevo(c, "m_correccióndelivadepequeñoscontribuyentes",
              "Corrección del IVA e ISR de pequeños contribuyentes (Puesta a cero)",
              "SMPREFIJO=Soporte;SMVISIBLE=N");
    m_correccióndelivadepequeñoscontribuyentes->onClicked([] { f_corregir_iva_pequenos(); });
    m_1602100931 = separador(c, "m_1602100931");
    m_correccióndevaloresnullenlacantidaddedetallescontables = nuevo(
        c, "m_correccióndevaloresnullenlacantidaddedetallescontables",
        "Corrección de valores NULL en la cantidad de detalles contables", "Empresa=S;SMVISIBLE=N");
    m_correccióndevaloresnullenlacantidaddedetallescontables->onClicked(
        [] { f_corregir_cantidades_null(); });
    m_correccióndelordendeperiodos = nuevo(
        c, "m_correccióndelordendeperiodos",
        "Corrección del orden de periodos solo de la empresa actual", "Empresa=S;SMVISIBLE=N");
    // The flag is the scope: false corrects the periods of the current company, true those of all
    // companies. The two entries differ in nothing else that runs, so swapping the values would
    // make the single-company entry touch every company.
    m_correccióndelordendeperiodos->onClicked([] { f_corregir_orden_de_periodos(false); });
    m_correccióndelordendeperiodosdetodaslasempresas =
        nuevo(c, "m_correccióndelordendeperiodosdetodaslasempresas",
              "Corrección del orden de periodos de TODAS las empresas", "SMVISIBLE=N");
    m_correccióndelordendeperiodosdetodaslasempresas->onClicked(
        [] { f_corregir_orden_de_periodos(true); });
    m_1711291052 = separador(c, "m_1711291052");
    m_correccióndevaloresdeaplicacionesnull = nuevo(c, "m_correccióndevaloresdeaplicacionesnull",
                                                    "Corrección de valores de aplicaciones NULL");
    m_correccióndevaloresdeaplicacionesnull->onClicked([] { f_corregir_aplicaciones_null(); });
    m_2107162056 = separador(c, "m_2107162056");
    m_correcciónautomáticadetiposdedocumentosconsucursalesdeotraempresa =
        nuevo(c, "m_correcciónautomáticadetiposdedocumentosconsucursalesdeotraempresa",
              "Corrección automática de Tipos de Documentos con sucursales de otra empresa");
    // One routine serves two corrections: false is for document types, true, in the next entry,
    // for accounting documents. Both concern branches that belong to another company.
    m_correcciónautomáticadetiposdedocumentosconsucursalesdeotraempresa->onClicked(
        [] { f_corregir_sucursales(false); });
    m_correcciónautomáticadedocumentoscontablesconsucursalesdeotraempresa =
        nuevo(c, "m_correcciónautomáticadedocumentoscontablesconsucursalesdeotraempresa",
              "Corrección automática de Documentos Contables con sucursales de otra empresa");
    m_correcciónautomáticadedocumentoscontablesconsucursalesdeotraempresa->onClicked(
        [] { f_corregir_sucursales(true); });
    m_2110232028 = separador(c, "m_2110232028");
    m_correcciónautomáticadeproblemadelnuevoaño =
        nuevo(c, "m_correcciónautomáticadeproblemadelnuevoaño",
              "Corrección automática de problema del nuevo año");
    m_correcciónautomáticadeproblemadelnuevoaño->onClicked([] { f_corregir_nuevo_ano(); });
    m_2 = nuevo(c, "m_2", "Corrección automática de NITs con CR (Carriage Return)");
    m_2->onClicked([] { f_menu_corregir_nits_con_cr(); });
    // A fixed correction of the 2012-2013 documents of every company, for support only.
    m_actualizacióndepequeñoscontribuyentes =
        nuevo(c, "m_actualizacióndepequeñoscontribuyentes",
              "Actualización de la clase fiscal de pequeños contribuyentes (2012-2013)",
              "SMPREFIJO=Soporte;SMVISIBLE=N");
    m_actualizacióndepequeñoscontribuyentes->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_actualiza_pequenos_contribuyentes")); });

    m_eliminacionesautomatizadas =
        nuevo(m_soporte, "m_eliminacionesautomatizadas", "Eliminaciones automatizadas");
    m_eliminardocumentosdelaempresa = nuevo(
        m_eliminacionesautomatizadas, "m_eliminardocumentosdelaempresa",
        "Eliminar algunos datos de una empresa", {}, 0, "Eliminar algunos datos de una empresa");
    // The item is created disabled, but its action is connected all the same. Enabling it later is
    // enough to make it work; no handler has to be added at that point.
    m_eliminardocumentosdelaempresa->setEnabled(false);
    m_eliminardocumentosdelaempresa->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_eliminar_datos_de_empresa")); });
    m_restaurarunbackupq1moq2m =
        nuevo(m_soporte, "m_restaurarunbackupq1moq2m", "Restaurar de archivo Q1M o Q2M");
    m_restaurarunbackupq1moq2m->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_restaurar_q1m_q2m")); });

    // --- SQL, performance, version, about -------------------------------------------------
    // Alt alone: binds no key.
    m_sql = nuevo(this, "m_sql", "Comandos SQL", "SMPREFIJO=Soporte;SMVISIBLE=N", 512);
    m_sql->onClicked([] { f_menu_comandos_sql(); });
    // The tag prefix is Archivo although the item hangs from Ayuda: the grouping in the selection
    // menu follows the tag, not the place in the tree.
    m_mejoraderendimiento = nuevo(this, "m_mejoraderendimiento", "Mejora de rendimiento",
                                  "SMPREFIJO=Archivo;SMVISIBLE=N");
    m_mejoraderendimiento->onClicked([] { f_menu_mejora_de_rendimiento(); });
    m_130419_1008 = separador(this, "m_130419_1008");
    // Older reports kept for the books printed with them.
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    // The rep tag is handed to most of the report entries below, so a change to it reaches them
    // together. Entries created without it, such as the two Pequeño Contribuyente v3 ones, have to
    // be changed one by one.
    m_reportesdescontinuados =
        nuevo(this, "m_reportesdescontinuados", "Reportes descontinuados", rep);
    m_reportesdescontinuadosdeiva = nuevo(m_reportesdescontinuados,
                                          "m_reportesdescontinuadosdeiva",
                                          "Reportes descontinuados de IVA");
    // A book of this list that the program does not carry yet opens nothing and says nothing.
    auto abre = [](rt::MenuItem* item, const QString& clase) {
        // Frame and class are looked up at the click, not while the menu is built, so a window
        // class registered later still opens. A missing frame is passed over in silence too,
        // unlike in menu/m_iva_ventas.cpp, where it is reported as a script error. The class name
        // is captured by value because the argument does not outlive the call that connects the
        // action.
        item->onClicked([clase] {
            w_torvenalpc_frame* f = f_frame();
            if (f && rt::ClassRegistry::contains(clase))
                f->wf_abrir_ventana(clase);
        });
    };
    // Same check of the registry as abre, but the window is opened through
    // f_abrir_con_aviso_de_sucursales instead of directly on the frame. It serves the
    // small-taxpayer books of the whole company; their per-branch counterparts use abre.
    auto avisa = [](rt::MenuItem* item, const QString& clase) {
        item->onClicked([clase] {
            if (rt::ClassRegistry::contains(clase))
                f_abrir_con_aviso_de_sucursales(clase);
        });
    };
    // From here on nearly all entries are held in no member, only in temporaries or locals of this
    // constructor. Code elsewhere that needs one of them has to reach it through its parent or be
    // given a new member.
    rt::MenuItem* iva = m_reportesdescontinuadosdeiva;
    abre(nuevo(iva, "m_librodecompras", "IVA compras versión 1 (Descontinuada)", rep, 0,
               "IVA Compras"),
         QStringLiteral("wr_iva_credito"));
    abre(nuevo(iva, "m_ivacomprasversión2", "IVA compras versión 2 (Descontinuada)", rep),
         QStringLiteral("wr_iva_credito_v2"));
    // This entry is only a submenu: it gets no action of its own, and the two children below do
    // the opening.
    rt::MenuItem* version3 =
        nuevo(iva, "m_ivacomprasversiónantigua3", "IVA compras versión 3 (Descontinuada)");
    abre(nuevo(version3, "m_ivacomprasversión3todalaempresadescontinuada",
               "IVA compras versión 3. Toda la empresa (Descontinuada)", rep),
         QStringLiteral("wr_iva_credito_v3"));
    nuevo(version3, "m_ivacomprasversión3sucursaldescontinuada",
          "IVA compras versión 3. Sucursal (Descontinuada)", rep)
        ->onClicked([] {
            // The per-branch window is passed first and the whole-company one second, the reverse
            // of f_abrir_ventas_segun_sucursales in menu/m_iva_ventas.cpp. Both functions take two
            // window names, so the compiler would not notice a swapped pair. This entry also skips
            // the registry check that abre makes.
            f_abrir_segun_sucursales(QStringLiteral("wr_iva_credito_v3_sucursal"),
                                     QStringLiteral("wr_iva_credito_v3"));
        });
    separador(iva, "m_161228_1759");
    rt::MenuItem* ventas = nuevo(iva, "m_librodeventas", "IVA ventas versión 1 (Descontinuada)",
                                 rep, 0, "IVA Ventas");
    // Only the toolbar button is switched off; the menu entry stays visible and opens its book
    // through abre.
    ventas->setToolbarItemVisible(false);
    abre(ventas, QStringLiteral("wr_iva_debito"));
    separador(iva, "m_20120812_1908");
    avisa(nuevo(iva, "m_ivapequeñocontribuyenteversión1",
                "IVA 'Pequeño Contribuyente' versión 1", rep),
          QStringLiteral("wr_iva_pequeno_contribuyente_v1"));
    abre(nuevo(iva, "m_ivapequeñocontribuyenteversión1porsucursal",
               "IVA 'Pequeño Contribuyente' versión 1 por sucursal", rep),
         QStringLiteral("wr_iva_pequeno_contribuyente_suc_v1"));
    avisa(nuevo(iva, "m_librodecomprasyventaspequeñocontribuyente",
                "IVA 'Pequeño Contribuyente' versión 2", rep),
          QStringLiteral("wr_iva_pequeno_contribuyente_v2"));
    // No per-branch window of the second version was made: it opens the first one's.
    rt::MenuItem* sucursalV2 = nuevo(iva, "m_ivapequeñocontribuyenteporsucursal",
                                     "IVA 'Pequeño Contribuyente' versión 2 por sucursal", rep);
    // Disabled, so the action connected next cannot be chosen until something enables the item.
    sucursalV2->setEnabled(false);
    abre(sucursalV2, QStringLiteral("wr_iva_pequeno_contribuyente_suc_v1"));

    // d is the parent of the older reports that are not IVA books; the IVA ones hang from iva, one
    // level deeper.
    rt::MenuItem* d = m_reportesdescontinuados;
    abre(nuevo(d, "m_librodeformulariosv1", "Libro de formularios v1"),
         QStringLiteral("wr_libro_de_formularios"));
    // One window class serves two entries, and the letter tells them apart: "P" for suppliers and
    // "C" for customers. This entry and the next both open wr_edc_cxx_v2_2columnas, so a copied
    // entry that keeps the wrong letter would still open a window, but for the other kind of
    // account. The pairs below follow the same rule.
    abreConTipo(nuevo(d, "m_estadodecuentadeunproveedormonedanacionalversionhasta180516",
                      "Estado de cuenta de un proveedor. Moneda nacional. Versión 170201"),
                "wr_edc_cxx_v2_2columnas", "P");
    abreConTipo(nuevo(d, "m_estadodecuentadeunclientemonedanacionalversionhasta180516",
                      "Estado de cuenta de un cliente. Moneda nacional. Versión 170201"),
                "wr_edc_cxx_v2_2columnas", "C");
    abreConTipo(nuevo(d, "m_estadosdecuentatodoslosclientesmonedanacional",
                      "Estados de cuenta todos los clientes. Moneda nacional", rep),
                "wr_edc_cxx_todos", "C");
    abreConTipo(nuevo(d, "m_estadosdecuentadetodoslosproveedoresmonedanacional",
                      "Estados de cuenta de todos los proveedores. Moneda nacional", rep),
                "wr_edc_cxx_todos", "P");
    avisa(nuevo(d, "m_pequeñocontribuyenteversión3", "Pequeño Contribuyente v3"),
          QStringLiteral("wr_iva_pequeno_contribuyente_v3"));
    abre(nuevo(d, "m_pequeñocontribuyenteporsucursalv3", "Pequeño Contribuyente por sucursal v3"),
         QStringLiteral("wr_iva_pequeno_contribuyente_suc_v3"));
    abreConTipo(nuevo(d, "m_matrizdeoperacionescargosyabonosproveedorvrsperiodo",
                      "Matriz de operaciones. Cargos y abonos. Proveedor vrs periodo"),
                "wrc_provclie_vrs_meses_carabon", "P");
    abreConTipo(nuevo(d, "m_matrizdeoperacionesclientevrsperiodo",
                      "Matriz de operaciones. Cargos y abonos. Cliente vrs periodo"),
                "wrc_provclie_vrs_meses_carabon", "C");
    // The supplier and customer submenus mirror each other: a statement, the balances, a separator
    // and a one-column statement. The first two have a window class for each side and go through
    // abre; the one-column statement shares a class and needs the type letter. A change on one
    // side usually has its twin on the other.
    rt::MenuItem* cxp = nuevo(d, "m_reportesdecxpversión1", "Reportes  de CxP versión 1");
    abre(nuevo(cxp, "m_estadodecuentadeunproveedor", "Estado de cuenta de un proveedor. Versión 1",
               rep),
         QStringLiteral("wr_estado_de_cuenta_de_proveedor"));
    abre(nuevo(cxp, "m_saldosdecxp", "Saldos de CxP. Versión 1", rep),
         QStringLiteral("wr_saldos_a_proveedores"));
    separador(cxp, "m_1707251126");
    abreConTipo(nuevo(cxp, "m_estadodecuentadeproveedoraunacolumna",
                      "Estado de cuenta de proveedor a una columna", rep),
                "wr_estadodecuenta_cxx_v2_solo_doctos", "P");
    rt::MenuItem* cxc = nuevo(d, "m_reportescxcversión1", "Reportes CxC versión 1");
    // The one report entry under Reportes descontinuados that is also stored in a member, so other
    // code can reach it directly. It is assigned first and given its action afterwards because
    // abre returns nothing that could be stored.
    m_estadodecuentadeuncliente =
        nuevo(cxc, "m_estadodecuentadeuncliente", "Estado de cuenta de un cliente. Versión 1", rep);
    abre(m_estadodecuentadeuncliente, QStringLiteral("wr_estado_de_cuenta_de_cliente"));
    abre(nuevo(cxc, "m_saldosdecxc", "Saldos de CxC. Versión 1", rep),
         QStringLiteral("wr_saldos_a_clientes"));
    separador(cxc, "m_1701020923");
    abreConTipo(nuevo(cxc, "m_estadodecuentadeclienteaunacolumna",
                      "Estado de cuenta de cliente a una columna", rep),
                "wr_estadodecuenta_cxx_v2_solo_doctos", "C");
    m_121227_1110 = separador(this, "m_121227_1110");
    m_verificarsihaynuevasversiones = nuevo(this, "m_verificarsihaynuevasversiones",
                                            "Verificar si hay nuevas versiones", "SMPREFIJO=Ayuda");
    // gs_parametro_de_version is read when the user asks for the check, so the value current at
    // that moment is the one sent along.
    m_verificarsihaynuevasversiones->onClicked(
        [] { f_verificar_nuevas_versiones(gs_parametro_de_version); });
    m_1803010929 = separador(this, "m_1803010929");
    m_aboutquickapp = nuevo(this, "m_aboutquickapp", "&Acerca...", "SMPREFIJO=Ayuda;SMVISIBLE=N", 0,
                            "Mostrar la ventana Acerca");
    m_aboutquickapp->setMenuItemType(2);
    m_aboutquickapp->onClicked([] { f_abrir_variable(QStringLiteral("gw_about")); });
}
