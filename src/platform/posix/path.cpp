/*
 * Looks up, creates and deletes files by name. File and folder names pass through native_name
 * first, so backslashes work. Texts are copied into the caller's buffer, and an empty one means
 * failure.
 */
#include "platform/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/posix/faults.h"
#include "platform/posix/native_name.h"

namespace qarnel::platform {
namespace {

std::string_view text_in(PathBuffer buffer, const std::string& text) {
  // The terminator needs room too, so 259 characters are the most that fit in 260.
  if (text.size() >= buffer.size()) return "";
  std::copy_n(text.c_str(), text.size() + 1, buffer.data());
  return {buffer.data(), text.size()};
}

}  // namespace

std::string_view full_path(const char* name, PathBuffer buffer) {
  // Given an error code, absolute does not report failure by throwing but returns an empty path,
  // which becomes the empty text.
  std::error_code ignored;
  return text_in(buffer, std::filesystem::absolute(native_name(name), ignored).lexically_normal());
}

std::string_view temporary_folder(PathBuffer buffer) { return text_in(buffer, "/tmp"); }

std::string_view create_temporary_file(const char* folder, const char* prefix, PathBuffer buffer) {
  std::string name = native_name(folder) + "/" + prefix + "XXXXXX";
  // mkstemp overwrites the six X's in place and creates the file, which is what reserves the name
  // after the descriptor is closed.
  const int descriptor = file_fault.strikes() ? -1 : mkstemp(name.data());
  if (descriptor < 0) return "";
  close(descriptor);
  return text_in(buffer, name);
}

std::optional<PathInfo> path_info(const char* name) {
  struct stat status;
  if (stat(native_name(name).c_str(), &status) != 0) return std::nullopt;
  return PathInfo{S_ISDIR(status.st_mode), status.st_size};
}

SystemError delete_file(const char* name) {
  if (file_fault.strikes()) return SystemError::general_failure;
  return unlink(native_name(name).c_str()) == 0 ? SystemError::none : last_system_error();
}

// No file is a Windows program here.
SystemError submit_file(const char* /*name*/, bool /*delete_after_success*/) {
  return SystemError::not_a_program;
}

}  // namespace qarnel::platform
