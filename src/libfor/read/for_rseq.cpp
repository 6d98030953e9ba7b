// Unformatted READ with sequential or stream access.
#include "libfor/read/unformatted_input.h"
#include "qarnel/transfer.h"

namespace qarnel {
namespace {

constexpr Entry entry{"for_rseq", 407, for_stmt_kind::read, to_read(Access::sequential, Form::unformatted)};

// The three checks stand before go_to_position, so that a statement which fails them returns
// without the unit having been moved. start_reading gets no record number here: the position just
// reached decides which record is read.
constexpr auto enter_next_record = [](Statement& statement) {
  using namespace check;
  if (Error e = require(statement, unformatted, sequential, no_input_modes); failed(e)) return e;
  if (Error e = go_to_position(statement, Error::write); failed(e)) return e;
  return start_reading(*statement.unit);
};

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_read_seq(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                     const void* args, ...) {
  // `args` is the last named parameter, so the options begin right after it.
  QARNEL_OPTION_LIST(options, flags, args);
  return first_call<UnformattedInput>(entry, {state, unit, flags, options}, {codes, args}, enter_next_record);
}

int32_t for_read_seq_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<UnformattedInput>(state, {codes, args});
}
