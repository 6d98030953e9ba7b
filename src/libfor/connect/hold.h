// Taking a unit for a statement, and letting it go.
#pragma once

#include <cstdint>
#include <memory>

#include "libfor/unit/lub.h"
#include "libfor/unit/table.h"

namespace qarnel {

// What a statement does with its unit, as far as that matters to a record that is waiting on its file.
enum class for_stmt_kind : std::uint8_t {
  read,
  write,           // starts a record of its own
  continue_write,  // formatted and list-directed sequential WRITE, which go on with a waiting record
  position,        // BACKSPACE, REWIND and ENDFILE
  open,
  close,
  look,     // INQUIRE and EOF, which do not count as the last statement on the unit
  passive,  // FLUSH, WAIT and the like, which leave a waiting record waiting
  other,
};

struct ReleaseUnit {
  void operator()(for_lub* unit) const { release_unit(*unit); }
};

using HeldUnit = std::unique_ptr<for_lub, ReleaseUnit>;

// Takes the unit, and writes out a record that is waiting where the statement would get ahead of it. If only
// that write fails, the unit is held all the same.
Error for__get_lub(std::int32_t number, for_stmt_kind kind, HeldUnit& unit);

constexpr std::int32_t console_output_units[] = {output_unit, FOR_UNIT_TYPE, error_unit, FOR_UNIT_PRINT};

// Ends the line that one of the preconnected output units has left open on this standard stream, or, on
// standard output, behind a prompt. `held` is the caller's own unit, if it has one.
void end_line_on(platform::StandardStream stream, for_lub* held);

}  // namespace qarnel
