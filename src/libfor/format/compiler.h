// The run-time FORMAT compiler: from text to the compiled format of qarnel/format.h.
#pragma once

#include <cstddef>
#include <string_view>

#include "libfor/core/error.h"
#include "libfor/core/memory.h"
#include "qarnel/format.h"

namespace qarnel {

// Formats of up to about forty descriptors need no heap.
using CompiledFormat = Vector<char, 512>;

constexpr std::size_t literal_entry_size(std::size_t length) {
  return sizeof(for_fmt_literal) + (length + 3) / 4 * 4;
}

// Replaces the contents of `format`, or fails with error 62 or 41. Nothing after the closing parenthesis is
// read. A statement that has no branch of any kind asks to `explain`: message 58 then shows where the
// syntax went wrong.
Error for__compile_format(std::string_view text, bool explain, CompiledFormat& format);

}  // namespace qarnel
