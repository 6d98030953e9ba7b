// What takes a look inside the library: subrecords without gigabytes, and pipes on either system.
#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "libfor/unit/table.h"
#include "records/support.h"

namespace qarnel::testing {
namespace {

class Subrecords : public Records {
 protected:
  void open_with_limit(std::int64_t limit, const std::string& specifiers = "") {
    open(specifiers);
    // The limit is replaced in the unit that open has just connected, so that a few bytes are
    // split as gigabytes would be.
    find_unit(unit.number)->framing.subrecord_limit = limit;
  }
};

TEST_F(Subrecords, SignsLinkThem) {
  for (const char* buffering : {"BUFFERED=NO", "BUFFERED=YES"}) {
    open_with_limit(3, buffering);
    EXPECT_EQ(put("abc"), 0);
    EXPECT_EQ(put("abc\x1A"), 0);
    // The record is cut after 3 and 6 bytes, wherever its items begin. A negative leading word
    // says that another subrecord follows, a negative trailing word that one came before. A record
    // of exactly three bytes stays whole.
    EXPECT_EQ(unit.write(Items().text("ab").text("cdef").text("gh")), 0);
    unit.rewind();
    // Asking for four bytes of a three-byte record fails, and the next read still begins with the
    // next record.
    EXPECT_EQ(get(4), "67");
    EXPECT_EQ(get(4), "abc\x1A");
    EXPECT_EQ(get(8), "abcdefgh");
    EXPECT_EQ(closed_file(), framed("abc") + framed(-3, "abc", 3) + framed(1, "\x1A", -1) +
                                 framed(-3, "abc", 3) + framed(-3, "def", -3) + framed(2, "gh", -2));
  }
}

// BACKSPACE reads their words in the byte order of the unit too.
TEST_F(Subrecords, AValueIsReversedAsAWhole) {
  open_with_limit(3, "CONVERT=BIG_ENDIAN");
  // The file must hold 01 02 03 04, split as 010203 and 04. Little-endian memory cut first and
  // then reversed piece by piece would give 020304 and 01.
  std::int32_t value = 0x01020304;
  EXPECT_EQ(put("a"), 0);
  EXPECT_EQ(unit.write(Items().variable(value)), 0);
  unit.rewind();
  EXPECT_EQ(get(1), "a");
  for (int pass = 0; pass < 2; ++pass) {
    value = 0;
    EXPECT_EQ(unit.read(Items().variable(value)), 0);
    EXPECT_EQ(value, 0x01020304);
    EXPECT_EQ(unit.backspace(), 0);
  }
  EXPECT_EQ(closed_file(), bytes("00000001 'a' 00000001  FFFFFFFD 010203 00000003  00000001 04 FFFFFFFF"));
}

// These are too long for the buffer, so their leading words are filled in behind held-back records.
TEST_F(Subrecords, ReadAndBackspacePassOverAllOfThem) {
  constexpr std::int32_t limit = 200000;
  const std::string data = letters(2 * limit + 7);
  open_with_limit(limit, "BUFFERED=YES");
  for (const std::string& record : {"first"s, data, "last"s}) EXPECT_EQ(put(record), 0);
  // Every round begins and ends behind "last", so the first BACKSPACE passes that record and the
  // second all three subrecords of data. The sizes end the read before any data, within the first
  // subrecord, one byte into the second and at the very end.
  for (const std::size_t size : {0, 10, limit + 1, 2 * limit + 7}) {
    EXPECT_EQ(unit.backspace(), 0);
    EXPECT_EQ(unit.backspace(), 0);
    EXPECT_TRUE(get(size) == data.substr(0, size));
    EXPECT_EQ(get(4), "last");
  }
  EXPECT_TRUE(closed_file() == framed("first") + framed(-limit, data.substr(0, limit), limit) +
                                   framed(-limit, data.substr(limit, limit), -limit) +
                                   framed(7, data.substr(2 * limit), -7) + framed("last"));
}

// Connects one unit to each end of a pipe.
class Pipes : public Sandbox {
 protected:
  void connect(const std::string& specifiers, for_stmt_flags flags) {
    int ends[2];
#ifdef _WIN32
    ASSERT_EQ(_pipe(ends, 512, _O_BINARY), 0);
#else
    ASSERT_EQ(pipe(ends), 0);
#endif
    connect(reader, ends[0], specifiers, flags);
    connect(writer, ends[1], specifiers, flags);
  }

  Unit reader{10};
  Unit writer{11};

 private:
  static void connect(Unit& unit, int descriptor, const std::string& specifiers, for_stmt_flags flags) {
    // Static, because the lambda below must capture nothing to convert to a plain function
    // pointer. It is set anew before for_open gets the routine.
    static platform::Handle handle;
    handle = platform::handle_of_descriptor(descriptor);
    for_open_routine* const hand_over = [](auto...) -> std::intptr_t { return handle; };
    Specifiers list("FORM=UNFORMATTED " + specifiers);
    list.items.raw(FOR_TYPE_INTEGER8, FOR_CLASS_ADDRESS, {reinterpret_cast<std::intptr_t>(hand_over)})
        .as(FOR_SPEC_USEROPEN);
    ASSERT_EQ(for_open(&unit.state, unit.number, unit.flags | flags, list.items.codes(), list.items.args()),
              0);
  }
};

TEST_F(Pipes, CarryRecordsOfAnyLengthButDoNotGoBack) {
  const std::pair<const char*, for_stmt_flags> cases[] = {
      {"", 0},
      {"BUFFERED=YES", 0},
      {"RECORDTYPE=SEGMENTED", 0},
      {"RECORDTYPE=STREAM_LF", 0},
      {"RECORDTYPE=FIXED RECL=75000", 0},
      {"", FOR_FLAG_SECOND_LAYOUT},
  };
  // With RECL=75000 a fixed record has 300000 bytes, just enough for the longest of these.
  const std::string records[] = {letters(5), letters(300000), "", letters(70001, 1), letters(9, 2)};
  for (const auto& [specifiers, flags] : cases) {
    SCOPED_TRACE(specifiers);
    connect(specifiers, flags);
    // A pipe usually holds far less than 300000 bytes, so the writer has to wait until the reader
    // takes some. In a single thread the write would never return.
    std::jthread writing([&] {
      for (const std::string& record : records) EXPECT_EQ(writer.write(Items().text(record)), 0);
      EXPECT_EQ(writer.close(), 0);
    });
    for (const std::string& record : records) {
      // The rest of a long record has to be passed over.
      const std::string text(std::min<std::size_t>(record.size(), 200000), '?');
      EXPECT_EQ(reader.read(Items().text(text)), 0);
      EXPECT_TRUE(record.starts_with(text));
    }
    // Once the writer has closed its end, the last read meets the end of the pipe instead of
    // waiting for data.
    writing.join();
    EXPECT_EQ(reader.backspace(), 264);
    EXPECT_NE(reader.read(Items()), 0);
    EXPECT_EQ(reader.close(), 0);
  }
}

}  // namespace
}  // namespace qarnel::testing
