// The modes of a connection that decide how its data looks.
#pragma once

#include <cstdint>

namespace qarnel {

// The numbers are the value codes of the specifiers' keywords.
enum class Blank : std::uint8_t { zero = 1, null };
enum class Decimal : std::uint8_t { point = 1, comma };
enum class Delim : std::uint8_t { apostrophe = 1, none, quote };
enum class Pad : std::uint8_t { no = 1, yes };
enum class Round : std::uint8_t { up = 1, down, zero, nearest, compatible, processor_defined };
enum class Sign : std::uint8_t { processor_defined = 1, plus, suppress };

// The changeable modes. A statement works on its own copy, which its option list and its format may change.
struct EditModes {
  Blank blank = Blank::null;
  Decimal decimal = Decimal::point;
  Delim delim = Delim::none;
  Pad pad = Pad::yes;
  Round round = Round::processor_defined;
  Sign sign = Sign::processor_defined;

  bool operator==(const EditModes&) const = default;
};

// The floating-point formats of an unformatted file, numbered as in a statement's flag word.
enum class for_convert_kind : std::uint8_t { native, vax_g, vax_d, ibm, cray, fdx, fgx };

struct DataRepresentation {
  for_convert_kind kind = for_convert_kind::native;
  bool big_endian = false;  // of length words as well as data

  bool operator==(const DataRepresentation&) const = default;
};

}  // namespace qarnel
