/* Three independent random-number generators. None takes a lock: threads that share one may be given
   the same value. */
#pragma once

#include <emmintrin.h>
#include <stdint.h>

#include "qarnel/real16.h"

#ifdef __cplusplus
extern "C" {
#endif

/* RANDOM_NUMBER, in (0, 1). All forms draw on one sequence, a step for each value. */
float for_random_number_single(void);
double for_random_number(void);
for_real16 for_random_number_quad(void);
__m128 for_simd_random_number_single(void);
__m128d for_simd_random_number(void);

/* Only the lanes whose mask has its top bit set draw a value; the others are 0. */
__m128 for_simd_random_number_single_mask(const int32_t mask[4]);
__m128d for_simd_random_number_mask(const int64_t mask[2]);

/* RANDOM_SEED. Any two values are a valid seed; a null address seeds from the clock. */
int32_t for_random_seed_bit_size(void);
void for_random_seed_put(const int32_t seeds[2]);
void for_random_seed_get(int32_t seeds[2]);

/* The portability generator. Its next seed as it is, or scaled into (0, 1). */
int32_t __FFirand(void);
float for_ranf_s1(void);
__m128 for_ranf_v4(void);
float __FFfrand(void);
double __FFdrand(void);
void RANDOM(float* value);

/* Resetting goes back to the seed last set, and returns it. SEED of -1 sets one from the clock. */
int32_t __FFgetseed(void);
void __FFsetseed(int32_t seed);
int32_t __FFresetseed(void);
void SEED(const int32_t* seed);

/* RAN and RANDU, whose whole state is the caller's seed. */
float for_ran_(int32_t* seed);
float for_iran2_(int16_t* high, int16_t* low);
float for_jran2_(int16_t* high, int16_t* low);
void for_randu_(int16_t* high, int16_t* low, float* value);

#ifdef __cplusplus
}
#endif
