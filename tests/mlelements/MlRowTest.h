#pragma once

#include "MlElemTestUtil.h"

#include <gtest/gtest.h>

namespace mltest {

// A top equation holding one empty row, with the error and warning records
// cleared before each test.
class RowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        top = Top();
        row = new CMlBox();
        top->AddChild(row);
    }
    std::unique_ptr<CMlTopEquation> top;
    CMlBox* row = nullptr;
};

} // namespace mltest
