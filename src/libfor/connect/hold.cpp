#include "libfor/connect/hold.h"

#include "libfor/core/report.h"
#include "libfor/record/framing.h"
#include "libfor/record/text.h"
#include "libfor/unit/file_table.h"
#include "libfor/unit/lock.h"

namespace qarnel {
namespace {

Error for__bind_console_lub(for_lub& unit, for_stmt_kind kind) {
  using enum for_stmt_kind;
  if (kind == look || kind == passive || kind == close) return Error::none;
  if (unit.output.waiting && kind != continue_write) {
    if (Error e = put_waiting_record(unit); failed(e)) return e;
  }
  for_file_ref& file = kind == read ? echo_file(unit) : *unit.file_ref;
  const for_lub* const owner = file.prompt_owner;
  return owner && owner != &unit ? put_waiting_record_on(file, unit) : Error::none;
}

bool end_line_of(for_lub& unit, platform::StandardStream stream) {
  if (!unit.connected || !unit.file_ref || unit.window.handle != standard_handle(stream)) return false;
  for_file_ref& file = *unit.file_ref;
  Error error = Error::none;
  {
    platform::Guard guard(file.lock);
    const bool line_was_open = file.line.exchange(Line::closed) != Line::closed;
    // A bare prompt is standard output's, even where standard error shares its file.
    const bool prompt_was_bare =
        stream == platform::StandardStream::output && file.bare_prompt.exchange(false);
    if (!line_was_open && !prompt_was_bare) return false;
    error = put_raw(unit, "\n");
  }
  if (failed(error))
    for__report_os_error(static_cast<std::uint32_t>(std::exchange(unit.window.os_error, {})));
  return true;
}

}  // namespace

Error for__get_lub(std::int32_t number, for_stmt_kind kind, HeldUnit& unit) {
  for_lub* block = nullptr;
  if (Error e = hold_unit(number, block); failed(e)) {
    // A unit that the run-down has taken is no fault of the program's.
    if (e == Error::recursive_io) yield_to_ending();
    return e;
  }
  unit.reset(block);
  if (kind != for_stmt_kind::look) block->progress.last_was_rewind = false;
  if (kind == for_stmt_kind::position && block->asynchronous()) collect_requests(*block);
  return block->file_ref ? for__bind_console_lub(*block, kind) : Error::none;
}

void end_line_on(platform::StandardStream stream, for_lub* held) {
  for (const std::int32_t number : console_output_units) {
    for_lub* const unit = find_unit(number);
    if (!unit || (unit != held && !try_borrow(*unit))) continue;
    const bool ended = end_line_of(*unit, stream);
    if (unit != held) release_block(*unit);
    if (ended) return;
  }
}

}  // namespace qarnel
