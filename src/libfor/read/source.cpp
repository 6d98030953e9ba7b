/*
 * Keeps one record current for the readers, taken from a unit or from an internal file. One of the
 * start functions has to come first: it chooses the kind of source and fetches the first record,
 * and next, lengthen and finish then act accordingly. For a unit the current record is the unit's
 * own input, so a position moved by a reader is moved in the unit too.
 */
#include "libfor/read/source.h"

#include "libfor/record/text.h"

namespace qarnel {

Error RecordSource::start_sequential(Returns returns) {
  record_ = &statement_.unit->input;
  returns_ = returns;
  if (Error e = go_to_position(statement_, Error::read); failed(e)) return e;
  return next();
}

Error RecordSource::start_direct(std::int64_t number) {
  record_ = &statement_.unit->input;
  direct_ = true;
  return for__get_direct_record(*statement_.unit, number);
}

Error RecordSource::start_internal(const InternalFile& file) {
  if (file.record_count == 0) return Error::end_of_file;
  // All records are copied end to end, so items stored over the internal file cannot change what
  // is still to be read. It also lets next_internal find a record right behind the last one.
  if (Error e = copy_.resize(file.record_count * file.record_length); failed(e)) return e;
  char* end = copy_.data();
  for (std::size_t i = 0; i < file.record_count; ++i) end = std::ranges::copy(file.record(i), end).out;
  internal_record_ = {{copy_.data(), file.record_length}};
  records_left_ = file.record_count - 1;
  return Error::none;
}

Error RecordSource::next_internal() {
  if (records_left_ == 0) return Error::end_of_file;
  --records_left_;
  const std::string_view last = internal_record_.text;
  internal_record_ = {{last.data() + last.size(), last.size()}};
  return Error::none;
}

Error RecordSource::next() {
  if (is_internal()) return next_internal();
  for_lub& unit = *statement_.unit;
  if (direct_ && unit.connection.organization != Organization::indexed) {
    return for__get_direct_record(unit, unit.progress.record_number);
  }
  if (Error e = for__get_record(unit); failed(e)) return e;
  if (returns_ == Returns::stripped) strip_carriage_returns(unit);
  open_ended_ = is_open_ended(unit);
  return Error::none;
}

Error RecordSource::lengthen(std::size_t count) {
  // One addition may not be enough, hence the loop. The end of the file is no error here: it only
  // closes the record, and the caller finds a short field.
  while (open_ended_ && record_->position + count > record_->text.size()) {
    const Error error = lengthen_input_record(*statement_.unit);
    if (failed(error) && error != Error::end_of_file) return error;
    open_ended_ = !failed(error);
  }
  return Error::none;
}

Error RecordSource::finish(bool leave_open) {
  if (is_internal()) return Error::none;
  end_input_record(*statement_.unit, leave_open);
  return direct_ ? update_associated_variable(*statement_.unit) : Error::none;
}

}  // namespace qarnel
