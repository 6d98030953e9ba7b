// Conversions between the IEEE formats and the VAX, IBM and Cray ones. Each is an unpack, a rounding and
// a pack. A format knows its bits as one integer with the sign on top, and its order of bytes in memory.

#include "cvt/binary.h"

namespace qarnel::cvt {
namespace {

// The bits are still in integer order with the sign on top; `convert` puts them into memory order.
// Returning bits alone means success.
struct Packed {
  Wide bits;
  for_cvt_status status = cvt_float_normal;
};

// Whether the mode keeps an overflowing value of this sign at the largest finite magnitude.
bool saturates(bool negative, Rounding mode) {
  // Rounding up keeps a negative overflow at the largest magnitude, rounding down a positive one,
  // and toward zero both.
  return mode == Rounding::toward_zero || mode == (negative ? Rounding::up : Rounding::down);
}

for_cvt_status infinity_status(bool negative) {
  return negative ? cvt_float_minus_infinity : cvt_float_plus_infinity;
}

// The value rounded to `count` bits; a carry moves its exponent.
Binary rounded(const Binary& x, int count, Rounding mode) {
  // Normalizing the integer again is what absorbs a carry: at 24 bits, a fraction of all ones can
  // round to 2^24, which comes back as a lone top bit with the exponent one higher. The count has
  // to be positive, since `normalized` does not accept zero.
  return normalized(leading_bits(x, count, mode), x.exponent - count, x.negative);
}

template <std::size_t Size>
Wide reverse_bytes(Wide bits) {
  // Reversing all sixteen bytes leaves the wanted ones at the top, so the shift brings them down:
  // for four bytes, 0x11223344 becomes 0x44332211.
  return (Wide{__builtin_bswap64(low_half(bits))} << 64 | __builtin_bswap64(high_half(bits))) >>
         (128 - 8 * Size);
}

// A sign, an exponent field and `FractionBits` stored bits.
template <std::size_t Size, int FractionBits>
struct Fields {
  static constexpr std::size_t size = Size;
  static constexpr Wide sign_bit = bit(8 * Size - 1);
  static constexpr Wide largest = sign_bit - 1;
  // In four bytes, 23 fraction bits give a greatest field of 255 and a bias of 128; 24 give 127
  // and 64.
  static constexpr int max_biased = largest >> FractionBits;
  static constexpr int bias = (max_biased + 1) / 2;
  static constexpr Rounding default_rounding = Rounding::ties_even;

  static Wide sign(bool negative) { return negative ? sign_bit : 0; }
  static int biased_exponent(Wide bits) { return static_cast<int>((bits & largest) >> FractionBits); }
  static Wide fraction(Wide bits) { return low_bits(bits, FractionBits); }
  // The mask drops a hidden bit that is still on top of `stored`. The exponent is not masked, so
  // callers must have it within 0 to `max_biased`, or it would run into the sign.
  static Wide join(bool negative, unsigned biased, Wide stored) {
    return sign(negative) | Wide{biased} << FractionBits | fraction(stored);
  }

  // From memory order to that of the integer, or back.
  static Wide reorder(Wide bits, for_cvt_options) { return reverse_bytes<Size>(bits); }
};

template <class Format>
struct Standard : Format {
  static constexpr Rounding default_rounding = Rounding::ties_even;

  static Wide reorder(Wide bits, for_cvt_options options) {
    return options & cvt_float_big_endian ? reverse_bytes<Format::size>(bits) : bits;
  }

  static Packed pack(const Binary& x, Rounding mode) {
    const Wide sign = Format::sign(x.negative);
    if (x.kind == Kind::zero) return {sign};
    // No foreign format has an infinity.
    if (x.kind != Kind::finite) return {Format::infinity | (Format::quiet_bit - 1), cvt_float_invalid};
    const Wide magnitude = Format::pack_magnitude(x, mode);
    // This also catches a carry out of the largest finite value. One less than the pattern of
    // infinity is that largest value: 0x7F7FFFFF for a single.
    if (magnitude == Format::infinity)
      return {sign | (magnitude - saturates(x.negative, mode)), cvt_float_overflow};
    // Only a result rounded all the way to zero is an underflow; a denormal counts as normal.
    return {sign | magnitude, magnitude == 0 ? cvt_float_underflow : cvt_float_normal};
  }
};

// 0.1f x 2^(e - bias), as little-endian 16-bit words with the most significant word first. There is no
// negative zero: that pattern is the reserved operand.
template <std::size_t Size, int FractionBits, class F = Fields<Size, FractionBits>>
struct Vax : F {
  static constexpr Rounding default_rounding = Rounding::ties_away;
  static constexpr Wide reserved = F::sign_bit;
  static constexpr int precision = FractionBits + 1;

