/* Conversions between values and the text of one field, and between floating-point formats.
 * All are pure: no state, no allocation, and no use of the processor's floating-point modes or flags.
 * A writer fills exactly `width` bytes and adds no terminator; a reader looks at exactly `length`. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the text conversions return. */
enum cvt_text_status {
  cvt_ok = 0,
  cvt_rejected = 1,   /* the field holds no logical value, or no real that fits */
  cvt_too_narrow = 2, /* the field is filled with stars */
  cvt_bad_character = 3,
  cvt_bad_option = 4,
  cvt_bad_radix = 5,
  cvt_bad_size = 6, /* a negative width, length or count */
  cvt_too_large = 8,
  cvt_wrote_nan = 10,
  cvt_wrote_infinity = 12
};

/* Signed integer and real output: "+" before a value that is not negative. */
static const uint32_t cvt_plus_sign = 0x10;

/* Integer, byte-string and real input. For integers and byte strings cvt_blanks_are_zeros wins over
 * cvt_skip_blanks; for reals blanks are zeros unless they are skipped. */
static const uint32_t cvt_skip_tabs = 0x1;
static const uint32_t cvt_skip_blanks = 0x2;
static const uint32_t cvt_skip_underscores = 0x10;
static const uint32_t cvt_blanks_are_zeros = 0x40;

/* Logical forms. With neither, true is "0" and false is "1". */
static const uint32_t cvt_logical_word = 0x2000000;
static const uint32_t cvt_logical_letter = 0x4000000;

/* Real output. With no form bit the form is G. */
static const uint32_t cvt_form_e = 0x1;
static const uint32_t cvt_form_f = 0x2;
static const uint32_t cvt_letter_d = 0x4;
static const uint32_t cvt_exact_exponent = 0x40; /* Ee was given; also aligns NaN and Infinity left */
static const uint32_t cvt_minimal_width = 0x100; /* the text starts the field, and blanks follow */
static const uint32_t cvt_form_en = 0x200;
static const uint32_t cvt_form_es = 0x400;
static const uint32_t cvt_write_hexadecimal = 0x800;   /* E form only; needs cvt_extended */
static const uint32_t cvt_upper_case = 0x1000;         /* for hexadecimal digits and one-case words */
static const uint32_t cvt_one_case_words = 0x2000;     /* "nan" and "infinity"; needs cvt_extended */
static const uint32_t cvt_zero_as_f = 0x4000;          /* G writes zero in F form */
static const uint32_t cvt_standard_general = 0x100000; /* the same, and overrides cvt_ex_list_general */

/* Real input. */
static const uint32_t cvt_skip_commas = 0x4;
static const uint32_t cvt_skip_periods = 0x8;
static const uint32_t cvt_read_hexadecimal = 0x100;
static const uint32_t cvt_always_scale = 0x400;      /* also when the text has an exponent */
static const uint32_t cvt_letter_required = 0x800;   /* a bare sign starts no exponent */
static const uint32_t cvt_only_letter_e = 0x1000;    /* nor do D and Q */
static const uint32_t cvt_reject_overflow = 0x2000;  /* always in force */
static const uint32_t cvt_reject_underflow = 0x4000; /* denormal results too */
static const uint32_t cvt_digit_required = 0x20000;
static const uint32_t cvt_read_comma = 0x8000000;       /* as cvt_ex_decimal_comma */
static const uint32_t cvt_reject_specials = 0x40000000; /* NaN and Infinity */

/* Real input and output. The rounding bits form one field, in which 0 is to nearest with ties to even.
 * Without cvt_extended, output knows only the odd values of the field and input rounds ties away. */
static const uint32_t cvt_round_zero = 0x400000;
static const uint32_t cvt_round_down = 0x800000;
static const uint32_t cvt_round_up = 0x1000000;
static const uint32_t cvt_round_ties_away = 0x1800000;
static const uint32_t cvt_flush_denormals = 0x10000000;
static const uint32_t cvt_extended = 0x80000000; /* on input a NUL ends the text, and "NaN(...)" is known */

