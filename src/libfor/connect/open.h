// Connecting a unit: by OPEN, by default, or again.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "libfor/connect/file_name.h"
#include "libfor/unit/lub.h"
#include "qarnel/files.h"

namespace qarnel {

// The numbers are the value codes of the specifiers' keywords.
enum class Answer : std::uint8_t { no = 1, yes };
enum class Convert : std::uint8_t {
  big_endian = 1,
  little_endian,
  vax_d,
  vax_g,
  ibm,
  cray,
  fdx,
  fgx,
  native
};
enum class Position : std::uint8_t { append = 1, as_is, rewind };
enum class Status : std::uint8_t { old = 1, create, scratch, unknown, replace };

// The specifiers of an OPEN. 0 is "not given". A value code that was passed as a number may be out of range.
struct for_open_parms {
  std::optional<std::string_view> file = {};
  std::optional<std::string_view> directory = {};

  Access access{};
  Action action{};
  Action mode{};
  Answer asynchronous{};
  Answer buffered{};
  CarriageControl carriage_control{};
  Convert convert{};
  Dispose dispose{};
  Encoding encoding{};
  Form form{};
  Organization organization{};
  Position position{};
  for_record_type record_type{};
  Share share{};
  Status status{};
  EditModes modes = no_modes;

  std::int64_t block_size = 0;
  std::int64_t buffer_count = 0;
  std::int64_t max_record = 0;
  std::int64_t recl = 0;
  bool recl_in_bytes = false;
  bool readonly = false;
  bool shared = false;
  bool not_shared = false;
  bool has_iofocus = false;
  bool has_title = false;
  Value associated_variable{};
  for_open_routine* useropen = nullptr;

  bool default_open = false;
  std::optional<int> descriptor = {};  // connect to this C descriptor, and not by name
};

// Takes the options that a connection inherits from the statement that makes it.
inline void adopt_flags(for_lub& unit, for_stmt_flags flags) {
  unit.style = style_of(flags);
  unit.connection.representation = representation_of(flags);
}

// The unit must not be connected. A failure leaves nothing of the attempt but the name, for the message.
Error for__open_proc(const for_open_parms& parms, for_lub& unit);

// Connects a unit on its first use, as a preconnected unit or as the statement implies. Without an access,
// only a unit that goes to a device is connected.
Error for__open_default_unit(for_lub& unit, Access access, Status status, Form form);

// OPEN on a connected unit. Refused, it changes nothing, and for errors 103
// and 104 names the specifier. On another file, it closes the unit and connects it anew.
Error reopen(for_open_parms parms, for_lub& unit, for_stmt_flags flags, std::string_view& specifier);

// Whether units get C descriptors from now on. Returns the earlier setting.
bool use_c_descriptors(bool use);
bool uses_c_descriptors();

}  // namespace qarnel