  static Wide reorder(Wide bits, for_cvt_options) {
    // The mask is 0x00FF repeated. Swapping the bytes of each word and then reversing them all
    // reverses just the order of the words: 0x33441122 as loaded becomes 0x11223344. The same
    // steps lead back.
    constexpr Wide even_bytes = ~Wide{0} / 0x101;
    return reverse_bytes<Size>((bits & even_bytes) << 8 | (bits >> 8 & even_bytes));
  }

  static Binary unpack(Wide bits) {
    const bool negative = bits & F::sign_bit;
    const int biased = F::biased_exponent(bits);
    // With an exponent field of zero the sign alone decides, whatever the fraction holds.
    if (biased == 0) return {0, 0, negative ? Kind::invalid : Kind::zero};
    // The hidden bit makes an integer of `precision` bits. For 1.0 as vax_f the field is 129, so
    // the value is 0.1 in binary x 2^1.
    return normalized(F::fraction(bits) | bit(FractionBits), biased - F::bias - precision, negative);
  }

  static Packed pack(const Binary& exact, Rounding mode) {
    if (exact.kind == Kind::zero) return {0};
    if (exact.kind == Kind::invalid) return {reserved, cvt_float_invalid};
    if (exact.kind == Kind::infinite) return {reserved, infinity_status(exact.negative)};
    // Rounding comes before the range tests because a carry can bring the exponent into range or
    // push it out.
    const Binary x = rounded(exact, precision, mode);
    const int biased = x.exponent + F::bias;
    // Field 0 is taken by zero and the reserved operand, and there are no denormals, so anything
    // smaller becomes zero in every mode.
    if (biased < 1) return {0, cvt_float_underflow};
    if (biased > F::max_biased) {
      return {saturates(x.negative, mode) ? F::sign(x.negative) | F::largest : reserved, cvt_float_overflow};
    }
    return {F::join(x.negative, biased, x.fraction >> (128 - precision))};
  }
};

// 0.f x 16^(e - 64), big-endian, with a first hexadecimal digit that is not zero.
template <std::size_t Size, int FractionBits, class F = Fields<Size, FractionBits>>
struct Ibm : F {
  // The zero bits needed before the fraction to make the exponent a multiple of four. 1.0 is 0.1
  // in binary x 2^1, so it takes three: the first digit is 1 and the power 16^1. The mask works
  // for negative exponents too.
  static int leading_zeros(const Binary& x) { return -x.exponent & 3; }

  static Binary unpack(Wide bits) {
    const bool negative = bits & F::sign_bit;
    if ((bits & F::largest) == 0) return {0, 0, Kind::zero, negative};
    // A first digit of zero is refused, even where the value could be worked out.
    if (F::fraction(bits) < bit(FractionBits - 4)) return {0, 0, Kind::invalid};
    return normalized(F::fraction(bits), 4 * (F::biased_exponent(bits) - F::bias) - FractionBits, negative);
  }

  static Packed pack(const Binary& exact, Rounding mode) {
    const Wide sign = F::sign(exact.negative);
    if (exact.kind == Kind::zero) return {sign};
    // The fraction of zero under a nonzero exponent makes `unpack` read this pattern as invalid
    // again.
    if (exact.kind == Kind::invalid) return {F::join(true, F::max_biased, 0), cvt_float_invalid};
    if (exact.kind == Kind::infinite) return {sign | F::largest};
    // The leading zeros use up places in the field, so fewer bits are kept: 21 of 24 for 1.0 as
    // ibm_short. They are counted anew from the rounded value below, since a carry changes the
    // exponent; it leaves a single one bit, so the longer shift loses nothing.
    const Binary x = rounded(exact, FractionBits - leading_zeros(exact), mode);
    const int biased = (x.exponent + leading_zeros(x)) / 4 + F::bias;
    // Unlike in the VAX formats, an exponent field of 0 is valid here.
    if (biased < 0) return {sign, cvt_float_underflow};
    if (biased > F::max_biased) return {sign | F::largest, cvt_float_overflow};
    return {F::join(x.negative, biased, x.fraction >> (128 - FractionBits + leading_zeros(x)))};
  }
};

// 0.f x 2^(e - 16384), big-endian, with the leading one stored. Its range holds every double.
struct Cray : Fields<8, 48> {
  static constexpr int precision = 48;
  static constexpr int first_valid = 0x2000;
  static constexpr int overflow_mark = 0x6000;

