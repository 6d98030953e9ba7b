#include "platform/path.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace qarnel::platform {
namespace {

static_assert(longest_path == MAX_PATH);

// The system answers with the length of the text, or with the size that it would have needed.
std::string_view text_in(PathBuffer buffer, DWORD length) {
  return {buffer.data(), length < buffer.size() ? length : 0};
}

bool is_runnable(const char* name) {
  const char* extension = std::strrchr(name, '.');
  if (extension && (_stricmp(extension, ".bat") == 0 || _stricmp(extension, ".cmd") == 0)) return true;
  DWORD type;
  return GetBinaryTypeA(name, &type);
}

}  // namespace

std::string_view full_path(const char* name, PathBuffer buffer) {
  return text_in(buffer, GetFullPathNameA(name, buffer.size(), buffer.data(), nullptr));
}

std::string_view temporary_folder(PathBuffer buffer) {
  return text_in(buffer, GetTempPathA(buffer.size(), buffer.data()));
}

std::string_view create_temporary_file(const char* folder, const char* prefix, PathBuffer buffer) {
  return GetTempFileNameA(folder, prefix, 0, buffer.data()) ? buffer.data() : "";
}

std::optional<PathInfo> path_info(const char* name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data)) return std::nullopt;
  return PathInfo{(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                  std::int64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow};
}

SystemError delete_file(const char* name) {
  return DeleteFileA(name) ? SystemError::none : last_system_error();
}

SystemError submit_file(const char* name, bool delete_after_success) {
  char path[longest_path];
  // Inside quotation marks only these keep a meaning, once /v:off has disarmed the exclamation mark.
  if (full_path(name, path).empty() || std::strpbrk(path, "%\"*?\r\n")) return SystemError::invalid_name;
  if (!is_runnable(path)) return SystemError::not_a_program;

  char interpreter[longest_path + sizeof "\\cmd.exe"];
  if (GetSystemDirectoryA(interpreter, longest_path) - 1 >= longest_path - 1)
    return SystemError::path_not_found;
  std::strcat(interpreter, "\\cmd.exe");

  char command[2 * longest_path + 64];
  const char* form = delete_after_success ? R"(cmd.exe /d /v:off /s /c ""%s" && DEL "%s"")"
                                          : R"(cmd.exe /d /v:off /s /c ""%s"")";
  std::snprintf(command, sizeof command, form, path, path);

  STARTUPINFOA start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process;
  if (!CreateProcessA(interpreter, command, nullptr, nullptr, TRUE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                      nullptr, &start, &process)) {
    return last_system_error();
  }
  SetThreadPriority(process.hThread, THREAD_PRIORITY_BELOW_NORMAL);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return SystemError::none;
}

}  // namespace qarnel::platform
