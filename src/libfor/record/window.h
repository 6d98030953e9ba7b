// The one model of where a unit stands in its file. Every read, write and seek of a unit goes through here.
//
// Invariants:
//  1. `bytes` is the file's content from offset `start` on, as the program should see it.
//  2. The program stands at start + next, and next <= bytes.size().
//  3. When `held` is set the system has seen none of the bytes, and there are some. Otherwise all of them are
//     in the file, and those from `next` on are read-ahead.
//  4. `pointer` is where the system's file pointer is. It follows lazily, at the next read or write.
//  5. A failed write loses nothing that an earlier statement was told is written: that stays held.
//  6. Only a disk file is sought in. Of anything else, read-ahead is lost when writing begins.
//  7. Where a move has armed `truncate_after_write`, the file is cut before the first output reaches it,
//     so that no part of a new record stands in front of the tail it replaces.
//
// A failure leaves the system's reason in `os_error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "libfor/core/unaligned.h"
#include "libfor/unit/lub.h"

namespace qarnel {

constexpr std::int64_t default_block_size = 131072;

// Beyond its batch a window takes this much, so that few records have to be written in pieces.
constexpr std::size_t window_slack = default_block_size;

struct HandleOrigin {
  platform::StandardStream standard;
  bool con_device;
  bool shared;  // the program has the handle too
  bool takes_diagnostics = false;
};

// Takes an open handle over, at its present position.
void attach(FileWindow& window, platform::Handle handle, const HandleOrigin& origin);
Error allocate(FileWindow& window, std::int64_t batch, std::int64_t block_size);

inline std::int64_t position(const FileWindow& window) { return window.start + window.next; }

// Catches up with whatever others have done to a shared file pointer. Call it before trusting position().
void locate(FileWindow& window);

// Stands at `offset`, which may lie beyond the end. `error` is for a file that cannot be sought in.
Error seek_to(FileWindow& window, std::int64_t offset, Error error);

// Makes the system's view the program's: nothing held, nothing read ahead, the pointer at the position.
// Read-ahead that cannot be given back is kept. `error` is for a failed seek.
Error for__sync_file_position(FileWindow& window, Error error);

// Goes to offset 0 of a disk file. A pipe with bytes read ahead is refused, and keeps them; anything else is
// left to the system's judgement.
Error restart(FileWindow& window, Error error);

// Whether the file can be taken back to its start, which for a disk file goes without saying. Nothing moves.
Error check_rewindable(FileWindow& window, Error error);

// With held output counted; -1 when the system cannot tell.
std::int64_t file_size(FileWindow& window);

// Reading.

inline std::string_view ahead(const FileWindow& window) {
  return {window.bytes.data() + window.next, window.bytes.size() - window.next};
}

// Over bytes that are in the window. A negative count steps back.
inline void advance(FileWindow& window, std::int64_t count) { window.next += count; }

// One read of at most `request` bytes, or of as many as suits the file for 0. Error 24 when none came.
// Bytes behind the position may be forgotten.
Error read_more(FileWindow& window, std::size_t request = 0);

// Reads until `count` bytes lie ahead. At the end of the file that is error 24, or 39 if some bytes came.
Error refill(FileWindow& window, std::size_t count);
inline Error fill(FileWindow& window, std::size_t count) {
  return ahead(window).size() >= count && !window.held ? Error::none : refill(window, count);
}

// Takes bytes, straight from the file when they are many. `count` tells how many came before an error.
Error for__read_bytes(FileWindow& window, std::span<char> bytes, std::size_t& count);

// Passes over bytes, all of which must exist.
Error skip(FileWindow& window, std::int64_t count);

// Shows the `count` bytes before the position, and stays where it is.
Error look_back(FileWindow& window, std::size_t count, std::string_view& bytes);

// Shows what follows held output, as much as `spare` holds or the file has, and writes nothing: the bytes of
// the file beyond the window are read into `spare`.
Error peek_past_held(FileWindow& window, std::span<char> spare, std::string_view& bytes);

// Returns the read-ahead of a disk file to the system. The bytes behind the position stay in the window.
Error give_back(FileWindow& window);

// Forgets what was read, so that the next read sees the file as it is then.
void forget_input(FileWindow& window);

// Writing. Output goes between open_record() and either close_record() or abandon_record().

inline void open_record(FileWindow& window) {
  if (!window.held) {
    window.start = position(window);
    window.next = 0;
    window.bytes.clear();
  }
  window.record_begin = position(window);
  window.earlier_end = window.start + window.bytes.size();
}

// For one or more bytes that the window has room for.
inline void hold_back(FileWindow& window, std::string_view bytes) {
  char* const place = window.bytes.data() + window.next;
  window.next += bytes.size();
  window.bytes.extend_to(window.next);
  window.held = true;
  copy_data(place, bytes.data(), bytes.size());
}

// Bytes go straight to the file when they are many.
Error write_slowly(FileWindow& window, std::string_view bytes);
inline Error for__write_bytes(FileWindow& window, std::string_view bytes) {
  if (bytes.empty() || bytes.size() > window_slack || window.next + bytes.size() > window.bytes.capacity())
    return write_slowly(window, bytes);
  hold_back(window, bytes);
  return Error::none;
}

Error write_filler(FileWindow& window, char filler, std::int64_t count);

// Makes sure that the next `count` bytes will all stay in the window. Of a file that cannot be sought in,
// the whole record stays.
Error keep_room(FileWindow& window, std::size_t count);

// Replaces bytes of the open record, wherever they are by now.
Error patch_in_file(FileWindow& window, std::int64_t offset, std::string_view bytes);
inline Error patch(FileWindow& window, std::int64_t offset, std::string_view bytes) {
  if (offset < window.start) return patch_in_file(window, offset, bytes);
  std::memcpy(window.bytes.data() + (offset - window.start), bytes.data(), bytes.size());
  return Error::none;
}

Error flush(FileWindow& window);

// The record is complete. Unless it may be held back, it reaches the system.
inline Error close_record(FileWindow& window, bool buffered) {
  if (!buffered || window.bytes.size() >= window.batch) {
    if (Error e = flush(window); failed(e)) return e;
  }
  window.record_begin = -1;
  return Error::none;
}

// Takes the open record back; false when there is none. What has reached a disk file stays there until it is
// overwritten.
bool abandon_record(FileWindow& window);

// Ends the file at the position. Held output need not be written for that.
Error truncate(FileWindow& window, Error error);

// The unit's file has become that of standard error, and all output goes to its end.
bool follows_diagnostics(const FileWindow& window);

}  // namespace qarnel
