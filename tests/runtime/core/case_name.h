#pragma once

#include <string>

#include <gtest/gtest.h>

// Rows of a TEST_P table carry their own name, so a failure names the case.
struct CaseName {
    template <typename T> std::string operator()(const testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};
