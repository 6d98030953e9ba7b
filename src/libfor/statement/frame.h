// The frame of every I/O statement: it takes the unit, reads the option list, and at the end takes the one
// exit that there is. The statement's own code only returns an error number:
//
//   int32_t for_rewind(for_io_state* state, int32_t unit, for_stmt_flags flags, ...) {
//     QARNEL_OPTION_LIST(options, flags, flags);
//     return run_statement(rewind_entry, {state, unit, flags, options}, rewind);
//   }
//
// READ and WRITE, which span several calls, have more to their frame in transfer.h.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "libfor/connect/hold.h"
#include "libfor/connect/open.h"
#include "libfor/unit/flags.h"
#include "qarnel/statement.h"

namespace qarnel {

// How a statement connects a unit that it finds unconnected.
struct DefaultConnection {
  Access access;
  Status status;
  Form form;
};

constexpr DefaultConnection to_read(Access access, Form form) { return {access, Status::old, form}; }
constexpr DefaultConnection to_write(Access access, Form form) { return {access, Status::unknown, form}; }

// What is the same in every use of an entry point.
struct Entry {
  // A malformed option list is reported as an inconsistency at this place.
  const char* source;
  std::int32_t options_line;
  for_stmt_kind kind;
  std::optional<DefaultConnection> connection = {};
  // Set where the unit may be an internal file: its name in messages.
  std::string_view internal_name = {};
  // The statement takes its branches only after its option list, whose errors therefore end the program.
  bool branches_after_options = false;
};

struct for_io_options {
  const for_spec_entry* entries = nullptr;
  const std::int64_t* values = nullptr;
};

// Declares `options`, and takes them from the arguments after `last` if the flag word says that they are
// there.
#define QARNEL_OPTION_LIST(options, flags, last)             \
  ::qarnel::for_io_options options;                          \
  if (::qarnel::has(flags, FOR_FLAG_OPTIONS)) {              \
    std::va_list rest;                                       \
    va_start(rest, last);                                    \
    (options).entries = va_arg(rest, const for_spec_entry*); \
    (options).values = va_arg(rest, const std::int64_t*);    \
    va_end(rest);                                            \
  }

// The arguments that all first calls have.
struct Call {
  for_io_state* state;  // null when the library runs a statement of its own
  std::int32_t unit;
  for_stmt_flags flags;
  for_io_options options = {};
};

// The place in a namelist file that a message refers to.
struct TextPlace {
  std::int64_t line;
  std::int32_t column;
};

struct Statement {
  Statement(const Entry& entry_point, const Call& call)
      : entry(entry_point),
        state(call.state),
        unit_number(call.unit),
        flags(call.flags),
        file_name(entry.internal_name) {}

  bool has(for_stmt_flags flag) const { return qarnel::has(flags, flag); }
  bool is_internal() const { return unit_number == FOR_UNIT_INTERNAL; }

  // For an error whose IOSTAT= value and IOMSG= text are those of another number.
  Error fail_as(Error error, Error iostat_value) {
    iostat = iostat_value;
    return error;
  }

  const Entry& entry;
  for_io_state* const state;
  std::int32_t unit_number;
  for_stmt_flags flags;
  HeldUnit unit;         // null for an internal file
  bool started = false;  // the unit was there to be had

  // From the option list.
  std::span<char> iomsg;
  std::optional<std::int64_t> position;  // POS= as an offset
  EditModes changed_modes = no_modes;

  // For the error exit.
  std::string_view file_name;  // in place of a unit's
  std::string_view specifier;  // of errors 103 and 104
  std::optional<TextPlace> place;
  Error iostat = Error::none;
};

// Takes the unit, reads the option list and makes the entry's default connection. IOMSG= is known afterwards
// even if that fails.
Error begin_statement(Statement& statement, const for_io_options& options);

// For a statement that does not take its unit. Its access is not given when it is not connected.
Error read_options(Statement& statement, const for_io_options& options, Access access);

// Connects the unit if it is not connected, with the options of the flag word.
Error connect_by_default(Statement& statement, DefaultConnection connection);

constexpr std::int32_t end_of_file_status = -1;
constexpr std::int32_t end_of_record_status = -2;

// Returns the error to the program, or reports it. A failed transfer or move leaves the unit between
// records. It is released.
std::int32_t take_error_exit(Statement& statement, Error error);

// Some messages are more exact than the IOSTAT= value that goes with them.
Error iostat_of(Error error);

// What a statement on an asynchronous unit handles. IOSTAT= covers all but error 63.
enum Branch : unsigned {
  err_branch = 1,
  end_branch = 2,
  eor_branch = 4,
  iostat_branch = 8,
  every_branch = ~0U
};
unsigned branches_of(for_stmt_flags flags);

// The exit for an asynchronous request, or a WAIT for one. `held` is the unit, if the caller has it.
std::int32_t for__io_error_locked(std::int32_t unit, for_lub* held, Failure failure, unsigned branches,
                                  std::span<char> iomsg);

inline std::int32_t end_statement(Statement& statement, Error error) {
  if (statement.started && statement.state) statement.state->running = nullptr;
  if (failed(error)) return take_error_exit(statement, error);
  statement.unit.reset();
  return 0;
}

// A statement of one call. `body` takes the Statement and returns an Error.
template <class Body>
std::int32_t run_statement(const Entry& entry, const Call& call, Body body) {
  Statement statement(entry, call);
  const Error error = begin_statement(statement, call.options);
  return end_statement(statement, failed(error) ? error : body(statement));
}

// ASSOCIATEVARIABLE= follows the number of the next record. Error 48 for a variable that is no integer.
Error update_associated_variable(const for_lub& unit);

// Error 25 for a number below 1 or above MAXREC=.
inline Error check_record_number(const for_lub& unit, std::int64_t number) {
  const std::int64_t most = unit.connection.max_record;
  return number < 1 || (most != 0 && number > most) ? Error::record_number : Error::none;
}

}  // namespace qarnel
