// A floating-point value apart from any format, and the way into and out of the IEEE formats.
// All is done in integers, so the processor's modes and flags play no part.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "cvt/rounding.h"

namespace qarnel::cvt {

enum class Kind : std::uint8_t { zero, finite, infinite, invalid };

// A finite magnitude is 0.fraction x 2^exponent, with the top bit of the fraction set. No format has more
// than 113 bits, so the lowest bit can stand for all that were lost below it.
struct Binary {
  Wide fraction = 0;
  int exponent = 0;
  Kind kind = Kind::zero;
  bool negative = false;
};

constexpr Wide bit(int position) { return Wide{1} << position; }
constexpr Wide low_bits(Wide value, int count) { return value & (bit(count) - 1); }

// The value integer x 2^exponent, for an integer other than zero.
constexpr Binary normalized(std::uint64_t integer, int exponent, bool negative) {
  const int zeros = std::countl_zero(integer);
  return {Wide{integer << zeros} << 64, exponent + 64 - zeros, Kind::finite, negative};
}

constexpr Binary normalized(Wide integer, int exponent, bool negative) {
  if (high_half(integer) == 0) return normalized(low_half(integer), exponent, negative);
  const int zeros = std::countl_zero(high_half(integer));
  return {integer << zeros, exponent + 128 - zeros, Kind::finite, negative};
}

// The first `count` bits of the fraction as a rounded integer, which a carry makes 2^count.
[[gnu::always_inline]] constexpr Wide leading_bits(const Binary& x, int count, Rounding mode) {
  if (count < 0) return round_halves({0, true}, x.negative, mode);
  return round_halves({x.fraction >> (127 - count), x.fraction << count << 1 != 0}, x.negative, mode);
}

template <std::size_t Size>
Wide load(const void* from) {
  Wide bits = 0;
  std::memcpy(&bits, from, Size);
  return bits;
}

template <std::size_t Size>
void store(void* to, Wide bits) {
  std::memcpy(to, &bits, Size);
}

// `Precision` counts the hidden bit.
template <std::size_t Size, int Precision>
struct Ieee {
  static constexpr std::size_t size = Size;
  static constexpr int precision = Precision;
  static constexpr int max_exponent = 1 << (8 * Size - Precision - 1);
  static constexpr int min_exponent = 3 - max_exponent;
  static constexpr Wide sign_bit = bit(8 * Size - 1);
  static constexpr Wide smallest_normal = bit(Precision - 1);
  static constexpr Wide infinity = sign_bit - smallest_normal;
  static constexpr Wide quiet_bit = bit(Precision - 2);

  static constexpr Wide sign(bool negative) { return Wide{negative} << (8 * Size - 1); }

  [[gnu::always_inline]] static constexpr Binary unpack(Wide bits) {
    const bool negative = bits & sign_bit;
    const Wide stored = low_bits(bits, Precision - 1);
    const int biased = static_cast<int>((bits & infinity) >> (Precision - 1));
    if ((bits & infinity) == infinity) return {0, 0, stored == 0 ? Kind::infinite : Kind::invalid, negative};
    if (biased != 0) {
      return {(stored | smallest_normal) << (128 - Precision), biased + min_exponent - 1, Kind::finite,
              negative};
    }
    if (stored == 0) return {0, 0, Kind::zero, negative};
    return normalized(stored, min_exponent - Precision, negative);
  }

  // The bits of a finite value without its sign; `infinity` if it overflows, whatever the mode. The hidden
  // bit and any carry add themselves to the exponent field.
  [[gnu::always_inline]] static constexpr Wide pack_magnitude(const Binary& x, Rounding mode) {
    if (x.exponent > max_exponent) return infinity;
    if (x.exponent < min_exponent) return leading_bits(x, Precision - (min_exponent - x.exponent), mode);
    return static_cast<unsigned>(x.exponent - min_exponent) * smallest_normal +
           leading_bits(x, Precision, mode);
  }
};

using Single = Ieee<4, 24>;
using Double = Ieee<8, 53>;
using Quadruple = Ieee<16, 113>;

}  // namespace qarnel::cvt
