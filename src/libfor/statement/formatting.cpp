/*
 * Prepares what formatted statements need before they transfer data. The format is compiled if it
 * is a text and then given to the interpreter, while ADVANCE= and the internal file are taken from
 * the same item stream that carries the data. Each of those two calls uses up one item, so callers
 * must make them in the order in which the items were passed.
 */
#include "libfor/statement/formatting.h"

#include "libfor/core/text.h"
#include "libfor/unit/keywords.h"

namespace qarnel {

Error start_format(const Statement& statement, const void* format, CompiledFormat& storage,
                   FormatInterpreter& interpreter) {
  if (statement.has(FOR_FLAG_TEXT_FORMAT)) {
    const auto& source = *static_cast<const for_fmt_text*>(format);
    // An explanation is asked for only if the statement has no branch that handles the error.
    const bool explain = !(statement.flags & (FOR_FLAG_ERR | FOR_FLAG_END | FOR_FLAG_EOR));
    if (Error e = for__compile_format({source.text, source.length}, explain, storage); failed(e)) return e;
    // The interpreter now works on storage, which therefore has to outlive it.
    format = storage.data();
  }
  interpreter.start(format, statement.state->format_arguments);
  return Error::none;
}

Error take_advance(const Statement& statement, ItemStream& items, bool& advancing) {
  advancing = true;
  if (!statement.has(FOR_FLAG_ADVANCE)) return Error::none;
  for_item_desc item;
  if (Error e = for__next_item(items, item); failed(e)) return e;
  // Trailing blanks and case do not matter, so "no  " counts as NO. A value that is neither YES
  // nor NO is an error and leaves advancing true.
  const std::string_view value = trim_right(item.text());
  advancing = !equal_ignoring_case(value, "NO");
  return advancing && !equal_ignoring_case(value, "YES") ? Error::invalid_argument : Error::none;
}

// Splits the index into one subscript per dimension, the first varying fastest. With extents 3 and
// 4, index 7 gives 7 % 3 = 1 and 7 / 3 = 2, so the offset is one first stride plus two second
// strides. The index must be below record_count.
std::span<char> InternalFile::record(std::size_t index) const {
  if (dimensions.empty()) return {address + index * record_length, record_length};
  char* element = address;
  for (const for_item_dimension& dimension : dimensions) {
    element += static_cast<std::int64_t>(index % extent(dimension)) * dimension.stride;
    index /= extent(dimension);
  }
  return {element, record_length};
}

Error take_internal_file(ItemStream& items, InternalFile& file) {
  for_item_desc item;
  if (Error e = for__next_item(items, item); failed(e)) return e;
  if (kind_of(item.type_code) == TypeKind::marker) return Error::invalid_argument;

  file.address = item.address;
  file.encoded = item.type_code == FOR_TYPE_INTEGER1;
  // The elements of a section do not lie side by side, so each must be a record of its own.
  const bool has_elements = item.item_class == FOR_CLASS_SIZED_ARRAY || item.is_section();
  // A contiguous one-byte integer array is a single record: 80 elements give one record of 80
  // bytes, not 80 records.
  const bool is_one_buffer = file.encoded && !item.is_section();
  file.record_length = has_elements && !is_one_buffer ? item.element_size : item.byte_length;
  // Ten elements of 20 bytes give 200 / 20 = 10 records. Elements of length zero give no records,
  // which also avoids dividing by zero.
  file.record_count = !has_elements ? 1 : file.record_length == 0 ? 0 : item.byte_length / file.record_length;
  // The argument stream does not outlive the first call.
  return item.is_section() ? file.dimensions.append({item.dimensions, std::size_t(item.rank)}) : Error::none;
}

}  // namespace qarnel
