/* The command line and environment variables. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the variable begins with t, T, y or Y or is a decimal number other than 0; else 0. */
int32_t for_check_env_name(const char* name);

#ifdef __cplusplus
}
#endif
