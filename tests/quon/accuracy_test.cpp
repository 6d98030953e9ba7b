// Each function against its REAL(16) value, on special values and on a seeded sample.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "functions.h"
#include "processor/fpu.h"
#include "quon/quad.h"
#include "support/fp_state.h"

namespace qarnel::quon {
namespace {

using ComplexQuad = __complex128;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
// Underflow has a looser rule of its own in the exceptions test, and inexact is not checked there,
// as rounded results raise it rightly.
constexpr std::int32_t serious = invalid | divide_by_zero | overflow;
constexpr int rounds_per_function = 250;

// A wrong special value, or a zero of the wrong sign, is infinitely far off.
template <class T>
double ulps(T value, Quad truth) {
  using Limits = std::numeric_limits<T>;
  // A NaN is right only where the truth is one as well.
  if (isnanq(truth) || std::isnan(value)) return isnanq(truth) && std::isnan(value) ? 0 : infinity;
  if (std::signbit(value) != (signbitq(truth) != 0)) return infinity;
  // Also settles results that rightly overflow: infinity minus infinity below would be a NaN.
  if (value == static_cast<T>(truth)) return 0;
  // The floor is the exponent of the smallest normal number, -1022 for double, because subnormals
  // all share its spacing of 2^-1074. It serves for a zero truth as well.
  const int exponent = std::max(truth == 0 ? INT_MIN : ilogbq(truth), Limits::min_exponent - 1);
  // Scales the distance so that one unit in the last place becomes 1. For a double near 1 the
  // exponent is 0 and the factor 2^52, so 1 + 2^-52 against a truth of 1 is off by 1.
  return static_cast<double>(scalbnq(fabsq(value - truth), Limits::digits - 1 - exponent));
}

// Ordinary numbers, numbers of any size, and the places where careless methods lose digits.
std::vector<double> sample(int rounds) {
  // The result holds these 14 values and 8 more for each round, then the negatives of them all:
  // 250 rounds give 2 * (14 + 2000) = 4028 numbers.
  std::vector<double> values = {0,     1,   0.5,  2,      10,      90,       709.7,
                                710.4, 745, 1e22, 5e-324, 1.7e308, infinity, not_a_number};
  std::mt19937_64 bits(1);
  // Uses the top 53 bits, as many as a double holds, for an exact multiple of 2^-53 from 0 up to
  // but not including 1.
  const auto unit = [&] { return static_cast<double>(bits() >> 11) * 0x1p-53; };
  const auto up_to = [&](int limit) { return static_cast<int>(bits() % limit); };
  for (int i = 0; i < rounds; ++i) {
    // After four plain ranges come sizes around 1, sizes over the full range of exponents, numbers
    // that close in on 1 from both sides, and multiples of a right angle in radians. Near those
    // last, sine, cosine or tangent comes close to zero or to a pole, so the reduction of the
    // angle must be exact to many digits.
    values.insert(values.end(),
                  {unit(), 8 * unit(), 30 * unit(), 750 * unit(), std::ldexp(unit(), up_to(80) - 45),
                   std::ldexp(unit(), up_to(2098) - 1074), 1 + std::ldexp(unit() - 0.5, -up_to(52)),
                   static_cast<double>(up_to(2 << up_to(22)) * M_PI_2q)});
  }
  // The count is taken before the loop, since the loop itself makes the vector grow. Negating also
  // adds -0 and -infinity.
  for (std::size_t i = 0, count = values.size(); i < count; ++i) values.push_back(-values[i]);
  return values;
}

// Runs the library as the threads of most Windows programs do, with the x87 unit cut to 53 bits.
class Accuracy : public ::testing::Test {
  void SetUp() override { processor::write_x87_control(0x027F); }

