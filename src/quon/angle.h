// Sine and cosine to about 62 bits. An angle is a whole number of steps, whose sines are in a table, and
// a rest so small that a short series serves.
#pragma once

#include <quadmath.h>

#include <array>

#include "quon/pair.h"

namespace qarnel::quon {

constexpr int half_turn = 64, quarter_turn = half_turn / 2, full_turn = half_turn * 2;  // in steps

struct Angle {
  int steps;
  Pair rest;    // in radians, about half a step at most
  double sign;  // of a sine that is exactly zero
};

extern const std::array<Pair, full_turn> step_sines;

constexpr double radians_limit = 0x1p21;

// x is moderate and below radians_limit.
inline Angle from_radians(double x) {
  // pi/64 to 138 bits, which the double closest to a multiple of pi/2 needs. Multiples of the first three
  // parts are exact.
  constexpr double step[] = {0x1.921fb5p-5, 0x1.110b46p-31, 0x1.1a6263p-59, 0x1.8a2e03707344ap-86};
  constexpr auto steps_per_radian = static_cast<double>(half_turn / M_PIq);
  const int steps = nearest_int(x * steps_per_radian);
  const Pair rest = sum(x - steps * step[0] - steps * step[1], -(steps * step[2]));
  return {steps, {rest.hi, rest.lo - steps * step[3]}, x};
}

inline Pair sine(const Angle& angle) {
  const double r = angle.rest.hi;
  if (r == 0 && angle.steps % half_turn == 0) return {with_sign(0, angle.sign)};
  const Pair s = step_sines[angle.steps & (full_turn - 1)];
  const Pair c = step_sines[(angle.steps + quarter_turn) & (full_turn - 1)];
  const double r2 = r * r;
  const double cos_r_tail = polynomial(r2, one_over<-2>, one_over<24>, one_over<-720>, one_over<40320>);
  const double sin_r_tail = polynomial(r2, one_over<-6>, one_over<120>, one_over<-5040>);
  const Pair slope = product(c.hi, r);
  const Pair head = ordered_sum(s.hi, slope.hi);
  const double crumbs = (head.lo + slope.lo) + (s.lo + c.lo * r + c.hi * angle.rest.lo);
  return ordered_sum(head.hi, crumbs + r2 * (s.hi * cos_r_tail + slope.hi * sin_r_tail));
}

inline Pair cosine(const Angle& angle) { return sine({angle.steps + quarter_turn, angle.rest, +1}); }

}  // namespace qarnel::quon
