// The DLL among the other parts of a process: command line, catalog, other libraries, console and desktop.
#include <windows.h>

#include <csignal>
#include <cstring>

#include "qarnel/memory.h"
#include "support/ending.h"
#include "support/sandbox.h"

namespace qarnel::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Pair;
using ::testing::StartsWith;

fs::path bin() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, sizeof path);
  return fs::path(path).parent_path();
}

fs::path fixture(const char* name) { return bin() / "fixtures" / name; }

// The exit status, and the bytes of standard error.
std::pair<DWORD, std::string> run(const fs::path& program, std::string command_line) {
  SetEnvironmentVariableA("PATH", bin().string().c_str());
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  STARTUPINFOA start = {};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdError = CreateFileA("stderr", GENERIC_WRITE, 0, &inherited, CREATE_ALWAYS, 0, nullptr);
  PROCESS_INFORMATION child = {};
  EXPECT_TRUE(CreateProcessA(program.string().c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                             nullptr, nullptr, &start, &child));
  CloseHandle(start.hStdError);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  return {status, read_file("stderr")};
}

class Process : public Sandbox {
 protected:
  Process() { set_env("FOR_DISABLE_STACK_TRACE", "1"); }
};

TEST_F(Process, SeesItsArguments) {
  EXPECT_THAT(run(fixture("console_subject.exe"), R"(p arguments  bb "c d\"e)"),
              Pair(0,
                   "4 3|     -1 -1      0 1|bb   2 2 bb   2 0|c d\\ 5 5 c d\\ 5 -1|     -1 -1      0 1"
                   "|p arguments  bb \"c d\\\"e                 |"));
}

TEST_F(Process, UsesOnlyTheCatalogBesideItAndOnlyMatchingTexts) {
  const std::string locale = std::to_string(GetThreadLocale());
  fs::create_directory(locale);
  fs::copy_file(fixture("qarnel_msg.dll"), locale + "/qarnel_msg.dll");
  EXPECT_THAT(run(fixture("console_subject.exe"), "p messages"),
              Pair(0, StartsWith("output conversion error")));

  fs::copy_file(fixture("console_subject.exe"), "console_subject.exe");
  EXPECT_THAT(run("console_subject.exe", "p messages"),
              Pair(0,
                   "Einheit 6, Datei f: Umwandlung          |file not found, unit 6, file f          |"
                   "end-of-file during read, unit 6, file f |"
                   "Hinweis (401): before\r\nforrtl: info (401): after\r\n"));
}

TEST_F(Process, StartsAndEndsTheCoarrayLibrary) {
  EXPECT_THAT(
      run(fixture("console_subject.exe"), "p coarrays"),
      Pair(0, "forrtl: info (14): SOURCE length 3 does not equal variable length 4\r\nfinalized\r\n"));
}

TEST_F(Process, OnlyAGuiProgramGetsABox) {
  const std::string line =
      "forrtl: severe (193): Run-Time Check Failure. The variable 'X' is being used without being defined\r";
  EXPECT_THAT(run(fixture("console_subject.exe"), "p box"), Pair(193, line + "\n"));
  EXPECT_THAT(run(fixture("gui_subject.exe"), "p box"),
              Pair(193, "[Velmo(r) Tessel Fortran run-time error |" + line + "\r\n|12010]"));
}

TEST_F(Process, StopShowsABoxWhenItHasNowhereToWrite) {
  EXPECT_THAT(run(fixture("gui_subject.exe"), "p stop"), Pair(0, "[STOP message|text|12010]"));
  EXPECT_THAT(run(fixture("gui_subject.exe"), "p abort"), Pair(134, "[ABORT|text|12010]"));
}

