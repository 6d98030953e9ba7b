/* Asks for too much memory and handles the error:
 *
 *   allocate (field(n), stat=status)
 *   if (status /= 0) call tracebackqq(message, user_exit_code=-1)
 */
#include <stdio.h>

#include "qarnel/diagnostics.h"
#include "qarnel/memory.h"
#include "qarnel/program.h"

static void try_to_allocate(size_t elements) {
  void* field = NULL;
  const int32_t status = for_alloc_allocatable(elements * sizeof(double), &field, FOR_ALLOC_STAT);
  printf("%llu elements: STAT=%d\n", (unsigned long long)elements, status);
  fflush(stdout);
  if (status == 0) {
    for_dealloc_allocatable(field, 0);
    return;
  }

  char message[32];
  const int32_t go_on = -1;
  for_errmsg(status, message, sizeof message);
  TRACEBACKQQ(message, &go_on, NULL, NULL, sizeof message);
}

int main(void) {
  for_rtl_init_(0, 0);
  try_to_allocate(1000);
  try_to_allocate((size_t)1 << 50);
  return for_rtl_finish_();
}
