// L input and output, and the word and digit forms that only the entry points offer.
#include "cvt/digits.h"
#include "cvt/field.h"

namespace qarnel::cvt {
namespace {

// Writes and reads logical values as a digit, a letter or a word. write_any_form and read_any_form
// check the arguments and pick the form from `options`, where zero means the digit. The exported
// functions differ only in the size of the value and in what the letter form takes for true.
// Output ends in write_word, which fills a field that is too narrow with stars.
Status write_word(std::string_view word, std::span<char> field) {
  if (field.empty()) return cvt_ok;
  if (word.size() > field.size()) return fill_with_stars(field);
  justify_right(word, field);
  return cvt_ok;
}

Status write_any_form(std::uint64_t value, int width, int options, char* text, bool nonzero_is_true) {
  if (width == 0) return cvt_ok;
  if (width < 0) return cvt_bad_size;
  if (options < 0) return cvt_bad_option;
  const std::span<char> field(text, width);
  // The digits are inverted: an odd value goes out as "0" and an even one as "1". read_digit_form
  // inverts them again, so 1 comes back as 1.
  if (options == 0) return write_word(value & 1 ? "0" : "1", field);
  // The letter wins if both bits are set. By default it shows the lowest bit, so 2 gives "F",
  // while the word form below gives "TRUE" for 2.
  if (options & cvt_logical_letter) return write_logical(nonzero_is_true ? value != 0 : value & 1, field);
  if (options & cvt_logical_word) return write_word(value != 0 ? "TRUE" : "FALSE", field);
  return cvt_ok;
}

std::string_view without_leading_blanks(std::string_view text) {
  // For a text of blanks the search returns npos, and substr would throw without the limit.
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

Status read_digit_form(std::string_view text, bool& value) {
  text = without_leading_blanks(text);
  value = text.starts_with('0');
  // Only the first character after the blanks counts. A blank text is rejected here, while
  // read_logical takes it as false.
  return value || text.starts_with('1') ? cvt_ok : cvt_rejected;
}

template <class Word>
Status read_any_form(const char* text, int length, int options, Word& value) {
  value = 0;
  if (length == 0) return cvt_ok;
  if (length < 0) return cvt_bad_size;
  if (options < 0) return cvt_bad_option;
  const bool digit_form = options == 0;
  if (!digit_form && !(options & (cvt_logical_letter | cvt_logical_word))) return cvt_ok;
  bool truth = false;
  const Status status = (digit_form ? read_digit_form : read_logical)({text, text + length}, truth);
  // A true letter or word sets every bit, so it is true both to the lowest-bit test and to the
  // nonzero test. A rejected text leaves `truth` false and the value 0.
  if (truth) value = digit_form ? 1 : ~Word{0};
  return status;
}

}  // namespace

Status write_logical(bool value, std::span<char> field) { return write_word(value ? "T" : "F", field); }

Status read_logical(std::string_view text, bool& value) {
  value = false;
  text = without_leading_blanks(text);
  if (text.empty()) return cvt_ok;
  // Skips the period of ".TRUE.". The size test keeps a lone "." from being read past its end; it
  // is then rejected as a letter.
  const char letter = to_lower(text[text[0] == '.' && text.size() > 1 ? 1 : 0]);
  value = letter == 't';
  return value || letter == 'f' ? cvt_ok : cvt_rejected;
}

}  // namespace qarnel::cvt

using namespace qarnel::cvt;

int32_t cvt_boolean_to_text(uint32_t value, int32_t width, int32_t options, char* text) {
  return write_any_form(value, width, options, text, false);
}

int32_t cvt_boolean_to_text_ex(uint32_t value, int32_t width, int32_t options, char* text,
                               uint64_t extended) {
  return write_any_form(value, width, options, text, extended & cvt_ex_nonzero_is_true);
}

int32_t cvt_boolean64_to_text(uint64_t value, int32_t width, int32_t options, char* text) {
  return write_any_form(value, width, options, text, false);
}

int32_t cvt_text_to_boolean(const char* text, int32_t length, int32_t options, uint32_t* value) {
  return read_any_form(text, length, options, *value);
}

int32_t cvt_text_to_boolean64(const char* text, int32_t length, int32_t options, uint64_t* value) {
  return read_any_form(text, length, options, *value);
}
