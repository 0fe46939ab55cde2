#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;

// The please-wait pop-up: one line of text that blinks every half second until the caller
// closes the window.
class w_preparando : public rt::Window {
public:
    w_preparando();
    QLabel* st_texto = nullptr;
};
