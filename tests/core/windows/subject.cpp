// A program for the tests to start. Its first argument says what it is to do.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "qarnel/diagnostics.h"
#include "qarnel/environment.h"
#include "qarnel/program.h"

namespace {

int show_arguments() {
  char value[4];
  std::fprintf(stderr, "%d %d", for_nargs(), for_iargc());
  for (const std::int32_t index : {-1, 2, 3, 4}) {
    std::int32_t length, status, old_status;
    const auto short_index = static_cast<std::int16_t>(index);
    std::int16_t short_status;
    for_getarg(&index, value, &old_status, sizeof value);
    for_getarg_i2(&short_index, value, &short_status, sizeof value);
    std::fprintf(stderr, "|%.4s %d %d ", value, old_status, short_status);
    for_getcmd_arg(&index, value, &length, &status, sizeof value);
    std::fprintf(stderr, "%.4s %d %d", value, length, status);
  }
  char line[40];
  for_get_command(line, nullptr, nullptr, sizeof line);
  std::fprintf(stderr, "|%.40s|", line);
  return 0;
}

int show_messages() {
  char text[40];
  for (const int number : {63, 29, 24}) {
    for_errmsg(number, text, sizeof text, 6, "f");
    std::fprintf(stderr, "%.40s|", text);
  }
  for_emit_diagnostic(1 << 26, "before", 6);
  for_rtl_finish_();
  return for_emit_diagnostic(1 << 26, "after", 5);
}

int use_coarrays() {
  LoadLibraryA("libzuno.dll");
  for_rtl_init_(0, 0);
  for_rtl_init_(3, 4);
  return for_rtl_finish_();
}

int WINAPI print_box(HWND, const char* text, const char* caption, UINT style) {
  std::fprintf(stderr, "[%s|%s|%x]", caption, text, style);
  return IDOK;
}

// Nobody is there to close a box, so its code is overwritten with a jump.
void intercept_message_box() {
  unsigned char jump[] = {0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0};
  const auto target = &print_box;
  std::memcpy(jump + 2, &target, sizeof target);
  void* entry = reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("user32.dll"), "MessageBoxA"));
  DWORD previous;
  VirtualProtect(entry, sizeof jump, PAGE_EXECUTE_READWRITE, &previous);
  std::memcpy(entry, jump, sizeof jump);
}

}  // namespace

int main(int, char** arguments) {
  const std::string job = arguments[1];
  if (job == "arguments") return show_arguments();
  if (job == "messages") return show_messages();
  if (job == "coarrays") return use_coarrays();
  intercept_message_box();
  if (job == "stop" || job == "abort") {
    SetStdHandle(STD_ERROR_HANDLE, nullptr);
    (job == "stop" ? for_stop : for_abort)("text", 4);
  }
  if (job == "error") {
    for_emit_diagnostic(2 << 26, "warning", 7);
    for_emit_diagnostic(3 << 26, "error", 5);
  }
  for__rtc_uninit_use("X");
}
