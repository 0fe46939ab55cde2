/*
 * Checks the Consultas and Tableros entries in three ways. A parameterised test compares each row
 * of kEntradas with the frame, sheet and report menus as they are built. A second test fixes the
 * order of both submenus and the window class that f_clase_de_variable gives for each window
 * variable. The last runs the company pass repeatedly on one menu and reads the enabled flags. No
 * shell is started, so nothing is opened here.
 */
#include <gtest/gtest.h>

#include "menu/m_consultas.h"
#include "menu/m_tableros.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_torvenalpc_reporte.h"
#include "menu/m_torvenalpc_sheet.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/ui/pictures.h"
#include "tests/menu/arbol_de_menu.h"

namespace {

using menu_test::en;
using menu_test::nombres;

struct Entrada {
    // Becomes the last part of the gtest name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    // Starts at the menu's root, so the top menu's name comes first.
    const char* ruta;
    const char* texto;
    const char* tag;
    // Agrees with the key written after the tab in texto: 256 plus the character code for Ctrl,
    // 512 for Alt. Ctrl+O is 256 + 79 = 335 and Alt+1 is 512 + 49 = 561; 0 means no key.
    int shortcut;
    const char* microHelp;
    bool visible;
    bool enabled; // at creation
    // Empty when the entry has no picture; the picture and button checks are then skipped.
    const char* dibujo;
    const char* textoBoton;
    int orden;
};

// TableroCuenta is expected disabled here because these are creation values; the company pass
// tested further down is what enables it.
const Entrada kEntradas[] = {
    {"TiposDeDocumentos", "m_consultas/m_tiposdedocumentosdelaempresa",
     "Tipos de documentos de la empresa\tCtrl+O", "Empresa=S;SMPREFIJO=Consultas", 335, "", true,
     true, "", "", 0},
    {"Reversion", "m_consultas/m_consultayreversióndedocumentos",
     "Consulta y reversión de documentos", "Empresa=S;SMPREFIJO=Consultas", 0, "", true, true,
     "graficas\\png\\find.png", "Reversión", 884},
    {"DetallesDiario", "m_consultas/m_consultadedetallesdellibrodediario",
     "Consulta de detalles del libro de diario", "Empresa=S;SMPREFIJO=Consultas", 0, "", true, true,
     "", "", 0},
    {"Separador", "m_consultas/m_151111_1038", "-", "", 0, "", true, true, "", "", 0},
    {"Rapida", "m_consultas/m_consultarápidadedocumentos", "Consulta rápida de documentos\tCtrl+R",
     "Empresa=S;SMPREFIJO=Consultas", 338, "", true, true, "search!", "Rápida", 883},
    {"Inteligente", "m_consultas/m_búsquedamaestra", "Consulta inteligente\tCtrl+I",
     "Empresa=S;SMPREFIJO=Consultas", 329, "", true, true, "", "", 0},
    {"TableroResultados", "m_tableros/m_tableroprincipal",
     "Tablero de análisis de resultados\tAlt+1", "Empresa=S;SMPREFIJO=Tableros", 561,
     "Tablero de empresa", true, true, "", "", 0},
    {"TableroCuenta", "m_tableros/m_tablerodelcontador",
     "Tablero de análisis por cuenta contable\tAlt+2", "Empresa=S;SMPREFIJO=Tableros", 562, "",
     true, false, "", "", 0},
    {"SeparadorOculto", "m_tableros/m_1512292211", "-", "", 0, "", false, false, "", "", 0},
    {"TableroNotas", "m_tableros/m_matrizdeanálisisdedocumentos",
     "Tablero de notas de todas las empresas\tAlt+3", "SMPREFIJO=Tableros", 563, "Tablero de notas",
     true, true, "", "", 0},
};

// Each row runs as a test of its own, so one wrong entry does not hide the results of the others.
class EntradasDeConsultas : public ::testing::TestWithParam<Entrada> {};

// The same items in the frame's, a sheet's and a report window's menu.
TEST_P(EntradasDeConsultas, ValoresEnLosTresMenus) {
    const Entrada& c = GetParam();
    m_torvenalpc_frame marco;
    m_torvenalpc_sheet hoja;
    m_torvenalpc_reporte reporte;
    for (rt::MenuItem* raiz :
         {static_cast<rt::MenuItem*>(&marco), static_cast<rt::MenuItem*>(&hoja),
          static_cast<rt::MenuItem*>(&reporte)}) {
        rt::MenuItem* i = en(raiz, QString::fromUtf8(c.ruta));
        ASSERT_NE(i, nullptr) << c.ruta;
        EXPECT_EQ(i->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(i->tag(), QString::fromUtf8(c.tag));
        EXPECT_EQ(i->shortcut(), c.shortcut);
        EXPECT_EQ(i->microHelp(), QString::fromUtf8(c.microHelp));
        EXPECT_EQ(i->visible(), c.visible);
        EXPECT_EQ(i->enabled(), c.enabled);
        EXPECT_EQ(i->toolbarItemName(), QString::fromUtf8(c.dibujo));
        EXPECT_EQ(i->toolbarItemText(), QString::fromUtf8(c.textoBoton));
        EXPECT_EQ(i->toolbarItemOrder(), c.orden);
        // Comparing the name alone would pass with a picture that can't be loaded, so it is
        // resolved too. Both forms go through rt::picture: a path such as find.png's and a name
        // such as "search!".
        if (*c.dibujo) {
            EXPECT_FALSE(rt::picture(QString::fromUtf8(c.dibujo)).isNull()) << c.dibujo;
            EXPECT_TRUE(i->hasToolbarButton());
        }
    }
}

// Produces names like Menu/EntradasDeConsultas.ValoresEnLosTresMenus/Rapida, which can be used in
// a test filter.
INSTANTIATE_TEST_SUITE_P(Menu, EntradasDeConsultas, ::testing::ValuesIn(kEntradas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuConsultas, OrdenYVariablesDeSusVentanas) {
    m_torvenalpc_frame marco;
    EXPECT_EQ(nombres(en(&marco, QStringLiteral("m_consultas"))),
              (QStringList{"m_tiposdedocumentosdelaempresa", "m_consultayreversióndedocumentos",
                           "m_consultadedetallesdellibrodediario", "m_151111_1038",
                           "m_consultarápidadedocumentos", "m_búsquedamaestra"}));
    EXPECT_EQ(nombres(en(&marco, QStringLiteral("m_tableros"))),
              (QStringList{"m_tableroprincipal", "m_tablerodelcontador", "m_1512292211",
                           "m_matrizdeanálisisdedocumentos"}));
    // Swapping gw_ for w_ is not enough to get the class: gw_tablero_resultados belongs to
    // w_dashboard1.
    const std::pair<const char*, const char*> variables[] = {
        {"gw_tipos_de_documentos_empresa", "w_tipos_de_documentos_empresa"},
        {"gw_consulta_reversion_documentos", "w_consulta_reversion_documentos"},
        {"gw_consulta_detalles_diario", "w_consulta_detalles_diario"},
        {"gw_consulta_rapida_documentos", "w_consulta_rapida_documentos"},
        {"gw_tablero_resultados", "w_dashboard1"},
        {"gw_tablero_cuenta_contable", "w_tablero_cuenta_contable"},
        {"gw_tablero_notas", "w_tablero_notas"},
    };
    for (const auto& [variable, clase] : variables)
        EXPECT_EQ(f_clase_de_variable(QString::fromLatin1(variable)), QString::fromLatin1(clase));
    // Not the Configuración item's window.
    EXPECT_NE(f_clase_de_variable(QStringLiteral("gw_tipos_de_documentos_empresa")),
              f_clase_de_variable(QStringLiteral("gw_documentos")));
}

// After a company pass: which of these items a user can choose.
TEST(MenuConsultas, PaseDeEmpresaConYSinEmpresa) {
    m_torvenalpc_frame marco;
    // These are the entries whose tag in kEntradas contains Empresa=S. An entry that gains or
    // loses that key has to move between this list and the next.
    const QStringList deEmpresa{"m_consultas/m_tiposdedocumentosdelaempresa",
                                "m_consultas/m_consultayreversióndedocumentos",
                                "m_consultas/m_consultadedetallesdellibrodediario",
                                "m_consultas/m_consultarápidadedocumentos",
                                "m_consultas/m_búsquedamaestra",
                                "m_tableros/m_tableroprincipal",
                                "m_tableros/m_tablerodelcontador"};
    const QStringList siempre{"m_consultas", "m_consultas/m_151111_1038", "m_tableros",
                              "m_tableros/m_matrizdeanálisisdedocumentos"};
    // Two full rounds on the same menu show that a pass depends only on its argument and not on
    // the state left by the previous one. The first pass also starts from the creation state, in
    // which m_tablerodelcontador is already disabled, and the second has to enable it.
    for (const bool con : {false, true, false, true}) {
        marco.mf_habilitar_por_empresa(&marco, con);
        for (const QString& ruta : deEmpresa)
            EXPECT_EQ(en(&marco, ruta)->enabled(), con) << qPrintable(ruta) << con;
        for (const QString& ruta : siempre)
            EXPECT_TRUE(en(&marco, ruta)->enabled()) << qPrintable(ruta) << con;
        // The hidden separator never shows.
        EXPECT_FALSE(en(&marco, QStringLiteral("m_tableros/m_1512292211"))->visible());
    }
}

} // namespace
