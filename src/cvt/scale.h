// The one step that both directions share: the integer part of x 10^tens 2^twos, and whether it is exact.
// Two multiplications nearly always settle it for a single or a double, and a few more for a quad; long
// arithmetic does the rest.
#pragma once

#include <array>
#include <cstdlib>

#include "cvt/binary.h"
#include "cvt/natural.h"

namespace qarnel::cvt {

// The table covers what doubles need. An entry is the first 128 bits of 10^n, truncated.
inline constexpr int max_table_power = 350;
extern const std::array<Wide, 2 * max_table_power + 1> power_fractions;

constexpr bool in_table(int n) { return n >= -max_table_power && n <= max_table_power; }
constexpr bool exact_in_table(int n) { return n >= 0 && n <= 55; }

inline Binary table_power(int n) {
  return {power_fractions[n + max_table_power], log2_of_power_of_ten(n) + 1, Kind::finite};
}

// The result must fit 128 bits. These take any case, and the first uses up `n`.
Truncated scale_exactly(Natural& n, int tens, int twos);
Truncated scale_exactly(Wide n, int tens, int twos);

[[gnu::always_inline]] inline Truncated scale(const Binary& x, int tens, int twos) {
  if (low_half(x.fraction) == 0 && in_table(tens)) [[likely]] {
    const Binary power = table_power(tens);
    const Wide lower = Wide{high_half(x.fraction)} * low_half(power.fraction);
    const Wide upper = Wide{high_half(x.fraction)} * high_half(power.fraction) + high_half(lower);
    const int kept = x.exponent + power.exponent + twos;
    if (kept > 0 && kept < 128) [[likely]] {
      const Wide value = upper >> (128 - kept);
      if (exact_in_table(tens)) return {value, (upper << kept | low_half(lower)) != 0};
      // A truncated power leaves `upper` short by more than nothing and less than two.
      if ((upper + 1) << kept != 0) [[likely]]
        return {value, true};
    }
  }
  return scale_exactly(x.fraction, tens, twos + x.exponent - 128);
}

}  // namespace qarnel::cvt
