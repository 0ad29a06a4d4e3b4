#pragma once
// The base of every test that needs OpenGL ES: a current off-screen context of the driver's
// (software where there is no GPU) from SetUp to the end of the test. A fixture that adds its own
// set-up calls OffscreenGlTest::SetUp() first and stops if it failed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/DriverAllocations.h"
#include "platform/render/EglContext.h"

namespace prowl::test {

class OffscreenGlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        context_ = EglContext::createOffscreen(error);
        ASSERT_TRUE(context_) << error;
    }

  private:
    // The driver keeps allocations of its start and its compiler to the end of the process; the
    // guard outlives the context and whatever a test made with it.
    const DriverAllocations driver_;
    std::unique_ptr<EglContext> context_;
};

}  // namespace prowl::test
