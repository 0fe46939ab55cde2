/*
 * Binds a report class to an item's click, looking the frame up at each click rather than when the
 * menu is built. The same item is returned, so the call can wrap nuevo.
 */
#include "menu/entrada_de_reporte.h"

#include "runtime/ui/object.h"
#include "shell/w_torvenalpc_frame.h"

namespace menu_tv {

rt::MenuItem* abreReporte(rt::MenuItem* item, const QString& clase) {
    item->onClicked([clase] {
        w_torvenalpc_frame* f = f_frame();
        if (!f) {
            rt::reportScriptError(
                QStringLiteral("Error 20502: referencia a un objeto nulo (w_torvenalpc_frame) "
                               "al abrir «%1».")
                    .arg(clase));
            return;
        }
        f->wf_abrir_ventana(clase);
    });
    return item;
}

} // namespace menu_tv
