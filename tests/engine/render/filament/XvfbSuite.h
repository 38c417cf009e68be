#pragma once

#include <gtest/gtest.h>

#include "XvfbServer.h"

namespace showroom::test {

// Base of pixel-test fixtures: one private Xvfb for the whole test suite, started before its
// first test and stopped after its last.
template <bool RESET_WHEN_IDLE = false>
class XvfbSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xvfb_ = new XvfbServer(RESET_WHEN_IDLE); }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
    }

    static inline XvfbServer* xvfb_ = nullptr;
};

}  // namespace showroom::test
