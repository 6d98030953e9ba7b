// The floating-point modes and flags of both units, which every test leaves as it found them. A test that
// changes a mode restores it with a guard; the main of the test program fails a test that did not.
#pragma once

#include <cstdint>

namespace qarnel::testing {

struct FpState {
  std::uint32_t mxcsr;
  std::uint16_t x87_control;
  std::uint16_t x87_flags;
  bool operator==(const FpState&) const = default;
};

FpState fp_state();
void set_fp_state(const FpState& state);

// Puts the modes and flags back as they were when it was made, however the scope is left.
class FpStateGuard {
 public:
  FpStateGuard() : saved_(fp_state()) {}
  ~FpStateGuard() { set_fp_state(saved_); }
  FpStateGuard(const FpStateGuard&) = delete;
  FpStateGuard& operator=(const FpStateGuard&) = delete;

 private:
  FpState saved_;
};

}  // namespace qarnel::testing
