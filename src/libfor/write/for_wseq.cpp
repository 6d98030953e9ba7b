// Unformatted WRITE with sequential or stream access.
#include "libfor/write/unformatted_output.h"
#include "qarnel/transfer.h"

namespace qarnel {
namespace {

constexpr Entry entry{"for_wseq", 458, for_stmt_kind::write, to_write(Access::sequential, Form::unformatted)};

// The first failure returns at once, so a unit that does not pass the checks is not moved, and no
// record is started where positioning failed.
constexpr auto start_next_record = [](Statement& statement) {
  using namespace check;
  if (Error e = require(statement, writable, unformatted, sequential, no_output_modes); failed(e)) return e;
  if (Error e = go_to_position(statement, Error::write); failed(e)) return e;
  return start_unformatted_record(*statement.unit);
};

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_write_seq(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                      const void* args, ...) {
  QARNEL_OPTION_LIST(options, flags, args);
  return first_call<UnformattedOutput>(entry, {state, unit, flags, options}, {codes, args},
                                       start_next_record);
}

// Only `state` ties these items to their statement, so the type named here has to be the one that
// for_write_seq gives to first_call.
int32_t for_write_seq_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<UnformattedOutput>(state, {codes, args});
}
