// I, B, O and Z output.
#include <algorithm>
#include <bit>

#include "cvt/digits.h"
#include "cvt/field.h"

namespace qarnel::cvt {
namespace {

constexpr char no_sign = ' ';

// The general layout: blanks, the sign, zeros up to `min_digits`, the digits.
Status lay_out(std::string_view digits, char sign, int min_digits, std::span<char> field) {
  if (field.empty()) return cvt_ok;
  const std::size_t shown = std::max<std::size_t>(digits.size(), std::max(min_digits, 0));
  if (shown + (sign != no_sign) > field.size()) return fill_with_stars(field);
  justify_right(digits, field);
  char* const first = field.data() + field.size() - shown;
  fill(first, '0', shown - digits.size());
  if (sign != no_sign) first[-1] = sign;
  return cvt_ok;
}

[[gnu::noinline]] Status write_any_decimal(std::uint64_t value, char sign, int min_digits,
                                           std::span<char> field) {
  char buffer[24];
  const int count = count_digits(value);
  write_digits_before(std::end(buffer), value, count);
  return lay_out({std::end(buffer) - count, std::end(buffer)}, sign, min_digits, field);
}

// An ordinary field is made in two registers, so that no branch depends on the length or the sign of the
// value. A window on `mask` turns the unwanted zeros into blanks.
[[gnu::always_inline]] inline Status write_decimal(std::uint64_t value, char sign, int min_digits,
                                                   std::span<char> field) {
  static constexpr std::array<char, 32> mask = [] {
    std::array<char, 32> made{};
    std::fill_n(made.begin(), 16, '0' ^ ' ');
    return made;
  }();
  const std::size_t width = field.size(), shown = std::max(count_digits(value), min_digits);
  if (shown >= width || width > 16) return write_any_decimal(value, sign, min_digits, field);

  const std::uint64_t right = eight_digits(value % ten_to_8) ^ get_eight(&mask[shown + 8]);
  if (width > 8) {
    const std::uint64_t left =
        eight_digits(static_cast<std::uint32_t>(value / ten_to_8)) ^ get_eight(&mask[shown]);
    put_eight(field.data(), left >> 8 * (16 - width));
    put_eight(&field[width - 8], right);
  } else {
    const auto text = std::bit_cast<std::array<char, 8>>(right);
    copy(field.data(), &text[8 - width], width);
  }
  field[width - shown - 1] = sign;
  return cvt_ok;
}

// The bits from `position` on, of which at least eight are good.
unsigned bits_at(std::span<const std::byte> bytes, std::size_t position) {
  const std::size_t index = position / 8;
  const unsigned next = index + 1 < bytes.size() ? std::to_integer<unsigned>(bytes[index + 1]) : 0;
  return (std::to_integer<unsigned>(bytes[index]) | next << 8) >> position % 8;
}

std::size_t significant_bits(std::span<const std::byte> bytes) {
  std::size_t size = bytes.size();
  while (size > 0 && bytes[size - 1] == std::byte{0}) --size;
  return size == 0 ? 0 : 8 * (size - 1) + std::bit_width(std::to_integer<unsigned>(bytes[size - 1]));
}

}  // namespace

Status write_signed(std::int64_t value, int min_digits, bool plus_sign, std::span<char> field) {
  const auto bits = static_cast<std::uint64_t>(value);
  // Iw.0 of zero is all blanks, whatever the sign mode.
  const char signs[] = {plus_sign && (value != 0 || min_digits != 0) ? '+' : no_sign, '-'};
  return write_decimal(value < 0 ? -bits : bits, signs[value < 0], min_digits, field);
}

Status write_unsigned(std::uint64_t value, int radix, int min_digits, std::span<char> field) {
  if (radix == 10) return write_decimal(value, no_sign, min_digits, field);
  char buffer[64];
  char* first = std::end(buffer);
  for (; value != 0; value /= radix) *--first = upper_case_digits[value % radix];
  return lay_out({first, std::end(buffer)}, no_sign, min_digits, field);
}

Status write_bytes(std::span<const std::byte> bytes, int radix, int min_digits, std::span<char> field) {
  if (field.empty()) return cvt_ok;
  const unsigned digit_bits = std::countr_zero<unsigned>(radix);
  const std::size_t count = (significant_bits(bytes) + digit_bits - 1) / digit_bits;
  if (count > field.size()) return fill_with_stars(field);
  // Unlike Iw.m, these forms give as many of the leading zeros as there is room for.
  const std::size_t shown = std::clamp<std::size_t>(std::max(min_digits, 0), count, field.size());
  char* const end = field.data() + field.size();
  fill_with_blanks(field);
  fill(end - shown, '0', shown);
  for (std::size_t i = 0; i < count; ++i) {
    *(end - 1 - i) = upper_case_digits[bits_at(bytes, i * digit_bits) & (radix - 1)];
  }
  return cvt_ok;
}

}  // namespace qarnel::cvt
