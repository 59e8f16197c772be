#pragma once
// Tests on the current circuit start from fresh counters, no store mode and an empty store.

#include <gtest/gtest.h>

#include "circuit/model/circuit_text_for_tests.h"

namespace fl::test {

class CircuitFixture : public ::testing::Test {
protected:
    void SetUp() override { resetCircuitState(); }
};

}  // namespace fl::test
