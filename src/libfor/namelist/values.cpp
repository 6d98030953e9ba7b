/*
 * Keeps the designator's walk in step with the tokens: the equals sign starts it, a value is
 * stored and moves it on, and a comma moves it only where no value stands before it. The member
 * last_ carries that knowledge from one token to the next. Numbers and logicals are first
 * converted into converted_ and copied from there, while character text goes straight to its
 * element.
 */
#include "libfor/namelist/values.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "libfor/format/data_edit.h"

namespace qarnel {

Error Assignment::take_equals() {
  last_ = Last::equals;
  return designator_.start_walk();
}

// A comma that separates nothing is a null value. Those that trail a full array are harmless.
Error Assignment::take_comma() {
  // In 1,,3 the first comma follows a value and only separates. The second follows a comma and
  // skips an element, so the 3 goes to the third one.
  const Last last = std::exchange(last_, Last::comma);
  if (last == Last::value) return Error::none;
  if (last == Last::comma && !designator_.is_array()) return Error::namelist_too_many_values;
  return designator_.for__nml_next_index();
}

Error Assignment::take_value(const for_nml_token& token) {
  last_ = Last::value;
  std::uint8_t converted_type = 0;
  for (std::uint64_t left = std::max<std::uint64_t>(token.repeat, 1); left != 0; --left) {
    const Value& element = designator_.element();
    // Zero means that nothing is converted yet. The converted bytes are reused until the walk
    // reaches an element of another type.
    if (token.value && element.type_code != converted_type) {
      converted_type = element.type_code;
      if (Error e = convert(token, converted_type); failed(e)) return e;
    }
    // A plain scalar refuses any repeat count, even 1*. Elements filled before the error keep
    // their new values.
    if (designator_.exhausted() || (token.repeat != 0 && designator_.is_plain_scalar()))
      return Error::namelist_too_many_values;
    if (Error e = token.value ? for__nml_store_value(token, element) : Error::none; failed(e)) return e;
    if (Error e = designator_.for__nml_next_index(); failed(e)) return e;
  }
  return Error::none;
}

// The imaginary part follows the real one, whether or not the type has use for it.
Error Assignment::convert(const for_nml_token& token, std::uint8_t type_code) {
  if (is_character(type_code) != (token.value->kind == Constant::Kind::character))
    return Error::input_conversion;
  if (is_character(type_code)) return Error::none;
  if (kind_of(type_code) == TypeKind::opaque) return Error::invalid_argument;

  const std::size_t size = item_types[type_code].size;
  // Clearing first gives a complex element a zero imaginary part when the token has none.
  std::ranges::fill(converted_, 0);
  if (Error e = convert_part(*token.value, {converted_, size, type_code}); failed(e) || !token.imaginary)
    return e;
  return convert_part(*token.imaginary, {converted_ + size, size, type_code});
}

// Unlike list-directed input, this wants an integer to fit its logical object.
Error Assignment::convert_part(const Constant& part, const Value& target) const {
  const bool as_integer =
      part.kind == Constant::Kind::integer && is_logical(target.type_code) && !strict_logical_;
  const Error error = as_integer
                          ? for__format_input_item({.descriptor = Descriptor::i}, context_, part.text, target)
                          : store_constant(part, target, context_, strict_logical_);
  return failed(error) ? Error::namelist_syntax : Error::none;
}

Error Assignment::for__nml_store_value(const for_nml_token& token, const Value& element) const {
  if (is_character(element.type_code))
    return store_constant(*token.value, element, context_, strict_logical_);
  const TypeInfo type = item_types[element.type_code];
  // Expects convert to have run for this type code. With a part size of 4, a complex element takes
  // bytes 0 to 7 and a real one only 0 to 3, which drops the imaginary part.
  std::memcpy(element.address, converted_, type.size * type.parts);
  return Error::none;
}

}  // namespace qarnel
