// Rounding to the nearest whole real, for ANINT and the math entry points.
#pragma once

#include <cmath>
#include <limits>

#include "quon/quon.h"

namespace qarnel {

// Exact in every rounding mode. The result has the sign of x, and a NaN comes back quiet.
template <class T>
T round_half_away(T x) {
  constexpr T always_whole = 1 / std::numeric_limits<T>::epsilon();
  if (std::isnan(x)) return x + x;
  return std::abs(x) < always_whole ? std::copysign(static_cast<T>(quon::quon_llround(x)), x) : x;
}

}  // namespace qarnel
