#pragma once

#include "tests/companion_ui/masters_support.h"

namespace masters_c {

// The demo company selected as the menu does, with its account format and "admin" working.
class MastersCTest : public masters_support::DemoBooksTest {
protected:
    void SetUp() override;
};

} // namespace masters_c
