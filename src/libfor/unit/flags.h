// The flag word of a statement, and the compiler options in it that stay with a connection.
#pragma once

#include "libfor/unit/connection.h"
#include "libfor/unit/modes.h"
#include "qarnel/statement.h"

namespace qarnel {

constexpr bool has(for_stmt_flags flags, for_stmt_flags flag) { return (flags & flag) == flag; }

struct Style {
  bool legacy_mode = false;
  bool standard_style = false;
  bool no_blank_before_text = false;
  bool prompt_for_name = false;
  bool second_layout = false;
  bool signed_zero = false;
  bool buffered_by_default = false;
  // One flag sets these three, but stream access clears the first, and a C descriptor sets only the last.
  bool relaxed_records = false;
  bool relaxed_errors = false;  // OPEN numbers its errors from a second set
  bool relative_names = false;  // names are not completed, and scratch files go to the current folder
  CarriageControl output_carriage_control{};
  // No flag sets this one: the portability routines do.
  bool true_is_one = false;
};

constexpr Style style_of(for_stmt_flags flags) {
  const bool relaxed = has(flags, FOR_FLAG_RELAXED_RECORDS);
  const for_stmt_flags carriage = has(flags, FOR_FLAG(31)) ? flags >> FOR_FLAG_CARRIAGE_SHIFT & 3 : 0;
  return {.legacy_mode = has(flags, FOR_FLAG_LEGACY_MODE),
          .standard_style = has(flags, FOR_FLAG_STANDARD_STYLE),
          .no_blank_before_text = has(flags, FOR_FLAG_NO_BLANK_BEFORE_TEXT),
          .prompt_for_name = has(flags, FOR_FLAG_PROMPT_FOR_NAME),
          .second_layout = has(flags, FOR_FLAG_SECOND_LAYOUT),
          .signed_zero = has(flags, FOR_FLAG_SIGNED_ZERO),
          .buffered_by_default = has(flags, FOR_FLAG_BUFFERED_BY_DEFAULT),
          .relaxed_records = relaxed,
          .relaxed_errors = relaxed,
          .relative_names = relaxed,
          .output_carriage_control = static_cast<CarriageControl>(carriage)};
}

constexpr DataRepresentation representation_of(for_stmt_flags flags) {
  const auto kind = static_cast<for_convert_kind>(flags >> FOR_FLAG_CONVERT_SHIFT & 0xFF);
  return {kind <= for_convert_kind::fgx ? kind : for_convert_kind::native, has(flags, FOR_FLAG_BIG_ENDIAN)};
}

// The changeable modes that a statement or an OPEN names; the others are not given.
constexpr EditModes no_modes{{}, {}, {}, {}, {}, {}};

// PAD='YES' pads only in standard style.
constexpr void change_modes(EditModes& modes, const EditModes& changes, bool standard_style) {
  if (given(changes.blank)) modes.blank = changes.blank;
  if (given(changes.decimal)) modes.decimal = changes.decimal;
  if (given(changes.delim)) modes.delim = changes.delim;
  if (given(changes.pad)) modes.pad = standard_style ? changes.pad : Pad::no;
  if (given(changes.round)) modes.round = changes.round;
  if (given(changes.sign)) modes.sign = changes.sign;
}

}  // namespace qarnel
