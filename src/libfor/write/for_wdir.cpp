// Unformatted WRITE with direct access, and unformatted REWRITE.
#include "libfor/write/unformatted_output.h"
#include "qarnel/transfer.h"

namespace qarnel {
namespace {

constexpr Entry write_entry{"for_wdir", 430, for_stmt_kind::write,
                            to_write(Access::direct, Form::unformatted)};
constexpr Entry rewrite_entry{"for_rewrite", 261, for_stmt_kind::other};

// Both statements meet here once their record number is known. The modes are checked first, so a
// refused statement starts no record.
Error start_record(Statement& statement, std::int64_t record) {
  if (Error e = check::no_output_modes(statement); failed(e)) return e;
  return start_unformatted_record(*statement.unit, record);
}

// The connection is checked before the record number, and the first failure is the one returned.
Error start_write(Statement& statement, std::int64_t record) {
  if (Error e = require(statement, check::writable, check::unformatted, check::direct); failed(e)) return e;
  if (Error e = check_record_number(*statement.unit, record); failed(e)) return e;
  return start_record(statement, record);
}

Error start_rewrite(Statement& statement) {
  // Left unset here: begin_rewrite() supplies the number, which is read only after it has
  // succeeded.
  std::int64_t record;
  if (Error e = begin_rewrite(statement, check::unformatted, record); failed(e)) return e;
  return start_record(statement, record);
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_write_dir(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                      const void* args, int64_t record, ...) {
  // The last macro argument is the parameter just before the ellipsis: record here, args in
  // for_rewrite().
  QARNEL_OPTION_LIST(options, flags, record);
  return first_call<UnformattedOutput>(write_entry, {state, unit, flags, options}, {codes, args},
                                       [=](Statement& statement) { return start_write(statement, record); });
}

// Continues the statement that state belongs to, so neither unit nor record number is passed
// again.
int32_t for_write_dir_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<UnformattedOutput>(state, {codes, args});
}

int32_t for_rewrite(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                    const void* args, ...) {
  QARNEL_OPTION_LIST(options, flags, args);
  // The start function is passed as it is, with no lambda, because a REWRITE has no record
  // argument to capture.
  return first_call<UnformattedOutput>(rewrite_entry, {state, unit, flags, options}, {codes, args},
                                       start_rewrite);
}

int32_t for_rewrite_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<UnformattedOutput>(state, {codes, args});
}
