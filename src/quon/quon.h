// The functions of libquon.dll, which exports them without the prefix (see libquon.def). Each means what
// its namesake in C does. Beyond those: a final d says that angles are in degrees, cot is 1/tan, and
// nint rounds halves away from zero.
//
// Errors show in the result and the exception flags; errno is not part of the contract.
#pragma once

#include <cstdint>

#include "qarnel/complex.h"
#include "qarnel/real16.h"

namespace qarnel::quon {

// Exception masks. They are the flags' bits in both the x87 status word and MXCSR.
constexpr std::int32_t invalid = 1, divide_by_zero = 4, overflow = 8, underflow = 16, inexact = 32;

// Rounding modes, as the x87 control word holds them.
constexpr std::int32_t to_nearest = 0, downward = 1024, upward = 2048, toward_zero = 3072;

template <class T>
using Unary = T(T);
template <class T>
using Binary = T(T, T);

extern "C" {

Unary<double> quon_acos, quon_acosd, quon_acosh, quon_asin, quon_asind, quon_asinh, quon_atan, quon_atand,
    quon_atanh, quon_cbrt, quon_cos, quon_cosd, quon_cosh, quon_cot, quon_cotd, quon_erf, quon_erfc, quon_exp,
    quon_exp10, quon_j0, quon_j1, quon_log, quon_log10, quon_rint, quon_sin, quon_sind, quon_sinh, quon_tan,
    quon_tand, quon_tanh, quon_trunc, quon_y0, quon_y1;
Binary<double> quon_atan2, quon_fmod, quon_nextafter, quon_pow, quon_remainder;
double quon_frexp(double x, std::int32_t* exponent);
double quon_ldexp(double x, std::int32_t exponent);
double quon_scalbn(double x, std::int32_t exponent);
double quon_jn(std::int32_t order, double x);
double quon_yn(std::int32_t order, double x);
// What the result cannot hold gives its least value and raises invalid.
std::int32_t quon_lround(double x);
std::int64_t quon_llround(double x);

Unary<float> quon_acosf, quon_acosdf, quon_acoshf, quon_asinf, quon_asindf, quon_asinhf, quon_atanf,
    quon_atandf, quon_atanhf, quon_cbrtf, quon_cosf, quon_cosdf, quon_coshf, quon_cotf, quon_cotdf, quon_erff,
    quon_erfcf, quon_expf, quon_exp10f, quon_j0f, quon_j1f, quon_logf, quon_log10f, quon_rintf, quon_sinf,
    quon_sindf, quon_sinhf, quon_tanf, quon_tandf, quon_tanhf, quon_truncf, quon_y0f, quon_y1f;
Binary<float> quon_atan2f, quon_fmodf, quon_nextafterf, quon_powf, quon_remainderf;
float quon_frexpf(float x, std::int32_t* exponent);
float quon_scalbnf(float x, std::int32_t exponent);
float quon_jnf(std::int32_t order, float x);
float quon_ynf(std::int32_t order, float x);
std::int32_t quon_lroundf(float x);
std::int64_t quon_llroundf(float x);

Unary<for_real16> quon_acosq, quon_acosdq, quon_acoshq, quon_asinq, quon_asindq, quon_asinhq, quon_atanq,
    quon_atandq, quon_atanhq, quon_cbrtq, quon_ceilq, quon_cosq, quon_cosdq, quon_coshq, quon_cotq,
    quon_cotdq, quon_erfq, quon_erfcq, quon_expq, quon_exp10q, quon_exp2q, quon_fabsq, quon_floorq,
    quon_gammaq, quon_j0q, quon_j1q, quon_logq, quon_log10q, quon_log2q, quon_nintq, quon_rintq, quon_sinq,
    quon_sindq, quon_sinhq, quon_sqrtq, quon_tanq, quon_tandq, quon_tanhq, quon_truncq, quon_y0q, quon_y1q;
Binary<for_real16> quon_atan2q, quon_atand2q, quon_fmodq, quon_nextafterq, quon_powq, quon_remainderq;
for_real16 quon_frexpq(for_real16 x, std::int32_t* exponent);
for_real16 quon_ldexpq(for_real16 x, std::int32_t exponent);
for_real16 quon_scalbnq(for_real16 x, std::int32_t exponent);
for_real16 quon_powiq(for_real16 x, std::int32_t exponent);
for_real16 quon_jnq(std::int32_t order, for_real16 x);
for_real16 quon_ynq(std::int32_t order, for_real16 x);

Unary<for_complex8> quon_ccosf, quon_cexpf, quon_cexp10f, quon_clogf, quon_clog10f, quon_csinf, quon_csqrtf,
    quon_ctanf;
float quon_cabsf(for_complex8 z);

Unary<for_complex16> quon_ccos, quon_cexp, quon_cexp10, quon_clog, quon_clog10, quon_csin, quon_csqrt,
    quon_ctan;
double quon_cabs(for_complex16 z);
double quon_creal(for_complex16 z);

Unary<for_complex32> quon_ccosq, quon_ccoshq, quon_cexpq, quon_cexp10q, quon_clogq, quon_clog10q, quon_csinq,
    quon_csinhq, quon_csqrtq, quon_ctanq, quon_ctanhq;
Binary<for_complex32> quon_cpowq;
for_real16 quon_cabsq(for_complex32 z);

// These act on the SSE and the x87 unit alike. Raising an exception whose trap is enabled takes the trap.
std::int32_t quon_fetestexcept(std::int32_t exceptions);
std::int32_t quon_feclearexcept(std::int32_t exceptions);
std::int32_t quon_feraiseexcept(std::int32_t exceptions);
std::int32_t quon_fegetround();
std::int32_t quon_fesetround(std::int32_t mode);

}  // extern "C"

}  // namespace qarnel::quon
