#include "menu/m_torvenalpc_frame.h"

#include "companion/core/globals.h"
#include "runtime/ui/mdi_frame.h"

namespace {

void postToFrame(const char* event) {
    rt::postEvent(gw_frame.data(), QString::fromLatin1(event));
}

void enable(rt::MenuItem* item, bool flag) {
    if (item)
        item->setEnabled(flag);
}

} // namespace

rt::MenuItem* m_torvenalpc_frame::nuevo(rt::MenuItem* parent, const QString& name,
                                        const QString& text, const QString& tag, int shortcut) {
    auto* i = new rt::MenuItem(parent, name);
    i->setText(text);
    i->setTag(tag);
    if (shortcut)
        i->setShortcut(shortcut);
    return i;
}

m_torvenalpc_frame::m_torvenalpc_frame() {
    setClassName(QStringLiteral("m_torvenalpc_frame"));

    m_file = nuevo(this, "m_file", "&Archivo ");
    m_new = nuevo(m_file, "m_new", "Ingreso de documentos", {}, 256 + 68);
    m_new->setVisible(false);
    m_new->setEnabled(false);
    m_new->setToolbarItemText(QStringLiteral("Documentos"));
    m_menuporseleccion =
        nuevo(m_file, "m_menúporselección", "Menú por selección\tShift+F1", {}, 1024 + 112);
    m_menuporseleccion->onClicked([] { postToFrame("ue_smenu_display"); });
    m_close = nuevo(m_file, "m_close", "&Cerrar\tCtrl+F4", {}, 256 + 115);
    m_close->setVisible(false);
    m_close->setEnabled(false);
    m_print = nuevo(m_file, "m_print", "&Imprimir");
    m_print->setVisible(false);
    m_print->setEnabled(false);
    m_print_query = nuevo(m_file, "m_print_query", "Imprimir con &diálogo");
    m_print_query->setVisible(false);
    m_print_query->setEnabled(false);
    nuevo(m_file, "m_dash0", "-");
    m_eliminarunatotalmenteunaempresa = nuevo(m_file, "m_eliminarunatotalmenteunaempresa",
                                              "Eliminar los datos de una empresa", "Empresa=S");
    nuevo(m_file, "m_dash1", "-");
    m_exit = nuevo(m_file, "m_exit", "S&alir");
    m_exit->setMenuItemType(1);
    m_exit->setToolbarItemName(QStringLiteral("exit!"));
    m_exit->setToolbarItemText(QStringLiteral("Salir,Terminar la aplicación"));
    m_exit->setToolbarItemOrder(1000);
    m_exit->onClicked([] { rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_terminar")); });

    m_operacion = nuevo(this, "m_operacion", "Operac&ión");
    m_cambiardeempresa =
        nuevo(m_operacion, "m_cambiardeempresa", "Cambiar empresa\tCtrl+E", {}, 256 + 69);
    m_cambiardeempresa->setToolbarItemName(QStringLiteral("treeview1!"));
    m_cambiardeempresa->setToolbarItemText(QStringLiteral("Empresa,Cambiar empresa"));
    m_cambiardeempresa->setToolbarItemOrder(10);
    m_cambiardeempresa->onClicked([] { postToFrame("ue_seleccionar_empresa"); });

    m_consultas = nuevo(this, "m_consultas", "&Consultas");
    m_busquedamaestra = nuevo(m_consultas, "m_búsquedamaestra", "Consulta inteligente\tCtrl+I",
                              "Empresa=S", 256 + 73);
    m_busquedamaestra->setToolbarItemName(QStringLiteral("search!"));
    m_busquedamaestra->setToolbarItemText(QStringLiteral("Consulta,Consulta inteligente"));
    m_busquedamaestra->setToolbarItemOrder(500);
    m_busquedamaestra->onClicked(
        [] { rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_mastersearch")); });

    m_resultados = nuevo(this, "m_resultados", "&Reportes");
    m_monitoreodeladministrador =
        nuevo(m_resultados, "m_monitoreodeladministrador", "Monitoreo del administrador");
    m_empresaactual = nuevo(m_monitoreodeladministrador, "m_empresaactual",
                            "Listados y estadísticas de Empresa actual", "Empresa=S");

    m_configuracion = nuevo(this, "m_definición", "Con&figuración");
    m_usuarios = nuevo(m_configuracion, "m_usuarios", "Usuarios");
    m_derechos = nuevo(m_configuracion, "m_derechos", "Derechos de usuarios", "Empresa=S");

    m_window = nuevo(this, "m_window", "Ve&ntana");
    nuevo(m_window, "m_cascade", "&Cascada")->onClicked([] {
        if (gw_frame)
            gw_frame->arrangeSheets(2);
    });
    nuevo(m_window, "m_tile", "&Mosaico")->onClicked([] {
        if (gw_frame)
            gw_frame->arrangeSheets(0);
    });

    m_help = nuevo(this, "m_help", "Ay&uda");
    m_mensajes =
        nuevo(m_help, "m_mensajes", "Mostrar o quitar ventana de Mensajes\tCtrl+M", {}, 256 + 77);
    m_mensajes->onClicked(
        [] { rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_ventana_mensajes_toggle")); });
    m_sql = nuevo(m_help, "m_sql", "Comandos SQL");
}

int m_torvenalpc_frame::mf_habilitar_por_empresa(rt::MenuItem* menu, bool flag) {
    if (!menu)
        return 1;
    for (rt::MenuItem* i : menu->items()) {
        const QString tag = i->tag().toUpper();
        if (tag.contains(QLatin1String("EMPRESA=S")))
            i->setEnabled(flag);
        else if (tag.contains(QLatin1String("EMPRESA=N")))
            i->setEnabled(!flag);
        mf_habilitar_por_empresa(i, flag);
    }
    return 1;
}

int m_torvenalpc_frame::mf_titulo_empresa_actual(const QString& nombre) {
    m_empresaactual->setText(QStringLiteral("Listados y estadísticas de '") + nombre +
                             QLatin1Char('\''));
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_derechos(bool flag) {
    enable(m_derechos, flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_usuarios(bool flag) {
    enable(m_usuarios, flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_eliminar_empresa(bool flag) {
    enable(m_eliminarunatotalmenteunaempresa, flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_sql(bool flag) {
    enable(m_sql, flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_administracion(bool flag) {
    enable(m_monitoreodeladministrador, flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_cambiar_cuenta(bool) {
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_exportar_vaciar(bool) {
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_catalogos(bool) {
    return 1;
}
