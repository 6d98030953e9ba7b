// WRITE with a format, in every kind of access, and with it ENCODE and REWRITE.
#include "libfor/write/format_writer.h"
#include "qarnel/transfer.h"

namespace qarnel {
namespace {

constexpr Entry sequential_entry{"for_wseq_fmt", __LINE__, for_stmt_kind::continue_write,
                                 to_write(Access::sequential, Form::formatted)};
constexpr Entry internal_entry{
    "for_wint_fmt", __LINE__, for_stmt_kind::write, {}, "Internal Formatted Write or ENCODE"};
constexpr Entry direct_entry{"for_wdir_fmt", 497, for_stmt_kind::write,
                             to_write(Access::direct, Form::formatted)};
constexpr Entry rewrite_entry{"for_rewrite", 494, for_stmt_kind::other};

// Carriage control would change the length of a direct unit's records.
Error takes_text_in_sequence(const Statement& statement) {
  // Fortran carriage control lets through any access that is not direct; with any other control
  // the access has to be sequential.
  const bool fortran = statement.unit->connection.carriage_control == CarriageControl::fortran;
  return fortran ? check::not_direct(statement) : check::sequential(statement);
}

// Which statement it is.
struct Sequential {};
struct Internal {};
// The one tag with data: the record number comes from the caller, while a rewrite gets its number
// from begin_rewrite.
struct Direct {
  std::int64_t record;
};
struct Rewrite {};

// Formatted output of every kind: the overloads of begin differ in their checks and in how they
// start the sink, while the later steps are the same. One of them has to succeed before transfer,
// as it gives the writer its format and the sink its record.
class FormattedWrite {
 public:
  explicit FormattedWrite(Statement& statement) : statement_(statement), writer_(statement, sink_) {}

  Error begin(ItemStream& items, const void* format, Sequential) {
    if (Error e = require(statement_, check::writable, check::formatted, takes_text_in_sequence); failed(e))
      return e;
    // A format that fails here leaves the unit where it was, since positioning comes later.
    if (Error e = writer_.start(format); failed(e)) return e;
    // The flag belongs to the writer because FormatWriter::finish reads it: when it is false, the
    // record is left waiting instead of being put.
    if (Error e = take_advance(statement_, items, writer_.advancing); failed(e)) return e;
    if (Error e = go_to_position(statement_, Error::write); failed(e)) return e;
    return sink_.start_sequential(*statement_.unit);
  }

  Error begin(ItemStream& items, const void* format, Internal) {
    if (Error e = writer_.start(format); failed(e)) return e;
    // The internal file is taken from the item stream itself, so this has to come before transfer
    // reads any value from it.
    if (Error e = sink_.start_internal(items); failed(e)) return e;
    constexpr std::string_view encode = "ENCODE", write = "Internal Formatted Write";
    // The name can be chosen only now, because start_internal fills in the file that says whether
    // it is encoded.
    statement_.file_name = sink_.internal_file().encoded ? encode : write;
    return Error::none;
  }

  Error begin(ItemStream&, const void* format, Direct direct) {
    if (Error e = require(statement_, check::writable, check::formatted, check::direct); failed(e)) return e;
    // Checked before the sink is given the number, so that a refused record is not started.
    if (Error e = check_record_number(*statement_.unit, direct.record); failed(e)) return e;
    if (Error e = sink_.start_direct(*statement_.unit, direct.record); failed(e)) return e;
    return writer_.start(format);
  }

  Error begin(ItemStream&, const void* format, Rewrite) {
    std::int64_t record = 0;
    // Supplies `record`, which start_direct needs below, so it has to come first; the caller
    // passes no record number.
    if (Error e = begin_rewrite(statement_, check::formatted, record); failed(e)) return e;
    if (Error e = writer_.start(format); failed(e)) return e;
    return sink_.start_direct(*statement_.unit, record);
  }

  Error transfer(ItemWalk& items) { return writer_.transfer(items); }
  Error finish() { return writer_.finish(); }
  // Has an effect for internal output alone; for a unit the sink does nothing here.
  void abandon() { sink_.abandon(); }

 private:
  Statement& statement_;
  // Declared before the writer, which keeps a reference to it, so that it is also destroyed after
  // the writer.
  RecordSink sink_;
  FormatWriter writer_;
};

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_write_seq_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                          const void* args, const void* format, ...) {
  QARNEL_OPTION_LIST(options, flags, format);
  return first_call<FormattedWrite>(sequential_entry, {state, unit, flags, options}, {codes, args}, format,
                                    Sequential{});
}

int32_t for_write_int_fmt(for_io_state* state, for_stmt_flags flags, const void* codes, const void* args,
                          const void* format, ...) {
  QARNEL_OPTION_LIST(options, flags, format);
  return first_call<FormattedWrite>(internal_entry, {state, FOR_UNIT_INTERNAL, flags, options}, {codes, args},
                                    format, Internal{});
}

int32_t for_write_dir_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                          const void* args, int64_t record, const void* format, ...) {
  // The macro gets the last named parameter, after which the optional arguments begin; `record`
  // stands before it and travels in the tag.
  QARNEL_OPTION_LIST(options, flags, format);
  return first_call<FormattedWrite>(direct_entry, {state, unit, flags, options}, {codes, args}, format,
                                    Direct{record});
}

int32_t for_rewrite_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                        const void* args, const void* format, ...) {
  QARNEL_OPTION_LIST(options, flags, format);
  return first_call<FormattedWrite>(rewrite_entry, {state, unit, flags, options}, {codes, args}, format,
                                    Rewrite{});
}

// The kind of statement is not named again, because begin has left it in the sink.
int32_t for_write_seq_fmt_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<FormattedWrite>(state, {codes, args});
}

int32_t for_write_int_fmt_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<FormattedWrite>(state, {codes, args});
}

int32_t for_write_dir_fmt_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<FormattedWrite>(state, {codes, args});
}

int32_t for_rewrite_fmt_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<FormattedWrite>(state, {codes, args});
}
