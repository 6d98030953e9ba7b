// What a program sees of a statement that has failed.
#include <cinttypes>

#include "libfor/core/last_error.h"
#include "libfor/core/report.h"
#include "libfor/record/position.h"
#include "libfor/statement/frame.h"
#include "libfor/unit/lock.h"

namespace qarnel {
namespace {

bool is_end_of_file(Error error) {
  return error == Error::end_of_file || error == Error::end_of_file_relaxed;
}
bool ends_data(Error error) { return is_end_of_file(error) || error == Error::too_many_records; }
bool is_end_of_record(Error error) {
  return error == Error::end_of_record || error == Error::end_of_record_relaxed;
}

// The fill-ins of an I/O message. They are copies, since the unit may be gone before they are used.
class Subject {
 public:
  Subject(std::int32_t unit, std::string_view file, std::string_view specifier = {})
      : unit_(unit), specifier_(specifier) {
    append_file_text(file_, file);
  }

  void add_place(const TextPlace& place) {
    Text line;
    line.format("%" PRId64, place.line);
    append_message(file_, Phrase::line_and_position, line.view(), place.column);
  }

  void fill_iomsg(std::span<char> iomsg, Error error) const {
    if (iomsg.empty()) return;
    Text text;
    for__message_text(text, number(error), fill_ins(error));
    assign_padded(iomsg, text.view());
  }

  void report(std::span<char> iomsg, Error error) const { qarnel::report({error, fill_ins(error), iomsg}); }

 private:
  FillIns fill_ins(Error error) const {
    values_ = {specifier_, unit_, file_.view()};
    return FillIns(values_).subspan(error == Error::specifier || error == Error::specifier_value ? 0 : 1);
  }

