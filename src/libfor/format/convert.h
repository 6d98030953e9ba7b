// CONVERT=: unformatted data between its form in memory and its form in a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "libfor/unit/item.h"
#include "libfor/unit/modes.h"
#include "qarnel/cvt.h"

namespace qarnel {

// What one type needs on one unit. A conversion never changes the size of a value.
class Conversion {
 public:
  using Routine = std::int32_t (*)(const void* source, for_cvt_options options, void* result);

  Conversion(int type_code, DataRepresentation representation) {
    if (representation != DataRepresentation{} || kind_of(type_code) == TypeKind::vax_real) {
      choose(type_code, representation);
    }
  }

  // If not, the bytes go as they are, and may be cut anywhere.
  bool needed() const { return reverses_ || encode_; }

  // Of the values that must be converted whole: at most max_value_size, and 1 when nothing is needed().
  std::size_t value_size() const { return size_; }
  static constexpr std::size_t max_value_size = 16;

  // These convert the whole values of a block and copy what is left. `from` and `to` need no alignment,
  // and are either the same or apart. The result is the number of values that the other format cannot hold:
  // each deserves message 95, and the transfer goes on. Such a value is written as that format's mark for
  // it, or its largest magnitude, and is left unconverted when read.
  [[nodiscard]] std::size_t to_file(const char* from, char* to, std::size_t bytes) const;
  [[nodiscard]] std::size_t from_file(const char* from, char* to, std::size_t bytes) const;

 private:
  void choose(int type_code, DataRepresentation representation);
  void reorder(const char* from, char* to, std::size_t bytes) const;

  Routine encode_ = nullptr;
  Routine decode_ = nullptr;
  std::uint8_t size_ = 1;
  bool reverses_ = false;
};

}  // namespace qarnel
