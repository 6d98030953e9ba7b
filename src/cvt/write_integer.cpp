// I, B, O and Z output.
#include <algorithm>
#include <bit>

#include "cvt/digits.h"
#include "cvt/field.h"

namespace qarnel::cvt {
namespace {

constexpr char no_sign = ' ';

// The general layout: blanks, the sign, zeros up to `min_digits`, the digits.
[[gnu::noinline]] Status lay_out(std::string_view digits, char sign, int min_digits, std::span<char> field) {
  if (field.empty()) return cvt_ok;
  const std::size_t shown = std::max<std::size_t>(digits.size(), std::max(min_digits, 0));
  if (shown + (sign != no_sign) > field.size()) return fill_with_stars(field);
  justify_right(digits, field);
  char* const first = field.data() + field.size() - shown;
  fill(first, '0', shown - digits.size());
  if (sign != no_sign) first[-1] = sign;
  return cvt_ok;
}

// An ordinary field is put together in a buffer with moves of one size, so that no branch depends on the
// length or the sign of the value.
[[gnu::always_inline]] inline Status write_decimal(std::uint64_t value, char sign, int min_digits,
                                                   std::span<char> field) {
  constexpr int widest = 32;
  char buffer[2 * widest];
  char* const end = std::end(buffer);
  const int count = count_digits(value);
  const int shown = std::max(count, min_digits);
  const std::size_t length = std::size_t{sign != no_sign} + shown;
  if (length > field.size() || field.size() > widest) {
    write_digits_before(end, value, count);
    return lay_out({end - count, end}, sign, min_digits, field);
  }
  write_digits_before(end, value, static_cast<int>(field.size()));
  std::memset(end - shown - widest, ' ', widest);
  end[-shown - 1] = sign;
  copy(field.data(), end - field.size(), field.size());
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
