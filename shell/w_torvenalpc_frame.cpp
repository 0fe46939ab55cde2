/*
 * Runs the main MDI window of an accounting program, from start-up and login to keeping one
 * company in force in the title, menus and panels. The constructor binds named events to methods;
 * opening builds the helpers and posts the start-up, which checks the database, logs in, selects a
 * company and opens two panels. Company data travels through the gs_ globals, so these must be
 * settled before title, rights and panels read them. Closing stores the toolbar settings that the
 * next opening reads.
 */
#include "shell/w_torvenalpc_frame.h"

#include <QApplication>
#include <QWidget>

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/inicio.h"
#include "companion/core/n_menu_por_seleccion.h"
#include "companion/core/preferencias.h"
#include "companion/core/web.h"
#include "connection/n_administrador_de_conexiones.h"
#include "menu/f_derechos_en_menu.h"
#include "menu/m_torvenalpc_frame.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/pictures.h"
#include "shell/a_torvenalpc.h"
#include "shell/n_torvenalpc_sheetmanager.h"

namespace {

rt::Transaction* transaccion() {
    return gnv_conexion ? gnv_conexion->of_transaccion() : nullptr;
}

// A control of a panel window, reached by its name.
void asignarTexto(rt::Window* w, const char* control, const QString& text) {
    // A missing window, widget or control ends quietly. The search by object name reaches nested
    // children, and writing a Qt property spares this code from knowing the control's class.
    if (!w || !w->widget())
        return;
    if (QObject* o = w->widget()->findChild<QObject*>(QString::fromLatin1(control)))
        o->setProperty("text", text);
}

} // namespace

// The cast gives null when gw_frame is empty or holds another class, such as
// w_torvenalpc_frame_backup, so callers must test the result.
w_torvenalpc_frame* f_frame() {
    return dynamic_cast<w_torvenalpc_frame*>(gw_frame.data());
}

w_torvenalpc_frame::w_torvenalpc_frame() {
    setClassName(QStringLiteral("w_torvenalpc_frame"));
    setMenu(new m_torvenalpc_frame);
    on(QStringLiteral("open"), [this](const rt::Args&) {
        open_();
        return rt::Value();
    });
    // Answers 0 when leaving is confirmed and 1 when it is refused.
    on(QStringLiteral("closequery"),
       [this](const rt::Args&) { return rt::Value(wf_confirmar_salida() ? 0 : 1); });
    on(QStringLiteral("close"), [this](const rt::Args&) {
        close_();
        return rt::Value();
    });
    // Adapts a method without parameters to an event handler. The event's arguments are dropped,
    // so a handler that needs a text, such as ue_hacer_busqueda, reads it from rt::message().
    auto evento = [this](const char* name, void (w_torvenalpc_frame::*f)()) {
        on(QString::fromLatin1(name), [this, f](const rt::Args&) {
            (this->*f)();
            return rt::Value();
        });
    };
    evento("ue_seleccionar_empresa", &w_torvenalpc_frame::ue_seleccionar_empresa);
    evento("ue_refrescar_empresa", &w_torvenalpc_frame::ue_refrescar_empresa);
    evento("ue_check_version", &w_torvenalpc_frame::wf_revisar_version);
    evento("ue_ventana_mensajes_abrir", &w_torvenalpc_frame::ue_ventana_mensajes_abrir);
    evento("ue_ventana_mensajes_toggle", &w_torvenalpc_frame::ue_ventana_mensajes_toggle);
    evento("ue_ventana_mensajes_cerrar", &w_torvenalpc_frame::ue_ventana_mensajes_cerrar);
    evento("ue_ventana_mastersearch_abrir", &w_torvenalpc_frame::ue_ventana_mastersearch_abrir);
    evento("ue_ventana_mastersearch_toggle", &w_torvenalpc_frame::ue_ventana_mastersearch_toggle);
    evento("ue_hacer_busqueda", &w_torvenalpc_frame::ue_hacer_busqueda);
    evento("ue_mastersearch", &w_torvenalpc_frame::ue_mastersearch);
    evento("ue_smenu_display", &w_torvenalpc_frame::ue_smenu_display);
    evento("ue_abrir_ventana_de_mensaje", &w_torvenalpc_frame::ue_abrir_ventana_de_mensaje);
    on(QStringLiteral("ue_terminar"), [this](const rt::Args&) {
        rt::close(this);
        return rt::Value();
    });
    on(QStringLiteral("ue_open"), [](const rt::Args&) { return rt::Value(-1); });
}

