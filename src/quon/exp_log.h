// The exponential to about 60 bits and the logarithm to about 68, which pow needs. Each splits its
// argument into a part that a table answers and a rest so small that a short series serves.
#pragma once

#include <quadmath.h>

#include <array>

#include "quon/pair.h"

namespace qarnel::quon {

constexpr Pair log10_of_e = to_pair(M_LOG10Eq);

// For making tables; |x| is below 1.
constexpr Quad exp_series(Quad x) {
  Quad total = 0, term = 1;
  for (int n = 1; n < 32; ++n) {
    total += term;
    term *= x / n;
  }
  return total;
}

// fraction * 2^exponent, which may lie beyond the range of a double.
struct Scaled {
  Pair fraction;
  int exponent;
};

constexpr int octave_bits = 6, steps_per_octave = 1 << octave_bits;
extern const std::array<Pair, steps_per_octave> step_powers;  // 2^(i/64)

// Well past the arguments at which the exponential overflows or vanishes.
constexpr double exp_limit = 1000;

// x is within exp_limit, and not so small that its cube underflows.
inline Scaled scaled_exp(Pair x) {
  constexpr Pair step = cut(M_LN2q / steps_per_octave, 41);
  constexpr auto steps_per_unit = static_cast<double>(steps_per_octave / M_LN2q);
  const int steps = nearest_int(x.hi * steps_per_unit);
  const double r = (x.hi - steps * step.hi) + (x.lo - steps * step.lo);
  const double growth =
      r + r * r * polynomial(r, one_over<2>, one_over<6>, one_over<24>, one_over<120>, one_over<720>);
  const Pair power = step_powers[steps & (steps_per_octave - 1)];
  return {ordered_sum(power.hi, power.lo + power.hi * growth), steps >> octave_bits};
}

// The result is a normal number.
inline double power_of_two(int exponent) {
  return std::bit_cast<double>(bits_of(1.0) + (static_cast<std::uint64_t>(exponent) << fraction_bits));
}

// Two factors reach further than one, and the second overflows or underflows as the result should.
inline double rounded(const Scaled& x) {
  const int half = x.exponent >> 1;
  return x.fraction.hi * power_of_two(half) * power_of_two(x.exponent - half);
}

// Up to here the square of an exponential or of its reciprocal is still safe to work with.
constexpr double exp_pair_limit = 200;

inline Pair exp_pair(double x) {
  const Scaled result = scaled_exp({x});
  return times_power_of_two(result.fraction, power_of_two(result.exponent));
}

// Up to here a difference of exponentials would cancel too far.
constexpr double sinh_series_limit = 0.25;

inline Pair small_sinh(double x) {
  const double tail = polynomial(x * x, one_over<6>, one_over<120>, one_over<5040>, one_over<362880>,
                                 one_over<39916800>, one_over<6227020800>);
  return ordered_sum(x, x * x * x * tail);
}

struct Hyperbolic {
  Pair sinh, cosh;
};

// x is moderate and below exp_pair_limit.
inline Hyperbolic hyperbolic(double x) {
  const Pair rising = times_power_of_two(exp_pair(x), 0.5), falling = times_power_of_two(exp_pair(-x), 0.5);
  return {magnitude(x) <= sinh_series_limit ? small_sinh(x) : rising - falling, rising + falling};
}

// Significands are taken between sqrt(1/2) and sqrt(2), so that nothing cancels near 1, and each belongs
// to the nearest of the knots i/128.
constexpr int knots_per_unit = 128, first_knot = 91, knot_count = 91;

// The high halves of the logarithms are cut here, so that adding a multiple of log(2) is exact.
constexpr int log_places = 42;

struct Knot {
  double reciprocal;  // has the few bits of a float
  Pair log;           // of 1 / reciprocal
};

extern const std::array<Knot, knot_count> knots;

constexpr bool is_positive_normal(double x) { return within(x, 0x1p-1022, __builtin_inf()); }

// x is positive and normal.
inline Pair log_pair(double x) {
  constexpr Pair log_of_2 = cut(M_LN2q, log_places);
  constexpr double least_significand = (first_knot - 0.5) / knots_per_unit;
  const auto exponent = static_cast<std::int64_t>(bits_of(x) - bits_of(least_significand)) >> fraction_bits;
  const auto significand = std::bit_cast<double>(bits_of(x) - (exponent << fraction_bits));
  const Knot& knot = knots[static_cast<int>((significand - least_significand) * knots_per_unit)];

  const Pair parts = halves(significand);
  const Pair r = sum(parts.hi * knot.reciprocal - 1, parts.lo * knot.reciprocal);
  const Pair square = product(r.hi, r.hi);
  const double tail = square.hi * r.hi *
                      polynomial(r.hi, one_over<3>, one_over<-4>, one_over<5>, one_over<-6>, one_over<7>,
                                 one_over<-8>, one_over<9>);

  const auto octaves = static_cast<double>(exponent);
  const Pair linear = ordered_sum(octaves * log_of_2.hi + knot.log.hi, r.hi);
  const Pair head = ordered_sum(linear.hi, -0.5 * square.hi);
  const double crumbs = (octaves * log_of_2.lo + knot.log.lo) + (r.lo - r.lo * r.hi - 0.5 * square.lo);
  return ordered_sum(head.hi, (linear.lo + head.lo + crumbs) + tail);
}

inline Pair log_pair(Pair x) { return log_pair(x.hi) + Pair{x.lo / x.hi}; }

}  // namespace qarnel::quon
