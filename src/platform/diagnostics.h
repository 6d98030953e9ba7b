// Where diagnostics go, and the texts that the system and the message catalog have for them.
// Bytes are written as they are, unbuffered and with little stack.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qarnel::platform {

// Writes behind whatever the C library's stderr holds back.
void write_error_stream(std::string_view bytes);

// Makes stderr append to a file. It stays as it was when the file cannot be opened.
void redirect_error_stream(const char* path);

// Skips a file that cannot be opened.
void append_to_file(const char* path, std::string_view bytes);

// False when the program is not a GUI program, or the box cannot be shown.
bool show_error_box(const char* caption, const char* text);

// These two return the part of the buffer that they filled: nothing when there is no such text.
std::string_view system_error_text(std::uint32_t code, std::span<char> buffer);
std::string_view catalog_text(void* catalog, std::uint32_t number, std::span<char> buffer);

// Maps the named file, without running any of it, from the folder for the thread's locale that lies
// beside the library or else beside the program. Null when there is none.
void* open_catalog(const char* name);
void close_catalog(void* catalog);

}  // namespace qarnel::platform
