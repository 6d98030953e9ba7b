// The math entry points for REAL(4) and REAL(8).
#include <emmintrin.h>

#include <cmath>

#include "intrinsics/math_forms.h"
#include "intrinsics/rounding.h"
#include "quon/exact_degrees.h"
#include "quon/quon.h"

using namespace qarnel;
using namespace qarnel::quon;

namespace {

// Uses the SSE square root instruction directly, so a negative operand gives NaN without touching
// errno.
float square_root(float x) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x))); }
// The first argument only supplies the unused upper half of the register; the root is taken of the
// second.
double square_root(double x) { return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x))); }

// -0 compares equal to 0 and is replaced by +0. NaN fails the comparison and passes through.
template <class T>
T without_negative_zero(T x) {
  return x == 0 ? 0 : x;
}

// Truncates in double for both kinds. A float survives the round trip, since it widens exactly and
// its whole part fits a float again. -0.5 truncates to -0 and comes back as +0, while infinities
// and NaN are returned as they are.
template <class T>
T whole_part(T x) {
  return std::isfinite(x) ? without_negative_zero(static_cast<T>(quon_trunc(x))) : x;
}

// A small negative operand such as -0.4 rounds to zero and comes back as +0, as in whole_part.
template <class T>
T nearest_whole(T x) {
  return without_negative_zero(round_half_away(x));
}

// A NaN operand makes the comparison false and gives 0. Two equal infinities also give 0, because
// they are never subtracted.
template <class T>
T positive_difference(T x, T y) {
  return x > y ? x - y : 0;
}

// Goes by comparison, not by the sign bit: a b of -0 counts as positive, and a NaN b takes the
// negative branch. Subtracting from 0 means that a zero a stays +0 in the default rounding mode
// even if b is negative.
template <class T>
T transfer_sign(T a, T b) {
  return b >= 0 ? std::abs(a) : 0 - std::abs(a);
}

}  // namespace

// Rows that name a helper or std::abs rely on overload resolution at the call, so the same name
// serves float and double. The atan2d rows forward to the by-value functions further down.
RETURNS_1(float, for_r_acos_a, quon_acosf)
RETURNS_1(float, for_r_acosd_a, quon_acosdf)
RETURNS_1(float, for_r_acosh_a, quon_acoshf)
RETURNS_1(float, for_r_asin_a, quon_asinf)
RETURNS_1(float, for_r_asind_a, quon_asindf)
RETURNS_1(float, for_r_asinh_a, quon_asinhf)
RETURNS_1(float, for_r_atan_a, quon_atanf)
RETURNS_1(float, for_r_atand_a, quon_atandf)
RETURNS_1(float, for_r_atanh_a, quon_atanhf)
RETURNS_1(float, for_r_cbrt_a, quon_cbrtf)
RETURNS_1(float, for_r_cosd_a, quon_cosdf)
RETURNS_1(float, for_r_erf_a, quon_erff)
RETURNS_1(float, for_r_erfc_a, quon_erfcf)
RETURNS_1(float, for_r_sind_a, quon_sindf)
RETURNS_1(float, for_r_tand_a, quon_tandf)
RETURNS_1(float, for_r_cosh_a, quon_coshf)
RETURNS_1(float, for_r_sinh_a, quon_sinhf)
RETURNS_1(float, for_r_tanh_a, quon_tanhf)
RETURNS_1(float, for_r_cos_a, quon_cosf)
RETURNS_1(float, for_r_exp_a, quon_expf)
RETURNS_1(float, for_r_exp10_a, quon_exp10f)
RETURNS_1(float, for_r_log_a, quon_logf)
RETURNS_1(float, for_r_log10_a, quon_log10f)
RETURNS_1(float, for_r_sin_a, quon_sinf)
RETURNS_1(float, for_r_tan_a, quon_tanf)
RETURNS_1(float, for_r_besj0_a, quon_j0f)
RETURNS_1(float, for_r_besj1_a, quon_j1f)
RETURNS_1(float, for_r_besy0_a, quon_y0f)
RETURNS_1(float, for_r_besy1_a, quon_y1f)
RETURNS_1(float, for_r_cotan_a, quon_cotf)
RETURNS_1(float, for_r_cotand_a, quon_cotdf)
RETURNS_1(float, for_r_sqrt_a, square_root)
RETURNS_1(float, for_r_abs_a, std::abs)
RETURNS_1(float, for_r_fabs_a, std::abs)
RETURNS_1(float, for_r_int_a, whole_part)
RETURNS_1(float, for_r_nint_a, nearest_whole)
RETURNS_2(float, for_r_atan2_a, quon_atan2f)
RETURNS_2(float, for_r_mod_a, quon_fmodf)
RETURNS_2(float, for_r_pow_a, quon_powf)
RETURNS_2(float, for_r_atan2d_a, for_r_atan2d_v)
RETURNS_2(float, for_r_dim_a, positive_difference)
RETURNS_2(float, for_r_sign_a, transfer_sign)

