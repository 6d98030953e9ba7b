// OPEN on a unit that is connected.
#include <span>

#include "libfor/connect/close.h"
#include "libfor/connect/open.h"
#include "libfor/connect/settings.h"
#include "libfor/connect/specifiers.h"
#include "libfor/record/position.h"
#include "libfor/record/window.h"
#include "libfor/unit/file_table.h"
#include "libfor/unit/table.h"

namespace qarnel {
namespace {

// The screen answers to two names, CON and the value of console_output_name, and letter case
// matters for neither.
bool is_screen(std::string_view name) {
  return equal_ignoring_case(name, "CON") || equal_ignoring_case(name, console_output_name);
}

// Devices are compared by name alone, the two screen names counting as one. For a file, a name
// marked unchanged settles it; otherwise the platform compares the open handle with the new name,
// so another spelling of the same path can still match.
bool for__reopen_same_file(const for_lub& unit, const ResolvedName& name) {
  const std::string_view present = unit.file_name.view();
  const std::string_view wanted = name.name.view();
  if (name.device) return equal_ignoring_case(present, wanted) || (is_screen(present) && is_screen(wanted));
  return name.unchanged || platform::is_same_file(unit.window.handle, name.name.c_str());
}

// take_form turns unformatted into length_byte under second_layout but form_of does not, so the
// stored form is folded back before the two are compared.
Form plain_form(const Connection& connection) {
  return connection.form == Form::length_byte ? Form::unformatted : connection.form;
}

// With neither FORM= nor ACCESS= there is nothing to disagree about. Otherwise form_of supplies
// the form that the access implies: ACCESS='DIRECT' alone counts as unformatted and so does not
// match a formatted direct connection.
bool is_same_kind(const for_open_parms& parms, const Connection& connection) {
  if (!given(parms.form) && !given(parms.access)) return true;
  return form_of(parms) == plain_form(connection) &&
         (parms.access == Access::direct) == connection.direct() &&
         (parms.access == Access::keyed) == connection.keyed();
}

Error check_mode_values(const for_open_parms& parms, const Style& style) {
  if (parms.modes.blank > Blank::null) return bad_value(style, Error::illegal_blank);
  if (parms.carriage_control > CarriageControl::none)
    return bad_value(style, Error::illegal_carriage_control);
  if (parms.modes.delim > Delim::quote) return bad_value(style, Error::illegal_delim);
  return parms.modes.pad > Pad::yes ? bad_value(style, Error::illegal_pad) : Error::none;
}

// The comparison is >= so that a position beyond the last byte also counts as the end.
bool stands_at_end(for_lub& unit) {
  return !unit.window.on_disk() || stream_position(unit) >= file_size(unit.window);
}

// take_access stores APPEND as sequential, so it cannot be compared with the stored access. It
// agrees only with a sequential disk file that already stands at its end.
bool access_agrees(Access access, for_lub& unit) {
  if (access != Access::append) return access == unit.connection.access;
  return unit.connection.sequential() && unit.window.on_disk() && stands_at_end(unit);
}

// A file that is not on a disk stands at its end, and at its start if it can be sought in at all.
Error check_position(Position position, for_lub& unit) {
  if (!given(position) || position == Position::as_is) return Error::none;
  // Only a sequential connection has a position to compare; direct, keyed and stream connections
  // are refused here before the file is asked for anything.
  if (!unit.connection.sequential()) return Error::inconsistent_parameters;
  if (position == Position::append) return stands_at_end(unit) ? Error::none : Error::specifier_value;
  if (Error e = check_rewindable(unit.window, Error::not_seekable); failed(e)) return e;
  return !unit.window.on_disk() || stream_position(unit) == 0 ? Error::none : Error::specifier_value;
}

// KEEP agrees with whatever leaves the file in place, including a plain print. A value that
// removes the file is compared on the removal alone, not on whether the file is printed or
// submitted first.
bool dispose_agrees(Dispose dispose, const Connection& connection) {
  if (dispose == Dispose::keep) return !connection.scratch && !removes(connection.dispose);
  if (removes(dispose)) return removes(connection.dispose);
  return dispose == Dispose::print ? prints(connection.dispose) : submits(connection.dispose);
}

// take_buffered switches buffering off for devices and for direct access with relaxed_records,
// whatever the program asked. Asking for it again must therefore not count as a difference there.
bool buffering_agrees(Answer buffered, const Connection& connection, const Style& style) {
  if (buffered == Answer::no) return !connection.buffered;
  return connection.buffered || connection.device || (connection.direct() && style.relaxed_records);
}

struct Check {
  std::string_view name;
  bool differs;
  Error error = Error::specifier_value;
};

// The name is stored before its test, so on failure the specifier names the culprit. When nothing
// differs it is left holding the last name, which is why for__reopen_check sets it again before
// check_position.
Error first_difference(std::span<const Check> checks, std::string_view& specifier) {
  for (const Check& check : checks) {
    specifier = check.name;
    if (check.differs) return check.error;
  }
  return Error::none;
}

// Whatever else the OPEN gives must describe the connection as it is. POSITION= is checked in its turn,
// since only the checks before it may have failed when it asks the system.
Error for__reopen_check(const for_open_parms& parms, for_lub& unit, const Style& style,
                        std::string_view& specifier) {
  const Connection& is = unit.connection;
  const Value& variable = parms.associated_variable;
  // Every condition is worked out while the tables are built; their alphabetical order only
  // decides which difference is reported. The entries without a value (NOSHARED, READONLY, SHARED)
  // give Error::specifier instead of the default.
  const Check checks[] = {
      {"ACCESS=", given(parms.access) && !access_agrees(parms.access, unit)},
      {"ACTION=", given(parms.action) && parms.action != is.action},
      {"ASSOCIATEVARIABLE=", variable.address && (variable.address != is.associated_variable.address ||
                                                  variable.type_code != is.associated_variable.type_code)},
      {"ASYNCHRONOUS=",
       given(parms.asynchronous) && (parms.asynchronous == Answer::yes) != unit.asynchronous()},
      {"BUFFERED=", given(parms.buffered) && !buffering_agrees(parms.buffered, is, style)},
      {"DISPOSE=", given(parms.dispose) && !dispose_agrees(parms.dispose, is)},
      {"FORM=", given(parms.form) && form_of(parms) != plain_form(is)},
      {"MAXREC=", parms.max_record != 0 && parms.max_record != is.max_record},
      {"MODE=", given(parms.mode) && parms.mode != is.action},
      {"NOSHARED", parms.not_shared && is.share == Share::deny_none, Error::specifier},
      {"ORGANIZATION=", given(parms.organization) && parms.organization != is.organization},
  };
  // RECL= is compared with recl_units, the number as the program wrote it, and not with recl,
  // which use_recl may have scaled to bytes. OLD and UNKNOWN agree with a connected file, SCRATCH
  // only with a scratch one, and other statuses differ.
  const Check later_checks[] = {
      {"READONLY", parms.readonly && is.action != Action::read, Error::specifier},
      {"RECL=", parms.recl != 0 && parms.recl != is.recl_units},
      {"RECORDTYPE=", given(parms.record_type) && parms.record_type != is.record_type},
      {"SHARE=", given(parms.share) && std::max(parms.share, Share::deny_none) != is.share},
      {"SHARED", parms.shared && is.share != Share::deny_none, Error::specifier},
      {"STATUS=", given(parms.status) && parms.status != Status::old && parms.status != Status::unknown &&
                      !(parms.status == Status::scratch && is.scratch)},
  };
  if (Error e = first_difference(checks, specifier); failed(e)) return e;
  specifier = "POSITION=";
  if (Error e = check_position(parms.position, unit); failed(e)) return e;
  return first_difference(later_checks, specifier);
}

Error change_carriage_control(for_lub& unit, CarriageControl control) {
  Connection& connection = unit.connection;
  if (!given(control) || control == connection.carriage_control) return Error::none;
  // Pending formatted output is finished while the old control still holds. If that fails, neither
  // the control nor the record type has been changed.
  if (Error e = connection.formatted() ? finish_output(unit) : Error::none; failed(e)) return e;
  connection.carriage_control = control;
  // The stream types carry the line ending, so they must follow the control: NONE gives plain
  // stream, and any other control gives stream_lf, even where the type was stream_cr or
  // stream_crlf.
  if (connection.formatted() && connection.record_type >= for_record_type::stream) {
    connection.record_type =
        control == CarriageControl::none ? for_record_type::stream : for_record_type::stream_lf;
  }
  return Error::none;
}

// The options that decided how records lie in the file stay as they are.
Style revised_style(const for_lub& unit, Style style) {
  if (!unit.connection.sequential() || unit.connection.stream())
    style.relaxed_records = unit.style.relaxed_records;
  if (unit.connection.organization == Organization::relative) style.legacy_mode = unit.style.legacy_mode;
  style.true_is_one = unit.style.true_is_one;
  return style;
}

// The steps that can fail come before the new style, representation and modes are stored, so a
// refused OPEN leaves those as they were. Carriage control is the last such step because it is the
// first to alter the connection.
Error change_connection(const for_open_parms& parms, for_lub& unit, const Style& style,
                        std::string_view& specifier) {
  Connection& connection = unit.connection;
  if (style.relaxed_records && !is_same_kind(parms, connection)) return Error::reopen_mismatch;
  if (Error e = check_mode_values(parms, style); failed(e)) return e;
  // Worked out in a copy, since the checks after it can still refuse the OPEN. Formatted
  // connections skip the conversion and keep what they have.
  DataRepresentation representation = connection.representation;
  if (Error e = connection.formatted() ? Error::none : for__set_convert(unit, parms.convert, representation);
      failed(e))
    return e;
  if (Error e = for__reopen_check(parms, unit, style, specifier); failed(e)) return e;
  if (Error e = change_carriage_control(unit, parms.carriage_control); failed(e)) return e;

  unit.style = revised_style(unit, style);
  // A new conversion is taken over only if it has the byte order already in use; one with the
  // other order is dropped without an error.
  if (representation.big_endian == connection.representation.big_endian)
    connection.representation = representation;
  // ROUND, DECIMAL and SIGN go back to their defaults unless they are given again.
  connection.modes = {
      .blank = connection.modes.blank, .delim = connection.modes.delim, .pad = connection.modes.pad};
  change_modes(connection.modes, parms.modes, style.standard_style);
  connection.round_given = given(parms.modes.round);
  connection.encoding = parms.encoding;
  return Error::none;
}

}  // namespace

Error reopen(for_open_parms parms, for_lub& unit, for_stmt_flags flags, std::string_view& specifier) {
  const Style style = style_of(flags);
  // Held output goes out first, so a failure to write it is returned while the unit is still
  // connected.
  if (Error e = flush(unit.window); failed(e)) return e;

  ResolvedName name;
  const NameRequest request{unit.number(), style, parms.file, parms.directory, false, true};
  if (Error e = for__unit_file_name(request, name); failed(e)) return e;
  // These checks stand before the close, so that an illegal ACCESS= or FORM= does not cost the
  // program its present connection.
  if (parms.access > Access::stream) return bad_value(style, Error::illegal_access);
  if (!given(form_of(parms))) return bad_value(style, Error::illegal_form);
  if (Error e = check_no_window(parms); failed(e)) return e;
  if (Error e = name.device ? check_device(style, parms.access, form_of(parms)) : Error::none; failed(e))
    return e;
  if (for__reopen_same_file(unit, name)) return change_connection(parms, unit, style, specifier);

  // From here the old connection is given up: if for__open_proc then fails, the unit does not go
  // back to the former file. The flags are adopted after the reset so that they apply to the new
  // connection.
  if (Error e = for__close_file(unit); failed(e)) return e;
  reset_unit(unit);
  adopt_flags(unit, flags);
  // parms is a copy, so FILE= can be replaced here. The view points into name, which has to live
  // until for__open_proc returns.
  if (!name.answer.empty()) parms.file = name.answer.view();
  return for__open_proc(parms, unit);
}

}  // namespace qarnel
