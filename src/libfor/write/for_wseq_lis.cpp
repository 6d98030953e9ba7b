// List-directed WRITE, to a file or an internal file.
#include "libfor/write/list_writer.h"
#include "qarnel/transfer.h"

namespace qarnel {
namespace {

constexpr Entry sequential_entry{"for_wseq_lis", __LINE__, for_stmt_kind::continue_write,
                                 to_write(Access::sequential, Form::formatted)};
constexpr Entry internal_entry{
    "for_wint_lis", __LINE__, for_stmt_kind::write, {}, "Internal List-Directed Write"};

// Reads the connection, so it needs a unit; internal output does not come through here.
Error has_no_keys(const Statement& statement) {
  return statement.unit->connection.keyed() ? Error::mixed_access : Error::none;
}

// List-directed output to a unit or an internal file, told apart in begin by whether the statement
// has a unit. The sink has to start before the writer, because ListWriter::start reads the sink's
// kind and capacity to settle the line width.
class ListWrite {
 public:
  explicit ListWrite(Statement& statement) : statement_(statement), writer_(statement, sink_) {}

  Error begin(ItemStream& items) {
    if (Error e = statement_.unit ? start_sequential() : sink_.start_internal(items); failed(e)) return e;
    writer_.start();
    return Error::none;
  }

  Error transfer(ItemWalk& items) { return writer_.transfer(items); }
  Error finish() { return writer_.finish(); }
  void abandon() { sink_.abandon(); }

 private:
  // Called only when there is a unit, which it dereferences. The checks come first, so that a
  // refused statement leaves the position alone.
  Error start_sequential() {
    if (Error e = require(statement_, check::writable, has_no_keys, check::formatted, check::sequential);
        failed(e))
      return e;
    if (Error e = go_to_position(statement_, Error::write); failed(e)) return e;
    return sink_.start_sequential(*statement_.unit);
  }

  Statement& statement_;
  // The writer refers to this, so it is declared first and destroyed last.
  RecordSink sink_;
  ListWriter writer_;
};

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_write_seq_lis(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                          const void* args, ...) {
  QARNEL_OPTION_LIST(options, flags, args);
  return first_call<ListWrite>(sequential_entry, {state, unit, flags, options}, {codes, args});
}

int32_t for_write_int_lis(for_io_state* state, for_stmt_flags flags, const void* codes, const void* args,
                          ...) {
  QARNEL_OPTION_LIST(options, flags, args);
  // FOR_UNIT_INTERNAL stands where a unit number would; the internal file itself comes with the
  // items.
  return first_call<ListWrite>(internal_entry, {state, FOR_UNIT_INTERNAL, flags, options}, {codes, args});
}

int32_t for_write_seq_lis_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<ListWrite>(state, {codes, args});
}

// The destination is not chosen again here, since the sink still knows it from begin.
int32_t for_write_int_lis_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<ListWrite>(state, {codes, args});
}
