// The floating-point registers that <xmmintrin.h> does not reach.
#pragma once

#include <cstdint>

namespace qarnel::quon {

// The flags of both units, and the masks of the x87 control word.
constexpr std::uint32_t exception_field = 0x3F;

// How far above their place in the x87 control word MXCSR keeps these fields.
constexpr int sse_masks_shift = 7, sse_rounding_shift = 3;

inline std::uint32_t x87_flags() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status & exception_field;
}

inline void clear_x87_flags() { asm volatile("fnclex"); }

inline std::uint32_t x87_control() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

inline void set_x87_control(std::uint32_t word) {
  const auto control = static_cast<std::uint16_t>(word);
  asm volatile("fldcw %0" : : "m"(control));
}

}  // namespace qarnel::quon
