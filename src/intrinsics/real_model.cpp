/*
 * Answers questions about the parts of a real, and changes them, for values of 4, 8 and 16 bytes.
 * Templates hold the logic once, and the exported functions at the end pick the type; the 16-byte
 * forms that end in _a take pointers and forward to the _v ones. Classification, spacing and
 * setting an exponent go through Fields, which splits the bits into sign, biased exponent and
 * fraction and joins them again without arithmetic. Exponent, fraction, nearest and scale call the
 * quon library.
 */
#include "qarnel/real_model.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "quon/quon.h"

using namespace qarnel::quon;

namespace {

// The fields of an IEEE value. Working on them raises no exception, whatever the value.
template <class Real>
struct Fields {
  using Word = std::conditional_t<sizeof(Real) == 4, uint32_t,
                                  std::conditional_t<sizeof(Real) == 8, uint64_t, unsigned __int128>>;
  static constexpr int fraction_bits = sizeof(Real) == 4 ? 23 : sizeof(Real) == 8 ? 52 : 112;
  static constexpr int sign_place = 8 * sizeof(Real) - 1;
  // A float has 31 - 23 = 8 exponent bits, so this is 255 and the bias below is 127; a double
  // gives 2047 and 1023.
  static constexpr int special =
      (1 << (sign_place - fraction_bits)) - 1;  // the exponent of infinities and NaNs
  static constexpr int bias = special / 2;
  static constexpr Word leading_one = Word{1} << fraction_bits;

  bool negative;
  int exponent;
  Word fraction;

  static Fields of(const Real& x) {
    const auto word = std::bit_cast<Word>(x);
    // The shifted word still carries the sign above the exponent, and the mask takes it off.
    return {(word >> sign_place) != 0, static_cast<int>(word >> fraction_bits) & special,
            word & (leading_one - 1)};
  }

  Real value() const {
    // The parts are joined with OR, so the exponent must lie in 0 to special and the fraction
    // below leading_one; anything larger or negative would spill into its neighbours.
    return std::bit_cast<Real>(Word{negative} << sign_place | static_cast<Word>(exponent) << fraction_bits |
                               fraction);
  }

  bool is_zero() const { return exponent == 0 && fraction == 0; }

  // The bits after the leading one, which a denormal has further down. Not for zero.
  Word normal_fraction() const {
    if (exponent != 0) return fraction;
    // A float denormal with fraction 3 is shifted up to 0xC00000, and without its leading one
    // leaves 0x400000, the fraction of 1.5. Zero would never reach leading_one, and the loop would
    // not end.
    Word bits = fraction;
    while (bits < leading_one) bits <<= 1;
    return bits - leading_one;
  }
};

template <class Real>
int32_t classify(const Real& x) {
  const auto f = Fields<Real>::of(x);
  if (f.is_zero()) return f.negative ? FOR_CLASS_NEGATIVE_ZERO : FOR_CLASS_POSITIVE_ZERO;
  // Zeros are gone by now, so an exponent of 0 means a denormal.
  if (f.exponent == 0) return f.negative ? FOR_CLASS_NEGATIVE_DENORMAL : FOR_CLASS_POSITIVE_DENORMAL;
  if (f.exponent != f.special) return f.negative ? FOR_CLASS_NEGATIVE_NORMAL : FOR_CLASS_POSITIVE_NORMAL;
  if (f.fraction == 0) return f.negative ? FOR_CLASS_NEGATIVE_INFINITY : FOR_CLASS_POSITIVE_INFINITY;
  // The top fraction bit tells the two kinds of NaN apart: for a float, 0x400000 and above is
  // quiet.
  return f.fraction >= f.leading_one / 2 ? FOR_CLASS_QUIET_NAN : FOR_CLASS_SIGNALLING_NAN;
}

// True is -1 and false is 0. Quiet and signalling NaNs both count.
template <class Real>
int32_t is_nan(const Real& x) {
  const auto f = Fields<Real>::of(x);
  return f.exponent == f.special && f.fraction != 0 ? -1 : 0;
}

template <class Real>
struct Model {
  Real fraction;
  int32_t exponent;
};

template <class Real>
Model<Real> take_apart(Real (&frexp)(Real, int32_t*), Real x) {
  int32_t exponent = 0;
  const Real fraction = frexp(x, &exponent);
  return {fraction, exponent};
}

// Takes nothing but the sign from x, so -0.0 gives negative infinity.
template <class Real>
Real infinity_like(Real x) {
  return Fields<Real>{Fields<Real>::of(x).negative, Fields<Real>::special, 0}.value();
}

// The magnitude of the fraction of x with the exponent fixed, so that one unit in the last place
// counts as 1. For the float 3, which is 1.5 * 2, the biased exponent becomes 127 + 23 and the
// result 1.5 * 2^23 = 12582912. Zero gives zero, and has to leave before normal_fraction.
template <class Real>
Real reciprocal_spacing(Real x) {
  const auto f = Fields<Real>::of(x);
  if (f.is_zero()) return {};
  return Fields<Real>{false, f.bias + f.fraction_bits, f.normal_fraction()}.value();
}

// The distance between neighbours at x, as a bare power of two: the float 1 has exponent 127, and
// 127 - 23 = 104 stands for 2^-23. Where that would fall below 1, and for zero, the least normal
// number is the answer.
template <class Real>
Real spacing(Real x) {
  const auto f = Fields<Real>::of(x);
  return Fields<Real>{false, std::max(f.exponent - f.fraction_bits, 1), 0}.value();
}

// Scales down a value that has the least normal exponent, dropping the bits that do not fit.
float truncating_scale(float x, int32_t exponent) {
  using F = Fields<float>;
  const F f = F::of(x);
  // The shift is at least 1 here, which moves the leading one into the fraction field as exponent
  // 0 requires. Its cap of 31 keeps the shift defined for a 32-bit word; by then no bits are left
  // anyway.
  return F{f.negative, 0, (F::leading_one | f.fraction) >> std::min(-exponent, F::sign_place)}.value();
}

// Keeps sign and fraction and replaces the exponent, counting the fraction as 0.5 up to 1. The
// float 3 is 0.75 * 2^2, so with i = 1 the biased exponent is 1 + 127 - 1 = 127 and the result
// 1.5.
template <class Real>
Real set_exponent(Real x, int32_t i, Real (&scale_down)(Real, int32_t)) {
  const auto f = Fields<Real>::of(x);
  if (f.is_zero()) return x;
  // For a float, 128 is the last i that gives a finite exponent, 254. Testing first also keeps the
  // sum below from overflowing for a huge i.
  if (i > f.bias + 1) return infinity_like(x);
  const int exponent = i + f.bias - 1;
  const Real normal = Fields<Real>{f.negative, std::max(exponent, 1), f.normal_fraction()}.value();
  // Below the normal range the value was built with exponent 1, and the remaining exponent - 1
  // steps, a negative count, are left to scale_down.
  return exponent >= 1 ? normal : scale_down(normal, exponent - 1);
}

}  // namespace

