#include "quon/quad_library.h"

#include <cstdlib>

namespace qarnel::quon {
namespace {

constexpr Quad radians_per_degree = M_PIq / 180;
constexpr Quad degrees_per_radian = 180 / M_PIq;
constexpr Quad log_of_10_tail = 3.05732563478494634359116740917608239e-35Q;  // what M_LN10q leaves out

struct Direction {
  Quad sin, cos;
};

Direction direction(Quad radians) {
  Direction result;
  sincosq(radians, &result.sin, &result.cos);
  return result;
}

// The angle is at most 45 degrees either way.
Direction small_direction(Quad degrees) {
  if (fabsq(degrees) == 45) return {copysignq(M_SQRT1_2q, degrees), M_SQRT1_2q};
  Direction result = direction(degrees * radians_per_degree);
  if (fabsq(degrees) == 30) result.sin = degrees / 60;
  return result;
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

Quad tandq(Quad degrees) {
  const auto [sin, cos] = direction_of_degrees(degrees);
  return sin / cos;
}

Quad cotdq(Quad degrees) {
  const auto [sin, cos] = direction_of_degrees(degrees);
  return cos / sin;
}

Quad asindq(Quad x) { return fabsq(x) == 0.5 ? 60 * x : asinq(x) * degrees_per_radian; }
Quad acosdq(Quad x) { return fabsq(x) == 0.5 ? 90 - 60 * x : acosq(x) * degrees_per_radian; }
Quad atandq(Quad x) { return atanq(x) * degrees_per_radian; }
Quad atand2q(Quad y, Quad x) { return atan2q(y, x) * degrees_per_radian; }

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
  const Quad angle_tail = fmaq(im, M_LN10q, -angle) + im * log_of_10_tail;
  return exp10q(re) * (cexpiq(angle) * cexpiq(angle_tail));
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
