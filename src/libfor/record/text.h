// Formatted records of external files. A statement builds a record in unit.output and takes one apart in
// unit.input; these functions move whole records between there and the file, and count them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "libfor/unit/lub.h"

namespace qarnel {

// Output.

// Readies unit.output for a sequential WRITE: empty, or as a non-advancing WRITE left it, with column 1 where
// that stopped. Error 44 for a record type that cannot hold text.
Error start_formatted_record(for_lub& unit);

// How many characters a sequential record can have as things stand, and how many list-directed output fills.
// The carriage-control character is one of them.
std::size_t text_capacity(const for_lub& unit);
std::size_t list_width(const for_lub& unit);

// Raises the capacity by at least `shortfall`. Error 66 where RECL= has fixed it.
Error for__put_extend(for_lub& unit, std::size_t shortfall);

// These write unit.output and leave it empty, also when they fail. The second writes no line end.
Error for__put_formatted_record(for_lub& unit);
Error put_unterminated_record(for_lub& unit);

// Ends a non-advancing WRITE. The record waits for the next one, or for any other use of its file.
void leave_record_waiting(for_lub& unit);

// A slash in a non-advancing WRITE ends its line like any other; this is for the record that is still waiting
// when something else happens. On a console it gets no line end.
Error put_waiting_record(for_lub& unit);

// Writes the waiting record of whichever unit has one on this file, unless that unit is in use.
Error put_waiting_record_on(for_file_ref& file, for_lub& caller);

// Writes the line feed that FORTRAN carriage control still owes; with `prompts_too`, also one after a prompt.
Error end_open_line(for_file_ref& file, for_lub& caller, bool prompts_too);

// Drops the text of a failed statement. What earlier ones had put in the same record becomes a record of its
// own.
void abandon_output_text(for_lub& unit);

// Direct access. The record at the position is record unit.progress.record_number.
Error start_direct_record(for_lub& unit, std::int64_t number);
std::size_t direct_capacity(const for_lub& unit);
Error for__put_direct_record(for_lub& unit);

// Input.

// The next record, or the rest of the one that a non-advancing READ left open.
Error for__get_record(for_lub& unit);

// Every carriage return at the end of the record goes, as list-directed input wants it.
void strip_carriage_returns(for_lub& unit);

// The record of a disk file without framing is only as much as has been read. This adds to it, or gives error
// 24.
bool is_open_ended(const for_lub& unit);
Error lengthen_input_record(for_lub& unit);

// Ends a READ. Left open, the record goes on from unit.input.position in the next READ.
void end_input_record(for_lub& unit, bool leave_open);

// Gives up the rest of a record that was left open.
void close_input_record(for_lub& unit);

// What a READ owes the file before it starts: the end of a line that output left open.
Error prepare_for_input(for_lub& unit);

Error for__get_direct_record(for_lub& unit, std::int64_t number);

}  // namespace qarnel
