// The open-file table. Formatted units on one file share the state of its last line, so that PRINT can go on
// where a WRITE to unit 6 left off, and a READ can show the prompt that either left waiting.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "libfor/unit/lub.h"

namespace qarnel {

enum class Line : std::uint8_t {
  closed,
  open,      // ended by a carriage return: its line feed is still owed
  prompted,  // the cursor stands after its text
};

// The marks change under the lock, which is also held while a record that depends on them is written. They
// are atomic so that the common case, in which none is set, needs no lock.
struct for_file_ref {
  platform::Lock lock;
  std::atomic<Line> line = Line::closed;
  std::atomic<bool> unfinished_line = false;  // a console shows a non-advancing record, without a line end
  std::atomic<bool> bare_prompt = false;      // standard output ends within a line, though `line` is closed
  std::atomic<for_lub*> line_owner = nullptr;
  std::atomic<for_lub*> prompt_owner = nullptr;  // its record is waiting

  for_file_ref* next = nullptr;
  std::uint32_t ref_count = 0;
  FileName name;
};

constexpr std::string_view console_input_name = "CONIN$";
constexpr std::string_view console_output_name = "CONOUT$";

// Shared by all units that write to a character device or a standard handle.
for_file_ref& console_output_file();

Error for__register_file(for_lub& unit);
void for__unregister_file(for_lub& unit);

// The file on whose line a READ from this unit has to wait: the keyboard's is that of the screen.
for_file_ref& echo_file(const for_lub& unit);

}  // namespace qarnel
