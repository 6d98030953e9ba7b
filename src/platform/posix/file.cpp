// Share modes are not enforced here.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/faults.h"
#include "platform/posix/native_name.h"

namespace qarnel::platform {
namespace {

// As on Windows, 0 is not the handle of anything.
int native(Handle file) { return static_cast<int>(file - 1); }

// Makes a call that answers -1 on failure, unless a test has ordered the failure.
template <class T, class Call>
Outcome<T> attempt(Call call) {
  // A struck call is not made at all, so errno says nothing about it and the error is a fixed one.
  if (file_fault.strikes()) return {T{}, SystemError::general_failure};
  const auto result = call();
  if (result < 0) return {T{}, last_system_error()};
  return {static_cast<T>(result)};
}

// Write access alone gives O_WRONLY, and with read it gives O_RDWR. open_existing takes the
// default branch: without O_CREAT, a missing file fails with ENOENT.
int open_flags(const OpenRequest& request) {
  int flags = O_RDONLY;
  if (request.access & OpenRequest::write) flags = request.access & OpenRequest::read ? O_RDWR : O_WRONLY;
  switch (request.disposition) {
    case OpenRequest::create_new: return flags | O_CREAT | O_EXCL;
    case OpenRequest::create_always: return flags | O_CREAT | O_TRUNC;
    case OpenRequest::open_always: return flags | O_CREAT;
    default: return flags;
  }
}

}  // namespace

// Relies on errno, so call it before another library call can change that. A code without an entry
// becomes general_failure.
SystemError last_system_error() {
  switch (errno) {
    case ENOENT: return SystemError::file_not_found;
    case ENOTDIR: return SystemError::path_not_found;
    case EMFILE: return SystemError::too_many_open_files;
    // Writing through a read-only descriptor gives EBADF, and opening a folder for writing gives
    // EISDIR. Windows denies access in both cases.
    case EACCES:
    case EBADF:
    case EISDIR: return SystemError::access_denied;
    case EEXIST: return SystemError::file_exists;
    case EPIPE: return SystemError::broken_pipe;
    case ENOSPC: return SystemError::disk_full;
    case ESPIPE: return SystemError::seek_on_device;
    default: return SystemError::general_failure;
  }
}

// The enumerators are the descriptor numbers 0, 1 and 2. For none, which is -1, fcntl fails and
// the result is no_handle.
Handle standard_handle(StandardStream stream) { return handle_of_descriptor(static_cast<int>(stream)); }

Outcome<Handle> open_file(const char* name, const OpenRequest& request) {
  const std::string path = native_name(name);
  const auto [descriptor, error] =
      attempt<int>([&] { return open(path.c_str(), open_flags(request), 0666); });
  if (failed(error)) return {no_handle, error};
  // Only the name goes now. The data lives on until the last descriptor for it is closed.
  if (request.flags & OpenRequest::delete_on_close) unlink(path.c_str());
  return {handle_of_descriptor(descriptor)};
}

SystemError close_file(Handle file) {
  // Closes before the fault is consulted, so that a failure ordered by a test still gives the
  // descriptor back.
  const int result = close(native(file));
  return attempt<int>([&] { return result; }).error;
}

Outcome<std::size_t> read_file(Handle file, std::span<char> bytes) {
  // At the end of the file this succeeds with 0 bytes; it does not report end_of_file.
  return attempt<std::size_t>([&] { return read(native(file), bytes.data(), bytes.size()); });
}

Outcome<std::size_t> write_file(Handle file, std::string_view bytes) {
  // With longest_write at 10, a request for 25 bytes writes at most 10, and the caller has to send
  // the rest.
  const std::size_t size = std::min<std::size_t>(bytes.size(), longest_write);
  return attempt<std::size_t>([&] { return write(native(file), bytes.data(), size); });
}

Outcome<std::int64_t> seek_file(Handle file, std::int64_t offset, Origin origin) {
  // Origin is cast straight to lseek's argument, so its order must match these constants.
  static_assert(SEEK_SET == int(Origin::start) && SEEK_CUR == int(Origin::current) &&
                SEEK_END == int(Origin::end));
  return attempt<std::int64_t>([&] { return lseek(native(file), offset, static_cast<int>(origin)); });
}

Outcome<std::int64_t> file_size(Handle file) {
  struct stat status;
  return attempt<std::int64_t>([&] { return fstat(native(file), &status) == 0 ? status.st_size : -1; });
}

SystemError truncate_file(Handle file) {
  // Seeking by 0 from the current place only reads the pointer. On a pipe it gives -1, which
  // ftruncate rejects as a length.
  return attempt<int>([&] { return ftruncate(native(file), lseek(native(file), 0, SEEK_CUR)); }).error;
}

SystemError commit_file(Handle file) {
  return attempt<int>([&] { return fsync(native(file)); }).error;
}

FileType file_type(Handle file) {
  struct stat status;
  if (fstat(native(file), &status) != 0) return FileType::unknown;
  if (S_ISREG(status.st_mode)) return FileType::disk;
  // What is neither a regular file nor a character device counts as a pipe, sockets and folders
  // included.
  return S_ISCHR(status.st_mode) ? FileType::character : FileType::pipe;
}

bool is_same_file(Handle file, const char* name) {
  struct stat a;
  struct stat b;
  // Device and inode together identify a file, so another link to it matches too.
  return fstat(native(file), &a) == 0 && stat(native_name(name).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

Handle handle_of_descriptor(int descriptor) {
  // F_GETFD changes nothing and fails for a descriptor that is not open. Descriptor 0 becomes
  // handle 1, which native() undoes.
  return fcntl(descriptor, F_GETFD) < 0 ? no_handle : descriptor + 1;
}

int open_descriptor(Handle file, const OpenRequest& /*request*/, bool /*binary*/, bool /*append*/) {
  // Nothing is duplicated: handle and descriptor name the same open file, so closing either one
  // closes both.
  return native(file);
}

SystemError close_descriptor(int descriptor) { return close_file(descriptor + 1); }

}  // namespace qarnel::platform
