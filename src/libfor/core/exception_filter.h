// Turns processor exceptions (for__nt_signal_handler) and console events into run-time errors.
#pragma once

#include <cstdint>

#include "platform/process.h"

namespace qarnel {

// The error number of the last floating-point trap that was handed to the program, or 0.
std::int32_t for__exit_status();

// Ends the process, unless the event is unknown or the program has a signal handler for it.
int for__console_ctrl_handler(platform::ConsoleEvent event);

}  // namespace qarnel
