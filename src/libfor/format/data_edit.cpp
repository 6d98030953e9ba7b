/*
 * Carries out one data edit descriptor on one item: output turns a value into a field of
 * characters, and input turns a field into a value. Both entry points first settle the type the
 * item is edited as, then the descriptor that suits this type, and pass the work to a writer or
 * reader for reals, integers, logicals, bits or characters. The cvt functions convert the numbers,
 * and their status becomes an Error here. format_minimal_item() runs the output path in a scratch
 * field and cuts the word out of it.
 */
#include "libfor/format/data_edit.h"

#include <algorithm>
#include <span>

#include "cvt/text.h"
#include "libfor/format/edit_rules.h"

namespace qarnel {
namespace {

constexpr int decimal_radix = 10;

constexpr int radix_of(Descriptor descriptor) {
  return descriptor == Descriptor::b ? 2 : descriptor == Descriptor::o ? 8 : 16;
}

std::span<std::byte> bytes_of(const Value& value) {
  return std::as_writable_bytes(std::span(value.address, value.size));
}

// B, O and Z take a VAX real, or bytes without a type, for a four-byte integer.
Value as_bits(const Value& value) {
  constexpr std::size_t size = sizeof(std::uint32_t);
  const TypeKind kind = kind_of(value.type_code);
  const bool foreign = kind == TypeKind::vax_real || kind == TypeKind::opaque;
  // An item shorter than four bytes keeps its type; of a longer one, such as an eight-byte VAX
  // real, the first four bytes are edited and the rest ignored.
  return foreign && value.size >= size ? Value{value.address, size, FOR_TYPE_UNSIGNED4} : value;
}

std::uint32_t rounding_flags(Round round) {
  switch (round) {
    case Round::up: return cvt_round_up;
    case Round::down: return cvt_round_down;
    case Round::zero: return cvt_round_zero;
    case Round::compatible: return cvt_round_ties_away;
    default: return 0;
  }
}

// What input and output have in common.
cvt::RealEdit real_edit(const Edit& edit, const EditContext& context) {
  return {.flags = cvt_extended | rounding_flags(context.modes.round),
          .extended = context.modes.decimal == Decimal::comma ? cvt_ex_decimal_comma : 0,
          .digits = edit.digits,
          .scale = context.scale};
}

std::uint32_t form_flags(const Edit& edit, const EditContext& context) {
  const std::uint32_t exponent = edit.has_exponent ? cvt_exact_exponent : 0;
  const std::uint32_t justify = edit.left_justified ? cvt_minimal_width : 0;
  // Left justification reaches cvt just for F and the default case; justify_left() is not run for
  // reals.
  switch (edit.descriptor) {
    case Descriptor::f: return cvt_form_f | justify;
    case Descriptor::d: return cvt_form_e | cvt_letter_d;
    case Descriptor::e: return cvt_form_e | exponent;
    case Descriptor::en: return cvt_form_en | exponent;
    case Descriptor::es: return cvt_form_es | exponent;
    default:
      if (context.list_directed) return exponent | justify | (context.no_leading_blanks ? cvt_zero_as_f : 0);
      return exponent | justify | (context.standard_style ? cvt_standard_general : 0);
  }
}

Error output_result(cvt::Status status) {
  return cvt::written(status) ? Error::none : Error::output_conversion;
}

Error write_real(const Value& value, const Edit& edit, const EditContext& context, char* field) {
  if (kind_of(value.type_code) != TypeKind::ieee_real) return Error::type_mismatch;
  const bool general = edit.descriptor == Descriptor::g;
  cvt::RealEdit real = real_edit(edit, context);
  real.width = static_cast<int>(edit.width);
  real.flags |= form_flags(edit, context) | (context.modes.sign == Sign::plus ? cvt_plus_sign : 0);
  if (context.signed_zero) real.extended |= cvt_ex_signed_zero;
  if (edit.minimal) real.extended |= cvt_ex_no_leading_zero;
  if (general && context.second_layout) real.extended |= cvt_ex_list_general;
  if (general || edit.descriptor == Descriptor::f) real.integer_limit = real.width;
  if (edit.descriptor != Descriptor::f) real.exponent_digits = edit.exponent_digits;
  return output_result(cvt::write_real(value.address, item_types[value.type_code].size, real, field));
}

Error write_integer(const Value& value, int min_digits, Sign sign, std::span<char> field) {
  if (!is_integer_or_logical(value.type_code)) return Error::type_mismatch;
  const std::int64_t number = load_integer(value);
  // Unsigned numbers travel as the bits of a signed one: the largest eight-byte value is -1 in
  // `number`. The plus sign option has no effect on them.
  if (kind_of(value.type_code) == TypeKind::unsigned_integer) {
    return output_result(cvt::write_unsigned(number, decimal_radix, min_digits, field));
  }
  return output_result(cvt::write_signed(number, min_digits, sign == Sign::plus, field));
}

Error write_logical(const Value& value, bool true_is_one, std::span<char> field) {
  if (!is_integer_or_logical(value.type_code)) return Error::type_mismatch;
  const std::int64_t bits = load_integer(value);
  // By default the low bit decides, so 2 is false; with `true_is_one` a nonzero value is true, and
  // so is 2.
  return output_result(cvt::write_logical((true_is_one ? bits : bits & 1) != 0, field));
}

// An internal file may overlap an item, so this and read_characters() move before they pad.
void write_characters(std::string_view text, std::span<char> field) {
  const std::size_t length = std::min(text.size(), field.size());
  const std::size_t blanks = field.size() - length;
  // Text goes to the right end and loses its tail when too long: HELLO gives HEL in three columns,
  // and three blanks and HELLO in eight.
  std::char_traits<char>::move(field.data() + blanks, text.data(), length);
  std::fill_n(field.begin(), blanks, ' ');
}

Error write_bits(const Value& value, const Edit& edit, std::span<char> field) {
  return output_result(cvt::write_bytes(bytes_of(value), radix_of(edit.descriptor), edit.digits, field));
}

void justify_left(std::span<char> field) {
  // Three blanks and 42 become 42 and three blanks. In a blank field find_if() gives the end, and
  // the rotation changes nothing.
  std::rotate(field.begin(), std::ranges::find_if(field, [](char c) { return c != ' '; }), field.end());
}

void read_characters(std::string_view field, bool keep_left, const Value& value) {
  const std::size_t length = std::min(field.size(), value.size);
  // A field wider than the item keeps its right end: ABCDE read into three characters gives CDE,
  // or ABC with `keep_left`. A narrower one is padded on the right.
  std::char_traits<char>::move(value.address, field.data() + (keep_left ? 0 : field.size() - length), length);
  std::fill_n(value.address + length, value.size - length, ' ');
}

Error input_result(cvt::Status status) { return status == cvt_ok ? Error::none : Error::input_conversion; }

// A failure stores 0, except that malformed text leaves an item of one or two bytes as it was.
Error store_result(const Value& value, cvt::Status status, std::int64_t number) {
  const bool is_narrow = item_types[value.type_code].size < 4;
  // For a signed one-byte integer, 300 is too large and stores 0, while malformed text stores
  // nothing.
  if (status == cvt_ok || status == cvt_too_large || !is_narrow)
    store_integer(value, status == cvt_ok ? number : 0);
  return input_result(status);
}

Error read_logical(std::string_view field, const Value& value) {
  if (!is_integer_or_logical(value.type_code)) return Error::type_mismatch;
  bool truth = false;
  const cvt::Status status = cvt::read_logical(field, truth);
  // True is -1, with all bits set, so write_logical() finds it true by either of its tests.
  return store_result(value, status, truth ? -1 : 0);
}

Error read_integer(std::string_view field, std::uint32_t options, const Value& value) {
  if (!is_integer_or_logical(value.type_code)) return Error::type_mismatch;
  // The bits a 64-bit number has beyond the item. One byte leaves 56, and shifting the 64-bit
  // limits right by 56 gives 255, or -128 and 127. Eight bytes leave 0, so the range test passes
  // and cvt's own status counts.
  const int spare_bits = 64 - 8 * item_types[value.type_code].size;
  if (kind_of(value.type_code) == TypeKind::unsigned_integer) {
    std::uint64_t number = 0;
    const cvt::Status status = cvt::read_unsigned(field, decimal_radix, options, number);
    const bool fits = number <= UINT64_MAX >> spare_bits;
    return store_result(value, fits ? status : cvt_too_large, static_cast<std::int64_t>(number));
  }
  std::int64_t number = 0;
  const cvt::Status status = cvt::read_signed(field, options, number);
  const bool fits = number >= INT64_MIN >> spare_bits && number <= INT64_MAX >> spare_bits;
  return store_result(value, fits ? status : cvt_too_large, number);
}

Error read_bits(std::string_view field, int radix, std::uint32_t options, const Value& value) {
  if (!is_integer_or_logical(value.type_code)) {
    return input_result(cvt::read_bytes(field, radix, options, bytes_of(value)));
  }
  std::int64_t bits = 0;
  // The digits go into the low bytes of a zeroed number, which come first on x86-64, and not into
  // the item, so that store_result() can decide what a failure leaves there.
  const auto low_bytes = std::as_writable_bytes(std::span(&bits, 1)).first(item_types[value.type_code].size);
  const cvt::Status status = cvt::read_bytes(field, radix, options, low_bytes);
  return store_result(value, status, bits);
}

Error read_real(std::string_view field, const Edit& edit, const EditContext& context, const Value& value) {
  if (kind_of(value.type_code) != TypeKind::ieee_real) return Error::type_mismatch;
  const std::size_t size = item_types[value.type_code].size;
  if (edit.logical_text) {
    if (field.starts_with('.')) field.remove_prefix(1);
    // After an optional period, F or f means 0 and whatever else means -1, as for integers, so
    // `logical_text` must be set just for text known to be a logical. The empty options keep scale
    // and digits out of it.
    const bool is_false = field.starts_with('F') || field.starts_with('f');
    return input_result(cvt::read_real(is_false ? "0" : "-1", {}, value.address, size));
  }
  cvt::RealEdit real = real_edit(edit, context);
  if (context.modes.blank == Blank::null) real.flags |= cvt_skip_blanks;
  return input_result(cvt::read_real(field, real, value.address, size));
}

Value as_edited(const Value& value, const Edit& edit, const EditContext& context) {
  const int type_code = edited_type(edit.descriptor, value.type_code, context);
  // Same address and size under another type code: the bytes are reinterpreted, not converted.
  return {value.address, value.size, static_cast<std::uint8_t>(type_code)};
}

}  // namespace

Error for__format_output_item(const Value& item, const Edit& edit, const EditContext& context, char* field) {
  const Value value = as_edited(item, edit, context);
  const Descriptor descriptor = specific_descriptor(edit.descriptor, value.type_code);
  if (edits_reals(descriptor)) return write_real(value, edit, context, field);

  const std::span text(field, edit.width);
  Error error = Error::none;
  if (descriptor == Descriptor::i) {
    // Under G the digit count belongs to reals, so an integer gets a minimum of one digit.
    error =
        write_integer(value, edit.descriptor == Descriptor::g ? 1 : edit.digits, context.modes.sign, text);
  } else if (descriptor == Descriptor::a) {
    // Returns before justify_left(), which would move leading blanks that are part of the text.
    write_characters(value.text(), text);
    return Error::none;
  } else if (descriptor == Descriptor::l) {
    error = write_logical(value, context.true_is_one, text);
  } else if (edits_bits(descriptor)) {
    error = write_bits(as_bits(value), edit, text);
  } else {
    return descriptor == Descriptor::q ? Error::none : Error::invalid_argument;
  }
  if (edit.left_justified && !failed(error)) justify_left(text);
  return error;
}

Error format_minimal_item(const Value& value, const Edit& edit, const EditContext& context,
                          FieldScratch& scratch, std::string_view& text) {
  if (Error e = scratch.resize(edit.width); failed(e)) return e;
  const Error error = for__format_output_item(value, edit, context, scratch.data());
  // An output conversion error is let through here: its field is still cut out and returned with
  // the error.
  if (failed(error) && error != Error::output_conversion) return error;

  // The field is one word near its right end. A zero with no digits leaves a single blank.
  text = view(scratch);
  // In a field of six with 42 at the right, `last` is 5 and `blank` 3, so the word starts at 4;
  // with no blank before it, it starts at 0. `text` points into `scratch` and must not outlive its
  // contents.
  if (const std::size_t last = text.find_last_not_of(' '); last != text.npos) {
    const std::size_t blank = text.rfind(' ', last);
    text = text.substr(0, last + 1).substr(blank == text.npos ? 0 : blank + 1);
  } else {
    text = text.substr(0, 1);
  }
  return error;
}

Error for__format_input_item(const Edit& edit, const EditContext& context, std::string_view field,
                             const Value& item) {
  const Value value = as_edited(item, edit, context);
  const Descriptor descriptor = specific_descriptor(edit.descriptor, value.type_code);
  if (edits_reals(descriptor)) return read_real(field, edit, context, value);

  // With Blank::zero, the field "1 2" reads as 102, otherwise as 12.
  const std::uint32_t options = context.modes.blank == Blank::zero ? cvt_blanks_are_zeros : cvt_skip_blanks;
  if (descriptor == Descriptor::i && !edit.logical_text) return read_integer(field, options, value);
  // An integer edit arrives here when the field holds logical text, so a true value stores -1 in
  // an integer item.
  if (descriptor == Descriptor::i || descriptor == Descriptor::l) return read_logical(field, value);
  if (edits_bits(descriptor)) return read_bits(field, radix_of(descriptor), options, as_bits(value));
  if (descriptor != Descriptor::a) return Error::invalid_argument;
  // For characters, `logical_text` doubles as the choice to keep the left end of a long field.
  read_characters(field, edit.logical_text, value);
  return Error::none;
}

}  // namespace qarnel
