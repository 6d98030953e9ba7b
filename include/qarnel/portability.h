/* Units as C sees files: handles, descriptors, byte positions and single characters. These routines share a
 * unit's buffer and position with READ and WRITE, and never report an error. Those that do not only ask for
 * the position or change it connect units 0, 5 and 6 on first use. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* While the flag is set, new connections get C descriptors. Returns the earlier setting. */
int32_t __msportlib_set_posix_io_flag(const int32_t* flag);

/* Connects a unit to an open descriptor, which CLOSE will close. Needs the flag above. The text holds pairs
   like "FORM=UNFORMATTED,STATUS=OLD", with BLANK=ZERO or NULL and NEWLINE=YES or NO. Returns 0, EBADF, ENOMEM
   or EINVAL. */
int32_t for_fdopen(int32_t descriptor, int32_t unit, const char* keywords, uint64_t keywords_length);

/* These return -1 when there is none. If the file's name and a NUL fit `name`, which may be null, they are
   stored, and `capacity` becomes the name's length. */
intptr_t __msportlib_d_gethandle(int32_t unit, char* name, int32_t* capacity);
int32_t __msportlib_d_get_POSIX_fd(int32_t unit);

/* The offset in bytes, or -1. */
int32_t __msportlib_d_curpos(int32_t unit);
int64_t __msportlib_d_curpos_i8(int32_t unit);

/* From the start (0), the position (1) or the end (2). Return 0 or -1. */
int32_t __msportlib_d_fseek(int32_t unit, int32_t offset, int32_t origin);
int32_t __msportlib_d_fseek_i8(int32_t unit, int64_t offset, int32_t origin);

/* A byte, -2 at the end of the file, or -1. In text, CR LF is one line feed. */
int32_t __msportlib_d_readchar(int32_t unit);

/* Returns 0 or -1. In text, a line feed ends the record. */
int32_t __msportlib_d_writechar(int32_t unit, int32_t character);

/* Hand held-back output to the system; COMMITQQ waits until it is on the medium. Return 1, or 0. */
int32_t FLUSHQQ(const int32_t* unit);
int32_t COMMITQQ(const int32_t* unit);

#ifdef __cplusplus
}
#endif
