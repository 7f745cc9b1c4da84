#pragma once
// The conversion readers for a test executable without the composition root,
// installed as the program installs them (every reader the program reads
// with, none kept in a list of the tests' own), once before the first test.
// One file of the executable registers it:
//     QNTEST_READERS_ENVIRONMENT
#include "MathMLConvert/install/CMlInstallReaders.h"

#include <gtest/gtest.h>

namespace qntest {

class ReadersEnvironment : public ::testing::Environment {
public:
    void SetUp() override { CMlInstallAllReaders(); }
};

} // namespace qntest

#define QNTEST_READERS_ENVIRONMENT                                                                                     \
    namespace {                                                                                                        \
    [[maybe_unused]] ::testing::Environment* const qntestReaders =                                                     \
        ::testing::AddGlobalTestEnvironment(new ::qntest::ReadersEnvironment);                                         \
    }
