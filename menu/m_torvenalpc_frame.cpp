/*
 * Builds the whole menu tree of the frame and switches its items afterwards. The constructor
 * creates the top menus and then keeps shortcuts to two nested entries; the other functions reach
 * items through these pointers and need the tree fully built. They set the state outright and
 * remember nothing, so where two of them touch the same item the later call wins.
 */
#include "menu/m_torvenalpc_frame.h"

#include "menu/m_cierres.h"
#include "menu/m_consultas.h"
#include "menu/m_definicion.h"
#include "menu/m_exportar.h"
#include "menu/m_file.h"
#include "menu/m_graficas.h"
#include "menu/m_help.h"
#include "menu/m_operacion.h"
#include "menu/m_procesos.h"
#include "menu/m_resultados.h"
#include "menu/m_tableros.h"
#include "menu/m_window.h"

m_torvenalpc_frame::m_torvenalpc_frame() {
    setClassName(QStringLiteral("m_torvenalpc_frame"));
    // The "::" picks the class, since inside this class the member of the same name hides it.
    m_file = new ::m_file(this);
    m_definicion = new ::m_definicion(this);
    m_operacion = new ::m_operacion(this);
    m_consultas = new ::m_consultas(this);
    m_cierres = new ::m_cierres(this);
    m_procesos = new ::m_procesos(this);
    m_tableros = new ::m_tableros(this);
    m_graficas = new ::m_graficas(this);
    m_resultados = new ::m_resultados(this);
    m_exportar = new ::m_exportar(this);
    m_window = new ::m_window(this);
    m_help = new ::m_help(this);
    // These copy pointers held by two of the submenus, so they must follow the creation of m_file
    // and m_resultados.
    m_new = m_file->m_new;
    m_empresaactual = m_resultados->m_empresaactual;
}

m_torvenalpc_frame::~m_torvenalpc_frame() = default;

// Recurses through the whole subtree. The tag of `menu` itself is not looked at, only those of its
// descendants, and a null menu just ends the walk.
int m_torvenalpc_frame::mf_habilitar_por_empresa(rt::MenuItem* menu, bool flag) {
    if (!menu)
        return 1;
    for (rt::MenuItem* i : menu->items()) {
        // With flag true, "Empresa=S;SMPREFIJO=Reportes" is enabled and an item with "Empresa=N"
        // is disabled, while "SMPREFIJO=Reportes" alone changes nothing.
        const QString tag = i->tag().toUpper();
        if (tag.contains(QLatin1String("EMPRESA=S")))
            i->setEnabled(flag);
        if (tag.contains(QLatin1String("EMPRESA=N")))
            i->setEnabled(!flag);
        // The descent does not depend on the parent's tag or state, so tagged items below an
        // untagged or disabled one are set too.
        mf_habilitar_por_empresa(i, flag);
    }
    return 1;
}

int m_torvenalpc_frame::mf_titulo_empresa_actual(const QString& nombre) {
    // For a company "Uno" the caption ends in 'Uno'. The text is rebuilt whole, so no earlier name
    // stays in it.
    m_empresaactual->setText(QStringLiteral("Listados y estadísticas de '") + nombre +
                             QLatin1Char('\''));
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_derechos(bool flag) {
    m_definicion->m_asignaciondederechos->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_usuarios(bool flag) {
    m_definicion->m_usuarios->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_empresas(bool flag) {
    // mf_habilitar_catalogos sets this item too: when the two flags differ, the order of the calls
    // decides.
    m_definicion->m_crearyredefinirempresas->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_eliminar_empresa(bool flag) {
    m_file->m_eliminarunatotalmenteunaempresa->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_sql(bool flag) {
    m_help->m_sql->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_soporte(bool flag) {
    m_help->m_correccionesautomatizadas->setEnabled(flag);
    m_help->m_eliminacionesautomatizadas->setEnabled(flag);
    m_help->m_restaurarunbackupq1moq2m->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_administracion(bool flag) {
    m_resultados->m_monitoreodeladministrador->setEnabled(flag);
    m_file->m_backupexterno->setEnabled(flag);
    // Also in the list of mf_habilitar_catalogos, with the same dependence on call order.
    m_definicion->m_nomenclatura->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_cambiar_cuenta(bool flag) {
    m_procesos->m_cambiardetalles->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_exportar_vaciar(bool flag) {
    m_file->m_exportarlosdatosdeunaempresa->setEnabled(flag);
    m_file->m_vaciadototaldelosdatos->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_catalogos(bool flag) {
    m_definicion->m_cuentascontablesdeadministraciontributaria->setEnabled(flag);
    m_definicion->m_monedas->setEnabled(flag);
    m_definicion->m_crearyredefinirempresas->setEnabled(flag);
    m_definicion->m_sucursalesenfuturasversiones->setEnabled(flag);
    m_definicion->m_nomenclatura->setEnabled(flag);
    m_definicion->m_cuentasbancarias->setEnabled(flag);
    m_definicion->m_documentosquemanejalaempresa->setEnabled(flag);
    m_definicion->m_periodoscontables->setEnabled(flag);
    // Ours: the ISR tables withhold for every company, so they go with the catalogues.
    m_definicion->m_tablasderetencionisr->setEnabled(flag);
    return 1;
}

int m_torvenalpc_frame::mf_habilitar_formularios(bool flag) {
    m_operacion->m_formularios->setEnabled(flag);
    return 1;
}
