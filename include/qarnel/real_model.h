/* The intrinsics that classify a real or take it apart as fraction * 2^exponent, 1/2 <= |fraction| < 1.
   A denormal is taken at its exact value. */
#pragma once

#include <stdint.h>

#include "qarnel/real16.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The results of FP_CLASS. */
enum {
  FOR_CLASS_SIGNALLING_NAN = 0,
  FOR_CLASS_QUIET_NAN = 1,
  FOR_CLASS_POSITIVE_INFINITY = 2,
  FOR_CLASS_NEGATIVE_INFINITY = 3,
  FOR_CLASS_POSITIVE_NORMAL = 4,
  FOR_CLASS_NEGATIVE_NORMAL = 5,
  FOR_CLASS_POSITIVE_DENORMAL = 6,
  FOR_CLASS_NEGATIVE_DENORMAL = 7,
  FOR_CLASS_POSITIVE_ZERO = 8,
  FOR_CLASS_NEGATIVE_ZERO = 9
};

int32_t for_fp_class_s_(const float* x);
int32_t for_fp_class_t_(const double* x);
int32_t for_fp_class_x_(const for_real16* x);

/* True is -1. */
int32_t for_is_nan_s_(const float* x);
int32_t for_is_nan_t_(const double* x);
int32_t for_is_nan_x_(const for_real16* x);

/* An infinity or a NaN is its own fraction, with exponent 0. */
int32_t for_exponent4_v(float x);
int32_t for_exponent8_v(double x);
int32_t for_exponent16_v(for_real16 x);
int32_t for_exponent16_a(const for_real16* x);
float for_fraction4_v(float x);
double for_fraction8_v(double x);
for_real16 for_fraction16_v(for_real16 x);
for_real16 for_fraction16_a(const for_real16* x);

/* The sign bit of s gives the direction, so -0 goes down. */
float for_nearest4_v(float x, float s);
double for_nearest8_v(double x, double s);
for_real16 for_nearest16_v(for_real16 x, for_real16 s);
for_real16 for_nearest16_a(const for_real16* x, const for_real16* s);

float for_scale4_v(float x, int32_t i);
double for_scale8_v(double x, int32_t i);
for_real16 for_scale16_v(for_real16 x, int32_t i);
for_real16 for_scale16_a(const for_real16* x, const int32_t* i);

/* The rest take an infinity or a NaN for a number with the next exponent after the greatest. */
float for_rrspacing4_v(float x);
double for_rrspacing8_v(double x);
for_real16 for_rrspacing16_v(for_real16 x);
for_real16 for_rrspacing16_a(const for_real16* x);

/* Never less than TINY. */
float for_spacing4_v(float x);
double for_spacing8_v(double x);
for_real16 for_spacing16_v(for_real16 x);
for_real16 for_spacing16_a(const for_real16* x);

/* A denormal result is truncated for REAL(4), and rounded for the other kinds. */
float for_setexp4_v(float x, int32_t i);
double for_setexp8_v(double x, int32_t i);
for_real16 for_setexp16_v(for_real16 x, int32_t i);
for_real16 for_setexp16_a(const for_real16* x, const int32_t* i);

#ifdef __cplusplus
}
#endif
