// The order of the checks decides which error a program gets when it has made several.
#include "libfor/connect/specifiers.h"

#include "libfor/connect/settings.h"
#include "libfor/core/environment.h"
#include "libfor/record/framing.h"

namespace qarnel {
namespace {

using platform::OpenRequest;
using Type = for_record_type;

constexpr Error conflict = Error::inconsistent_parameters;

// What the take_ steps share: they read parms and write the connection, the request and the style.
// All but unit are references, so a change made by one step is seen by the later ones and stays in
// the unit.
struct Opening {
  const for_open_parms& parms;
  const std::int32_t unit;
  Style& style;
  Connection& connection;
  OpenRequest& request;

  // Has meaning only once take_actions has set the action; likewise numbers_records needs
  // take_access.
  bool read_only() const { return connection.action == Action::read; }
  bool appends() const { return parms.access == Access::append; }
  bool numbers_records() const { return connection.direct() || connection.keyed(); }
};

// Serves ACTION= and then MODE=. Once the action is read it can't be widened: ACTION='READ' with
// MODE='WRITE' conflicts, while ACTION='WRITE' with MODE='READ' passes and ends as read.
Error take_action(Opening& open, Action action, Error relaxed_number) {
  if (!given(action)) return Error::none;
  if (action > Action::write) return bad_value(open.style, relaxed_number);
  if (open.read_only() && action != Action::read) return conflict;
  open.connection.action = action;
  return Error::none;
}

Error take_actions(Opening& open) {
  Connection& connection = open.connection;
  connection.readonly = open.parms.readonly;
  // READONLY starts the action at read, so that take_action finds a contradicting ACTION= or MODE=
  // by itself.
  connection.action = connection.readonly ? Action::read : Action::read_write;
  if (Error e = take_action(open, open.parms.action, Error::illegal_action); failed(e)) return e;
  if (Error e = take_action(open, open.parms.mode, Error::illegal_mode); failed(e)) return e;
  // For read_write the access already in the request is left alone.
  if (connection.action != Action::read_write)
    open.request.access = open.read_only() ? OpenRequest::read : OpenRequest::write;
  return Error::none;
}

Error take_access(Opening& open) {
  const Access access = open.parms.access;
  if (access > Access::stream) return bad_value(open.style, Error::illegal_access);
  if (open.appends() && open.read_only()) return conflict;
  // APPEND is not kept as an access of its own; later steps that care ask appends(), which looks
  // at parms.
  open.connection.access = given(access) && !open.appends() ? access : Access::sequential;
  // This clears the flag in the unit's own style, so every later step treats a stream connection
  // as not relaxed.
  if (open.connection.stream()) open.style.relaxed_records = false;
  return Error::none;
}

Error take_status(Opening& open) {
  const Status status = open.parms.status;
  if (status > Status::replace) return bad_value(open.style, Error::illegal_status);
  const bool creates = status == Status::create || status == Status::scratch;
  if (creates && open.appends() && !open.style.relaxed_records) return conflict;

  // Decides only for UNKNOWN or an absent STATUS=. A file that can only be read has to exist,
  // since open_always would create it; relaxed_records lifts this for ACTION='READ' but not for
  // READONLY.
  const bool must_exist = open.connection.readonly || (open.read_only() && !open.style.relaxed_records);
  switch (status) {
    case Status::old: open.request.disposition = OpenRequest::open_existing; break;
    case Status::create: open.request.disposition = OpenRequest::create_new; break;
    case Status::replace: open.request.disposition = OpenRequest::open_always; break;
    case Status::scratch:
      open.request.disposition = OpenRequest::create_always;
      open.request.flags |= OpenRequest::hidden | OpenRequest::delete_on_close;
      open.connection.scratch = true;
      break;
    default: open.request.disposition = must_exist ? OpenRequest::open_existing : OpenRequest::open_always;
  }
  return Error::none;
}

// The value is stored before it is checked. A scratch file accepts no disposition but plain
// remove, and a file opened only for reading may not be removed.
Error take_dispose(Opening& open) {
  const Dispose dispose = open.connection.dispose = open.parms.dispose;
  if (dispose > Dispose::submit_remove) return Error::invalid_argument;
  if (open.connection.scratch && given(dispose) && dispose != Dispose::remove) return conflict;
  return removes(dispose) && open.read_only() ? conflict : Error::none;
}

Error take_form(Opening& open) {
  Form& form = open.connection.form = form_of(open.parms);
  // Needs the access from take_access: stream access keeps plain unformatted, as the length-byte
  // layout is for records.
  if (form == Form::unformatted && open.style.second_layout && !open.connection.stream())
    form = Form::length_byte;
  return given(form) ? Error::none : bad_value(open.style, Error::illegal_form);
}

// The comparisons rely on the order of the record types. A type that is not given passes through
// unchanged, for settle_record_type to fill in.
Error take_record_type(Opening& open) {
  Connection& connection = open.connection;
  Type type = open.parms.record_type;
  if (type > Type::stream_crlf) return Error::invalid_argument;
  // The code between these two has no keyword.
  if (type > Type::segmented && type < Type::stream) type = Type::segmented;
  if (type == Type::fixed && connection.stream()) return conflict;
  if (type == Type::segmented && (connection.access != Access::sequential || connection.formatted()))
    return conflict;
  connection.record_type = type;
  return Error::none;
}

// It stays undecided where it depends on the kind of file.
Error take_carriage_control(Opening& open) {
  using enum CarriageControl;
  Connection& connection = open.connection;
  CarriageControl& control = connection.carriage_control = open.parms.carriage_control;
  if (control > none) return bad_value(open.style, Error::illegal_carriage_control);
  if (given(control) && control != none && connection.stream()) return conflict;

  // LIST on a formatted connection with an explicit stream type is stored as none, so the later
  // steps see no carriage control there.
  if (control == list && connection.formatted() && connection.record_type >= Type::stream) control = none;
  if (given(control)) return Error::none;
  // One case stays not given: a formatted connection without RECORDTYPE=, unless it is relaxed
  // direct access, which gets list.
  if (open.style.relaxed_records && connection.direct() && connection.formatted()) {
    control = list;
  } else if (!connection.formatted() || given(connection.record_type)) {
    control = none;
  }
  return Error::none;
}

Error take_organization(Opening& open) {
  using enum Organization;
  Connection& connection = open.connection;
  const Organization organization = open.parms.organization;
  if (organization > indexed) return Error::invalid_argument;
  // Keyed access goes with indexed organization only. Indexed in turn excludes direct, stream and
  // append, but sequential access may use it.
  if (given(organization) && organization != indexed && connection.keyed()) return conflict;
  if (organization == indexed && (connection.direct() || connection.stream() || open.appends()))
    return conflict;

  connection.organization = given(organization) ? organization : connection.keyed() ? indexed : sequential;
  // A relative file gets the hint even when read sequentially. The environment can withhold it for
  // single units.
  if ((organization == relative || connection.direct()) && wants_random_access_hint(open.unit)) {
    open.request.flags |= OpenRequest::random_access;
  }
  return Error::none;
}

// An undecided carriage control counts as other than none here, so a formatted connection that
// specifies neither it nor the record type gets stream_crlf.
Type default_record_type(const Connection& connection) {
  if (connection.form == Form::unformatted) return connection.stream() ? Type::stream : Type::variable;
  return connection.formatted() && connection.carriage_control != CarriageControl::none ? Type::stream_crlf
                                                                                        : Type::stream;
}

// Runs after the steps for carriage control and organization, as both bear on the type. Direct,
// keyed, relative and indexed connections need fixed records; an absent type becomes fixed and any
// other type conflicts.
Error settle_record_type(Opening& open) {
  Connection& connection = open.connection;
  Type& type = connection.record_type;
  const bool must_be_fixed = open.numbers_records() || connection.organization != Organization::sequential;
  if (!given(type)) type = must_be_fixed ? Type::fixed : default_record_type(connection);

  if (must_be_fixed && type != Type::fixed) return conflict;
  if (connection.length_byte_framed() && type != Type::stream) return conflict;
  // take_carriage_control supplies none wherever a variable type can result, so this conflict
  // arises only from a CARRIAGECONTROL= the program gave.
  return type == Type::variable && connection.carriage_control != CarriageControl::none ? conflict
                                                                                        : Error::none;
}

Error take_blank(Opening& open) {
  if (open.parms.modes.blank > Blank::null) return bad_value(open.style, Error::illegal_blank);
  // Sets only the starting value; a BLANK= that was given is applied later, by take_modes.
  open.connection.modes.blank = open.style.legacy_mode && !open.parms.file ? Blank::zero : Blank::null;
  return Error::none;
}

// recl_units is the length as a program would state it and recl the length used inside, so a plain
// formatted sequential connection gets 132 and 133. Extensible is set because the program named no
// limit. The tests run from special to general, so their order matters.
void use_default_recl(Opening& open) {
  Connection& connection = open.connection;
  const auto set = [&](std::int64_t recl_units, std::int64_t recl) {
    connection.recl_units = recl_units;
    connection.recl = recl;
    connection.extensible = true;
  };
  if (connection.byte_stream() || connection.form == Form::length_byte) return set(65536, 1024);
  if (!connection.formatted()) return set(510, 2048);
  if (open.style.relaxed_records) return set(1024, 1024);
  return connection.stream() ? set(1024, 1025) : set(132, 133);
}

// What a record needs beyond its data: a length word at each end for variable, a header for
// segmented. The last line turns a truth value into a count, one byte for a terminated type
// without carriage control and otherwise none.
std::int64_t framing_allowance(const Connection& connection) {
  if (connection.record_type == Type::variable) return 2 * length_word_size;
  if (connection.record_type == Type::segmented) return sizeof(SegmentHeader);
  return is_terminated(connection.record_type) && connection.carriage_control == CarriageControl::none;
}

Error use_recl(Opening& open, std::int64_t recl) {
  constexpr std::int64_t longest_relaxed_recl = 4'294'967'290;
  // No record this long can be had, and sums of such lengths do not overflow.
  constexpr std::int64_t impossible_recl = INT64_MAX / 16;
  Connection& connection = open.connection;
  if (open.style.relaxed_records && (recl < 1 || recl > longest_relaxed_recl)) return Error::illegal_recl;
  if (recl < 1) return Error::record_length;
  // Here a valid length is accepted but not used; the defaults apply instead.
  if (connection.record_type == Type::stream && connection.byte_stream()) {
    use_default_recl(open);
    return Error::none;
  }
  if (recl >= impossible_recl) return Error::no_memory;

  // Unformatted lengths count four-byte words unless the OPEN asks for bytes or the unit comes
  // from DEFINE FILE. RECL=100 thus keeps recl_units at 100 while recl becomes 400 plus the
  // framing allowance.
  const bool counts_words =
      connection.form == Form::unformatted && !connection.defined_by_define_file && !open.parms.recl_in_bytes;
  connection.recl_units = recl;
  connection.recl = recl * (counts_words ? 4 : 1) + framing_allowance(connection);
  return Error::none;
}

Error take_recl(Opening& open) {
  const Connection& connection = open.connection;
  std::int64_t recl = open.parms.recl;
  if (recl != 0 && connection.stream()) return Error::recl_on_stream;
  // The environment is consulted only when RECL= is absent, so a malformed default goes unnoticed
  // until an OPEN needs it. A default of 0 means not set and falls through to the built-in
  // lengths.
  if (recl == 0 && !connection.stream()) {
    recl = connection.formatted() ? io_defaults().formatted_recl : io_defaults().unformatted_recl;
    if (recl == IoDefaults::erroneous) {
      return connection.formatted() ? Error::formatted_recl_syntax : Error::unformatted_recl_syntax;
    }
  }
  if (recl != 0) return use_recl(open, recl);
  // Fixed records have no built-in length to fall back on, so one must come from RECL= or the
  // environment. This relies on settle_record_type having run.
  if (connection.record_type == Type::fixed)
    return open.style.relaxed_errors ? Error::illegal_recl : Error::record_length;
  use_default_recl(open);
  return Error::none;
}

Error take_delim_and_pad(Opening& open) {
  const EditModes& modes = open.parms.modes;
  // Whether the specifier is allowed at all is tested before its value, so an illegal DELIM= on an
  // unformatted connection is reported as misplaced, not as illegal.
  const auto on_unformatted = [&](Error relaxed_number) {
    return open.style.relaxed_errors ? relaxed_number : conflict;
  };
  if (given(modes.delim) && !open.connection.formatted()) return on_unformatted(Error::delim_on_unformatted);
  if (modes.delim > Delim::quote) return bad_value(open.style, Error::illegal_delim);
  if (given(modes.pad) && !open.connection.formatted()) return on_unformatted(Error::pad_on_unformatted);
  return modes.pad > Pad::yes ? bad_value(open.style, Error::illegal_pad) : Error::none;
}

Error take_position(Opening& open) {
  if (open.parms.position > Position::rewind) return bad_value(open.style, Error::illegal_position);
  // Direct and keyed access choose records by number or key, so a starting position conflicts with
  // them.
  return given(open.parms.position) && open.numbers_records() ? conflict : Error::none;
}

Error take_share(Opening& open) {
  using enum Share;
  const for_open_parms& parms = open.parms;
  // COMPAT is stored as deny_none. Without SHARE=, SHARED or relaxed_records gives deny_none,
  // NOSHARED gives deny_both, and otherwise others may read but not write.
  Share& share = open.connection.share = parms.share == compat ? deny_none : parms.share;
  if (share > deny_write) return bad_value(open.style, Error::illegal_share);
  if (!given(share))
    share = parms.shared || open.style.relaxed_records ? deny_none
            : parms.not_shared                         ? deny_both
                                                       : deny_write;
  // Share says what is denied while the request says what is allowed, so the sense is turned
  // round: deny_write sets share_read alone, and deny_both sets neither flag.
  open.request.share = (share == deny_none || share == deny_write ? +OpenRequest::share_read : 0) |
                       (share == deny_none || share == deny_read ? +OpenRequest::share_write : 0);
  return Error::none;
}

Error take_modes(Opening& open) {
  const EditModes& modes = open.parms.modes;
  Connection& connection = open.connection;
  const bool any =
      given(modes.round) || given(modes.decimal) || given(modes.sign) || given(open.parms.encoding);
  // ROUND=, DECIMAL=, SIGN= and ENCODING= concern formatted data only.
  if (any && !connection.formatted()) return conflict;

  // The default goes in before change_modes, so that a PAD= that was given can replace it.
  connection.modes.pad = open.style.standard_style ? Pad::yes : Pad::no;
  change_modes(connection.modes, modes, open.style.standard_style);
  connection.round_given = given(modes.round);
  connection.encoding = open.parms.encoding;
  return check_no_window(open.parms);
}

Error take_buffered(Opening& open) {
  Connection& connection = open.connection;
  const Answer buffered = open.parms.buffered;
  if (buffered > Answer::yes) return Error::invalid_argument;
  const bool wanted = given(buffered) ? buffered == Answer::yes
                                      : open.style.buffered_by_default || for_check_env_name("FORT_BUFFERED");
  // Asking for buffering where it can't be had is no error; the request is dropped.
  // buffering_agrees in a later OPEN depends on this same rule.
  connection.buffered = wanted && !connection.device && !(connection.direct() && open.style.relaxed_records);

  if (!connection.device) return Error::none;
  // Overrides the disposition that take_status chose, so this step has to come after it.
  if (open.style.relaxed_records) open.request.disposition = OpenRequest::open_existing;
  return check_device(open.style, connection.access, connection.form);
}

}  // namespace

// No step sets connection.device, which take_buffered reads, so it must be right before the call.
// On failure the connection and the request keep what the earlier steps stored.
Error translate_specifiers(const for_open_parms& parms, for_lub& unit, platform::OpenRequest& request) {
  unit.connection.associated_variable = parms.associated_variable;
  unit.connection.max_record = parms.max_record;
  Opening open{parms, unit.number(), unit.style, unit.connection, request};
  // The order is also one of dependence: the action comes before the access and status, the access
  // before the form, and the settled record type before the record length.
  for (const auto take : {take_actions, take_access, take_status, take_dispose, take_form, take_record_type,
                          take_carriage_control, take_organization, settle_record_type, take_blank, take_recl,
                          take_delim_and_pad, take_position, take_share, take_modes, take_buffered}) {
    if (Error e = take(open); failed(e)) return e;
  }
  return Error::none;
}

// An absent FORM= gets its default from the access: formatted for sequential, append or none, and
// unformatted for direct, keyed or stream. A result that is not given therefore means an illegal
// FORM=, and callers test for just that.
Form form_of(const for_open_parms& parms) {
  if (parms.form > Form::binary) return {};
  // The codes above unformatted, up to binary itself, all stand for binary.
  if (parms.form > Form::unformatted) return Form::binary;
  if (given(parms.form)) return parms.form;
  const bool sequential =
      !given(parms.access) || parms.access == Access::sequential || parms.access == Access::append;
  return sequential ? Form::formatted : Form::unformatted;
}

Error check_no_window(const for_open_parms& parms) {
  if (parms.has_iofocus) return Error::focus_without_window;
  return parms.has_title ? Error::title_without_window : Error::none;
}

// A device suits only access that is neither direct nor keyed, with a formatted or binary form.
// Anything else is refused under relaxed_records alone; other styles let it pass.
Error check_device(const Style& style, Access access, Form form) {
  const bool suits = access != Access::direct && access != Access::keyed &&
                     (form == Form::formatted || form == Form::binary);
  return suits || !style.relaxed_records ? Error::none : Error::terminal_not_allowed;
}

}  // namespace qarnel
