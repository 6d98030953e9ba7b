/*
 * Reduces an array descriptor to a short list of rows and copies its elements to or from a block
 * that holds them back to back. The constructor folds dimensions together where their strides line
 * up, copy folds a gapless innermost row into the element itself, and with_mover then picks the
 * move for that length once, outside the loops. A nonpositive extent leaves depth_ at 0, which
 * copy and for_each_row take as nothing to do.
 */
#include "intrinsics/array_walk.h"

#include <algorithm>
#include <cstring>

#include "qarnel/memory.h"

namespace qarnel {
namespace {

// A scalar has no dimensions, so it is not empty: it holds one element.
bool is_empty(const for_array_descriptor& array) {
  return std::ranges::any_of(dimensions(array), [](const for_array_dimension& d) { return d.extent <= 0; });
}

// Data flows toward the packed block unless that is const.
void transfer(std::byte* packed, std::byte* element, std::size_t length) {
  std::memcpy(packed, element, length);
}
void transfer(const std::byte* packed, std::byte* element, std::size_t length) {
  std::memcpy(element, packed, length);
}

// Calls use(mover) with the fastest way to move one element of this length. A call of memcpy costs more
// than a short element does, so those go as one move of fixed width, or as two that overlap.
template <std::size_t Width = 1, class Use>
void with_mover(std::size_t length, Use use) {
  // The length must be at least 1, or the tail below would wrap. Doubling the width passes
  // `widest` only for lengths of 64 and up, which go to memcpy.
  constexpr std::size_t widest = 32;
  if constexpr (Width > widest) {
    use([length](auto* packed, std::byte* element) { transfer(packed, element, length); });
  } else if (length == Width) {
    use([](auto* packed, std::byte* element) { transfer(packed, element, Width); });
  } else if (length < 2 * Width) {
    // For 13 bytes the width is 8 and the tail 5, so the moves cover bytes 0 to 7 and 5 to 12.
    use([tail = length - Width](auto* packed, std::byte* element) {
      transfer(packed, element, Width);
      transfer(packed + tail, element + tail, Width);
    });
  } else {
    with_mover<2 * Width>(length, use);
  }
}

}  // namespace

Walk::Walk(const for_array_descriptor& array)
    : base_(static_cast<std::byte*>(array.base)), element_length_(array.element_length) {
  if (is_empty(array)) return;
  // This row of one element serves a scalar, and gives the loop a last row to look at. The first
  // extent other than 1 replaces it, so the rows never outnumber the dimensions of an array.
  rows_[depth_++] = {1, element_length_};
  for (const for_array_dimension& dimension : dimensions(array)) {
    if (dimension.extent == 1) continue;
    Row& last = rows_[depth_ - 1];
    if (last.count == 1) {
      last = {dimension.extent, dimension.stride};
    } else if (dimension.stride == wrapping_product(last.count, last.stride)) {
      last.count = wrapping_product(last.count, dimension.extent);
    } else {
      rows_[depth_++] = {dimension.extent, dimension.stride};
    }
  }
}

void Walk::gather(void* packed) const { copy(static_cast<std::byte*>(packed)); }
void Walk::scatter(const void* packed) const { copy(static_cast<const std::byte*>(packed)); }

// For copying, a row without gaps is as good as one long element.
void Walk::merge_adjacent_elements() {
  if (rows_[0].stride != element_length_) return;
  element_length_ *= rows_[0].count;
  if (depth_ == 1) {
    // One row of one long element remains, so the walk still visits it once.
    rows_[0].count = 1;
    return;
  }
  std::shift_left(rows_, rows_ + depth_, 1);
  --depth_;
}

template <class Byte>
void Walk::copy(Byte* packed) const {
  if (depth_ == 0 || element_length_ <= 0) return;
  Walk runs = *this;
  runs.merge_adjacent_elements();
  const std::int64_t length = runs.element_length_;
  with_mover(length, [&](auto move_element) {
    // The visitor keeps its own `packed`, which moves on by a whole row after each visit.
    runs.for_each_row([=](std::byte* first, Row row) mutable {
#pragma GCC unroll 4
      for (std::int64_t i = 0; i < row.count; ++i) move_element(packed + i * length, first + i * row.stride);
      packed += row.count * length;
    });
  });
}

std::optional<std::int64_t> packed_size(const for_array_descriptor& array) {
  // Emptiness is settled first, since large extents could overflow before a zero extent is
  // reached.
  if (array.element_length <= 0 || is_empty(array)) return 0;
  std::int64_t size = array.element_length;
  for (const for_array_dimension& dimension : dimensions(array)) {
    if (__builtin_mul_overflow(size, dimension.extent, &size)) return std::nullopt;
  }
  return size;
}

void* allocate_packed(const for_array_descriptor& array) {
  const std::optional<std::int64_t> size = packed_size(array);
  void* block = nullptr;
  return size && for__get_vm(std::max<std::int64_t>(*size, 1), 0, &block) == 0 ? block : nullptr;
}

}  // namespace qarnel
