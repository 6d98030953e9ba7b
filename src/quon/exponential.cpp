// The REAL(8) exponentials, logarithms and powers, and the hyperbolic functions.
#include <algorithm>

#include "quon/exp_log.h"
#include "quon/quad_library.h"
#include "quon/quon.h"

namespace qarnel::quon {
namespace {

// Sums 2 * (r + r^3/3 + r^5/5 + ...) with r = (x - 1) / (x + 1). It converges fast only near 1;
// the knots keep |r| below 0.17.
constexpr Quad log_series(Quad x) {
  const Quad ratio = (x - 1) / (x + 1);
  Quad total = 0, power = ratio;
  for (int n = 1; n < 48; n += 2) {
    total += power / n;
    power *= ratio * ratio;
  }
  return 2 * total;
}

constexpr std::array<Pair, steps_per_octave> tabulate_powers() {
  std::array<Pair, steps_per_octave> table{};
  for (int i = 0; i < steps_per_octave; ++i) table[i] = to_pair(exp_series(i * M_LN2q / steps_per_octave));
  return table;
}

constexpr std::array<Knot, knot_count> tabulate_knots() {
  std::array<Knot, knot_count> table{};
  for (int i = 0; i < knot_count; ++i) {
    // The logarithm is taken of the reciprocal as rounded to a float, so that rounding costs no
    // accuracy. Knot 37 is 128/128, with reciprocal 1 and logarithm 0, which keeps results near 1
    // accurate.
    const float reciprocal = float{knots_per_unit} / static_cast<float>(first_knot + i);
    table[i] = {reciprocal, cut(log_series(1 / Quad{reciprocal}), log_places)};
  }
  return table;
}

// The sign goes in before the result overflows or underflows, which directed rounding tells apart.
inline double signed_exp(Pair x, double sign = 1) {
  // The clamp keeps the step count in scaled_exp within an int, and the result still overflows or
  // vanishes.
  if (magnitude(x.hi) > exp_limit) x = {with_sign(exp_limit, x.hi)};
  Scaled result = scaled_exp(x);
  result.fraction.hi = with_sign(result.fraction.hi, sign);
  return rounded(result);
}

// e^|x| / 2, which is all of sinh and cosh for a large x.
double half_exp(double x, double sign) {
  Scaled result = scaled_exp({std::min(magnitude(x), exp_limit)});
  // Halving comes before the scaling: e^710 is beyond a double, but half of it is not.
  result.fraction.hi *= with_sign(0.5, sign);
  return rounded(result);
}

// From here on e^-x is lost beside e^x.
constexpr double one_sided = 22;

// Below this, asinh and atanh round to their argument.
constexpr double linear_limit = 0x1p-27;

// A negative base has real powers for whole exponents only.
bool has_common_power(double x, double y) {
  // The limit on y also makes its conversion to a 64-bit integer valid, here and in quon_pow.
  if (!is_positive_normal(magnitude(x)) || !is_moderate(y, 0x1p63)) return false;
  return x > 0 || y == static_cast<double>(static_cast<std::int64_t>(y));
}

}  // namespace

constexpr std::array<Pair, steps_per_octave> step_powers = tabulate_powers();
constexpr std::array<Knot, knot_count> knots = tabulate_knots();

double quon_exp(double x) { return is_moderate(x) ? signed_exp({x}) : via_quad(expq, x); }

double quon_exp10(double x) {
  constexpr Pair log_of_10 = to_pair(M_LN10q);
  return is_moderate(x) ? signed_exp(Pair{x} * log_of_10) : via_quad(exp10q, x);
}

double quon_log(double x) {
  // Rounding downward, the 1 - 1 inside log_pair would yield -0.
  if (x == 1) return 0;
  return is_positive_normal(x) ? log_pair(x).hi : via_quad(logq, x);
}

double quon_log10(double x) {
  if (x == 1) return 0;
  // Unlike the sum that ends log_pair, a product of pairs leaves its low half still to be added,
  // hence rounded here and plain hi in quon_log.
  return is_positive_normal(x) ? rounded(log_pair(x) * log10_of_e) : via_quad(log10q, x);
}

double quon_pow(double x, double y) {
  if (y == 2) return x * x;
  if (!has_common_power(x, y)) return static_cast<double>(powq(x, y));
  // The power is worked on the magnitude of x, and an odd y brings the sign back: (-2)^3 is
  // negative, (-2)^4 positive. With a fractional y, x is positive and the answer does not matter.
  const bool odd = (static_cast<std::int64_t>(y) & 1) != 0;
  return signed_exp(log_pair(magnitude(x)) * Pair{y}, odd ? x : 1);
}

double quon_cbrt(double x) {
  constexpr Pair third = to_pair(Quad{1} / 3);
  return is_positive_normal(magnitude(x)) ? signed_exp(log_pair(magnitude(x)) * third, x)
                                          : via_quad(cbrtq, x);
}

double quon_sinh(double x) {
  if (is_moderate(x, one_sided)) return hyperbolic(x).sinh.hi;
  return is_moderate(x) ? half_exp(x, x) : via_quad(sinhq, x);
}

double quon_cosh(double x) {
  if (is_moderate(x, one_sided)) return hyperbolic(x).cosh.hi;
  return is_moderate(x) ? half_exp(x, 1) : via_quad(coshq, x);
}

double quon_tanh(double x) {
  if (!is_moderate(x)) return via_quad(tanhq, x);
  // Here tanh is within about 2e^-44, or 1.6e-19, of 1. Returning early also keeps 2 * x below
  // exp_pair_limit further on.
  if (magnitude(x) >= one_sided) return with_sign(1, x);
  if (magnitude(x) <= sinh_series_limit) {
    // Near zero, growth - 1 would cancel, so the series gives sinh, and cosh follows as
    // sqrt(sinh^2 + 1).
    const Pair sinh = small_sinh(x);
    return rounded(sinh / square_root(sinh * sinh + Pair{1}));
  }
  const Pair growth = exp_pair(2 * x);
  return rounded((growth - Pair{1}) / (growth + Pair{1}));
}

double quon_asinh(double x) {
  // This must precede the test for moderate values, which would send the tiniest arguments to
  // REAL(16).
  if (within(magnitude(x), 0, linear_limit)) return x;
  if (!is_moderate(x)) return via_quad(asinhq, x);
  // For a negative x, x + sqrt(x^2 + 1) would cancel, so the magnitude is used and the sign
  // restored.
  return with_sign(log_pair(Pair{magnitude(x)} + square_root(product(x, x) + Pair{1})).hi, x);
}

double quon_acosh(double x) {
  if (x == 1) return 0;
  if (!within(x, 1, moderate_limit)) return via_quad(acoshq, x);
  // The factors (x - 1) and (x + 1) keep the bits that x * x - 1 would lose near 1.
  return log_pair(Pair{x} + square_root(sum(x, -1) * sum(x, 1))).hi;
}

double quon_atanh(double x) {
  if (within(magnitude(x), 0, linear_limit)) return x;
  if (!is_moderate(x, 1)) return via_quad(atanhq, x);
  // Each sum keeps its rounding error in the low half. For 0.5 the quotient is 1.5 / 0.5 = 3, and
  // half of log(3) is about 0.549.
  return 0.5 * log_pair(sum(1, x) / sum(1, -x)).hi;
}

}  // namespace qarnel::quon
