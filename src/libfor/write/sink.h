// Where formatted, list-directed and namelist output goes: the record in hand, and the way to the next one.
// Sequential, direct and internal output differ in nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "libfor/record/text.h"
#include "libfor/statement/formatting.h"

namespace qarnel {

class RecordSink {
 public:
  // Written out, so that value-initialising a sink does not clear its buffers.
  RecordSink() {}

  // One of these begins the statement's first record. A sequential one may be a record that was left waiting.
  Error start_sequential(for_lub& unit);
  Error start_direct(for_lub& unit, std::int64_t number);
  Error start_internal(ItemStream& items);

  bool is_sequential() const { return kind_ == Kind::sequential; }
  bool is_internal() const { return kind_ == Kind::internal; }
  const InternalFile& internal_file() const { return file_; }

  // The record in hand. Its position counts from 0 and may be moved freely: a gap that is left behind gets
  // its blanks when something is stored beyond it.
  OutputRecord& record() { return *record_; }
  std::size_t position() const { return record_->position; }

  // How many characters the record can have without growing, and how many of them lie ahead.
  std::size_t capacity() const { return capacity_; }
  std::size_t room() const { return capacity_ - std::min(capacity_, position()); }

  // For a statement that has a line width of its own.
  void set_capacity(std::size_t capacity) { capacity_ = capacity; }

  // Raises the capacity to `size` at least. Error 66 for a record that cannot grow, and 27 as below.
  Error extend(std::size_t size);

  // Error 27 for an internal file without elements, or of elements of no length: a value or a literal has
  // no record to go in, however short it is.
  Error expect_output() const {
    return is_internal() && file_.record_count == 0 ? Error::too_many_records : Error::none;
  }

  // Makes `width` characters at field() ready to be stored. They join the record with advance().
  Error reserve(std::size_t width) {
    const std::size_t end = position() + width;
    const bool ready =
        end <= capacity_ && end <= record_->text.capacity() && position() <= record_->text.size();
    return ready ? Error::none : reserve_slowly(width);
  }
  char* field() { return record_->text.data() + position(); }
  void advance(std::size_t width) { record_->text.extend_to(record_->position += width); }

  Error append(std::string_view text);
  Error append(std::initializer_list<std::string_view> pieces);
  Error append_blanks(std::size_t count);

  // Whether next_record() has anywhere to go.
  bool has_next_record() const { return !is_internal() || elements_done_ + 1 < file_.record_count; }

  // Puts the record and begins an empty one. Error 27 after the last element of an internal file.
  Error next_record();

  // Puts the last record. Only now does an internal file change, so it can be an item of its own statement.
  Error finish();

  // After an error: an internal file gets what has been written so far. Harmless after finish().
  void abandon();

 private:
  enum class Kind : std::uint8_t { none, sequential, direct, internal };

  Error reserve_slowly(std::size_t width);
  Error next_element();
  void store_elements();

  Kind kind_ = Kind::none;
  OutputRecord* record_ = &element_;
  std::size_t capacity_ = 0;
  for_lub* unit_ = nullptr;

  InternalFile file_;
  OutputRecord element_;
  std::size_t elements_done_ = 0;
  Vector<char, 1024> done_text_;  // of those elements, each at its full length
};

// A field full of stars does not stop its statement: error 63 comes when all is written.
class DeferredOverflow {
 public:
  // Returns any other error.
  Error note(Error error) {
    if (error != Error::output_conversion) return error;
    seen_ = true;
    return Error::none;
  }

  Error result(const Statement& statement) const {
    return seen_ && !statement.has(FOR_FLAG_IGNORE_OVERFLOW) ? Error::output_conversion : Error::none;
  }

 private:
  bool seen_ = false;
};

}  // namespace qarnel
