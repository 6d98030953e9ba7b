// The layout of list-directed output: values in their fixed widths, flowing into lines.
#pragma once

#include <cstddef>
#include <string_view>

#include "libfor/write/sink.h"

namespace qarnel {

class ListWriter {
 public:
  ListWriter(Statement& statement, RecordSink& sink) : statement_(statement), sink_(sink) {}

  // Once the sink is started.
  void start();

  Error transfer(ItemWalk& items);
  Error finish();

 private:
  // What the line ends with, as far as this statement has written it.
  enum class Last : std::uint8_t { nothing, text, number };

  std::size_t room() const { return width_ - std::min(width_, sink_.position()); }
  Error new_line();
  Error continue_on_new_line();
  Error make_room(std::size_t size);
  Error drain_stream();

  Error write_run(ItemWalk& items);
  Error write_number(const Value& value, const Edit& edit);
  Error write_bare_number(const Value& value);
  Error write_complex(ItemWalk& items, std::size_t part_width);
  Error write_characters(std::string_view text);
  Error write_delimited(std::string_view text, char delimiter);
  Error flow(std::string_view text, bool leading_blank, bool blank_on_every_line);

  Statement& statement_;
  RecordSink& sink_;
  EditContext context_;
  DeferredOverflow overflow_;
  std::size_t width_ = 0;
  std::size_t record_length_ = 0;
  Last last_ = Last::nothing;
  bool fortran_control_ = false;  // the first character of a line is not printed
  bool endless_line_ = false;     // on a stream, a statement is one line
};

}  // namespace qarnel
