#pragma once

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class m_file;
class m_definicion;
class m_operacion;
class m_consultas;
class m_cierres;
class m_procesos;
class m_tableros;
class m_graficas;
class m_resultados;
class m_exportar;
class m_window;
class m_help;

// The frame menu: twelve top menus in a fixed order, each item reached from the root by its
// members' names. The root's functions switch items by company and by group; the menus of
// the sheets and report windows inherit the tree and these functions.
class m_torvenalpc_frame : public rt::Menu {
public:
    m_torvenalpc_frame();
    ~m_torvenalpc_frame() override;

    // The company walk: below `menu`, items whose upper-cased tag holds "EMPRESA=S" take the
    // flag and those holding "EMPRESA=N" its opposite; the others keep their state.
    int mf_habilitar_por_empresa(rt::MenuItem* menu, bool flag);
    // The caption of Reportes > Monitoreo del administrador > the current company.
    int mf_titulo_empresa_actual(const QString& nombre);

    // The groups the rights switch off; each sets Enabled of a fixed list of items.
    int mf_habilitar_derechos(bool flag);
    int mf_habilitar_usuarios(bool flag);
    int mf_habilitar_empresas(bool flag);
    int mf_habilitar_eliminar_empresa(bool flag);
    int mf_habilitar_sql(bool flag);
    // The support tools that rewrite data of every company: the corrections, the deletions
    // and the restore of Q1M and Q2M files.
    int mf_habilitar_soporte(bool flag);
    int mf_habilitar_administracion(bool flag);
    int mf_habilitar_cambiar_cuenta(bool flag);
    int mf_habilitar_exportar_vaciar(bool flag);
    int mf_habilitar_catalogos(bool flag);
    int mf_habilitar_formularios(bool flag);

    ::m_file* m_file;
    ::m_definicion* m_definicion;
    ::m_operacion* m_operacion;
    ::m_consultas* m_consultas;
    ::m_cierres* m_cierres;
    ::m_procesos* m_procesos;
    ::m_tableros* m_tableros;
    ::m_graficas* m_graficas;
    ::m_resultados* m_resultados;
    ::m_exportar* m_exportar;
    ::m_window* m_window;
    ::m_help* m_help;

    // Reached by the frame and its sheet manager: Archivo's hidden m_new holds the manager's
    // entries; the current-company entry of Reportes.
    rt::MenuItem* m_new;
    rt::MenuItem* m_empresaactual;
};
