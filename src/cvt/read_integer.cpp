// I, B, O and Z input.
#include <algorithm>
#include <bit>
#include <limits>

#include "cvt/digits.h"
#include "cvt/text.h"

namespace qarnel::cvt {
namespace {

// Turns digits into 64-bit integers or into bytes. For integers, accumulate runs forward through
// the text, and read_unsigned and read_signed wrap it. read_bytes runs backward, because the last
// digit belongs to the first byte. Both loops must test for `skipped` before they compare with the
// radix, as it lies above not_a_digit.
constexpr unsigned skipped = not_a_digit + 1;

// A digit's value, `skipped` or `not_a_digit`.
unsigned classify(char c, std::uint32_t options) {
  const auto skipped_with = [&](std::uint32_t option) { return options & option ? skipped : not_a_digit; };
  switch (c) {
    // Zeros win over skipping if both options are set: "1 2" is then 102 in decimal, and 12 with
    // cvt_skip_blanks alone.
    case ' ': return options & cvt_blanks_are_zeros ? 0 : skipped_with(cvt_skip_blanks);
    case '\t': return skipped_with(cvt_skip_tabs);
    case '_': return skipped_with(cvt_skip_underscores);
    default: return digit_value(c);
  }
}

// A tab that may not be skipped stays, and is refused as a digit.
std::string_view without_leading_blanks(std::string_view text, std::uint32_t options) {
  while (!text.empty() && (text[0] == ' ' || (text[0] == '\t' && (options & cvt_skip_tabs)))) {
    text.remove_prefix(1);
  }
  return text;
}

[[gnu::always_inline]] inline Status accumulate(std::string_view text, unsigned radix, std::uint32_t options,
                                                std::uint64_t& value) {
  std::uint64_t sum = 0;
  for (const char c : without_leading_blanks(text, options)) {
    unsigned digit = static_cast<unsigned char>(c - '0');
    if (digit > 9) digit = classify(c, options);
    if (digit == skipped) continue;
    if (digit >= radix) return cvt_bad_character;
    if (__builtin_mul_overflow(sum, radix, &sum) || __builtin_add_overflow(sum, digit, &sum))
      return cvt_too_large;
  }
  // Stored only on success, so the zero set by the caller survives a failure.
  value = sum;
  return cvt_ok;
}

}  // namespace

Status read_unsigned(std::string_view text, int radix, std::uint32_t options, std::uint64_t& value) {
  value = 0;
  return accumulate(text, radix, options, value);
}

Status read_signed(std::string_view text, std::uint32_t options, std::int64_t& value) {
  value = 0;
  text = without_leading_blanks(text, options);
  if (text.empty()) return cvt_ok;
  const bool negative = text[0] == '-';
  // A sign alone reads as zero. Blanks may follow the sign, since accumulate drops leading blanks
  // again.
  text.remove_prefix(negative | (text[0] == '+'));
  std::uint64_t magnitude = 0;
  if (Status status = accumulate(text, 10, options, magnitude); status != cvt_ok) return status;
  // A minus sign allows one more, 9223372036854775808. Negating it while still unsigned avoids a
  // signed overflow.
  if (magnitude > std::uint64_t{std::numeric_limits<std::int64_t>::max()} + negative) return cvt_too_large;
  value = static_cast<std::int64_t>(negative ? -magnitude : magnitude);
  return cvt_ok;
}

Status read_bytes(std::string_view text, int radix, std::uint32_t options, std::span<std::byte> bytes) {
  std::ranges::fill(bytes, std::byte{0});
  const std::string_view rest = without_leading_blanks(text, options);
  if (rest.empty()) return cvt_ok;
  // Refused before any byte is stored; the loop would reach this tab only after the digits behind
  // it.
  if (rest[0] == '\t') return cvt_bad_character;

  // Zeros beyond the last byte are dropped.
  auto store = [&, index = std::size_t{0}](unsigned bits) mutable {
    const auto byte = static_cast<std::byte>(bits);
    if (index == bytes.size()) return byte == std::byte{0};
    bytes[index++] = byte;
    return true;
  };
  unsigned pending = 0;
  int pending_bits = 0;
  // Covers all of `text`, not `rest`, so leading blanks too count as zeros, are skipped or are
  // refused, as the options say.
  for (auto c = text.rbegin(); c != text.rend(); ++c) {
    const unsigned digit = classify(*c, options);
    if (digit == skipped) continue;
    if (digit >= static_cast<unsigned>(radix)) return cvt_bad_character;
    pending |= digit << pending_bits;
    pending_bits += std::countr_zero<unsigned>(radix);
    if (pending_bits < 8) continue;
    // An octal digit can straddle two bytes. For "777", `pending` reaches 511 with 9 bits: 0xFF is
    // stored, and the 1 left over goes into the next byte.
    if (!store(pending)) return cvt_too_large;
    pending >>= 8;
    pending_bits -= 8;
  }
  return store(pending) ? cvt_ok : cvt_too_large;
}

}  // namespace qarnel::cvt