/* The extended option word. Its low half is a version, and is not read. */
static const uint64_t cvt_ex_nonzero_is_true = UINT64_C(1) << 32; /* logicals: else bit 0 decides */
static const uint64_t cvt_ex_list_general = UINT64_C(1) << 32;    /* G is F for 1 <= |x| < 1E7, else E */
static const uint64_t cvt_ex_signed_zero = UINT64_C(2) << 32;     /* "-0.00" keeps its sign */
static const uint64_t cvt_ex_decimal_comma = UINT64_C(4) << 32;
static const uint64_t cvt_ex_no_leading_zero = UINT64_C(8) << 32; /* F writes ".5" */

/* Iw.m, and unsigned values in a radix from 2 to 16. */
int32_t cvt_integer_to_text(int32_t value, int32_t width, int32_t min_digits, int32_t options, char* text);
int32_t cvt_integer64_to_text(int64_t value, int32_t width, int32_t min_digits, int32_t options, char* text);
int32_t cvt_unsigned_to_text(uint32_t value, int32_t width, int32_t radix, int32_t min_digits, char* text);
int32_t cvt_unsigned64_to_text(uint64_t value, int32_t width, int32_t radix, int32_t min_digits, char* text);

/* A blank field is zero, and so is the result of any failure. */
int32_t cvt_text_to_integer(const char* text, int32_t length, int32_t options, int32_t* value);
int32_t cvt_text_to_integer64(const char* text, int32_t length, int32_t options, int64_t* value);
int32_t cvt_text_to_unsigned(const char* text, int32_t length, int32_t radix, int32_t options,
                             uint32_t* value);
int32_t cvt_text_to_unsigned64(const char* text, int32_t length, int32_t radix, int32_t options,
                               uint64_t* value);

/* Bw.m, Ow.m and Zw.m of `size` bytes, the least significant first. The 64 forms are the same routines. */
int32_t cvt_data_to_text(const void* data, int32_t width, int32_t size, int32_t radix, int32_t min_digits,
                         char* text);
int32_t cvt_data64_to_text(const void* data, int32_t width, int32_t size, int32_t radix, int32_t min_digits,
                           char* text);
int32_t cvt_text_to_data(const char* text, int32_t length, int32_t size, int32_t radix, int32_t options,
                         void* data);
int32_t cvt_text_to_data64(const char* text, int32_t length, int32_t size, int32_t radix, int32_t options,
                           void* data);

/* Lw. A true value is read as -1, or as 1 in the digit form. */
int32_t cvt_boolean_to_text(uint32_t value, int32_t width, int32_t options, char* text);
int32_t cvt_boolean_to_text_ex(uint32_t value, int32_t width, int32_t options, char* text, uint64_t extended);
int32_t cvt_boolean64_to_text(uint64_t value, int32_t width, int32_t options, char* text);
int32_t cvt_text_to_boolean(const char* text, int32_t length, int32_t options, uint32_t* value);
int32_t cvt_text_to_boolean64(const char* text, int32_t length, int32_t options, uint64_t* value);

/* F, E, D, EN, ES and G of a single (s) or a double (t), correctly rounded; digits after the 37th are
 * zeros. An `integer_limit` other than 0 bounds the digits before the point of an F field. */
int32_t cvt_ieee_s_to_text(const void* value, int32_t width, int32_t scale, int32_t digits,
                           int32_t integer_limit, int32_t exponent_digits, uint32_t flags, char* text);
int32_t cvt_ieee_t_to_text(const void* value, int32_t width, int32_t scale, int32_t digits,
                           int32_t integer_limit, int32_t exponent_digits, uint32_t flags, char* text);
int32_t cvt_ieee_s_to_text_ex(const void* value, int32_t width, int32_t scale, int32_t digits,
                              int32_t integer_limit, int32_t exponent_digits, uint32_t flags, char* text,
                              uint64_t extended);
int32_t cvt_ieee_t_to_text_ex(const void* value, int32_t width, int32_t scale, int32_t digits,
                              int32_t integer_limit, int32_t exponent_digits, uint32_t flags, char* text,
                              uint64_t extended);

