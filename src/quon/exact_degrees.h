// The inverse degree functions where their results are whole numbers of degrees, for every kind. An
// estimate in radians, however close, turned into degrees may round off such a number when rounding is
// directed.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace qarnel::quon {

// The bits of a real without its sign, in the order of the magnitudes, with the NaNs above infinity. The
// tests below are made on them: a comparison raises no flag on a NaN then, and costs no call for a REAL(16).
template <class T>
constexpr auto size_bits(T x) {
  using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                  std::conditional_t<sizeof(T) == 8, std::uint64_t, unsigned __int128>>;
  return std::bit_cast<Bits>(x) << 1;
}

// Of the rational numbers, only 0, ±1/2 and ±1 are sines of a rational number of degrees, and so only
// their inverse sines and cosines are owed exactly.
template <class T>
constexpr bool is_rational_sine(T x) {
  const auto size = size_bits(x);
  return size == 0 || size == size_bits(T(0.5)) || size == size_bits(T(1));
}

template <class T>
constexpr T asind_of_rational_sine(T x) {
  if (x == 0) return x;
  const T angle = x == 1 || x == -1 ? 90 : 30;
  return x < 0 ? -angle : angle;
}

// Not 90 less the inverse sine: rounding downward, 90 - 90 is -0.
template <class T>
constexpr T acosd_of_rational_sine(T x) {
  return x == 1 ? 0 : x == T(0.5) ? 60 : x == 0 ? 90 : x == T(-0.5) ? 120 : 180;
}

// The direction of such a point is a whole number of eighth turns.
template <class T>
constexpr bool on_axis_or_diagonal(T y, T x) {
  const auto y_size = size_bits(y), x_size = size_bits(x), infinity = size_bits(T(__builtin_inf()));
  return y_size <= infinity && x_size <= infinity &&
         (y_size == 0 || x_size == 0 || y_size == x_size || y_size == infinity || x_size == infinity);
}

// That direction, from an estimate in radians that is far nearer to it than to the next eighth turn. A
// zero keeps the sign that the estimate has.
template <class T>
constexpr T eighth_turns_in_degrees(T radians) {
  constexpr double eighths_per_radian = 1.2732395447351628;
  if (radians == 0) return radians;
  return 45 * static_cast<int>(radians * eighths_per_radian + (radians < 0 ? -0.5 : 0.5));
}

}  // namespace qarnel::quon
