/*
 * Checks functions that split reals into exponent and fraction or turn them into whole numbers, in
 * single, double and quad precision. Results are compared with exact values, through same() where
 * the sign of a zero or a NaN matters. The tests share no variables, but the rounding mode
 * outlives a test, so the one that changes it must end in the default mode.
 */
#include "qarnel/real_model.h"

#include <bit>
#include <cfenv>
#include <cfloat>

#include "intrinsics_math/reals.h"
#include "qarnel/rounding.h"

namespace qarnel::testing {
namespace {

TEST(RealModel, Classes) {
  // Rows follow the class numbers 0 to 9: signalling and quiet NaN, then infinities, normals,
  // denormals and zeros, the positive one of each pair first. Bit patterns are used because a
  // conversion could quiet the signalling NaN.
  const struct {
    uint32_t single;
    uint64_t real, quad_high, quad_low;
    int32_t expected;
  } cases[] = {{0x7F800001, 0x7FF0000000000001, 0x7FFF000000000000, 1, 0},
               {0xFFC00000, 0xFFF8000000000000, 0xFFFF800000000000, 0, 1},
               {0x7F800000, 0x7FF0000000000000, 0x7FFF000000000000, 0, 2},
               {0xFF800000, 0xFFF0000000000000, 0xFFFF000000000000, 0, 3},
               {0x00800000, 0x0010000000000000, 0x0001000000000000, 0, 4},
               {0xFF7FFFFF, 0xFFEFFFFFFFFFFFFF, 0xFFFEFFFFFFFFFFFF, 1, 5},
               {0x00000001, 0x0000000000000001, 0x0000000000000000, 1, 6},
               {0x807FFFFF, 0x800FFFFFFFFFFFFF, 0x8000FFFFFFFFFFFF, 0, 7},
               {0x00000000, 0x0000000000000000, 0x0000000000000000, 0, 8},
               {0x80000000, 0x8000000000000000, 0x8000000000000000, 0, 9}};
  for (const auto& c : cases) {
    const auto s = std::bit_cast<float>(c.single);
    const auto t = std::bit_cast<double>(c.real);
    const auto x = std::bit_cast<for_real16>(static_cast<unsigned __int128>(c.quad_high) << 64 | c.quad_low);
    for (const int32_t found : {for_fp_class_s_(&s), for_fp_class_t_(&t), for_fp_class_x_(&x)}) {
      EXPECT_EQ(found, c.expected);
    }
    for (const int32_t found : {for_is_nan_s_(&s), for_is_nan_t_(&t), for_is_nan_x_(&x)}) {
      EXPECT_EQ(found, c.expected <= 1 ? -1 : 0);
    }
  }
}

// Denormals are normalized too, to a fraction from 0.5 up to 1: 3 * 2^-149 is 0.75 * 2^-147, so
// the exponent is -147 and the reciprocal spacing is 0.75 * 2^24 = 3 * 2^22.
TEST(RealModel, PartsOfDenormals) {
  EXPECT_EQ(for_exponent4_v(0x3p-149F), -147);
  EXPECT_EQ(for_exponent8_v(0x3p-1074), -1072);
  EXPECT_EQ(for_exponent16_a(at(pack(0x3p-16494Q))), -16492);
  EXPECT_TRUE(same(for_fraction4_v(-0x3p-149F), -0.75));
  EXPECT_TRUE(same(for_fraction16_a(at(pack(0x3p-16494Q))), 0.75));
  EXPECT_TRUE(same(for_rrspacing4_v(-0x3p-149F), 0x3p22));
  EXPECT_TRUE(same(for_rrspacing16_a(at(pack(0x3p-16494Q))), 0x3p111));
  EXPECT_TRUE(same(for_setexp8_v(0x3p-1074, 1), 1.5));
}

TEST(RealModel, Spacings) {
  EXPECT_TRUE(same(for_rrspacing8_v(-0.0), 0));
  EXPECT_TRUE(same(for_rrspacing8_v(infinity), 0x1p52));
  EXPECT_TRUE(same(for_spacing4_v(-1), FLT_EPSILON));
  // The exponent of 2^-104 is -103, and -103 - 24 = -127 is below the normal range, so the result
  // is held at FLT_MIN. For 2^-102 the sum is -125, which is twice FLT_MIN.
  EXPECT_TRUE(same(for_spacing4_v(0x1p-104F), FLT_MIN));
  EXPECT_TRUE(same(for_spacing4_v(0x1p-102F), 2 * FLT_MIN));
  EXPECT_TRUE(same(for_spacing8_v(0), DBL_MIN));
  EXPECT_TRUE(same(for_spacing8_v(not_a_number), 0x1p972));
  EXPECT_TRUE(same(for_spacing16_v(pack(1.5)), 0x1p-112));
  // The second argument only gives a direction by its sign, and -0.0 points down.
  EXPECT_TRUE(same(for_nearest4_v(1, -0.0F), 1 - 0x1p-24));
  EXPECT_TRUE(same(for_nearest8_v(0, 0), 0x1p-1074));
  EXPECT_TRUE(same(for_nearest16_a(at(pack(1)), at(pack(3))), 1 + 0x1p-112Q));
}

TEST(RealModel, NewExponents) {
  const struct {
    float x;
    int32_t i;
    double expected;
  } cases[] = {{3, 1, 1.5},           {-0.0F, 500, -0.0},       {1, 128, 0x1p127},      {-1, 129, -infinity},
               {1, -125, 0x1p-126},   {1, -126, 0x1p-127},      {1.75, -147, 0x3p-149}, {1.75, -149, 0},
               {-1, INT32_MIN, -0.0}, {1, INT32_MAX, infinity}, {HUGE_VALF, 1, 1}};
  // An infinity counts as the fraction 0.5, so exponent 1 turns it into 1. With 1.75 and -147 the
  // result would be 3.5 units of the smallest denormal, and singles cut that to 3.
  for (const auto& [x, i, expected] : cases)
    EXPECT_TRUE(same(for_setexp4_v(x, i), expected)) << x << ' ' << i;
  // Doubles, and quads below, round the same 3.5 units to 4.
  EXPECT_TRUE(same(for_setexp8_v(1.75, -1072), 0x4p-1074));
  EXPECT_TRUE(same(for_setexp8_v(1, 1025), infinity));
  EXPECT_TRUE(same(for_setexp16_v(pack(1.75), -16492), 0x4p-16494Q));
  EXPECT_TRUE(same(for_setexp16_v(pack(1), 16384), 0x1p16383Q));
  EXPECT_TRUE(same(for_setexp16_v(pack(-1), INT32_MIN), -0.0));
  EXPECT_TRUE(same(for_scale4_v(0x1p127F, -276), 0x1p-149));
  EXPECT_TRUE(same(for_scale8_v(1.5, 3), 12));
}

TEST(Rounding, WholeRealsInEveryRoundingMode) {
  const struct {
    float x, truncated, nearest;
  } cases[] = {{0.5, 0, 1},
               {2.5, 2, 3},
               {-2.5, -2, -3},
               {-0.375, -0.0F, -0.0F},
               {0x1.fffffep-2F, 0, 0},
               {8388607.5, 8388607, 8388608},
               {0x1p100F, 0x1p100F, 0x1p100F},
               {NAN, NAN, NAN}};
  for (const int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    // FE_TONEAREST comes last in the list, which leaves the default mode to the tests that follow.
    std::fesetround(mode);
    for (const auto& [x, truncated, nearest] : cases) {
      EXPECT_TRUE(same(r_int(&x), truncated) && same(d_int_val(x), truncated) &&
                  same(f_lqint(at(pack(x))), truncated))
          << x;
      // Halves go away from zero in each mode. The float just below 0.5 must give 0, although
      // adding 0.5 to it can round up to 1.
      EXPECT_TRUE(same(r_nint(&x), nearest) && same(f_ldnint_val(x), nearest) &&
                  same(f_lqnint(at(pack(x))), nearest))
          << x;
    }
  }
}

TEST(Rounding, QuadsToIntegers) {
  EXPECT_EQ(i_iqnint(at(pack(3e9))), INT32_MIN);
  EXPECT_EQ(k_iqnint(at(pack(3e9 + 0.5))), 3000000001);
  EXPECT_EQ(k_iqnint(at(pack(INT64_MAX + 0.5Q))), INT64_MIN);
  // Truncating 2^63 - 0.5 gives INT64_MAX, which fits. Rounding it, as above, gives 2^63, which
  // does not fit and comes back as INT64_MIN.
  EXPECT_EQ(for_k_qint_a(at(pack(INT64_MAX + 0.5Q))), INT64_MAX);
  EXPECT_EQ(for_i_qint_a(at(pack(not_a_number))), INT32_MIN);
  int32_t stored = 0;
  EXPECT_EQ(f_qnint(&stored, at(pack(-2.5))), -3);
  EXPECT_EQ(stored, -3);
}

TEST(Rounding, CeilingAndFloorAtTheEndsOfTheRange) {
  const struct {
    double x;
    int32_t ceiling, floor;
  } cases[] = {{-0.5, 0, -1},
               {7, 7, 7},
               {2147483646.5, INT32_MAX, INT32_MAX - 1},
               {2147483647.5, INT32_MIN, INT32_MAX},
               {0x1p31, INT32_MIN, INT32_MIN},
               {-2147483647.5, -INT32_MAX, INT32_MIN},
               {-2147483648.5, INT32_MIN, INT32_MIN},
               {infinity, INT32_MIN, INT32_MIN},
               {not_a_number, INT32_MIN, INT32_MIN}};
  // INT32_MIN marks a result out of range but can also be a true one: the floor of -2147483647.5
  // is -2^31.
  for (const auto& [x, ceiling, floor] : cases) {
    EXPECT_EQ(for_ceil8_v(x), ceiling) << x;
    EXPECT_EQ(for_floor8_v(x), floor) << x;
  }
  EXPECT_EQ(for_floorh4_v(32767.5), INT16_MAX);
  EXPECT_EQ(for_ceilh4_v(32767.5), INT16_MIN);
  // The 16-bit answers equal the low halves of the 32-bit ones: 32768 becomes INT16_MIN above, and
  // INT32_MIN becomes 0 here.
  EXPECT_EQ(for_ceilh8_v(not_a_number), 0);
  EXPECT_EQ(for_floork8_v(0x1p63 - 1024), INT64_MAX - 1023);
  EXPECT_EQ(for_ceilk4_v(0x1p63F), INT64_MIN);
}

}  // namespace
}  // namespace qarnel::testing
