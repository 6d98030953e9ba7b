/* The command line and environment variables. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the variable begins with t, T, y or Y or is a decimal number other than 0; else 0. */
int32_t for_check_env_name(const char* name);

/* The number of arguments, with and without the program name. */
int32_t for_nargs(void);
int32_t for_iargc(void);

/* GETARG. The status, which may be null, is the argument's full length, or -1 when there is none. */
void for_getarg(const int32_t* index, char* value, int32_t* status, int32_t value_length);
void for_getarg_i2(const int16_t* index, char* value, int16_t* status, int32_t value_length);

/* GET_COMMAND_ARGUMENT, GET_COMMAND and GET_ENVIRONMENT_VARIABLE. Every output may be null, and so may
   trim_name. The status is 0, -1 when the value was cut, 1 when there is none, or 3 without memory. */
void for_getcmd_arg(const int32_t* index, char* value, int32_t* length, int32_t* status,
                    int64_t value_length);
void for_get_command(char* value, int32_t* length, int32_t* status, int64_t value_length);
void for_getenv(const char* name, char* value, int32_t* length, int32_t* status, const int32_t* trim_name,
                int64_t name_length, int64_t value_length);

/* setlocale, in the C run-time of the host program. */
const char* for__setlocale(int32_t category, const char* locale);

#ifdef __cplusplus
}
#endif
