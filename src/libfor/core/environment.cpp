#include "libfor/core/environment.h"

#include <cstdlib>

namespace qarnel {

std::optional<std::string_view> environment_value(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return value;
}

}  // namespace qarnel

using namespace qarnel;

int32_t for_check_env_name(const char* name) {
  const std::string_view value = name ? environment_value(name).value_or("") : "";
  if (value.find_first_of("tTyY") == 0) return 1;
  return value.find_first_not_of("0123456789") == value.npos && value.find_first_not_of('0') != value.npos;
}
