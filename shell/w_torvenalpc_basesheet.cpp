/*
 * Gives a sheet its menu, its data windows and its standard events. Opening applies the user's
 * rights to the menu and posts wf_post_open, which registers the sheet with the frame, sets the
 * numbered title and refreshes the menu; closing takes the sheet off the frame's list.
 */
#include "shell/w_torvenalpc_basesheet.h"

#include <QVBoxLayout>
#include <QWidget>

#include "companion/core/globals.h"
#include "companion/core/temas_de_ayuda.h"
#include "menu/f_derechos_en_menu.h"
#include "menu/m_torvenalpc_sheet.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/help.h"
#include "shell/w_torvenalpc_frame_base.h"

w_torvenalpc_basesheet::w_torvenalpc_basesheet(const QString& menuName) : menuName_(menuName) {
    setClassName(QStringLiteral("w_torvenalpc_basesheet"));
    // With any other name no menu is set here.
    if (menuName_ == QLatin1String("m_torvenalpc_sheet"))
        setMenu(new m_torvenalpc_sheet);
    dw_3 = new rt::DataWindow(widget());
    dw_2 = new rt::DataWindow(widget());
    dw_1 = new rt::DataWindow(widget());

    on(QStringLiteral("open"), [this](const rt::Args&) {
        f_derechos_en_menu(dynamic_cast<m_torvenalpc_frame*>(menu()), gs_id_empresa, gs_usuario);
        // The posted call may run after the sheet was closed or destroyed, so it holds a guarded
        // pointer and checks both.
        QPointer<w_torvenalpc_basesheet> self(this);
        post([self] {
            if (self && self->isOpen())
                self->wf_post_open();
        });
        return rt::Value();
    });
    on(QStringLiteral("close"), [this](const rt::Args&) {
        // There may be no frame at this point; the sheet then closes without leaving a list.
        if (w_torvenalpc_frame_base* f = f_frame_de_hojas())
            f->wf_quitar_hoja(this);
        return rt::Value();
    });
    on(QStringLiteral("ue_ayuda"), [this](const rt::Args&) {
        rt::showHelp(gs_archivo_ayuda, rt::HelpKind::Topic,
                     f_tema_de_ayuda(className(), il_tema_ayuda));
        return rt::Value();
    });
    on(QStringLiteral("ue_cerrar"), [this](const rt::Args&) {
        rt::close(this);
        return rt::Value();
    });
}

w_torvenalpc_basesheet::~w_torvenalpc_basesheet() = default;

void w_torvenalpc_basesheet::wf_post_open() {
    // Either frame numbers its sheets.
    w_torvenalpc_frame_base* f = f_frame_de_hojas();
    if (!f)
        return;
    rt::MenuItem* menuActual = menu();
    // The number comes from registering, so the title can only be set afterwards: tag "Clientes"
    // with number 2 gives "Clientes:2".
    const long n = f->wf_registrar_hoja(this);
    // A sheet the manager does not list has no number: its tag alone, never "…:0".
    setTitle(n > 0 ? tag() + QLatin1Char(':') + QString::number(n) : tag());
    f->wf_actualizar_hoja(menuActual);
}
