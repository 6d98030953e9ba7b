#include "support/fp_state.h"

#include "processor/fpu.h"

namespace qarnel::testing {
namespace {

// The x87 environment as fnstenv stores it in 64-bit mode. Only the first two words are changed.
struct X87Environment {
  std::uint16_t control, unused_1, status, unused_2;
  std::uint32_t rest[5];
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
