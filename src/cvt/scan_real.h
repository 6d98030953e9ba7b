// The syntax of a real input field. It is read in one pass with bounded memory, however long it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "cvt/binary.h"
#include "cvt/text.h"

namespace qarnel::cvt {

// The significant digits of a number: as many as fit one word, then a few more, then only their count.
struct Significand {
  static constexpr int head_digits = 19;
  static constexpr int tail_capacity = 38;

  std::uint64_t head = 0;
  std::int64_t later_digits = 0;
  bool sticky = false;  // a digit beyond the tail is not zero
  std::uint8_t tail[tail_capacity];
};

// A finite number is its significand times 10^exponent, or times 2^exponent if it is hexadecimal.
struct ScannedReal {
  Significand significand;
  std::int64_t exponent = 0;
  Kind kind = Kind::zero;
  bool negative = false;
  bool hexadecimal = false;
  bool valid = true;
};

// Text that is not valid is +0, unless it starts with a whole word for NaN or infinity.
void scan_real(std::string_view text, const RealEdit& edit, ScannedReal& number);

}  // namespace qarnel::cvt
