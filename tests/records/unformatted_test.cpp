// Unformatted files are exchanged with other programs, so these tests compare their bytes.
#include <array>
#include <complex>
#include <numeric>
#include <vector>

#include "records/support.h"
#include "support/ending.h"

namespace qarnel::testing {
namespace {

using Unformatted = Records;
using ::testing::ElementsAre;

TEST_F(Unformatted, EachRecordTypeHasItsFraming) {
  const struct {
    const char* specifiers;
    const char* file;
    for_stmt_flags flags = 0;
  } cases[] = {
      {"", "05000000 'ABCDE' 05000000  00000000 00000000  02000000 'FG' 02000000"},
      {"CONVERT=BIG_ENDIAN", "00000005 'ABCDE' 00000005  00000000 00000000  00000002 'FG' 00000002"},
      {"RECORDTYPE=SEGMENTED", "0700 0300 'ABCDE' 00  0200 0300  0400 0300 'FG'"},
      {"RECORDTYPE=SEGMENTED CONVERT=BIG_ENDIAN", "0700 0300 'ABCDE' 00  0200 0300  0400 0300 'FG'"},
      {"RECORDTYPE=FIXED RECL=2", "'ABCDE' 000000  0000000000000000  'FG' 000000000000"},
      {"RECORDTYPE=STREAM_LF", "'ABCDE' 0A  0A  'FG' 0A"},
      {"RECORDTYPE=STREAM_CR", "'ABCDE' 0D  0D  'FG' 0D"},
      {"RECORDTYPE=STREAM_CRLF", "'ABCDE' 0D0A  0D0A  'FG' 0D0A"},
      {"RECORDTYPE=STREAM", "'ABCDEFG'"},
      {"FORM=BINARY", "'ABCDEFG'"},
      {"ACCESS=STREAM", "'ABCDEFG'"},
      {"ACCESS=STREAM", "'ABCDEFG'", FOR_FLAG_SECOND_LAYOUT},
      {"", "'K' 05 'ABCDE' 05  00 00  02 'FG' 02  82", FOR_FLAG_SECOND_LAYOUT},
  };
  for (const auto& [specifiers, file, flags] : cases) {
    SCOPED_TRACE(specifiers);
    open(specifiers, "", flags);
    EXPECT_EQ(unit.write(Items().text("AB").text("").more()), 0);
    const Items rest = Items().text("CDE");
    EXPECT_EQ(for_write_seq_xmit(&unit.state, rest.codes(), rest.args()), 0);
    EXPECT_EQ(unit.write(Items()), 0);
    EXPECT_EQ(put("FG"), 0);
    EXPECT_EQ(closed_file(), bytes(file));

    open(specifiers, bytes(file), flags);
    EXPECT_EQ(get(5), "ABCDE");
    EXPECT_EQ(unit.read(Items()), 0);
    EXPECT_EQ(get(2), "FG");
    EXPECT_EQ(get(1), "-1");
  }
}

}  // namespace
}  // namespace qarnel::testing
