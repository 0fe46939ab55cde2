/*
 * Builds the look-ups menu. Most entries go through abreVariable, which ties an item to the name
 * of a window variable, while the smart search hands its work to the frame through an event. They
 * share one tag that marks them as needing a company.
 */
#include "menu/m_consultas.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/ui/mdi_frame.h"

using namespace menu_tv;

namespace {

// Initialised with the file's other statics, so no static object elsewhere should build this menu
// before then.
const QString kTag = QStringLiteral("Empresa=S;SMPREFIJO=Consultas");

// The name is converted once and copied into the handler, which then no longer depends on the
// caller's pointer.
rt::MenuItem* abreVariable(rt::MenuItem* item, const char* variable) {
    const QString nombre = QString::fromLatin1(variable);
    item->onClicked([nombre] { f_abrir_variable(nombre); });
    return item;
}

} // namespace

m_consultas::m_consultas(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_consultas")) {
    setText(QStringLiteral("Consu&ltas"));
    // 256 stands for Ctrl and 79 is 'O', which matches the Ctrl+O shown after the tab.
    m_tiposdedocumentosdelaempresa =
        abreVariable(nuevo(this, "m_tiposdedocumentosdelaempresa",
                           "Tipos de documentos de la empresa\tCtrl+O", kTag, 256 + 79),
                     "gw_tipos_de_documentos_empresa");
    m_consultayreversiondedocumentos = abreVariable(
        nuevo(this, "m_consultayreversióndedocumentos", "Consulta y reversión de documentos", kTag),
        "gw_consulta_reversion_documentos");
    // Order 884 follows the 883 of the quick look-up, although this item is created first.
    boton(m_consultayreversiondedocumentos, "graficas\\png\\find.png", "Reversión", 884);
    m_consultadedetallesdellibrodediario =
        abreVariable(nuevo(this, "m_consultadedetallesdellibrodediario",
                           "Consulta de detalles del libro de diario", kTag),
                     "gw_consulta_detalles_diario");
    m_151111_1038 = separador(this, "m_151111_1038");
    m_consultarapidadedocumentos =
        abreVariable(nuevo(this, "m_consultarápidadedocumentos",
                           "Consulta rápida de documentos\tCtrl+R", kTag, 256 + 82),
                     "gw_consulta_rapida_documentos");
    boton(m_consultarapidadedocumentos, "search!", "Rápida", 883);
    m_busquedamaestra =
        nuevo(this, "m_búsquedamaestra", "Consulta inteligente\tCtrl+I", kTag, 256 + 73);
    // gw_frame is read at the click, not when the menu is built.
    m_busquedamaestra->onClicked(
        [] { rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_mastersearch")); });
}
