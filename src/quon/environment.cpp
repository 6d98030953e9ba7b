// Exception flags and the rounding mode. The C library still computes on the x87 unit here and there, so a
// flag may stand in either unit, and both must round alike.
#include <xmmintrin.h>

#include <limits>

#include "quon/quon.h"
#include "quon/registers.h"

namespace qarnel::quon {
namespace {

constexpr std::int32_t all_exceptions = invalid | divide_by_zero | overflow | underflow | inexact;
constexpr std::int32_t rounding_field = toward_zero;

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
  return static_cast<std::int32_t>(_mm_getcsr() | x87_flags()) & exceptions & all_exceptions;
}

std::int32_t quon_feclearexcept(std::int32_t exceptions) {
  // The x87 flags can only be cleared together, so those that are to stay move over.
  _mm_setcsr((_mm_getcsr() | x87_flags()) & ~(exceptions & all_exceptions));
  clear_x87_flags();
  return 0;
}

// Setting a flag raises that exception alone, but only an operation can take its trap.
std::int32_t quon_feraiseexcept(std::int32_t exceptions) {
  exceptions &= all_exceptions;
  const unsigned state = _mm_getcsr();
  const unsigned masked = state >> sse_masks_shift;
  _mm_setcsr(state | (exceptions & masked));
  for (auto [raises, dividend, divisor] : divisions) {
    if ((exceptions & ~masked & raises) != 0) asm volatile("divss %1, %0" : "+x"(dividend) : "x"(divisor));
  }
  return 0;
}

std::int32_t quon_fegetround() {
  return static_cast<std::int32_t>(_mm_getcsr() >> sse_rounding_shift) & rounding_field;
}

std::int32_t quon_fesetround(std::int32_t mode) {
  if ((mode & ~rounding_field) != 0) return -1;
  set_x87_control((x87_control() & ~rounding_field) | mode);
  _mm_setcsr((_mm_getcsr() & ~(rounding_field << sse_rounding_shift)) | mode << sse_rounding_shift);
  return 0;
}

}  // namespace qarnel::quon
