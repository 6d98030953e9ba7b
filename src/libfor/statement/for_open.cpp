// OPEN and DEFINE FILE.
#include "libfor/core/report.h"
#include "libfor/core/unaligned.h"
#include "libfor/statement/frame.h"
#include "libfor/statement/specifier_list.h"
#include "libfor/unit/lock.h"
#include "qarnel/files.h"

namespace qarnel {
namespace {

constexpr Entry open_entry{"for_open", 0, for_stmt_kind::open};

// new_unit is kept apart from the parameters because it is an output: for_open writes the number
// there once the unit is open.
struct OpenList {
  for_open_parms parms;
  Value new_unit{};
};

// The type of the field that is passed to take decides which keyword type is read. False means
// that the text is no keyword of this specifier.
bool take_any_keyword(int specifier, const for_item_desc& item, for_open_parms& parms) {
  const auto take = [&](auto& value) { return take_keyword(specifier, item, value); };
  switch (specifier) {
    case FOR_SPEC_ACCESS: return take(parms.access);
    case FOR_SPEC_ACTION: return take(parms.action);
    case FOR_SPEC_ASYNCHRONOUS: return take(parms.asynchronous);
    case FOR_SPEC_BLANK: return take(parms.modes.blank);
    case FOR_SPEC_BUFFERED: return take(parms.buffered);
    case FOR_SPEC_CARRIAGECONTROL: return take(parms.carriage_control);
    case FOR_SPEC_DECIMAL: return take(parms.modes.decimal);
    case FOR_SPEC_DELIM: return take(parms.modes.delim);
    case FOR_SPEC_DISPOSE: return take(parms.dispose);
    case FOR_SPEC_ENCODING: return take(parms.encoding);
    case FOR_SPEC_FORM: return take(parms.form);
    case FOR_SPEC_MODE: return take(parms.mode);
    case FOR_SPEC_ORGANIZATION: return take(parms.organization);
    case FOR_SPEC_PAD: return take(parms.modes.pad);
    case FOR_SPEC_POSITION: return take(parms.position);
    case FOR_SPEC_RECORDTYPE: return take(parms.record_type);
    case FOR_SPEC_ROUND: return take(parms.modes.round);
    case FOR_SPEC_SHARE: return take(parms.share);
    case FOR_SPEC_SIGN: return take(parms.modes.sign);
    case FOR_SPEC_STATUS: return take(parms.status);
    default:
      // For CONVERT=, the number 0 is a value.
      if (!take(parms.convert)) return false;
      // Once take has accepted the value, one that given() would count as absent becomes native,
      // so a CONVERT= that was written is not mistaken for a missing one.
      if (!given(parms.convert)) parms.convert = Convert::native;
      return true;
  }
}

// Takes the specifiers that have no keywords: numbers, switches, the user's open routine, and
// variables that are written later.
Error take_number(int specifier, const for_item_desc& item, OpenList& list) {
  for_open_parms& parms = list.parms;
  switch (specifier) {
    case FOR_SPEC_BLOCKSIZE: parms.block_size = specifier_number(item); break;
    case FOR_SPEC_BUFFERCOUNT: parms.buffer_count = specifier_number(item); break;
    case FOR_SPEC_MAXREC: parms.max_record = specifier_number(item); break;
    // Falls through because both forms carry the same number; the flag just records that its unit
    // is bytes.
    case FOR_SPEC_RECL_IN_BYTES: parms.recl_in_bytes = true; [[fallthrough]];
    case FOR_SPEC_RECL: parms.recl = specifier_number(item); break;
    case FOR_SPEC_READONLY: parms.readonly = specifier_number(item) != 0; break;
    case FOR_SPEC_SHARED: parms.shared = specifier_number(item) != 0; break;
    case FOR_SPEC_NOSHARED: parms.not_shared = specifier_number(item) != 0; break;
    case FOR_SPEC_IOFOCUS: parms.has_iofocus = true; break;
    // Only the place of the variable is noted; its present value is not read.
    case FOR_SPEC_NEWUNIT: list.new_unit = item.first_value(); break;
    // The address in the item is the routine itself, not a place where a pointer to it is stored.
    case FOR_SPEC_USEROPEN: parms.useropen = reinterpret_cast<for_open_routine*>(item.address); break;
    case FOR_SPEC_ASSOCIATEVARIABLE: parms.associated_variable = item.first_value(); break;
    case FOR_SPEC_ASSOCIATEVARIABLE_AT:
      // Here the item holds the address of the variable, so one more load is needed than in the
      // case above. Size and type still come from the item.
      parms.associated_variable = {load_as<char*>(item.address), item.element_size, item.type_code};
      break;
    default:
      // Specifiers within the ignored range are accepted and have no effect; other unknown ones
      // make the list faulty.
      if (specifier < FOR_SPEC_FIRST_IGNORED || specifier > FOR_SPEC_LAST_IGNORED)
        return Error::invalid_argument;
  }
  return Error::none;
}

// An absent text gives nullopt and not an empty one, since take_new_unit has to know whether FILE=
// was given at all.
std::optional<std::string_view> text_if_present(const for_item_desc& item) {
  return item.address ? std::optional(specifier_text(item)) : std::nullopt;
}

// Sorts a specifier by what it carries: names and the title first, then keywords, and the rest
// goes to take_number.
Error take_specifier(int specifier, const for_item_desc& item, OpenList& list) {
  for_open_parms& parms = list.parms;
  if (specifier == FOR_SPEC_FILE || specifier == FOR_SPEC_NAME) {
    parms.file = text_if_present(item);
  } else if (specifier == FOR_SPEC_DEFAULTFILE) {
    parms.directory = text_if_present(item);
  } else if (specifier == FOR_SPEC_TITLE) {
    // Only the presence of a title is recorded, not its text.
    parms.has_title = item.address != nullptr;
  } else if (takes_keywords(specifier)) {
    return take_any_keyword(specifier, item, parms) ? Error::none : Error::open_keyword;
  } else if (is_character(item.type_code) && specifier >= FOR_SPEC_ACCESS && specifier <= FOR_SPEC_NEWUNIT) {
    report_inconsistency("for_open", 1625);
  } else {
    return take_number(specifier, item, list);
  }
  return Error::none;
}

// Draws a unit number for NEWUNIT= and makes the statement hold that unit, which takes the place
// of begin_statement in for_open.
Error take_new_unit(Statement& statement, const OpenList& list) {
  if (kind_of(list.new_unit.type_code) != TypeKind::signed_integer) report_inconsistency("for_open", 998);
  for_lub* unit = nullptr;
  // The generator is told if the variable has one byte, as the number must fit into it.
  const bool one_byte = list.new_unit.type_code == FOR_TYPE_INTEGER1;
  if (Error e = for__new_unit_number(one_byte, statement.unit_number, unit); failed(e)) return e;

  // The unit gets an owner at once, so that the return below does not leave it held.
  HeldUnit held(unit);
  // A new unit needs FILE= unless the status is SCRATCH.
  if (!list.parms.file && list.parms.status != Status::scratch) return Error::newunit_needs_file;
  statement.unit = std::move(held);
  // begin_statement sets this on the other path; here it has to be done by hand.
  statement.started = true;
  return Error::none;
}

// Opens an unconnected unit, or passes the parameters to reopen if it is connected already. The
// caller must hold the unit.
Error open(Statement& statement, const for_open_parms& parms) {
  for_lub& unit = *statement.unit;
  const bool console_unit = unit.number() == input_unit || unit.number() == output_unit;
  if (console_unit && statement.has(FOR_FLAG_PROMPT_FOR_NAME))
    unit.preconnect_state = Preconnection::to_named_file;
  if (!unit.connected) {
    // The style has to be in place before the open procedure runs with this unit.
    adopt_flags(unit, statement.flags);
    return for__open_proc(parms, unit);
  }
  if (Error e = reopen(parms, unit, statement.flags, statement.specifier); failed(e)) return e;
  // A unit that had reached the end of its file can be used again after a successful reopen.
  unit.progress.at_eof = false;
  return Error::none;
}

// Only describes the connection in the unit and opens no file. The unit stays unconnected, with
// defined_by_define_file marking that a description is waiting.
Error define_file(for_lub& unit, std::int32_t record_count, std::int32_t record_length,
                  const Value& variable) {
  Connection& connection = unit.connection;
  if (unit.connected) return Error::already_open;
  if (connection.defined_by_define_file) return Error::duplicate_specification;
  if (record_count < 1) return Error::record_number;
  // The limit keeps the doubled length within 32 bits: 1073741823 is the largest accepted, and
  // twice that is 2147483646.
  if (record_length < 1 || record_length > INT32_MAX / 2) return Error::record_length;

  // Nothing is written before all checks have passed, so a refused statement leaves the unit's
  // description as it was.
  connection.defined_by_define_file = true;
  connection.access = Access::direct;
  connection.form = Form::unformatted;
  // The length is doubled, so 100 is stored as 200. The multiplication is done in 64 bits.
  connection.recl_units = 2 * std::int64_t{record_length};
  connection.max_record = record_count;
  connection.associated_variable = variable;
  return Error::none;
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_open(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                 const void* args) {
  Statement statement(open_entry, {state, unit, flags});
  OpenList list;
  // NEWUNIT= counts even after a faulty specifier: with it, the unit argument means nothing.
  const Error list_error = read_specifiers(
      {codes, args}, statement.iomsg,
      [&](int specifier, const for_item_desc& item) { return take_specifier(specifier, item, list); },
      FOR_SPEC_NEWUNIT);

  const bool is_new = list.new_unit.address != nullptr;
  // A faulty list may have kept FILE= from being read, so it is refused before a number is drawn.
  if (is_new && failed(list_error)) {
    statement.unit_number = no_new_unit;
    return end_statement(statement, list_error);
  }
  const ClosingNotice notice(is_new ? FOR_UNIT_INTERNAL : unit);
  // Either way, success means that statement.unit is held, which the lines below rely on.
  Error error = is_new ? take_new_unit(statement, list) : begin_statement(statement, {});
  // A unit described by DEFINE FILE refuses OPEN, and that error outranks a faulty list. The list
  // error is looked at only now, when the unit is known.
  if (!failed(error))
    error = statement.unit->connection.defined_by_define_file ? Error::duplicate_specification : list_error;
  if (!failed(error)) error = open(statement, list.parms);
  // The variable is set only after success; a failed OPEN leaves it unchanged.
  if (!failed(error) && is_new) store_integer(list.new_unit, statement.unit_number);
  return end_statement(statement, error);
}

int32_t for_define_file(for_io_state* state, int32_t unit, for_stmt_flags flags, int32_t record_count,
                        int32_t record_length, void* associated_variable, uint8_t associated_type) {
  return run_statement(open_entry, {state, unit, flags}, [&](Statement& statement) {
    // The type is not checked here; update_associated_variable does that before it stores a record
    // number.
    const Value variable{static_cast<char*>(associated_variable), 0, associated_type};
    return define_file(*statement.unit, record_count, record_length, variable);
  });
}
