/*
 * Installs the link opener for the help system, then pairs each of seven types with the string
 * under which the runtime's registry will hold it.
 */
#include "libs/companion_core/register_classes.h"

#include "companion/core/m_filtra_facil_celda.h"
#include "companion/core/m_filtra_facil_reporte.h"
#include "companion/core/m_zoom_reporte.h"
#include "companion/core/n_auxiliar.h"
#include "companion/core/n_exportador_excel.h"
#include "companion/core/n_lector_web.h"
#include "companion/core/n_menu_por_seleccion.h"
#include "companion/core/web.h"
#include "runtime/sys/help.h"
#include "runtime/ui/class_registry.h"

namespace companion_core {

void register_classes() {
    // The help pages' web links go where every other web address goes.
    rt::setHelpLinkOpener([](const QString& direccion) { f_abrir_pagina_web(direccion); });
    // The compiler checks the type but not the string, so renaming a class means changing both
    // halves of its line and whatever code asks for it by name.
    rt::registerClass<n_auxiliar>("n_auxiliar");
    rt::registerClass<n_lector_web>("n_lector_web");
    rt::registerClass<n_menu_por_seleccion>("n_menu_por_seleccion");
    rt::registerClass<n_exportador_excel>("n_exportador_excel");
    rt::registerClass<m_zoom_reporte>("m_zoom_reporte");
    rt::registerClass<m_filtra_facil_celda>("m_filtra_facil_celda");
    rt::registerClass<m_filtra_facil_reporte>("m_filtra_facil_reporte");
}

} // namespace companion_core
