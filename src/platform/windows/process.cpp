#include "platform/process.h"

#include <windows.h>

namespace qarnel::platform {
namespace {

PHANDLER_ROUTINE as_routine(ConsoleHandler handler) {
  return reinterpret_cast<PHANDLER_ROUTINE>(reinterpret_cast<void*>(handler));
}

}  // namespace

const char* command_line() { return GetCommandLineA(); }

void* find_export(const char* module, const char* name) {
  HMODULE loaded = GetModuleHandleA(module);
  return loaded ? reinterpret_cast<void*>(GetProcAddress(loaded, name)) : nullptr;
}

bool debugger_attached() { return IsDebuggerPresent(); }
void break_into_debugger() { DebugBreak(); }

void suppress_error_dialogs() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

void add_console_handler(ConsoleHandler handler) { SetConsoleCtrlHandler(as_routine(handler), TRUE); }
void remove_console_handler(ConsoleHandler handler) { SetConsoleCtrlHandler(as_routine(handler), FALSE); }

}  // namespace qarnel::platform
