#include "libfor/write/list_writer.h"

#include <algorithm>

#include "libfor/write/list_value.h"

namespace qarnel {
namespace {

// A line needs room for its leading blank and one character.
constexpr std::size_t shortest_line = 2;

constexpr std::size_t endless = PTRDIFF_MAX;

}  // namespace

void ListWriter::start() {
  context_ = list_context_of(statement_);
  if (sink_.is_internal()) {
    context_.no_leading_blanks = false;
    width_ = record_length_ = sink_.capacity();
    return;
  }
  const Connection& connection = statement_.unit->connection;
  fortran_control_ = connection.carriage_control == CarriageControl::fortran;
  endless_line_ = connection.stream();
  record_length_ = connection.recl;
  width_ = endless_line_ ? endless : list_width(*statement_.unit);
  sink_.set_capacity(std::max(sink_.capacity(), width_));
}

Error ListWriter::transfer(ItemWalk& items) {
  for (;;) {
    if (Error e = items.fill(); failed(e) || items.ended()) return e;
    if (Error e = write_run(items); failed(e)) return e;
  }
}

Error ListWriter::finish() {
  if (last_ == Last::nothing && !sink_.is_internal()) {
    // No line is empty, and one that an earlier statement began reaches as far as that had moved.
    const bool empty = sink_.position() == 0;
    if (empty && record_length_ < shortest_line) return Error::record_overflow;
    if (Error e = sink_.append_blanks(empty ? 1 : 0); failed(e)) return e;
  }
  if (Error e = sink_.finish(); failed(e)) return e;
  return overflow_.result(statement_);
}

Error ListWriter::new_line() {
  last_ = Last::nothing;
  return sink_.next_record();
}

// In the middle of a value, where a blank would become part of it.
Error ListWriter::continue_on_new_line() {
  if (Error e = new_line(); failed(e)) return e;
  return fortran_control_ ? sink_.append(" ") : Error::none;
}

// For what cannot be split.
inline Error ListWriter::make_room(std::size_t size) {
  if (size <= room()) return Error::none;
  return size <= width_ ? new_line() : Error::record_overflow;
}

// An endless line goes out in pieces, unless carriage control has to see it whole.
inline Error ListWriter::drain_stream() {
  constexpr std::size_t piece_size = 32768;
  if (!endless_line_ || fortran_control_ || sink_.position() < piece_size) return Error::none;
  return put_unterminated_record(*statement_.unit);
}

Error ListWriter::write_run(ItemWalk& items) {
  const int type_code = items.run().type_code;
  const Edit edit = list_edit(type_code, context_.second_layout);
  if (edit.width == 0) return Error::invalid_argument;
  if (items.run().size == 0 && !context_.standard_style) items.take_run();
  if (items.run().count != 0) {
    if (Error e = sink_.expect_output(); failed(e)) return e;
  }

  const bool character = is_character(type_code);
  while (items.run().count != 0) {
    if (Error e = drain_stream(); failed(e)) return e;
    const Error error = character               ? write_characters(items.take().text())
                        : is_complex(type_code) ? write_complex(items, edit.width)
                                                : write_number(items.take(), edit);
    if (failed(error)) return error;
    last_ = character ? Last::text : Last::number;
  }
  return Error::none;
}

inline Error ListWriter::write_number(const Value& value, const Edit& edit) {
  if (Error e = make_room(edit.width); failed(e)) return e;
  if (context_.no_leading_blanks) return write_bare_number(value);
  if (Error e = sink_.reserve(edit.width); failed(e)) return e;
  if (Error e = overflow_.note(for__format_output_item(value, edit, context_, sink_.field())); failed(e))
    return e;
  sink_.advance(edit.width);
  return Error::none;
}

Error ListWriter::write_bare_number(const Value& value) {
  BareValue number;
  if (Error e = overflow_.note(number.edit(value, context_)); failed(e)) return e;
  if (Error e = sink_.append(" "); failed(e)) return e;
  return sink_.append(number.text());
}

Error ListWriter::write_complex(ItemWalk& items, std::size_t part_width) {
  BareValue real, imaginary;
  if (Error e = overflow_.note(real.edit(items.take(), context_)); failed(e)) return e;
  if (Error e = overflow_.note(imaginary.edit(items.take(), context_)); failed(e)) return e;

  const std::size_t head = real.text().size() + 2, tail = imaginary.text().size() + 1;
  // In the second layout all values of a type end in the same column.
  const std::size_t size = std::max(1 + head + tail, context_.second_layout ? 2 * part_width + 2 : 0);
  const bool split = size > width_;
  if (split && std::max(size - tail, tail + fortran_control_) > width_) {
    return statement_.fail_as(Error::write, Error::record_overflow);
  }

  if (Error e = make_room(split ? size - tail : size); failed(e)) return e;
  if (Error e = sink_.append_blanks(size - head - tail); failed(e)) return e;
  if (Error e = sink_.append({"(", real.text(), ","}); failed(e)) return e;
  if (Error e = split ? continue_on_new_line() : Error::none; failed(e)) return e;
  return sink_.append({imaginary.text(), ")"});
}

Error ListWriter::write_characters(std::string_view text) {
  if (context_.standard_style) {
    if (const char delimiter = delimiter_of(context_.modes.delim)) return write_delimited(text, delimiter);
    if (last_ == Last::number && room() != 0 && !style_of(statement_).no_blank_before_text) {
      if (Error e = sink_.append(" "); failed(e)) return e;
    }
  }
  return flow(text, last_ == Last::nothing, true);
}

Error ListWriter::write_delimited(std::string_view text, char delimiter) {
  FieldScratch constant;
  if (Error e = delimit(text, delimiter, constant); failed(e)) return e;
  if (constant.size() + (last_ != Last::nothing) >= record_length_) return Error::exceeds_record_length;
  // A constant that takes whole lines starts in the first column, like its continuations.
  const bool whole_lines = sink_.position() == 0 && constant.size() >= width_ && !fortran_control_;
  return flow(view(constant), !whole_lines, fortran_control_);
}

// Text that does not fit starts a new line, except in the second layout, and goes on over as many as it
// needs.
Error ListWriter::flow(std::string_view text, bool leading_blank, bool blank_on_every_line) {
  if (text.size() > room() && width_ < shortest_line) return Error::record_overflow;
  const bool must_move = !context_.second_layout || room() <= std::size_t{leading_blank};
  if (sink_.position() != 0 && text.size() + leading_blank > room() && must_move) {
    if (Error e = new_line(); failed(e)) return e;
    leading_blank = true;
  }
  for (;; leading_blank = blank_on_every_line) {
    std::size_t fitting = room();
    if (leading_blank && width_ >= shortest_line) {
      // The control character is no column of the line, though it is one of the record.
      const bool is_control = fortran_control_ && sink_.position() == 0;
      if (Error e = sink_.append(" "); failed(e)) return e;
      fitting = is_control ? std::min(fitting, sink_.room()) : room();
    }
    if (Error e = sink_.append(text.substr(0, fitting)); failed(e) || text.size() <= fitting) return e;
    text.remove_prefix(fitting);
    if (Error e = new_line(); failed(e)) return e;
  }
}

}  // namespace qarnel
