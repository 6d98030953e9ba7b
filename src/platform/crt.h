// The C run-time of the host program, which need not be the library's own. Each run-time has its own
// locale, signal handlers and descriptors; where none is bound, the library's own serves.
#pragma once

#include <string_view>

namespace qarnel::platform {

using SignalHandler = void (*)(int);

// Looks among the modules that are loaded already.
void bind_host_crt();

const char* set_locale(int category, const char* locale);

// Installs the handler in both run-times, and returns the one that the host's had before.
SignalHandler set_signal_handler(int signal, SignalHandler handler);

// What the library's own run-time calls the signal of control-BREAK.
inline constexpr int break_signal = 21;

// One call of _write: the count of bytes taken, or -1.
int write_descriptor(int descriptor, std::string_view bytes);

// One byte, through the library's own run-time: 1, 0 at the end of the input, or -1.
int read_descriptor(int descriptor, char& byte);

// The keyboard itself, without echo, whatever standard input is.
char read_key();
bool key_waiting();

// The exception that a signal handler on this thread is dealing with.
void* signalled_exception();

}  // namespace qarnel::platform