// The object is created in open_, so the pointer is still null if the frame was never opened,
// which delete accepts. The base destructor deletes the sheet manager.
w_torvenalpc_frame::~w_torvenalpc_frame() {
    delete inv_menu_por_seleccion;
}

QString w_torvenalpc_frame::registryKey() const {
    return gs_registro_base + QLatin1Char('\\') + gs_registro_frame;
}

// Codes "1" to "4" stand one above the runtime values 0 to 3, while "0" maps to 4: "3" gives 2.
// Code "1", an empty text and an unknown code share the final return, 0.
int w_torvenalpc_frame::alignmentFromCode(const QString& code) {
    if (code == QLatin1String("0"))
        return 4;
    if (code == QLatin1String("2"))
        return 1;
    if (code == QLatin1String("3"))
        return 2;
    if (code == QLatin1String("4"))
        return 3;
    return 0;
}

// Inverse of alignmentFromCode for 0 to 4: 2 gives "3" and 4 gives "0". A value outside that range
// is stored as "1", which reads back as 0.
QString w_torvenalpc_frame::codeFromAlignment(int alignment) {
    if (alignment == 4)
        return QStringLiteral("0");
    if (alignment >= 0 && alignment <= 3)
        return QString::number(alignment + 1);
    return QStringLiteral("1");
}

// gw_frame and the sheet manager must be in place before the posted wf_arranque runs, because
// start-up registers sheet classes in the manager without testing the pointer.
void w_torvenalpc_frame::open_() {
    // The program's own picture on the frame, its sheets and its dialogs.
    const QIcon icono = rt::picture(QStringLiteral("seguridad\\logo.png"));
    if (!icono.isNull())
        QApplication::setWindowIcon(icono);
    setTitle(gs_titulo + QLatin1Char(' ') + gs_version);
    setWindowState(int(rt::WindowState::Maximized));
    rt::Menu* menuFrame = menu();
    gs_texto_del_frame = f_texto_del_frame(this);
    gw_frame = this;
    if (auto* app = dynamic_cast<a_torvenalpc*>(ga_aplicacion)) {
        setToolbarTitle(app->is_titulo_barra_frame);
        setSheetToolbarTitle(app->is_titulo_barra_hoja);
    }
    inv_menu_por_seleccion = new n_menu_por_seleccion;
    inv_menu_por_seleccion->of_asignar_menu(menuFrame);
    inv_sheetmanager = new n_torvenalpc_sheetmanager(this);

    const QString llave = registryKey();
    QString posicion, texto;
    rt::Registry::get(llave, QStringLiteral("Posicion"), posicion);
    rt::Registry::get(llave, QStringLiteral("Text"), texto);
    setToolbarAlignment(alignmentFromCode(posicion));
    // A stored value other than "0" or "1" leaves the toolbar text as the runtime has it.
    if (texto == QLatin1String("0"))
        rt::MdiFrame::setToolbarText(false);
    else if (texto == QLatin1String("1"))
        rt::MdiFrame::setToolbarText(true);

    // Start-up opens dialogs and may close the frame, so it is posted instead of being run inside
    // the open event. The guarded pointer and isOpen cover a frame destroyed or closed before the
    // post arrives.
    QPointer<w_torvenalpc_frame> self(this);
    post([self] {
        if (self && self->isOpen())
            self->wf_arranque();
    });
}

