/*
 * Works out the values that INQUIRE gives back. A caller fills Findings and puts them to the
 * questions in table order; ask() wraps them in a Respondent, and the question's function turns
 * that into a Reply: text, a number, an error, or nothing, which leaves the variable alone. Where
 * the inquiry found no unit, a default connection and style take its place, so functions may read
 * those without a check, but not `unit` itself. SIZE can also write, since it flushes held output.
 */
#include "libfor/statement/answers.h"

#include "libfor/connect/open.h"
#include "libfor/record/position.h"
#include "libfor/record/window.h"
#include "libfor/unit/keywords.h"
#include "libfor/unit/lock.h"
#include "libfor/unit/table.h"

namespace qarnel {
namespace {

constexpr std::string_view unknown = "UNKNOWN";
constexpr std::string_view undefined = "UNDEFINED";

constexpr Connection no_connection;
constexpr Style no_style;

}  // namespace

// The findings, with the phrases that answers are made of. No unit reads like one that was never used.
class Respondent {
 public:
  // The members are initialised in the order of their declaration, so `unit` is ready when the
  // later ones test it. A unit that is there but not connected still lends its own connection and
  // style; the defaults serve only when there is no unit.
  explicit Respondent(const Findings& findings)
      : found(findings),
        unit(findings.unit),
        connected(unit && unit->connected),
        connection(unit ? unit->connection : no_connection),
        style(unit ? unit->style : no_style) {}

  bool has(for_stmt_flags flag) const { return qarnel::has(found.flags, flag); }

  // Truth is 1 or -1 as the unit's style has it, or the default style without a unit.
  Reply logical(bool truth) const { return !truth ? 0 : style.true_is_one ? 1 : -1; }

  Reply yes_or_no(bool truth, std::string_view unconnected = unknown) const {
    return !connected ? unconnected : truth ? "YES" : "NO";
  }

  // `otherwise` steps in when the value has no keyword. The value is cut to a byte, so enumerators
  // must fit in one.
  template <class Keyword>
  Reply keyword(for_spec_code specifier, Keyword value, std::string_view otherwise = unknown) const {
    const std::string_view text = keyword_text(specifier, static_cast<std::uint8_t>(value));
    return text.empty() ? otherwise : text;
  }

  // There are two fallbacks: a formatted connection whose value has no keyword is always
  // UNDEFINED, while `otherwise` is for a connection that is not formatted.
  template <class Keyword>
  Reply edit_mode(for_spec_code specifier, Keyword value, std::string_view otherwise = undefined) const {
    return connection.formatted() ? keyword(specifier, value, undefined) : otherwise;
  }

  std::string_view no_property() const { return has(FOR_FLAG_STANDARD_STYLE) ? undefined : unknown; }

  // The console is no file of PRINT's or READ's own.
  bool has_name() const {
    if (!unit) return !found.full_name.empty();
    return !unit->file_name.empty() &&
           (!is_unnumbered(unit->number()) || unit->preconnect_state == Preconnection::to_named_file);
  }

