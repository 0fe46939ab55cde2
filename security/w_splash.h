#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;

// The greeting picture of the start: counts one-second ticks and closes itself on the sixth.
// It takes no input and answers nothing.
class w_splash : public rt::Window {
public:
    w_splash();

    QLabel* p_1 = nullptr;
    long il_segundos = 0;
};
