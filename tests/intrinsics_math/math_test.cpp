/*
 * Checks the math entry points kind by kind: table rows hold the single, double and quad forms of
 * a function beside one expected value, and loops call each form and compare. Rounded results go
 * through close, with libquadmath as the reference for the transcendental functions; results that
 * must be exact go through same. Quad forms deliver their value through a result pointer, which
 * quad_result hides. Tests that change the rounding mode have to put it back, since it would
 * otherwise carry over into later tests.
 */
#include "qarnel/math.h"

#include <quadmath.h>

#include <cfenv>

#include "intrinsics_math/reals.h"
#include "support/fp_state.h"

namespace qarnel::testing {
namespace {

using ComplexQuad = __complex128;

// The tolerance is relative, so a truth of zero demands an exact match, and a NaN on either side
// fails. Such cases need same instead.
bool close(Quad value, Quad truth, Quad tolerance) {
  return fabsq(value - truth) <= tolerance * fabsq(truth);
}

// The quad forms take the address of the result first and also return a pointer. The value is read
// through the returned pointer, so that is tested as well.
template <class Function, class... Arguments>
Quad quad_result(Function function, Arguments... arguments) {
  for_real16 result;
  return unpack(*function(&result, arguments...));
}

ComplexQuad value_of(for_complex32 z) { return ComplexQuad{unpack(z.re), unpack(z.im)}; }

// Fills the first four members of a table row, so those must stay in the order name, r, d, q.
#define REAL_KINDS(name) #name, for_r_##name##_a, for_d_##name##_a, for_q_##name##_a

TEST(Math, EachRealEntryPointIsItsFunction) {
  // One degree in radians: references divide by it to turn an angle into degrees and multiply by
  // it to convert an argument.
  constexpr Quad degree = M_PIq / 180;
  const Quad x = 0.625;
  const struct {
    const char* name;
    for_r_unary* r;
    for_d_unary* d;
    for_q_unary* q;
    Quad truth;
    // 0.625 is 5/8, exact in each kind, so all three forms get the very argument the reference
    // used. A row may override it: acosh is defined only from 1 upward and takes 3, and abs and
    // fabs take -2.
    float x = 0.625;
  } cases[] = {
      {REAL_KINDS(acos), acosq(x)},
      {REAL_KINDS(acosd), acosq(x) / degree},
      {REAL_KINDS(acosh), acoshq(3), 3},
      {REAL_KINDS(asin), asinq(x)},
      {REAL_KINDS(asind), asinq(x) / degree},
      {REAL_KINDS(asinh), asinhq(x)},
      {REAL_KINDS(atan), atanq(x)},
      {REAL_KINDS(atand), atanq(x) / degree},
      {REAL_KINDS(atanh), atanhq(x)},
      {REAL_KINDS(cos), cosq(x)},
      {REAL_KINDS(cosd), cosq(x * degree)},
      {REAL_KINDS(cosh), coshq(x)},
      {REAL_KINDS(sin), sinq(x)},
      {REAL_KINDS(sind), sinq(x * degree)},
      {REAL_KINDS(sinh), sinhq(x)},
      {REAL_KINDS(tan), tanq(x)},
      {REAL_KINDS(tand), tanq(x * degree)},
      {REAL_KINDS(tanh), tanhq(x)},
      {REAL_KINDS(cotan), 1 / tanq(x)},
      {REAL_KINDS(cotand), 1 / tanq(x * degree)},
      {REAL_KINDS(exp), expq(x)},
      {REAL_KINDS(exp10), powq(10, x)},
      {REAL_KINDS(log), logq(x)},
      {REAL_KINDS(log10), log10q(x)},
      {REAL_KINDS(sqrt), sqrtq(x)},
      {REAL_KINDS(cbrt), cbrtq(x)},
      {REAL_KINDS(erf), erfq(x)},
      {REAL_KINDS(erfc), erfcq(x)},
      {REAL_KINDS(besj0), j0q(x)},
      {REAL_KINDS(besj1), j1q(x)},
      {REAL_KINDS(besy0), y0q(x)},
      {REAL_KINDS(besy1), y1q(x)},
      {REAL_KINDS(abs), 2, -2},
      {REAL_KINDS(fabs), 2, -2},
  };
  for (const auto& c : cases) {
    // Each bound is a small multiple of the kind's spacing at 1, which is about 1.2e-7, 2.2e-16
    // and 1.9e-34.
    EXPECT_TRUE(close(c.r(&c.x), c.truth, 2e-7)) << c.name;
    EXPECT_TRUE(close(c.d(at<double>(c.x)), c.truth, 1e-15)) << c.name;
    EXPECT_TRUE(close(quad_result(c.q, at(pack(c.x))), c.truth, 1e-33)) << c.name;
  }
  EXPECT_TRUE(close(quad_result(for_q_gamma_a, at(pack(5))), 24, 1e-33));
  // The integer order 3 comes before the argument 2, so these forms do not fit the one-argument
  // table.
  EXPECT_TRUE(close(for_r_besjn_a(at(3), at(2.0F)), jnq(3, 2), 2e-7));
  EXPECT_TRUE(close(for_d_besyn_a(at(3), at(2.0)), ynq(3, 2), 1e-14));
  EXPECT_TRUE(same(quad_result(for_q_besyn_a, at(3), at(pack(2))), ynq(3, 2)));
}

TEST(Math, OperandsKeepTheirOrder) {
  // The operands 7 and -2 give a different result when swapped: mod would be -2 instead of 1, pow
  // -128 instead of 1/49, dim 0 instead of 9 and sign 2 instead of -7.
  const struct {
    const char* name;
    for_r_binary* r;
    for_d_binary* d;
    for_q_binary* q;
    Quad truth;
  } cases[] = {{REAL_KINDS(atan2), atan2q(7, -2)},
               {REAL_KINDS(atan2d), atan2q(7, -2) / M_PIq * 180},
               {REAL_KINDS(mod), 1},
               {REAL_KINDS(pow), 1 / 49.0Q},
               {REAL_KINDS(dim), 9},
               {REAL_KINDS(sign), -7}};
  for (const auto& c : cases) {
    EXPECT_TRUE(close(c.r(at(7.0F), at(-2.0F)), c.truth, 2e-7)) << c.name;
    EXPECT_TRUE(close(c.d(at(7.0), at(-2.0)), c.truth, 1e-15)) << c.name;
    EXPECT_TRUE(close(quad_result(c.q, at(pack(7)), at(pack(-2))), c.truth, 1e-33)) << c.name;
  }
}

// A program may test for these values, so each kind gives them exactly whatever the rounding mode, and
// leaves the mode and the raised flags as they were.
TEST(Math, DegreesGiveFamiliarValuesExactlyInEveryRoundingMode) {
  const FpStateGuard modes;
  // A whole number of turns, so far + 30 must give the same sine as 30.
  constexpr double far = 360 * 0x1p32;  // beyond the range that the REAL(8) forms reduce themselves
  const struct {
    const char* name;
    for_r_unary* r;
    for_d_unary* d;
    for_q_unary* q;
    // Arguments cover several quadrants and turns: 3930 is ten turns and 330 degrees, whose sine
    // is -0.5.
    double x, expected;
  } cases[] = {
      {REAL_KINDS(sind), 30, 0.5},        {REAL_KINDS(sind), 150, 0.5},
      {REAL_KINDS(sind), -30, -0.5},      {REAL_KINDS(sind), 210, -0.5},
      {REAL_KINDS(sind), 3930, -0.5},     {REAL_KINDS(sind), far + 30, 0.5},
      {REAL_KINDS(sind), -90, -1},        {REAL_KINDS(sind), 360, 0},
      {REAL_KINDS(cosd), 60, 0.5},        {REAL_KINDS(cosd), -60, 0.5},
      {REAL_KINDS(cosd), 120, -0.5},      {REAL_KINDS(cosd), 240, -0.5},
      {REAL_KINDS(cosd), far + 300, 0.5}, {REAL_KINDS(cosd), 180, -1},
      {REAL_KINDS(cosd), 90, 0},          {REAL_KINDS(tand), 45, 1},
      {REAL_KINDS(tand), 135, -1},        {REAL_KINDS(tand), -45, -1},
      {REAL_KINDS(tand), 225, 1},         {REAL_KINDS(tand), far + 135, -1},
      {REAL_KINDS(cotand), 45, 1},        {REAL_KINDS(cotand), -135, 1},
      {REAL_KINDS(cotand), 315, -1},      {REAL_KINDS(cotand), 90, 0},
      {REAL_KINDS(asind), 0.5, 30},       {REAL_KINDS(asind), -0.5, -30},
      {REAL_KINDS(asind), 1, 90},         {REAL_KINDS(asind), -1, -90},
      {REAL_KINDS(asind), 0, 0},          {REAL_KINDS(acosd), 0.5, 60},
      {REAL_KINDS(acosd), -0.5, 120},     {REAL_KINDS(acosd), 0, 90},
      {REAL_KINDS(acosd), 1, 0},          {REAL_KINDS(acosd), -1, 180},
      {REAL_KINDS(atand), 1, 45},         {REAL_KINDS(atand), -1, -45},
      {REAL_KINDS(atand), infinity, 90},  {REAL_KINDS(atand), -infinity, -90},
      {REAL_KINDS(atand), 0, 0},
  };
  // Quadrants, half axes and infinities for atan2d: both signs count, so (-3, -3) is -135 and not
  // 45, and two infinities are taken as a diagonal.
  const struct {
    double y, x, expected;
  } directions[] = {{1, 1, 45},          {-3, -3, -135},     {2, -2, 135}, {1, 0, 90},
                    {-1, 0, -90},        {0, -1, 180},       {0, 1, 0},    {infinity, infinity, 45},
                    {1, -infinity, 180}, {-infinity, 5, -90}};
  for (const int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    std::feclearexcept(FE_ALL_EXCEPT);
    // A marker: the calls below must neither clear this flag nor raise another, inexact excepted.
    // It is set anew for each mode, after the flags of the previous round are cleared.
    std::feraiseexcept(FE_UNDERFLOW);
    for (const auto& c : cases) {
      const auto single = static_cast<float>(c.x);
      // far + 30 and its like do not fit a float, and the rounded argument would be a different
      // angle, so the single form is skipped for them.
      if (single == c.x) {
        EXPECT_TRUE(same(c.r(&single), c.expected)) << c.name << ' ' << c.x << " mode " << mode;
      }
      EXPECT_TRUE(same(c.d(&c.x), c.expected)) << c.name << ' ' << c.x << " mode " << mode;
      EXPECT_TRUE(same(quad_result(c.q, at(pack(c.x))), c.expected))
          << c.name << ' ' << c.x << " mode " << mode;
    }
    for (const auto& [y, x, expected] : directions) {
      EXPECT_TRUE(same(for_r_atan2d_a(at(static_cast<float>(y)), at(static_cast<float>(x))), expected))
          << y << ' ' << x << " mode " << mode;
      EXPECT_TRUE(same(for_d_atan2d_a(&y, &x), expected)) << y << ' ' << x << " mode " << mode;
      EXPECT_TRUE(same(quad_result(for_q_atan2d_a, at(pack(y)), at(pack(x))), expected))
          << y << ' ' << x << " mode " << mode;
    }
    EXPECT_EQ(std::fegetround(), mode);
    // Inexact is masked out, so the calls are free to raise it.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), FE_UNDERFLOW) << mode;
  }
}

#define COMPLEX_KINDS(name) #name, for_c_##name##_a, for_cd_##name##_a, for_cq_##name##_a

TEST(Math, EachComplexEntryPointIsItsFunctionAndWorksInPlace) {
  // Both parts are exact in binary, so the three kinds start from the same number.
  const ComplexQuad z{0.5Q, -1.25Q};
  const struct {
    const char* name;
    for_c_unary* c;
    for_cd_unary* cd;
    for_cq_unary* cq;
    ComplexQuad truth;
  } cases[] = {{COMPLEX_KINDS(cos), ccosq(z)},
               {COMPLEX_KINDS(sin), csinq(z)},
               {COMPLEX_KINDS(tan), ctanq(z)},
               {COMPLEX_KINDS(exp), cexpq(z)},
               {COMPLEX_KINDS(exp10), cexpq(z * M_LN10q)},
               {COMPLEX_KINDS(log), clogq(z)},
               {COMPLEX_KINDS(log10), clog10q(z)},
               {COMPLEX_KINDS(sqrt), csqrtq(z)},
               {COMPLEX_KINDS(conjg), conjq(z)}};
  for (const auto& c : cases) {
    // Built anew for each row, because the calls overwrite their argument.
    for_complex8 single = {0.5, -1.25};
    for_complex16 real = {0.5, -1.25};
    for_complex32 quad = {pack(0.5), pack(-1.25)};
    // Result and argument are one object: a form that stored the real part before it had finished
    // reading the argument would spoil its own input.
    c.c(&single, &single);
    c.cd(&real, &real);
    c.cq(&quad, &quad);
    EXPECT_TRUE(close(single.re, crealq(c.truth), 2e-7) && close(single.im, cimagq(c.truth), 2e-7)) << c.name;
    EXPECT_TRUE(close(real.re, crealq(c.truth), 1e-15) && close(real.im, cimagq(c.truth), 1e-15)) << c.name;
    // Here the bound is on the absolute distance between the complex values, not on each part
    // relative to its own size.
    EXPECT_TRUE(cabsq(value_of(quad) - c.truth) < 1e-32) << c.name;
  }
}

TEST(Math, WholeParts) {
  // Truncation drops the fraction, and nearest takes halves away from zero: -2.5 gives -2 and -3.
  // Small negative values and -0.0 are expected to give plain 0.
  const struct {
    double x, truncated, nearest;
  } cases[] = {{2.5, 2, 3},
               {-2.5, -2, -3},
               {-0.25, 0, 0},
               {-0.0, 0, 0},
               {0x1p30, 0x1p30, 0x1p30},
               {-infinity, -infinity, -infinity},
               {not_a_number, not_a_number, not_a_number}};
  for (const auto& [x, truncated, nearest] : cases) {
    // Three routes to one answer: double by address, float by value, and double narrowed to a
    // float result. The inputs are all exact in float, so one expected value serves them all.
    for (const double y :
         {for_d_int_a(&x), double{for_r_int_v(static_cast<float>(x))}, double{for_r_dint_a(&x)}}) {
      EXPECT_TRUE(same(y, truncated)) << x;
    }
    for (const double y :
         {for_d_nint_a(&x), double{for_r_nint_v(static_cast<float>(x))}, double{for_r_dnint_a(&x)}}) {
      EXPECT_TRUE(same(y, nearest)) << x;
    }
  }
  // The largest double below one half: adding 0.5 and truncating would round the sum up to 1.
  EXPECT_EQ(for_d_nint_v(0.49999999999999994), 0);
  // Doubles are 1 apart here, so adding 0.5 would tie and round to the even 0x1p52 + 2.
  EXPECT_EQ(for_d_nint_v(0x1p52 + 1), 0x1p52 + 1);
}

TEST(Math, KindsDifferOnZerosAndNaNs) {
  // The single form does not treat -0.0 as negative, while the quad form below takes its sign bit
  // and gives -3.
  EXPECT_TRUE(same(for_r_sign_a(at(3.0F), at(-0.0F)), 3));
  EXPECT_TRUE(same(for_d_sign_a(at(0.0), at(-1.0)), 0));
  EXPECT_TRUE(same(for_d_sign_a(at(3.0), &not_a_number), -3));
  EXPECT_TRUE(same(quad_result(for_q_sign_a, at(pack(3)), at(pack(-0.0))), -3));
  // The double form answers 0 for a NaN operand; the quad form passes the NaN on.
  EXPECT_TRUE(same(for_d_dim_a(at(1.0), &not_a_number), 0));
  EXPECT_TRUE(same(quad_result(for_q_dim_a, at(pack(not_a_number)), at(pack(1))), not_a_number));
  for_complex8 single = {1, 0};
  for_complex32 quad = {pack(1), pack(0)};
  // The single form behaves like 0 - 0, which is 0 in the default rounding, whereas the quad form
  // flips the sign bit.
  EXPECT_TRUE(same(for_c_conjg_a(&single, &single)->im, 0));
  EXPECT_TRUE(same(for_cq_conjg_a(&quad, &quad)->im, -0.0));
}

// A difference that comes out zero is -0 when rounding goes downward, but for one of zeros of opposite signs.
TEST(Math, ZerosThatAreDifferencesFollowTheRoundingMode) {
  for (const int mode : {FE_TONEAREST, FE_DOWNWARD}) {
    std::fesetround(mode);
    // What x - x gives in this mode, and so the expected value wherever a form works by
    // subtraction.
    const double zero = mode == FE_DOWNWARD ? -0.0 : 0.0;
    for_complex8 single = {1, 0};
    for_complex16 real = {1, 0};
    EXPECT_TRUE(same(for_c_conjg_a(&single, &single)->im, zero)) << mode;
    EXPECT_TRUE(same(for_cd_conjg_a(&real, &real)->im, zero)) << mode;
    EXPECT_TRUE(same(for_r_sign_a(at(0.0F), at(-1.0F)), zero)) << mode;
    EXPECT_TRUE(same(for_d_sign_a(at(0.0), at(-1.0)), zero)) << mode;
    EXPECT_TRUE(same(for_d_sign_a(at(-0.0), at(-1.0)), zero)) << mode;
    EXPECT_TRUE(same(quad_result(for_q_dim_a, at(pack(1)), at(pack(1))), zero)) << mode;
    EXPECT_TRUE(same(quad_result(for_q_dim_a, at(pack(-0.0)), at(pack(-0.0))), zero)) << mode;
    // Zeros of opposite signs do not depend on the mode: -0 - 0 adds two negative zeros and stays
    // -0, and 0 - -0 below adds two positive ones.
    EXPECT_TRUE(same(quad_result(for_q_dim_a, at(pack(-0.0)), at(pack(0))), -0.0)) << mode;
    EXPECT_TRUE(same(quad_result(for_q_dim_a, at(pack(0)), at(pack(-0.0))), 0)) << mode;
    real = {1, -0.0};
    EXPECT_TRUE(same(for_cd_conjg_a(&real, &real)->im, 0)) << mode;
    // Unlike the quad form, the double form gives plain 0 for equal operands even when rounding
    // goes downward.
    EXPECT_TRUE(same(for_d_dim_a(at(1.0), at(1.0)), 0)) << mode;
    for_complex32 quad = {pack(1), pack(-0.0)};
    EXPECT_TRUE(same(for_cq_conjg_a(&quad, &quad)->im, 0)) << mode;
  }
  // No guard is used in this test, so the default mode is put back by hand.
  std::fesetround(FE_TONEAREST);
}

TEST(Math, WholePowersUseEveryBitOfTheExponent) {
  // 16777217 is 2^24 + 1, which a float cannot hold: converted to float it would become even and
  // the result 1.
  EXPECT_EQ(for_r_ipow_v(-1, 16777217), -1);
  EXPECT_EQ(for_d_ipow_a(at(-2.0), at(-3)), -0.125);
  // The low 32 bits of this exponent are all zero, so cutting it to 32 bits would give 1 instead
  // of an underflow to 0.
  EXPECT_TRUE(same(quad_result(for_q_kpow_a, at(pack(0.5)), at(int64_t{1} << 32)), 0));
  EXPECT_TRUE(same(quad_result(for_q_kpow_av, at(pack(-1)), INT64_MAX), -1));
  // INT32_MIN has no positive counterpart in 32 bits, so the exponent cannot simply be negated in
  // its own type. It is even, hence 1.
  EXPECT_TRUE(same(quad_result(for_q_ipow_av, at(pack(-1)), INT32_MIN), 1));
  for_complex32 z = {pack(0), pack(0)};
  EXPECT_TRUE(value_of(*for_cq_ipow_av(&z, &z, 0)) == 1);
  z = {pack(1), pack(1)};
  // (1 + i)^2 is 2i and its square is -4, so the power -4 is -1/4.
  EXPECT_TRUE(value_of(*for_cq_kpow_av(&z, &z, -4)) == -0.25Q);
}

TEST(Math, MixedKinds) {
  // The exact product needs more bits than a float has; multiplying in single precision would
  // round it to 1. The next line does the same one kind up.
  EXPECT_EQ(for_d_prod_a(at(1 + 0x1p-23F), at(1 - 0x1p-23F)), 1 - 0x1p-46);
  EXPECT_TRUE(same(quad_result(for_q_prod_a, at(1 + 0x1p-52), at(1 - 0x1p-52)), 1 - 0x1p-104Q));
  // The argument is beyond the float range and only its root fits, so it must not be narrowed
  // before the root is taken.
  EXPECT_EQ(for_r_dsqrt_a(at(0x1p200)), 0x1p100F);
  // The squares of the parts would overflow a float, though the result 5 * 2^120 fits.
  EXPECT_EQ(for_r_cabs_a(at(for_complex8{0x3p120F, 0x4p120F})), 0x5p120F);
  EXPECT_EQ(for_d_cdimag_a(at(for_complex16{3, 4})), 4);
  for_complex32 z = {pack(3), pack(4)};
  EXPECT_TRUE(value_of(*for_cq_abs_a(&z, &z)) == 5);
  int32_t exponent = 0;
  // 12 is 0.75 * 2^4, so this call must store 4 in exponent, which the ldexp check below then uses
  // to get back to 12.
  EXPECT_TRUE(same(quad_result(for_q_frexp_a, at(pack(12)), &exponent), 0.75));
  EXPECT_TRUE(same(quad_result(for_q_ldexp_a, at(pack(0.75)), &exponent), 12));
}

}  // namespace
}  // namespace qarnel::testing