int32_t for_fp_class_s_(const float* x) { return classify(*x); }
int32_t for_fp_class_t_(const double* x) { return classify(*x); }
int32_t for_fp_class_x_(const for_real16* x) { return classify(*x); }

int32_t for_is_nan_s_(const float* x) { return is_nan(*x); }
int32_t for_is_nan_t_(const double* x) { return is_nan(*x); }
int32_t for_is_nan_x_(const for_real16* x) { return is_nan(*x); }

int32_t for_exponent4_v(float x) { return take_apart(quon_frexpf, x).exponent; }
int32_t for_exponent8_v(double x) { return take_apart(quon_frexp, x).exponent; }
int32_t for_exponent16_v(for_real16 x) { return take_apart(quon_frexpq, x).exponent; }
int32_t for_exponent16_a(const for_real16* x) { return for_exponent16_v(*x); }

float for_fraction4_v(float x) { return take_apart(quon_frexpf, x).fraction; }
double for_fraction8_v(double x) { return take_apart(quon_frexp, x).fraction; }
for_real16 for_fraction16_v(for_real16 x) { return take_apart(quon_frexpq, x).fraction; }
for_real16 for_fraction16_a(const for_real16* x) { return for_fraction16_v(*x); }

// The sign of s alone sets the direction, so -0.0 steps downwards and the size of s does not
// matter.
float for_nearest4_v(float x, float s) { return quon_nextafterf(x, infinity_like(s)); }
double for_nearest8_v(double x, double s) { return quon_nextafter(x, infinity_like(s)); }
for_real16 for_nearest16_v(for_real16 x, for_real16 s) { return quon_nextafterq(x, infinity_like(s)); }
for_real16 for_nearest16_a(const for_real16* x, const for_real16* s) { return for_nearest16_v(*x, *s); }

float for_scale4_v(float x, int32_t i) { return quon_scalbnf(x, i); }
double for_scale8_v(double x, int32_t i) { return quon_ldexp(x, i); }
for_real16 for_scale16_v(for_real16 x, int32_t i) { return quon_ldexpq(x, i); }
for_real16 for_scale16_a(const for_real16* x, const int32_t* i) { return for_scale16_v(*x, *i); }

float for_rrspacing4_v(float x) { return reciprocal_spacing(x); }
double for_rrspacing8_v(double x) { return reciprocal_spacing(x); }
for_real16 for_rrspacing16_v(for_real16 x) { return reciprocal_spacing(x); }
for_real16 for_rrspacing16_a(const for_real16* x) { return for_rrspacing16_v(*x); }

float for_spacing4_v(float x) { return spacing(x); }
double for_spacing8_v(double x) { return spacing(x); }
for_real16 for_spacing16_v(for_real16 x) { return spacing(x); }
for_real16 for_spacing16_a(const for_real16* x) { return for_spacing16_v(*x); }

float for_setexp4_v(float x, int32_t i) { return set_exponent(x, i, truncating_scale); }
double for_setexp8_v(double x, int32_t i) { return set_exponent(x, i, quon_ldexp); }
for_real16 for_setexp16_v(for_real16 x, int32_t i) { return set_exponent(x, i, quon_ldexpq); }
for_real16 for_setexp16_a(const for_real16* x, const int32_t* i) { return for_setexp16_v(*x, *i); }
