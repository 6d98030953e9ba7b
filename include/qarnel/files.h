/* Statements that connect, describe, position and disconnect units. Each is a single call. */
#pragma once

#include "qarnel/statement.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The value of USEROPEN=. It takes the arguments of CreateFileA by address and may change them. */
typedef intptr_t for_open_routine(const char* name, uint32_t* access, uint32_t* share, uint64_t* security,
                                  uint32_t* disposition, uint32_t* flags, uint64_t* model, int32_t* unit,
                                  int32_t name_length);

/* `codes` and `args` are a specifier list. */
int32_t for_open(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                 const void* args);
int32_t for_close(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                  const void* args);

/* By FILE= or by the name of a directory if the list has one, and otherwise by unit. */
int32_t for_inquire(for_io_state* state, int32_t unit, for_stmt_flags flags, const void* codes,
                    const void* args);

/* The record length counts 2-byte words. The variable has the given for_item_type. */
int32_t for_define_file(for_io_state* state, int32_t unit, for_stmt_flags flags, int32_t record_count,
                        int32_t record_length, void* associated_variable, uint8_t associated_type);
int32_t for_unlock(for_io_state* state, int32_t unit, for_stmt_flags flags);

int32_t for_backspace(for_io_state* state, int32_t unit, for_stmt_flags flags, ...);
int32_t for_rewind(for_io_state* state, int32_t unit, for_stmt_flags flags, ...);
int32_t for_endfile(for_io_state* state, int32_t unit, for_stmt_flags flags, ...);
int32_t for_flush(for_io_state* state, int32_t unit, for_stmt_flags flags, ...);
int32_t for_find(for_io_state* state, int32_t unit, for_stmt_flags flags, int64_t record, ...);
int32_t for_delete(for_io_state* state, int32_t unit, for_stmt_flags flags, int64_t record, ...);

/* The EOF function: true at the end of the file, else 0. */
int32_t for_eof(for_io_state* state, int32_t unit, for_stmt_flags flags, ...);

#ifdef __cplusplus
}
#endif