void w_torvenalpc_frame::close_() {
    const QString llave = registryKey();
    rt::Registry::set(llave, QStringLiteral("Posicion"), codeFromAlignment(toolbarAlignment()));
    rt::Registry::set(llave, QStringLiteral("Text"),
                      rt::MdiFrame::toolbarText() ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- sheets -------------------------------------------------------------------------------

int w_torvenalpc_frame::wf_abrir_con_parametro(rt::WindowPtr& ventana, const QString& clase,
                                               const QString& parametro) {
    // The result of the open is not passed on: the answer is 1 in either case.
    rt::openWithParm(ventana, rt::Value(parametro), clase);
    return 1;
}

int w_torvenalpc_frame::wf_aplicar_derechos(const QString& id_empresa, const QString& usuario) {
    return f_derechos_en_menu(menuFrame(), id_empresa, usuario);
}

// --- start-up -----------------------------------------------------------------------------

void w_torvenalpc_frame::wf_arranque() {
    // A false from this call or from wf_iniciar_sesion means the frame has already been told to
    // close, so nothing after it may run. The login must precede the company selection, which uses
    // gs_usuario for the access test and the rights.
    if (!wf_preparar_inicio())
        return;

    rt::openWithParm(gw_preparando, rt::Value(QStringLiteral("Revisando la base de datos")),
                     QStringLiteral("w_preparando"));
    f_revisar_base_de_datos();
    if (gw_preparando)
        rt::close(gw_preparando.data());

    if (!wf_iniciar_sesion())
        return;

    // Clearing the flag keeps a later call of wf_arranque from repeating the step.
    if (ib_paso_adicional) {
        f_paso_adicional_de_inicio();
        ib_paso_adicional = false;
    }

    // The handlers below show dialogs, during which the frame can be destroyed. self then turns
    // null, and leaving at once keeps the remaining lines off a dead object.
    QPointer<w_torvenalpc_frame> self(this);
    triggerEvent(QStringLiteral("ue_check_version"));
    if (!self)
        return;
    triggerEvent(QStringLiteral("ue_seleccionar_empresa"));
    if (!self)
        return;

    wf_revisar_configuracion_regional();

    triggerEvent(QStringLiteral("ue_ventana_mastersearch_abrir"));
    triggerEvent(QStringLiteral("ue_ventana_mensajes_abrir"));
    // Lines the search panel up with the messages panel by copying its x and width, while its own
    // y and height stay. Both must be open for there to be something to align.
    if (gw_mensajes && gw_mensajes->isOpen() && gw_mastersearch && gw_mastersearch->isOpen()) {
        gw_mastersearch->move(gw_mensajes->x(), gw_mastersearch->y());
        gw_mastersearch->resize(gw_mensajes->width(), gw_mastersearch->height());
    }
    // The company selection has applied these rights once already; this pass repeats them after
    // the panels were opened.
    wf_aplicar_derechos(gs_id_empresa, gs_usuario);
}

// --- company ------------------------------------------------------------------------------

int w_torvenalpc_frame::wf_cargar_empresa(const QString& id_empresa) {
    // On failure the menu title and the loaded company globals keep their former values, so the
    // caller must deal with the id it has put in gs_id_empresa.
    if (wf_leer_empresa(transaccion(), id_empresa, true) != 1)
        return -1;
    if (m_torvenalpc_frame* m = menuFrame())
        m->mf_titulo_empresa_actual(gs_nombre_empresa.isNull() ? QStringLiteral("(Sin empresa)")
                                                               : gs_nombre_empresa);
    return 1;
}

void w_torvenalpc_frame::ue_refrescar_empresa() {
    wf_cargar_empresa(gs_id_empresa);
}

// Works in stages: choose, test access, load, derive title and formats, run the checks, then apply
// the rights. An empty choice, a lost access row and a failed load each lead to the state without
// a company. The last two also clear gs_id_empresa, which makes the later blocks that test it fall
// away.
void w_torvenalpc_frame::ue_seleccionar_empresa() {
    const int n = wf_numero_de_empresas();
    m_torvenalpc_frame* menu = menuFrame();
    setToolbarVisible(true);

    // A cancelled choice comes back as the id already in force, so the current company is loaded
    // and checked afresh.
    QString respuesta = wf_empresa_escogida(n);

    // A company whose access row was removed is left at this action, even when the choice
    // was cancelled and would keep it: nothing of it may stay selected or enabled.
    bool sinAcceso = false;
    if (!respuesta.isEmpty() && f_nivel_de_derecho(respuesta, gs_usuario).isEmpty()) {
        sinAcceso = true;
        respuesta.clear();
        gs_id_empresa.clear();
        gs_nombre_empresa.clear();
        if (menu)
            menu->mf_titulo_empresa_actual(QStringLiteral("(Sin empresa)"));
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("No tiene acceso a la empresa elegida: consulte al "
                                 "administrador"));
    }

    QString patron;
    bool sinEmpresa = respuesta.isEmpty();
    if (!sinEmpresa) {
        gs_id_empresa = respuesta;
        const int cargada = wf_cargar_empresa(gs_id_empresa);
        if (cargada != 1) {
            f_mensaje(QStringLiteral("ERROR"),
                      QStringLiteral("No puedo recuperar los datos de la empresa"));
            // No window may work with this id and the previous company's data.
            gs_id_empresa.clear();
            sinEmpresa = true;
        }
    } else if (n > 0 && !sinAcceso) {
        // Shown when there were companies to choose from and access was not the reason, so a
        // refused user gets one message instead of two.
        f_mensaje(QStringLiteral("Advertencia"), QStringLiteral("No se ha seleccionado empresa"));
    }

    if (sinEmpresa) {
        if (menu)
            menu->mf_habilitar_por_empresa(menu, false);
        gs_formato_visual_cuenta.clear();
        setTitle(gs_titulo + QLatin1Char(' ') + gs_version + QStringLiteral(" [") + gs_usuario +
                 QStringLiteral(" ]"));
        gs_nit_empresa.clear();
    } else {
        setTitle(gs_titulo + QLatin1Char(' ') + gs_version + QStringLiteral(" [") + gs_nit_empresa +
                 QStringLiteral("] ") + gs_nombre_empresa);
        if (menu)
            menu->mf_habilitar_por_empresa(menu, true);
        // One pass over the account format builds two texts. A '#' becomes '@' in the display
        // format and the current level number in the pattern; another character is kept in the
        // first, becomes '-' in the second and raises the level. The format "#.##.###" gives
        // "@.@@.@@@" and "1-22-333".
        QString visual;
        int nivel = 1;
        for (const QChar c : gs_formato_cuenta) {
            if (c == QLatin1Char('#')) {
                visual += QLatin1Char('@');
                patron += QString::number(nivel);
            } else {
                visual += c;
                patron += QLatin1Char('-');
                ++nivel;
            }
        }
        gs_formato_visual_cuenta = visual;
        // Saved after a successful load, so a refused or unreadable company does not become the
        // stored preference.
        f_guardar_preferencia(gs_usuario, QStringLiteral("EMPRESA"), gs_id_empresa);
    }
    is_patron_de_niveles = patron;

    // These checks look for records tied to accounts, branches or banks of other companies, then
    // for unbalanced entries and movements on totalling accounts. They warn without undoing the
    // selection: the company stays in use whatever they find.
    if (!gs_id_empresa.isEmpty()) {
        const QString grave = QStringLiteral("Advertencia de error grave");
        const QString corregir = QStringLiteral("Forma de corregir");
        const QString noContinue = QStringLiteral("No continue operando así y corríjalo.");
        const QString sucursales =
            QStringLiteral("Ayuda ->Departamento de soporte->Correcciones automatizadas "
                           "->Corrección de problemas de sucursales de otras empresas");
        f_niveles_de_cuenta_empresa(gs_id_empresa, patron);
        if (f_docs_con_cuentas_ajenas(gs_id_empresa, false) > 0) {
            f_mensaje(grave, QStringLiteral("Esta empresa tiene documentos con cuentas que no "
                                            "están asociadas a la empresa"));
            f_mensaje(grave, noContinue);
            f_mensaje(corregir,
                      QStringLiteral("Ayuda ->Departamento de soporte->Correcciones automatizadas "
                                     "->Corrección de problemas de cuentas de otras empresas"));
        }
        if (f_tipos_doc_con_sucursales_ajenas(gs_id_empresa, false) > 0) {
            f_mensaje(grave, QStringLiteral("Esta empresa tiene 'Tipos de Documentos' con "
                                            "sucursales que no están asociadas a la empresa"));
            f_mensaje(grave, noContinue);
            f_mensaje(corregir, sucursales);
        }
        const int k = f_docs_con_sucursales_ajenas(gs_id_empresa, false);
        if (k > 0) {
            f_mensaje(grave, QStringLiteral("Esta empresa tiene ") + QString::number(k) +
                                 QStringLiteral(" 'Documentos Contables' con sucursales que no "
                                                "están asociadas a la empresa"));
            f_mensaje(grave, noContinue);
            f_mensaje(corregir, sucursales);
        }
        if (f_tipos_doc_con_bancos_ajenos(gs_id_empresa, false) > 0) {
            f_mensaje(grave, QStringLiteral("Esta empresa tiene 'Tipos de Documentos' con CUENTAS "
                                            "BANCARIAS que no están asociadas a la empresa"));
            f_mensaje(grave, noContinue);
            f_mensaje(corregir, QStringLiteral("Para esta empresa: Revise todos los 'Tipos de "
                                               "Documentos' en el campo de cuenta bancaria hasta "
                                               "estar seguro de que es consistente"));
        }
        if (f_hay_asientos_descuadrados(gs_id_empresa)) {
            f_mensaje(QStringLiteral("Advertencia"),
                      QStringLiteral("Esta empresa tiene documentos contables descuadrados.  "
                                     "Puede consultar Reportes -> Monitoreo del administrador -> "
                                     "Errores y validaciones -> Errores de asientos descuadrados"));
        }
        if (f_movimientos_en_totalizadoras(gs_id_empresa) > 0) {
            f_mensaje(QStringLiteral("Advertencia"),
                      QStringLiteral("Esta empresa tiene operaciones contables en cuentas "
                                     "totalizadoras.  Puede consultar Reportes -> Listados varios "
                                     "-> Errores de cuentas totalizadoras"));
        }
        f_empresa_seleccionada(gs_id_empresa, gs_nombre_empresa);
    }

    // Needed with and without a company: gs_nit_empresa was reloaded or emptied above, and an open
    // panel would otherwise keep the former number.
    escribirNitEnMensajes();
    // Comes after mf_habilitar_por_empresa, so the user's rights are applied on top of the general
    // enabling by company.
    wf_aplicar_derechos(gs_id_empresa, gs_usuario);
    // The sheets open now carry their own menus: the new company's rights reach them too.
    for (rt::Window* hoja : sheets()) {
        if (auto* m = dynamic_cast<m_torvenalpc_frame*>(hoja->menu()))
            f_derechos_en_menu(m, gs_id_empresa, gs_usuario);
    }

    // Null and empty differ here: a database null is loaded as a null text, while a currency
    // stored as an empty text raises no warning.
    if (!gs_id_empresa.isEmpty() && gs_moneda_empresa.isNull()) {
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("Esta empresa no tiene definido el campo recién agregado de "
                                 "'Moneda'.  Para poder ver los reportes debe ir a la definición "
                                 "de la empresa y establecer la moneda"));
        rt::open(gw_definicion_empresa, QStringLiteral("w_definicion_empresa"));
    }
    setToolbarVisible(true);
}

