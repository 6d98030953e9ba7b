// Long natural numbers, with just the operations that exact scaling by a power of ten needs.
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

#include "cvt/digits.h"

namespace qarnel::cvt {

class Natural {
 public:
  constexpr explicit Natural(Wide value) {
    for (; value != 0; value >>= 64) push(low_half(value));
  }

  // Most of the limbs are never set, and copying them would cost more than the arithmetic.
  Natural(const Natural&) = delete;
  Natural& operator=(const Natural&) = delete;

  constexpr int bit_width() const {
    return size_ == 0 ? 0 : 64 * size_ - std::countl_zero(limbs_[size_ - 1]);
  }

  // The 128 bits from `position` up.
  constexpr Wide bits_from(int position) const {
    const int index = position / 64, offset = position % 64;
    const Wide upper = Wide{limb(index + 2)} << 64 | limb(index + 1);
    return upper << (64 - offset) | limb(index) >> offset;
  }

  constexpr bool any_bit_below(int position) const {
    const int index = position / 64;
    for (int i = 0; i < std::min(index, size_); ++i) {
      if (limbs_[i] != 0) return true;
    }
    return (limb(index) & ((std::uint64_t{1} << position % 64) - 1)) != 0;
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
  // The longest number met is 128 bits times 5^5023, for 57 digits at the bottom of the quad range.
  static constexpr int capacity = 192;

  constexpr std::uint64_t limb(int index) const { return index < size_ ? limbs_[index] : 0; }

  constexpr void push(std::uint64_t top) {
    assert(size_ < capacity);
    limbs_[size_++] = top;
  }

  int size_ = 0;
  std::uint64_t limbs_[capacity];
};

}  // namespace qarnel::cvt
