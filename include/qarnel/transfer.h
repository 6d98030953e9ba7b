/* READ and WRITE.
 *
 * A statement is a first call, then an item call ("_xmit") for as long as the items end with FOR_TYPE_MORE.
 * A call that fails ends the statement, and further item calls return 0. `codes` and `args` are the item
 * streams of qarnel/items.h. `format` is a compiled format, or with FOR_FLAG_TEXT_FORMAT a for_fmt_text. An
 * internal file is the first item of its statement. */
#pragma once

#include "qarnel/format.h"
#include "qarnel/namelist.h"
#include "qarnel/statement.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sequential and stream access, unformatted. */
int32_t for_read_seq(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                     const void* args, ...);
int32_t for_read_seq_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_write_seq(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                      const void* args, ...);
int32_t for_write_seq_xmit(for_io_state* state, const void* codes, const void* args);

/* With a format. */
int32_t for_read_seq_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                         const void* args, const void* format, ...);
int32_t for_read_seq_fmt_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_write_seq_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                          const void* args, const void* format, ...);
int32_t for_write_seq_fmt_xmit(for_io_state* state, const void* codes, const void* args);

/* List-directed. */
int32_t for_read_seq_lis(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                         const void* args, ...);
int32_t for_read_seq_lis_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_write_seq_lis(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                          const void* args, ...);
int32_t for_write_seq_lis_xmit(for_io_state* state, const void* codes, const void* args);

/* Direct access. Records count from 1. */
int32_t for_read_dir(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                     const void* args, int64_t record, ...);
int32_t for_read_dir_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_read_dir_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                         const void* args, int64_t record, const void* format, ...);
int32_t for_read_dir_fmt_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_write_dir(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                      const void* args, int64_t record, ...);
int32_t for_write_dir_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_write_dir_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                          const void* args, int64_t record, const void* format, ...);
int32_t for_write_dir_fmt_xmit(for_io_state* state, const void* codes, const void* args);

/* REWRITE replaces the record that was transferred last. */
int32_t for_rewrite(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                    const void* args, ...);
int32_t for_rewrite_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_rewrite_fmt(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                        const void* args, const void* format, ...);
int32_t for_rewrite_fmt_xmit(for_io_state* state, const void* codes, const void* args);

/* Internal files. One of type FOR_TYPE_INTEGER1 makes the statement an ENCODE or a DECODE. */
int32_t for_read_int_fmt(for_io_state* state, for_stmt_flags flags, const void* codes, const void* args,
                         const void* format, ...);
int32_t for_read_int_fmt_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_read_int_lis(for_io_state* state, for_stmt_flags flags, const void* codes, const void* args, ...);
int32_t for_read_int_lis_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_write_int_fmt(for_io_state* state, for_stmt_flags flags, const void* codes, const void* args,
                          const void* format, ...);
int32_t for_write_int_fmt_xmit(for_io_state* state, const void* codes, const void* args);
int32_t for_write_int_lis(for_io_state* state, for_stmt_flags flags, const void* codes, const void* args,
                          ...);
int32_t for_write_int_lis_xmit(for_io_state* state, const void* codes, const void* args);

#ifdef __cplusplus
}
#endif
