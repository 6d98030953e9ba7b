// The REAL(4) and COMPLEX(8) functions: each is its double namesake, rounded.
#include "quon/quon.h"

namespace qarnel::quon {
namespace {

// The one place where a result loses precision. The conversion follows the current rounding mode
// and can overflow: e^100 is about 2.7e43, finite as a double but above the largest float, about
// 3.4e38, so to nearest it becomes infinity.
float narrow(double x) { return static_cast<float>(x); }
// The inner calls pick the scalar overload, so it has to be declared first. Its cast is needed,
// since braces refuse an implicit double to float conversion.
for_complex8 narrow(for_complex16 z) { return {narrow(z.re), narrow(z.im)}; }
// Each float is exactly a double, so nothing is rounded and the braces accept the conversion.
for_complex16 widen(for_complex8 z) { return {z.re, z.im}; }

}  // namespace

// The float argument widens implicitly and exactly, here and below, so the double function sees
// the caller's very value.
float quon_acosf(float x) { return narrow(quon_acos(x)); }
float quon_acosdf(float x) { return narrow(quon_acosd(x)); }
float quon_acoshf(float x) { return narrow(quon_acosh(x)); }
float quon_asinf(float x) { return narrow(quon_asin(x)); }
float quon_asindf(float x) { return narrow(quon_asind(x)); }
float quon_asinhf(float x) { return narrow(quon_asinh(x)); }
float quon_atanf(float x) { return narrow(quon_atan(x)); }
float quon_atandf(float x) { return narrow(quon_atand(x)); }
float quon_atanhf(float x) { return narrow(quon_atanh(x)); }
float quon_cbrtf(float x) { return narrow(quon_cbrt(x)); }
float quon_cosf(float x) { return narrow(quon_cos(x)); }
float quon_cosdf(float x) { return narrow(quon_cosd(x)); }
float quon_coshf(float x) { return narrow(quon_cosh(x)); }
float quon_cotf(float x) { return narrow(quon_cot(x)); }
float quon_cotdf(float x) { return narrow(quon_cotd(x)); }
float quon_erff(float x) { return narrow(quon_erf(x)); }
float quon_erfcf(float x) { return narrow(quon_erfc(x)); }
float quon_expf(float x) { return narrow(quon_exp(x)); }
float quon_exp10f(float x) { return narrow(quon_exp10(x)); }
float quon_j0f(float x) { return narrow(quon_j0(x)); }
float quon_j1f(float x) { return narrow(quon_j1(x)); }
float quon_logf(float x) { return narrow(quon_log(x)); }
float quon_log10f(float x) { return narrow(quon_log10(x)); }
// A float of 2^23 or more is already whole, and smaller ones round to at most 2^23, so a whole
// result passes narrow unchanged.
float quon_rintf(float x) { return narrow(quon_rint(x)); }
float quon_sinf(float x) { return narrow(quon_sin(x)); }
float quon_sindf(float x) { return narrow(quon_sind(x)); }
float quon_sinhf(float x) { return narrow(quon_sinh(x)); }
float quon_tanf(float x) { return narrow(quon_tan(x)); }
float quon_tandf(float x) { return narrow(quon_tand(x)); }
float quon_tanhf(float x) { return narrow(quon_tanh(x)); }
float quon_truncf(float x) { return narrow(quon_trunc(x)); }
float quon_y0f(float x) { return narrow(quon_y0(x)); }
float quon_y1f(float x) { return narrow(quon_y1(x)); }

float quon_atan2f(float y, float x) { return narrow(quon_atan2(y, x)); }
// The exact remainder of two floats is itself a float, so narrow does not round it.
float quon_fmodf(float x, float y) { return narrow(quon_fmod(x, y)); }
float quon_powf(float x, float y) { return narrow(quon_pow(x, y)); }
float quon_remainderf(float x, float y) { return narrow(quon_remainder(x, y)); }
// A float has 24 significant bits, so its fraction fits too and narrow cannot round it up to 1,
// which would make the exponent wrong. 12 gives 0.75 and 4.
float quon_frexpf(float x, std::int32_t* exponent) { return narrow(quon_frexp(x, exponent)); }
// Scaling happens in double's wider range, which leaves overflow and gradual underflow of the
// float to narrow: 1 scaled by 200 is finite until then.
float quon_scalbnf(float x, std::int32_t exponent) { return narrow(quon_scalbn(x, exponent)); }
float quon_jnf(std::int32_t order, float x) { return narrow(quon_jn(order, x)); }
float quon_ynf(std::int32_t order, float x) { return narrow(quon_yn(order, x)); }
// The result is an integer and is returned as it comes, without narrow.
std::int32_t quon_lroundf(float x) { return quon_lround(x); }
std::int64_t quon_llroundf(float x) { return quon_llround(x); }

// The squares of the parts cannot overflow a double, as 3e38 squared is 9e76. The result still can
// overflow a float: two parts of 3e38 give about 4.2e38.
float quon_cabsf(for_complex8 z) { return narrow(quon_cabs(widen(z))); }
for_complex8 quon_ccosf(for_complex8 z) { return narrow(quon_ccos(widen(z))); }
for_complex8 quon_cexpf(for_complex8 z) { return narrow(quon_cexp(widen(z))); }
for_complex8 quon_cexp10f(for_complex8 z) { return narrow(quon_cexp10(widen(z))); }
for_complex8 quon_clogf(for_complex8 z) { return narrow(quon_clog(widen(z))); }
for_complex8 quon_clog10f(for_complex8 z) { return narrow(quon_clog10(widen(z))); }
for_complex8 quon_csinf(for_complex8 z) { return narrow(quon_csin(widen(z))); }
for_complex8 quon_csqrtf(for_complex8 z) { return narrow(quon_csqrt(widen(z))); }
for_complex8 quon_ctanf(for_complex8 z) { return narrow(quon_ctan(widen(z))); }

}  // namespace qarnel::quon