RETURNS_1(double, for_d_acos_a, quon_acos)
RETURNS_1(double, for_d_acosd_a, quon_acosd)
RETURNS_1(double, for_d_acosh_a, quon_acosh)
RETURNS_1(double, for_d_asin_a, quon_asin)
RETURNS_1(double, for_d_asind_a, quon_asind)
RETURNS_1(double, for_d_asinh_a, quon_asinh)
RETURNS_1(double, for_d_atan_a, quon_atan)
RETURNS_1(double, for_d_atand_a, quon_atand)
RETURNS_1(double, for_d_atanh_a, quon_atanh)
RETURNS_1(double, for_d_cbrt_a, quon_cbrt)
RETURNS_1(double, for_d_cosd_a, quon_cosd)
RETURNS_1(double, for_d_erf_a, quon_erf)
RETURNS_1(double, for_d_erfc_a, quon_erfc)
RETURNS_1(double, for_d_sind_a, quon_sind)
RETURNS_1(double, for_d_tand_a, quon_tand)
RETURNS_1(double, for_d_cosh_a, quon_cosh)
RETURNS_1(double, for_d_sinh_a, quon_sinh)
RETURNS_1(double, for_d_tanh_a, quon_tanh)
RETURNS_1(double, for_d_cos_a, quon_cos)
RETURNS_1(double, for_d_exp_a, quon_exp)
RETURNS_1(double, for_d_exp10_a, quon_exp10)
RETURNS_1(double, for_d_log_a, quon_log)
RETURNS_1(double, for_d_log10_a, quon_log10)
RETURNS_1(double, for_d_sin_a, quon_sin)
RETURNS_1(double, for_d_tan_a, quon_tan)
RETURNS_1(double, for_d_besj0_a, quon_j0)
RETURNS_1(double, for_d_besj1_a, quon_j1)
RETURNS_1(double, for_d_besy0_a, quon_y0)
RETURNS_1(double, for_d_besy1_a, quon_y1)
RETURNS_1(double, for_d_cotan_a, quon_cot)
RETURNS_1(double, for_d_cotand_a, quon_cotd)
RETURNS_1(double, for_d_sqrt_a, square_root)
RETURNS_1(double, for_d_abs_a, std::abs)
RETURNS_1(double, for_d_fabs_a, std::abs)
RETURNS_1(double, for_d_int_a, whole_part)
RETURNS_1(double, for_d_nint_a, nearest_whole)
RETURNS_2(double, for_d_atan2_a, quon_atan2)
RETURNS_2(double, for_d_mod_a, quon_fmod)
RETURNS_2(double, for_d_pow_a, quon_pow)
RETURNS_2(double, for_d_atan2d_a, for_d_atan2d_v)
RETURNS_2(double, for_d_dim_a, positive_difference)
RETURNS_2(double, for_d_sign_a, transfer_sign)

float for_r_int_v(float x) { return whole_part(x); }
double for_d_int_v(double x) { return whole_part(x); }
float for_r_nint_v(float x) { return nearest_whole(x); }
double for_d_nint_v(double x) { return nearest_whole(x); }
float for_r_pow_v(float x, float y) { return quon_powf(x, y); }
double for_d_pow_v(double x, double y) { return quon_pow(x, y); }

float for_r_atan2d_v(float y, float x) {
  constexpr double degrees_per_radian = 57.29577951308232;
  const bool exact = on_axis_or_diagonal(y, x);
  const double radians = quon_atan2(y, x);
  return static_cast<float>(exact ? eighth_turns_in_degrees(radians) : radians * degrees_per_radian);
}

double for_d_atan2d_v(double y, double x) {
  // Together the two parts hold 180/pi more closely than one double could. The head is
  // 469367/8192, which needs only 19 bits, and the tail supplies the rest.
  constexpr double degrees_per_radian = 57.2957763671875, tail = 3.1458948208766546e-06;
  const bool exact = on_axis_or_diagonal(y, x);
  const double radians = quon_atan2(y, x);
  return exact ? eighth_turns_in_degrees(radians) : radians * degrees_per_radian + radians * tail;
}

// Truncates before narrowing. 2.9999999999 gives 2, but as a float it would already have become 3.
float for_r_dint_a(const double* x) { return static_cast<float>(whole_part(*x)); }
float for_r_dnint_a(const double* x) { return static_cast<float>(nearest_whole(*x)); }
// The root is taken in double because the operand may exceed the range of float: 1e60 would become
// infinity, yet its root 1e30 fits.
float for_r_dsqrt_a(const double* x) { return static_cast<float>(square_root(*x)); }
// The product is exact, as two 24-bit significands need at most 48 of the 53 bits in a double.
double for_d_prod_a(const float* x, const float* y) { return double{*x} * double{*y}; }

// A float could not hold every exponent, and with the last bit the sign of the power would be lost.
float for_r_ipow_v(float x, int32_t n) { return static_cast<float>(quon_pow(x, n)); }
float for_r_ipow_a(const float* x, const int32_t* n) { return for_r_ipow_v(*x, *n); }
// Every 32-bit exponent converts to double exactly, so the general power function sees the true
// integer.
double for_d_ipow_v(double x, int32_t n) { return quon_pow(x, n); }
double for_d_ipow_a(const double* x, const int32_t* n) { return for_d_ipow_v(*x, *n); }

float for_r_besjn_a(const int32_t* order, const float* x) { return quon_jnf(*order, *x); }
float for_r_besyn_a(const int32_t* order, const float* x) { return quon_ynf(*order, *x); }
double for_d_besjn_a(const int32_t* order, const double* x) { return quon_jn(*order, *x); }
double for_d_besyn_a(const int32_t* order, const double* x) { return quon_yn(*order, *x); }
