// One edit descriptor as a statement sees it, and the modes under which it applies.
#pragma once

#include <cstdint>

#include "libfor/unit/modes.h"

namespace qarnel {

enum class Descriptor : std::uint8_t {
  suspended,  // a variable format expression waits for the statement's next call
  end,        // the format's closing parenthesis
  colon,
  dollar,
  slash,
  literal,    // `width` characters at `text`
  tab,        // T: to the offset `width`, counted from 0
  tab_left,   // TL: by `width`
  tab_right,  // TR and X: by `width`
  // Those from here on take an item.
  q,
  a,
  i,
  l,
  b,
  o,
  z,
  // Those from here on edit reals.
  f,
  d,
  e,
  en,
  es,
  g,
};

constexpr bool takes_item(Descriptor descriptor) { return descriptor >= Descriptor::q; }

struct Edit {
  Descriptor descriptor = Descriptor::end;
  bool has_width = true;
  bool has_exponent = false;  // Ee was given, so a longer exponent is an overflow
  // Output: the value starts the field and blanks follow. Not for A, or for the D and E descriptors.
  bool left_justified = false;
  // Output: the field is to be as wide as the text. `width` is then an upper bound.
  bool minimal = false;
  // Input: the field is a logical constant, whatever the item's type, or a character constant, which is cut
  // on the right.
  bool logical_text = false;
  std::uint8_t exponent_digits = 0;
  std::int32_t digits = 0;  // d, or m
  std::int64_t width = 0;   // never negative
  char* text = nullptr;
};

// What a statement brings to every field. A format changes `modes` and `scale` as it goes.
struct EditContext {
  EditModes modes;
  std::int32_t scale = 0;
  bool list_directed = false;  // or namelist
  bool standard_style = false;
  bool second_layout = false;
  bool signed_zero = false;
  bool no_leading_blanks = false;
  bool true_is_one = false;
  // Real descriptors take the bits of an integer or logical as a real, and I and L those of a real as an
  // integer, where the sizes allow.
  bool reinterpret_types = false;
};

}  // namespace qarnel
