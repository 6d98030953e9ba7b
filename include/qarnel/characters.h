/* Character assignment, comparison and intrinsics. A string is an address and a length, and a negative
   length counts as 0. A result may overlap the arguments. */
#pragma once

#include <assert.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Assignment. The rest of the target is filled with blanks, or with zero bytes when zero_fill is set. */
void for_cpystr(char* target, int64_t target_length, const char* source, int64_t source_length,
                int32_t zero_fill);

typedef struct for_concat_source {
  const char* text;
  int64_t length;
} for_concat_source;

static_assert(sizeof(for_concat_source) == 16, "binary interface");

/* Assigns the joined sources. When one overlaps a long target, lack of memory is severe error 41. */
void for_concat(const for_concat_source* sources, int32_t count, char* target, int64_t target_length);

enum for_relation {
  FOR_RELATION_GT,
  FOR_RELATION_LT,
  FOR_RELATION_EQ,
  FOR_RELATION_NE,
  FOR_RELATION_GE,
  FOR_RELATION_LE
};

/* The relational operators: bytes are unsigned, the shorter operand is padded with blanks, true is 1. */
int32_t for_cpstr(const char* a, int64_t a_length, const char* b, int64_t b_length, int32_t relation);
int32_t for_cpstr_gt(const char* a, int64_t a_length, const char* b, int64_t b_length);
int32_t for_cpstr_lt(const char* a, int64_t a_length, const char* b, int64_t b_length);
int32_t for_cpstr_eq(const char* a, int64_t a_length, const char* b, int64_t b_length);
int32_t for_cpstr_ne(const char* a, int64_t a_length, const char* b, int64_t b_length);
int32_t for_cpstr_ge(const char* a, int64_t a_length, const char* b, int64_t b_length);
int32_t for_cpstr_le(const char* a, int64_t a_length, const char* b, int64_t b_length);

/* LLT, LLE, LGT and LGE: bytes are signed. True is -1, or 1 from the _msf forms. */
int32_t for_llt(const char* a, int32_t a_length, const char* b, int32_t b_length);
int32_t for_lle(const char* a, int32_t a_length, const char* b, int32_t b_length);
int32_t for_lgt(const char* a, int32_t a_length, const char* b, int32_t b_length);
int32_t for_lge(const char* a, int32_t a_length, const char* b, int32_t b_length);
int32_t for_llt_msf_slsl(const char* a, int32_t a_length, const char* b, int32_t b_length);
int32_t for_lle_msf_slsl(const char* a, int32_t a_length, const char* b, int32_t b_length);
int32_t for_lgt_msf_slsl(const char* a, int32_t a_length, const char* b, int32_t b_length);
int32_t for_lge_msf_slsl(const char* a, int32_t a_length, const char* b, int32_t b_length);
int32_t for_llt_ssll(const char* a, const char* b, int32_t a_length, int32_t b_length);
int32_t for_lle_ssll(const char* a, const char* b, int32_t a_length, int32_t b_length);
int32_t for_lgt_ssll(const char* a, const char* b, int32_t a_length, int32_t b_length);
int32_t for_lge_ssll(const char* a, const char* b, int32_t a_length, int32_t b_length);
int32_t for_llt_msf_ssll(const char* a, const char* b, int32_t a_length, int32_t b_length);
int32_t for_lle_msf_ssll(const char* a, const char* b, int32_t a_length, int32_t b_length);
int32_t for_lgt_msf_ssll(const char* a, const char* b, int32_t a_length, int32_t b_length);
int32_t for_lge_msf_ssll(const char* a, const char* b, int32_t a_length, int32_t b_length);

/* LEN, CHAR (which also returns the code) and ICHAR (of a signed byte). */
int32_t for_length(const char* text, int32_t length);
int32_t for_char(char* result, int32_t result_length, const int32_t* code);
int32_t for_ichar(const char* text);

/* INDEX, SCAN and VERIFY: a position from 1, or 0 for none. */
int32_t for_index(const char* text, int32_t length, const char* part, int32_t part_length);
int32_t for_index_ssll(const char* text, const char* part, int32_t length, int32_t part_length);
int32_t for_index_back(const char* text, int32_t length, const char* part, int32_t part_length);
int32_t for_f90_index(const char* text, int32_t length, const char* part, int32_t part_length, int32_t back);
int32_t for_f90_scan(const char* text, int32_t length, const char* set, int32_t set_length, int32_t back);
int32_t for_scan_back(const char* text, int32_t length, const char* set, int32_t set_length);
int32_t for_f90_verify(const char* text, int32_t length, const char* set, int32_t set_length, int32_t back);
int32_t for_verify_back(const char* text, int32_t length, const char* set, int32_t set_length);

/* The same three, forward only: a position from 0, or -1 for none. */
int32_t for_string_index(const char* text, int32_t length, const char* part, int32_t part_length);
int32_t for_string_search(const char* text, int32_t length, const char* set, int32_t set_length);
int32_t for_string_verify(const char* text, int32_t length, const char* set, int32_t set_length);

int32_t for_len_trim(const char* text, int32_t length);

/* The result length is not read: the result has room for the whole text. TRIM returns what it stored. */
int32_t for_trim(char* result, int32_t result_length, const char* text, int32_t length);
void for_adjustl(char* result, int32_t result_length, const char* text, int32_t length);
void for_adjustr(char* result, int32_t result_length, const char* text, int32_t length);

#ifdef __cplusplus
}
#endif
