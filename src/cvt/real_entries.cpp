// The entry points for reals and text.
#include <cstring>

#include "cvt/text.h"

using namespace qarnel::cvt;

namespace {

// Packs the flat argument lists of the exported functions into the edit that read_real and
// write_real take, and passes the size in bytes that tells them the format. The forms without
// `extended` call the others with zero for it. A negative length never reaches read_real: the
// value is cleared and the text rejected.
Status read_field(const char* text, int length, const RealEdit& edit, void* value, std::size_t size) {
  if (length >= 0) return read_real({text, text + length}, edit, value, size);
  std::memset(value, 0, size);
  return cvt_rejected;
}

}  // namespace

int32_t cvt_ieee_s_to_text_ex(const void* value, int32_t width, int32_t scale, int32_t digits,
                              int32_t integer_limit, int32_t exponent_digits, uint32_t flags, char* text,
                              uint64_t extended) {
  // The edit is filled by position, with `digits` ahead of `scale`, the reverse of the parameter
  // list. Both are int32_t, so a swap would compile unnoticed.
  return write_real(value, sizeof(float),
                    {flags, extended, width, digits, scale, exponent_digits, integer_limit}, text);
}

int32_t cvt_ieee_s_to_text(const void* value, int32_t width, int32_t scale, int32_t digits,
                           int32_t integer_limit, int32_t exponent_digits, uint32_t flags, char* text) {
  return cvt_ieee_s_to_text_ex(value, width, scale, digits, integer_limit, exponent_digits, flags, text, 0);
}

int32_t cvt_text_to_ieee_s_ex(const char* text, int32_t length, int32_t scale, int32_t digits, uint32_t flags,
                              void* value, uint64_t extended) {
  // The text's length doubles as the width of the edit.
  return read_field(text, length, {flags, extended, length, digits, scale}, value, sizeof(float));
}

int32_t cvt_ieee_t_to_text_ex(const void* value, int32_t width, int32_t scale, int32_t digits,
                              int32_t integer_limit, int32_t exponent_digits, uint32_t flags, char* text,
                              uint64_t extended) {
  return write_real(value, sizeof(double),
                    {flags, extended, width, digits, scale, exponent_digits, integer_limit}, text);
}

int32_t cvt_ieee_t_to_text(const void* value, int32_t width, int32_t scale, int32_t digits,
                           int32_t integer_limit, int32_t exponent_digits, uint32_t flags, char* text) {
  return cvt_ieee_t_to_text_ex(value, width, scale, digits, integer_limit, exponent_digits, flags, text, 0);
}

int32_t cvt_text_to_ieee_t_ex(const char* text, int32_t length, int32_t scale, int32_t digits, uint32_t flags,
                              void* value, uint64_t extended) {
  // The size must match the object behind `value`: read_real takes any size but those of a single
  // and a double for a quad, and would store that many bytes.
  return read_field(text, length, {flags, extended, length, digits, scale}, value, sizeof(double));
}
