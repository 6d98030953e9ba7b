// Unformatted records. Their bytes pass between the program's variables and the file in pieces of any size;
// no record is ever in memory as a whole unless it is short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "libfor/record/window.h"
#include "libfor/unit/lub.h"

namespace qarnel {

// Whether the unit's latest record was addressed by its number.
inline bool is_numbered(const for_lub& unit) { return unit.framing.numbered; }

// Writing: start, any number of put_bytes(), then for__put_unformatted_record() or abandon_transfer().

Error start_unformatted_record(for_lub& unit);
Error start_unformatted_record(for_lub& unit, std::int64_t number);

Error put_across_pieces(for_lub& unit, std::string_view bytes, std::size_t grain);

// Where a record or a segment is full, the cut falls on a multiple of `grain` if it can. Error 66 when the
// record is too short; a numbered one has then been written with what fitted.
inline Error put_bytes(for_lub& unit, std::string_view bytes, std::size_t grain = 1) {
  if (std::ssize(bytes) > unit.framing.room) return put_across_pieces(unit, bytes, grain);
  unit.framing.room -= std::ssize(bytes);
  return for__write_bytes(unit.window, bytes);
}

Error for__put_unformatted_record(for_lub& unit);

// In place of that, for a record that has neither data nor a header. False for any other, which stays open.
bool withdraw_empty_record(for_lub& unit);

// Ends a length-byte framed file that has been written to. Anything but another WRITE needs that first.
Error for__wseq_close_kfile_record(for_lub& unit);

// Reading: start, any number of get_bytes(), then finish_reading() or abandon_transfer().

Error start_reading(for_lub& unit);
Error start_reading(for_lub& unit, std::int64_t number);

Error get_across_pieces(for_lub& unit, std::span<char>& bytes);

// Error 67, or 620 with length-byte framing, when the record is too short. What it had is delivered, and
// `bytes` is left as the part that got nothing.
inline Error get_bytes(for_lub& unit, std::span<char>& bytes) {
  const std::int64_t size = std::ssize(bytes);
  if (size > unit.framing.room || size > std::ssize(ahead(unit.window)))
    return get_across_pieces(unit, bytes);
  copy_data(bytes.data(), ahead(unit.window).data(), size);
  advance(unit.window, size);
  unit.framing.room -= size;
  bytes = {};
  return Error::none;
}

// Passes over the rest of the record.
Error finish_reading(for_lub& unit);

}  // namespace qarnel
