// Long natural numbers, with just the operations that exact scaling by a power of ten needs.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>
#include <span>

#include "cvt/digits.h"

namespace qarnel::cvt {

// Numbers in limbs, the least significant first.
using Limbs = std::span<const std::uint64_t>;

constexpr std::uint64_t limb(Limbs limbs, int index) { return index < std::ssize(limbs) ? limbs[index] : 0; }

// The 128 bits from `position` up.
constexpr Wide bits_from(Limbs limbs, int position) {
  const int index = position / 64, offset = position % 64;
  const Wide upper = Wide{limb(limbs, index + 2)} << 64 | limb(limbs, index + 1);
  return upper << (64 - offset) | limb(limbs, index) >> offset;
}

constexpr bool any_bit_below(Limbs limbs, int position) {
  const int index = position / 64;
  for (int i = 0; i < std::min<int>(index, std::ssize(limbs)); ++i) {
    if (limbs[i] != 0) return true;
  }
  return (limb(limbs, index) & ((std::uint64_t{1} << position % 64) - 1)) != 0;
}

constexpr int bit_width(Limbs limbs) {
  for (int i = static_cast<int>(std::ssize(limbs)) - 1; i >= 0; --i) {
    if (limbs[i] != 0) return 64 * i + static_cast<int>(std::bit_width(limbs[i]));
  }
  return 0;
}

class Natural {
 public:
  constexpr explicit Natural(Wide value) {
    for (; value != 0; value >>= 64) push(low_half(value));
  }

  // Most of the limbs are never set, and copying them would cost more than the arithmetic.
  Natural(const Natural&) = delete;
  Natural& operator=(const Natural&) = delete;

  constexpr Limbs limbs() const { return {limbs_, static_cast<std::size_t>(size_)}; }

  constexpr int bit_width() const { return cvt::bit_width(limbs()); }

  // The 128 bits from `position` up.
  constexpr Wide bits_from(int position) const { return cvt::bits_from(limbs(), position); }

  constexpr bool any_bit_below(int position) const { return cvt::any_bit_below(limbs(), position); }

  // No number keeps a zero limb at its top, so the longer one is the larger.
  friend constexpr std::strong_ordering operator<=>(const Natural& left, const Natural& right) {
    if (left.size_ != right.size_) return left.size_ <=> right.size_;
    for (int i = left.size_ - 1; i >= 0; --i) {
      if (left.limbs_[i] != right.limbs_[i]) return left.limbs_[i] <=> right.limbs_[i];
    }
    return std::strong_ordering::equal;
  }

  constexpr void multiply_add(std::uint64_t factor, std::uint64_t carry) {
    for (int i = 0; i < size_; ++i) {
      const Wide product = Wide{limbs_[i]} * factor + carry;
      limbs_[i] = low_half(product);
      carry = high_half(product);
    }
    if (carry != 0) push(carry);
  }

  // Returns the remainder.
  constexpr std::uint64_t divide(std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const Wide dividend = Wide{remainder} << 64 | limbs_[i];
      limbs_[i] = low_half(dividend / divisor);
      remainder = low_half(dividend) - limbs_[i] * divisor;
    }
    if (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    return remainder;
  }

  constexpr void shift_left(int count) {
    multiply_add(std::uint64_t{1} << count % 64, 0);
    const int whole_limbs = count / 64;
    assert(size_ + whole_limbs <= capacity);
    size_ += whole_limbs;
    for (int i = size_ - 1; i >= 0; --i) limbs_[i] = i >= whole_limbs ? limbs_[i - whole_limbs] : 0;
  }

 private:
  // The longest number met, of 12138 bits, makes the quad's powers of ten down to 10^-5120.
  static constexpr int capacity = 192;

  constexpr void push(std::uint64_t top) {
    assert(size_ < capacity);
    limbs_[size_++] = top;
  }

  int size_ = 0;
  std::uint64_t limbs_[capacity];
};

}  // namespace qarnel::cvt
