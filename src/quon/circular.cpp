// The REAL(8) circular functions and their inverses, in radians and in degrees.
#include <cmath>

#include "quon/angle.h"
#include "quon/exact_degrees.h"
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
constexpr double degrees_per_step = 180.0 / half_turn;

// The angles whose sine is ±1/2 or whose tangent is ±1 lie on a step or a third of a step beside one,
// where the series leaves an error that directed rounding would show. There the value is told by the
// place in the turn, counted in thirds of a step; 0 stands for none.
constexpr int thirds_per_turn = 3 * full_turn;
constexpr int thirds(int degrees) { return degrees * thirds_per_turn / 360; }

double half_sine(int angle) {
  switch (angle) {
    case thirds(30):
    case thirds(150): return 0.5;
    case thirds(210):
    case thirds(330): return -0.5;
    default: return 0;
  }
}

double half_cosine(int angle) {
  switch (angle) {
    case thirds(60):
    case thirds(300): return 0.5;
    case thirds(120):
    case thirds(240): return -0.5;
    default: return 0;
  }
}

// Of the tangent and the cotangent alike.
double unit_tangent(int angle) {
  switch (angle) {
    case thirds(45):
    case thirds(225): return 1;
    case thirds(135):
    case thirds(315): return -1;
    default: return 0;
  }
}

Pair tangent(const Angle& angle) { return sine(angle) / cosine(angle); }
Pair cotangent(const Angle& angle) { return cosine(angle) / sine(angle); }

template <Pair (&function)(const Angle&)>
double of_radians(double x, Quad (*wide)(Quad)) {
  return is_moderate(x, radians_limit) ? rounded(function(from_radians(x))) : via_quad(wide, x);
}

// The reduction is exact, and so are the results at multiples of 90.
template <Pair (&function)(const Angle&), double (&exact)(int)>
double of_degrees(double x, Quad (*wide)(Quad)) {
  constexpr double steps_per_degree = 1 / degrees_per_step;
  constexpr Pair radians_per_degree = to_pair(M_PIq / 180);
  if (!is_moderate(x, degrees_limit)) return via_quad(wide, x);
  const int steps = nearest_int(x * steps_per_degree);
  const double rest = x - steps * degrees_per_step;
  if (rest == 0 || magnitude(rest) == degrees_per_step / 3) {
    const int angle = 3 * (steps & (full_turn - 1)) + (rest > 0) - (rest < 0);
    const double value = exact(angle < 0 ? angle + thirds_per_turn : angle);
    if (value != 0) return value;
  }
  return rounded(function({steps, Pair{rest} * radians_per_degree, x}));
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

double quon_sind(double x) { return of_degrees<sine, half_sine>(x, sindq); }
double quon_cosd(double x) { return of_degrees<cosine, half_cosine>(x, cosdq); }
double quon_tand(double x) { return of_degrees<tangent, unit_tangent>(x, tandq); }
double quon_cotd(double x) { return of_degrees<cotangent, unit_tangent>(x, cotdq); }

double quon_asin(double x) { return std::asin(x); }
double quon_acos(double x) { return std::acos(x); }
double quon_atan(double x) { return std::atan(x); }
double quon_atan2(double y, double x) { return std::atan2(y, x); }

double quon_asind(double x) {
  if (is_rational_sine(x)) return asind_of_rational_sine(x);
  return is_moderate(x, 1) ? direction_in_degrees(std::asin(x), {x}, other_leg(x)) : via_quad(asindq, x);
}

double quon_acosd(double x) {
  if (is_rational_sine(x)) return acosd_of_rational_sine(x);
  return is_moderate(x, 1) ? direction_in_degrees(std::acos(x), other_leg(x), {x}) : via_quad(acosdq, x);
}

double quon_atand(double x) {
  if (on_axis_or_diagonal(x, 1.0)) return eighth_turns_in_degrees(std::atan(x));
  return is_moderate(x) ? direction_in_degrees(std::atan(x), {x}, {1}) : via_quad(atandq, x);
}

}  // namespace qarnel::quon
