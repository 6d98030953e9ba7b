// Files and folders by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/file.h"

namespace qarnel::platform {

// With its terminator.
constexpr std::size_t longest_path = 260;
using PathBuffer = std::span<char, longest_path>;

// These return a terminated text in `buffer`, which is empty when they fail.
std::string_view full_path(const char* name, PathBuffer buffer);
std::string_view temporary_folder(PathBuffer buffer);
// Creates an empty file under a name that no other has.
std::string_view create_temporary_file(const char* folder, const char* prefix, PathBuffer buffer);

struct PathInfo {
  bool is_folder;
  std::int64_t size;
};

std::optional<PathInfo> path_info(const char* name);

SystemError delete_file(const char* name);

// Starts a program or a batch file at low priority and does not wait for it. A name that the command
// interpreter would not take literally is refused.
SystemError submit_file(const char* name, bool delete_after_success);

}  // namespace qarnel::platform
