/*
 * Turns reals into whole reals or integers by truncating, rounding, or taking the ceiling or
 * floor. Whole reals, and the nearest integers of floats and doubles, come straight from quon or
 * round_half_away. Integers from 16-byte reals are range-checked in truncated, after rounding
 * where that is wanted. The ceiling and floor entries widen to double and share two templates,
 * which send values that do not fit to out_of_range.
 */
#include "intrinsics/rounding.h"

#include "qarnel/rounding.h"
#include "quon/quad.h"

using namespace qarnel;
using namespace qarnel::quon;

namespace {

template <class Integer>
constexpr Integer least = std::numeric_limits<Integer>::min();

// Whether x truncates to a value of the type. The least value is left out: the answer is the same.
template <class Integer, class Real>
bool fits(Real x) {
  // The least value is a power of two and so exact in the real type, where the greatest may not
  // be: 2147483647 has no float. Negated, it is the exclusive upper bound, so 2147483647.5 still
  // fits 32 bits. A NaN fails both comparisons.
  constexpr auto bound = static_cast<Real>(least<Integer>);
  return x > bound && x < -bound;
}

template <class Integer>
Integer truncated(for_real16 x) {
  return fits<Integer>(unpack(x)) ? static_cast<Integer>(unpack(x)) : least<Integer>;
}

// A NaN gives 0 for 16-bit results and the least value for wider ones; infinities and large values
// give the least value at any width.
template <class Integer>
Integer out_of_range(double x) {
  return sizeof(Integer) == 2 && std::isnan(x) ? 0 : least<Integer>;
}

// One past the greatest value wraps around to the least.
template <class Integer>
Integer ceiling_of(double x) {
  if (!fits<Integer>(x)) return out_of_range<Integer>(x);
  const auto whole = static_cast<int64_t>(x);
  // The cast drops the fraction towards zero, so 2.5 becomes 2 and needs the 1, while -2.5 is
  // already at -2. The sum cannot overflow 64 bits, because doubles near that limit have no
  // fraction.
  return static_cast<Integer>(whole + (x > static_cast<double>(whole) ? 1 : 0));
}

template <class Integer>
Integer floor_of(double x) {
  if (!fits<Integer>(x)) return out_of_range<Integer>(x);
  const auto whole = static_cast<int64_t>(x);
  // The mirror case: -2.5 becomes -2 and is taken down to -3, while 2.5 stays at 2.
  return static_cast<Integer>(whole - (x < static_cast<double>(whole) ? 1 : 0));
}

}  // namespace

float r_int(const float* x) { return quon_truncf(*x); }
float r_int_val(float x) { return quon_truncf(x); }
double d_int(const double* x) { return quon_trunc(*x); }
double d_int_val(double x) { return quon_trunc(x); }
for_real16 f_lqint(const for_real16* x) { return quon_truncq(*x); }
for_real16 a_intq(const for_real16* x) { return quon_truncq(*x); }

float r_nint(const float* x) { return round_half_away(*x); }
float f_lanint_val(float x) { return round_half_away(x); }
double d_nint(const double* x) { return round_half_away(*x); }
double f_ldnint_val(double x) { return round_half_away(x); }
for_real16 f_lqnint(const for_real16* x) { return quon_nintq(*x); }
for_real16 a_nintq(const for_real16* x) { return quon_nintq(*x); }

int32_t b_nint(const float* x) { return quon_lroundf(*x); }
int32_t h_nint(const float* x) { return quon_lroundf(*x); }
int32_t i_nint(const float* x) { return quon_lroundf(*x); }
int64_t k_nint(const float* x) { return quon_llroundf(*x); }
int32_t b_dnnt(const double* x) { return quon_lround(*x); }
int32_t h_dnnt(const double* x) { return quon_lround(*x); }
int32_t i_dnnt(const double* x) { return quon_lround(*x); }
int64_t k_dnnt(const double* x) { return quon_llround(*x); }
// quon_nintq has already made the value whole, so truncated only adds the range check here.
int32_t h_iqnint(const for_real16* x) { return truncated<int32_t>(quon_nintq(*x)); }
int32_t i_iqnint(const for_real16* x) { return truncated<int32_t>(quon_nintq(*x)); }
int64_t k_iqnint(const for_real16* x) { return truncated<int64_t>(quon_nintq(*x)); }
// The result goes both to the caller's variable and back as the value.
int32_t f_qnint(int32_t* result, const for_real16* x) { return *result = i_iqnint(x); }

int32_t for_h_qint_a(const for_real16* x) { return truncated<int32_t>(*x); }
int32_t for_i_qint_a(const for_real16* x) { return truncated<int32_t>(*x); }
int64_t for_k_qint_a(const for_real16* x) { return truncated<int64_t>(*x); }

// Widening a float to double is exact, so the float entries lose nothing by sharing the double
// templates.
int16_t for_ceilh4_v(float x) { return ceiling_of<int16_t>(x); }
int32_t for_ceil4_v(float x) { return ceiling_of<int32_t>(x); }
int64_t for_ceilk4_v(float x) { return ceiling_of<int64_t>(x); }
int16_t for_ceilh8_v(double x) { return ceiling_of<int16_t>(x); }
int32_t for_ceil8_v(double x) { return ceiling_of<int32_t>(x); }
int64_t for_ceilk8_v(double x) { return ceiling_of<int64_t>(x); }

int16_t for_floorh4_v(float x) { return floor_of<int16_t>(x); }
int32_t for_floor4_v(float x) { return floor_of<int32_t>(x); }
int64_t for_floork4_v(float x) { return floor_of<int64_t>(x); }
int16_t for_floorh8_v(double x) { return floor_of<int16_t>(x); }
int32_t for_floor8_v(double x) { return floor_of<int32_t>(x); }
int64_t for_floork8_v(double x) { return floor_of<int64_t>(x); }
