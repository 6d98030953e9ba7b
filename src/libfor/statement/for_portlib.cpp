// Handles, descriptors, positions and single characters.
#include <cerrno>

#include "libfor/core/last_error.h"
#include "libfor/record/characters.h"
#include "libfor/record/position.h"
#include "libfor/record/window.h"
#include "libfor/statement/portability.h"
#include "qarnel/portability.h"

namespace qarnel {
namespace {

// Both results are negative, so they cannot be confused with a character from 0 to 255.
constexpr std::int32_t failure = -1;
constexpr std::int32_t end_of_file = -2;

// With no flag word to go by, a unit that has been seen with relaxed records gets all that goes with them.
Style portable_style(bool relaxed) {
  constexpr for_stmt_flags implied = FOR_FLAG_RELAXED_RECORDS | FOR_FLAG_NO_BLANK_BEFORE_TEXT |
                                     FOR_FLAG_PROMPT_FOR_NAME | FOR_FLAG_SECOND_LAYOUT;
  Style style = style_of(FOR_FLAG_STANDARD_STYLE | (relaxed ? implied : 0));
  // This setting follows the relaxed records directly instead of coming from the flags.
  style.true_is_one = relaxed;
  return style;
}

// Brings the file position up to date first and commits after that, so the commit covers what the
// first step wrote. A unit that is not on disk has nothing to commit and still succeeds.
bool write_out(std::int32_t number, bool commit) {
  const PortableUnit unit(number, for_stmt_kind::passive);
  if (!unit || failed(for__sync_file_position(unit->window, Error::write))) return false;
  return !commit || !unit->window.on_disk() || !failed(platform::commit_file(unit->window.handle));
}

}  // namespace

// Takes hold of the unit and, if a status is given, opens a preconnected unit that is not
// connected yet. Callers that pass no status see the unit as it is.
PortableUnit::PortableUnit(std::int32_t number, for_stmt_kind kind, Status status)
    : error_(for__get_lub(number, kind, unit_)) {
  if (failed(error_) || unit_->connected || !given(status) || number < 0 || !is_preconnected(number)) return;
  // The old style is read for its relaxed records before it is replaced.
  unit_->style = portable_style(unit_->style.relaxed_records);
  // The result is dropped: error_ tells only whether the unit was obtained, not whether it could
  // be opened.
  static_cast<void>(for__open_default_unit(*unit_, Access::sequential, status, Form::formatted));
}

// The system's reason must not be blamed on a later statement.
PortableUnit::~PortableUnit() {
  if (unit_) unit_->window.os_error = {};
}

// Turns an error into a result and records it. End of file gives -2 and records -2, a read error
// gives -1 and records -1, and another error gives -1 but records its own number.
std::int32_t PortableUnit::note(Error error) {
  if (!failed(error)) return 0;
  const std::int32_t result = error == Error::end_of_file ? end_of_file : failure;
  set_last_error({.io_err = error == Error::end_of_file || error == Error::read ? result : number(error)});
  return result;
}

std::int32_t PortableUnit::note_refusal() const {
  // errno counts only if the unit itself was obtained; otherwise the library's error is the whole
  // reason.
  set_last_error({.io_err = number(error_), .sys_err = failed(error_) ? 0 : errno});
  return failure;
}

}  // namespace qarnel

using namespace qarnel;

int32_t __msportlib_set_posix_io_flag(const int32_t* flag) { return use_c_descriptors(*flag != 0); }

intptr_t __msportlib_d_gethandle(int32_t number, char* name, int32_t* capacity) {
  const PortableUnit unit(number, for_stmt_kind::look, Status::unknown);
  if (!unit) return platform::no_handle;
  const std::string_view file = unit->file_name.view();
  // The strict comparison leaves room for the NUL: a name of 8 characters needs a capacity of at
  // least 9. If it does not fit, name and capacity stay untouched, and the handle is returned all
  // the same.
  if (name && !file.empty() && std::ssize(file) < *capacity) {
    // copy returns the number of characters copied, which is where the NUL belongs.
    name[file.copy(name, file.size())] = '\0';
    *capacity = static_cast<int32_t>(file.size());
  }
  share_handle(*unit);
  return unit->window.con_device ? standard_handle(platform::StandardStream::input) : unit->window.handle;
}

int32_t __msportlib_d_get_POSIX_fd(int32_t number) {
  const PortableUnit unit(number, for_stmt_kind::look, Status::unknown);
  if (!unit || unit->connection.c_descriptor < 0) return failure;
  share_handle(*unit);
  return unit->connection.c_descriptor;
}

int64_t __msportlib_d_curpos_i8(int32_t number) {
  const PortableUnit unit(number, for_stmt_kind::other);
  return unit && unit->window.on_disk() ? stream_position(*unit) : failure;
}

int32_t __msportlib_d_curpos(int32_t number) {
  const int64_t offset = __msportlib_d_curpos_i8(number);
  // An offset of 2147483648 or more does not fit and gives -1, while a failure of -1 passes
  // through unchanged.
  return offset <= INT32_MAX ? static_cast<int32_t>(offset) : failure;
}

int32_t __msportlib_d_fseek_i8(int32_t number, int64_t offset, int32_t origin) {
  const auto from = static_cast<platform::Origin>(origin);
  // The origin comes from the caller as a plain number, so it is checked before the unit is
  // touched.
  if (from < platform::Origin::start || from > platform::Origin::end) return failure;
  const PortableUnit unit(number, for_stmt_kind::other);
  return unit && !failed(seek_byte(*unit, offset, from)) ? 0 : failure;
}

int32_t __msportlib_d_fseek(int32_t number, int32_t offset, int32_t origin) {
  return __msportlib_d_fseek_i8(number, offset, origin);
}

int32_t __msportlib_d_readchar(int32_t number) {
  char character = 0;
  const int32_t status = PortableUnit(number, for_stmt_kind::read, Status::old).attempt([&](for_lub& unit) {
    return get_character(unit, character);
  });
  // Without the cast, the byte 0xFF could come out as -1 and look like a failure.
  return status == 0 ? static_cast<unsigned char>(character) : status;
}

int32_t __msportlib_d_writechar(int32_t number, int32_t character) {
  return PortableUnit(number, for_stmt_kind::continue_write, Status::unknown).attempt([&](for_lub& unit) {
    // Only the low byte is written, so 321 is written as 65.
    return put_character(unit, static_cast<char>(character));
  });
}

// These two return 1 for success and 0 for failure, unlike the functions above.
int32_t FLUSHQQ(const int32_t* unit) { return write_out(*unit, false); }
int32_t COMMITQQ(const int32_t* unit) { return write_out(*unit, true); }
