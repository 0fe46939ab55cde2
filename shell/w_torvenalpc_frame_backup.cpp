/*
 * Drives a main window that lays a list of web links over its MDI area and has a shorter start-up
 * than w_torvenalpc_frame. Construction binds the events of the frame and the list; opening sets
 * gw_frame, creates the sheet manager and posts the start-up. That logs in, narrows the menu for
 * users other than admin, selects a company and queues the version check. Company data is shared
 * through the gs_ globals.
 */
#include "shell/w_torvenalpc_frame_backup.h"

#include <QMdiArea>
#include <QPointer>
#include <QWidget>

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/inicio.h"
#include "companion/core/preferencias.h"
#include "companion/core/web.h"
#include "menu/m_torvenalpc_frame.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"
#include "shell/n_torvenalpc_sheetmanager.h"

// dw_m must exist before its handlers are bound further down and before a resize reaches
// wf_acomodar_lista, which uses it without a test.
w_torvenalpc_frame_backup::w_torvenalpc_frame_backup() {
    setClassName(QStringLiteral("w_torvenalpc_frame_backup"));
    setMenu(new m_torvenalpc_frame);
    dw_m = new rt::DataWindow(mdiArea());
    dw_m->setDataObject(QStringLiteral("d_noticias"));
    // The list stays hidden until ue_mensajes_toggle shows it.
    dw_m->widget()->hide();

    on(QStringLiteral("open"), [this](const rt::Args&) {
        open_();
        return rt::Value();
    });
    on(QStringLiteral("closequery"),
       [this](const rt::Args&) { return rt::Value(wf_confirmar_salida() ? 0 : 1); });
    on(QStringLiteral("resize"), [this](const rt::Args&) {
        wf_acomodar_lista();
        return rt::Value();
    });
    // Takes a callable, so short steps can be written in place. f is captured by value because the
    // handler outlives this call.
    auto evento = [this](const char* name, std::function<void()> f) {
        on(QString::fromLatin1(name), [f](const rt::Args&) {
            f();
            return rt::Value();
        });
    };
    evento("ue_seleccionar_empresa", [this] { ue_seleccionar_empresa(); });
    evento("ue_refrescar_empresa", [this] { wf_cargar_empresa(gs_id_empresa); });
    evento("ue_check_version", [this] { wf_revisar_version(); });
    evento("ue_terminar", [this] { rt::close(this); });
    evento("ue_hacer_busqueda", [] {
        // The older search opens the results window bare: the text is not handed over.
        rt::message().stringParm = QString();
        rt::open(gw_resultados_busqueda, QStringLiteral("w_resultados_busqueda"));
    });
    evento("ue_mensajes_toggle", [this] {
        // The wanted state is read before the list changes. Rows are fetched when the list is
        // about to appear empty, so later showings reuse them, while a fetch that brought none is
        // tried again. The list is placed before it is shown, then raised above the sheets.
        const bool mostrar = !dw_m->widget()->isVisible();
        if (mostrar && dw_m->rowCount() == 0)
            dw_m->triggerEvent(QStringLiteral("ue_recuperar_mensajes"));
        wf_acomodar_lista();
        dw_m->widget()->setVisible(mostrar);
        if (mostrar)
            dw_m->widget()->raise();
    });
    on(QStringLiteral("ue_open"), [](const rt::Args&) { return rt::Value(-1); });

    dw_m->on(QStringLiteral("ue_asignar_transobject"), [this](const rt::Args&) {
        dw_m->setTransObject(f_transaccion_principal());
        return rt::Value();
    });
    // Binds the transaction again before reading, so the retrieval does not depend on
    // ue_asignar_transobject having run.
    dw_m->on(QStringLiteral("ue_recuperar_mensajes"), [this](const rt::Args&) {
        dw_m->setTransObject(f_transaccion_principal());
        dw_m->retrieve();
        return rt::Value();
    });
    // The row is the third argument and the object name the fourth; a shorter list is ignored. A
    // null row becomes 0, which dw_m_clicked refuses.
    dw_m->on(QStringLiteral("clicked"), [this](const rt::Args& a) {
        if (a.size() > 3)
            dw_m_clicked(a[2].isNull() ? 0 : long(a[2].toLongLong()), a[3].toString());
        return rt::Value();
    });
    dw_m->on(QStringLiteral("doubleclicked"), [this](const rt::Args& a) {
        if (a.size() > 2)
            dw_m_doubleclicked(a[2].isNull() ? 0 : long(a[2].toLongLong()));
        return rt::Value();
    });
}

