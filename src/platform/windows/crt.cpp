#include "platform/crt.h"

#include <conio.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <csignal>

#include "platform/windows/bind.h"

namespace qarnel::platform {
namespace {

constexpr const char* run_time_names[] = {
    "MSVCR100.DLL", "MSVCR100D.DLL", "MSVCR90.DLL", "MSVCR90D.DLL", "MSVCR80.DLL", "MSVCR80D.DLL",
    "MSVCR71.DLL",  "MSVC71D.DLL",   "MSVCR70.DLL", "MSVCR70D.DLL", "MSVCRT.DLL",  "MSVCRTD.DLL",
};

struct {
  char* (*setlocale)(int, const char*);
  SignalHandler (*signal)(int, SignalHandler);
  void** (*exception_slot)();
  int (*write)(int, const void*, unsigned);
} host;

}  // namespace

void bind_host_crt() {
  for (const char* name : run_time_names) {
    HMODULE module = GetModuleHandleA(name);
    if (!module) continue;
    // The library's own run-time needs no binding, and a handler must not be installed in it twice.
    if (module == GetModuleHandleA("MSVCRT.DLL")) return;
    bind(host.setlocale, module, "setlocale");
    bind(host.signal, module, "signal");
    bind(host.exception_slot, module, "__pxcptinfoptrs");
    bind(host.write, module, "_write");
    return;
  }
}

const char* set_locale(int category, const char* locale) {
  return (host.setlocale ? host.setlocale : std::setlocale)(category, locale);
}

SignalHandler set_signal_handler(int signal, SignalHandler handler) {
  const SignalHandler previous = std::signal(signal, handler);
  return host.signal ? host.signal(signal, handler) : previous;
}

int write_descriptor(int descriptor, std::string_view bytes) {
  const auto count = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
  return (host.write ? host.write : _write)(descriptor, bytes.data(), count);
}

int read_descriptor(int descriptor, char& byte) { return _read(descriptor, &byte, 1); }

char read_key() { return static_cast<char>(_getch()); }
bool key_waiting() { return _kbhit() != 0; }

void* signalled_exception() { return *(host.exception_slot ? host.exception_slot : __pxcptinfoptrs)(); }

}  // namespace qarnel::platform
