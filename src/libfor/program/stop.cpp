/*
 * Holds the wording and the dialogue of the statements that stop or pause a program, without
 * touching any unit. The pause alternates between a prompt and a line from standard input, running
 * each line as a system command until one comes back empty.
 */
#include "libfor/program/stop.h"

#include <cstdio>
#include <cstdlib>

#include "libfor/core/report.h"
#include "platform/crt.h"
#include "platform/fpu.h"

namespace qarnel {
namespace {

constexpr struct {
  std::uint32_t flag;
  Error warning;
} signalling_flags[] = {
    {platform::fp_divide_by_zero, Error::signalling_divide_by_zero},
    {platform::fp_invalid, Error::signalling_invalid},
    {platform::fp_overflow, Error::signalling_overflow},
    {platform::fp_underflow, Error::signalling_underflow},
};

void print_prompt(std::string_view text) {
  // True for digits only and for an empty text as well, so 12 gives "Fortran Pause - 12". It must
  // be tested before the empty text is replaced, or the default prompt would lose its heading.
  if (text.find_first_not_of("0123456789") == text.npos) std::fputs("Fortran Pause - ", stdout);
  if (text.empty()) text = "Enter command<CR> or <CR> to continue.";
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

// Unbuffered, so that what follows the line is left for the next READ.
bool read_command(Text& line) {
  constexpr int standard_input = 0;
  line.truncate(0);
  // Dropping each CR makes a line of CR and LF empty, which ends the pause. A last line without a
  // newline still counts.
  for (char byte; platform::read_descriptor(standard_input, byte) == 1 && byte != '\n';)
    if (byte != '\r') line.append({&byte, 1});
  return line.size() > 0;
}

}  // namespace

void report_signalling_flags() {
  const std::uint32_t raised = platform::raised_fp_flags();
  for (const auto& [flag, warning] : signalling_flags)
    if (raised & flag) report(warning);
}

void append_spoken_stop(Text& out, std::string_view text, bool has_code) {
  if (has_code)
    append_message(out, Phrase::return_code);
  else if (text.empty())
    append_message(out, Phrase::program_terminated);
  out.append(text);
}

void run_pause_dialogue(std::string_view text) {
  for (Text command; print_prompt(text), read_command(command);) {
    [[maybe_unused]] const int status = std::system(command.c_str());
  }
}

}  // namespace qarnel