w_torvenalpc_frame_backup::~w_torvenalpc_frame_backup() = default;

void w_torvenalpc_frame_backup::open_() {
    gw_frame = this;
    setTitle(gs_titulo);
    setWindowState(int(rt::WindowState::Maximized));
    // Must precede the posted wf_arranque, since wf_preparar_inicio uses the manager without
    // testing it.
    inv_sheetmanager = new n_torvenalpc_sheetmanager(this);
    dw_m->triggerEvent(QStringLiteral("ue_asignar_transobject"));
    QPointer<w_torvenalpc_frame_backup> self(this);
    post([self] {
        if (self && self->isOpen())
            self->wf_arranque();
    });
}

// Leaves 100 units free at the right and gives the list half of the height that remains after the
// frame's y and 400 units. A frame 5000 wide and 2401 high at y 0, with a list 3000 wide, gives x
// 1900 and height 1000, cut from 1000.5. A frame 300 high gives -50.
void w_torvenalpc_frame_backup::wf_lugar_de_la_lista(int frameWidth, int frameHeight, int frameY,
                                                     int listWidth, int* x, int* height) {
    *x = frameWidth - listWidth - 100;
    // Truncated toward zero, as the layout units are whole numbers.
    *height = int((frameHeight - frameY - 400) * 0.5);
}

void w_torvenalpc_frame_backup::wf_acomodar_lista() {
    // Results stay in layout units and are converted to pixels for the widget. A negative height
    // becomes 0 there, while listHeight_ keeps the raw number.
    wf_lugar_de_la_lista(width(), height(), y(), listWidth_, &listX_, &listHeight_);
    dw_m->widget()->setGeometry(rt::unitsToPixelsX(listX_), rt::unitsToPixelsY(listY_),
                                rt::unitsToPixelsX(listWidth_),
                                rt::unitsToPixelsY(std::max(0, listHeight_)));
}

// A single click on the link object opens the address at once, without the question a double click
// asks.
void w_torvenalpc_frame_backup::dw_m_clicked(long fila, const QString& objeto) {
    if (objeto.compare(QLatin1String("link"), Qt::CaseInsensitive) != 0)
        return;
    if (fila < 1 || fila > dw_m->rowCount())
        return;
    const rt::Value link = dw_m->getItem(fila, QStringLiteral("link"));
    if (link.isNull())
        return;
    // Only http and https addresses reach the browser.
    f_abrir_pagina_web(link.toString());
}

// Acts on the row whichever object was hit, so the address is shown for confirmation first.
void w_torvenalpc_frame_backup::dw_m_doubleclicked(long fila) {
    if (fila < 1 || fila > dw_m->rowCount())
        return;
    const rt::Value link = dw_m->getItem(fila, QStringLiteral("link"));
    if (link.isNull())
        return;
    const QString direccion = link.toString();
    // An answer of 2 refuses; another answer opens the page.
    if (f_mensaje(QStringLiteral("Visitar sitio"), direccion, 0, 4, 1) != 2)
        f_abrir_pagina_web(direccion);
}

// --- the older start-up ---------------------------------------------------------------------

void w_torvenalpc_frame_backup::wf_arranque() {
    // A false here or from the login means the base has already asked the frame to close, so the
    // method ends at once.
    if (!wf_preparar_inicio())
        return;
    f_revisar_base_de_datos();
    if (!wf_iniciar_sesion())
        return;
    // Must follow the login, which fills gs_usuario. The comparison is case-sensitive: "Admin"
    // counts as another user.
    if (gs_usuario != QLatin1String("admin")) {
        if (m_torvenalpc_frame* m = menuFrame()) {
            m->mf_habilitar_usuarios(false);
            m->mf_habilitar_eliminar_empresa(false);
            m->mf_habilitar_sql(false);
            m->mf_habilitar_soporte(false);
        }
    }
    // The selection shows dialogs, during which the frame may be destroyed; self is then null.
    QPointer<w_torvenalpc_frame_backup> self(this);
    triggerEvent(QStringLiteral("ue_seleccionar_empresa"));
    if (!self)
        return;
    wf_revisar_configuracion_regional();
    postEvent(QStringLiteral("ue_check_version"));
}

