#pragma once

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// The frame menu. This is the part the start-up and the company selection stand on: Archivo
// (with the slots item m_new, the selection menu and Salir), Operación > "Cambiar empresa",
// Consultas, Reportes (the current-company caption), Configuración, Ventana and Ayuda, and the
// root functions that enable items by company and by right. The full tree grows from here.
class m_torvenalpc_frame : public rt::Menu {
public:
    m_torvenalpc_frame();

    // Enables the items tagged "EMPRESA=S" with the flag and those tagged "EMPRESA=N"
    // against it, through the whole tree below `menu`.
    virtual int mf_habilitar_por_empresa(rt::MenuItem* menu, bool flag);
    virtual int mf_titulo_empresa_actual(const QString& nombre);
    virtual int mf_habilitar_derechos(bool flag);
    virtual int mf_habilitar_usuarios(bool flag);
    virtual int mf_habilitar_eliminar_empresa(bool flag);
    virtual int mf_habilitar_sql(bool flag);
    virtual int mf_habilitar_administracion(bool flag);
    virtual int mf_habilitar_cambiar_cuenta(bool flag);
    virtual int mf_habilitar_exportar_vaciar(bool flag);
    virtual int mf_habilitar_catalogos(bool flag);

    rt::MenuItem* m_file;
    rt::MenuItem* m_new;
    rt::MenuItem* m_menuporseleccion;
    rt::MenuItem* m_close;
    rt::MenuItem* m_print;
    rt::MenuItem* m_print_query;
    rt::MenuItem* m_eliminarunatotalmenteunaempresa;
    rt::MenuItem* m_exit;
    rt::MenuItem* m_operacion;
    rt::MenuItem* m_cambiardeempresa;
    rt::MenuItem* m_consultas;
    rt::MenuItem* m_busquedamaestra;
    rt::MenuItem* m_resultados;
    rt::MenuItem* m_monitoreodeladministrador;
    rt::MenuItem* m_empresaactual;
    rt::MenuItem* m_configuracion;
    rt::MenuItem* m_usuarios;
    rt::MenuItem* m_derechos;
    rt::MenuItem* m_window;
    rt::MenuItem* m_help;
    rt::MenuItem* m_mensajes;
    rt::MenuItem* m_sql;

protected:
    rt::MenuItem* nuevo(rt::MenuItem* parent, const QString& name, const QString& text,
                        const QString& tag = {}, int shortcut = 0);
};
