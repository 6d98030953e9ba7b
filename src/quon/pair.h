// Arithmetic on pairs of doubles, which carries the guard bits of the REAL(8) functions.
//
// Those functions share one plan: the common range is worked in pairs and rounded once, which leaves
// little more than half an ulp of error; the rare rest, special values included, goes to REAL(16).
// The x87 unit would be the shorter way, but it is slow, and a Windows thread may run it at 53 bits.
#pragma once

#include <bit>
#include <cstdint>

#include "quon/quad.h"

namespace qarnel::quon {

// The value hi + lo, where lo is no more than a few ulp of hi.
struct Pair {
  double hi;
  double lo = 0;
};

constexpr int fraction_bits = 52;

constexpr std::uint64_t bits_of(double x) { return std::bit_cast<std::uint64_t>(x); }
constexpr double magnitude(double x) { return __builtin_fabs(x); }
constexpr double with_sign(double x, double sign) { return __builtin_copysign(x, sign); }

// Whether low <= x < high, for limits that are not negative. A NaN fails without raising invalid.
constexpr bool within(double x, double low, double high) {
  return bits_of(x) - bits_of(low) < bits_of(high) - bits_of(low);
}

// Between these limits, products of a few values neither overflow nor underflow, even in their low halves.
constexpr double least_moderate = 0x1p-150, moderate_limit = 0x1p150;

constexpr bool is_moderate(double x, double limit = moderate_limit) {
  return within(magnitude(x), least_moderate, limit) || x == 0;
}

// Does not depend on the rounding mode.
inline int nearest_int(double x) { return static_cast<int>(x + with_sign(0.5, x)); }

constexpr Pair to_pair(Quad x) {
  const auto hi = static_cast<double>(x);
  return {hi, static_cast<double>(x - hi)};
}

// x with its high half cut to a multiple of 2^-places, so that small multiples of that half are exact.
constexpr Pair cut(Quad x, int places) {
  const auto scale = static_cast<Quad>(std::int64_t{1} << places);
  const auto hi = static_cast<double>(static_cast<std::int64_t>(x * scale) / scale);
  return {hi, static_cast<double>(x - hi)};
}

// Two halves short enough to be multiplied exactly.
inline Pair halves(double x) {
  constexpr std::uint64_t low_half = (1 << 27) - 1;
  const auto hi = std::bit_cast<double>(bits_of(x) & ~low_half);
  return {hi, x - hi};
}

// a is zero or not smaller than b.
inline Pair ordered_sum(double a, double b) {
  const double hi = a + b;
  return {hi, (a - hi) + b};
}

inline Pair sum(double a, double b) {
  const double hi = a + b;
  const double b_part = hi - a;
  return {hi, (a - (hi - b_part)) + (b - b_part)};
}

inline Pair product(double a, double b) {
  const Pair x = halves(a), y = halves(b);
  const double hi = a * b;
  return {hi, ((x.hi * y.hi - hi) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// A zero keeps its sign through products and quotients, and through this.
inline double rounded(Pair x) { return with_sign(x.hi + x.lo, x.hi); }

inline Pair times_power_of_two(Pair x, double power) { return {x.hi * power, x.lo * power}; }

inline Pair operator-(Pair x) { return {-x.hi, -x.lo}; }

inline Pair operator+(Pair a, Pair b) {
  const Pair head = sum(a.hi, b.hi);
  return ordered_sum(head.hi, head.lo + (a.lo + b.lo));
}

inline Pair operator-(Pair a, Pair b) { return a + -b; }

inline Pair operator*(Pair a, Pair b) {
  const Pair head = product(a.hi, b.hi);
  return {head.hi, head.lo + (a.hi * b.lo + a.lo * b.hi)};
}

inline Pair operator/(Pair a, Pair b) {
  const double hi = a.hi / b.hi;
  if (b.hi == 0) return {hi};
  const Pair back = product(hi, b.hi);
  return {hi, (((a.hi - back.hi) - back.lo) + (a.lo - hi * b.lo)) / b.hi};
}

inline Pair square_root(Pair x) {
  if (x.hi == 0) return {0};
  const double hi = __builtin_sqrt(x.hi);
  const Pair back = product(hi, hi);
  return {hi, (((x.hi - back.hi) - back.lo) + x.lo) / (2 * hi)};
}

// The coefficients come in order of rising powers.
template <class... Higher>
double polynomial(double x, double constant, Higher... higher) {
  if constexpr (sizeof...(higher) == 0) {
    return constant;
  } else {
    return constant + x * polynomial(x, higher...);
  }
}

// A coefficient of a series. Left to run time, the division would be repeated for the rounding mode's sake.
template <std::int64_t n>
constexpr double one_over = 1.0 / n;

inline double via_quad(Quad (*function)(Quad), double x) { return static_cast<double>(function(x)); }

}  // namespace qarnel::quon
