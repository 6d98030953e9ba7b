// The command line, split into arguments once at start-up.
#pragma once

#include <span>
#include <string_view>

namespace qarnel {

// The program name comes first. Each argument is followed by a NUL.
std::span<const std::string_view> for__argv();

// Blanks and tabs separate, double quotes group, and a backslash is an ordinary character.
// Without memory there are no arguments.
void split_command_line(std::string_view line);

}  // namespace qarnel
