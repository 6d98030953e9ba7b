// The unit block. Apart from its Occupancy and its lock block, it belongs to whoever holds the unit.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libfor/core/error.h"
#include "libfor/core/memory.h"
#include "libfor/unit/connection.h"
#include "libfor/unit/flags.h"
#include "platform/file.h"
#include "platform/thread.h"

namespace qarnel {

struct for_file_ref;
struct for_lub;
struct Request;

// Always terminated.
class FileName {
 public:
  static constexpr std::size_t longest = 256;

  // False, and no change, when the text does not fit.
  bool assign(std::string_view text) { return put(0, text); }
  bool append(std::string_view text) { return put(size_, text); }

  std::string_view view() const { return {text_, size_}; }
  const char* c_str() const { return text_; }
  bool empty() const { return size_ == 0; }

 private:
  bool put(std::size_t at, std::string_view text) {
    if (text.size() > longest - at) return false;
    std::char_traits<char>::move(text_ + at, text.data(), text.size());
    size_ = at + text.size();
    text_[size_] = '\0';
    return true;
  }

  char text_[longest + 1] = "";
  std::size_t size_ = 0;
};

// The unit's view of its file. Its invariants are in record/window.h, and only record/ changes it.
struct FileWindow {
  Vector<char> bytes;
  std::int64_t start = 0;    // the file offset of the first byte
  std::size_t next = 0;      // where the program stands among the bytes
  bool held = false;         // the bytes are output that the system has yet to see
  std::int64_t pointer = 0;  // the system's file pointer

  // The record being written began here, and the output held before it ended there; -1 between records.
  std::int64_t record_begin = -1;
  std::int64_t earlier_end = 0;
  bool truncate_after_write = false;  // after a move: the file ends where the next output goes

  std::size_t batch = 0;        // the least that is read ahead, and the most that is held back
  std::size_t read_size = 0;    // grows while the file is read straight through
  std::int64_t block_size = 0;  // the longest request

  platform::Handle handle = platform::no_handle;
  platform::FileType type = platform::FileType::unknown;
  platform::StandardStream standard = platform::StandardStream::none;  // such a handle is never closed
  bool shared_pointer = false;     // others hold the handle too, and may move its pointer
  bool takes_diagnostics = false;  // standard error may come to be reopened on this file
  bool con_device = false;         // the handle is standard output, but reads go to standard input
  platform::FileType input_type = platform::FileType::unknown;
  platform::SystemError os_error = platform::SystemError::none;

  bool on_disk() const { return type == platform::FileType::disk; }
  bool is_standard() const { return standard != platform::StandardStream::none; }
  bool reads_standard_input() const { return con_device || standard == platform::StandardStream::input; }
};

// A formatted record being put together. It is as long as its furthest byte.
struct OutputRecord {
  Vector<char, 256> text;
  std::size_t position = 0;      // may lie beyond the text
  std::size_t left_limit = 0;    // column 1 of the running statement
  std::size_t earlier_size = 0;  // what earlier statements have contributed
  bool waiting = false;          // left unfinished by a non-advancing WRITE
  bool prompt_pending = false;   // "$": the record gets no line end
};

// The formatted record being read. The text is valid until the next call into record/.
struct InputRecord {
  std::string_view text;
  std::size_t position = 0;  // may lie beyond the text
  // Where the text is the rest of a record: the last character before it that is not a blank, if any.
  char taken_before = '\0';
};

// How far the unit has got inside a record. Only record/ looks at this.
struct Framing {
  enum class State : std::uint8_t { between_records, writing, reading, reading_text, text_left_open };

  State state = State::between_records;
  bool numbered = false;       // the record was addressed by its number
  bool first = true;           // of the record's pieces: subrecords or segments
  bool continued = false;      // another piece follows this one
  bool end_mark_owed = false;  // a length-byte framed file has been written to
  std::int64_t room = 0;       // data bytes left in the piece
  std::int64_t trailer = 0;    // framing bytes after them
  std::int64_t piece_begin = 0;
  std::int64_t cut_piece = -1;       // where a piece begins that the file was found to end in
  std::int64_t owed_line_feed = -1;  // where the file already has the line feed that the unit's line owes
  std::int64_t subrecord_limit = 0x7FFF'FFF7;
  Vector<char> padded;  // a direct record that the file holds only a part of
};

struct Progress {
  // After APPEND or a seek. It counts up from there, and stays negative.
  static constexpr std::int64_t unknown_record = INT32_MIN;

  std::int64_t record_number = 0;  // of the next record, from 1
  bool position_asis = false;      // the unit has not moved since it was opened
  bool last_was_rewind = false;
  bool at_eof = false;
  bool endfile_written = false;
  bool no_current_record = false;  // the last transfer failed, so there is nothing to REWRITE
};

// Who has the unit. See unit/lock.h.
struct Occupancy {
  std::atomic<std::int32_t> number = FOR_UNIT_INTERNAL;  // which is that of a vacant block
  std::atomic<for_lub*> table_next = nullptr;
  std::size_t chain = 0;
  std::atomic<platform::ThreadId> holder = 0;
  std::atomic<std::uint32_t> queued = 0;
  std::uint32_t next_ticket = 0;
  std::uint32_t serving = 0;
};

// An error with the value that IOSTAT= gets for it.
struct Failure {
  Error error = Error::none;
  Error iostat = Error::none;
};

struct for_aio_slot {
  enum class State : std::uint8_t { unused, pending, completed, collected };

  State state = State::unused;
  Failure failure;
  Failure* waiter = nullptr;  // a WAIT for this ID takes the outcome here
};

// The asynchronous side of a unit. See unit/lock.h.
struct for_lub_lock {
  std::atomic<bool> enabled = false;
  Vector<for_aio_slot> slots;
  Request* requests = nullptr;  // started and not completed
  Request* running = nullptr;   // its worker holds the unit
};

enum class Preconnection : std::uint8_t { none, to_device, to_named_file };

struct for_lub {
  std::int32_t number() const { return occupancy.number.load(std::memory_order_relaxed); }
  bool asynchronous() const { return lock_block.enabled.load(std::memory_order_relaxed); }

  // These outlive a connection.
  Occupancy occupancy;
  for_lub_lock lock_block;
  Preconnection preconnect_state = Preconnection::none;
  bool reset_after_close = false;

  bool connected = false;  // see set_connected()
  bool strict_logical = false;
  Style style;
  Connection connection;
  Progress progress;
  for_file_ref* file_ref = nullptr;  // formatted units only
  FileWindow window;
  Framing framing;
  InputRecord input;
  OutputRecord output;
  FileName file_name;
};

}  // namespace qarnel
