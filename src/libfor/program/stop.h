// What STOP, ERROR STOP, ABORT and PAUSE say and do, apart from their use of units.
#pragma once

#include <string_view>

#include "libfor/core/text.h"

namespace qarnel {

// A warning for each IEEE flag that is raised, but for inexact.
void report_signalling_flags();

// The wording of a STOP that writes to standard output, which is never silent.
void append_spoken_stop(Text& out, std::string_view text, bool has_code);

// Prompts on standard output and runs the lines that are typed, up to an empty one or the end of the input.
void run_pause_dialogue(std::string_view text);

}  // namespace qarnel
