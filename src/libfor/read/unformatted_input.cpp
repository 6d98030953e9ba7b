#include "libfor/read/unformatted_input.h"

#include "libfor/core/report.h"
#include "libfor/format/convert.h"

namespace qarnel {
namespace {

// Each block is converted where it lands, while it is still in the cache. So are the values that came before
// an error.
Error get_converted(for_lub& unit, std::span<char> bytes, const Conversion& conversion) {
  constexpr std::size_t block_size = default_block_size;
  while (!bytes.empty()) {
    const std::span<char> block = bytes.first(std::min(bytes.size(), block_size));
    std::span<char> missing = block;
    const Error error = get_bytes(unit, missing);
    std::size_t failures = conversion.from_file(block.data(), block.data(), block.size() - missing.size());
    for (; failures != 0; --failures) report(Error::float_conversion);
    if (failed(error)) return error;
    bytes = bytes.subspan(block.size());
  }
  return Error::none;
}

}  // namespace

Error UnformattedInput::transfer(ItemWalk& items) {
  for_lub& unit = *statement_.unit;
  while (items.next() == Ahead::data) {
    if (Error e = items.fill(); failed(e)) return e;
    // Read field by field: a copy of the whole run would wait for the stores that made it.
    const Run& run = items.run();
    std::span<char> bytes(run.address, run.bytes());
    const Conversion conversion(run.type_code, unit.connection.representation);
    items.take_run();
    const Error error = conversion.needed() ? get_converted(unit, bytes, conversion) : get_bytes(unit, bytes);
    if (failed(error)) return error;
  }
  return Error::none;
}

Error UnformattedInput::finish() {
  for_lub& unit = *statement_.unit;
  if (Error e = finish_reading(unit); failed(e)) return e;
  return is_numbered(unit) ? update_associated_variable(unit) : Error::none;
}

}  // namespace qarnel
