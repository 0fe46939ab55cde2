/*
 * Checks the Cierres and Procesos submenus on a frame menu built directly, with no shell and no
 * company pass, so the flags are those set at creation. Each submenu is flattened into a list of
 * strings, and one comparison then covers names, texts, order and separators together.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "menu/m_cierres.h"
#include "menu/m_procesos.h"
#include "menu/m_torvenalpc_frame.h"

namespace {

// Joining name and text in one string makes a failed comparison show which entry has the wrong
// text. item must not be null.
QStringList nombresYTextos(rt::MenuItem* item) {
    QStringList r;
    for (rt::MenuItem* hijo : item->items())
        r << hijo->className() + QStringLiteral(" | ") + hijo->text();
    return r;
}

} // namespace

// Texts are compared to the letter, including the double space in "una  cuenta". Adjacent literals
// form one entry; only a comma starts the next.
TEST(MenuCierresYProcesos, EntradasEnSuOrdenConSusSeparadores) {
    m_torvenalpc_frame menu;
    rt::MenuItem* cierres = menu.find(QStringLiteral("m_cierres"));
    rt::MenuItem* procesos = menu.find(QStringLiteral("m_procesos"));
    ASSERT_NE(cierres, nullptr);
    ASSERT_NE(procesos, nullptr);
    EXPECT_EQ(nombresYTextos(cierres),
              (QStringList{"m_cierremensualabrirocerrarunperíodomensual | Cierre mensual. Abrir o "
                           "cerrar un período mensual",
                           "m_cierreanual | Cierre anual. Generación de asiento contable de "
                           "cierre"}));
    EXPECT_EQ(nombresYTextos(procesos),
              (QStringList{
                  "m_renumerarlosdocumentosdeunperíodomensua | Renumerar los documentos de un "
                  "período mensual",
                  "m_cambiardetalles | Cambiar una  cuenta contable a documentos de un periodo",
                  "m_121227_1103 | -",
                  "m_importardocumentosnodisponible | Importar documentos de un archivo CSV",
                  "m_eliminardocumentosdeunaimportacióncsv | Eliminar documentos de una "
                  "importación CSV",
                  "m_2401192159 | -",
                  "m_importardocumentosdeotraempresaconlamismaestructura | Importar documentos "
                  "de otra empresa con la misma estructura"}));
    // Separators are held to the same values as the other entries.
    for (rt::MenuItem* i : procesos->items()) {
        EXPECT_EQ(i->shortcut(), 0) << qPrintable(i->className());
        EXPECT_TRUE(i->enabled()) << qPrintable(i->className());
    }
}
