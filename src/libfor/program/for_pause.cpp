#include <cstdio>
#include <cstdlib>

#include "libfor/connect/hold.h"
#include "libfor/core/text.h"
#include "platform/crt.h"
#include "qarnel/program.h"

namespace qarnel {
namespace {

void start_fresh_line() {
  // To take a unit is to write the record that is waiting on its file.
  for (const std::int32_t number : console_output_units) {
    HeldUnit unit;
    if (failed(for__get_lub(number, for_stmt_kind::other, unit)) && unit) unit->window.os_error = {};
  }
  end_line_on(platform::StandardStream::output, nullptr);
}

void print_prompt(std::string_view text) {
  if (text.find_first_not_of("0123456789") == text.npos) std::fputs("Fortran Pause - ", stdout);
  if (text.empty()) text = "Enter command<CR> or <CR> to continue.";
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

// Reads a line, unbuffered so that what follows it is left for the next READ. False for the line that ends
// the pause: one that begins with a CR or is empty, or no line at all. The command keeps any CR but one that
// ends the line.
bool read_command(Text& line) {
  constexpr int standard_input = 0;
  line.truncate(0);
  for (char byte; platform::read_descriptor(standard_input, byte) == 1 && byte != '\n';)
    line.append({&byte, 1});
  if (line.view().starts_with('\r')) return false;
  if (line.view().ends_with('\r')) line.truncate(line.size() - 1);
  return line.size() > 0;
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

void for_pause(const char* text, int32_t text_length) {
  start_fresh_line();
  for (Text command; print_prompt(text_argument(text, text_length)), read_command(command);) {
    [[maybe_unused]] const int status = std::system(command.c_str());
  }
}
