// Comparisons of reals that tell the zeros apart and take all NaNs for equal.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quon/quad.h"

namespace qarnel::testing {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

inline ::testing::AssertionResult same(Quad actual, Quad expected) {
  const auto a = static_cast<double>(actual), e = static_cast<double>(expected);
  if (std::isnan(e) ? std::isnan(a) : actual == expected && std::signbit(a) == std::signbit(e)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a << " is not " << e;
}

inline ::testing::AssertionResult same(for_real16 actual, Quad expected) {
  return same(unpack(actual), expected);
}

// The address of a temporary, good until the end of the statement.
template <class T>
const T* at(const T& value) {
  return &value;
}

}  // namespace qarnel::testing
