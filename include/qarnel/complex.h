/* The COMPLEX kinds as they cross the interface, named by their size in bytes. */
#pragma once

#include "qarnel/real16.h"

/* By value it travels as one 64-bit word, with the real part in the low half. */
typedef struct for_complex8 {
  float re, im;
} for_complex8;

typedef struct for_complex16 {
  double re, im;
} for_complex16;

typedef struct for_complex32 {
  for_real16 re, im;
} for_complex32;
