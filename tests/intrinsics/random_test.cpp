/*
 * Checks the library's random number generators against small models written out here, draw by
 * draw. The library keeps hidden state between calls, so model and library must make the same
 * draws in the same order. The first test and the PortableRandom test also expect a state that
 * nothing has used yet, so no earlier test may draw from or seed those generators.
 */
#include <emmintrin.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "qarnel/real16.h"

extern "C" {
double for_random_number(), __FFdrand();
float for_random_number_single(), __FFfrand(), for_ranf_s1();
__m128d for_simd_random_number(), for_simd_random_number_mask(const void*);
__m128 for_simd_random_number_single(), for_simd_random_number_single_mask(const void*), for_ranf_v4();
int32_t for_random_seed_bit_size(), __FFirand(), __FFgetseed(), __FFresetseed();
void for_random_seed_put(const uint32_t*), for_random_seed_get(void*);
void __FFsetseed(int32_t), SEED(const int32_t*), RANDOM(float*);
float for_ran_(uint32_t*), for_iran2_(uint16_t*, uint16_t*), for_jran2_(uint16_t*, uint16_t*);
void for_randu_(uint16_t*, uint16_t*, float*);
for_real16 for_random_number_quad();
}

namespace {

using Seeds = std::array<uint32_t, 2>;

Seeds seeds() {
  Seeds state;
  for_random_seed_get(&state);
  return state;
}

// Schrage's method, which stays within 32 bits.
int32_t step(int32_t seed, int32_t multiplier, int32_t modulus) {
  // With modulus = multiplier * q + r, the product is reduced before it can overflow. For 48271
  // and INT32_MAX, q is 44488 and r is 3399. A result of 0 or less has the modulus added, so a
  // seed of INT32_MAX steps to itself and not to 0.
  const int32_t q = modulus / multiplier;
  const int32_t next = multiplier * (seed % q) - modulus % multiplier * (seed / q);
  return next < 1 ? next + modulus : next;
}

struct Model {
  int32_t next() {
    state = {uint32_t(step(state[0], 40014, 2147483563)), uint32_t(step(state[1], 40692, 2147483399))};
    // The unsigned difference wraps and is read back as signed, and the correction below brings it
    // to 1 or more. From the initial state the first step gives 2147443549 - 2147442707 = 842.
    const int32_t z = state[0] - state[1];
    return z < 1 ? z + 2147483562 : z;
  }
  float next_single() { return static_cast<float>(next()) * 0x1p-31F; }
  double next_double() { return next() * std::bit_cast<double>(0x3E0000000A9FFFFE); }

