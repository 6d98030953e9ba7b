// Environment variables, the library's only configuration. Yes-or-no variables go by for_check_env_name.
#pragma once

#include <optional>
#include <string_view>

#include "qarnel/environment.h"

namespace qarnel {

// The value is followed by a NUL.
std::optional<std::string_view> environment_value(const char* name);

}  // namespace qarnel
