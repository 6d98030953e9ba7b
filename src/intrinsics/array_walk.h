// Visits the elements of a described array in array element order, in as few rows as its strides allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "qarnel/descriptor.h"

namespace qarnel {

// Evenly spaced elements.
struct Row {
  std::int64_t count;
  std::int64_t stride;
};

// A row of rows of ... of elements, innermost first.
class Walk {
 public:
  // The rank must be 0 to FOR_MAX_RANK.
  explicit Walk(const for_array_descriptor& array);

  // Calls visit(address of its first element, row) for each innermost row.
  template <class Visit>
  void for_each_row(Visit visit) const {
    if (depth_ == 0) return;
    std::int64_t position[FOR_MAX_RANK] = {};
    for (std::byte* first = base_;;) {
      visit(first, rows_[0]);
      int level = 1;
      for (; level < depth_ && position[level] + 1 == rows_[level].count; ++level) {
        first -= position[level] * rows_[level].stride;
        position[level] = 0;
      }
      if (level == depth_) return;
      ++position[level];
      first += rows_[level].stride;
    }
  }

  // Copies all the elements to or from a block that holds them back to back.
  void gather(void* packed) const;
  void scatter(const void* packed) const;

 private:
  template <class Byte>
  void copy(Byte* packed) const;
  void merge_adjacent_elements();

  std::byte* base_;
  std::int64_t element_length_;
  int depth_ = 0;  // 0 when there is no element
  Row rows_[FOR_MAX_RANK];
};

inline std::span<const for_array_dimension> dimensions(const for_array_descriptor& array) {
  return {array.dimensions, static_cast<std::size_t>(array.rank)};
}

// The bytes that the elements take back to back; nothing when no memory could hold them.
std::optional<std::int64_t> packed_size(const for_array_descriptor& array);

// A block for the packed elements, which for__free_vm releases. Null only when memory is exhausted.
void* allocate_packed(const for_array_descriptor& array);

// For extents and strides, whose product fits unless the descriptor is senseless.
inline std::int64_t wrapping_product(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::int64_t>(a * b);
}

}  // namespace qarnel
