#include "libfor/core/report.h"

#include <atomic>
#include <cstdlib>

#include "libfor/core/environment.h"
#include "libfor/core/traceback.h"
#include "platform/diagnostics.h"
#include "platform/process.h"
#include "platform/thread.h"

namespace qarnel {
namespace {

constexpr std::int32_t number_mask = 0xFFFF;

std::atomic<bool> tracing = true;
std::atomic<bool> redirected = false;

void append_with_crlf(Text& out, std::string_view text) {
  for (std::size_t end; (end = text.find('\n')) != text.npos; text.remove_prefix(end + 1)) {
    out.append(text.substr(0, end > 0 && text[end - 1] == '\r' ? end - 1 : end));
    out.append("\r\n");
  }
  out.append(text);
}

// A number without a message is severe.
Severity severity_of(std::int32_t message) {
  const for_message_entry* entry = for__find_message(message);
  return entry ? entry->severity : Severity::severe;
}

bool wants_traceback(const Report& what, std::int32_t message) {
  constexpr std::int32_t first_traced_message = 404, last_traced_message = 407;
  return tracing && (what.passes_on || severity_of(message) >= Severity::error ||
                     (message >= first_traced_message && message <= last_traced_message));
}

void append_line(Text& out, std::int32_t message, const Report& what) {
  const auto prefix = static_cast<int>(Phrase::first_prefix) + static_cast<int>(severity_of(message));
  append_message(out, prefix, message);
  const std::size_t start = out.size();
  for__message_text(out, message, what.fill_ins);
  if (!for__find_message(message)) out.append("\n");
  assign_padded(what.iomsg, out.view().substr(start));
  out.append("\n");
}

}  // namespace

void report(const Report& what) {
  const std::int32_t message = number(what.error) & number_mask;
  const Severity severity = severity_of(message);
  Text text;
  append_line(text, message, what);
  for__redirect_stderr();
  // The line goes out first, in case no new stack could be had and the walk does not survive.
  if (what.error == Error::stack_overflow) {
    for__write_diagnostic(text.view());
    text.truncate(0);
  }
  if (wants_traceback(what, message)) append_traceback(text, what.exception);
  if (text.size() > 0) for__write_diagnostic(text.view());

  if (what.passes_on) return;
  if (severity == Severity::severe) end_after_error(message);
  if (severity == Severity::error && debugger_present()) platform::break_into_debugger();
}

void report_inconsistency(const char* file, std::int32_t line) {
  report(Error::internal, file, line);
  std::abort();
}

void for__report_error(std::int32_t number, std::int32_t fill_in_count, ...) {
  if (fill_in_count <= 0) return report(Error{number});
  std::va_list arguments;
  va_start(arguments, fill_in_count);
  const VariadicFillIns fill_ins(number & number_mask, arguments);
  va_end(arguments);
  report({Error{number}, fill_ins});
}

void for__report_os_error(std::uint32_t code) {
  Text line;
  append_message(line, Phrase::tag);
  line.append(": ");
  char buffer[1024];
  if (const std::string_view text = platform::system_error_text(code, buffer); !text.empty()) {
    line.append(text);
  } else {
    append_message(line, Phrase::no_system_text, static_cast<std::int32_t>(code));
  }
  for__redirect_stderr();
  print_error_text(line.view());
}

void for__write_diagnostic(std::string_view text) {
  Text bytes;
  append_with_crlf(bytes, text);
  if (const auto log = environment_value("FOR_DIAGNOSTIC_LOG_FILE"))
    platform::append_to_file(log->data(), bytes.view());
  if (for_check_env_name("FOR_DISABLE_DIAGNOSTIC_DISPLAY")) return;

  Text caption;
  append_message(caption, Phrase::caption);
  if (!platform::show_error_box(caption.c_str(), bytes.c_str())) platform::write_error_stream(bytes.view());
}

void print_error_text(std::string_view text) {
  Text bytes;
  append_with_crlf(bytes, text);
  platform::write_error_stream(bytes.view());
}

void for__redirect_stderr() {
  static constinit platform::Lock lock;
  static bool done = false;
  platform::Guard guard(lock);
  if (std::exchange(done, true)) return;
  const auto path = environment_value("FORT0");
  if (path) platform::redirect_error_stream(path->data());
  redirected = path.has_value();
}

bool is_stderr_redirected() { return redirected; }

void stop_tracing_reports() { tracing = false; }

}  // namespace qarnel
