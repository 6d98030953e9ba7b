// What a connection is: the specifiers of its OPEN with the defaults filled in.
#pragma once

#include <cstdint>

#include "libfor/unit/item.h"
#include "libfor/unit/modes.h"

namespace qarnel {

// The numbers are the value codes of the specifiers' keywords. 0 is "not given".
enum class Access : std::uint8_t { sequential = 1, direct, append, keyed, stream };
enum class Action : std::uint8_t { read = 1, read_write, write };
enum class CarriageControl : std::uint8_t { fortran = 1, list, none };
enum class Dispose : std::uint8_t { keep = 1, remove, print, submit, print_remove, submit_remove };
enum class Encoding : std::uint8_t { plain = 1, utf8 };
enum class Organization : std::uint8_t { sequential = 1, relative, indexed };
enum class Share : std::uint8_t { compat = 1, deny_none, deny_read, deny_both, deny_write };

// No keyword stands for `length_byte`: it is what UNFORMATTED means under the second layout.
enum class Form : std::uint8_t { formatted = 1, unformatted, length_byte, binary };

enum class for_record_type : std::uint8_t {
  fixed = 1,
  variable,
  segmented,
  stream = 5,
  stream_lf,
  stream_cr,
  stream_crlf,
};

template <class Keyword>
constexpr bool given(Keyword value) {
  return value != Keyword{};
}

constexpr bool is_terminated(for_record_type type) { return type > for_record_type::stream; }

constexpr bool removes(Dispose dispose) {
  return dispose == Dispose::remove || dispose >= Dispose::print_remove;
}
constexpr Dispose with_removal(Dispose dispose) {
  switch (dispose) {
    case Dispose::print: return Dispose::print_remove;
    case Dispose::submit: return Dispose::submit_remove;
    default: return removes(dispose) ? dispose : Dispose::remove;
  }
}
constexpr bool prints(Dispose dispose) {
  return dispose == Dispose::print || dispose == Dispose::print_remove;
}
constexpr bool submits(Dispose dispose) {
  return dispose == Dispose::submit || dispose == Dispose::submit_remove;
}

struct Connection {
  Access access{};  // never `append`, which only says where the unit starts
  Form form{};
  Action action{};
  Share share{};  // never `compat`
  Dispose dispose{};
  Organization organization{};
  for_record_type record_type{};
  CarriageControl carriage_control{};
  Encoding encoding{};
  EditModes modes;
  DataRepresentation representation;

  bool round_given = false;
  bool readonly = false;  // by READONLY, or because the file would not open otherwise
  bool scratch = false;
  bool device = false;  // by its name, whatever a standard handle has been redirected to
  bool buffered = false;
  bool extensible = false;  // no RECL was given, so records may grow
  bool defined_by_define_file = false;

  std::int64_t recl = 0;        // in bytes, with the allowance for framing and carriage control
  std::int64_t recl_units = 0;  // as RECL= counts
  std::int64_t list_line_length = 0;
  std::int64_t block_size = 0;
  std::int64_t max_record = 0;  // 0 is no limit
  Value associated_variable{};
  int c_descriptor = -1;

  bool formatted() const { return form == Form::formatted; }
  bool direct() const { return access == Access::direct; }
  bool stream() const { return access == Access::stream; }
  bool keyed() const { return access == Access::keyed; }
  // Stream access counts as sequential.
  bool sequential() const { return access == Access::sequential || stream(); }
  bool console() const { return device && formatted() && sequential(); }
  bool byte_stream() const { return form == Form::binary || (form == Form::unformatted && stream()); }
  bool length_byte_framed() const { return form == Form::length_byte && sequential(); }
};

}  // namespace qarnel
