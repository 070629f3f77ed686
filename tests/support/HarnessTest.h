// GoogleTest fixture over the harness: a fresh director, clock and view per
// test. Override options() to pick the frame, design size or clock start.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"

namespace salon_test {

class HarnessTest : public ::testing::Test {
protected:
    virtual Harness::Options options() const { return Harness::Options{}; }
    void SetUp() override { h = std::make_unique<Harness>(options()); }
    void TearDown() override { h.reset(); }

    std::unique_ptr<Harness> h;
};

}  // namespace salon_test
