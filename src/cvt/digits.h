// Digits of unsigned integers: counting them, and writing and reading them eight at a time.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qarnel::cvt {

using Wide = unsigned __int128;

constexpr std::uint64_t high_half(Wide value) { return static_cast<std::uint64_t>(value >> 64); }
constexpr std::uint64_t low_half(Wide value) { return static_cast<std::uint64_t>(value); }

template <class Integer, std::size_t Count>
constexpr std::array<Integer, Count> powers_of(unsigned base) {
  std::array<Integer, Count> powers{1};
  for (std::size_t i = 1; i < Count; ++i) powers[i] = powers[i - 1] * base;
  return powers;
}

inline constexpr auto powers_of_ten = powers_of<Wide, 39>(10);
inline constexpr std::uint32_t ten_to_8 = 100'000'000;

// floor(n log10(2)) and floor(n log2(10)), for any exponent of a quad.
constexpr int log10_of_power_of_two(int n) {
  return static_cast<int>((n * std::int64_t{1'292'913'986}) >> 32);
}
constexpr int log2_of_power_of_ten(int n) {
  return static_cast<int>((n * std::int64_t{14'267'572'527}) >> 32);
}

// Zero has no digits.
constexpr int count_digits(std::uint64_t value) {
  const int at_least = log10_of_power_of_two(static_cast<int>(std::bit_width(value | 1)));
  return at_least + (value >= low_half(powers_of_ten[at_least]));
}

inline constexpr char upper_case_digits[] = "0123456789ABCDEF";
inline constexpr char lower_case_digits[] = "0123456789abcdef";
inline constexpr unsigned not_a_digit = 16;

constexpr char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr unsigned digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = to_lower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : not_a_digit;
}

constexpr std::uint64_t in_every_byte(std::uint8_t byte) {
  return byte * std::uint64_t{0x0101'0101'0101'0101};
}

// The text of a value below 10^8, with leading zeros. Each step halves every lane of the word at once:
// 10486 and 103 are the reciprocals of 100 and 10, close enough for what a lane can hold.
constexpr std::uint64_t eight_digits(std::uint32_t value) {
  const std::uint64_t fours = value / 10'000 | std::uint64_t{value % 10'000} << 32;
  const std::uint64_t hundreds = (fours * 10'486 >> 20) & 0x0000'007F'0000'007F;
  const std::uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
  const std::uint64_t tens = (twos * 103 >> 10) & 0x000F'000F'000F'000F;
  return tens | (twos - tens * 10) << 8 | in_every_byte('0');
}

inline void put_eight(char* to, std::uint64_t text) { std::memcpy(to, &text, sizeof text); }

inline std::uint64_t get_eight(const char* from) {
  std::uint64_t text = 0;
  std::memcpy(&text, from, sizeof text);
  return text;
}

// Writes a value of `count` digits before `end`, and leading zeros up to a multiple of eight.
inline void write_digits_before(char* end, std::uint64_t value, int count) {
  for (; count > 8; count -= 8, end -= 8, value /= ten_to_8) {
    put_eight(end - 8, eight_digits(value % ten_to_8));
  }
  put_eight(end - 8, eight_digits(static_cast<std::uint32_t>(value)));
}

// Fails unless all eight characters are decimal digits.
inline bool read_eight_digits(const char* from, std::uint64_t& value) {
  const std::uint64_t text = get_eight(from);
  const std::uint64_t ones = text - in_every_byte('0');
  if ((ones | (text + in_every_byte(0x7F - '9'))) & in_every_byte(0x80)) return false;
  const std::uint64_t twos = (ones * 10 + (ones >> 8)) & 0x00FF'00FF'00FF'00FF;
  const std::uint64_t fours = (twos * 100 + (twos >> 16)) & 0x0000'FFFF'0000'FFFF;
  value = static_cast<std::uint32_t>(fours * 10'000 + (fours >> 32));
  return true;
}

}  // namespace qarnel::cvt
