#include "libfor/write/unformatted_output.h"

#include "libfor/core/report.h"
#include "libfor/format/convert.h"

namespace qarnel {
namespace {

// The program's data may be constant, so it is converted on the way, a block at a time.
[[gnu::noinline]] Error put_converted(for_lub& unit, std::string_view bytes, const Conversion& conversion) {
  char block[128 * Conversion::max_value_size];
  // Only values that are merely reversed are kept whole at the end of a segment.
  const bool native = unit.connection.representation.kind == for_convert_kind::native;
  const std::size_t grain = native ? conversion.value_size() : 1;
  while (!bytes.empty()) {
    const std::size_t size = std::min(bytes.size(), sizeof block);
    for (std::size_t failures = conversion.to_file(bytes.data(), block, size); failures != 0; --failures)
      report(Error::float_conversion);
    if (Error e = put_bytes(unit, {block, size}, grain); failed(e)) return e;
    bytes.remove_prefix(size);
  }
  return Error::none;
}

}  // namespace

Error UnformattedOutput::transfer(ItemWalk& items) {
  for_lub& unit = *statement_.unit;
  while (items.next() == Ahead::data) {
    if (Error e = items.fill(); failed(e)) return e;
    // Read field by field: a copy of the whole run would wait for the stores that made it.
    const Run& run = items.run();
    const std::string_view bytes(run.address, run.bytes());
    last_item_empty_ = bytes.empty();
    const Conversion conversion(run.type_code, unit.connection.representation);
    items.take_run();
    const Error error = conversion.needed() ? put_converted(unit, bytes, conversion) : put_bytes(unit, bytes);
    if (failed(error)) return error;
  }
  return Error::none;
}

Error UnformattedOutput::finish() {
  for_lub& unit = *statement_.unit;
  if (last_item_empty_ && unit.style.standard_style && withdraw_empty_record(unit)) return Error::none;
  if (Error e = for__put_unformatted_record(unit); failed(e)) return e;
  return is_numbered(unit) ? update_associated_variable(unit) : Error::none;
}

}  // namespace qarnel
