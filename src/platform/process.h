// The running process: its command line, its modules, its debugger and its console events.
#pragma once

#include <cstdint>

namespace qarnel::platform {

// As the process received it.
const char* command_line();

// Null unless the module is loaded already and exports the name.
void* find_export(const char* module, const char* name);

bool debugger_attached();
void break_into_debugger();

// No system box for a critical error, a fault or a missing file.
void suppress_error_dialogs();

enum class ConsoleEvent : std::uint32_t { control_c, control_break, close };

// The handler runs on a thread of the system's, and returns 0 to leave the event to other handlers.
using ConsoleHandler = int (*)(ConsoleEvent);
void add_console_handler(ConsoleHandler handler);
void remove_console_handler(ConsoleHandler handler);

}  // namespace qarnel::platform