  static Binary unpack(Wide bits) {
    const bool negative = bits & sign_bit;
    const int biased = biased_exponent(bits);
    if ((bits & largest) == 0) return {0, 0, Kind::zero, negative};
    // Valid fields run from 0x2000 to 0x5FFF, and the leading one must really be there, as it is
    // stored and not implied.
    if (biased < first_valid || biased >= overflow_mark || !(bits & bit(precision - 1)))
      return {0, 0, Kind::invalid};
    return normalized(fraction(bits), biased - bias - precision, negative);
  }

  static Packed pack(const Binary& exact, Rounding mode) {
    if (exact.kind == Kind::zero) return {sign(exact.negative)};
    // An infinity gets the same mark with its own sign. Both read back as invalid, so only the
    // status tells them apart.
    if (exact.kind == Kind::invalid) return {join(false, overflow_mark, 0), cvt_float_invalid};
    if (exact.kind == Kind::infinite)
      return {join(exact.negative, overflow_mark, 0), infinity_status(exact.negative)};
    const Binary x = rounded(exact, precision, mode);
    // No range test is needed while the source is a single or a double: their exponents, from
    // -1073 to 1025 after a carry, stay well inside the valid fields.
    return {join(x.negative, x.exponent + bias, x.fraction >> (128 - precision))};
  }
};

// Named as in the entry points.
namespace formats {
using ieee_single = Standard<Single>;
using ieee_double = Standard<Double>;
using vax_f = Vax<4, 23>;
using vax_d = Vax<8, 55>;
using vax_g = Vax<8, 52>;
using vax_h = Vax<16, 112>;
using ibm_short = Ibm<4, 24>;
using ibm_long = Ibm<8, 56>;
using cray = Cray;
}  // namespace formats

// Leaves the default in `mode` if the options name none.
bool choose_rounding(for_cvt_options options, Rounding& mode) {
  // Once the two flags that do not concern rounding are removed, the rest must equal exactly one
  // mode or nothing.
  switch (options & ~(cvt_float_big_endian | cvt_float_report_underflow)) {
    case 0: return true;
    case cvt_float_ties_even: mode = Rounding::ties_even; return true;
    case cvt_float_truncate: mode = Rounding::toward_zero; return true;
    case cvt_float_up: mode = Rounding::up; return true;
    case cvt_float_down: mode = Rounding::down; return true;
    case cvt_float_ties_away: mode = Rounding::ties_away; return true;
    default: return false;
  }
}

// The source is read whole before the result is written, so the two may overlap, and neither needs
// alignment. The byte order option affects the IEEE side only, as the other formats ignore it.
template <class From, class To>
[[gnu::flatten]] for_cvt_status convert(const void* source, for_cvt_options options, void* result) {
  Rounding mode = To::default_rounding;
  // A bad option leaves the result untouched.
  if (!choose_rounding(options, mode)) return cvt_float_bad_option;
  const Packed packed = To::pack(From::unpack(From::reorder(load<From::size>(source), options)), mode);
  store<To::size>(result, To::reorder(packed.bits, options));
  // The zero is stored either way; the option only decides whether the caller hears of it.
  const bool silent = packed.status == cvt_float_underflow && !(options & cvt_float_report_underflow);
  return silent ? cvt_float_normal : packed.status;
}

}  // namespace
}  // namespace qarnel::cvt

using namespace qarnel::cvt;

// Each pair gets two entry points, the one with a trailing underscore taking its options by
// address. The names are pasted together, so they must match the aliases in `formats`.
#define CONVERSION(from, to)                                                                          \
  int32_t cvt_##from##_to_##to(const void* source, for_cvt_options options, void* result) {           \
    return convert<formats::from, formats::to>(source, options, result);                              \
  }                                                                                                   \
  int32_t cvt_##from##_to_##to##_(const void* source, const for_cvt_options* options, void* result) { \
    return cvt_##from##_to_##to(source, *options, result);                                            \
  }

// Each pair has one IEEE side, and the packers rely on it: `Standard` would turn an infinity into
// a NaN, and `Cray` does not check the exponent.
CONVERSION(vax_f, ieee_single)
CONVERSION(vax_d, ieee_double)
CONVERSION(vax_g, ieee_double)
CONVERSION(vax_h, ieee_double)
CONVERSION(cray, ieee_single)
CONVERSION(cray, ieee_double)
CONVERSION(ibm_short, ieee_single)
CONVERSION(ibm_long, ieee_double)
CONVERSION(ieee_double, cray)
CONVERSION(ieee_double, ibm_long)
CONVERSION(ieee_double, vax_d)
CONVERSION(ieee_double, vax_g)
CONVERSION(ieee_double, vax_h)
CONVERSION(ieee_single, cray)
CONVERSION(ieee_single, ibm_short)
CONVERSION(ieee_single, vax_f)