// --- the older company selection ----------------------------------------------------------

// The older books have no currency: it is neither read nor cleared.
int w_torvenalpc_frame_backup::wf_cargar_empresa(const QString& id_empresa) {
    return wf_leer_empresa(f_transaccion_principal(), id_empresa, false);
}

// Keeps no level pattern, applies no menu rights and does not look for records of other companies.
// Without a loaded company it clears gs_id_empresa and returns early, so the checks and
// f_empresa_seleccionada run just for a company whose data is in the globals.
void w_torvenalpc_frame_backup::ue_seleccionar_empresa() {
    const int n = wf_numero_de_empresas();
    m_torvenalpc_frame* menu = menuFrame();
    QString respuesta = wf_empresa_escogida(n);
    // A company whose access row was removed is left here too, a cancelled choice included.
    if (!respuesta.isEmpty() && f_nivel_de_derecho(respuesta, gs_usuario).isEmpty()) {
        respuesta.clear();
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("No tiene acceso a la empresa elegida: consulte al "
                                 "administrador"));
    }

    bool sinEmpresa = respuesta.isEmpty();
    if (!sinEmpresa) {
        gs_id_empresa = respuesta;
        if (wf_cargar_empresa(gs_id_empresa) != 1) {
            f_mensaje(QStringLiteral("ERROR"),
                      QStringLiteral("No puedo recuperar los datos de la empresa"));
            // No window may work with this id and the previous company's data.
            sinEmpresa = true;
        }
    }
    if (sinEmpresa) {
        if (menu)
            menu->mf_habilitar_por_empresa(menu, false);
        gs_formato_visual_cuenta.clear();
        gs_id_empresa.clear();
        setTitle(gs_titulo + QStringLiteral(" (") + gs_version + QStringLiteral(" )   [") +
                 gs_usuario + QStringLiteral(" ] "));
        return;
    }
    setTitle(gs_titulo + QStringLiteral(" (") + gs_version + QStringLiteral(" ) ") +
             gs_nombre_empresa + QStringLiteral("  [") + gs_usuario + QStringLiteral(" ] "));
    if (menu)
        menu->mf_habilitar_por_empresa(menu, true);
    // Swaps '#' for '@' and keeps the separators: "#-##" becomes "@-@@".
    QString visual;
    for (const QChar c : gs_formato_cuenta)
        visual += c == QLatin1Char('#') ? QLatin1Char('@') : c;
    gs_formato_visual_cuenta = visual;
    f_guardar_preferencia(gs_usuario, QStringLiteral("EMPRESA"), gs_id_empresa);

    if (f_hay_asientos_descuadrados(gs_id_empresa)) {
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("Esta empresa tiene documentos contables descuadrados.  Puede "
                                 "consultar Reportes -> Monitoreo del administrador -> Errores y "
                                 "validaciones -> Errores de asientos descuadrados"));
    }
    if (f_movimientos_en_totalizadoras(gs_id_empresa) > 0) {
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("Esta empresa tiene operaciones contables en cuentas "
                                 "totalizadoras.  Puede consultar Reportes -> Monitoreo del "
                                 "administrador -> Errores y validaciones -> Errores de cuentas "
                                 "totalizadoras"));
    }
    // Placed after a successful load, so the step waits for a later selection while no company is
    // chosen. Clearing the flag keeps the next selection from repeating it.
    if (ib_paso_adicional) {
        f_paso_adicional_de_inicio();
        ib_paso_adicional = false;
    }
    f_empresa_seleccionada(gs_id_empresa, gs_nombre_empresa);
}
