// Open files, pipes and devices. Error codes and open requests are those of Windows on every system,
// because programs see them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qarnel::platform {

enum class SystemError : std::uint32_t {
  none = 0,
  file_not_found = 2,
  path_not_found = 3,
  too_many_open_files = 4,
  access_denied = 5,
  invalid_handle = 6,
  invalid_drive = 15,
  write_protected = 19,
  bad_unit = 20,
  general_failure = 31,
  sharing_violation = 32,
  end_of_file = 38,
  file_exists = 80,
  broken_pipe = 109,
  disk_full = 112,
  invalid_name = 123,
  negative_seek = 131,
  seek_on_device = 132,
  bad_path_name = 161,
  already_exists = 183,
  not_a_program = 193,
  name_too_long = 206,
};

constexpr bool failed(SystemError error) { return error != SystemError::none; }

template <class T>
struct Outcome {
  T value{};
  SystemError error = SystemError::none;
};

using Handle = std::intptr_t;
constexpr Handle no_handle = -1;

enum class StandardStream : std::int8_t { none = -1, input, output, error };

// 0 in a process that was given none.
Handle standard_handle(StandardStream stream);

// The four words are handed to a program's own open routine, which may change them.
struct OpenRequest {
  enum : std::uint32_t { read = 0x8000'0000, write = 0x4000'0000 };
  enum : std::uint32_t { share_read = 1, share_write = 2 };
  enum : std::uint32_t { create_new = 1, create_always, open_existing, open_always };
  enum : std::uint32_t {
    hidden = 2,
    normal = 0x80,
    delete_on_close = 0x400'0000,
    random_access = 0x1000'0000
  };

  std::uint32_t access = read | write;
  std::uint32_t share = share_read;
  std::uint32_t disposition = open_existing;
  std::uint32_t flags = normal;
};

// The handle is no_handle after a failure.
Outcome<Handle> open_file(const char* name, const OpenRequest& request);
SystemError close_file(Handle file);

// Why the system call that this thread made last has failed.
SystemError last_system_error();

// One request each, of less than 2 GiB. Either may move fewer bytes than asked.
Outcome<std::size_t> read_file(Handle file, std::span<char> bytes);
Outcome<std::size_t> write_file(Handle file, std::string_view bytes);

enum class Origin { start, current, end };

// Returns the new position.
Outcome<std::int64_t> seek_file(Handle file, std::int64_t offset, Origin origin);
Outcome<std::int64_t> file_size(Handle file);

// Ends the file at its pointer.
SystemError truncate_file(Handle file);

// Waits until the system has the file's data on its medium.
SystemError commit_file(Handle file);

enum class FileType : std::uint8_t { unknown, disk, character, pipe };
FileType file_type(Handle file);

// False when either is not a file that the system can identify.
bool is_same_file(Handle file, const char* name);

// Descriptors of the library's own C run-time.
Handle handle_of_descriptor(int descriptor);
// The descriptor takes the handle over. -1 when there is none to be had.
int open_descriptor(Handle file, const OpenRequest& request, bool binary, bool append);
SystemError close_descriptor(int descriptor);

}  // namespace qarnel::platform
