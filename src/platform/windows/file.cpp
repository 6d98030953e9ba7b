#include "platform/file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace qarnel::platform {
namespace {

HANDLE native(Handle file) { return reinterpret_cast<HANDLE>(file); }
SystemError error_unless(BOOL succeeded) { return succeeded ? SystemError::none : last_system_error(); }

}  // namespace

SystemError last_system_error() {
  const DWORD code = GetLastError();
  return code == 0 ? SystemError::general_failure : SystemError{code};
}

Handle standard_handle(StandardStream stream) {
  return reinterpret_cast<Handle>(GetStdHandle(STD_INPUT_HANDLE - static_cast<DWORD>(stream)));
}

Outcome<Handle> open_file(const char* name, const OpenRequest& request) {
  HANDLE file =
      CreateFileA(name, request.access, request.share, nullptr, request.disposition, request.flags, nullptr);
  return {reinterpret_cast<Handle>(file), error_unless(file != INVALID_HANDLE_VALUE)};
}

SystemError close_file(Handle file) { return error_unless(CloseHandle(native(file))); }

Outcome<std::size_t> read_file(Handle file, std::span<char> bytes) {
  DWORD count = 0;
  const SystemError error = error_unless(ReadFile(native(file), bytes.data(), bytes.size(), &count, nullptr));
  // Control-C ends a console read with no bytes. Its handler is on its way, and should speak first.
  if (count == 0 && GetLastError() == ERROR_OPERATION_ABORTED) Sleep(0);
  return {count, error};
}

Outcome<std::size_t> write_file(Handle file, std::string_view bytes) {
  DWORD count = 0;
  const SystemError error =
      error_unless(WriteFile(native(file), bytes.data(), bytes.size(), &count, nullptr));
  return {count, error};
}

Outcome<std::int64_t> seek_file(Handle file, std::int64_t offset, Origin origin) {
  static_assert(FILE_BEGIN == int(Origin::start) && FILE_CURRENT == int(Origin::current) &&
                FILE_END == int(Origin::end));
  LARGE_INTEGER position{};
  const SystemError error = error_unless(
      SetFilePointerEx(native(file), {.QuadPart = offset}, &position, static_cast<DWORD>(origin)));
  return {position.QuadPart, error};
}

Outcome<std::int64_t> file_size(Handle file) {
  LARGE_INTEGER size{};
  const SystemError error = error_unless(GetFileSizeEx(native(file), &size));
  return {size.QuadPart, error};
}

SystemError truncate_file(Handle file) { return error_unless(SetEndOfFile(native(file))); }
SystemError commit_file(Handle file) { return error_unless(FlushFileBuffers(native(file))); }

FileType file_type(Handle file) {
  switch (GetFileType(native(file))) {
    case FILE_TYPE_DISK: return FileType::disk;
    case FILE_TYPE_CHAR: return FileType::character;
    case FILE_TYPE_PIPE: return FileType::pipe;
    default: return FileType::unknown;
  }
}

bool is_same_file(Handle file, const char* name) {
  const Handle other = open_file(name, {.access = 0, .share = FILE_SHARE_READ | FILE_SHARE_WRITE}).value;
  if (other == no_handle) return false;
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  const bool known =
      GetFileInformationByHandle(native(file), &a) && GetFileInformationByHandle(native(other), &b);
  close_file(other);
  return known && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

Handle handle_of_descriptor(int descriptor) { return _get_osfhandle(descriptor); }

int open_descriptor(Handle file, const OpenRequest& request, bool binary, bool append) {
  int mode = (binary ? _O_BINARY : 0) | (append ? _O_APPEND : 0);
  if (request.access & GENERIC_WRITE) mode |= request.access & GENERIC_READ ? _O_RDWR : _O_WRONLY;
  return _open_osfhandle(file, mode);
}

SystemError close_descriptor(int descriptor) { return error_unless(_close(descriptor) == 0); }

}  // namespace qarnel::platform
