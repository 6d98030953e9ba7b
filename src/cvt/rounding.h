// The five ways to round, for decimal digits and for bits alike.
#pragma once

#include <cstdint>

#include "cvt/digits.h"
#include "qarnel/cvt.h"

namespace qarnel::cvt {

// Each value is its mode's truth table. Bit (8 negative + 4 sticky + 2 odd + half) says whether the
// magnitude goes up, `half` being the first bit that is cut off and `sticky` any after it.
enum class Rounding : std::uint16_t {
  ties_even = 0xA8A8,
  ties_away = 0xAAAA,
  toward_zero = 0x0000,
  down = 0xFA00,
  up = 0x00FA,
};

// The integer part of a magnitude, and whether it had a fraction.
struct Truncated {
  Wide value;
  bool inexact;
};

// Rounds a magnitude to an integer, given the truncation of its double.
constexpr Wide round_halves(Truncated halves, bool negative, Rounding mode) {
  const unsigned index = 8 * negative + 4 * halves.inexact + (low_half(halves.value) & 3);
  return (halves.value >> 1) + (static_cast<unsigned>(mode) >> index & 1);
}

// The rounding field of a flag word.
constexpr unsigned rounding_field(std::uint32_t flags) { return flags / cvt_round_zero % 8; }

inline constexpr Rounding rounding_by_field[] = {
    Rounding::ties_even, Rounding::toward_zero, Rounding::down,      Rounding::down,
    Rounding::up,        Rounding::up,          Rounding::ties_away, Rounding::ties_away,
};

}  // namespace qarnel::cvt
