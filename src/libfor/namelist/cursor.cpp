/*
 * Moves namelist input from record to record: a start function fetches the first, and advance()
 * comes to next_record() once position_ is at the end. Because record_ is only a view of the
 * source's text, position_ is handed back before the source goes on, and enter_record() renews the
 * view afterwards. An end of file met on the way is not an error but sets ended_, which peek()
 * then reports.
 */
#include "libfor/namelist/cursor.h"

#include <algorithm>

namespace qarnel {

Error Cursor::start_sequential() {
  if (Error e = source_.start_sequential(RecordSource::Returns::kept); failed(e)) return e;
  return enter_record();
}

Error Cursor::start_internal(const InternalFile& file) {
  if (file.record_length == 0) return Error::end_of_file;
  if (Error e = source_.start_internal(file); failed(e)) return e;
  source_.blank_out_nuls();
  return enter_record();
}

Error Cursor::finish() {
  source_.record().position = position_;
  return source_.finish();
}

Error Cursor::enter_record() {
  // A file without framing is one record, and no token may be cut where a piece of it ends.
  if (Error e = source_.want(PTRDIFF_MAX); failed(e)) return e;
  record_ = source_.record().text;
  position_ = looked_at_ = 0;
  // Without a unit the records are counted here, from 1.
  line_ = statement_.unit ? statement_.unit->progress.record_number - 1 : line_ + 1;
  return Error::none;
}

Error Cursor::next_record() {
  if (ended_) return Error::none;
  source_.record().position = position_;
  if (Error e = source_.next(); failed(e)) {
    ended_ = true;
    return e == Error::end_of_file ? Error::none : e;
  }
  if (Error e = enter_record(); failed(e)) return e;
  // An empty record has no first column to ignore, and a position past its end would make the
  // unsigned differences in peek() and rest() wrap.
  if (statement_.unit && !statement_.unit->style.standard_style && !record_.empty()) position_ = 1;
  return Error::none;
}

Error Cursor::skip_space() {
  for (;;) {
    if (skip_to_token() != end_of_record) return Error::none;
    if (Error e = advance(); failed(e)) return e;
  }
}

void Cursor::for__nml_skip_to_group() {
  if (!source_.is_internal()) return skip_rest();
  position_ = std::min(record_.find('&', position_), record_.size());
}

}  // namespace qarnel
