// Reporting a run-time error: its line, its traceback and, when it is severe, the end of the process.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "libfor/core/ending.h"
#include "libfor/core/error.h"
#include "libfor/core/messages.h"

namespace qarnel {

struct Report {
  Error error;
  FillIns fill_ins = {};
  // Receives the text, without the prefix.
  std::span<char> iomsg = {};
  // The exception pointers, when the exception filter reports; the traceback starts there.
  const void* exception = nullptr;
  // The filter has yet to deal with the exception: trace at any severity, and return even when severe.
  bool passes_on = false;
};

// Returns unless the error is severe.
void report(const Report& what);

// report(Error::file_not_found, unit, name)
template <class... Values>
void report(Error error, const Values&... values) {
  report({error, std::array<FillIn, sizeof...(Values)>{FillIn(values)...}});
}

// Error 8. The source file is named without its extension.
[[noreturn]] void report_inconsistency(const char* file, std::int32_t line);

// The form that C code is handed. Without fill-ins the text is printed as it stands.
void for__report_error(std::int32_t number, std::int32_t fill_in_count, ...);

// Prints "forrtl: " and the system's text for one of its error codes.
void for__report_os_error(std::uint32_t code);

// Sends a finished text to the log file and to standard error or a message box.
void for__write_diagnostic(std::string_view text);

// Writes on standard error, with every line end as CR LF.
void print_error_text(std::string_view text);

// Obeys FORT0, the first time that it is called.
void for__redirect_stderr();
bool is_stderr_redirected();

// Reports carry no traceback once the program is being run down.
void stop_tracing_reports();

}  // namespace qarnel
