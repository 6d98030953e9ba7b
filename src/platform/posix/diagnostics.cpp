/*
 * Sends diagnostics through C stdio, to stderr or to the end of a named file. Boxes, system texts
 * and catalogs are absent, so those calls answer false, empty or null.
 */
#include "platform/diagnostics.h"

#include <unistd.h>

#include <cstdio>

namespace qarnel::platform {

void write_error_stream(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

void redirect_error_stream(const char* path) {
  std::FILE* file = std::fopen(path, "a");
  if (!file) return;
  // Descriptor 2 now refers to the file itself, so it stays open after the fclose below.
  dup2(fileno(file), STDERR_FILENO);
  std::fclose(file);
}

void append_to_file(const char* path, std::string_view bytes) {
  std::FILE* file = std::fopen(path, "a");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

bool show_error_box(const char*, const char*) { return false; }
std::string_view system_error_text(std::uint32_t, std::span<char>) { return {}; }
std::string_view catalog_text(void*, std::uint32_t, std::span<char>) { return {}; }
void* open_catalog(const char*) { return nullptr; }
void close_catalog(void*) {}

}  // namespace qarnel::platform
