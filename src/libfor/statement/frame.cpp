/*
 * Carries out the steps that statements share at their start: getting the unit, reading the
 * options and connecting an unconnected unit by default. begin_statement runs them in that order,
 * because the check of POS= needs the access of the unit. What is found goes into the Statement,
 * which later steps read. update_associated_variable stands apart and copies the unit's record
 * number into the program's variable.
 */
#include "libfor/statement/frame.h"

#include "libfor/core/report.h"
#include "libfor/core/text.h"
#include "libfor/unit/keywords.h"

namespace qarnel {
namespace {

// Its entries have a fixed order, so each is either next or absent.
class OptionReader {
 public:
  // The reader advances its own copy, so the caller's options can be read again from the start.
  explicit OptionReader(const for_io_options& options) : rest_(options) {}

  std::optional<std::span<char>> text(for_spec_code specifier) {
    if (!take(FOR_TYPE_CHARACTER, specifier)) return std::nullopt;
    // A text takes up two values, first its length and then its address; a number takes up one.
    const std::int64_t length = *rest_.values++;
    return character_argument(reinterpret_cast<char*>(*rest_.values++),
                              length);  // NOLINT(performance-no-int-to-ptr)
  }

  std::optional<std::int64_t> number(for_spec_code specifier) {
    return take(FOR_TYPE_INTEGER8, specifier) ? std::optional(*rest_.values++) : std::nullopt;
  }

  // False for a text that is none of the specifier's keywords.
  template <class Keyword>
  bool keyword(for_spec_code specifier, Keyword& value) {
    const auto found = text(specifier);
    if (found) value = Keyword{for__keyword_value(specifier, {found->data(), found->size()})};
    // An absent option is valid and leaves the value alone. A present one must be a known keyword.
    return !found || given(value);
  }

  bool at_end() const { return rest_.entries->item.type == FOR_TYPE_END; }

 private:
  bool take(for_item_type type, for_spec_code specifier) {
    const bool is_next = rest_.entries->item.type == type && rest_.entries->specifier == specifier;
    // Moves on by one entry on a match and by none otherwise, so an entry that was not taken is
    // offered to the next call.
    rest_.entries += is_next;
    return is_next;
  }

  for_io_options rest_;
};

}  // namespace

// The calls below must keep the order of the entries: one that is asked for too late is never
// matched and ends up as a leftover.
Error read_options(Statement& statement, const for_io_options& options, Access access) {
  if (!options.entries) return Error::none;
  OptionReader list(options);
  statement.iomsg = list.text(FOR_SPEC_IOMSG).value_or(std::span<char>());

  if (const auto position = list.number(FOR_SPEC_POS)) {
    // An access that is not given means that the unit is not connected.
    if (!given(access)) return Error::stream_unopened;
    if (access != Access::stream) return Error::not_stream;
    if (*position < 1) return Error::bad_position;
    // POS= counts from 1 and the stored position from 0, so POS=1 becomes 0.
    statement.position = *position - 1;
  }

  EditModes& modes = statement.changed_modes;
  // Reading stops at the first bad keyword, and the modes after it are not looked at.
  const bool valid = list.keyword(FOR_SPEC_BLANK, modes.blank) &&
                     list.keyword(FOR_SPEC_DECIMAL, modes.decimal) &&
                     list.keyword(FOR_SPEC_DELIM, modes.delim) && list.keyword(FOR_SPEC_PAD, modes.pad) &&
                     list.keyword(FOR_SPEC_ROUND, modes.round) && list.keyword(FOR_SPEC_SIGN, modes.sign);
  if (!valid) return Error::io_keyword;
  // An entry left over here was out of order or is none of those known above.
  if (!list.at_end()) report_inconsistency(statement.entry.source, statement.entry.options_line);
  return Error::none;
}

// On success an external statement holds its unit. An internal one has no unit and needs none.
Error begin_statement(Statement& statement, const for_io_options& options) {
  const bool internal = statement.is_internal() && !statement.entry.internal_name.empty();
  const Error error =
      internal ? Error::none : for__get_lub(statement.unit_number, statement.entry.kind, statement.unit);
  for_lub* const unit = statement.unit.get();

  statement.started = internal || unit;
  // After error 40 the statement block may be that of the statement that holds the unit.
  if (statement.state && error != Error::recursive_io)
    statement.state->running = statement.started ? &statement : nullptr;
  if (failed(error)) {
    if (options.entries)
      statement.iomsg = OptionReader(options).text(FOR_SPEC_IOMSG).value_or(std::span<char>());
    return error;
  }
  if (unit && statement.has(FOR_FLAG_STRICT_LOGICAL)) unit->strict_logical = true;
  const bool connected = unit && unit->connected;
  if (options.entries) {
    const Access access = connected ? unit->connection.access : Access{};
    if (Error e = read_options(statement, options, access); failed(e)) {
      // For such entries, an error in the options must not take the ERR= or END= branch.
      if (statement.entry.branches_after_options) statement.flags &= ~(FOR_FLAG_ERR | FOR_FLAG_END);
      return e;
    }
  }
  // An entry without a default connection leaves an unconnected unit as it is, and the caller has
  // to deal with that.
  if (!unit || connected || !statement.entry.connection) return Error::none;
  return connect_by_default(statement, *statement.entry.connection);
}

// Does nothing to a connected unit, so it can be called without checking first.
Error connect_by_default(Statement& statement, DefaultConnection connection) {
  if (statement.unit->connected) return Error::none;
  adopt_flags(*statement.unit, statement.flags);
  return for__open_default_unit(*statement.unit, connection.access, connection.status, connection.form);
}

Error update_associated_variable(const for_lub& unit) {
  const Value& variable = unit.connection.associated_variable;
  if (!variable.address) return Error::none;
  // The range of the type code is tested before the code is passed on for the test of its kind.
  if (variable.type_code >= FOR_TYPE_COUNT || !is_integer_or_logical(variable.type_code))
    return Error::invalid_argument;
  store_integer(variable, unit.progress.record_number);
  return Error::none;
}

}  // namespace qarnel
