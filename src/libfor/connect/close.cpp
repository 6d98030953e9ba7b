/*
 * Closes units: waiting output is written, the file position settled, the handle closed, and the
 * file then kept, printed, submitted or deleted as its disposition asks. for__close_file does this
 * for one unit and resets its connection even after a failure. for__rundown_units does it for the
 * connected units it can seize, and saves the failures until the walk is over. flush_idle_units
 * writes buffers out and closes nothing.
 */
#include "libfor/connect/close.h"

#include "libfor/core/environment.h"
#include "libfor/core/report.h"
#include "libfor/record/position.h"
#include "libfor/record/text.h"
#include "libfor/record/unformatted.h"
#include "libfor/unit/file_table.h"
#include "libfor/unit/lock.h"
#include "libfor/unit/table.h"
#include "platform/path.h"

namespace qarnel {
namespace {

using platform::Handle;
using platform::OpenRequest;
using platform::SystemError;

// The system's reason is kept in the window for later inquiry, and the caller sees the general
// close error. Success leaves an earlier reason in place.
Error close_error(for_lub& unit, SystemError reason) {
  if (!failed(reason)) return Error::none;
  unit.window.os_error = reason;
  return Error::close;
}

Error as_close_error(Error error) { return failed(error) ? Error::close : Error::none; }

// Every step is taken, whatever became of the one before.
Error first_of(std::initializer_list<Error> errors) {
  const auto found = std::ranges::find_if(errors, [](Error error) { return failed(error); });
  return found == errors.end() ? Error::none : *found;
}

// A unit without a file_ref has no text to finish. Waiting records go out before the open line is
// ended, as the line end has to follow them.
Error finish_text(for_lub& unit) {
  if (!unit.file_ref) return Error::none;
  for_file_ref& file = *unit.file_ref;
  const bool owes_line = unit.connection.carriage_control == CarriageControl::fortran;
  return first_of({put_waiting_record(unit), put_waiting_record_on(file, unit),
                   owes_line ? as_close_error(end_open_line(file, unit, true)) : Error::none});
}

// Whoever else has the handle goes on from where the program stopped.
Error settle_position(FileWindow& window) {
  return as_close_error(window.shared_pointer ? for__sync_file_position(window, Error::close)
                                              : flush(window));
}

// Standard handles stay open. Where there is a C descriptor, it is closed instead of the window's
// handle, not as well as it.
SystemError close_handle(const for_lub& unit) {
  if (unit.window.is_standard()) return SystemError::none;
  const int descriptor = unit.connection.c_descriptor;
  return descriptor >= 0 ? platform::close_descriptor(descriptor) : platform::close_file(unit.window.handle);
}

SystemError copy_bytes(Handle from, Handle to) {
  char buffer[8192];
  for (;;) {
    const auto [size, reason] = platform::read_file(from, buffer);
    // A read of no bytes without a failure is the end of the file, and then reason is a success.
    if (failed(reason) || size == 0) return reason;
    for (std::string_view rest(buffer, size); !rest.empty();) {
      const auto written = platform::write_file(to, rest);
      if (failed(written.error)) return written.error;
      // A write that takes nothing and reports no error would otherwise repeat for ever.
      if (written.value == 0) return SystemError::general_failure;
      rest.remove_prefix(written.value);
    }
  }
}

SystemError print_file(const char* name) {
  const char* device = environment_value("FOR_DEFAULT_PRINT_DEVICE").value_or("PRN-FILE").data();
  const auto from = platform::open_file(name, {.access = OpenRequest::read});
  if (failed(from.error)) return from.error;
  auto [to, reason] =
      platform::open_file(device, {.access = OpenRequest::write, .disposition = OpenRequest::create_always});
  if (!failed(reason)) {
    reason = copy_bytes(from.value, to);
    // The device is closed even after a failed copy, but the copy's error is the one that is kept.
    if (const SystemError closing = platform::close_file(to); !failed(reason)) reason = closing;
  }
  // The source must be closed before returning, because dispose_of_file may delete it next.
  platform::close_file(from.value);
  return reason;
}

Error dispose_of_file(for_lub& unit) {
  const Connection& connection = unit.connection;
  const Dispose dispose = connection.dispose;
  const char* name = unit.file_name.c_str();
  // The system removes a scratch file by itself.
  if (connection.device || connection.scratch) return Error::none;
  // Submitting hands the removal over along with the file, so there is no delete here afterwards.
  if (submits(dispose)) return close_error(unit, platform::submit_file(name, removes(dispose)));
  // A file that failed to print is not deleted, and not_deleted tells the caller so if removal was
  // asked for.
  if (prints(dispose) && failed(close_error(unit, print_file(name)))) {
    return removes(dispose) ? Error::not_deleted : Error::close;
  }
  return removes(dispose) ? close_error(unit, platform::delete_file(name)) : Error::none;
}

// A failure to close a unit at the end, told once all units are closed.
struct CloseFailure {
  Error error;
  std::int32_t unit;
  FileName file;
};

using Failures = Vector<CloseFailure, 4>;

// A severe one ends the process, and the rest go untold.
void tell(const Failures& failures) {
  for (const CloseFailure& failure : failures) {
    Text file;
    append_file_text(file, failure.file.view());
    report(failure.error, failure.unit, file.view());
  }
}

// Should no memory be left for another failure, those noted so far are told at once, so that none is lost.
void note(Failures& failures, const CloseFailure& failure) {
  // On failure the list is emptied before the second attempt, which then needs no room beyond the
  // first element.
  if (!failed(failures.push_back(failure))) return;
  tell(failures);
  failures.clear();
  static_cast<void>(failures.push_back(failure));
}

}  // namespace

// All checks come before the assignment, so a refused request leaves the old disposition. A
// scratch file accepts just remove, and a read-only one refuses whatever would remove it. A
// disposition that was not given changes nothing.
Error change_disposition(for_lub& unit, Dispose dispose) {
  Connection& connection = unit.connection;
  if (!given(dispose)) return Error::none;
  if (dispose > Dispose::submit_remove) return Error::invalid_argument;
  const bool keeps_scratch = connection.scratch && dispose != Dispose::remove;
  if (keeps_scratch || (connection.readonly && removes(dispose))) return Error::inconsistent_parameters;
  connection.dispose = dispose;
  return Error::none;
}

// A unit that was preconnected does not become an ordinary one: it goes to the to_device state and
// is marked as reset after a close.
void forget_connection(for_lub& unit) {
  unit.connection = {};
  if (unit.preconnect_state == Preconnection::none) return;
  unit.preconnect_state = Preconnection::to_device;
  unit.reset_after_close = true;
}

Error for__close_file(for_lub& unit) {
  close_input_record(unit);
  // A braced list is evaluated from left to right, so these steps run in this order, and all of
  // them before first_of looks at the results. Records must be finished before the position is
  // settled, and both need the handle still open.
  const Error closing = first_of({finish_text(unit), for__wseq_close_kfile_record(unit),
                                  settle_position(unit.window), close_error(unit, close_handle(unit))});
  // This waits until the handle is closed, and comes before forget_connection wipes the
  // disposition and the scratch flag it reads.
  const Error disposing = dispose_of_file(unit);

  for__unregister_file(unit);
  set_connected(unit, false);
  forget_connection(unit);
  // An error in disposing outranks one in closing, so not_deleted is not hidden by an earlier
  // close error.
  return first_of({disposing, closing});
}

void for__rundown_units() {
  Failures failures;
  for (for_lub* unit = for__next_lub(nullptr); unit; unit = for__next_lub(unit)) {
    // Asked before seize_block, so that it tells whether the caller held the unit beforehand.
    const bool in_statement = is_held_by_caller(*unit);
    if (unit->number() == FOR_UNIT_INTERNAL || !seize_block(*unit)) continue;
    CloseFailure failure{.error = Error::none, .unit = unit->number(), .file = {}};
    if (unit->connected) {
      abandon_transfer(*unit);
      failure.error = for__close_file(*unit);
      failure.file = unit->file_name;
    }
    // Units that were not connected have their connection cleared too.
    unit->connection = {};
    if (is_pending(*unit, std::nullopt).value_or(false)) {
      // Requests behind one that ended the program are never run.
      abandon_block(*unit);
    } else if (!in_statement) {
      // A unit that the caller already held when the walk reached it is not released here.
      release_unit(*unit);
    }
    if (failed(failure.error)) note(failures, failure);
  }
  tell(failures);
}

void flush_idle_units() {
  for (for_lub* unit = for__next_lub(nullptr); unit; unit = for__next_lub(unit)) {
    // A unit that cannot be borrowed is skipped, and one that was borrowed is given back whether
    // or not it is connected. Flush errors are dropped.
    if (!try_borrow(*unit)) continue;
    if (unit->connected) static_cast<void>(flush(unit->window));
    release_block(*unit);
  }
}

}  // namespace qarnel
