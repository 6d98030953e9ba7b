/* REAL(16) as it crosses the interface. */
#pragma once

/* An IEEE binary128 value, low byte first, at any address. As a result it is stored through a hidden
   first argument, whose address is also returned; as a by-value argument it travels by address. */
typedef struct for_real16 {
  unsigned char bytes[16];
} for_real16;