// --- version and panels -------------------------------------------------------------------

void w_torvenalpc_frame::escribirNitEnMensajes() {
    if (gw_mensajes && gw_mensajes->isOpen())
        asignarTexto(gw_mensajes.data(), "st_nit", QStringLiteral("NIT: ") + gs_nit_empresa);
}

void w_torvenalpc_frame::ue_ventana_mensajes_abrir() {
    // An open panel is kept and asked by a posted event to fetch again. The NIT is written in both
    // cases.
    if (!gw_mensajes || !gw_mensajes->isOpen())
        rt::openWithParm(gw_mensajes, rt::PowerObject(this), QStringLiteral("w_mensajes"));
    else
        gw_mensajes->postEvent(QStringLiteral("ue_recuperar_de_la_web"));
    escribirNitEnMensajes();
}

// Closes the window instead of hiding it, so the next toggle opens a new one. The search panel's
// toggle hides its window and keeps it.
void w_torvenalpc_frame::ue_ventana_mensajes_toggle() {
    if (gw_mensajes && gw_mensajes->isOpen())
        rt::close(gw_mensajes.data());
    else
        rt::openWithParm(gw_mensajes, rt::PowerObject(this), QStringLiteral("w_mensajes"));
}

void w_torvenalpc_frame::ue_ventana_mensajes_cerrar() {
    if (gw_mensajes && gw_mensajes->isOpen())
        rt::close(gw_mensajes.data());
}

