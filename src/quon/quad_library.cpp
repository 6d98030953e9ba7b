#include "quon/quad_library.h"

#include <cstdlib>

#include "quon/exact_degrees.h"

namespace qarnel::quon {
namespace {

// A value, and what rounding it to a Quad leaves out.
struct Split {
  Quad head, tail;
};

constexpr Split radians_per_degree = {M_PIq / 180, 1.61860087717989788686204498144490026e-36Q};
constexpr Split degrees_per_radian = {180 / M_PIq, -1.93360260886026093965129397757930923e-33Q};
constexpr Split log_of_10 = {M_LN10q, 3.05732563478494634359116740917608239e-35Q};

Split operator*(Quad x, Split factor) {
  const Quad head = x * factor.head;
  return {head, fmaq(x, factor.head, -head) + x * factor.tail};
}

Quad in_degrees(Quad radians) {
  return copysignq(fmaq(radians, degrees_per_radian.head, radians * degrees_per_radian.tail), radians);
}

struct Direction {
  Quad sin, cos;
};

// Correcting an angle this small could raise an underflow that the result does not deserve.
bool is_tiny(Quad degrees) { return !isnanq(degrees) && fabsq(degrees) < 0x1p-4000Q; }

// The angle is at most 45 degrees either way.
Direction small_direction(Quad degrees) {
  if (fabsq(degrees) == 45) return {copysignq(M_SQRT1_2q, degrees), M_SQRT1_2q};
  if (is_tiny(degrees)) return {degrees * radians_per_degree.head, 1};
  const auto [angle, tail] = degrees * radians_per_degree;
  Quad sin = 0, cos = 0;
  sincosq(angle, &sin, &cos);
  return {fabsq(degrees) == 30 ? degrees / 60 : sin + tail * cos, cos - tail * sin};
}

Direction direction_of_degrees(Quad degrees) {
  int quarters = 0;
  const auto [sin, cos] = small_direction(remquoq(degrees, 90, &quarters));
  // A zero sine has the sign of the angle, and a zero cosine is positive.
  switch (quarters & 3) {
    case 0: return {sin == 0 ? copysignq(0, degrees) : sin, cos};
    case 1: return {cos, sin == 0 ? 0 : -sin};
    case 2: return {sin == 0 ? copysignq(0, degrees) : -sin, -cos};
    default: return {-cos, sin == 0 ? 0 : sin};
  }
}

// A quotient of sine and cosine would gather four rounding errors. It serves for the special angles.
Quad tangent_of_degrees(Quad degrees, bool reciprocal) {
  int quarters = 0;
  const Quad rest = remquoq(degrees, 90, &quarters);
  if (is_tiny(rest) || fabsq(rest) == 45) {
    const auto [sin, cos] = direction_of_degrees(degrees);
    return reciprocal ? cos / sin : sin / cos;
  }

  // A quarter turn on, the tangent is the reciprocal, negated.
  const bool turned = (quarters & 1) != 0;
  const Split angle = (turned ? -rest : rest) * radians_per_degree;
  const Quad tangent = tanq(angle.head);
  const Quad tail = angle.tail + angle.tail * tangent * tangent;
  if (turned == reciprocal) return tangent + tail;
  const Quad inverse = 1 / tangent;
  return inverse + inverse * (fmaq(-inverse, tangent, 1) - inverse * tail);
}

template <class T>
T whole_power(T base, int exponent) {
  T power = 1;
  for (int bits = std::abs(exponent); bits != 0; bits >>= 1) {
    if ((bits & 1) != 0) power *= base;
    if (bits > 1) base *= base;
  }
  return exponent < 0 ? 1 / power : power;
}

}  // namespace

Quad sindq(Quad degrees) { return direction_of_degrees(degrees).sin; }
Quad cosdq(Quad degrees) { return direction_of_degrees(degrees).cos; }
Quad tandq(Quad degrees) { return tangent_of_degrees(degrees, false); }
Quad cotdq(Quad degrees) { return tangent_of_degrees(degrees, true); }

Quad asindq(Quad x) { return is_rational_sine(x) ? asind_of_rational_sine(x) : in_degrees(asinq(x)); }

Quad acosdq(Quad x) { return is_rational_sine(x) ? acosd_of_rational_sine(x) : in_degrees(acosq(x)); }

Quad atandq(Quad x) {
  const Quad radians = atanq(x);
  return on_axis_or_diagonal(x, Quad{1}) ? eighth_turns_in_degrees(radians) : in_degrees(radians);
}

Quad atand2q(Quad y, Quad x) {
  const Quad radians = atan2q(y, x);
  return on_axis_or_diagonal(y, x) ? eighth_turns_in_degrees(radians) : in_degrees(radians);
}

Quad cotq(Quad x) { return 1 / tanq(x); }
Quad exp10q(Quad x) { return powq(10, x); }

// Each multiplication adds to the error, so only the lowest powers take the quick way.
Quad powiq(Quad x, int exponent) {
  return exponent >= -1 && exponent <= 3 ? whole_power(x, exponent) : powq(x, exponent);
}

ComplexQuad cexp10q(ComplexQuad z) {
  const Quad re = __real__ z, im = __imag__ z;
  if (im == 0) return ComplexQuad{exp10q(re), im};
  const Quad angle = im * M_LN10q;
  if (!finiteq(re) || !finiteq(angle)) return cexpq(ComplexQuad{re * M_LN10q, angle});
  // The rounding error of the angle grows with the angle, so it gets a turn of its own.
  return exp10q(re) * (cexpiq(angle) * cexpiq((im * log_of_10).tail));
}

Quad rounded_sqrtq(Quad x) {
  if (!finiteq(x) || x <= 0) return sqrtq(x);
  constexpr int digits = FLT128_MANT_DIG;
  int exponent = 0;
  Quad fraction = frexpq(x, &exponent);
  if ((exponent & 1) != 0) {
    fraction /= 2;
    ++exponent;
  }

  // Scaled so that the root is a whole number of `digits` bits. The squares wrap around, but their
  // difference is small and comes out right.
  using Word = unsigned __int128;
  const Word square = static_cast<Word>(scalbnq(fraction, digits + 1)) << (digits - 1);
  auto root = static_cast<Word>(scalbnq(sqrtq(fraction), digits)) + 2;
  while (static_cast<__int128>(square - root * root) < 0) --root;

  // Any fraction on the right side of one half rounds as the true one does.
  const Word excess = square - root * root;
  const Quad beyond = excess == 0 ? 0 : excess > root ? 0.75 : 0.25;
  return scalbnq(static_cast<Quad>(root) + beyond, exponent / 2 - digits);
}

ComplexQuad complex_powq(ComplexQuad z, ComplexQuad w) {
  // No power within these limits leaves the range on its way.
  constexpr int greatest_exponent = 64;
  constexpr Quad greatest_size = 0x1p100;
  if (w == 0) return 1;
  const Quad n = __real__ w, size = fabsq(__real__ z) + fabsq(__imag__ z);
  const bool small_whole = __imag__ w == 0 && n == truncq(n) && fabsq(n) <= greatest_exponent;
  const bool moderate = finiteq(size) && size < greatest_size && (size > 1 / greatest_size || size == 0);
  return small_whole && moderate ? whole_power(z, static_cast<int>(n)) : cpowq(z, w);
}

}  // namespace qarnel::quon
