// Unformatted READ with direct access.
#include "libfor/read/unformatted_input.h"
#include "qarnel/transfer.h"

namespace qarnel {
namespace {

constexpr Entry entry{.source = "for_rdir",
                      .options_line = 420,
                      .kind = for_stmt_kind::read,
                      .connection = to_read(Access::direct, Form::unformatted),
                      .branches_after_options = true};

// The statement is matched against the connection before the record number is looked at, and
// start_reading runs only after all the checks have passed. The first failure is returned as it
// stands, so a statement of the wrong form reports that and not its record number.
Error enter_record(Statement& statement, std::int64_t record) {
  if (Error e = require(statement, check::unformatted, check::direct); failed(e)) return e;
  if (Error e = check_record_number(*statement.unit, record); failed(e)) return e;
  if (Error e = check::no_input_modes(statement); failed(e)) return e;
  return start_reading(*statement.unit, record);
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_read_dir(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                     const void* args, int64_t record, ...) {
  QARNEL_OPTION_LIST(options, flags, record);
  // The callback receives nothing but the statement, so the lambda carries `record` along by value
  // to enter_record.
  return first_call<UnformattedInput>(entry, {state, unit, flags, options}, {codes, args},
                                      [=](Statement& statement) { return enter_record(statement, record); });
}

int32_t for_read_dir_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<UnformattedInput>(state, {codes, args});
}