  // References, so a Respondent must not outlive the findings or the unit.
  const Findings& found;
  for_lub* const unit;
  const bool connected;
  const Connection& connection;
  const Style& style;
};

namespace {

Reply convert(const Respondent& r) {
  using enum Convert;
  // Indexed by the representation's kind without a range check, so the order must match that
  // enumeration: kind 3 gives ibm.
  constexpr Convert by_kind[] = {native, vax_g, vax_d, ibm, cray, fdx, fgx};
  if (!r.connected) return unknown;
  const DataRepresentation& representation = r.connection.representation;
  const Convert kind = by_kind[static_cast<int>(representation.kind)];
  // Byte order changes the answer for the native kind alone; the others keep their keyword even
  // when big_endian is set.
  return r.keyword(FOR_SPEC_CONVERT, kind == native && representation.big_endian ? big_endian : kind);
}

Reply carriage_control(const Respondent& r) {
  const bool relaxed = r.unit ? r.style.relaxed_records : r.has(FOR_FLAG_RELAXED_RECORDS);
  return r.keyword(FOR_SPEC_CARRIAGECONTROL, r.connection.carriage_control, relaxed ? undefined : unknown);
}

Reply formatted(const Respondent& r) {
  if (!given(r.connection.form)) return unknown;
  return r.connection.formatted() ? "YES" : "NO";
}

// Under relaxed records a form that was not given goes on to the comparison instead of giving
// UNKNOWN. A length_byte form counts as unformatted, as it does in form().
Reply unformatted(const Respondent& r) {
  const Form form = r.connection.form;
  if (!given(form) && !r.style.relaxed_records) return unknown;
  return form == Form::unformatted || form == Form::length_byte ? "YES" : "NO";
}

Reply form(const Respondent& r) {
  if (!r.connected) return r.no_property();
  const Form form = r.connection.form;
  return r.keyword(FOR_SPEC_FORM, form == Form::length_byte ? Form::unformatted : form);
}

Reply name(const Respondent& r) {
  if (r.unit && r.has_name() && !r.connection.defined_by_define_file) return r.unit->file_name.view();
  if (!r.connected && r.has(FOR_FLAG_RELAXED_RECORDS)) return unknown;
  return r.unit ? "" : r.found.full_name.view();
}

// The flag makes an inquiry by file answer 1 whatever the style says. A scratch file counts as
// unnamed even if it has a name.
Reply named(const Respondent& r) {
  if (!r.unit && r.has_name() && r.has(FOR_FLAG_NAMED_IS_ONE)) return 1;
  return r.logical(r.has_name() && !r.connection.scratch);
}

Reply unit_number(const Respondent& r) {
  if (!r.connected && r.has(FOR_FLAG_STANDARD_STYLE)) return -1;
  return r.unit ? r.unit->number() : 0;
}

// A formatted direct connection also counts as sequential when the style has relaxed records.
Reply sequential(const Respondent& r) {
  const Connection& connection = r.connection;
  return r.yes_or_no(connection.sequential() ||
                     (connection.direct() && connection.formatted() && r.style.relaxed_records));
}

Reply file_position(const Respondent& r) {
  if (!r.connected) return undefined;
  const Progress& progress = r.unit->progress;
  if (!r.connection.sequential())
    return r.connection.direct() && progress.last_was_rewind ? "REWIND" : undefined;
  // Asked before the record number, so ASIS wins even at record 1, which would otherwise give
  // REWIND. From record 2 on, a known number gives UNDEFINED.
  if (progress.position_asis) return "ASIS";
  if (progress.record_number == Progress::unknown_record) return "APPEND";
  return progress.record_number == 0 || progress.record_number == 1 ? "REWIND" : undefined;
}

// A unit that is not asynchronous has nothing pending, so its ID is not looked at. On an
// asynchronous one, an empty result from is_pending() becomes the bad_id error.
Reply pending(const Respondent& r) {
  if (!r.connected || !r.unit->asynchronous()) return 0;
  const std::optional<bool> outstanding = is_pending(*r.unit, r.found.id);
  return outstanding ? r.logical(*outstanding) : Error::bad_id;
}

// Without a ROUND= the mode is passed over and NEAREST is looked up instead.
Reply round(const Respondent& r) {
  return r.edit_mode(FOR_SPEC_ROUND, r.connection.round_given ? r.connection.modes.round : Round::nearest);
}

Reply encoding(const Respondent& r) {
  if (r.connected && !r.connection.formatted()) return undefined;
  return r.connection.encoding == Encoding::utf8 ? "UTF-8" : unknown;
}

Reply size(const Respondent& r) {
  if (!r.connected) return r.found.path ? r.found.path->size : -1;
  FileWindow& window = r.unit->window;
  // Within an I/O list the record is still open, and bytes flushed to a disk file would stay there
  // even if the record were abandoned. Skipping the flush costs nothing in the result, because
  // file_size() counts held output. A failed flush returns with os_error still set, for the error
  // exit to pick up.
  if (Error e = r.found.in_use ? Error::none : flush(window); failed(e)) return e;
  const std::int64_t bytes = file_size(window);
  // A size that cannot be told is answered as -1, not as an error, so its reason must not linger
  // and be reported with a later failure.
  window.os_error = {};
  return bytes;
}

// The lambda captures nothing, so it converts to the plain function pointer that Question holds.
// Both branches of a ?: need a common type, which is why FULL_PATH writes Reply{}.
#define ANSWER(expression) [](const Respondent& r) -> Reply { return expression; }

// The answers that come first are those that every inquiry gives, and have a routine of their own.
constexpr const char* common = "for_common_inquire";

// The order decides which failure shows first, so moving a row changes behaviour. NEXTREC and POS
// use r.unit unchecked and rely on the default connection being neither direct nor stream.
constexpr Question table[] = {
    {FOR_SPEC_CONVERT, convert, common},
    {FOR_SPEC_EXIST, ANSWER(r.logical(r.found.exists)), common},
    {FOR_SPEC_NEXTREC, ANSWER(r.connection.direct() ? r.unit->progress.record_number : 0), common},
    {FOR_SPEC_POS, ANSWER(r.connection.stream() ? stream_position(*r.unit) + 1 : 0), common},
    {FOR_SPEC_OPENED, ANSWER(r.logical(r.connected)), common},
    {FOR_SPEC_MODE, ANSWER(r.keyword(FOR_SPEC_MODE, r.connection.action)), common},
    {FOR_SPEC_BINARY, ANSWER(r.yes_or_no(r.connection.form == Form::binary)), common},
    {FOR_SPEC_SHARE, ANSWER(r.keyword(FOR_SPEC_SHARE, r.connection.share)), common},
    {FOR_SPEC_BLOCKSIZE, ANSWER(r.connection.block_size), common},
    {FOR_SPEC_IOFOCUS, ANSWER(r.connected ? Error::focus_without_window : r.logical(false)), common},
    {FOR_SPEC_CARRIAGECONTROL, carriage_control},
    {FOR_SPEC_DIRECT, ANSWER(r.connection.direct() ? "YES" : r.yes_or_no(false))},
    {FOR_SPEC_FORMATTED, formatted},
    {FOR_SPEC_KEYED, ANSWER(r.connection.direct() ? "NO" : r.yes_or_no(r.connection.keyed()))},
    {FOR_SPEC_NAME, name},
    {FOR_SPEC_NAMED, named},
    {FOR_SPEC_ORGANIZATION, ANSWER(r.keyword(FOR_SPEC_ORGANIZATION, r.connection.organization))},
    {FOR_SPEC_RECL, ANSWER(r.connection.stream() ? INT64_MAX : r.connection.recl_units)},
    {FOR_SPEC_RECORDTYPE, ANSWER(r.keyword(FOR_SPEC_RECORDTYPE, r.connection.record_type))},
    {FOR_SPEC_SEQUENTIAL, sequential},
    {FOR_SPEC_STREAM, ANSWER(r.yes_or_no(r.connection.stream()))},
    {FOR_SPEC_UNFORMATTED, unformatted},
    {FOR_SPEC_ACTION, ANSWER(r.keyword(FOR_SPEC_ACTION, r.connection.action, undefined))},
    {FOR_SPEC_DELIM, ANSWER(r.edit_mode(FOR_SPEC_DELIM, r.connection.modes.delim))},
    {FOR_SPEC_PAD, ANSWER(r.yes_or_no(r.connection.modes.pad == Pad::yes, "YES"))},
    {FOR_SPEC_POSITION, file_position},
    {FOR_SPEC_READ, ANSWER(r.yes_or_no(r.connection.action != Action::write))},
    {FOR_SPEC_READWRITE, ANSWER(r.yes_or_no(r.connection.action == Action::read_write))},
    {FOR_SPEC_WRITE, ANSWER(r.yes_or_no(r.connection.action != Action::read))},
    {FOR_SPEC_NUMBER, unit_number},
    {FOR_SPEC_ACCESS,
     ANSWER(r.connected ? r.keyword(FOR_SPEC_ACCESS, r.connection.access) : r.no_property())},
    {FOR_SPEC_BLANK, ANSWER(r.edit_mode(FOR_SPEC_BLANK, r.connection.modes.blank, r.no_property()))},
    {FOR_SPEC_FORM, form},
    {FOR_SPEC_BUFFERED, ANSWER(r.yes_or_no(r.connection.buffered, r.unit ? unknown : "NO"))},
    {FOR_SPEC_FULL_PATH, ANSWER(r.found.exists ? r.found.full_name.view() : Reply{})},
    {FOR_SPEC_ASYNCHRONOUS, ANSWER(r.connected ? r.yes_or_no(r.unit->asynchronous()) : undefined)},
    {FOR_SPEC_PENDING, pending},
    {FOR_SPEC_ROUND, round},
    {FOR_SPEC_DECIMAL, ANSWER(r.edit_mode(FOR_SPEC_DECIMAL, r.connection.modes.decimal))},
    {FOR_SPEC_SIGN, ANSWER(r.edit_mode(FOR_SPEC_SIGN, r.connection.modes.sign))},
    {FOR_SPEC_ENCODING, encoding},
    {FOR_SPEC_SIZE, size},
};

#undef ANSWER

}  // namespace

// The Respondent lives for this one call. A text reply may be a view into the findings or the
// unit's file name, so it has to be used while they stand unchanged.
Reply Question::ask(const Findings& findings) const { return answer(Respondent(findings)); }

std::span<const Question> questions() { return table; }

}  // namespace qarnel
