// Fits the pieces of namelist output into records. Those of a unit begin with a blank. An internal file has
// no such margin, and there a value moves on to the next element together with its name.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "libfor/write/sink.h"

namespace qarnel {

class NamelistLayout {
 public:
  // Once the sink is started.
  NamelistLayout(const Statement& statement, RecordSink& sink);

  Error begin_record() { return sink_.append_blanks(margin_); }
  Error for__nml_next_record();

  // Error 66 for more than a record holds, and 27 when an internal file has no element left.
  Error for__nml_make_room(std::size_t size) { return size <= sink_.room() ? Error::none : move_on(size); }

  // Moves on where the record has less room, even if none has more: the pieces that follow ask for their own.
  Error prefer_room(std::size_t size);

  // Keeps the pieces together.
  Error put(std::initializer_list<std::string_view> pieces);

  // What comes after a separator belongs together.
  Error put_separator(char separator);

  // These go on over as many records as they need. A constant has its delimiters, and `count` is its repeat
  // count or empty.
  Error put_text(std::string_view text);
  Error put_constant(std::string_view count, std::string_view constant);

 private:
  Error move_on(std::size_t size);
  Error carry_over();
  Error make_room_to_flow(std::size_t size, std::size_t first_piece);
  Error flow(std::string_view text, std::size_t margin, bool whole_pairs);
  Error keep_pairs_off_record_ends(std::size_t count_size, std::string_view constant);

  RecordSink& sink_;
  bool standard_style_;
  bool padded_ = true;             // a record that is left short gets blanks
  std::size_t control_width_ = 0;  // of FORTRAN carriage control
  std::size_t margin_ = 0;
  std::size_t value_start_ = 0;  // in an element; 0 when there is nothing to gain by moving it
};

}  // namespace qarnel