  // Constructed with the fixture, so before SetUp changes the control word, and destroyed after
  // the test.
  qarnel::testing::FpStateGuard modes_;
};

// Hides the packed REAL(16) type. As the function is a template argument, each instance is a plain
// function that fits RealCase::quad.
template <Unary<for_real16>& function>
Quad wide(Quad x) {
  return unpack(function(pack(x)));
}

// With an exact zero where the sine has one, signed like the angle.
Quad sine_of_degrees(Quad x) {
  // Pi is rounded, so sinq would give a tiny number here instead of zero. For an infinite or NaN
  // angle the remainder is a NaN, the comparison fails, and the NaN comes out below.
  if (remainderq(x, 180) == 0) return copysignq(0, x);
  // The remainder is exact, so large angles lose nothing before they are turned into radians.
  return sinq(remainderq(x, 360) * M_PIq / 180);
}

// Folding the angle to 0 to 180 first keeps the cosine even. It also makes its zeros positive: 90
// and -90 both become the sine of 180, which is +0.
Quad cosine_of_degrees(Quad x) { return sine_of_degrees(90 + fabsq(remainderq(x, 360))); }

struct RealCase {
  const char* name;
  Unary<float>* single;
  Unary<double>* real;
  Quad (*quad)(Quad);
  Quad (*truth)(Quad);
  // In units in the last place, for the double version. The single version may be off by 1
  // throughout, and the quad version is held to a stricter bound of its own.
  double tolerance = 1;
};

// Fills the first four fields of a RealCase: KINDS(sin) gives "sin", quon_sinf, quon_sin and
// wide<quon_sinq>. A name therefore works only if it exists in all three kinds.
#define KINDS(name) #name, quon_##name##f, quon_##name, wide < quon_##name##q>

const RealCase real_cases[] = {
    {KINDS(sin), sinq},
    {KINDS(cos), cosq},
    {KINDS(tan), tanq},
    {KINDS(cot), [](Quad x) { return cosq(x) / sinq(x); }},
    {KINDS(asin), asinq},
    {KINDS(acos), acosq},
    {KINDS(atan), atanq},
    {KINDS(sind), sine_of_degrees},
    {KINDS(cosd), cosine_of_degrees},
    {KINDS(tand), [](Quad x) { return sine_of_degrees(x) / cosine_of_degrees(x); }},
    {KINDS(cotd), [](Quad x) { return cosine_of_degrees(x) / sine_of_degrees(x); }},
    {KINDS(asind), [](Quad x) { return asinq(x) / M_PIq * 180; }},
    {KINDS(acosd), [](Quad x) { return acosq(x) / M_PIq * 180; }},
    {KINDS(atand), [](Quad x) { return atanq(x) / M_PIq * 180; }},
    {KINDS(exp), expq},
    {KINDS(exp10), [](Quad x) { return expq(x * M_LN10q); }},
    {KINDS(log), logq},
    {KINDS(log10), log10q},
    {KINDS(cbrt), cbrtq},
    {KINDS(sinh), sinhq},
    {KINDS(cosh), coshq},
    {KINDS(tanh), tanhq},
    {KINDS(asinh), asinhq},
    {KINDS(acosh), acoshq},
    {KINDS(atanh), atanhq},
    {KINDS(erf), erfq, 2},
    {KINDS(erfc), erfcq, 2},
    {KINDS(trunc), truncq, 0},
    {KINDS(rint), rintq, 0},
};

TEST_F(Accuracy, RealFunctions) {
  const std::vector<double> values = sample(rounds_per_function);
  for (const RealCase& c : real_cases) {
    for (const double x : values) {
      const Quad truth = c.truth(x);
      const auto narrow = static_cast<float>(x);
      EXPECT_LE(ulps(c.real(x), truth), c.tolerance) << c.name << ' ' << std::hexfloat << x;
      // The truth is taken at the narrowed argument, or the rounding of x to float would count as
      // an error of the function.
      EXPECT_LE(ulps(c.single(narrow), c.truth(narrow)), 1) << c.name << "f " << std::hexfloat << narrow;
      // Rounding the quad result to double can cost half a unit by itself, which leaves 0.01 of a
      // double's unit for the function.
      EXPECT_LE(ulps(static_cast<double>(c.quad(x)), truth), 0.51) << c.name << "q " << std::hexfloat << x;
    }
  }
}

// A program that traps exceptions must meet only those that its results deserve, and must meet those.
TEST_F(Accuracy, ExceptionsMatchTheResult) {
  const std::vector<double> values = sample(rounds_per_function);
  for (const RealCase& c : real_cases) {
    for (const double x : values) {
      // Flags stay raised until cleared, so without this a call would answer for those before it.
      quon_feclearexcept(serious | underflow);
      const double y = c.real(x);
      const std::int32_t raised = quon_fetestexcept(serious), vanished = quon_fetestexcept(underflow);
      // A NaN made from a number must raise invalid and nothing else serious. An infinity made
      // from a finite number must raise either divide_by_zero or overflow, not both. A NaN or
      // infinity that was merely passed on falls to the last branch and must raise neither.
      if (std::isnan(y) && !std::isnan(x)) {
        EXPECT_EQ(raised, invalid) << c.name << ' ' << x;
      } else if (std::isinf(y) && !std::isinf(x)) {
        EXPECT_TRUE(raised == divide_by_zero || raised == overflow) << c.name << ' ' << x;
      } else {
        EXPECT_EQ(raised, 0) << c.name << ' ' << x;
        // Underflow is tolerated if the argument or the result is zero or subnormal. Between two
        // normal numbers it would betray an intermediate step.
        EXPECT_FALSE(vanished != 0 && std::isnormal(y) && std::isnormal(x)) << c.name << ' ' << x;
      }
    }
  }
}

TEST_F(Accuracy, DirectedRoundingCostsLittleAndIsKept) {
  const std::vector<double> values = sample(rounds_per_function / 4);
  for (const std::int32_t mode : {downward, upward, toward_zero}) {
    for (const RealCase& c : real_cases) {
      for (const double x : values) {
        const Quad truth = c.truth(x);
        // Zeros, subnormals, infinities and NaNs are left out, and so is rint, whose result
        // depends on the mode by definition.
        if (!std::isnormal(static_cast<double>(truth)) || c.real == quon_rint) continue;
        // The truth is already computed and the distance is measured after the reset, so the
        // directed mode touches just the function under test.
        quon_fesetround(mode);
        const std::uint32_t before = processor::read_mxcsr();
        const double y = c.real(x);
        // Putting the same bits into both sides hides changes in them. The other bits, the
        // rounding mode among them, must be as before.
        ASSERT_EQ(processor::read_mxcsr() | processor::fp_all, before | processor::fp_all)
            << c.name << ' ' << x;
        quon_fesetround(to_nearest);
        // A directed rounding can cost a whole unit where rounding to nearest costs half. A
        // tolerance of 1 becomes 3, and that of erf grows from 2 to 5.
        EXPECT_LE(ulps(y, truth), 2 * c.tolerance + 1) << c.name << ' ' << mode << ' ' << std::hexfloat << x;
      }
    }
  }
}

TEST_F(Accuracy, FunctionsOfTwoReals) {
  const struct {
    const char* name;
    Binary<float>* single;
    Binary<double>* real;
    Quad (*truth)(Quad, Quad);
    // Zero for fmod and remainder, because their results can be represented exactly.
    double tolerance;
  } cases[] = {{"pow", quon_powf, quon_pow, powq, 1},
               {"atan2", quon_atan2f, quon_atan2, atan2q, 2},
               {"fmod", quon_fmodf, quon_fmod, fmodq, 0},
               {"remainder", quon_remainderf, quon_remainder, remainderq, 0}};
  // Two rounds give 60 values, hence 3600 pairs for each function.
  const std::vector<double> values = sample(2);
  for (const auto& c : cases) {
    for (const double x : values) {
      for (const double y : values) {
        const auto a = static_cast<float>(x), b = static_cast<float>(y);
        EXPECT_LE(ulps(c.real(x, y), c.truth(x, y)), c.tolerance) << c.name << ' ' << x << ' ' << y;
        EXPECT_LE(ulps(c.single(a, b), c.truth(a, b)), c.tolerance) << c.name << "f " << a << ' ' << b;
      }
    }
  }
}

// The error of the logarithm is magnified most by the exponents that take a power to the end of the range.
TEST_F(Accuracy, HighPowers) {
  for (const double x : sample(rounds_per_function)) {
    // Makes the power come out near e^700, about 1e304, and with -y near 1e-304. Both are still
    // normal doubles.
    const double y = 700 / std::log(std::abs(x));
    // The rounded exponents matter for negative x, where a fractional one gives a NaN on both
    // sides and tests little.
    for (const double exponent : {y, -y, std::round(y), std::round(y / 9)}) {
      EXPECT_LE(ulps(quon_pow(x, exponent), powq(x, exponent)), 1) << std::hexfloat << x << ' ' << exponent;
    }
  }
}

struct ComplexCase {
  const char* name;
  Unary<for_complex8>* single;
  Unary<for_complex16>* real;
  ComplexQuad (*truth)(ComplexQuad);
};

// The worse part counts, so a small real part beside a large imaginary one must be accurate in its
// own right.
template <class Complex>
double ulps(Complex (*function)(Complex), ComplexQuad (*reference)(ComplexQuad), Complex z) {
  const Complex value = function(z);
  const ComplexQuad truth = reference(ComplexQuad{Quad{z.re}, Quad{z.im}});
  return std::max(ulps(value.re, __real__ truth), ulps(value.im, __imag__ truth));
}

TEST_F(Accuracy, ComplexFunctions) {
  const ComplexCase cases[] = {
      {"csin", quon_csinf, quon_csin, csinq},    {"ccos", quon_ccosf, quon_ccos, ccosq},
      {"ctan", quon_ctanf, quon_ctan, ctanq},    {"cexp", quon_cexpf, quon_cexp, cexpq},
      {"clog", quon_clogf, quon_clog, clogq},    {"clog10", quon_clog10f, quon_clog10, clog10q},
      {"csqrt", quon_csqrtf, quon_csqrt, csqrtq}};
  std::vector<for_complex16> points;
  const std::vector<double> parts = sample(2);
  for (const double re : parts) {
    for (const double im : parts) points.push_back({re, im});
  }
  // These points close in on the unit circle, with radii from 2 down to 1. The real part of the
  // logarithm nearly vanishes there: at a radius of 1 + 2^-40 it is about 2^-40, and digits are
  // easily lost to cancellation.
  for (int i = 0; i < 500; ++i) {
    const double radius = 1 + std::ldexp(1, -i % 60);
    points.push_back({radius * std::cos(i), radius * std::sin(i)});
  }
  for (const for_complex16 z : points) {
    const for_complex8 narrow = {static_cast<float>(z.re), static_cast<float>(z.im)};
    for (const ComplexCase& c : cases) {
      EXPECT_LE(ulps(c.real, c.truth, z), 2) << c.name << ' ' << z.re << ' ' << z.im;
      EXPECT_LE(ulps(c.single, c.truth, narrow), 1) << c.name << "f " << z.re << ' ' << z.im;
    }
    EXPECT_LE(ulps(quon_cabs(z), hypotq(z.re, z.im)), 1) << z.re << ' ' << z.im;
  }
}

TEST_F(Accuracy, QuadDegreesKeepTheirLastDigits) {
  // The truths are written out because sine_of_degrees works in quad precision itself, and its own
  // rounding would blur the last digit.
  const struct {
    Quad value, truth;
  } results[] = {{wide<quon_tandq>(42.125), 0.9043622203944031246831194535403026963Q},
                 {wide<quon_tandq>(82.375), 7.469787674735206669790029617459773228Q},
                 {wide<quon_cotdq>(26.75), 1.983963644381668341506903142401967302Q},
                 {wide<quon_cotdq>(45.375), 0.9869949626815513269830795663772703798Q}};
  // Holds when the value equals the truth or is its direct neighbour, since nextafterq takes a
  // single step towards the value.
  for (const auto& [value, truth] : results)
    EXPECT_TRUE(nextafterq(truth, value) == value) << static_cast<double>(truth);
}

// Near their zeros these are only as good as their distance from zero allows.
TEST_F(Accuracy, BesselFunctions) {
  for (const double x : {1e-9, 0.3, 1.0, 2.0, 7.5, 8.25, 40.0, 1234.5}) {
    const struct {
      double value;
      Quad truth;
    } results[] = {{quon_j0(x), j0q(x)},      {quon_j1(-x), j1q(-x)},     {quon_y0(x), y0q(x)},
                   {quon_y1(x), y1q(x)},      {quon_jn(5, x), jnq(5, x)}, {quon_jn(-3, x), jnq(-3, x)},
                   {quon_yn(4, x), ynq(4, x)}};
    // 256 units are 2^8, so about 45 of the 53 bits have to agree.
    for (const auto& [value, truth] : results) EXPECT_LE(ulps(value, truth), 256) << x;
  }
  EXPECT_EQ(quon_y0(0), -infinity);
  EXPECT_TRUE(std::isnan(quon_y1(-1)));
  EXPECT_EQ(quon_j0(infinity), 0);
}

}  // namespace
}  // namespace qarnel::quon
