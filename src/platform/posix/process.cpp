/*
 * Fetches the command line from /proc and answers for modules, debuggers and console events, which
 * are not supported here.
 */
#include "platform/process.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace qarnel::platform {
namespace {

// The arguments joined by blanks, so that a test can pass quotes through.
const char* read_command_line() {
  static char line[4096];
  std::FILE* file = std::fopen("/proc/self/cmdline", "r");
  if (!file) return line;
  // One byte is left unread, so the zeroed buffer stays terminated.
  const std::size_t length = std::fread(line, 1, sizeof line - 1, file);
  std::fclose(file);
  // The last argument's own zero is spared: "a\0b\0" has length 4, bytes 0 to 2 are searched, and
  // "a b" results.
  if (length > 0) std::replace(line, line + length - 1, '\0', ' ');
  return line;
}

}  // namespace

const char* command_line() {
  static const char* const line = read_command_line();
  return line;
}

void* find_export(const char*, const char*) { return nullptr; }
bool debugger_attached() { return false; }
void break_into_debugger() { std::raise(SIGTRAP); }
void suppress_error_dialogs() {}
void add_console_handler(ConsoleHandler) {}
void remove_console_handler(ConsoleHandler) {}

}  // namespace qarnel::platform
