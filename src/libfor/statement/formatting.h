// What formatted READ and WRITE have in common: the format, the modes of editing, and internal files.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "libfor/format/compiler.h"
#include "libfor/format/edit.h"
#include "libfor/format/interpreter.h"
#include "libfor/statement/transfer.h"

namespace qarnel {

// Once the unit is connected.
inline EditContext edit_context_of(const Statement& statement) {
  const Style style = style_of(statement);
  return {.modes = modes_of(statement),
          .standard_style = style.standard_style,
          .second_layout = style.second_layout,
          .signed_zero = style.signed_zero,
          .true_is_one = style.true_is_one,
          .reinterpret_types = statement.has(FOR_FLAG_REINTERPRET_TYPES)};
}

// Starts `interpreter` on the format argument. A text is compiled into `storage`.
Error start_format(const Statement& statement, const void* format, CompiledFormat& storage,
                   FormatInterpreter& interpreter);

// Takes the value of ADVANCE= from the items, if the flag word says that it is there.
Error take_advance(const Statement& statement, ItemStream& items, bool& advancing);

// A character variable or array, or the buffer of ENCODE and DECODE: records of one length.
struct InternalFile {
  std::span<char> record(std::size_t index) const;

  char* address = nullptr;
  Vector<for_item_dimension, 1> dimensions;  // of an array section; else the records lie side by side
  std::size_t record_length = 0;
  std::size_t record_count = 0;
  bool encoded = false;  // ENCODE or DECODE
};

// The file is the first of the items.
Error take_internal_file(ItemStream& items, InternalFile& file);

}  // namespace qarnel
