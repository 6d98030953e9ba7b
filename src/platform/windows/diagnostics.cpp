#include "platform/diagnostics.h"

#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "platform/windows/bind.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qarnel::platform {
namespace {

std::atomic<bool> error_stream_appends;

void write_all(HANDLE file, std::string_view bytes) {
  DWORD count = 0;
  while (!bytes.empty() && WriteFile(file, bytes.data(), bytes.size(), &count, nullptr) && count > 0)
    bytes.remove_prefix(count);
}

bool is_gui_program() {
  const auto* image = reinterpret_cast<const char*>(GetModuleHandleA(nullptr));
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS64*>(
      image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
  return headers->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC &&
         headers->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

HMODULE open_catalog_beside(HMODULE module, const char* name) {
  char path[2 * MAX_PATH];
  const std::string_view file(path, GetModuleFileNameA(module, path, MAX_PATH));
  const std::size_t folder = file.rfind('\\');
  if (folder == file.npos || file.size() == MAX_PATH) return nullptr;
  std::snprintf(path + folder, sizeof path - folder, "\\%lu\\%s", GetThreadLocale(), name);
  return LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace

void write_error_stream(std::string_view bytes) {
  std::fflush(stderr);
  const int descriptor = _fileno(stderr);
  if (descriptor < 0) return;
  if (error_stream_appends) _lseeki64(descriptor, 0, SEEK_END);
  write_all(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), bytes);
}

void redirect_error_stream(const char* path) {
  // A freopen that fails has closed the stream.
  std::FILE* trial = std::fopen(path, "a");
  if (!trial) return;
  std::fclose(trial);
  error_stream_appends = std::freopen(path, "a", stderr) != nullptr;
}

void append_to_file(const char* path, std::string_view bytes) {
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  write_all(file, bytes);
  CloseHandle(file);
}

bool show_error_box(const char* caption, const char* text) {
  // Loaded here, so that console programs do without it.
  HMODULE user = is_gui_program() ? LoadLibraryA("user32.dll") : nullptr;
  decltype(&MessageBoxA) show;
  return user && bind(show, user, "MessageBoxA") &&
         show(nullptr, text, caption, MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND) != 0;
}

std::string_view system_error_text(std::uint32_t code, std::span<char> buffer) {
  return {buffer.data(), FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, buffer.data(), buffer.size(), nullptr)};
}

std::string_view catalog_text(void* catalog, std::uint32_t number, std::span<char> buffer) {
  constexpr DWORD first_id = 0x80000000;
  constexpr DWORD language = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  return {buffer.data(), FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE, catalog, first_id + number, language,
                                        buffer.data(), buffer.size(), nullptr)};
}

void* open_catalog(const char* name) {
  HMODULE catalog = open_catalog_beside(reinterpret_cast<HMODULE>(&__ImageBase), name);
  return catalog ? catalog : open_catalog_beside(nullptr, name);
}

void close_catalog(void* catalog) { FreeLibrary(static_cast<HMODULE>(catalog)); }

}  // namespace qarnel::platform
