/*
 * Converts character text to a number by passing the field, without its trailing blanks, to the
 * conversion that formatted input uses. The exported functions choose the result type and the item
 * type that goes with it.
 */
#include "qarnel/text_numbers.h"

#include <concepts>

#include "intrinsics/blanks.h"
#include "libfor/core/report.h"
#include "libfor/format/data_edit.h"
#include "qarnel/items.h"

using namespace qarnel;

namespace {

// Type must describe T, since the conversion sees the result just as bytes, a size and this tag.
template <class T, for_item_type Type>
T read_number(const char* text, int32_t length) {
  T number{};
  const std::string_view field = without_trailing_blanks(as_text(text, length));
  // Blank or empty text is a plain zero and reports no error.
  if (field.empty()) return number;

  // With no digits implied, a real that is written without a point is a whole number.
  const Edit edit{.descriptor = std::integral<T> ? Descriptor::i : Descriptor::g, .digits = 0};
  if (failed(
          for__format_input_item(edit, {}, field, {reinterpret_cast<char*>(&number), sizeof number, Type}))) {
    report(std::integral<T> ? Error::invalid_integer : Error::invalid_real);
  }
  // If report returns after a failure, the caller gets whatever number holds, which is zero unless
  // the conversion stored something.
  return number;
}

}  // namespace

int16_t for_inum(const char* text, int32_t length) {
  return read_number<int16_t, FOR_TYPE_INTEGER2>(text, length);
}
int32_t for_jnum(const char* text, int32_t length) {
  return read_number<int32_t, FOR_TYPE_INTEGER4>(text, length);
}
int64_t for_knum(const char* text, int32_t length) {
  return read_number<int64_t, FOR_TYPE_INTEGER8>(text, length);
}
float for_rnum(const char* text, int32_t length) { return read_number<float, FOR_TYPE_REAL4>(text, length); }
double for_dnum(const char* text, int32_t length) {
  return read_number<double, FOR_TYPE_REAL8>(text, length);
}
for_real16 for_qnum(const char* text, int32_t length) {
  return read_number<for_real16, FOR_TYPE_REAL16>(text, length);
}
