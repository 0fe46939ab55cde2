/*
 * Builds the file menu and holds the routines behind its larger commands. Handlers act in one of
 * three ways: they call the frame, send it an event, or open a window held in a global variable.
 * The frame is looked up at the click, so the menu can be built before it exists. Export and
 * import check their input step by step and stop at the first failure, before any data routine is
 * called. Windows and routines pass answers through the shared message object, so an answer must
 * be read right after the call that produced it.
 */
#include "menu/m_file.h"

#include <QFileInfo>
#include <QPrinter>

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "runtime/ui/mdi_frame.h"
#include "menu/rutinas_de_datos.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/sys/process.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/message.h"
#include "shell/w_torvenalpc_frame.h"

using namespace menu_tv;

namespace {

// The printer object is created at the first use, since a QPrinter needs the application object to
// exist, and is then kept for the whole run. Later calls show the same object, so the choices
// stored in it are still there.
void configurarImpresora() {
    static QPrinter* impresora = nullptr;
    if (!impresora)
        impresora = new QPrinter;
    rt::dialogs().printSetup(impresora);
}

void abrirDocumento() {
    const rt::Value r = rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_open"));
    // Null is tested first, so toInt is not asked of an empty answer. Null and 1 both end quietly;
    // another result, such as 0, brings up the message.
    if (r.isNull() || r.toInt() == 1)
        return;
    f_mensaje(QStringLiteral("Menu Error"),
              QStringLiteral("No 'Open' logic defined.  Add logic to the ue_open event in "
                             "w_torvenalpc_frame"));
}

} // namespace

// Asks for a company, refuses it if its books or the NITs have errors, and only then exports. The
// two options are passed through untouched to f_exportar_empresa.
void f_menu_exportar_empresa(bool encabezados, int tipo_archivo) {
    // The chooser must answer for itself: an open that failed leaves "ESCAPE" (or an older
    // answer) in the message object, which is no company.
    if (rt::openWithParm(gw_seleccion_de_empresa, rt::Value(QStringLiteral("ESCAPE")),
                         f_clase_de_variable(QStringLiteral("gw_seleccion_de_empresa"))) != 1)
        return;
    // Copied at once, because the message object is shared and a later window can overwrite it.
    const QString id = rt::message().stringParm;
    if (id.isEmpty() || id == QLatin1String("ESCAPE"))
        return;
    // A single document with an account of another company is enough to stop the export.
    if (f_docs_con_cuentas_ajenas(id, false) >= 1) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No puedo exportar los datos de una empresa que tiene operaciones "
                                 "con cuenta error.  Por favor corrija esto. Ayuda ->Departamento "
                                 "de soporte->Correcciones automatizadas ->Corrección de problemas "
                                 "de cuentas de otras empresas "));
        return;
    }
    // This check takes no company: one blank NIT anywhere blocks the export of every company.
    if (f_nits_en_blanco() >= 1) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No puedo exportar los datos de ninguna empresa si hay NITs de "
                                 "solo espacios en blanco"));
        f_mensaje(QStringLiteral("Error"), QStringLiteral("Consulte reporte de errores de NITs"));
        return;
    }
    f_exportar_empresa(id, encabezados, tipo_archivo);
}

// Lets the user pick a file, chooses the import window by its extension, and runs the follow-up
// step after the window call. A cancelled dialog returns something other than 1 and ends here
// without a message.
void f_menu_importar_empresa() {
    QString ruta, archivo;
    if (rt::getFileOpenName(QStringLiteral("Nombre del archivo"), ruta, archivo, QString(),
                            QStringLiteral("Archivos Torvenal  (*.tvz;*.tvq),*.tvz;*.tvq")) != 1)
        return;
    // The kind is the file's own extension: a folder named "x.tvz" says nothing of its files.
    const QString extension = QFileInfo(ruta).suffix().toUpper();
    QString variable;
    if (extension == QLatin1String("TVZ"))
        variable = QStringLiteral("gw_importar_empresa_tvz");
    else if (extension == QLatin1String("TVQ"))
        variable = QStringLiteral("gw_importar_empresa_tvq");
    else {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No pude identificar el formato del archivo"));
        return;
    }
    // This must be a reference: openWithParm has to work on the global variable itself, not on a
    // local copy. The comparison is case-sensitive and relies on the lower-case endings assigned
    // above.
    rt::WindowPtr& ventana =
        variable.endsWith(QLatin1String("tvz")) ? gw_importar_empresa_tvz : gw_importar_empresa_tvq;
    rt::openWithParm(ventana, rt::Value(ruta), f_clase_de_variable(variable));
    // The global is read here, after openWithParm has returned, so the order of these two calls
    // matters.
    f_despues_de_importar(gs_parametro_de_mantenimiento);
}

