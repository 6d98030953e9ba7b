// The widths and digit counts that a format leaves to the library, and those of list-directed transfers.
#include <algorithm>
#include <array>
#include <bit>

#include "libfor/format/data_edit.h"
#include "libfor/format/edit_rules.h"

namespace qarnel {
namespace {

// The shape of one edited item; the zeros stand for types that have no digits or exponent of their
// own.
struct Layout {
  std::uint8_t width = 0;
  std::uint8_t digits = 0;
  std::uint8_t exponent_digits = 0;
};

// A row gives the widths for one item size. defaults_of() finds it by the power of two in the
// size: 4 bytes have two trailing zero bits, hence row 2 with widths 12 and 33, the latter being
// 32 bits and one more column.
struct Defaults {
  std::uint8_t integer;  // I, O and Z
  std::uint8_t binary;
  Layout real = {};
  // The largest 4-byte IEEE real, about 3.4E38, has 39 digits before the point; a sign and the
  // point make 41.
  std::uint16_t fixed_allowance = 0;  // what F needs besides its decimals, for the largest real
};

// By size: 1, 2, 4, 8 and 16 bytes.
constexpr Defaults defaults[] = {
    {7, 17}, {7, 17}, {12, 33, {15, 7, 2}, 41}, {23, 65, {25, 16, 2}, 311}, {44, 129, {42, 33, 3}, 4935},
};

constexpr int logical_width = 2;

// What G needs besides its decimals: a sign, then seven digits and the point, or "0." and an exponent.
constexpr int general_allowance = 16;

// For the types that have a size.
const Defaults& defaults_of(int type_code) { return defaults[std::countr_zero(item_types[type_code].size)]; }

// A type without a size of its own goes by the length of the value: eight binary digits a byte or
// three others, but no less than the smallest row. Five bytes give 40 and 15, while two bytes give
// 17 and 7.
std::int64_t bits_width(Descriptor descriptor, int type_code, std::int64_t size) {
  const bool binary = descriptor == Descriptor::b;
  // This must come before defaults_of(), where a size of zero would index far past the table.
  if (item_types[type_code].size != 0) {
    return binary ? defaults_of(type_code).binary : defaults_of(type_code).integer;
  }
  return binary ? std::max<std::int64_t>(defaults[0].binary, 8 * size)
                : std::max<std::int64_t>(defaults[0].integer, 3 * size);
}

// Fills in what the format left out. Only reals have their digits and exponent digits replaced;
// the other kinds change nothing but the width. A mismatch returns before anything in the edit is
// changed.
Error take_defaults(Edit& edit, int type_code, std::size_t size) {
  const auto length = static_cast<std::int64_t>(size);
  const Descriptor descriptor = specific_descriptor(edit.descriptor, type_code);
  if (descriptor == Descriptor::a) {
    edit.width = length;
  } else if (edits_bits(descriptor)) {
    edit.width = bits_width(descriptor, type_code, length);
  } else if (descriptor == Descriptor::i || descriptor == Descriptor::l) {
    if (!is_integer_or_logical(type_code)) return Error::type_mismatch;
    // The question is put to the edit's own descriptor, so a G that resolves to L takes the
    // integer width of its size, 12 for four bytes, and not 2.
    edit.width = edit.descriptor == Descriptor::l ? logical_width : defaults_of(type_code).integer;
  } else {
    if (!is_real_or_complex(type_code)) return Error::type_mismatch;
    const Layout layout = defaults_of(type_code).real;
    edit.width = layout.width;
    edit.digits = layout.digits;
    edit.exponent_digits = layout.exponent_digits;
  }
  return Error::none;
}

// Finds a width that is sure to hold the value.
Error make_minimal(Edit& edit, int type_code, std::size_t size, int scale) {
  // The defaults go to a copy, which checks the type and offers values to pick from, while the
  // digits that the format gave stay in the edit.
  Edit usual = edit;
  if (Error e = take_defaults(usual, type_code, size); failed(e)) return e;
  const Descriptor descriptor = specific_descriptor(edit.descriptor, type_code);
  edit.minimal = descriptor != Descriptor::a;
  if (descriptor == Descriptor::a) {
    edit.width = usual.width;
  } else if (!edits_reals(descriptor)) {
    // One column beyond the digits leaves room for a sign: 20 digits of a 4-byte integer need 21,
    // more than the usual 12.
    edit.width = std::max<std::int64_t>(usual.width, edit.digits + 1);
  } else if (descriptor == Descriptor::g && edit.has_exponent) {
    // The usual number of exponent digits is only the least.
    edit.has_exponent = false;
    edit.exponent_digits = usual.exponent_digits;
    if (edit.digits == 0) edit.digits = usual.digits;
    edit.width = general_allowance + edit.digits;
  } else {
    // Two decimals of a 4-byte real under F make 41 + 2 = 43, given no exponent digits.
    edit.width = defaults_of(type_code).fixed_allowance + edit.digits + edit.exponent_digits;
    // A positive scale factor multiplies the value by a power of ten under F, so it can add that
    // many digits before the point: 43 becomes 46 with a scale of 3. The sum is capped at
    // INT32_MAX.
    if (descriptor == Descriptor::f && scale > 0)
      edit.width = std::min<std::int64_t>(edit.width + scale, INT32_MAX);
  }
  return Error::none;
}

using for_lis_layout = std::array<Layout, FOR_TYPE_COUNT>;

// Built at compile time and indexed by type code; a type that is not set here keeps a width of
// zero. The complex widths are for one part and are a column less than those of the matching
// reals, as 14 is to 15.
constexpr for_lis_layout first_layouts = [] {
  for_lis_layout table;
  table.fill({});
  // The longest value, -128, takes four of the five columns.
  table[FOR_TYPE_INTEGER1] = table[FOR_TYPE_UNSIGNED1] = {5, 1};
  table[FOR_TYPE_INTEGER2] = table[FOR_TYPE_UNSIGNED2] = {7, 1};
  table[FOR_TYPE_INTEGER4] = table[FOR_TYPE_UNSIGNED4] = {12, 1};
  table[FOR_TYPE_INTEGER8] = table[FOR_TYPE_UNSIGNED8] = {22, 1};
  // Relies on the logical types having consecutive codes.
  for (int type = FOR_TYPE_LOGICAL; type <= FOR_TYPE_LOGICAL8; ++type) table[type] = {logical_width};
  table[FOR_TYPE_REAL4] = table[FOR_TYPE_REAL_VAX_F] = {15, 7, 2};
  table[FOR_TYPE_REAL8] = table[FOR_TYPE_REAL_VAX_G] = {24, 15, 3};
  table[FOR_TYPE_REAL_VAX_D] = {24, 16, 2};
  table[FOR_TYPE_REAL16] = {43, 33, 4};
  table[FOR_TYPE_COMPLEX4] = table[FOR_TYPE_COMPLEX4_ALT] = table[FOR_TYPE_COMPLEX_VAX_F] = {14, 7, 2};
  table[FOR_TYPE_COMPLEX8] = table[FOR_TYPE_COMPLEX_VAX_G] = {23, 15, 3};
  table[FOR_TYPE_COMPLEX8_ALT] = {23, 16, 3};
  table[FOR_TYPE_COMPLEX_VAX_D] = {23, 16, 2};
  table[FOR_TYPE_COMPLEX16] = {42, 33, 4};
  table[FOR_TYPE_CHARACTER] = {255};
  return table;
}();

// Differs from the first layouts in the small integers, which become as wide as 4-byte ones, and
// in the types set below. There a complex part is as wide as the real.
constexpr for_lis_layout second_layouts = [] {
  for_lis_layout table = first_layouts;
  for (int type = FOR_TYPE_INTEGER1; type <= FOR_TYPE_UNSIGNED2; ++type)
    table[type] = table[FOR_TYPE_INTEGER4];
  table[FOR_TYPE_REAL4] = table[FOR_TYPE_COMPLEX4] = {16, 6, 2};
  table[FOR_TYPE_REAL8] = table[FOR_TYPE_COMPLEX8] = {25, 15, 3};
  return table;
}();

}  // namespace

Error fit_input_edit(Edit& edit, const Value& value, const EditContext& context) {
  if (edit.has_width) return Error::none;
  return take_defaults(edit, edited_type(edit.descriptor, value.type_code, context), value.size);
}

// Three cases: no width takes the same defaults as input, a given width stays, and a width of zero
// asks for a minimal one.
Error fit_output_edit(Edit& edit, const Value& value, const EditContext& context) {
  if (!edit.has_width) return fit_input_edit(edit, value, context);
  if (edit.width != 0) {
    // A field narrower than its required digits is widened: width 4 with 8 digits becomes 8.
    if (edits_bits(edit.descriptor)) edit.width = std::max<std::int64_t>(edit.width, edit.digits);
    return Error::none;
  }
  const Descriptor descriptor = edit.descriptor;
  if (descriptor == Descriptor::a || descriptor == Descriptor::l || descriptor == Descriptor::q)
    return Error::none;
  return make_minimal(edit, edited_type(descriptor, value.type_code, context), value.size, context.scale);
}

// The type code indexes the tables directly, so it must be below FOR_TYPE_COUNT. Types without
// exponent digits get no exponent.
Edit list_edit(int type_code, bool second_layout) {
  const Layout layout = (second_layout ? second_layouts : first_layouts)[type_code];
  return {.descriptor = specific_descriptor(Descriptor::g, type_code),
          .has_exponent = layout.exponent_digits != 0,
          .exponent_digits = layout.exponent_digits,
          .digits = layout.digits,
          .width = layout.width};
}

}  // namespace qarnel
