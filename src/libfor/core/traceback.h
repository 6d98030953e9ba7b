// The traceback: a row for each stack frame, or in the verbose form the registers and a block for each.
#pragma once

#include <cstddef>

#include "libfor/core/text.h"

namespace qarnel {

inline constexpr std::size_t longest_traceback = 16383;

// Starts at the exception, or here when that is null, and stops when the text is `limit` long. Adds nothing
// when tracebacks are switched off or another is under way.
void append_traceback(Text& out, const void* exception, std::size_t limit = longest_traceback);

}  // namespace qarnel