// Creates the items from top to bottom of the menu and binds each handler next to its item. Other
// code reaches the items through the members, which have no value until their line here has run.
m_file::m_file(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_file")) {
    setText(QStringLiteral("&Archivo "));

    m_menuporseleccion = nuevo(this, "m_menúporselección", "Menú por selección\tShift+F1",
                               "Empresa=S;SMPREFIJO=Archivo", 1024 + 112);
    boton(m_menuporseleccion, "treeview1!", "Menú", 85);
    // Posted, not triggered: the event runs after this click has been handled, whereas the exit
    // item triggers its event at once.
    m_menuporseleccion->onClicked(
        [] { rt::postEvent(gw_frame.data(), QStringLiteral("ue_smenu_display")); });

    m_151012_1111 = separador(this, "m_151012_1111", false);

    m_new = nuevo(this, "m_new", "Ingreso de documentos\tCtrl+D", {}, 256 + 68,
                  "Abrir una pantalla de operación de documentos contables");
    // Hiding the item leaves its shortcut and its button text assigned, so they are already in
    // place if it is shown later.
    oculto(m_new);
    m_new->setToolbarItemVisible(false);
    m_new->setToolbarItemText(QStringLiteral("Documentos"));

    m_110630_1430 = separador(this, "m_110630_1430", false);

    m_open =
        nuevo(this, "m_open", "&Abrir...", {}, 0, "Abrir un documento ya existente en el sistema");
    oculto(m_open);
    m_open->setToolbarItemVisible(false);
    boton(m_open, "open!", "Abrir,Abrir documento");
    m_open->onClicked(abrirDocumento);

    // 256 stands for Ctrl and 115 is the key code of F4, giving 371 for the Ctrl+F4 in the text.
    m_close =
        nuevo(this, "m_close", "&Cerrar\tCtrl+F4", {}, 256 + 115, "Cerrar el documento actual");
    oculto(m_close);
    m_close->onClicked([] {
        // Without a frame there is no sheet to close, and the click does nothing.
        if (w_torvenalpc_frame* f = f_frame())
            f->wf_cerrar_hoja_activa();
    });

    m_dash1 = separador(this, "m_dash1");

    m_print = nuevo(this, "m_print", "Imprimir", {}, 256, "Imprimir el documento actual");
    oculto(m_print);
    m_print->setToolbarItemVisible(false);
    // The order of 0 leaves the default order untouched; only the gap of 1 before the button is
    // set.
    boton(m_print, "print!", "Imprimir", 0, 1);
    m_print->onClicked([] {
        if (w_torvenalpc_frame* f = f_frame())
            f->wf_imprimir_hoja_activa();
    });

    m_print_query = nuevo(this, "m_print_query", "&Imprimir...\tCtrl+P", {}, 256 + 80,
                          "Imprimir el documento actual");
    oculto(m_print_query);
    m_print_query->setToolbarItemVisible(false);
    boton(m_print_query, "print!", "Print", 0, 1);
    // Shares its picture with m_print but calls a different frame method, so the two handlers are
    // not interchangeable.
    m_print_query->onClicked([] {
        if (w_torvenalpc_frame* f = f_frame())
            f->wf_imprimir_imagen_hoja_activa();
    });

    m_printersetup = nuevo(this, "m_printersetup", "Configuración de impresión",
                           "SMPREFIJO=Archivo", 0, "Configuración de impresión");
    m_printersetup->onClicked(configurarImpresora);

    m_200503020000 = separador(this, "m_200503020000");

    m_calculadoradelsistema =
        nuevo(this, "m_calculadoradelsistema", "Calculadora del sistema", "SMPREFIJO=Archivo");
    boton(m_calculadoradelsistema, "menu\\calcfinanciera.svg", "Calculadora", 80);
    m_calculadoradelsistema->onClicked([] {
        // A calculator that cannot start is no error of the books: nothing is shown.
        const QStringList partes = rt::Process::splitCommandLine(f_comando_calculadora());
        // The first part is the program and the rest are its arguments. An empty command yields no
        // parts, and calling first() on an empty list is not allowed, hence the test.
        if (!partes.isEmpty())
            rt::Process::startDetached(partes.first(), partes.mid(1));
    });

    m_dash2 = separador(this, "m_dash2");

    m_toolbars =
        nuevo(this, "m_toolbars", "&Barras de botones...", "SMVISIBLE=N", 0, "Barras de botones");
    // The frame travels as the parameter, so the window knows whose toolbars it is to handle.
    m_toolbars->onClicked([] {
        rt::openWithParm(gw_barras_de_botones, rt::PowerObject(gw_frame.data()),
                         f_clase_de_variable(QStringLiteral("gw_barras_de_botones")));
    });

    m_110701_1616 = separador(this, "m_110701_1616");

    m_exportarlosdatosdeunaempresa = nuevo(
        this, "m_exportarlosdatosdeunaempresa", "Exportar los datos de una empresa",
        "SMPREFIJO=Archivo", 0, "Exportar los datos de la empresa que se seleccione para tal fin");
    boton(m_exportarlosdatosdeunaempresa, "menu\\tousb1_16x16.svg", "Exportar", 900);
    // The lambda is needed because the function takes two parameters: calling it without arguments
    // applies their defaults. The import function below has none and is passed directly.
    m_exportarlosdatosdeunaempresa->onClicked([] { f_menu_exportar_empresa(); });

    m_importarlosdatosdeunaempresa =
        nuevo(this, "m_importarlosdatosdeunaempresa", "Importar los datos de una empresa",
              "SMPREFIJO=Archivo");
    m_importarlosdatosdeunaempresa->onClicked(f_menu_importar_empresa);

    m_eliminarunatotalmenteunaempresa =
        nuevo(this, "m_eliminarunatotalmenteunaempresa", "Eliminar los datos de una empresa",
              "SMPREFIJO=Archivo");
    m_eliminarunatotalmenteunaempresa->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_eliminar_empresa")); });

    m_121011071801 = separador(this, "m_121011071801");

    m_backupexterno = nuevo(this, "m_backupexterno", "Backup externo");
    m_backupexterno->setToolbarItemVisible(false);
    // The parent is m_backupexterno and not this menu, which makes that item a submenu; it has no
    // click handler of its own.
    m_sacarbackupexterno = nuevo(m_backupexterno, "m_sacarbackupexterno", "Sacar backup externo");
    m_sacarbackupexterno->onClicked([] { f_abrir_variable(QStringLiteral("gw_backup_externo")); });
    m_restaurarbackupexternocreararchivodebasededatos =
        nuevo(m_backupexterno, "m_restaurarbackupexternocreararchivodebasededatos",
              "Restaurar backup externo (Crear archivo de base de datos)", "SMPREFIJO=Archivo");
    m_restaurarbackupexternocreararchivodebasededatos->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_restaurar_backup_externo")); });

    m_1912252013 = separador(this, "m_1912252013", false);

    m_vaciadototaldelosdatos =
        nuevo(this, "m_vaciadototaldelosdatos", "Vaciado de la base de datos", "SMPREFIJO=Archivo");
    m_vaciadototaldelosdatos->setToolbarItemVisible(false);
    m_vaciadototaldelosdatos->onClicked([] { f_vaciar_base_de_datos(); });

    m_dash3 = separador(this, "m_dash3");

    m_exit = nuevo(this, "m_exit", "S&alir", "SMPREFIJO=Archivo", 0, "Salir del programa");
    // The part before the comma labels the button and the rest is its tip. 1000 is the highest
    // order given in this menu, above the 900 of the export.
    boton(m_exit, "exit!", "Terminar,Terminar la aplicación", 1000, 1);
    m_exit->setMenuItemType(1);
    // Leaving is left to the frame's event, so nothing in this menu ends the program directly.
    m_exit->onClicked([] { rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_terminar")); });
}
