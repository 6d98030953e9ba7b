/* The local date and time, and elapsed and processor time. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* dd-MMM-yy and hh:mm:ss, cut or padded to the length. The numeric forms store 9 and 8 bytes. */
void for_date(char* text, int32_t length);
void for_date_numeric(void* variable);
void for_time(char* text, int32_t length);
void for_time_numeric(void* variable);

/* IDATE. The year has two digits. */
void for_idate(int16_t* month, int16_t* day, int16_t* year);
void for_jdate(int32_t* month, int32_t* day, int32_t* year);
void for_kdate(int64_t* month, int64_t* day, int64_t* year);

/* An absent argument is null. A text that is too short is severe error 175, 176 or 177. */
void for_date_and_time(char* date, int32_t date_length, char* time, int32_t time_length, char* zone,
                       int32_t zone_length, void* values, int32_t values_kind);

/* SYSTEM_CLOCK for integers of kind 2, 4 or 8; any other kind gives 0. The narrow counts wrap at the
   last whole second that they can hold, a little short of the maximum. */
int64_t for_system_clock_count(int32_t kind);
int64_t for_system_clock_rate(int32_t kind);
int64_t for_system_clock_max(int32_t kind);

/* SECNDS: the seconds since a time of day, which may lie before the last midnight. */
float for_secnds(const float* since);
double for_secnds_t(const double* since);

/* The kernel and user time of the process, in seconds. */
void for_cpusec(float* seconds);
void for_cpusec_t(double* seconds);

/* The user time of the process in milliseconds, or -1 when it is not known. */
int32_t MCLOCK(void);

#ifdef __cplusplus
}
#endif
