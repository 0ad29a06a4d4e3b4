#pragma once
// A teardown check for fixtures that run an engine: every call the engine stopped at a fault was
// one the test made on purpose. A fault nobody expected (a reference the content lacks, a step that
// threw) fails the test that caused it instead of becoming a log line nobody reads.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/engine/Engine.h"

class FaultCheck {
  public:
    // The test stops `count` calls at faults on purpose.
    void expectFaults(std::uint64_t count) { expected_ = count; }

  protected:
    void checkFaults(const prowl::Engine& engine) const {
        EXPECT_EQ(engine.faultCount(), expected_) << "calls stopped at faults the test did not expect; "
                                                     "the developer log names them";
    }

  private:
    std::uint64_t expected_ = 0;
};
