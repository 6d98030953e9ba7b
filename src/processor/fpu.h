// The control and status registers of the two floating-point units, SSE and x87.
#pragma once

#include <cstdint>

namespace qarnel::processor {

// The exception flags, as MXCSR and the x87 status word hold them. The x87 control word has their masks
// in the same places, and MXCSR has them mxcsr_mask_shift bits higher.
inline constexpr std::uint32_t fp_invalid = 0x01;
inline constexpr std::uint32_t fp_denormal = 0x02;
inline constexpr std::uint32_t fp_divide_by_zero = 0x04;
inline constexpr std::uint32_t fp_overflow = 0x08;
inline constexpr std::uint32_t fp_underflow = 0x10;
inline constexpr std::uint32_t fp_inexact = 0x20;
inline constexpr std::uint32_t fp_all = 0x3F;

inline constexpr int mxcsr_mask_shift = 7;
inline constexpr std::uint32_t mxcsr_denormals_are_zero = 0x0040;
inline constexpr std::uint32_t mxcsr_flush_to_zero = 0x8000;

inline std::uint32_t read_mxcsr() {
  std::uint32_t word;
  asm volatile("stmxcsr %0" : "=m"(word));
  return word;
}

inline void write_mxcsr(std::uint32_t word) { asm volatile("ldmxcsr %0" : : "m"(word) : "memory"); }

inline std::uint16_t read_x87_control() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

// A raised x87 flag traps at some later instruction once it is unmasked: call move_x87_flags first.
inline void write_x87_control(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

inline std::uint16_t read_x87_status() {
  std::uint16_t word;
  asm volatile("fnstsw %0" : "=m"(word));
  return word;
}

inline void clear_x87_flags() { asm volatile("fnclex" : : : "memory"); }

// Keeps the x87 flags raised, but in MXCSR, where a raised flag never traps.
inline void move_x87_flags() {
  write_mxcsr(read_mxcsr() | (read_x87_status() & fp_all));
  clear_x87_flags();
}

// The flags raised in either unit.
inline std::uint32_t raised_fp_flags() { return (read_mxcsr() | read_x87_status()) & fp_all; }

inline void clear_fp_flags(std::uint32_t flags) {
  move_x87_flags();
  write_mxcsr(read_mxcsr() & ~flags);
}

}  // namespace qarnel::processor
