// What only Windows has: share modes, a program's own open routine, the command interpreter.
#include <windows.h>

#include <array>

#include "qarnel/program.h"
#include "support/ending.h"
#include "support/sandbox.h"
#include "support/unit.h"

namespace qarnel::testing {
namespace {

using namespace std::string_literals;
using Windows = Sandbox;

bool opens(const char* name, DWORD access) {
  // The probe shares both reading and writing, so it never objects to the access the unit already
  // holds. A refusal therefore comes from the share mode that the unit's own handle granted.
  HANDLE file =
      CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

TEST_F(Windows, ShareModesReachTheSystem) {
  const struct {
    const char* specifiers;
    bool others_read;
    bool others_write;
  } cases[] = {{"", true, false},
               {"SHARED", true, true},
               {"NOSHARED", false, false},
               {"SHARE=COMPAT", true, true},
               {"SHARE=DENYRD", false, true},
               {"SHARED SHARE=DENYWR", true, false}};
  // In the last case SHARED alone would let others write, but the SHARE=DENYWR after it decides,
  // so only reading gets through. Each pass closes the unit, or its handle would still govern the
  // next case.
  for (const auto& [specifiers, others_read, others_write] : cases) {
    Unit unit(10);
    ASSERT_EQ(unit.open(specifiers), 0);
    EXPECT_EQ(opens("fort.10", GENERIC_READ), others_read) << specifiers;
    EXPECT_EQ(opens("fort.10", GENERIC_WRITE), others_write) << specifiers;
    ASSERT_EQ(unit.close(), 0);
  }
}

TEST_F(Windows, WithoutAConsoleOnlyStandardOutputIsDroppedInSilence) {
  // This runs in the child process of a death test, so clearing the standard handles leaves the
  // test program's own alone. Exit code 0 needs both statuses to match, 0 for the print unit and
  // 38 for unit 0; anything else ends in 1.
  const auto run = [] {
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, nullptr);
    if (Unit(FOR_UNIT_PRINT).write_list(Items()) == 0 && Unit(0).write_list(Items()) == 38)
      for_stop("end", 3);
    std::_Exit(1);
  };
  EXPECT_EXIT(run(), exits_with(0), "");
}

TEST_F(Windows, AFileThatAnotherWritesOpensForReadingUnlessMoreWasAskedFor) {
  Unit writer(10), reader(11);
  ASSERT_EQ(writer.open("FILE=data"), 0);
  EXPECT_EQ(reader.open("FILE=data ACTION=READWRITE"), 30);
  ASSERT_EQ(reader.open("FILE=DATA"), 0);
  EXPECT_EQ(reader.write("(A)", Items().text("no")), 47);

  // The reader brings out the record that the writer has left waiting, if they name the file alike.
  ASSERT_EQ(reader.close(), 0);
  ASSERT_EQ(reader.open("FILE=data"), 0);
  // With this flag the write takes its first text, NO, as the ADVANCE setting. Only "yes" is data,
  // and its record stays unfinished and held back until the reader asks for it.
  writer.flags |= FOR_FLAG_ADVANCE;
  ASSERT_EQ(writer.write("(A)", Items().text("NO").text("yes")), 0);
  std::string text = "...";
  EXPECT_EQ(reader.read("(A)", Items().text(text)), 0);
  EXPECT_EQ(text, "yes");
}

int open_with(for_open_routine* routine, std::string_view words) {
  Specifiers list(words);
  // The routine travels as an address held in an 8-byte integer, tagged as the USEROPEN item.
  // FOR_FLAG_ERR makes a failed open come back as a status that the tests can compare.
  list.items.raw(FOR_TYPE_INTEGER8, FOR_CLASS_ADDRESS, {reinterpret_cast<std::intptr_t>(routine)})
      .as(FOR_SPEC_USEROPEN);
  for_io_state state;
  return for_open(&state, 10, FOR_FLAG_ERR, list.items.codes(), list.items.args());
}

TEST_F(Windows, AProgramsOwnRoutineOpensTheFile) {
  // Static, so that the lambda needs no capture and still converts to a plain function pointer.
  static std::uint32_t seen_flags;
  const auto elsewhere = [](const char* name, uint32_t* access, uint32_t* share, uint64_t*,
                            uint32_t* disposition, uint32_t* flags, uint64_t*, int32_t* unit,
                            int32_t length) {
    EXPECT_THAT(std::string(name, length), ::testing::EndsWith("\\fort.10"));
    EXPECT_EQ(*unit, 10);
    seen_flags = *flags;
    return reinterpret_cast<intptr_t>(
        CreateFileA("elsewhere", *access, *share, nullptr, *disposition, *flags, nullptr));
  };
  Unit unit(10);
  ASSERT_EQ(open_with(elsewhere, "ACCESS=DIRECT RECL=1"), 0);
  EXPECT_EQ(seen_flags, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS);
  ASSERT_EQ(unit.write_at(2, Items().text("abcd")), 0);
  ASSERT_EQ(unit.close(), 0);
  // RECL=1 gives records of 4 bytes here, so writing record 2 leaves 4 zero bytes before "abcd".
  // The s suffix keeps the string from ending at the first zero.
  EXPECT_EQ(read_file("elsewhere"), "\0\0\0\0abcd"s);

  // The list of units that go without the hint, as unit 10 reads it.
  const std::pair<const char*, bool> lists[] = {{" 3,9-12", false}, {"+10", false},     {"-10", false},
                                                {"3,,10x", false},  {"3 10", true},     {"10-", true},
                                                {"12-9", true},     {"11,9--10", true}, {"", true}};
  // A listed 10 drops the hint, alone or inside a range such as 9-12. An open range like 10- or a
  // reversed one like 12-9 does not cover unit 10, so the hint stays.
  for (const auto& [list, hinted] : lists) {
    set_env("FOR_DO_NOT_CASHE_DIRECT_FILE", list);
    ASSERT_EQ(open_with(elsewhere, "ACCESS=DIRECT RECL=1"), 0);
    EXPECT_EQ(seen_flags, FILE_ATTRIBUTE_NORMAL | (hinted ? FILE_FLAG_RANDOM_ACCESS : 0)) << list;
    ASSERT_EQ(unit.close(), 0);
  }
}

TEST_F(Windows, AWriteProtectedFileOpensForReading) {
  write_file("fort.10", "a\r\n");
  const auto refuse = [](auto...) -> intptr_t {
    // The return value says only that the open failed; the reason travels in the thread's last
    // error.
    SetLastError(ERROR_WRITE_PROTECT);
    return -1;
  };
  EXPECT_EQ(open_with(refuse, "ACTION=READWRITE"), 9);
  // The routine never yields a handle, so status 0 means the file was opened without it, for
  // reading only. Hence the write and the deletion below are refused.
  ASSERT_EQ(open_with(refuse, ""), 0);
  Unit unit(10);
  EXPECT_EQ(unit.write("(A)", Items().text("b")), 47);
  EXPECT_EQ(unit.close("DISPOSE=DELETE"), 46);
}

// No disk can be filled here. A pipe that takes nothing until its reader makes room refuses writes alike.
TEST_F(Windows, HeldRecordsWaitForRoom) {
  static HANDLE reader, writer;
  const auto into_pipe = [](auto...) -> intptr_t {
    const char* const name = R"(\\.\pipe\held)";
    // The reading end must exist before CreateFileA can connect the writing end to it.
    reader = CreateNamedPipeA(name, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
    writer = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Without PIPE_NOWAIT a write to the full pipe would block forever, as the same thread does
    // the reading.
    DWORD mode = PIPE_NOWAIT;
    SetNamedPipeHandleState(writer, &mode, nullptr, nullptr);
    return reinterpret_cast<intptr_t>(writer);
  };
  const auto take = [](std::size_t size) {
    std::string bytes(size, '?');
    DWORD count = 0;
    // One read may return fewer bytes than asked for, so the loop goes on until all have come.
    // After a failed read the remaining question marks make the comparison fail.
    for (std::size_t got = 0; got < size; got += count) {
      if (!ReadFile(reader, &bytes[got], static_cast<DWORD>(size - got), &count, nullptr)) break;
    }
    return bytes;
  };
  ASSERT_EQ(open_with(into_pipe, "BUFFERED=YES BLOCKSIZE=512"), 0);
  Unit unit(10);
  const std::string filler(256, 'f');
  std::size_t filled = 0;
  // Stuffs the pipe until a write takes no bytes at all, counting what went in so that exactly
  // this much can be drained later.
  for (DWORD count = 1; count != 0; filled += count) WriteFile(writer, filler.data(), 256, &count, nullptr);

  std::string records;
  int refused = 0;
  // Each record takes 18 bytes with its line end, so 28 fill 504 of the 512 in a block and the
  // loop soon has to pass a block on. All 100 come to 1800 bytes, which fit the pipe once the
  // filler is gone.
  for (int n = 1; n <= 100; ++n) {
    const std::string text(16, static_cast<char>('a' + n % 26));
    const int status = unit.write("(A)", Items().text(text));
    if (status != 0) {
      ++refused;
      // Braced initializers run from left to right, so each operation meets the still full pipe in
      // this order. The text joins the expected records just once, so a refused write that left a
      // copy behind would show at the end.
      EXPECT_THAT((std::array{status, unit.flush(), unit.rewind(), unit.backspace(), unit.endfile(),
                              unit.write("(A)", Items().text(text))}),
                  ::testing::Each(38));
      EXPECT_EQ(take(filled), std::string(filled, 'f'));
      EXPECT_EQ(unit.write("(A)", Items().text(text)), 0);
    }
    records += text + "\r\n";
  }
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(unit.close(), 0);
  // Bytes already in the pipe stay readable after the writing end is closed.
  EXPECT_EQ(take(records.size()), records);
  CloseHandle(reader);
}

TEST_F(Windows, SubmitRunsABatchFileButNoNameThatWouldExpand) {
  Unit unit(10);
  ASSERT_EQ(unit.open("FILE=%OS%.bat"), 0);
  // The command interpreter would replace %OS% with a variable's value, so the job is refused and
  // the file stays despite DELETE.
  EXPECT_EQ(unit.close("DISPOSE=SUBMIT/DELETE"), 28);
  EXPECT_TRUE(file_exists("%OS%.bat"));

  ASSERT_EQ(unit.open("FILE=job.bat"), 0);
  ASSERT_EQ(unit.write("(A)", Items().text("@echo done>result")), 0);
  ASSERT_EQ(unit.close("DISPOSE=SUBMIT/DELETE"), 0);
  // The batch file runs on its own after close returns. Its removal marks the end of the job,
  // awaited for about 30 seconds at most (3000 times 10 ms) before the result is read.
  for (int tries = 0; file_exists("job.bat") && tries < 3000; ++tries) Sleep(10);
  EXPECT_EQ(read_file("result"), "done\r\n");
  EXPECT_FALSE(file_exists("job.bat"));
}

}  // namespace
}  // namespace qarnel::testing
