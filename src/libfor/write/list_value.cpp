#include "libfor/write/list_value.h"

#include <algorithm>

namespace qarnel {

EditContext list_context_of(const Statement& statement) {
  EditContext context = edit_context_of(statement);
  context.scale = 1;
  context.list_directed = true;
  context.no_leading_blanks = statement.has(FOR_FLAG_NO_LEADING_BLANKS);
  context.reinterpret_types = false;
  return context;
}

Error BareValue::edit(const Value& value, const EditContext& context) {
  Edit layout = list_edit(value.type_code, context.second_layout);
  layout.left_justified = true;
  // The text has no field to fit, and the layout of FOR_TYPE_COMPLEX8_ALT leaves no room for the sign of a
  // part with a three-digit exponent. One column more changes no other text than those stars.
  ++layout.width;
  const Error error = for__format_output_item(value, layout, context, field_);
  if (failed(error) && error != Error::output_conversion) return error;
  size_ = std::find(field_, field_ + layout.width, ' ') - field_;
  return error;
}

Error delimit(std::string_view text, char delimiter, FieldScratch& constant) {
  if (Error e = constant.resize(text.size() + std::ranges::count(text, delimiter) + 2); failed(e)) return e;
  char* next = constant.data();
  *next++ = delimiter;
  for (const char c : text) {
    *next++ = c;
    if (c == delimiter) *next++ = c;
  }
  *next = delimiter;
  return Error::none;
}

}  // namespace qarnel
