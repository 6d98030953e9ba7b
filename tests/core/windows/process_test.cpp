// The DLL among the other parts of a process: command line, catalog, other libraries, console and desktop.
#include <windows.h>

#include <csignal>
#include <cstring>
#include <thread>

#include "qarnel/asynchronous.h"
#include "qarnel/diagnostics.h"
#include "qarnel/memory.h"
#include "support/ending.h"
#include "support/sandbox.h"
#include "support/unit.h"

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

// Standard error goes to the file "stderr".
HANDLE start(const fs::path& program, std::string command_line, DWORD flags = 0) {
  SetEnvironmentVariableA("PATH", bin().string().c_str());
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  STARTUPINFOA setup = {};
  setup.cb = sizeof setup;
  setup.dwFlags = STARTF_USESTDHANDLES;
  setup.hStdError = CreateFileA("stderr", GENERIC_WRITE, 0, &inherited, CREATE_ALWAYS, 0, nullptr);
  PROCESS_INFORMATION child = {};
  EXPECT_TRUE(CreateProcessA(program.string().c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                             nullptr, nullptr, &setup, &child));
  CloseHandle(setup.hStdError);
  return child.hProcess;
}

// The exit status, and the bytes of standard error.
std::pair<DWORD, std::string> run(const fs::path& program, const std::string& command_line) {
  HANDLE child = start(program, command_line);
  WaitForSingleObject(child, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(child, &status);
  return {status, read_file("stderr")};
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

  // A library that lies elsewhere than its program finds the catalog beside itself, and lets go of it
  // when it is unloaded.
  HMODULE library = load_copy();
  char text[30];
  entry<decltype(for_errmsg)>(library, "for_errmsg")(63, text, sizeof text, 6, "f");
  EXPECT_EQ(std::string_view(text, sizeof text), "Einheit 6, Datei f: Umwandlung");
  FreeLibrary(library);
  fs::remove(locale + "/qarnel_msg.dll");
  EXPECT_TRUE(RemoveDirectoryA(locale.c_str()));
}

TEST_F(Process, StartsAndEndsTheCoarrayLibraryOnce) {
  const std::string lines =
      "forrtl: info (14): SOURCE length 3 does not equal variable length 4\r\nfinalized\r\n";
  EXPECT_THAT(run(fixture("console_subject.exe"), "p coarrays"), Pair(0, lines));
  // Its finalization ends the program from within the exit handler, which runs again.
  set_env("ZUNO_ENDING", "exit");
  EXPECT_THAT(run(fixture("console_subject.exe"), "p coarrays"), Pair(3, lines));
  set_env("ZUNO_ENDING", "41");
  EXPECT_THAT(run(fixture("console_subject.exe"), "p coarrays"),
              Pair(41, lines + "forrtl: severe (41): insufficient virtual memory\r\n"));
  set_env("ZUNO_ENDING", nullptr);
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

TEST_F(Process, ErrorsBreakIntoItsDebuggerAndASevereOneThenEnds) {
  set_env("FOR_DISABLE_DIAGNOSTIC_DISPLAY", "1");
  start(fixture("console_subject.exe"), "p error", DEBUG_ONLY_THIS_PROCESS);
  int breakpoints = 0;
  DEBUG_EVENT event = {};
  while (event.dwDebugEventCode != EXIT_PROCESS_DEBUG_EVENT && WaitForDebugEvent(&event, INFINITE)) {
    breakpoints += event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                   event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT;
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
  }
  // The first is the loader's, then one for the error and one for the severe error; none for the warning.
  EXPECT_EQ(breakpoints, 3);
  EXPECT_EQ(event.u.ExitProcess.dwExitCode, 193u);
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

TEST_F(Process, AConsoleEventNeitherBlamesNorCutsOffAWriter) {
  set_env("FOR_PRINT", "data");
  const auto run = [](std::int32_t number) {
    Unit unit(number);
    unit.flags = 0;
    if (number >= 0) unit.open("FILE=data");
    unit.write("(A)", Items().text("first"));
    std::atexit([] { Sleep(50); });
    std::thread(send, CTRL_BREAK_EVENT).detach();
    for (;;) unit.write("(A)", Items().text("more"));
  };
  for (const std::int32_t number : {10, +FOR_UNIT_PRINT}) {
    EXPECT_EXIT(run(number), exits_with(1),
                prints("forrtl: error (200): program aborting due to control-BREAK event\n"));
    EXPECT_THAT(read_file("data"), StartsWith("first\r\n")) << number;
  }
}

TEST_F(Process, UnloadingAwaitsTheWorkersAndWritesHeldRecords) {
  static const HMODULE library = load_copy();
  static const HANDLE unloaded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  for_io_state state{};
  Specifiers list("FILE=data FORM=BINARY BUFFERED=YES ASYNCHRONOUS=YES");
  entry<decltype(for_open)>(library, "for_open")(&state, 10, 0, list.items.codes(), list.items.args());
  const auto transfer = [](for_request_word*) {
    const int status =
        Unit(10).transfer(entry<decltype(for_write_seq)>(library, "for_write_seq"), Items().text("held"));
    WaitForSingleObject(unloaded, INFINITE);
    return status;
  };
  ASSERT_EQ(entry<decltype(for_asynchronous)>(library, "for_asynchronous")(transfer, 10, nullptr, nullptr, 0),
            0);

  FreeLibrary(library);
  SetEvent(unloaded);
  while (GetModuleHandleA("copy.dll")) Sleep(1);
  EXPECT_EQ(read_file("data"), "held");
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

  const auto print = [&] {
    SetStdHandle(STD_OUTPUT_HANDLE, CreateFileA("NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    std::exit(Unit(6).formatted(entry<decltype(for_write_seq_fmt)>(library, "for_write_seq_fmt"), "(A)",
                                Items().text("host")));
  };
  EXPECT_EXIT(print(), exits_with(0), prints("host\n"));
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
