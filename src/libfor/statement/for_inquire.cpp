// INQUIRE by unit, by file and by directory.
#include <algorithm>
#include <array>
#include <bit>

#include "libfor/core/report.h"
#include "libfor/statement/answers.h"
#include "libfor/statement/frame.h"
#include "libfor/statement/specifier_list.h"
#include "libfor/unit/lock.h"
#include "qarnel/files.h"

namespace qarnel {
namespace {

constexpr Entry inquire_entry{"for_inquire", 0, for_stmt_kind::look};

// What the specifier list asks, gathered before a unit or file is looked up. The texts tell an
// absent specifier (null data) from an empty one, and inquire relies on the difference.
struct for_inquire_spec {
  std::string_view file;
  std::string_view directory;
  std::optional<std::string_view> default_directory;
  std::optional<std::int64_t> id;
  // Where each answer goes. A null address means that the question was not asked.
  std::array<Value, FOR_SPEC_SIZE + 1> variables{};  // by specifier
  bool concerns_unit = false;                        // more is asked than the file system can tell
};

Error take_id(const for_item_desc& item, for_inquire_spec& spec) {
  const std::size_t size = item.element_size;
  // Sizes 1, 2, 4 and 8 pass; 0, 3 and 16 do not.
  if (!std::has_single_bit(size) || size > sizeof(std::int64_t)) return Error::invalid_argument;
  spec.id = load_integer(integer_at(item.address, size));
  return Error::none;
}

Error take_specifier(int specifier, const for_item_desc& item, for_inquire_spec& spec) {
  switch (specifier) {
    case FOR_SPEC_FILE: spec.file = specifier_text(item); break;
    case FOR_SPEC_DIRECTORY: spec.directory = specifier_text(item); break;
    case FOR_SPEC_DEFAULTFILE: spec.default_directory = specifier_text(item); break;
    case FOR_SPEC_ID: return take_id(item, spec);
    default:
      // Only specifiers that have a question are accepted, which also keeps other numbers from
      // being used as an index into variables.
      if (std::ranges::count(questions(), specifier, &Question::specifier) == 0)
        return Error::invalid_argument;
      spec.variables[specifier] = item.first_value();
      // One question beyond EXIST and FULL_PATH is enough to make find_by_name look for a
      // connected unit.
      spec.concerns_unit |= specifier != FOR_SPEC_EXIST && specifier != FOR_SPEC_FULL_PATH;
  }
  return Error::none;
}

// For a number that no unit can have, findings.unit stays null and the questions are answered from
// that.
Error find_by_unit(Statement& statement, Findings& findings) {
  // A number that no unit can have is an answer, and no error.
  if (Error e = begin_statement(statement, {}); failed(e)) return e == Error::invalid_unit ? Error::none : e;
  for_lub& unit = *statement.unit;
  findings.unit = &unit;
  findings.exists = true;

  // A preconnected unit that was not used yet is opened now, so that the answers describe its
  // connection. If that fails, the unit is reset and the inquiry goes on.
  const bool awaits_first_use = unit.preconnect_state != Preconnection::none && !unit.reset_after_close;
  if (awaits_first_use && failed(connect_by_default(statement, {}))) reset_unit(unit);
  return Error::none;
}

void find_connected_unit(Statement& statement, Findings& findings) {
  bool borrowed = false;
  for_lub* const unit = findings.unit = for__lock_unit_by_file(findings.full_name.view(), borrowed);
  if (!unit) return;
  // A borrowed unit is handed to statement.unit, which holds it from here on. Otherwise findings
  // merely points to it and in_use is set.
  if (borrowed) statement.unit.reset(unit);
  statement.started = true;
  statement.unit_number = unit->number();
  statement.file_name = unit->file_name.view();
  findings.in_use = !borrowed;
  findings.exists = true;
}

// Looks up FILE=, or DIRECTORY= if FILE= is empty. A connected unit is preferred to the file
// system, but is sought only for files and only if concerns_unit is set.
Error find_by_name(Statement& statement, const for_inquire_spec& spec, Findings& findings) {
  const bool wants_folder = spec.file.empty();
  statement.unit_number = 0;
  ResolvedName resolved;
  const NameRequest request{.style = style_of(statement.flags),
                            .file = wants_folder ? spec.directory : spec.file,
                            .directory = spec.default_directory};
  if (Error e = for__unit_file_name(request, resolved); failed(e)) return e;
  findings.full_name = resolved.name;
  // A name that resolves to nothing is no error; the findings then hold neither unit nor path.
  if (resolved.name.empty()) return Error::none;

  if (spec.concerns_unit && !wants_folder) find_connected_unit(statement, findings);
  if (findings.unit) return Error::none;
  findings.path = platform::path_info(resolved.name.c_str());
  // The kind must match as well: FILE= with the name of a folder does not exist, and neither does
  // DIRECTORY= with the name of a plain file. Where the path is unknown, a device still exists for
  // FILE=.
  findings.exists =
      findings.path ? findings.path->is_folder == wants_folder : resolved.device && !wants_folder;
  return Error::none;
}

Error store(const Question& question, const Reply& reply, const Value& variable) {
  if (const auto* error = std::get_if<Error>(&reply)) return *error;
  // The text is fitted to the size of the variable that receives it.
  if (const auto* text = std::get_if<std::string_view>(&reply))
    assign_padded({variable.address, variable.size}, *text);
  if (const auto* value = std::get_if<std::int64_t>(&reply)) {
    if (!is_integer_or_logical(variable.type_code)) report_inconsistency(question.source, __LINE__);
    store_integer(variable, *value);
  }
  return Error::none;
}

// A name that is not empty selects the inquiry by file or directory, and the unit number counts
// only if neither specifier was given. A given but empty name selects neither, so the questions
// are asked of findings with no unit and no path.
Error inquire(Statement& statement, const for_inquire_spec& spec) {
  Findings findings{.flags = statement.flags, .id = spec.id};
  if (!spec.file.empty() || !spec.directory.empty()) {
    if (Error e = find_by_name(statement, spec, findings); failed(e)) return e;
  } else if (!spec.file.data() && !spec.directory.data()) {
    if (Error e = find_by_unit(statement, findings); failed(e)) return e;
  }
  // The error of a request is kept for the WAIT that will ask for it.
  if (findings.unit && findings.unit->asynchronous()) collect_successful_requests(*findings.unit);

  // Answers are stored in the order of questions(), not that of the statement. If one fails, the
  // variables before it keep their new values.
  for (const Question& question : questions()) {
    const Value& variable = spec.variables[question.specifier];
    if (!variable.address) continue;
    if (Error e = store(question, question.ask(findings), variable); failed(e)) return e;
  }
  return Error::none;
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_inquire(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                    const void* args) {
  Statement statement(inquire_entry, {state, unit, flags});
  for_inquire_spec spec;
  const Error error = read_specifiers(
      {codes, args}, statement.iomsg,
      [&](int specifier, const for_item_desc& item) { return take_specifier(specifier, item, spec); });
  // After a faulty list nothing is looked up and no variable is set.
  return end_statement(statement, failed(error) ? error : inquire(statement, spec));
}
