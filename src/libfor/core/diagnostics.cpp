// The entry points through which a program uses the messages and the reporter for itself.
#include "qarnel/diagnostics.h"

#include "libfor/core/report.h"
#include "libfor/core/traceback.h"

namespace qarnel {
namespace {

constexpr std::size_t longest_diagnostic = 8191;

// Each of these messages is "%s". They differ in severity, and in whether a traceback follows.
constexpr std::int32_t messages_by_class[] = {400, 401, 402, 403, 408, 404, 405, 406, 407};
constexpr int class_shift = 26;

constexpr std::int32_t return_to_caller = -1;

Error print_traceback(std::string_view heading, bool has_heading, const void* exception) {
  Text text;
  const std::size_t limit = heading.size() + longest_traceback;
  if (Error e = text.reserve(limit); failed(e)) return e;
  text.append(heading.substr(0, heading.find('\0')));
  if (has_heading) text.append("\n");
  append_traceback(text, exception, limit);
  for__redirect_stderr();
  for__write_diagnostic(text.view());
  return Error::none;
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

void for_errmsg(int32_t number, char* text, int64_t text_length, ...) {
  std::va_list arguments;
  va_start(arguments, text_length);
  Text message;
  for__message_text(message, number, VariadicFillIns(number, arguments));
  va_end(arguments);
  assign_padded(character_argument(text, text_length), message.view());
}

int32_t for_emit_diagnostic(int32_t code, const char* format, int32_t format_length, ...) {
  Text text;
  if (Error e = text.reserve(longest_diagnostic + 1); failed(e)) return number(e);
  std::va_list arguments;
  va_start(arguments, format_length);
  text.format_list(format, arguments);
  va_end(arguments);

  if (text.size() > longest_diagnostic) report(Error::diagnostic_too_long, code);
  const uint32_t kind = static_cast<uint32_t>(code) >> class_shift;
  if (kind < std::size(messages_by_class)) report(Error{messages_by_class[kind]}, text.view());
  return 0;
}

void for__rtc_uninit_use(const char* variable) { report(Error::undefined_variable, variable); }

void TRACEBACKQQ(const char* text, const int32_t* exit_code, int32_t* status, void* const* exception,
                 int32_t text_length) {
  const int32_t code = exit_code ? *exit_code : 0;
  const Error error =
      print_traceback(text_argument(text, text_length), text != nullptr, exception ? *exception : nullptr);
  if (code == return_to_caller) {
    if (status) *status = number(error);
    return;
  }
  if (failed(error)) report(error);
  end_after_traceback(code);
}
