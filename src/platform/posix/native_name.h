// The library joins folders and names with a backslash.
#pragma once

#include <algorithm>
#include <string>

namespace qarnel::platform {

inline std::string native_name(std::string name) {
  std::ranges::replace(name, '\\', '/');
  return name == "NUL" ? "/dev/null" : name;
}

}  // namespace qarnel::platform
