// Statements on internal files as one-liners. The file is the first of the items:
//
//   InternalUnit().read("(I3)", Items().text(" 42").variable(number));
#pragma once

#include "support/unit.h"

namespace qarnel::testing {

// Lets the inherited transfer code of Unit run statements on internal files, whose entry points
// take no unit number. Each method passes an adapter that has the parameters Unit supplies and
// drops the number before it calls the entry. The read and write here hide those of Unit.
class InternalUnit : public Unit {
 public:
  explicit InternalUnit(for_stmt_flags more_flags = 0) : Unit(FOR_UNIT_INTERNAL, more_flags) {}

  int read(std::string_view format, const Items& items) {
    return formatted(with_format<for_read_int_fmt>, format, items);
  }
  int write(std::string_view format, const Items& items) {
    return formatted(with_format<for_write_int_fmt>, format, items);
  }
  int read_list(const Items& items) { return transfer(list_directed<for_read_int_lis>, items); }
  int write_list(const Items& items) { return transfer(list_directed<for_write_int_lis>, items); }

 private:
  // The entry is a template argument, so each instance is a plain function whose address can be
  // passed on.
  template <auto Entry>
  static int with_format(for_io_state* block, std::int32_t, for_stmt_flags word, const void* codes,
                         const void* args, const void* format, const void* options, const void* values) {
    return Entry(block, word, codes, args, format, options, values);
  }

  // List-directed entries take no format, hence a second adapter.
  template <auto Entry>
  static int list_directed(for_io_state* block, std::int32_t, for_stmt_flags word, const void* codes,
                           const void* args, const void* options, const void* values) {
    return Entry(block, word, codes, args, options, values);
  }
};

}  // namespace qarnel::testing
