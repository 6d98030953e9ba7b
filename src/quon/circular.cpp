// The REAL(8) circular functions and their inverses, in radians and in degrees.
#include <cmath>

#include "quon/angle.h"
#include "quon/quad_library.h"
#include "quon/quon.h"

namespace qarnel::quon {
namespace {

constexpr Quad sine_series(Quad x) {
  Quad total = 0, term = x;
  for (int n = 2; n < 40; n += 2) {
    total += term;
    term *= -x * x / (n * (n + 1));
  }
  return total;
}

constexpr std::array<Pair, full_turn> tabulate_sines() {
  std::array<Pair, full_turn> table{};
  for (int i = 1; i <= quarter_turn; ++i) {
    const Quad value = i == quarter_turn ? 1 : sine_series(i * M_PIq / half_turn);
    table[i] = table[half_turn - i] = to_pair(value);
    table[half_turn + i] = table[full_turn - i] = to_pair(-value);
  }
  return table;
}

constexpr double degrees_limit = 0x1p31;

// The reduction is exact, and so are the results at multiples of 90.
inline Angle from_degrees(double x) {
  constexpr double step = 180.0 / half_turn, steps_per_degree = 1 / step;
  constexpr Pair radians_per_degree = to_pair(M_PIq / 180);
  const int steps = nearest_int(x * steps_per_degree);
  return {steps, Pair{x - steps * step} * radians_per_degree, x};
}

Pair tangent(const Angle& angle) { return sine(angle) / cosine(angle); }
Pair cotangent(const Angle& angle) { return cosine(angle) / sine(angle); }

template <Pair (&function)(const Angle&)>
double of_radians(double x, Quad (*wide)(Quad)) {
  return is_moderate(x, radians_limit) ? rounded(function(from_radians(x))) : via_quad(wide, x);
}

template <Pair (&function)(const Angle&)>
double of_degrees(double x, Quad (*wide)(Quad)) {
  return is_moderate(x, degrees_limit) ? rounded(function(from_degrees(x))) : via_quad(wide, x);
}

// The direction of the point (x, y), from an estimate in radians. Scaling the estimate would scale its
// rounding error too, and make asind(0.5) miss 30; what is left over after turning the point back mends that.
double direction_in_degrees(double estimate, Pair y, Pair x) {
  constexpr Pair degrees_per_radian = to_pair(180 / M_PIq);
  const Angle angle = from_radians(estimate);
  const Pair s = sine(angle), c = cosine(angle);
  const double left_over = (y * c - x * s).hi / (x.hi * c.hi + y.hi * s.hi);
  return rounded(Pair{estimate, left_over} * degrees_per_radian);
}

// The other leg of a right triangle whose hypotenuse is 1.
Pair other_leg(double x) { return square_root(sum(1, -x) * sum(1, x)); }

}  // namespace

constexpr std::array<Pair, full_turn> step_sines = tabulate_sines();

double quon_sin(double x) { return of_radians<sine>(x, sinq); }
double quon_cos(double x) { return of_radians<cosine>(x, cosq); }
double quon_tan(double x) { return of_radians<tangent>(x, tanq); }
double quon_cot(double x) { return of_radians<cotangent>(x, cotq); }

double quon_sind(double x) { return of_degrees<sine>(x, sindq); }
double quon_cosd(double x) { return of_degrees<cosine>(x, cosdq); }
double quon_tand(double x) { return of_degrees<tangent>(x, tandq); }
double quon_cotd(double x) { return of_degrees<cotangent>(x, cotdq); }

double quon_asin(double x) { return std::asin(x); }
double quon_acos(double x) { return std::acos(x); }
double quon_atan(double x) { return std::atan(x); }
double quon_atan2(double y, double x) { return std::atan2(y, x); }

double quon_asind(double x) {
  return is_moderate(x, 1) ? direction_in_degrees(std::asin(x), {x}, other_leg(x)) : via_quad(asindq, x);
}

double quon_acosd(double x) {
  return is_moderate(x, 1) ? direction_in_degrees(std::acos(x), other_leg(x), {x}) : via_quad(acosdq, x);
}

double quon_atand(double x) {
  return is_moderate(x) ? direction_in_degrees(std::atan(x), {x}, {1}) : via_quad(atandq, x);
}

}  // namespace qarnel::quon
