/* The keyboard, and the routines of windowed consoles. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One key, without echo; an extended key takes two calls. Returns `result`. */
char* GETCHARQQ(char* result);

/* 1 when a key is waiting, else 0. */
int32_t PEEKCHARQQ(void);

/* A line of unit 5, padded with blanks; returns its length. What does not fit, and anything beyond 127
   characters, stays for the next call. */
int32_t GETSTRQQ(char* text, int32_t text_length);

/* There are no windows: always 0. */
intptr_t GETHWNDQQ(void);

/* These ignore their arguments, and end the program with error 655. */
int32_t FOCUSQQ(void);
int32_t INQFOCUSQQ(void);
int32_t GETHANDLEQQ(void);
int32_t GETUNITQQ(void);
int32_t SETWSIZEQQ(void);
int32_t GETWSIZEQQ(void);
int32_t _FQclearscreen(void);
int32_t _FQdisplaycursor(void);
int32_t _FQscrolltextwindow(void);
int32_t _fq_outtext(void);
int32_t _fq_gettextposition(void);
int32_t _fq_settextposition(void);

#ifdef __cplusplus
}
#endif