  std::int32_t unit_;
  std::string_view specifier_;
  Text file_;
  mutable std::array<FillIn, 3> values_;
};

Subject subject_of(const Statement& statement) {
  return {statement.unit_number, statement.unit ? statement.unit->file_name.view() : statement.file_name,
          statement.specifier};
}

// A unit whose error ends the program is left to the run-down, so that no other statement slips in before.
void let_go_before_report(for_lub& unit, Error error) {
  const for_message_entry* message = for__find_message(number(error));
  if (message && message->severity != Severity::severe) return;
  foretell_severe_error(number(error));
  abandon_block(unit);
}

std::int32_t report_unhandled(const Subject& subject, for_lub* held, Error error, std::span<char> iomsg) {
  if (held) let_go_before_report(*held, error);
  subject.report(iomsg, error);
  return number(error);
}

void note_end_of_file(for_lub* unit) {
  // In legacy mode the program reads on past an end-of-file record.
  if (unit && (!unit->style.legacy_mode || unit->progress.endfile_written)) unit->progress.at_eof = true;
}

std::int32_t for__io_error(Statement& statement, Failure failure) {
  const Error error = failure.error;
  for_lub* const unit = statement.unit.get();
  const auto os_error = static_cast<std::uint32_t>(unit ? std::exchange(unit->window.os_error, {})
                                                        : platform::SystemError::none);
  const bool names_specifier = error == Error::specifier || error == Error::specifier_value;
  set_last_error({.io_err = number(failure.iostat),
                  .sys_err = static_cast<std::int32_t>(os_error),
                  .unit = statement.unit_number},
                 names_specifier ? statement.specifier : "");

  Subject subject = subject_of(statement);
  if (statement.place) subject.add_place(*statement.place);
  // Whatever the branch, IOMSG= tells what IOSTAT= would.
  if (statement.has(FOR_FLAG_ERR) && !is_end_of_file(error) && !is_end_of_record(error)) {
    subject.fill_iomsg(statement.iomsg, failure.iostat);
    return number(failure.iostat);
  }
  if (statement.has(FOR_FLAG_END) && ends_data(error)) {
    subject.fill_iomsg(statement.iomsg, failure.iostat);
    note_end_of_file(unit);
    return end_of_file_status;
  }
  if (statement.has(FOR_FLAG_EOR) && is_end_of_record(error)) {
    subject.fill_iomsg(statement.iomsg, failure.iostat);
    return end_of_record_status;
  }

  end_line_on(platform::StandardStream::error, unit);
  if (os_error != 0) for__report_os_error(os_error);
  return report_unhandled(subject, unit, error, statement.iomsg);
}

bool is_handled_locked(Error error, unsigned branches) {
  if (error == Error::output_conversion) return branches == every_branch;
  if (ends_data(error)) return branches & (end_branch | iostat_branch);
  return branches & ((is_end_of_record(error) ? eor_branch : err_branch) | iostat_branch);
}

// Asynchronous units sort by the error first, and keep no last error.
std::int32_t exit_locked(const Subject& subject, for_lub* held, Failure failure, unsigned branches,
                         std::span<char> iomsg) {
  const Error error = failure.error;
  if (held) held->window.os_error = {};
  if (!is_handled_locked(error, branches)) return report_unhandled(subject, held, error, iomsg);

  subject.fill_iomsg(iomsg, failure.iostat);
  if (!ends_data(error)) return is_end_of_record(error) ? end_of_record_status : number(failure.iostat);
  return end_of_file_status;
}

// The statement never had its unit.
std::int32_t refuse(Statement& statement, Error error) {
  statement.file_name = "";
  if (!statement.has(FOR_FLAG_ERR)) {
    report(error, statement.unit_number, "unknown");
  } else if (!statement.iomsg.empty()) {
    return for__io_error(statement, {error, error});
  }
  return number(error);
}

std::int32_t choose_exit(Statement& statement, Error error) {
  const Failure failure{error, failed(statement.iostat) ? statement.iostat : iostat_of(error)};
  for_lub* const unit = statement.unit.get();
  if (!unit || !unit->asynchronous()) return for__io_error(statement, failure);

  // In a worker the request takes the exit, with its own branches.
  if (Request* request = unit->lock_block.running) {
    request->failure = failure;
    request->iomsg = statement.iomsg;
    return number(error);
  }
  const std::int32_t status =
      exit_locked(subject_of(statement), unit, failure, branches_of(statement.flags), statement.iomsg);
  // The end of the file that a WAIT tells of is an earlier request's, which has noted it.
  if (status == end_of_file_status && statement.entry.kind != for_stmt_kind::passive) note_end_of_file(unit);
  return status;
}

bool may_leave_record_unfinished(for_stmt_kind kind, Error error) {
  using enum for_stmt_kind;
  // FLUSH and WAIT move no record: the record that a READ or WRITE has left open stays so, whatever they
  // tell. Error 63 comes at the end of a statement that has done all its work.
  return kind != open && kind != close && kind != look && kind != passive &&
         error != Error::output_conversion;
}

}  // namespace

Error iostat_of(Error error) {
  const bool mixes_access = error == Error::not_stream || (error >= Error::unformatted_to_formatted &&
                                                           error <= Error::sequential_to_direct);
  return mixes_access ? Error::mixed_access : error;
}

unsigned branches_of(for_stmt_flags flags) {
  return (has(flags, FOR_FLAG_ERR) ? +err_branch : 0) | (has(flags, FOR_FLAG_END) ? +end_branch : 0) |
         (has(flags, FOR_FLAG_EOR) ? +eor_branch : 0);
}

std::int32_t take_error_exit(Statement& statement, Error error) {
  if (!statement.started) return refuse(statement, error);
  if (statement.unit && statement.unit->connected &&
      may_leave_record_unfinished(statement.entry.kind, error)) {
    abandon_transfer(*statement.unit);
    if (statement.entry.kind == for_stmt_kind::read) statement.unit->progress.no_current_record = true;
  }
  const std::int32_t status = choose_exit(statement, error);
  statement.unit.reset();
  return status;
}

std::int32_t for__io_error_locked(std::int32_t unit, for_lub* held, Failure failure, unsigned branches,
                                  std::span<char> iomsg) {
  const std::int32_t status = exit_locked({unit, name_of_unit(unit).view()}, held, failure, branches, iomsg);
  if (status == end_of_file_status) note_end_of_file(held);
  return status;
}

}  // namespace qarnel
