// Results that have one right answer.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "functions.h"
#include "processor/fpu.h"
#include "quon/quad.h"

namespace qarnel::quon {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr std::int32_t all_exceptions = invalid | divide_by_zero | overflow | underflow | inexact;

Quad apply(Unary<for_real16>& function, Quad x) { return unpack(function(pack(x))); }

// Here the quad function stays in its packed form, and apply() converts around it.
#define KINDS(name) #name, quon_##name##f, quon_##name, quon_##name##q

TEST(Exact, FamiliarValuesInEveryKind) {
  const struct {
    const char* name;
    Unary<float>& single;
    Unary<double>& real;
    Unary<for_real16>& quad;
    // A float, so that the same argument reaches the three kinds without rounding. 45 * 2^100 is
    // 360 * 2^97, whole turns, so its sine is exactly 0.
    float x;
    double expected;
  } cases[] = {
      {KINDS(sind), 30, 0.5},      {KINDS(sind), 180, 0},
      {KINDS(sind), -450, -1},     {KINDS(sind), 0x1p100F * 45, 0},
      {KINDS(cosd), 60, 0.5},      {KINDS(cosd), 90, 0},
      {KINDS(cosd), 540, -1},      {KINDS(tand), 135, -1},
      {KINDS(tand), 90, infinity}, {KINDS(cotd), 45, 1},
      {KINDS(cotd), 90, 0},        {KINDS(asind), 0.5, 30},
      {KINDS(asind), -1, -90},     {KINDS(acosd), -0.5, 120},
      {KINDS(acosd), 0, 90},       {KINDS(acosd), -1, 180},
      {KINDS(atand), 1, 45},       {KINDS(exp10), 5, 1e5},
      {KINDS(log10), 1e3, 3},      {KINDS(cbrt), -27, -3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.single(c.x), c.expected) << c.name << ' ' << c.x;
    EXPECT_EQ(c.real(c.x), c.expected) << c.name << ' ' << c.x;
    EXPECT_TRUE(apply(c.quad, c.x) == c.expected) << c.name << ' ' << c.x;
  }
}

// The sine and cosine of a right angle's multiple are 0 or 1 in magnitude, and the tangent 0 or infinite.
TEST(Exact, EveryMultipleOfARightAngle) {
  // Counts of right angles: the small ones singly, then ever larger ones up to the order of
  // 2^1010, where a reduction that is not exact would lose the angle.
  std::vector<double> turns;
  for (int k = -80; k <= 80; ++k) turns.push_back(k);
  for (int exponent = 7; exponent < 1017; exponent += 13) {
    for (const double factor : {1.0, 3.0, 1 + 0x1p-40}) turns.push_back(std::ldexp(factor, exponent));
  }
  for (const double quarters : turns) {
    const double x = 90 * quarters;
    // A product that was rounded off the multiple of 90, or that overflowed, would have no such
    // simple answer.
    if (std::fmod(x, 90) != 0 || !std::isfinite(x)) continue;
    // fmod keeps the sign of its first operand, so a turn is added and the remainder taken again
    // to land in 0 to 360. For -90 that gives 270, quadrant 3 and a sine of -1.
    const double turned = std::fmod(std::fmod(x, 360) + 360, 360);
    const int quadrant = static_cast<int>(turned / 90);
    const double sine = quadrant == 1 ? 1 : quadrant == 3 ? -1 : 0;
    const double cosine = quadrant == 0 ? 1 : quadrant == 2 ? -1 : 0;
    const struct {
      const char* name;
      Unary<float>& single;
      Unary<double>& real;
      Unary<for_real16>& quad;
      double expected;
    } cases[] = {{KINDS(sind), sine},
                 {KINDS(cosd), cosine},
                 {KINDS(tand), sine == 0 ? 0 : infinity},
                 {KINDS(cotd), cosine == 0 ? 0 : infinity}};
    const auto meets = [](Quad value, double expected) {
      // An infinity of either sign passes, and so does a zero of either sign, as -0 equals 0.
      return std::isinf(expected) ? isinfq(value) != 0 : value == expected;
    };
    for (const auto& c : cases) {
      EXPECT_TRUE(meets(c.real(x), c.expected)) << c.name << ' ' << x;
      EXPECT_TRUE(meets(apply(c.quad, x), c.expected)) << c.name << "q " << x;
      // The single version is tried just where x survives the conversion, since a rounded x need
      // not be a multiple of 90.
      if (static_cast<float>(x) == x) {
        EXPECT_TRUE(meets(c.single(static_cast<float>(x)), c.expected)) << c.name << "f " << x;
      }
    }
  }
}

TEST(Exact, WholePowers) {
  for (const double base : {-7.0, 3.0, 10.0}) {
    double power = 1;
    // Below 2^53 the repeated products are exact, so power is the true value. For 10 the last one
    // tested is 10^15.
    for (int n = 0; std::abs(power) < 0x1p53; ++n, power *= base) {
      EXPECT_EQ(quon_pow(base, n), power);
      EXPECT_TRUE(unpack(quon_powiq(pack(base), n)) == power) << base << ' ' << n;
    }
  }
  // The smallest subnormal. On the next line, 2^53 - 1 is the largest odd double, and its oddness
  // decides the sign.
  EXPECT_EQ(quon_pow(2, -1074), 0x1p-1074);
  EXPECT_EQ(quon_pow(-1, 0x1p53 - 1), -1);
}

TEST(Exact, NearestIntegers) {
  // The cases defeat the shortcut of adding 0.5 and cutting off. The first is the largest double
  // below 0.5, whose sum with 0.5 rounds to 1, and at 2^52 + 1 the sum is a tie that rounds to
  // 2^52 + 2. Halves go away from zero: 2.5 becomes 3.
  const struct {
    double x;
    std::int64_t expected;
  } cases[] = {
      {0.49999999999999994, 0}, {0.5, 1}, {2.5, 3}, {0x1p52 - 0.5, 1LL << 52}, {0x1p52 + 1, (1LL << 52) + 1}};
  // The answers must not depend on the rounding mode in force.
  for (const std::int32_t mode : {to_nearest, downward, upward, toward_zero}) {
    quon_fesetround(mode);
    for (const auto& [x, expected] : cases) {
      EXPECT_EQ(quon_llround(x), expected);
      EXPECT_EQ(quon_llround(-x), -expected);
    }
    EXPECT_EQ(quon_lroundf(0x1.fffffep-2F), 0);
    EXPECT_EQ(quon_lround(2147483647.25), INT32_MAX);
    // A result that does not fit, infinity included, comes back as the smallest integer of its
    // type.
    EXPECT_EQ(quon_lround(3e9), INT32_MIN);
    EXPECT_EQ(quon_llround(infinity), INT64_MIN);
  }
  quon_fesetround(to_nearest);
}

TEST(Exact, NeighboursAndScaling) {
  // Towards zero from -1 the spacing is 2^-53, half of what it is on the other side.
  EXPECT_EQ(quon_nextafter(-1, 0), -1 + 0x1p-53);
  EXPECT_EQ(quon_nextafter(infinity, 0), std::numeric_limits<double>::max());
  quon_feclearexcept(all_exceptions);
  EXPECT_EQ(quon_nextafterf(0, -1), -0x1p-149F);
  EXPECT_EQ(quon_fetestexcept(all_exceptions), underflow | inexact);

  // The factor 2^2000 is no double itself, so a single multiplication could not do this.
  EXPECT_EQ(quon_scalbn(0x1p-1074, 2000), 0x1p926);
  // 3 * 2^-1075 lies halfway between one and two of the smallest steps, and the tie goes to the
  // even one, 2 * 2^-1074. Scaling in two steps must not round twice.
  EXPECT_EQ(quon_scalbn(3, -1075), 0x1p-1073);
  EXPECT_EQ(quon_ldexp(1, INT32_MAX), infinity);
  EXPECT_EQ(quon_scalbnf(1, INT32_MIN), 0);
  std::int32_t exponent = 0;
  // For a subnormal argument the fraction still lies between 0.5 and 1 in magnitude: 3 * 2^-1074
  // is 0.75 * 2^-1072.
  EXPECT_EQ(quon_frexp(-0x3p-1074, &exponent), -0.75);
  EXPECT_EQ(exponent, -1072);
}

TEST(Exact, QuadSquareRootIsCorrectlyRounded) {
  EXPECT_TRUE(apply(quon_sqrtq, 2) == M_SQRT2q);
  // The argument is subnormal, a few steps of 2^-16494 above zero, while its root is a normal
  // number.
  EXPECT_TRUE(apply(quon_sqrtq, 0x9p-16494Q) == 0x3p-8247Q);
  // The square of a 56-bit number is exact, and its neighbours have roots just beside that number.
  std::mt19937_64 bits(1);
  for (int exponent = -8200; exponent < 8100; exponent += 97) {
    // Setting the lowest bit keeps the root from being zero. The square needs at most 112 bits and
    // a quad holds 113. Even at the lowest exponent its last bit is worth 2^-16400, well above the
    // smallest step, so the product is exact.
    const Quad root = scalbnq(bits() >> 8 | 1, exponent), square = root * root;
    const Quad less = nextafterq(square, 0), more = nextafterq(square, infinity);
    // An exact root must stay put in either direction, while a square one step smaller must fall
    // below it when rounding down. Upward, one step more must rise above it.
    quon_fesetround(downward);
    EXPECT_TRUE(apply(quon_sqrtq, square) == root && apply(quon_sqrtq, less) < root) << exponent;
    quon_fesetround(upward);
    EXPECT_TRUE(apply(quon_sqrtq, square) == root && apply(quon_sqrtq, more) > root) << exponent;
  }
  quon_fesetround(to_nearest);
}

TEST(Exact, ComplexPowers) {
  const for_complex32 square = quon_cpowq({pack(0), pack(1)}, {pack(2), pack(0)});
  EXPECT_TRUE(unpack(square.re) == -1 && unpack(square.im) == 0);
  const for_complex32 root = quon_cpowq({pack(-4), pack(0)}, {pack(0.5), pack(0)});
  // The root of -4 is 2i. It is held to a small margin and not to equality, unlike the square
  // above.
  EXPECT_TRUE(fabsq(unpack(root.re)) < 1e-33 && fabsq(unpack(root.im) - 2) < 1e-33);
  const for_complex16 hundred = quon_cexp10({2, 0});
  EXPECT_TRUE(hundred.re == 100 && hundred.im == 0);
}

TEST(Environment, FlagsAreRaisedAloneAndSeenInEitherUnit) {
  for (const std::int32_t flag : {invalid, divide_by_zero, overflow, underflow, inexact}) {
    quon_feclearexcept(all_exceptions);
    quon_feraiseexcept(flag);
    // The comparison with the full set shows that raising one flag brings no other with it, such
    // as inexact along with overflow.
    EXPECT_EQ(quon_fetestexcept(all_exceptions), flag);
  }
  // volatile makes the division happen at run time, in the x87 unit, which has its own status
  // flags.
  volatile long double x87 = 0;
  x87 = 1 / x87;
  // Inexact is left over from the last round of the loop, divide_by_zero comes from the x87 unit.
  // Clearing the latter must reach that unit too, or the next check would still see it.
  EXPECT_EQ(quon_fetestexcept(all_exceptions), divide_by_zero | inexact);
  quon_feclearexcept(divide_by_zero);
  EXPECT_EQ(quon_fetestexcept(all_exceptions), inexact);
  EXPECT_NE(quon_fesetround(1), 0);
}

// libquadmath saves and restores the environment around some of its work.
TEST(Environment, QuadFunctionsKeepModesAndFlags) {
  // This test has no fixture to restore the state, so it keeps both control registers here and
  // writes them back at the end.
  const std::uint32_t modes = processor::read_mxcsr();
  const std::uint16_t x87_modes = processor::read_x87_control();
  quon_feclearexcept(all_exceptions);
  quon_fesetround(upward);
  quon_feraiseexcept(divide_by_zero);
  processor::write_x87_control(0x0A7F);
  processor::write_mxcsr(processor::read_mxcsr() | processor::mxcsr_flush_to_zero);
  // The calls may add inexact, and here they must, as the comparison demands it. The denormal flag
  // is set on both sides and so does not matter. The rounding mode, the flush mode and the raised
  // divide_by_zero have to survive.
  const std::uint32_t before = processor::read_mxcsr() | inexact | processor::fp_denormal;
  for (const auto function : {quon_expq, quon_exp2q, quon_gammaq, quon_erfcq, quon_sinhq})
    function(pack(2.25));
  quon_jnq(3, pack(2.25));
  quon_cexp10q({pack(1), pack(1)});
  quon_clogq({pack(0.625), pack(0.75)});
  EXPECT_EQ(processor::read_mxcsr() | processor::fp_denormal, before);
  EXPECT_EQ(processor::read_x87_control(), 0x0A7F);
  processor::write_x87_control(x87_modes);
  processor::write_mxcsr(modes);
}

}  // namespace
}  // namespace qarnel::quon
