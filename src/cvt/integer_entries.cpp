// The entry points for integers and byte strings, which check what the library's own callers get right.
#include <algorithm>
#include <utility>

#include "cvt/text.h"

using namespace qarnel::cvt;

namespace {

// Checks the widths, lengths, sizes, radixes and options of a call, then passes the field or text
// on to the shared writers and readers. The 32-bit integer entries go through the 64-bit ones and
// so share their checks. The order of the checks settles which status a call with several bad
// arguments gets. A refused argument leaves a reader's result at zero, except that a negative
// `size` leaves `data` untouched.
constexpr uint32_t digit_options =
    cvt_skip_tabs | cvt_skip_blanks | cvt_skip_underscores | cvt_blanks_are_zeros;
// The integer readers admit the overflow bit but do not depend on it: read_signed and
// read_unsigned return cvt_too_large with or without it.
constexpr uint32_t integer_options = digit_options | cvt_reject_overflow;

bool is_radix(int radix) { return radix >= 2 && radix <= 16; }
bool is_bit_radix(int radix) { return radix == 2 || radix == 8 || radix == 16; }

// `value` is zero after any failure, as the wide result is.
template <class Narrow, class Integer>
int32_t narrow(int32_t status, Integer wide, Narrow& value) {
  // Compares by value whatever the signedness. A wide 2147483648 does not fit an int32_t, so the
  // result is 0 with cvt_too_large. A failed wide read left 0, which fits, so its own status comes
  // through.
  const bool fits = std::in_range<Narrow>(wide);
  value = fits ? static_cast<Narrow>(wide) : 0;
  return fits ? status : cvt_too_large;
}

}  // namespace

int32_t cvt_integer64_to_text(int64_t value, int32_t width, int32_t min_digits, int32_t options, char* text) {
  // A zero width succeeds before the other arguments are looked at, and `text` is not written.
  if (width == 0) return cvt_ok;
  if (width < 0 || min_digits < 0) return cvt_bad_size;
  // The cast makes a negative option a huge one, so a single comparison refuses it too.
  if (static_cast<uint32_t>(options) > cvt_plus_sign) return cvt_bad_option;
  return write_signed(value, min_digits, options == cvt_plus_sign, {text, text + width});
}

int32_t cvt_integer_to_text(int32_t value, int32_t width, int32_t min_digits, int32_t options, char* text) {
  return cvt_integer64_to_text(value, width, min_digits, options, text);
}

int32_t cvt_unsigned64_to_text(uint64_t value, int32_t width, int32_t radix, int32_t min_digits, char* text) {
  if (width == 0) return cvt_ok;
  if (width < 0 || min_digits < 0) return cvt_bad_size;
  if (!is_radix(radix)) return cvt_bad_radix;
  return write_unsigned(value, radix, min_digits, {text, text + width});
}

int32_t cvt_unsigned_to_text(uint32_t value, int32_t width, int32_t radix, int32_t min_digits, char* text) {
  // Widening fills with zeros, so 0xFFFFFFFF stays 4294967295.
  return cvt_unsigned64_to_text(value, width, radix, min_digits, text);
}

int32_t cvt_data_to_text(const void* data, int32_t width, int32_t size, int32_t radix, int32_t min_digits,
                         char* text) {
  if (width == 0) return cvt_ok;
  if (width < 0 || min_digits < 0 || size < 1) return cvt_bad_size;
  if (!is_radix(radix)) return cvt_bad_radix;
  // Bytes can be split into digits only if a digit is a whole number of bits. Radix 10 passes the
  // check above and gets cvt_too_narrow here, while cvt_text_to_data answers it with
  // cvt_bad_radix.
  if (!is_bit_radix(radix)) return cvt_too_narrow;
  return write_bytes(std::span(static_cast<const std::byte*>(data), size), radix, min_digits,
                     {text, text + width});
}

int32_t cvt_data64_to_text(const void* data, int32_t width, int32_t size, int32_t radix, int32_t min_digits,
                           char* text) {
  return cvt_data_to_text(data, width, size, radix, min_digits, text);
}

int32_t cvt_text_to_integer64(const char* text, int32_t length, int32_t options, int64_t* value) {
  *value = 0;
  if (length < 0) return cvt_bad_size;
  if (options & ~integer_options) return cvt_bad_option;
  return read_signed({text, text + length}, options, *value);
}

int32_t cvt_text_to_integer(const char* text, int32_t length, int32_t options, int32_t* value) {
  int64_t wide = 0;
  const int32_t status = cvt_text_to_integer64(text, length, options, &wide);
  return narrow(status, wide, *value);
}

int32_t cvt_text_to_unsigned64(const char* text, int32_t length, int32_t radix, int32_t options,
                               uint64_t* value) {
  *value = 0;
  if (length < 0) return cvt_bad_size;
  if (options & ~integer_options) return cvt_bad_option;
  if (!is_radix(radix)) return cvt_bad_radix;
  return read_unsigned({text, text + length}, radix, options, *value);
}

int32_t cvt_text_to_unsigned(const char* text, int32_t length, int32_t radix, int32_t options,
                             uint32_t* value) {
  uint64_t wide = 0;
  const int32_t status = cvt_text_to_unsigned64(text, length, radix, options, &wide);
  return narrow(status, wide, *value);
}

int32_t cvt_text_to_data(const char* text, int32_t length, int32_t size, int32_t radix, int32_t options,
                         void* data) {
  // Has to come before the span, whose length is unsigned: -1 would become a huge count, and the
  // fill would run far past `data`.
  if (size < 0) return cvt_bad_size;
  const std::span bytes(static_cast<std::byte*>(data), size);
  std::ranges::fill(bytes, std::byte{0});
  // An empty text reads as zero bytes whatever the radix and options, since the fill is already
  // done.
  if (length == 0) return cvt_ok;
  if (length < 0) return cvt_bad_size;
  if (static_cast<uint32_t>(options) > digit_options) return cvt_bad_option;
  if (!is_bit_radix(radix)) return cvt_bad_radix;
  return read_bytes({text, text + length}, radix, options, bytes);
}

int32_t cvt_text_to_data64(const char* text, int32_t length, int32_t size, int32_t radix, int32_t options,
                           void* data) {
  return cvt_text_to_data(text, length, size, radix, options, data);
}
