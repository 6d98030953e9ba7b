/*
 * Serves the run-time calls from the process's own C library and descriptors. Binding, the
 * keyboard and signalled exceptions have no counterpart here and answer with nothing.
 */
#include "platform/crt.h"

#include <unistd.h>

#include <clocale>
#include <csignal>

namespace qarnel::platform {

void bind_host_crt() {}

const char* set_locale(int category, const char* locale) { return std::setlocale(category, locale); }

SignalHandler set_signal_handler(int signal, SignalHandler handler) { return std::signal(signal, handler); }

int write_descriptor(int descriptor, std::string_view bytes) {
  // This is one system call, so the count can fall short of bytes.size().
  return static_cast<int>(write(descriptor, bytes.data(), bytes.size()));
}

int read_descriptor(int descriptor, char& byte) { return static_cast<int>(read(descriptor, &byte, 1)); }

// There is no keyboard here.
char read_key() { return '\0'; }
bool key_waiting() { return false; }

void* signalled_exception() { return nullptr; }

}  // namespace qarnel::platform
