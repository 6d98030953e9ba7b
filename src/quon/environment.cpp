// Exception flags and the rounding mode. The C library still computes on the x87 unit here and there, so a
// flag may stand in either unit, and both must round alike.
#include <limits>

#include "processor/fpu.h"
#include "quon/quon.h"

namespace qarnel::quon {
namespace {

using namespace processor;

constexpr std::int32_t all_exceptions = invalid | divide_by_zero | overflow | underflow | inexact;
constexpr std::int32_t rounding_field = toward_zero;
constexpr int mxcsr_rounding_shift = 3;

struct Division {
  std::int32_t raises;
  float dividend, divisor;
};

using Limits = std::numeric_limits<float>;
constexpr Division divisions[] = {{invalid, 0, 0},
                                  {divide_by_zero, 1, 0},
                                  {overflow, Limits::max(), Limits::min()},
                                  {underflow, Limits::min(), Limits::max()},
                                  {inexact, 1, 3}};

}  // namespace

std::int32_t quon_fetestexcept(std::int32_t exceptions) {
  return static_cast<std::int32_t>(raised_fp_flags()) & exceptions & all_exceptions;
}

std::int32_t quon_feclearexcept(std::int32_t exceptions) {
  clear_fp_flags(exceptions & all_exceptions);
  return 0;
}

// Setting a flag raises that exception alone, but only an operation can take its trap.
std::int32_t quon_feraiseexcept(std::int32_t exceptions) {
  exceptions &= all_exceptions;
  const std::uint32_t state = read_mxcsr();
  const std::uint32_t masked = state >> mxcsr_mask_shift;
  write_mxcsr(state | (exceptions & masked));
  for (auto [raises, dividend, divisor] : divisions) {
    if ((exceptions & ~masked & raises) != 0) asm volatile("divss %1, %0" : "+x"(dividend) : "x"(divisor));
  }
  return 0;
}

std::int32_t quon_fegetround() {
  return static_cast<std::int32_t>(read_mxcsr() >> mxcsr_rounding_shift) & rounding_field;
}

std::int32_t quon_fesetround(std::int32_t mode) {
  if ((mode & ~rounding_field) != 0) return -1;
  write_x87_control((read_x87_control() & ~rounding_field) | mode);
  write_mxcsr((read_mxcsr() & ~(rounding_field << mxcsr_rounding_shift)) | mode << mxcsr_rounding_shift);
  return 0;
}

}  // namespace qarnel::quon