void w_torvenalpc_frame::ue_ventana_mastersearch_abrir() {
    if (!gw_mastersearch || !gw_mastersearch->isOpen()) {
        rt::openWithParm(gw_mastersearch, rt::PowerObject(this), QStringLiteral("w_mastersearch"));
        return;
    }
    // A hidden panel still counts as open, so it is made visible before it receives ue_focus.
    if (!gw_mastersearch->visible())
        gw_mastersearch->setVisible(true);
    gw_mastersearch->triggerEvent(QStringLiteral("ue_focus"));
}

void w_torvenalpc_frame::ue_ventana_mastersearch_toggle() {
    if (!gw_mastersearch || !gw_mastersearch->isOpen()) {
        rt::open(gw_mastersearch, QStringLiteral("w_mastersearch"));
        return;
    }
    gw_mastersearch->setVisible(!gw_mastersearch->visible());
    if (gw_mastersearch->visible())
        gw_mastersearch->setFocus();
}

void w_torvenalpc_frame::ue_hacer_busqueda() {
    // Copied first, because the message object is shared and opening a window with a parameter may
    // replace its text.
    const QString busqueda = rt::message().stringParm;
    if (!gw_resultados_busqueda || !gw_resultados_busqueda->isOpen())
        rt::openWithParm(gw_resultados_busqueda, rt::Value(busqueda),
                         QStringLiteral("w_resultados_busqueda"));
    else
        gw_resultados_busqueda->triggerEvent(QStringLiteral("of_buscar"), {rt::Value(busqueda)});
}

void w_torvenalpc_frame::ue_mastersearch() {
    rt::WindowPtr hoja;
    rt::openSheet(hoja, QStringLiteral("ws_busqueda_inteligente"), this, 0, 2);
}

void w_torvenalpc_frame::ue_smenu_display() {
    if (inv_menu_por_seleccion)
        inv_menu_por_seleccion->of_mostrar_menu();
}

void w_torvenalpc_frame::ue_abrir_ventana_de_mensaje() {
    // The message text is taken as the class name of the sheet to open; the result, -1 without a
    // sheet manager, is dropped.
    wf_abrir_ventana(rt::message().stringParm);
}
