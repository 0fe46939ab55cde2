#pragma once

#include <QPointer>

// mdi_frame.h wants the menu class complete before it.
#include "runtime/ui/menu.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/window.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// Where the frame's toolbar stands and whether it shows, and the application's toolbar text
// and tips: every click acts at once. Opened with the frame as its parameter.
class w_a_torvenalpc_toolbars : public rt::Window {
public:
    w_a_torvenalpc_toolbars();

    QRadioButton* rb_floating = nullptr;
    QRadioButton* rb_bottom = nullptr;
    QRadioButton* rb_right = nullptr;
    QRadioButton* rb_top = nullptr;
    QRadioButton* rb_left = nullptr;
    QPushButton* cb_done = nullptr;
    QPushButton* cb_visible = nullptr;
    QCheckBox* cbx_showtips = nullptr;
    QCheckBox* cbx_showtext = nullptr;
    QGroupBox* gb_options = nullptr;

    // The window whose toolbar is arranged; null when the opener passed none.
    QPointer<rt::MdiFrame> iw_ventana;
};
