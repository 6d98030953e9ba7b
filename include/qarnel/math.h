/* The elemental mathematical intrinsics, named for_<result>_<function>_<form>.

   result  r, d, q: REAL(4), (8), (16); c, cd, cq: COMPLEX(8), (16), (32)
   form    a: arguments by address; v: by value, up to 8 bytes; av: only the integer by value

   A result other than REAL(4) and REAL(8) is stored through the first argument, which is also returned;
   it may be the place of an operand. Nothing is reported: errors show in the result and the flags. */
#pragma once

#include <stdint.h>

#include "qarnel/complex.h"
#include "qarnel/real16.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef float for_r_unary(const float* x);
typedef double for_d_unary(const double* x);
typedef for_real16* for_q_unary(for_real16* result, const for_real16* x);
typedef for_complex8* for_c_unary(for_complex8* result, const for_complex8* z);
typedef for_complex16* for_cd_unary(for_complex16* result, const for_complex16* z);
typedef for_complex32* for_cq_unary(for_complex32* result, const for_complex32* z);

typedef float for_r_binary(const float* x, const float* y);
typedef double for_d_binary(const double* x, const double* y);
typedef for_real16* for_q_binary(for_real16* result, const for_real16* x, const for_real16* y);

/* A final d says that angles are in degrees. int truncates and nint rounds halves away from zero; neither
   gives -0. dim and sign of REAL(4) and REAL(8) go by comparisons, so that -0 counts as positive; the
   REAL(16) sign goes by the sign bit. Some zeros are differences, with the sign that IEEE subtraction
   gives: x - y of two equal values is -0 when rounding downward and +0 otherwise, unless they are zeros of
   opposite signs, when it is x in every mode. The REAL(4) and REAL(8) sign makes a negative result as
   0 - |a|, so that sign(0, -1) and sign(-0, -1) of those kinds are -0 only when rounding downward. The
   REAL(16) dim of two equal values is x - y: dim(-0, +0) is -0 and dim(+0, -0) is +0 in every mode. */
for_r_unary for_r_acos_a, for_r_acosd_a, for_r_acosh_a, for_r_asin_a, for_r_asind_a, for_r_asinh_a,
    for_r_atan_a, for_r_atand_a, for_r_atanh_a, for_r_cbrt_a, for_r_cosd_a, for_r_erf_a, for_r_erfc_a,
    for_r_sind_a, for_r_tand_a, for_r_cosh_a, for_r_sinh_a, for_r_tanh_a, for_r_cos_a, for_r_exp_a,
    for_r_exp10_a, for_r_log_a, for_r_log10_a, for_r_sin_a, for_r_tan_a, for_r_besj0_a, for_r_besj1_a,
    for_r_besy0_a, for_r_besy1_a, for_r_cotan_a, for_r_cotand_a, for_r_sqrt_a, for_r_abs_a, for_r_fabs_a,
    for_r_int_a, for_r_nint_a;
for_r_binary for_r_atan2_a, for_r_mod_a, for_r_pow_a, for_r_atan2d_a, for_r_dim_a, for_r_sign_a;

for_d_unary for_d_acos_a, for_d_acosd_a, for_d_acosh_a, for_d_asin_a, for_d_asind_a, for_d_asinh_a,
    for_d_atan_a, for_d_atand_a, for_d_atanh_a, for_d_cbrt_a, for_d_cosd_a, for_d_erf_a, for_d_erfc_a,
    for_d_sind_a, for_d_tand_a, for_d_cosh_a, for_d_sinh_a, for_d_tanh_a, for_d_cos_a, for_d_exp_a,
    for_d_exp10_a, for_d_log_a, for_d_log10_a, for_d_sin_a, for_d_tan_a, for_d_besj0_a, for_d_besj1_a,
    for_d_besy0_a, for_d_besy1_a, for_d_cotan_a, for_d_cotand_a, for_d_sqrt_a, for_d_abs_a, for_d_fabs_a,
    for_d_int_a, for_d_nint_a;
for_d_binary for_d_atan2_a, for_d_mod_a, for_d_pow_a, for_d_atan2d_a, for_d_dim_a, for_d_sign_a;

for_q_unary for_q_acos_a, for_q_acosd_a, for_q_acosh_a, for_q_asin_a, for_q_asind_a, for_q_asinh_a,
    for_q_atan_a, for_q_atand_a, for_q_atanh_a, for_q_cbrt_a, for_q_cosd_a, for_q_erf_a, for_q_erfc_a,
    for_q_sind_a, for_q_tand_a, for_q_cosh_a, for_q_sinh_a, for_q_tanh_a, for_q_cos_a, for_q_exp_a,
    for_q_exp10_a, for_q_log_a, for_q_log10_a, for_q_sin_a, for_q_tan_a, for_q_sqrt_a, for_q_exp2_a,
    for_q_log2_a, for_q_ceil_a, for_q_floor_a, for_q_gamma_a, for_q_besj0_a, for_q_besj1_a, for_q_besy0_a,
    for_q_besy1_a, for_q_cotan_a, for_q_cotand_a, for_q_abs_a, for_q_fabs_a;
