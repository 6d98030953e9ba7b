/* print *, 'one third is', 1d0 / 3 */
#include "qarnel/program.h"
#include "qarnel/transfer.h"

int main(void) {
  const double third = 1.0 / 3;
  const uint8_t codes[] = {FOR_TYPE_CHARACTER, FOR_CLASS_STRING,  /* a length and an address */
                           FOR_TYPE_REAL8,     FOR_CLASS_ADDRESS, /* an address */
                           FOR_TYPE_END,       0};
  const int64_t args[] = {12, (intptr_t) "one third is", (intptr_t)&third};
  for_io_state io;
  for_write_seq_lis(&io, FOR_UNIT_PRINT, 0, codes, args);
  return for_rtl_finish_();
}
