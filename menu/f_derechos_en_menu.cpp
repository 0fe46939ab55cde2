/*
 * Narrows a menu according to the user's level in a company. It only switches groups off and never
 * on, so a group that is already disabled stays so and a menu must arrive enabled. The step for an
 * empty company precedes the early return, so even admin loses the company's items there.
 */
#include "menu/f_derechos_en_menu.h"

#include "companion/core/empresa.h"
#include "menu/m_torvenalpc_frame.h"

int f_derechos_en_menu(m_torvenalpc_frame* menu, const QString& id_empresa,
                       const QString& usuario) {
    if (!menu)
        return 1;
    // No company, or one whose access row is gone: none of a company's items stays enabled
    // (a sheet's menu is built enabled).
    if (id_empresa.isEmpty())
        menu->mf_habilitar_por_empresa(menu, false);
    // A null user is not looked up: the level stays empty and the restrictions below apply.
    const QString nivel = usuario.isNull() ? QString() : f_nivel_de_derecho(id_empresa, usuario);
    if (usuario == QLatin1String("admin") || nivel == QLatin1String("9"))
        return 1;
    if (!id_empresa.isEmpty() && !usuario.isEmpty() && nivel.isEmpty()) {
        menu->mf_habilitar_por_empresa(menu, false);
        menu->mf_habilitar_exportar_vaciar(false);
        menu->mf_habilitar_catalogos(false);
    }
    menu->mf_habilitar_derechos(false);
    menu->mf_habilitar_usuarios(false);
    menu->mf_habilitar_eliminar_empresa(false);
    menu->mf_habilitar_sql(false);
    menu->mf_habilitar_soporte(false);
    menu->mf_habilitar_administracion(false);
    menu->mf_habilitar_cambiar_cuenta(false);
    // Levels 3 and 4 also lose export and emptying, and 5 loses the catalogues too; a level such
    // as "7" loses just the groups above.
    if (nivel == QLatin1String("3") || nivel == QLatin1String("4")) {
        menu->mf_habilitar_exportar_vaciar(false);
    } else if (nivel == QLatin1String("5")) {
        menu->mf_habilitar_exportar_vaciar(false);
        menu->mf_habilitar_catalogos(false);
    }
    return 1;
}