for_q_binary for_q_atan2_a, for_q_mod_a, for_q_fmod_a, for_q_pow_a, for_q_atan2d_a, for_q_dim_a, for_q_sign_a;

float for_r_int_v(float x);
double for_d_int_v(double x);
float for_r_nint_v(float x);
double for_d_nint_v(double x);
float for_r_pow_v(float x, float y);
double for_d_pow_v(double x, double y);
float for_r_atan2d_v(float y, float x);
double for_d_atan2d_v(double y, double x);

/* Worked in REAL(8), then rounded. */
float for_r_dint_a(const double* x);
float for_r_dnint_a(const double* x);
float for_r_dsqrt_a(const double* x);

/* Exact products. */
double for_d_prod_a(const float* x, const float* y);
for_real16* for_q_prod_a(for_real16* result, const double* x, const double* y);

/* The conjugates of COMPLEX(8) and COMPLEX(16) subtract the imaginary part from +0, so that an imaginary +0
   becomes -0 only when rounding downward, and an imaginary -0 becomes +0 in every mode. That of COMPLEX(32)
   flips the sign bit, in every mode. */
for_c_unary for_c_cos_a, for_c_exp_a, for_c_exp10_a, for_c_log_a, for_c_log10_a, for_c_sin_a, for_c_tan_a,
    for_c_sqrt_a, for_c_conjg_a;
for_cd_unary for_cd_cos_a, for_cd_exp_a, for_cd_exp10_a, for_cd_log_a, for_cd_log10_a, for_cd_sin_a,
    for_cd_tan_a, for_cd_sqrt_a, for_cd_conjg_a, for_cd_cos_v, for_cd_exp_v;
for_cq_unary for_cq_cosh_a, for_cq_sinh_a, for_cq_tanh_a, for_cq_cos_a, for_cq_exp_a, for_cq_exp10_a,
    for_cq_log_a, for_cq_log10_a, for_cq_sin_a, for_cq_tan_a, for_cq_sqrt_a, for_cq_abs_a, for_cq_conjg_a,
    for_cq_conjg_v;
for_complex8 for_c_cos_v(for_complex8 z);
for_complex8 for_c_exp_v(for_complex8 z);
for_complex32* for_cq_pow_a(for_complex32* result, const for_complex32* z, const for_complex32* w);

/* The real measures of a complex value. */
typedef float for_r_of_complex(const for_complex8* z);
typedef double for_d_of_complex(const for_complex16* z);
typedef for_real16* for_q_of_complex(for_real16* result, const for_complex32* z);
for_r_of_complex for_r_cabs_a, for_r_creal_a, for_r_cimag_a;
for_d_of_complex for_d_cabs_a, for_d_cdabs_a, for_d_creal_a, for_d_creal_v, for_d_cdimag_a;
for_q_of_complex for_q_cqabs_a, for_q_cqreal_a, for_q_cqreal_v, for_q_cqimag_a, for_q_cqimag_v;
float for_r_creal_v(for_complex8 z);

/* Whole powers. Every bit of the exponent counts. */
float for_r_ipow_a(const float* x, const int32_t* n);
float for_r_ipow_v(float x, int32_t n);
double for_d_ipow_a(const double* x, const int32_t* n);
double for_d_ipow_v(double x, int32_t n);
for_real16* for_q_ipow_a(for_real16* result, const for_real16* x, const int32_t* n);
for_real16* for_q_ipow_av(for_real16* result, const for_real16* x, int32_t n);
for_real16* for_q_kpow_a(for_real16* result, const for_real16* x, const int64_t* n);
for_real16* for_q_kpow_av(for_real16* result, const for_real16* x, int64_t n);
for_complex32* for_cq_ipow_av(for_complex32* result, const for_complex32* z, int32_t n);
for_complex32* for_cq_kpow_av(for_complex32* result, const for_complex32* z, int64_t n);

/* Bessel functions of any order. */
float for_r_besjn_a(const int32_t* order, const float* x);
float for_r_besyn_a(const int32_t* order, const float* x);
double for_d_besjn_a(const int32_t* order, const double* x);
double for_d_besyn_a(const int32_t* order, const double* x);
for_real16* for_q_besjn_a(for_real16* result, const int32_t* order, const for_real16* x);
for_real16* for_q_besyn_a(for_real16* result, const int32_t* order, const for_real16* x);
for_real16* for_q_besjn_av(for_real16* result, int32_t order, const for_real16* x);
for_real16* for_q_besyn_av(for_real16* result, int32_t order, const for_real16* x);

for_real16* for_q_frexp_a(for_real16* fraction, const for_real16* x, int32_t* exponent);
for_real16* for_q_ldexp_a(for_real16* result, const for_real16* x, const int32_t* exponent);
for_real16* for_q_ldexp_av(for_real16* result, const for_real16* x, int32_t exponent);

#ifdef __cplusplus
}
#endif
