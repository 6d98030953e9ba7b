// The text readers and writers with any operands. Fields are heap blocks of their exact size.
#include "qarnel/cvt.h"

#include <array>
#include <vector>

#include "cvt/text.h"
#include "support/fuzz.h"

namespace {

using namespace qarnel::cvt;
using qarnel::fuzz::Input;
using qarnel::fuzz::require;
using Value = std::array<std::uint64_t, 2>;

// Mostly small, but any int can be reached.
int take_operand(Input& input) {
  const auto small = input.take<std::int8_t>();
  // The byte -128 is an escape: the next four bytes are then the operand, so any value outside
  // -127 to 127 comes from that wider read.
  return small == INT8_MIN ? input.take<std::int32_t>() : small;
}

// Any status other than these two passes unchecked. A field of width 0 passes as well, because
// both counts and the size are 0.
void require_filled(const std::vector<char>& field, int status) {
  if (status == cvt_too_narrow) require(std::ranges::count(field, '*') == std::ssize(field), "all stars");
  if (status == cvt_ok) require(std::ranges::count(field, '\0') == 0, "every position is written");
}

void write_and_read_back(const Value& value, std::size_t size) {
  constexpr RealEdit edit{cvt_form_es | cvt_extended, cvt_ex_signed_zero, 48, 35};
  char field[edit.width];
  if (write_real(&value, size, edit, field) != cvt_ok) return;
  // Starts as a copy because a real of 4 or 8 bytes need not fill both words, and the comparison
  // below covers all 16 bytes. It compares integers, so the bits must match, not just the numeric
  // value.
  Value back = value;
  require(read_real({field, sizeof field}, edit, &back, size) == cvt_ok && back == value, "a real survives");
}

void try_reals(Input& input) {
  // The remainder is taken before the shift, so sizes are 4, 8 or 16: a byte of 5 gives 5 % 3 = 2
  // and 4 << 2 = 16.
  const std::size_t size = std::size_t{4} << input.take<std::uint8_t>() % 3;
  // Braces evaluate their elements from left to right, so the takes happen in this order.
  // Reordering them changes what a stored input means.
  const RealEdit edit{input.take<std::uint32_t>(), std::uint64_t{input.take<std::uint8_t>()} << 32,
                      input.take<std::uint8_t>(),  take_operand(input),
                      take_operand(input),         take_operand(input),
                      take_operand(input)};
  Value from_text{};
  read_real(input.rest(), edit, &from_text, size);
  // The text was read without being consumed, so the same bytes also serve as a raw bit pattern,
  // padded with zeros to 16 bytes.
  for (const Value& value : {from_text, input.take<Value>()}) {
    std::vector<char> field(edit.width);
    require_filled(field, write_real(&value, size, edit, field.data()));
    write_and_read_back(value, size);
  }
}

void try_integers(Input& input) {
  const int width = input.take<std::uint8_t>(), min_digits = take_operand(input);
  const int radix = take_operand(input), options = take_operand(input);
  std::vector<char> field(width), bytes(input.take<std::uint8_t>() % 20);
  // Taken after all operands, so that the text is what is left of the input.
  const char* const text = input.rest().data();
  const int length = static_cast<int>(input.rest().size()), size = static_cast<int>(bytes.size());

  std::int64_t value = 0, back = 0;
  cvt_text_to_integer64(text, length, options, &value);
  const int status = cvt_integer64_to_text(value, width, min_digits, options & cvt_plus_sign, field.data());
  require_filled(field, status);
  // A width of 0 leaves no text to read back. The reader gets options 0 here, not the fuzzer's,
  // which applied to the input text.
  if (status == cvt_ok && width > 0) {
    require(cvt_text_to_integer64(field.data(), width, 0, &back) == cvt_ok && back == value,
            "an integer survives");
  }

  std::uint64_t word = 0;
  cvt_text_to_unsigned64(text, length, radix, options, &word);
  cvt_unsigned64_to_text(word, width, radix, min_digits, field.data());
  cvt_text_to_boolean64(text, length, options, &word);
  cvt_boolean64_to_text(word, width, options, field.data());

  cvt_text_to_data(text, length, size, radix, options, bytes.data());
  if (cvt_data_to_text(bytes.data(), width, size, radix, min_digits, field.data()) == cvt_ok && width > 0) {
    std::vector<char> copy(size);
    cvt_text_to_data(field.data(), width, size, radix, cvt_skip_blanks, copy.data());
    // Compares the whole string, including bytes still zero from its construction if the input
    // text could not be converted.
    require(copy == bytes, "a byte string survives");
  }
}

}  // namespace

// An odd first byte selects the reals and an even one the integers. Empty input reads as 0, so it
// goes to the integers.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  (input.take<std::uint8_t>() % 2 ? try_reals : try_integers)(input);
  return 0;
}
