// Asking for the name of a file.
#include <atomic>

#include "libfor/connect/close.h"
#include "libfor/connect/hold.h"
#include "libfor/connect/open.h"
#include "libfor/core/arguments.h"
#include "libfor/core/messages.h"
#include "libfor/record/text.h"
#include "libfor/unit/file_table.h"

namespace qarnel {
namespace {

std::atomic<std::size_t> next_argument = 1;

// A console unit of our own, whatever the program has done with units 5 and 6. It is in no table.
class Console {
 public:
  Console(std::int32_t number, const Style& style) {
    unit.occupancy.number = number;
    unit.style = style;
  }
  ~Console() {
    if (unit.connected) static_cast<void>(for__close_file(unit));
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Error open(std::string_view name) {
    return for__open_proc({.file = name, .status = Status::unknown}, unit);
  }

  for_lub unit;
};

Error ask(std::int32_t number, for_lub& screen, for_lub& keyboard, std::string_view& answer) {
  Text question;
  append_message(question, Phrase::file_name_missing);
  question.append("\r\n");
  append_message(question, Phrase::unit_prompt, number);

  if (Error e = screen.output.text.append(question.view()); failed(e)) return e;
  if (Error e = put_unterminated_record(screen); failed(e)) return e;
  if (Error e = for__get_record(keyboard); failed(e)) return e;
  answer = trim_name(keyboard.input.text);
  return Error::none;
}

Error ask_until_answered(std::int32_t number, const Style& style, FileName& name) {
  // No other statement is to use the console meanwhile.
  const auto hold = [&](std::int32_t console, for_stmt_kind kind, HeldUnit& held) {
    return console == number ? Error::none : for__get_lub(console, kind, held);
  };
  HeldUnit output, input;
  if (Error e = hold(output_unit, for_stmt_kind::write, output); failed(e)) return e;
  if (Error e = hold(input_unit, for_stmt_kind::read, input); failed(e)) return e;

  Console screen(output_unit, style);
  Console keyboard(input_unit, style);
  if (Error e = screen.open(console_output_name); failed(e)) return e;
  if (Error e = keyboard.open(console_input_name); failed(e)) return e;
  screen.unit.connection.carriage_control = keyboard.unit.connection.carriage_control = CarriageControl::none;

  std::string_view answer;
  while (answer.empty()) {
    if (Error e = ask(number, screen.unit, keyboard.unit, answer); failed(e)) return e;
  }
  return name.assign(answer) ? Error::none : Error::file_name;
}

}  // namespace

Error for__prompt_file_name(std::int32_t unit, const Style& style, FileName& name) {
  const std::size_t index = next_argument++;
  const std::string_view argument = index < for__argv().size() ? trim_name(for__argv()[index]) : "";
  if (argument.empty()) return ask_until_answered(unit, style, name);
  return name.assign(argument) ? Error::none : Error::file_name;
}

}  // namespace qarnel
