// Moving a unit within its file, and the marks that end one.
#pragma once

#include <cstdint>

#include "libfor/unit/lub.h"

namespace qarnel {

// Puts the unit between two records after a failed statement.
void abandon_transfer(for_lub& unit);

// Writes what the file is still owed before the unit moves: an end mark, a line feed, held records.
Error finish_output(for_lub& unit);

// The offset that POS= inquires, with the text of a waiting record counted.
std::int64_t stream_position(for_lub& unit);

// For POS=. `error` is for a file that cannot be sought in.
Error seek_stream(for_lub& unit, std::int64_t offset, Error error);

// The next sequential WRITE ends the file, where the connection is of a kind that works so.
void arm_truncation(for_lub& unit);

Error return_to_start(for_lub& unit);

// One record back. The unit must be sequential and on a disk.
Error step_back(for_lub& unit);

// ENDFILE: cuts the file at the position, or in legacy mode stands before a new end-of-file record.
Error end_file(for_lub& unit);

// The EOF function: whether the file is seen to end at the position. A file that cannot be read or measured
// is not, and the READ after it meets that failure. Of a pipe only a read can tell, so this waits for a byte
// or for the writer's end, as that READ would; the size of a pipe would say "at the end" every time it was
// empty.
bool is_at_end(for_lub& unit);

// FIND and DELETE.
Error find_record(for_lub& unit, std::int64_t number);
Error erase_record(for_lub& unit, std::int64_t number);

// For APPEND: how many bytes at the end of the file only say that it ends. `tail` is its last bytes, as many
// as it has up to longest_end_mark.
bool can_have_end_mark(const for_lub& unit);
constexpr std::int64_t longest_end_mark = 9;
std::int64_t end_mark_size(const for_lub& unit, std::string_view tail);

}  // namespace qarnel
