#pragma once

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

namespace rt {
class DataWindow;
}

// The ancestor of the program's sheets: three data windows, the sheet menu with the user's
// rights, a number after its tag in the title, help and close events, and leaving the frame's
// list of sheets when it closes.
class w_torvenalpc_basesheet : public rt::Window {
public:
    // menuName: the menu the sheet shows; only "m_torvenalpc_sheet" is made here.
    explicit w_torvenalpc_basesheet(const QString& menuName = QStringLiteral("m_torvenalpc_sheet"));
    ~w_torvenalpc_basesheet() override;

    // Posted by the open event; descendants may replace it.
    virtual void wf_post_open();

    rt::DataWindow* dw_3 = nullptr;
    rt::DataWindow* dw_2 = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    long il_tema_ayuda = 0;
    QString menuName() const { return menuName_; }

private:
    QString menuName_;
};
