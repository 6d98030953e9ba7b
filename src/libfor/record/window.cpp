/*
 * Keeps a buffer over a stretch of a file: it begins at offset start, and the position is next
 * bytes into it. The buffer holds input read ahead or, while held is set, output not yet written,
 * which is flushed before more input is read or the window goes elsewhere. The member pointer
 * tracks where the system's file pointer is believed to be, and aim() moves the real one when a
 * request needs another place. A failed system call leaves its reason in os_error beside the error
 * returned. Output of an unfinished record can be taken back by abandon_record().
 */
#include "libfor/record/window.h"

#include <algorithm>
#include <cassert>

#include "libfor/core/report.h"
#include "platform/crt.h"

namespace qarnel {
namespace {

using platform::FileType;
using platform::Origin;
using platform::StandardStream;
using platform::SystemError;

// Copying more than this through the window costs more than a request of its own.
constexpr std::size_t direct_transfer = 65536;
// allocate() caps block_size with this and request_size() never exceeds a block, so one request
// moves at most 1073741824 bytes.
constexpr std::int64_t longest_request = 1 << 30;

// The system moves a file pointer in two steps, a query and a change, and what another thread writes in
// between is overwritten. Units that share a pointer on disk therefore take turns to use it.
constinit platform::Lock shared_pointer_lock;

template <class Call>
auto in_turn(const FileWindow& window, Call call) {
  // Pipes and consoles have no position to guard, and a read that waits on one would keep the
  // other units from the lock.
  if (!window.shared_pointer || !window.on_disk()) return call();
  platform::Guard guard(shared_pointer_lock);
  return call();
}

void check([[maybe_unused]] const FileWindow& window) {
  // The position may stand right behind the last byte, as it does after output, but not beyond it.
  assert(window.next <= window.bytes.size());
  assert(!window.held || !window.bytes.empty());
  assert(window.start >= 0);
}

Error fail(FileWindow& window, SystemError reason, Error error) {
  window.os_error = reason;
  return error;
}

std::int64_t end_of(const FileWindow& window) { return window.start + window.bytes.size(); }

// Held output is dropped here without being written, so callers flush first unless they mean to
// lose it.
void empty_at(FileWindow& window, std::int64_t offset) {
  window.bytes.clear();
  window.start = offset;
  window.next = 0;
  window.held = false;
}

// The position stays the same as long as no more than next bytes go: start 100 and next 30, less
// 20, become 120 and 10, still 130 together.
void drop_front(FileWindow& window, std::size_t count) {
  if (count == 0) return;
  std::memmove(window.bytes.data(), window.bytes.data() + count, window.bytes.size() - count);
  window.bytes.truncate(window.bytes.size() - count);
  window.start += count;
  window.next -= std::min(window.next, count);
}

// A shared pointer is moved by a distance, which stays right when others have moved it meanwhile.
Error aim(FileWindow& window, std::int64_t offset, Error error) {
  // Off disk no move is made, and pointer is merely a count of the bytes passed.
  if (window.pointer != offset && window.on_disk()) {
    const SystemError reason = in_turn(window, [&] {
      return window.shared_pointer
                 ? platform::seek_file(window.handle, offset - window.pointer, Origin::current).error
                 : platform::seek_file(window.handle, offset, Origin::start).error;
    });
    if (failed(reason)) return fail(window, reason, error);
  }
  window.pointer = offset;
  return Error::none;
}

// The system's cache is much quicker with requests that end where its own blocks do, so a long transfer
// begins with a short one.
std::size_t request_size(const FileWindow& window, std::size_t left, std::size_t in_all) {
  const std::size_t block = window.block_size;
  // On disk the first request of a long transfer reaches the next block boundary. With blocks of
  // 4096 and the pointer at 1000, 10000 bytes go as 3096, 4096 and 2808. A transfer of no more
  // than a block goes as one request.
  return std::min(left, in_all > block && window.on_disk() ? block - window.pointer % block : block);
}

// The screen is written through the program's C run-time, which may have text of its own waiting.
platform::Outcome<std::size_t> write_request(const FileWindow& window, std::string_view bytes) {
  const bool standard_output = window.standard == StandardStream::output;
  if (standard_output && window.type == FileType::character) {
    // A negative count means that the C run-time could not write; the handle is then tried
    // directly.
    if (const int count = platform::write_descriptor(1, bytes); count >= 0)
      return {static_cast<std::size_t>(count)};
  }
  const auto outcome = in_turn(window, [&] { return platform::write_file(window.handle, bytes); });
  // A program without a console prints to nowhere.
  if (standard_output && outcome.error == SystemError::invalid_handle) return {bytes.size()};
  return outcome;
}

// The first output after a move ends the file where it goes, so that no part of a record that fails later
// stands in front of the old tail.
Error cut_before_writing(FileWindow& window) {
  // A file that also takes diagnostics is not cut, as messages may stand behind the position.
  if (!window.truncate_after_write || follows_diagnostics(window)) return Error::none;
  if (const SystemError reason = platform::truncate_file(window.handle); failed(reason))
    return fail(window, reason, Error::write);
  window.truncate_after_write = false;
  return Error::none;
}

// Whatever the outcome, the pointer shows how far it got.
Error write_at(FileWindow& window, std::int64_t offset, std::string_view bytes, std::size_t& written) {
  written = 0;
  if (Error e = aim(window, offset, Error::write); failed(e)) return e;
  // The file is cut where its pointer stands, so aim() has to come first. The move to the end of a
  // diagnostics file comes after both; pointer does not follow it, and locate() finds the true
  // place later.
  if (Error e = cut_before_writing(window); failed(e)) return e;
  if (follows_diagnostics(window)) platform::seek_file(window.handle, 0, Origin::end);
  while (written < bytes.size()) {
    const std::size_t size = request_size(window, bytes.size() - written, bytes.size());
    const auto [count, reason] = write_request(window, bytes.substr(written, size));
    written += count;
    window.pointer += count;
    // A request that moves nothing without an error also counts as a failure, or the loop would
    // not end.
    if (failed(reason) || count == 0) return fail(window, reason, Error::write);
  }
  return Error::none;
}

Error write_through(FileWindow& window, std::string_view bytes) {
  if (Error e = flush(window); failed(e)) return e;
  std::size_t written;
  const Error error = write_at(window, window.start, bytes, written);
  // Moved on even after a failure, so that the position agrees with what the file has received.
  window.start += written;
  return error;
}

// Makes room in the middle of a record, by writing whole blocks if there are any.
Error spill(FileWindow& window) {
  // Only the part up to the last block boundary is written, and the rest stays where it can be
  // patched. With blocks of 4096, a start of 1000 and a position of 10000, 7192 bytes go out and
  // 1808 stay, from offset 8192.
  const std::int64_t count = position(window) - position(window) % window.block_size - window.start;
  if (count <= 0 || count == std::ssize(window.bytes) || !window.on_disk()) return flush(window);
  std::size_t written;
  if (Error e = write_at(window, window.start, view(window.bytes).substr(0, count), written); failed(e))
    return e;
  drop_front(window, count);
  return Error::none;
}

// False is no error, even when memory is short: the caller then spills or writes the bytes
// directly. The bounds keep one unit from gathering output without limit.
bool make_room(FileWindow& window, std::size_t count) {
  const std::size_t end = window.next + count;
  return count <= window_slack && end <= window.batch + window_slack && !failed(window.bytes.reserve(end));
}

// One request.
Error read_at(FileWindow& window, std::int64_t offset, std::span<char> bytes, std::size_t& count) {
  count = 0;
  if (Error e = aim(window, offset, Error::read); failed(e)) return e;
  // The console device has a handle for output only here; its input comes from standard input.
  const platform::Handle source = window.con_device ? standard_handle(StandardStream::input) : window.handle;
  const auto outcome = in_turn(window, [&] {
    return platform::read_file(source, bytes.first(request_size(window, bytes.size(), bytes.size())));
  });
  count = outcome.value;
  window.pointer += count;
  if (!failed(outcome.error)) return count == 0 ? Error::end_of_file : Error::none;

  // When the writer has closed its end, standard input is simply at its end. On another handle a
  // broken pipe is a failure to read.
  const bool input_ended = outcome.error == SystemError::broken_pipe && window.reads_standard_input();
  const bool ended = outcome.error == SystemError::end_of_file || input_ended;
  return fail(window, outcome.error, ended ? Error::end_of_file : Error::read);
}

}  // namespace

// Diagnostics go to the end of the file. From the first of them on, so does everything else.
bool follows_diagnostics(const FileWindow& window) {
  return window.takes_diagnostics && is_stderr_redirected();
}

void attach(FileWindow& window, platform::Handle handle, const HandleOrigin& origin) {
  window.handle = handle;
  window.standard = origin.standard;
  window.con_device = origin.con_device;
  window.type = window.input_type = platform::file_type(handle);
  // The first match wins, so a handle that serves both output and error counts as output.
  for (StandardStream stream : {StandardStream::output, StandardStream::error, StandardStream::input}) {
    if (!window.is_standard() && handle == standard_handle(stream)) window.standard = stream;
  }
  window.takes_diagnostics = origin.takes_diagnostics && window.on_disk();
  window.shared_pointer = origin.shared || window.is_standard() || window.takes_diagnostics;
  if (window.con_device) {
    // Two handles cannot have one position, even when both are redirected to files.
    window.input_type = platform::file_type(standard_handle(StandardStream::input));
    // Treated as a pipe, it is left alone by aim() and locate().
    if (window.on_disk()) window.type = FileType::pipe;
  }
  // A shared handle may come with its pointer somewhere in the file, and the window has to start
  // there.
  locate(window);
}

Error allocate(FileWindow& window, std::int64_t batch, std::int64_t block_size) {
  constexpr std::size_t room_for_a_record = 1024;
  window.batch = window.read_size = batch;
  window.block_size = std::min(block_size, longest_request);
  return window.bytes.reserve(window.batch + room_for_a_record);
}

void locate(FileWindow& window) {
  if (!window.shared_pointer || !window.on_disk()) return;
  const auto [actual, reason] =
      in_turn(window, [&] { return platform::seek_file(window.handle, 0, Origin::current); });
  if (failed(reason) || actual == window.pointer) return;
  // Someone else has moved the shared pointer. Held output moves along and will be written at the
  // new place, whereas input read ahead belongs to the old one and is dropped.
  if (window.held) {
    window.start = actual;
  } else {
    empty_at(window, actual);
  }
  window.pointer = actual;
}

Error seek_to(FileWindow& window, std::int64_t offset, Error error) {
  if (offset < 0) return fail(window, SystemError::negative_seek, error);
  // The end counts as inside: a window of 50 bytes from 100 serves offsets 100 to 150 by changing
  // next alone. Held output is not flushed, and a pipe can move within these bounds but not
  // outside them.
  if (offset >= window.start && offset <= end_of(window)) {
    window.next = offset - window.start;
    return Error::none;
  }
  if (window.type == FileType::pipe) return fail(window, SystemError::seek_on_device, error);
  if (Error e = flush(window); failed(e)) return e;
  empty_at(window, offset);
  // The reads start small again, since a move may be followed by only a short one.
  window.read_size = window.batch;
  return Error::none;
}

Error for__sync_file_position(FileWindow& window, Error error) {
  if (Error e = flush(window); failed(e)) return e;
  if (!window.on_disk()) return Error::none;
  // After the flush this drops the input read ahead and makes start the position, so the system's
  // pointer ends where the unit stands.
  forget_input(window);
  return aim(window, window.start, error);
}

Error restart(FileWindow& window, Error error) {
  if (Error e = flush(window); failed(e)) return e;
  // What was read ahead of a pipe cannot be given back, whatever a system says to a seek on it.
  if (window.type == FileType::pipe && !ahead(window).empty())
    return fail(window, SystemError::seek_on_device, error);
  // The system is asked directly, because aim() would do nothing off disk and a device that cannot
  // go back would seem to have done so.
  if (const SystemError reason = platform::seek_file(window.handle, 0, Origin::start).error; failed(reason)) {
    return fail(window, reason, error);
  }
  empty_at(window, 0);
  window.pointer = 0;
  return Error::none;
}

// A device that may be sought in has no position to lose.
Error check_rewindable(FileWindow& window, Error error) {
  if (window.on_disk()) return Error::none;
  if (window.type == FileType::pipe) return fail(window, SystemError::seek_on_device, error);
  const SystemError reason = platform::seek_file(window.handle, 0, Origin::start).error;
  return failed(reason) ? fail(window, reason, error) : Error::none;
}

std::int64_t file_size(FileWindow& window) {
  const auto [size, reason] = platform::file_size(window.handle);
  window.os_error = reason;
  if (failed(reason)) return -1;
  // Held output may reach past the file's present end: with 1000 bytes on disk and output held up
  // to 1200, the size is 1200.
  return window.held ? std::max(size, end_of(window)) : size;
}

Error read_more(FileWindow& window, std::size_t request) {
  if (Error e = flush(window); failed(e)) return e;
  // Bytes already consumed go and unread ones move to the front, so views into the window do not
  // survive this call.
  drop_front(window, window.next);
  if (request == 0) {
    request = window.read_size;
    // Without a size of its own, each request doubles the next one until window_slack is reached,
    // so a long sequential read soon needs fewer calls.
    if (window.read_size < window_slack) window.read_size *= 2;
  }
  request = std::min<std::size_t>(request, window.block_size);
  const std::size_t size = window.bytes.size();
  if (failed(window.bytes.reserve(size + request))) return Error::no_buffer_memory;

  std::size_t count;
  const Error error = read_at(window, end_of(window), {window.bytes.data() + size, request}, count);
  // What arrived before an error is kept.
  window.bytes.extend_to(size + count);
  check(window);
  return error;
}

// The window grows only as bytes really come, so a wild length in a damaged file costs no memory.
Error refill(FileWindow& window, std::size_t count) {
  if (Error e = flush(window); failed(e)) return e;
  const std::size_t before = ahead(window).size();
  while (ahead(window).size() < count) {
    const Error error = read_more(window);
    // An end after some new bytes means that the data are cut short. If 8 are wanted and 2 are
    // ahead, 3 more and then the end give a read error, but no more at all gives end of file.
    if (error == Error::end_of_file && ahead(window).size() > before) return Error::read;
    if (failed(error)) return error;
  }
  return Error::none;
}

Error for__read_bytes(FileWindow& window, std::span<char> bytes, std::size_t& count) {
  count = 0;
  if (Error e = flush(window); failed(e)) return e;
  while (count < bytes.size()) {
    const std::span<char> rest = bytes.subspan(count);
    // Small remainders go through the window and large ones straight to the caller. Of 100000
    // bytes with 300 ahead, 300 are copied and the rest is read directly, until fewer than 65536
    // are left. On failure count tells how much was delivered.
    if (ahead(window).empty() && rest.size() < direct_transfer) {
      if (Error e = read_more(window); failed(e)) return e;
    }
    std::size_t taken = ahead(window).copy(rest.data(), rest.size());
    advance(window, taken);
    if (taken == 0) {
      if (Error e = read_at(window, position(window), rest, taken); failed(e)) return e;
      // The direct read has advanced pointer past the bytes delivered, so it is the new position.
      empty_at(window, window.pointer);
      window.read_size = window.batch;
    }
    count += taken;
  }
  return Error::none;
}

Error skip(FileWindow& window, std::int64_t count) {
  if (window.on_disk() && count > std::ssize(ahead(window))) {
    // The last byte is read, to prove that the others are there.
    if (Error e = seek_to(window, position(window) + count - 1, Error::read); failed(e)) return e;
    count = 1;
  }
  // Off disk the bytes have to be read to be passed over.
  while (count > 0) {
    if (Error e = fill(window, 1); failed(e)) return e;
    const std::int64_t step = std::min(count, std::ssize(ahead(window)));
    advance(window, step);
    count -= step;
  }
  return Error::none;
}

Error look_back(FileWindow& window, std::size_t count, std::string_view& bytes) {
  const std::int64_t here = position(window);
  if (static_cast<std::int64_t>(count) > here) return Error::read;
  if (count > window.next) {
    if (Error e = flush(window); failed(e)) return e;
    // As much as a batch is read, so that further steps back find their bytes in the window. At
    // 10000 with a batch of 8192, looking back 4 bytes loads the file from 1808. The position is
    // the same afterwards, also on failure.
    const std::int64_t reach = std::min<std::int64_t>(here, std::max(count, window.batch));
    empty_at(window, here - reach);
    window.read_size = window.batch;
    if (Error e = fill(window, reach); failed(e)) {
      empty_at(window, here);
      return e;
    }
    advance(window, reach);
  }
  // This points into the window and is good only until its contents change.
  bytes = {window.bytes.data() + window.next - count, count};
  return Error::none;
}

Error peek_past_held(FileWindow& window, std::span<char> spare, std::string_view& bytes) {
  std::size_t count = ahead(window).copy(spare.data(), spare.size());
  // Output held after a move is to end the file.
  if (count < spare.size() && window.on_disk() && !window.truncate_after_write) {
    std::size_t more;
    // Read into the caller's space, so the held output stays unwritten. The pointer moves, and
    // aim() brings it back before the next write.
    const Error error = read_at(window, end_of(window), spare.subspan(count), more);
    if (failed(error) && error != Error::end_of_file) return error;
    // Finding the end is an answer here, not a failure, so its reason must not linger.
    window.os_error = SystemError::none;
    count += more;
  }
  bytes = {spare.data(), count};
  return Error::none;
}

Error give_back(FileWindow& window) {
  if (window.held || !window.on_disk()) return Error::none;
  // The unread bytes are dropped and the system's pointer is set back to the position, so that
  // whoever uses the handle next gets them.
  window.bytes.truncate(window.next);
  return aim(window, position(window), Error::read);
}

void forget_input(FileWindow& window) {
  if (!window.held) empty_at(window, position(window));
}

Error write_slowly(FileWindow& window, std::string_view bytes) {
  if (bytes.empty()) return Error::none;
  if (!make_room(window, bytes.size())) {
    // Few bytes are worth a spill and a second try at the window. Many go directly, as do few that
    // still do not fit.
    const bool few = bytes.size() < direct_transfer;
    if (Error e = few ? spill(window) : Error::none; failed(e)) return e;
    if (!few || !make_room(window, bytes.size())) return write_through(window, bytes);
  }
  hold_back(window, bytes);
  return Error::none;
}

Error write_filler(FileWindow& window, char filler, std::int64_t count) {
  char block[512];
  // Only as much as is needed is filled, and a count of zero or less writes nothing. For 1300 the
  // block goes out as 512, 512 and 276.
  std::memset(block, filler, std::clamp<std::int64_t>(count, 0, sizeof block));
  for (; count > 0; count -= sizeof block) {
    if (Error e = for__write_bytes(window, {block, std::min<std::size_t>(count, sizeof block)}); failed(e))
      return e;
  }
  return Error::none;
}

Error keep_room(FileWindow& window, std::size_t count) {
  // On disk the older output is written now, so that what comes next can lie whole in the window.
  // Elsewhere the buffer just grows, since bytes once sent cannot be patched.
  if (window.on_disk() && window.next + count > window.batch + window_slack) {
    if (Error e = spill(window); failed(e)) return e;
  }
  return window.bytes.reserve(window.next + count);
}

Error patch_in_file(FileWindow& window, std::int64_t offset, std::string_view bytes) {
  if (Error e = flush(window); failed(e)) return e;
  std::size_t written;
  if (Error e = write_at(window, offset, bytes, written); failed(e)) return e;
  // Later output goes on from start, so the pointer returns there after the patch.
  return aim(window, window.start, Error::write);
}

Error flush(FileWindow& window) {
  check(window);
  if (!window.held) return Error::none;
  std::size_t written;
  const Error error = write_at(window, window.start, view(window.bytes), written);
  // An error that comes with the full count still leaves nothing to write again. The window is
  // emptied at the position and not at its end, because seek_to() may have moved back inside held
  // output.
  if (!failed(error) || written == window.bytes.size()) {
    empty_at(window, position(window));
  } else if (!window.on_disk()) {
    // A disk can take the same bytes again; a pipe would pass them on twice.
    drop_front(window, written);
  }
  return error;
}

bool abandon_record(FileWindow& window) {
  // The mark is used up, so a second call finds no open record and returns false.
  const std::int64_t begin = std::exchange(window.record_begin, -1);
  if (begin < 0) return false;
  // Part of the record has been written already. On disk the position goes back to its beginning;
  // what a pipe has sent stays sent.
  if (begin < window.start) {
    empty_at(window, window.on_disk() ? begin : window.start);
  } else {
    // Output held before the record survives. With start 100, and both earlier_end and the
    // record's beginning at 160, a record that got to 190 leaves 60 bytes held and the position at
    // 160.
    window.bytes.truncate(std::max<std::int64_t>(window.earlier_end - window.start, 0));
    window.next = begin - window.start;
    window.held = !window.bytes.empty();
  }
  check(window);
  return true;
}

Error truncate(FileWindow& window, Error error) {
  window.bytes.truncate(window.next);
  // Held output in front of the position is kept: the file is cut at start, and the next flush
  // adds those bytes again. Without any, the cut falls at the position itself.
  if (!window.held || window.bytes.empty()) empty_at(window, position(window));
  if (Error e = aim(window, window.start, error); failed(e)) return e;
  const SystemError reason = platform::truncate_file(window.handle);
  return failed(reason) ? fail(window, reason, error) : Error::none;
}

}  // namespace qarnel
