// Shifts and fields of signed integers, defined for every count. Bits outside the kind are zeros.
#pragma once

#include <cstdint>
#include <type_traits>

namespace qarnel {

template <class T>
constexpr int bit_size = 8 * sizeof(T);

template <class T>
constexpr std::make_unsigned_t<T> bits_of(T i) {
  return i;
}

// A negative count arrives as a huge one, and so shifts everything out.
constexpr std::uint64_t shift_left(std::uint64_t bits, std::uint64_t count) {
  return count < 64 ? bits << count : 0;
}
constexpr std::uint64_t shift_right(std::uint64_t bits, std::uint64_t count) {
  return count < 64 ? bits >> count : 0;
}

constexpr std::uint64_t low_bits(std::uint64_t count) { return shift_left(1, count) - 1; }

template <class T>
constexpr T field(T i, std::int64_t pos, std::int64_t len) {
  return shift_right(bits_of(i), pos) & low_bits(len);
}

template <class T>
constexpr T with_bit(T i, std::int64_t pos) {
  return i | shift_left(1, pos);
}

template <class T>
constexpr T without_bit(T i, std::int64_t pos) {
  return i & ~shift_left(1, pos);
}

// To the left, or to the right for a negative shift.
template <class T>
constexpr T shifted(T i, std::int64_t shift) {
  return shift > 0 ? shift_left(bits_of(i), shift) : shift_right(bits_of(i), 0 - bits_of(shift));
}

// Rotates the low `size` bits in the same sense. A size outside the kind changes nothing.
template <class T>
constexpr T rotated(T i, std::int64_t shift, std::int64_t size) {
  if (size <= 0 || size > bit_size<T>) return i;
  if (shift < -size || shift > size) shift %= size;
  const std::int64_t left = shift < 0 ? shift + size : shift;
  const std::uint64_t mask = low_bits(size);
  const std::uint64_t low = i & mask;
  return (i & ~mask) | (shift_left(low, left) & mask) | shift_right(low, size - left);
}

}  // namespace qarnel