/* Text without a point has `digits` fraction digits. These return cvt_ok or cvt_rejected, and store a
 * value either way. */
int32_t cvt_text_to_ieee_s_ex(const char* text, int32_t length, int32_t scale, int32_t digits, uint32_t flags,
                              void* value, uint64_t extended);
int32_t cvt_text_to_ieee_t_ex(const char* text, int32_t length, int32_t scale, int32_t digits, uint32_t flags,
                              void* value, uint64_t extended);

/* Options of the conversions between formats: at most one way to round, and the last two at will.
 * The default is cvt_float_ties_away towards a VAX format, and cvt_float_ties_even otherwise. */
typedef uint32_t for_cvt_options;
static const for_cvt_options cvt_float_ties_even = 1;
static const for_cvt_options cvt_float_truncate = 2;
static const for_cvt_options cvt_float_up = 4;
static const for_cvt_options cvt_float_down = 8;
static const for_cvt_options cvt_float_ties_away = 16;
static const for_cvt_options cvt_float_big_endian = 32; /* the IEEE operand is */
static const for_cvt_options cvt_float_report_underflow = 64;

/* A result is stored with every status but cvt_float_bad_option. */
enum for_cvt_status {
  cvt_float_normal = 1,
  cvt_float_bad_option = 3,
  cvt_float_invalid = 6,
  cvt_float_minus_infinity = 7,
  cvt_float_overflow = 9,
  cvt_float_plus_infinity = 10,
  cvt_float_underflow = 11
};

/* Source and result need no alignment and may be the same storage. The names that end in an underscore
 * are for Fortran callers, and take the options by address. */
int32_t cvt_vax_f_to_ieee_single(const void* source, for_cvt_options options, void* result);
int32_t cvt_vax_d_to_ieee_double(const void* source, for_cvt_options options, void* result);
int32_t cvt_vax_g_to_ieee_double(const void* source, for_cvt_options options, void* result);
int32_t cvt_vax_h_to_ieee_double(const void* source, for_cvt_options options, void* result);
int32_t cvt_cray_to_ieee_single(const void* source, for_cvt_options options, void* result);
int32_t cvt_cray_to_ieee_double(const void* source, for_cvt_options options, void* result);
int32_t cvt_ibm_short_to_ieee_single(const void* source, for_cvt_options options, void* result);
int32_t cvt_ibm_long_to_ieee_double(const void* source, for_cvt_options options, void* result);
int32_t cvt_ieee_double_to_cray(const void* source, for_cvt_options options, void* result);
int32_t cvt_ieee_double_to_ibm_long(const void* source, for_cvt_options options, void* result);
int32_t cvt_ieee_double_to_vax_d(const void* source, for_cvt_options options, void* result);
int32_t cvt_ieee_double_to_vax_g(const void* source, for_cvt_options options, void* result);
int32_t cvt_ieee_double_to_vax_h(const void* source, for_cvt_options options, void* result);
int32_t cvt_ieee_single_to_cray(const void* source, for_cvt_options options, void* result);
int32_t cvt_ieee_single_to_ibm_short(const void* source, for_cvt_options options, void* result);
int32_t cvt_ieee_single_to_vax_f(const void* source, for_cvt_options options, void* result);
int32_t cvt_vax_f_to_ieee_single_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_vax_d_to_ieee_double_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_vax_g_to_ieee_double_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_vax_h_to_ieee_double_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_cray_to_ieee_single_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_cray_to_ieee_double_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ibm_short_to_ieee_single_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ibm_long_to_ieee_double_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ieee_double_to_cray_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ieee_double_to_ibm_long_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ieee_double_to_vax_d_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ieee_double_to_vax_g_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ieee_double_to_vax_h_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ieee_single_to_cray_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ieee_single_to_ibm_short_(const void* source, const for_cvt_options* options, void* result);
int32_t cvt_ieee_single_to_vax_f_(const void* source, const for_cvt_options* options, void* result);

#ifdef __cplusplus
}
#endif
