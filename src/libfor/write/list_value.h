// The text of single values in list-directed and namelist output. A number in its full width is just
// for__format_output_item() with a list_edit().
#pragma once

#include <cstddef>
#include <string_view>

#include "libfor/format/data_edit.h"
#include "libfor/statement/formatting.h"

namespace qarnel {

// Once the unit is connected.
EditContext list_context_of(const Statement& statement);

// A number, a logical value or one part of a complex number, without the blanks of its field.
class BareValue {
 public:
  // The errors are 61, and 63, which leaves stars as the text.
  Error edit(const Value& value, const EditContext& context);

  std::string_view text() const { return {field_, size_}; }

 private:
  char field_[64];
  std::size_t size_ = 0;
};

// The character that DELIM= names, or 0 for none.
constexpr char delimiter_of(Delim delim) {
  return delim == Delim::apostrophe ? '\'' : delim == Delim::quote ? '"' : '\0';
}

// Sets `constant` to the text between two delimiters, with those inside it doubled. The error is 41.
Error delimit(std::string_view text, char delimiter, FieldScratch& constant);

}  // namespace qarnel