template <class Function>
Function* entry(HMODULE module, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Does what the system does for a console event, on this thread.
void send(DWORD event) { entry<DWORD(DWORD_PTR)>(GetModuleHandleA("kernelbase.dll"), "CtrlRoutine")(event); }

// A second instance, which can be loaded late and unloaded.
HMODULE load_copy() {
  CopyFileA((bin() / "libqarnelmd.dll").string().c_str(), "copy.dll", FALSE);
  return LoadLibraryA(".\\copy.dll");
}

TEST_F(Process, ConsoleEventsEndItUnlessItHandlesThem) {
  const auto aborting = [](std::string name) {
    return prints("forrtl: error (200): program aborting due to " + name + " event\n");
  };
  SetConsoleCtrlHandler(nullptr, FALSE);
  EXPECT_EXIT(send(CTRL_C_EVENT), exits_with(0), aborting("control-C"));
  EXPECT_EXIT(send(CTRL_CLOSE_EVENT), exits_with(2), aborting("window-CLOSE"));
  EXPECT_EXIT((FreeLibrary(load_copy()), send(CTRL_BREAK_EVENT)), exits_with(1), aborting("control-BREAK"));
  EXPECT_EXIT((std::signal(SIGINT, std::_Exit), load_copy(), send(CTRL_C_EVENT)), exits_with(SIGINT),
              prints(""));
}

TEST_F(Process, TheHostRunTimeIsBoundAtLoad) {
  using Signal = std::intptr_t(int, std::intptr_t);
  EXPECT_EQ(entry<Signal>(GetModuleHandleA("libqarnelmd.dll"), "for__signal")(SIGTERM, 1), 0);

  ASSERT_TRUE(LoadLibraryA(fixture("msvcr70d.dll").string().c_str()));
  set_env("FOR_NOERROR_DIALOGS", "T");
  HMODULE library = load_copy();
  EXPECT_EQ(GetErrorMode(), 0x8003u);
  EXPECT_STREQ(entry<const char*(int, const char*)>(library, "for__setlocale")(1, "C"), "host");
  EXPECT_EQ(entry<Signal>(library, "for__signal")(SIGINT, 1), SIGINT + 1);
  EXPECT_EQ(std::signal(SIGINT, SIG_DFL), SIG_IGN);
}

DWORD state_of(void* address) {
  MEMORY_BASIC_INFORMATION region;
  VirtualQuery(address, &region, sizeof region);
  return region.State;
}

TEST_F(Process, BigBlocksGoBackToTheSystemAndAlignedOnesToTheHeap) {
  void* block;
  ASSERT_EQ(for_allocate(16 << 20, &block, 0), 0);
  for_deallocate(block, 0);
  EXPECT_EQ(state_of(block), MEM_FREE);

  // Every other one lies where a big block could.
  void* small[16];
  for (void*& each : small) for_allocate(100, &each, 15 << FOR_ALLOC_ALIGNMENT_SHIFT);
  for (void* each : small) {
    std::memset(each, 0, 100);
    for_deallocate(each, 0);
  }
  EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
}

TEST_F(Process, ASharedBlockCanBeMappedByItsName) {
  const auto allocate = [] {
    void* block;
    std::srand(1);
    for_allocate(100, &block, FOR_ALLOC_SHARED);
    return static_cast<char*>(block);
  };
  char *shared = allocate(), *fallback = allocate();
  std::strcpy(shared, "shared");
  std::strcpy(fallback, "private");

  std::string name = "{01160913-0000-0000-";
  for (int i = -8; i < 0; ++i) {
    char digits[4];
    std::snprintf(digits, sizeof digits, i == -7 ? "%02X-" : "%02X", shared[i] & 0xFF);
    name += digits;
  }
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, (name + "}").c_str());
  ASSERT_TRUE(mapping) << name;
  EXPECT_STREQ(static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) + 16, "shared");
  for_deallocate(fallback, FOR_ALLOC_SHARED);
  for_deallocate(shared, FOR_ALLOC_SHARED);
  EXPECT_EQ(state_of(shared), MEM_FREE);
}

}  // namespace
}  // namespace qarnel::testing
