// The functions that round to whole numbers, take a number apart or step to its neighbour.
#include <emmintrin.h>

#include <cmath>
#include <limits>

#include "quon/pair.h"
#include "quon/quon.h"

namespace qarnel::quon {
namespace {

// From here on every double is whole.
constexpr double whole_limit = 0x1p52;

// Zero passes too. NaNs and infinities fail, so quon_trunc and quon_rint hand them back as they
// are.
bool may_have_fraction(double x) { return within(magnitude(x), 0, whole_limit); }

template <class Bits, class T>
T next_after(T x, T y) {
  if (std::isunordered(x, y)) return x + y;
  if (x == y) return y;
  constexpr T least = std::numeric_limits<T>::denorm_min();
  // Neighbours of one sign have adjacent bit patterns, and adding 1 leads away from zero. From -1
  // towards 0 the step is -1, which shrinks the magnitude. A zero is treated apart, as its sign
  // may not match the direction.
  const Bits step = (x < y) == (x > 0) ? 1 : -1;
  const T next = x == 0 ? (y > 0 ? least : -least) : std::bit_cast<T>(std::bit_cast<Bits>(x) + step);
  // Stepping through the bits raises no flags, so they are raised by hand.
  if (!std::isnormal(next)) quon_feraiseexcept(inexact | (std::isinf(next) ? overflow : underflow));
  return next;
}

}  // namespace

double quon_trunc(double x) {
  if (!may_have_fraction(x)) return x;
  if (magnitude(x) < 1) return with_sign(0, x);
  // Masking, unlike a conversion, does not raise inexact.
  const auto exponent = (bits_of(magnitude(x)) - bits_of(1.0)) >> fraction_bits;
  // For 5.75 the exponent is 2, so the low 50 bits are cleared and 5 is left.
  return std::bit_cast<double>(bits_of(x) & (~std::uint64_t{0} << (fraction_bits - exponent)));
}

double quon_rint(double x) {
  if (!may_have_fraction(x)) return x;
  // At this size a sum has no bits for a fraction, so the addition itself rounds by the current
  // mode. The final with_sign keeps -0.3 from becoming +0.
  const double shift = with_sign(whole_limit, x);
  return with_sign((x + shift) - shift, x);
}

std::int64_t quon_llround(double x) {
  // For a NaN or a value out of range, the instruction raises invalid and gives the least 64-bit
  // integer.
  const std::int64_t whole = _mm_cvttsd_si64(_mm_set_sd(x));
  if (!may_have_fraction(x)) return whole;
  // Doubling the exact rest and truncating it rounds halves away from zero: 2.5 gives 2 + 1, and
  // -2.5 gives -2 - 1.
  return whole + static_cast<std::int64_t>(2 * (x - static_cast<double>(whole)));
}

std::int32_t quon_lround(double x) {
  const std::int64_t whole = quon_llround(x);
  if (whole == static_cast<std::int32_t>(whole)) return static_cast<std::int32_t>(whole);
  quon_feraiseexcept(invalid);
  return std::numeric_limits<std::int32_t>::min();
}

double quon_frexp(double x, std::int32_t* exponent) {
  *exponent = 0;
  // For a NaN or an infinity std::frexp leaves the exponent unspecified, so the 0 stands.
  return std::isfinite(x) ? std::frexp(x, exponent) : x;
}

double quon_ldexp(double x, std::int32_t exponent) { return std::scalbn(x, exponent); }
double quon_scalbn(double x, std::int32_t exponent) { return std::scalbn(x, exponent); }
double quon_fmod(double x, double y) { return std::fmod(x, y); }
double quon_remainder(double x, double y) { return std::remainder(x, y); }

double quon_nextafter(double x, double y) { return next_after<std::int64_t>(x, y); }
float quon_nextafterf(float x, float y) { return next_after<std::int32_t>(x, y); }

}  // namespace qarnel::quon
