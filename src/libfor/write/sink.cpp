/*
 * Holds the record that output is being built in and sends it to a sequential unit, a direct unit
 * or an internal file. A start method picks the destination and the capacity. Text then goes in
 * through reserve, field and advance, which the append methods combine, and next_record or finish
 * passes it on. For a unit the record lives in the unit itself, while finished internal elements
 * gather in done_text_ until store_elements copies them to the file.
 */
#include "libfor/write/sink.h"

#include <algorithm>

#include "libfor/core/text.h"

namespace qarnel {

Error RecordSink::start_sequential(for_lub& unit) {
  kind_ = Kind::sequential;
  unit_ = &unit;
  record_ = &unit.output;
  capacity_ = text_capacity(unit);
  return start_formatted_record(unit);
}

Error RecordSink::start_direct(for_lub& unit, std::int64_t number) {
  kind_ = Kind::direct;
  unit_ = &unit;
  record_ = &unit.output;
  capacity_ = direct_capacity(unit);
  return start_direct_record(unit, number);
}

Error RecordSink::start_internal(ItemStream& items) {
  if (Error e = take_internal_file(items, file_); failed(e)) return e;
  // Set only once the file has been taken, so that abandon does nothing if that fails.
  kind_ = Kind::internal;
  capacity_ = file_.record_count == 0 ? 0 : file_.record_length;
  return Error::none;
}

Error RecordSink::extend(std::size_t size) {
  if (size <= capacity_) return Error::none;
  // Asked before the kind, so that an internal file without elements gives too_many_records and
  // not record_overflow.
  if (Error e = expect_output(); failed(e)) return e;
  if (!is_sequential()) return Error::record_overflow;
  if (Error e = for__put_extend(*unit_, size - capacity_); failed(e)) return e;
  capacity_ = std::max(size, text_capacity(*unit_));
  return Error::none;
}

Error RecordSink::reserve_slowly(std::size_t width) {
  auto& text = record_->text;
  if (Error e = extend(position() + width); failed(e)) return e;
  if (Error e = text.reserve(position() + width); failed(e)) return e;
  // With 2 characters stored and the position at 5, columns 2 to 4 become blanks here; advance
  // then takes them into the record.
  if (position() > text.size()) std::fill(text.end(), field(), ' ');
  return Error::none;
}

Error RecordSink::append(std::string_view text) {
  if (Error e = reserve(text.size()); failed(e)) return e;
  std::ranges::copy(text, field());
  advance(text.size());
  return Error::none;
}

Error RecordSink::append(std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) {
    if (Error e = append(piece); failed(e)) return e;
  }
  return Error::none;
}

Error RecordSink::append_blanks(std::size_t count) {
  if (Error e = reserve(count); failed(e)) return e;
  std::fill_n(field(), count, ' ');
  advance(count);
  return Error::none;
}

Error RecordSink::next_record() {
  if (is_internal()) return next_element();
  return is_sequential() ? for__put_formatted_record(*unit_) : for__put_direct_record(*unit_);
}

Error RecordSink::next_element() {
  // With 3 elements this lets two calls through, which keeps elements_done_ a valid index for
  // store_elements.
  if (!has_next_record()) return Error::too_many_records;
  const std::size_t start = done_text_.size();
  if (Error e = done_text_.resize(start + file_.record_length); failed(e)) return e;
  assign_padded({done_text_.data() + start, file_.record_length}, view(element_.text));
  ++elements_done_;
  element_.text.clear();
  element_.position = 0;
  return Error::none;
}

void RecordSink::store_elements() {
  const std::size_t length = file_.record_length;
  for (std::size_t i = 0; i < elements_done_; ++i) {
    assign_padded(file_.record(i), {done_text_.data() + i * length, length});
  }
  if (file_.record_count != 0) assign_padded(file_.record(elements_done_), view(element_.text));
}

Error RecordSink::finish() {
  // next_record would fail on the last element, so the one in hand is stored without it.
  if (is_internal()) {
    store_elements();
    return Error::none;
  }
  if (Error e = next_record(); failed(e)) return e;
  return is_sequential() ? Error::none : update_associated_variable(*unit_);
}

void RecordSink::abandon() {
  if (is_internal()) store_elements();
}

}  // namespace qarnel