  Seeds state{2147483562, 2147483398};
};

TEST(RandomNumber, EveryFormDrawsOnOneSequence) {
  Model model;
  EXPECT_EQ(seeds(), model.state);
  EXPECT_EQ(for_random_number(), 3.920868194323862e-07);
  EXPECT_EQ(model.next(), 842);

  for (int round = 0; round < 2000 && !HasFailure(); ++round) {
    EXPECT_EQ(for_random_number(), model.next_double());
    EXPECT_EQ(for_random_number_single(), model.next_single());
    EXPECT_TRUE(std::bit_cast<__float128>(for_random_number_quad()) ==
                model.next() * (__float128{1} / 2147483563));

    const __m128d two = for_simd_random_number();
    for (int lane = 0; lane < 2; ++lane) EXPECT_EQ(two[lane], model.next_double());
    const __m128 four = for_simd_random_number_single();
    for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(four[lane], model.next_single());

    // The masks take their bits from round, so all combinations occur. A lane that is masked off
    // yields 0 and uses up no draw. In the narrow mask only the sign bit counts: in round 1, lane
    // 1 holds 1 << 30, which is not zero but still leaves the lane off.
    const int64_t wide[] = {-(round & 1), -(round >> 1 & 1)};
    const __m128d of_two = for_simd_random_number_mask(wide);
    for (int lane = 0; lane < 2; ++lane) EXPECT_EQ(of_two[lane], wide[lane] ? model.next_double() : 0);
    const int32_t narrow[] = {round << 31, round << 30, round << 29, round << 28};
    const __m128 of_four = for_simd_random_number_single_mask(narrow);
    for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(of_four[lane], narrow[lane] < 0 ? model.next_single() : 0);
    EXPECT_EQ(seeds(), model.state);
  }
}

TEST(RandomNumber, AnySeedIsBroughtIntoRange) {
  // Seeds are reduced modulo the modulus less one, with 0 replaced by that number. 4294967295 less
  // twice 2147483562 is 171, and less twice 2147483398 is 499.
  const Seeds cases[][2] = {{{1, 2}, {1, 2}},
                            {{0, 0}, {2147483562, 2147483398}},
                            {{2147483563, 2147483399}, {1, 1}},
                            {{4294967124, 4294966796}, {2147483562, 2147483398}},
                            {{4294967295, 4294967295}, {171, 499}}};
  for (const auto& [put, got] : cases) {
    for_random_seed_put(put.data());
    EXPECT_EQ(seeds(), got);
  }
  for_random_seed_put(nullptr);
  // Without an array the routine must pick a state of its own and not keep the last one.
  EXPECT_NE(seeds(), (Seeds{171, 499}));
  EXPECT_EQ(for_random_seed_bit_size(), 64);
}

TEST(PortableRandom, FollowsParkAndMillerFromAnySeed) {
  EXPECT_EQ(__FFirand(), 48271);
  EXPECT_EQ(__FFresetseed(), 1);
  for (const int32_t start : {1, 0, -2, 123456789, INT32_MIN, INT32_MAX}) {
    SEED(&start);
    // A start of 0 draws as -1 would, though the library still reports the seed as 0.
    int32_t seed = start ? start : -1;
    const auto next = [&] { return seed = step(seed, 48271, INT32_MAX); };
    const __m128 four = for_ranf_v4();
    for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(four[lane], static_cast<float>(next()));
    EXPECT_EQ(for_ranf_s1(), static_cast<float>(next()));
    EXPECT_EQ(__FFirand(), next());
    EXPECT_EQ(__FFdrand(), next() / 2147483647.0);
    EXPECT_EQ(__FFgetseed(), seed);
    EXPECT_EQ(__FFresetseed(), start);
    EXPECT_EQ(__FFgetseed(), start);
  }
  // The seed is INT32_MAX here, the highest value, and the result must still stay below 1 after
  // rounding to single.
  EXPECT_EQ(std::bit_cast<uint32_t>(__FFfrand()), 0x3F7FFFFEU);

  float value = 0;
  __FFsetseed(1);
  RANDOM(&value);
  EXPECT_EQ(value, 48271 * 0x1p-31F);

  const int32_t from_clock = -1;
  SEED(&from_clock);
  EXPECT_NE(__FFresetseed(), -1);
}

TEST(OlderRandom, KeepsItsStateInTheCallersSeed) {
  uint32_t seed = 0;
  EXPECT_EQ(for_ran_(&seed), 0);
  EXPECT_EQ(seed, 1U);
  // 69069 * 40000 + 1 is 2762760001, and its upper 24 bits make the result.
  seed = 40000;
  EXPECT_EQ(for_ran_(&seed), (2762760001U >> 8) * 0x1p-24F);

  const uint32_t steps[][2] = {
      {0, 0x10003}, {1, 65539}, {26542323, 95552217}, {0xFFFFFFFF, 0x7FFEFFFD}, {0x7FFF0000, 0x80000003}};
  for (const auto& [before, after] : steps) {
    uint16_t high[3], low[3];
    // Each of the three routines gets its own copy of the seed, split into 16-bit halves, and all
    // must agree on both the value and the new seed.
    for (int i = 0; i < 3; ++i) high[i] = before >> 16, low[i] = before;
    float values[] = {for_iran2_(high, low), for_jran2_(high + 1, low + 1), 0};
    for_randu_(high + 2, low + 2, values + 2);
    EXPECT_THAT(values, testing::Each(static_cast<float>(static_cast<float>(after) * 4.6566129e-10)));
    EXPECT_THAT(high, testing::Each(after >> 16));
    EXPECT_THAT(low, testing::Each(after & 0xFFFF));
  }
}

}  // namespace
