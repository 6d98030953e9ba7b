#include "support/fp_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "processor/fpu.h"

namespace qarnel::testing {
namespace {

// The x87 environment as fnstenv stores it in 64-bit mode. Only the first two words are changed.
struct X87Environment {
  std::uint16_t control, unused_1, status, unused_2;
  std::uint32_t rest[5];
};

// A test that changes a mode fails, since the tests after it would compute in that mode. The flags that a
// test raises by computing are no fault of it. Either way the state is put back, so that each test starts
// from the state a process of its own would.
class FpStateCheck : public ::testing::EmptyTestEventListener {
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
  }

  FpState before_{};
};

}  // namespace

FpState fp_state() {
  using namespace processor;
  return {read_mxcsr(), read_x87_control(), static_cast<std::uint16_t>(read_x87_status() & fp_all)};
}

void set_fp_state(const FpState& state) {
  X87Environment environment;
  asm volatile("fnstenv %0" : "=m"(environment));
  environment.control = state.x87_control;
  environment.status = (environment.status & ~processor::fp_all) | state.x87_flags;
  asm volatile("fldenv %0" : : "m"(environment) : "memory");
  processor::write_mxcsr(state.mxcsr);
}

}  // namespace qarnel::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new qarnel::testing::FpStateCheck);
  return RUN_ALL_TESTS();
}
