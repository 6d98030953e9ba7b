// The entry points of READ with a format.
#include "libfor/read/format_reader.h"
#include "qarnel/transfer.h"

using namespace qarnel;

namespace {

constexpr Entry sequential_entry{"for_rseq_fmt", 410, for_stmt_kind::read,
                                 to_read(Access::sequential, Form::formatted)};
constexpr Entry direct_entry{.source = "for_rdir_fmt",
                             .options_line = 440,
                             .kind = for_stmt_kind::read,
                             .connection = to_read(Access::direct, Form::formatted),
                             .branches_after_options = true};
// The connection stays empty because an internal file has no unit whose access and form could be
// matched.
constexpr Entry internal_entry{
    "for_rint_fmt", 356, for_stmt_kind::read, {}, "Internal Formatted Read or DECODE"};

}  // namespace

int32_t for_read_seq_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                         const void* args, const void* format, ...) {
  QARNEL_OPTION_LIST(options, flags, format);
  // `format` alone selects the begin overload that serves both sequential and internal statements;
  // it tells them apart by whether the statement has a unit.
  return first_call<FormatReader>(sequential_entry, {state, unit, flags, options}, {codes, args}, format);
}

int32_t for_read_dir_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                         const void* args, int64_t record, const void* format, ...) {
  QARNEL_OPTION_LIST(options, flags, format);
  // The additional `record` selects the other begin overload, the one for direct access. Leaving
  // it out would still compile, but would run the sequential checks instead.
  return first_call<FormatReader>(direct_entry, {state, unit, flags, options}, {codes, args}, format, record);
}

int32_t for_read_int_fmt(for_io_state* state, for_stmt_flags flags, const void* codes, const void* args,
                         const void* format, ...) {
  QARNEL_OPTION_LIST(options, flags, format);
  return first_call<FormatReader>(internal_entry, {state, FOR_UNIT_INTERNAL, flags, options}, {codes, args},
                                  format);
}

// Neither format nor record is passed again, since the reader holds both from the first call on.
// The template argument therefore has to name the same class as in the call that began the
// statement.
int32_t for_read_seq_fmt_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<FormatReader>(state, {codes, args});
}

int32_t for_read_dir_fmt_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<FormatReader>(state, {codes, args});
}

int32_t for_read_int_fmt_xmit(for_io_state* state, const void* codes, const void* args) {
  return item_call<FormatReader>(state, {codes, args});
}
