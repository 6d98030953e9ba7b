// The open procedure: every connection of an external unit is made here.
#include <algorithm>
#include <atomic>
#include <cerrno>

#include "libfor/connect/close.h"
#include "libfor/connect/open.h"
#include "libfor/connect/settings.h"
#include "libfor/connect/specifiers.h"
#include "libfor/core/ending.h"
#include "libfor/core/environment.h"
#include "libfor/record/framing.h"
#include "libfor/record/position.h"
#include "libfor/record/text.h"
#include "libfor/unit/file_table.h"
#include "libfor/unit/table.h"
#include "platform/path.h"

namespace qarnel {
namespace {

using platform::Handle;
using platform::no_handle;
using platform::OpenRequest;
using platform::Outcome;
using platform::StandardStream;
using platform::SystemError;

std::atomic<bool> c_descriptors = false;

Outcome<Handle> call_user_routine(for_open_routine* routine, const for_lub& unit, OpenRequest& request) {
  std::uint64_t nothing = 0;
  std::int32_t number = unit.number();
  const Handle handle =
      routine(unit.file_name.c_str(), &request.access, &request.share, &nothing, &request.disposition,
              &request.flags, &nothing, &number, static_cast<std::int32_t>(unit.file_name.view().size()));
  return {handle, handle == no_handle ? platform::last_system_error() : SystemError::none};
}

// A program that has not said what it wants of the file gets what can be had.
Outcome<Handle> fall_back(const for_open_parms& parms, for_lub& unit, OpenRequest& request,
                          SystemError reason) {
  Connection& connection = unit.connection;
  const Style& style = unit.style;
  const bool read_only = connection.action == Action::read;
  const bool any_action = !given(parms.action) && !given(parms.mode) && !read_only && !style.legacy_mode;
  const bool any_sharing =
      !parms.shared && !parms.not_shared && !given(parms.share) && !style.relaxed_records;
  const bool refused = reason == SystemError::access_denied || reason == SystemError::write_protected;

  const auto try_as = [&](Action action) {
    request.access = action == Action::read ? OpenRequest::read : OpenRequest::write;
    connection.action = action;
    connection.readonly = action == Action::read;
    return platform::open_file(unit.file_name.c_str(), request);
  };
  if (any_action && (refused || style.relaxed_records)) {
    const Outcome<Handle> reading = try_as(Action::read);
    return reading.value == no_handle && style.relaxed_records ? try_as(Action::write) : reading;
  }
  if (reason != SystemError::sharing_violation || !any_sharing || !(any_action || read_only))
    return {no_handle, reason};
  request.share |= OpenRequest::share_write;
  connection.share = Share::deny_none;
  return try_as(Action::read);
}

Error open_error(for_lub& unit, SystemError reason) {
  using enum SystemError;
  const bool relaxed = unit.style.relaxed_errors;
  errno = static_cast<int>(reason);
  switch (reason) {
    case file_not_found:
    case path_not_found: return relaxed ? Error::file_not_found_relaxed : Error::file_not_found;
    case invalid_name:
    case bad_path_name:
    case name_too_long: return Error::file_name;
    case already_exists:
    case file_exists: return relaxed ? Error::file_exists_relaxed : Error::file_exists;
    case write_protected:
    case access_denied: return relaxed ? Error::permission_denied_relaxed : Error::permission_denied;
    case bad_unit:
    case invalid_drive: return Error::no_such_device;
    case too_many_open_files: return relaxed ? Error::too_many_files : Error::open_failure;
    default: unit.window.os_error = reason; return Error::open_failure;
  }
}

Outcome<Handle> obtain_handle(const for_open_parms& parms, for_lub& unit, StandardStream standard,
                              OpenRequest& request) {
  if (standard != StandardStream::none) return {standard_handle(standard)};
  if (parms.descriptor) {
    const Handle handle = platform::handle_of_descriptor(*parms.descriptor);
    return {handle, handle == no_handle ? SystemError::invalid_handle : SystemError::none};
  }
  const Outcome<Handle> first = parms.useropen ? call_user_routine(parms.useropen, unit, request)
                                               : platform::open_file(unit.file_name.c_str(), request);
  return failed(first.error) ? fall_back(parms, unit, request, first.error) : first;
}

CarriageControl default_carriage_control(const for_lub& unit) {
  const Connection& connection = unit.connection;
  const Style& style = unit.style;
  if (connection.record_type == for_record_type::fixed) return CarriageControl::none;

  const std::int32_t number = unit.number();
  const bool standard_output = number == output_unit || number == FOR_UNIT_PRINT || number == FOR_UNIT_TYPE;
  if (standard_output && given(style.output_carriage_control)) return style.output_carriage_control;

  const bool on_terminal = unit.window.type == platform::FileType::character;
  const bool fortran =
      style.relaxed_records ? on_terminal || connection.console() : on_terminal && style.legacy_mode;
  return fortran ? CarriageControl::fortran : CarriageControl::list;
}

// The record length makes room for what carriage control adds, and sets the width of list-directed output.
void settle_layout(for_lub& unit) {
  Connection& connection = unit.connection;
  if (!given(connection.carriage_control)) connection.carriage_control = default_carriage_control(unit);
  const bool fortran = connection.carriage_control == CarriageControl::fortran;
  if (connection.carriage_control != CarriageControl::none &&
      connection.record_type != for_record_type::fixed) {
    connection.recl += 1 + (fortran ? fortran_allowance : 0);
  }
  connection.recl += has_status_byte(unit) + (has_line_ends(unit) ? 2 : 0);

  const std::int64_t usual_width = (unit.style.relaxed_records ? 79 : 80) + (fortran ? fortran_allowance : 0);
  connection.list_line_length = connection.extensible ? usual_width : connection.recl;
}

Error allocate_buffer(const for_open_parms& parms, for_lub& unit) {
  constexpr std::int64_t sector = 512;
  constexpr std::int64_t usual_buffer = 8192;
  constexpr std::int64_t relaxed_block = 1024;
  constexpr std::int64_t longest_relaxed_block = 0x7FFF'FE00;
  Connection& connection = unit.connection;
  const bool relaxed = unit.style.relaxed_records;

  const std::int64_t count = parms.buffer_count > 0 ? parms.buffer_count : io_defaults().buffer_count;
  if (count == IoDefaults::erroneous) return Error::buffer_count_syntax;
  std::int64_t block = parms.block_size > 0 ? parms.block_size : relaxed ? 0 : io_defaults().block_size;
  if (block == IoDefaults::erroneous) return Error::block_size_syntax;
  block =
      (std::min(block, relaxed ? longest_relaxed_block : INT64_MAX - sector) + sector - 1) / sector * sector;
  connection.block_size = block != 0 ? block : relaxed ? relaxed_block : default_block_size;

  std::int64_t batch = block != 0 ? block : usual_buffer;
  if (connection.record_type == for_record_type::fixed)
    batch = std::max(batch - batch % connection.recl, connection.recl);
  if (__builtin_mul_overflow(batch, std::max<std::int64_t>(count, 1), &batch)) return Error::no_memory;
  return allocate(unit.window, connection.direct() && !connection.buffered ? connection.recl : batch,
                  connection.block_size);
}

Error heed_environment(const for_open_parms& parms, for_lub& unit) {
  Connection& connection = unit.connection;
  if (!connection.formatted()) return for__set_convert(unit, parms.convert, connection.representation);
  if (given(parms.record_type) || connection.record_type == for_record_type::fixed) return Error::none;
  if (const for_record_type type = for__fmt_terminator(unit.number()); given(type)) {
    connection.record_type = type;
    connection.carriage_control = CarriageControl::none;
  }
  return Error::none;
}

// A unit that may only write looks at its file through a second handle.
Outcome<std::size_t> read_tail_aside(const char* name, std::span<char> tail) {
  const auto [file, reason] = platform::open_file(
      name, {.access = OpenRequest::read, .share = OpenRequest::share_read | OpenRequest::share_write});
  if (failed(reason)) return {0, reason};
  const SystemError lost = platform::seek_file(file, -std::ssize(tail), platform::Origin::end).error;
  const Outcome<std::size_t> outcome =
      failed(lost) ? Outcome<std::size_t>{0, lost} : platform::read_file(file, tail);
  platform::close_file(file);
  return outcome;
}

Error step_before_end_mark(const for_open_parms& parms, for_lub& unit) {
  FileWindow& window = unit.window;
  const std::size_t count = std::min(position(window), longest_end_mark);
  char bytes[longest_end_mark];
  std::string_view tail;
  if (unit.connection.action != Action::write || parms.useropen) {
    if (failed(look_back(window, count, tail))) return Error::open_failure;
  } else if (const auto [size, reason] = read_tail_aside(unit.file_name.c_str(), {bytes, count});
             !failed(reason)) {
    tail = {bytes, size};
  } else if (reason != SystemError::sharing_violation ||
             unit.connection.record_type < for_record_type::stream) {
    window.os_error = reason;
    return Error::open_failure;
  } else if (unit.connection.length_byte_framed()) {
    // Records behind the mark could never be read, and such a file always has one.
    bytes[0] = static_cast<char>(length_byte::end_mark);
    tail = {bytes, 1};
  }
  return seek_to(window, position(window) - end_mark_size(unit, tail), Error::open_failure);
}

Error go_to_end(const for_open_parms& parms, for_lub& unit, bool before_end_record) {
  const std::int64_t size = file_size(unit.window);
  if (size < 0) return Error::not_seekable;
  if (Error e = seek_to(unit.window, size, Error::not_seekable); failed(e)) return e;
  if (size > 0 && (before_end_record ? can_have_end_mark(unit) : unit.connection.length_byte_framed())) {
    if (Error e = step_before_end_mark(parms, unit); failed(e)) return e;
  }
  unit.progress.record_number = Progress::unknown_record;
  unit.progress.position_asis = false;
  return for__sync_file_position(unit.window, Error::not_seekable);
}

// A standard handle is taken as it is found: what stands in its file is not the program's to cut off.
Error take_position(const for_open_parms& parms, for_lub& unit, bool standard) {
  const Position wanted = standard ? Position::as_is : parms.position;
  unit.progress.record_number = 1;
  unit.progress.position_asis = !standard && wanted != Position::append && wanted != Position::rewind;
  if (!unit.window.on_disk()) return Error::none;

  if (parms.status == Status::replace && !standard) {
    if (Error e = truncate(unit.window, Error::write); failed(e)) return e;
  }
  if (parms.access == Access::append && wanted != Position::append && wanted != Position::rewind) {
    return go_to_end(parms, unit, false);
  }
  const bool is_empty =
      parms.status == Status::create || parms.status == Status::scratch || parms.status == Status::replace;
  if (!standard && !is_empty) arm_truncation(unit);
  return wanted == Position::append ? go_to_end(parms, unit, true) : Error::none;
}

int descriptor_for(const for_open_parms& parms, const for_lub& unit, const OpenRequest& request) {
  const Connection& connection = unit.connection;
  if (parms.descriptor) return *parms.descriptor;
  if (!c_descriptors || connection.direct()) return -1;
  if (unit.window.is_standard()) return static_cast<int>(unit.window.standard);
  const bool appends = parms.position == Position::append || parms.access == Access::append;
  return platform::open_descriptor(unit.window.handle, request, connection.byte_stream(), appends);
}

// FORT0 names the file of unit 0, and also the one that standard error is reopened on.
bool takes_diagnostics(const for_open_parms& parms, const for_lub& unit) {
  const bool named_otherwise =
      parms.file || parms.directory || parms.descriptor || parms.status == Status::scratch;
  return unit.number() == error_unit && !named_otherwise && form_of(parms) == Form::formatted &&
         parms.access != Access::direct && environment_value("FORT0");
}

Error connect(const for_open_parms& parms, for_lub& unit, const ResolvedName& name) {
  Connection& connection = unit.connection;
  connection.device = name.device != nullptr;
  OpenRequest request;
  if (Error e = translate_specifiers(parms, unit, request); failed(e)) return e;
  // With relaxed records and no STATUS=, USER is a file for deletion; as a device it never is deleted.
  if (unit.style.relaxed_records && !given(parms.status) && name.device && name.device->name == "USER")
    connection.dispose = with_removal(connection.dispose);

  const bool standard = name.standard != StandardStream::none;
  // The unit may be unconnected only because the run-down has closed it. To open it again would cut its file
  // off after the first record.
  if (parms.default_open && !standard) yield_to_ending();
  const auto [handle, reason] = obtain_handle(parms, unit, name.standard, request);
  if (failed(reason)) return open_error(unit, reason);
  attach(unit.window, handle,
         {.standard = name.standard,
          .con_device = standard && equal_ignoring_case(name.name.view(), "CON"),
          .shared = parms.descriptor || parms.useropen || c_descriptors,
          .takes_diagnostics = takes_diagnostics(parms, unit)});
  settle_layout(unit);

  if (connection.formatted()) {
    if (Error e = for__register_file(unit); failed(e)) return e;
    if (Error e = put_waiting_record_on(echo_file(unit), unit); failed(e)) return e;
  }
  if (connection.direct() && !unit.window.on_disk()) return Error::file_organization;
  if (Error e = allocate_buffer(parms, unit); failed(e)) return e;
  if (Error e = heed_environment(parms, unit); failed(e)) return e;
  // Last, so that a file is emptied only by an OPEN that succeeds.
  if (Error e = take_position(parms, unit, standard); failed(e)) return e;
  connection.c_descriptor = descriptor_for(parms, unit, request);
  return Error::none;
}

void discard(const for_open_parms& parms, for_lub& unit) {
  const FileWindow& window = unit.window;
  for__unregister_file(unit);
  if (window.handle == no_handle) {
    if (parms.status == Status::scratch) platform::delete_file(unit.file_name.c_str());
  } else if (!window.is_standard() && !parms.descriptor) {
    platform::close_file(window.handle);
  }
}

}  // namespace

Error for__open_proc(const for_open_parms& given_parms, for_lub& unit) {
  for_open_parms parms = given_parms;
  const bool nameless = !parms.default_open && !parms.file && !given(parms.status);
  if (nameless && unit.style.relaxed_records) parms.status = Status::scratch;
  if (takes_diagnostics(parms, unit)) {
    parms.shared = true;
    parms.buffered = Answer::no;
  }

  ResolvedName name;
  const NameRequest request{unit.number(), unit.style, parms.file, parms.directory,
                            parms.status == Status::scratch};
  Error error = parms.descriptor ? Error::none : for__unit_file_name(request, name);
  unit.file_name = name.name;
  if (!failed(error)) {
    error = connect(parms, unit, name);
    if (failed(error)) discard(parms, unit);
  }
  if (failed(error)) {
    unit.connection = {};
    return error;
  }
  unit.lock_block.enabled = parms.asynchronous == Answer::yes;
  set_connected(unit, true);
  return Error::none;
}

bool use_c_descriptors(bool use) { return c_descriptors.exchange(use); }
bool uses_c_descriptors() { return c_descriptors; }

}  // namespace qarnel
