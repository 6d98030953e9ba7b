/*
 * Places text in the records of a sink and begins a new record where a piece does not fit. put
 * keeps its pieces in one record, while put_text and put_constant may be cut at record ends by
 * flow. In an internal file `value_start_` remembers the place after the last separator, and
 * carry_over moves everything from there to the next record. On a unit it stays 0, and records
 * begin with a margin instead.
 */
#include "libfor/namelist/layout.h"

#include <algorithm>

#include "libfor/format/data_edit.h"

namespace qarnel {
namespace {

// Whether a record that ends after `cut` characters of the constant would part a doubled delimiter.
bool parts_a_pair(std::string_view constant, std::size_t cut) {
  // A cut at the very end comes after the closing delimiter and parts nothing.
  if (cut >= constant.size()) return false;
  std::size_t start = cut;
  while (start > 1 && constant[start - 1] == constant[0]) --start;
  // An odd number of delimiters just before the cut means the pair is split. In 'a''b' a cut at 3
  // has one before it and splits the pair, and a cut at 4 has two and does not. The opening
  // delimiter is not counted.
  return (cut - start) % 2 != 0;
}

}  // namespace

NamelistLayout::NamelistLayout(const Statement& statement, RecordSink& sink)
    : sink_(sink), standard_style_(style_of(statement).standard_style) {
  // An internal file has no unit to read from and keeps the defaults, with no margin.
  if (sink.is_internal()) return;
  const for_lub& unit = *statement.unit;
  padded_ = unit.connection.record_type == for_record_type::fixed;
  control_width_ = unit.connection.carriage_control == CarriageControl::fortran;
  margin_ = 1 + (unit.style.legacy_mode ? 0 : control_width_);
}

Error NamelistLayout::for__nml_next_record() {
  // The old start means nothing in the new record.
  value_start_ = 0;
  if (Error e = sink_.next_record(); failed(e)) return e;
  return begin_record();
}

Error NamelistLayout::move_on(std::size_t size) {
  if (margin_ + size > sink_.capacity()) return Error::record_overflow;
  // With a capacity of 20 and 6 characters begun, a piece of 12 takes them along. A piece of 16
  // would make 22, so it moves on alone.
  const bool fits_together = sink_.position() - value_start_ + size <= sink_.capacity();
  return value_start_ != 0 && fits_together ? carry_over() : for__nml_next_record();
}

Error NamelistLayout::prefer_room(std::size_t size) {
  if (size <= sink_.room() || !sink_.has_next_record()) return Error::none;
  return value_start_ != 0 ? carry_over() : for__nml_next_record();
}

Error NamelistLayout::carry_over() {
  // Tested before the record is touched, so the begun text stays in place when there is nowhere to
  // move it.
  if (!sink_.has_next_record()) return Error::too_many_records;
  FieldScratch begun;
  // Copied out first, because the next lines cut it off and reset `value_start_`.
  if (Error e = begun.append(view(sink_.record().text).substr(value_start_)); failed(e)) return e;
  sink_.record().text.truncate(value_start_);
  if (Error e = for__nml_next_record(); failed(e)) return e;
  return sink_.append(view(begun));
}

Error NamelistLayout::put(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  if (Error e = for__nml_make_room(size); failed(e)) return e;
  return sink_.append(pieces);
}

Error NamelistLayout::put_separator(char separator) {
  if (Error e = put({{&separator, 1}}); failed(e)) return e;
  if (sink_.is_internal()) value_start_ = sink_.position();
  return Error::none;
}

Error NamelistLayout::make_room_to_flow(std::size_t size, std::size_t first_piece) {
  if (Error e = size > sink_.room() && value_start_ != 0 ? carry_over() : Error::none; failed(e)) return e;
  return for__nml_make_room(std::min(size, first_piece));
}

Error NamelistLayout::put_text(std::string_view text) {
  if (Error e = make_room_to_flow(text.size(), 1); failed(e)) return e;
  return flow(text, margin_, false);
}

// The legacy form reads past the blank of a continued record. In standard style it would join the value.
Error NamelistLayout::put_constant(std::string_view count, std::string_view constant) {
  const std::size_t size = count.size() + constant.size();
  // A repeated constant is kept in one record if a record can hold it. Otherwise the count stays
  // with at least the first character.
  const bool stays_whole = !count.empty() && margin_ + size <= sink_.capacity();
  if (Error e = make_room_to_flow(size, stays_whole ? size : count.size() + 1); failed(e)) return e;
  if (standard_style_ && padded_) {
    if (Error e = keep_pairs_off_record_ends(count.size(), constant); failed(e)) return e;
  }
  if (Error e = sink_.append(count); failed(e)) return e;
  return flow(constant, standard_style_ ? control_width_ : margin_, standard_style_);
}

// A padded record cannot end early inside a constant, so the constant is pushed to the right until its
// records all end well.
Error NamelistLayout::keep_pairs_off_record_ends(std::size_t count_size, std::string_view constant) {
  const std::size_t width = sink_.capacity() - control_width_;
  for (std::size_t shift = 0; shift < width; ++shift) {
    // Each blank moves all cuts one character to the left. For 'a''b' with room for 3, the cut at
    // 3 splits the pair, and after one blank the cut at 2 does not.
    std::size_t cut = sink_.room() - count_size;
    while (cut < constant.size() && !parts_a_pair(constant, cut)) cut += width;
    if (cut >= constant.size()) return Error::none;
    if (Error e = sink_.append(" "); failed(e)) return e;
    if (Error e = for__nml_make_room(count_size + 1); failed(e)) return e;
  }
  return Error::record_overflow;
}

Error NamelistLayout::flow(std::string_view text, std::size_t margin, bool whole_pairs) {
  for (std::size_t done = 0;;) {
    std::size_t cut = std::min(done + sink_.room(), text.size());
    cut -= whole_pairs && parts_a_pair(text, cut);
    // No progress was made, and without this test the loop could go on forever.
    if (cut == done && cut != text.size()) return Error::record_overflow;
    if (Error e = sink_.append(text.substr(done, cut - done)); failed(e) || cut == text.size()) return e;
    done = cut;
    // `value_start_` needs no reset, since make_room_to_flow has already carried over any text too
    // long for the record.
    if (Error e = sink_.next_record(); failed(e)) return e;
    if (Error e = sink_.append_blanks(margin); failed(e)) return e;
  }
}

}  // namespace qarnel
