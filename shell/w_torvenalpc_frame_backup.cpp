#include "shell/w_torvenalpc_frame_backup.h"

#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/inicio.h"
#include "companion/core/preferencias.h"
#include "companion/core/web.h"
#include "menu/m_torvenalpc_frame.h"
#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/units.h"
#include "shell/f_terminar_por_senal.h"
#include "shell/n_torvenalpc_sheetmanager.h"

namespace {

QString texto(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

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
    on(QStringLiteral("closequery"), [this](const rt::Args&) {
        if (ib_sin_confirmar_salida)
            return rt::Value(0);
        const int r =
            f_mensaje(QStringLiteral("Por favor confirme"),
                      QStringLiteral("¿Está seguro que desea abandonar el programa?"), 3, 4, 2);
        return rt::Value(r == 2 ? 1 : 0);
    });
    on(QStringLiteral("resize"), [this](const rt::Args&) {
        wf_acomodar_lista();
        return rt::Value();
    });
    auto evento = [this](const char* name, std::function<void()> f) {
        on(QString::fromLatin1(name), [f](const rt::Args&) {
            f();
            return rt::Value();
        });
    };
    evento("ue_seleccionar_empresa", [this] { ue_seleccionar_empresa(); });
    evento("ue_refrescar_empresa", [this] { wf_cargar_empresa(gs_id_empresa); });
    evento("ue_check_version", [this] { ue_check_version(); });
    evento("ue_terminar", [this] { rt::close(this); });
    evento("ue_hacer_busqueda", [] {
        // The older search opens the results window bare: the text is not handed over.
        rt::message().stringParm = QString();
        rt::open(gw_resultados_busqueda, QStringLiteral("w_resultados_busqueda"));
    });
    evento("ue_mensajes_toggle", [this] {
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
    dw_m->on(QStringLiteral("ue_recuperar_mensajes"), [this](const rt::Args&) {
        dw_m->setTransObject(f_transaccion_principal());
        dw_m->retrieve();
        return rt::Value();
    });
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

w_torvenalpc_frame_backup::~w_torvenalpc_frame_backup() {
    delete inv_sheetmanager;
}

m_torvenalpc_frame* w_torvenalpc_frame_backup::menuFrame() const {
    return dynamic_cast<m_torvenalpc_frame*>(menu());
}

void w_torvenalpc_frame_backup::open_() {
    gw_frame = this;
    setTitle(gs_titulo);
    setWindowState(int(rt::WindowState::Maximized));
    inv_sheetmanager = new n_torvenalpc_sheetmanager(this);
    dw_m->triggerEvent(QStringLiteral("ue_asignar_transobject"));
    QPointer<w_torvenalpc_frame_backup> self(this);
    post([self] {
        if (self && self->isOpen())
            self->wf_arranque();
    });
}

void w_torvenalpc_frame_backup::wf_lugar_de_la_lista(int frameWidth, int frameHeight, int frameY,
                                                     int listWidth, int* x, int* height) {
    *x = frameWidth - listWidth - 100;
    // Truncated toward zero, as the layout units are whole numbers.
    *height = int((frameHeight - frameY - 400) * 0.5);
}

void w_torvenalpc_frame_backup::wf_acomodar_lista() {
    wf_lugar_de_la_lista(width(), height(), y(), listWidth_, &listX_, &listHeight_);
    dw_m->widget()->setGeometry(rt::unitsToPixelsX(listX_), rt::unitsToPixelsY(listY_),
                                rt::unitsToPixelsX(listWidth_),
                                rt::unitsToPixelsY(std::max(0, listHeight_)));
}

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

void w_torvenalpc_frame_backup::dw_m_doubleclicked(long fila) {
    if (fila < 1 || fila > dw_m->rowCount())
        return;
    const rt::Value link = dw_m->getItem(fila, QStringLiteral("link"));
    if (link.isNull())
        return;
    const QString direccion = link.toString();
    if (f_mensaje(QStringLiteral("Visitar sitio"), direccion, 0, 4, 1) != 2)
        f_abrir_pagina_web(direccion);
}

// --- sheets, as in the current frame -------------------------------------------------------

int w_torvenalpc_frame_backup::wf_abrir_ventana(const QString& clase) {
    return inv_sheetmanager ? inv_sheetmanager->of_abrir_hoja(clase) : -1;
}

int w_torvenalpc_frame_backup::wf_cerrar_hoja_activa() {
    rt::Window* hoja = activeSheet();
    if (!hoja || !hoja->isOpen())
        return -1;
    return rt::close(hoja);
}

int w_torvenalpc_frame_backup::wf_imprimir_hoja_activa() {
    rt::Window* hoja = activeSheet();
    if (hoja && hoja->isOpen())
        hoja->triggerEvent(QStringLiteral("ue_imprimir"));
    return 1;
}

int w_torvenalpc_frame_backup::wf_imprimir_imagen_hoja_activa() {
    rt::Window* hoja = activeSheet();
    if (!hoja || !hoja->isOpen())
        return 1;
    setMicroHelp(QStringLiteral("Printing active sheet..."));
    QPrinter printer;
    if (rt::dialogs().printDialog(&printer) == 1) {
        const QPixmap imagen = hoja->topWidget()->grab();
        QPainter p(&printer);
        p.drawPixmap(1, 1, imagen);
    }
    setMicroHelp(QString());
    return 1;
}

long w_torvenalpc_frame_backup::wf_cantidad_de_hojas() {
    return inv_sheetmanager ? inv_sheetmanager->of_cantidad_de_hojas() : 0;
}

int w_torvenalpc_frame_backup::wf_quitar_hoja(rt::Window* hoja) {
    return inv_sheetmanager ? int(inv_sheetmanager->of_quitar_hoja(hoja)) : 0;
}

long w_torvenalpc_frame_backup::wf_registrar_hoja(rt::Window* hoja) {
    return inv_sheetmanager ? inv_sheetmanager->of_numero_de_hoja(hoja) : 0;
}

int w_torvenalpc_frame_backup::wf_actualizar_hoja(rt::MenuItem* menu) {
    return inv_sheetmanager ? inv_sheetmanager->of_actualizar_menu(menu) : 1;
}

// --- the older start-up ---------------------------------------------------------------------

void w_torvenalpc_frame_backup::wf_arranque() {
    inv_sheetmanager->of_registrar_clases({QStringLiteral("w_documentos_contables")},
                                          {QStringLiteral("Documentos contables")});
    if (f_preparar_inicio() == -1) {
        ib_sin_confirmar_salida = true;
        rt::close(this);
        return;
    }
    f_revisar_base_de_datos();
    gs_usuario = f_iniciar_sesion();
    f_reinstalar_senales_de_terminacion();
    // A null name is nobody too, as in the current frame.
    if (gs_usuario.isEmpty()) {
        ib_sin_confirmar_salida = true;
        rt::close(this);
        return;
    }
    if (gs_usuario != QLatin1String("admin")) {
        if (m_torvenalpc_frame* m = menuFrame()) {
            m->mf_habilitar_usuarios(false);
            m->mf_habilitar_eliminar_empresa(false);
            m->mf_habilitar_sql(false);
        }
    }
    QPointer<w_torvenalpc_frame_backup> self(this);
    triggerEvent(QStringLiteral("ue_seleccionar_empresa"));
    if (!self)
        return;
    const bool miles = rt::toLong(QStringLiteral("20,450")) == rt::toLong(QStringLiteral("20450"));
    const bool fechas =
        rt::dateFromText(QStringLiteral("15/12/2012")) == rt::makeDate(2012, 12, 15);
    if (!miles || !fechas) {
        f_mensaje(
            QStringLiteral("La configuración regional de esta computadora no es compatible con el "
                           "programa. "),
            QStringLiteral("En 'Configuración Regional' del Panel de Control asegúrese de escoger "
                           "un país:\r\n\r\n"
                           "1) las fechas se representen como dd/mm/yyyy \r\n"
                           "2) se use coma (,) para separar los miles y \r\n"
                           "3) se use punto (.) para separar los decimales de los enteros\r\n"));
    }
    postEvent(QStringLiteral("ue_check_version"));
}

void w_torvenalpc_frame_backup::ue_check_version() {
    const QString ultima = f_ultima_version();
    if (ultima.isNull() || gs_version.isNull() || !(ultima > gs_version))
        return;
    const int respuesta =
        f_mensaje(QStringLiteral("Alerta"),
                  QStringLiteral("Usted está corriendo la versión ") + gs_version +
                      QStringLiteral(" y la última versión es la ") + ultima +
                      QStringLiteral(".  ¿Desea descargar la nueva versión?"),
                  3, 4, 2);
    if (respuesta == 1)
        f_descargar_version(gs_direccion_descarga);
}

// --- the older company selection ----------------------------------------------------------

int w_torvenalpc_frame_backup::wf_numero_de_empresas() {
    return f_numero_de_empresas();
}

int w_torvenalpc_frame_backup::wf_cargar_empresa(const QString& id_empresa) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    // Touches no row, so there is nothing to commit.
    t->execute(QStringLiteral("update empresas set nombre = nombre where 1 = 0"));
    rt::Value dato1, nombre, dato2, nit, formato, dato3;
    t->selectInto(QStringLiteral("select razon_social, nombre, nombre_largo, nit, formato_cuenta, "
                                 "pais from empresas where id_empresa = ?"),
                  {id_empresa}, {&dato1, &nombre, &dato2, &nit, &formato, &dato3});
    if (t->sqlCode() != 0)
        return -1;
    if (formato.isNull() || texto(formato).trimmed().isEmpty())
        return -1;
    gs_empresa_dato_1 = dato1.isNull() ? QString(QLatin1String("")) : texto(dato1);
    gs_nombre_empresa = texto(nombre);
    gs_empresa_dato_2 = texto(dato2);
    gs_nit_empresa = texto(nit);
    gs_formato_cuenta = texto(formato);
    gs_empresa_dato_3 = texto(dato3);
    gi_niveles_cuenta = f_niveles_de_formato(gs_formato_cuenta);
    return 1;
}

void w_torvenalpc_frame_backup::ue_seleccionar_empresa() {
    const int n = wf_numero_de_empresas();
    m_torvenalpc_frame* menu = menuFrame();
    QString respuesta = QStringLiteral("");
    if (n > 0) {
        rt::openWithParm(gw_seleccion_empresa, rt::Value(QStringLiteral("")),
                         QStringLiteral("w_seleccion_empresa"));
        respuesta = rt::message().stringParm;
    }
    if (respuesta == QLatin1String("(NULL!ID)"))
        respuesta.clear();
    else if (respuesta.isEmpty() && !gs_id_empresa.isEmpty())
        respuesta = gs_id_empresa;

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
    if (ib_paso_adicional) {
        f_paso_adicional_de_inicio();
        ib_paso_adicional = false;
    }
    f_empresa_seleccionada(gs_id_empresa, gs_nombre_empresa);
}
