// What the environment has to say about connections.
#pragma once

#include <cstdint>

#include "libfor/connect/open.h"

namespace qarnel {

// Read once, at start-up. 0 is "not set".
struct IoDefaults {
  static constexpr std::int32_t erroneous = -1;

  std::int32_t block_size = 0;
  std::int32_t buffer_count = 0;
  std::int32_t formatted_recl = 0;
  std::int32_t unformatted_recl = 0;
};

void for__read_io_env();
const IoDefaults& io_defaults();

// Overrides the compiler's choice with CONVERT=, and that with the environment.
Error for__set_convert(const for_lub& unit, Convert convert, DataRepresentation& representation);

// The record type that FOR_FMT_TERMINATOR asks for, if any.
for_record_type for__fmt_terminator(std::int32_t unit);

bool wants_random_access_hint(std::int32_t unit);

}  // namespace qarnel
