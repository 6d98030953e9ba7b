// Quads at every binary exponent, against themselves: what one rounding direction writes with all the
// digits a quad needs, the other direction reads back. This runs in the product's own build too.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cvt/text.h"

namespace qarnel::cvt {
namespace {

using Bits = unsigned __int128;

constexpr int stored_bits = 112;
constexpr Bits sign_bit = Bits{1} << 127, least_normal = Bits{1} << stored_bits;
constexpr std::uint32_t nearest = 0, toward_zero = cvt_round_zero, down = cvt_round_down, up = cvt_round_up,
                        ties_away = cvt_round_ties_away;

// Every exponent with a fraction of its own, and the least and the largest magnitudes.
std::vector<Bits> every_exponent() {
  constexpr int exponents = 0x7FFF;
  std::mt19937_64 random(1);
  std::vector<Bits> values{1, exponents * least_normal - 1};
  for (int biased = 0; biased < exponents; ++biased) {
    const Bits fraction = (Bits{random()} << 64 | random()) % least_normal;
    values.push_back((random() & 1 ? sign_bit : 0) | biased * least_normal | fraction | (biased == 0));
  }
  return values;
}

TEST(Quads, EveryExponentComesBackInEveryMode) {
  constexpr int width = 45, digits = 35;
  for (const Bits bits : every_exponent()) {
    const bool negative = bits & sign_bit;
    const struct {
      std::uint32_t written, read;
    } pairs[] = {{nearest, nearest},
                 {ties_away, ties_away},
                 {down, up},
                 {up, down},
                 {toward_zero, negative ? down : up}};
    for (const auto& [written, read] : pairs) {
      char field[width];
      ASSERT_EQ(
          write_real(&bits, sizeof bits, {cvt_form_es | written | cvt_extended, 0, width, digits}, field),
          cvt_ok);
      Bits back = 0;
      ASSERT_EQ(read_real({field, sizeof field}, {read | cvt_extended}, &back, sizeof back), cvt_ok);
      ASSERT_TRUE(back == bits) << std::string(field, sizeof field) << " with modes " << written << ", "
                                << read;
    }
  }
}

}  // namespace
}  // namespace qarnel::cvt
