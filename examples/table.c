/* What a compiler makes of this program:
 *
 *   open (10, file='roots.txt', status='replace')
 *   do i = 1, 5
 *     write (10, '(I3,F12.8)') i, sqrt(dble(i))
 *   end do
 *   rewind (10)
 *   do
 *     read (10, *, end=1) i, root
 *     print *, 'the root of', i, ' is', root
 *   end do
 * 1 close (10, status='delete')
 *
 *   read (text, '(I5)', iostat=status, iomsg=message) i
 *   print '(A,I0,2A)', ' IOSTAT=', status, ': ', trim(message)
 */
#include <math.h>
#include <string.h>

#include "qarnel/characters.h"
#include "qarnel/files.h"
#include "qarnel/program.h"
#include "qarnel/transfer.h"

/* The code and the argument words of each kind of item. */
#define INTEGER FOR_TYPE_INTEGER4, FOR_CLASS_ADDRESS
#define DOUBLE FOR_TYPE_REAL8, FOR_CLASS_ADDRESS
#define CHARACTER FOR_TYPE_CHARACTER, FOR_CLASS_STRING
#define END FOR_TYPE_END, 0
#define AT(variable) ((intptr_t)(&(variable)))
#define TEXT(literal) strlen(literal), (intptr_t)(literal)

#define CODES(...) ((const uint8_t[]){__VA_ARGS__, END})
#define ARGS(...) ((const int64_t[]){__VA_ARGS__})
#define FORMAT(literal) (&(const for_fmt_text){.length = strlen(literal), .text = literal})

static for_io_state io;

static void write_table(void) {
  for_open(&io, 10, 0, CODES(CHARACTER, FOR_SPEC_FILE, 0, CHARACTER, FOR_SPEC_STATUS, 0),
           ARGS(TEXT("roots.txt"), TEXT("replace")));
  for (int32_t i = 1; i <= 5; ++i) {
    const double root = sqrt(i);
    for_write_seq_fmt(&io, 10, FOR_FLAG_TEXT_FORMAT, CODES(INTEGER, DOUBLE), ARGS(AT(i), AT(root)),
                      FORMAT("(I3,F12.8)"));
  }
}

static void print_table(void) {
  int32_t i = 0;
  double root = 0;
  for_rewind(&io, 10, 0);
  while (for_read_seq_lis(&io, 10, FOR_FLAG_END, CODES(INTEGER, DOUBLE), ARGS(AT(i), AT(root))) == 0) {
    for_write_seq_lis(&io, FOR_UNIT_PRINT, 0, CODES(CHARACTER, INTEGER, CHARACTER, DOUBLE),
                      ARGS(TEXT("the root of"), AT(i), TEXT(" is"), AT(root)));
  }
  for_close(&io, 10, 0, CODES(CHARACTER, FOR_SPEC_DISPOSE, 0), ARGS(TEXT("delete")));
}

static void handle_an_error(void) {
  int32_t i = 0;
  char message[100];
  const int32_t status =
      for_read_int_fmt(&io, FOR_FLAG_TEXT_FORMAT | FOR_FLAG_ERR | FOR_FLAG_OPTIONS, CODES(CHARACTER, INTEGER),
                       ARGS(TEXT("seven"), AT(i)), FORMAT("(I5)"), CODES(CHARACTER, FOR_SPEC_IOMSG, 0),
                       ARGS(sizeof message, AT(message)));
  for_write_seq_fmt(
      &io, FOR_UNIT_PRINT, FOR_FLAG_TEXT_FORMAT, CODES(CHARACTER, INTEGER, CHARACTER, CHARACTER),
      ARGS(TEXT(" IOSTAT="), AT(status), TEXT(": "), for_len_trim(message, sizeof message), AT(message)),
      FORMAT("(A,I0,2A)"));
}

int main(void) {
  for_rtl_init_(0, 0);
  write_table();
  print_table();
  handle_an_error();
  return for_rtl_finish_();
}
