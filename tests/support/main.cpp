// The main of every test program. Under ctest each test runs in a process of its own; run whole, a
// program's tests must not see what the tests before them left behind either.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "processor/fpu.h"
#include "support/fp_state.h"
#include "support/sandbox.h"

namespace qarnel::testing {
namespace {

// A test that changes a floating-point mode fails, since the tests after it would compute in that mode.
// The flags that a test raises by computing are no fault of it. Either way the state is put back, and so
// is the environment.
class Isolation : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { before_ = fp_state(); }

  void OnTestEnd(const ::testing::TestInfo&) override {
    const FpState after = fp_state();
    const auto modes = [](const FpState& state) {
      return std::pair(state.mxcsr & ~processor::fp_all, state.x87_control);
    };
    if (modes(after) != modes(before_)) {
      ADD_FAILURE() << std::hex << "the test changed the floating-point modes: MXCSR " << before_.mxcsr
                    << " to " << after.mxcsr << ", x87 control word " << before_.x87_control << " to "
                    << after.x87_control;
    }
    set_fp_state(before_);
    restore_env();
  }

  FpState before_{};
};

}  // namespace
}  // namespace qarnel::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new qarnel::testing::Isolation);
  return RUN_ALL_TESTS();
}
