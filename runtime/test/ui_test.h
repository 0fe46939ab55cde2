#pragma once

#include <gtest/gtest.h>

#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"

namespace rt::test {

// A test with the scripted dialog service and response handlers installed; whatever the test
// left open is closed and the posted queue is drained afterwards. The Qt application itself
// (offscreen) is started by the test executable's main.
class UiTest : public ::testing::Test {
protected:
    void TearDown() override {
        processPosted();
        closeAllWindows();
        message().clear();
    }

    ScriptedDialogs dialogs;
    ResponseHandlers responses;
};

} // namespace rt::test
