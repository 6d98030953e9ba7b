// The exception filter and the traceback, on made-up exceptions and on real ones.
#include <windows.h>

#include <cfloat>
#include <csignal>

#include "qarnel/diagnostics.h"
#include "qarnel/exceptions.h"
#include "qarnel/integers.h"
#include "qarnel/program.h"
#include "support/ending.h"
#include "support/sandbox.h"
#include "support/unit.h"

// A routine as the compiler would emit it, with a name of 300 bytes and a record in ".trace". It calls its
// argument from line 42.
extern "C" void traced_routine(void (*callee)());
asm(R"(
  .text
  .seh_proc traced_routine
traced_routine:
  subq $40, %rsp
  .seh_stackalloc 40
  .seh_endprologue
  call *%rcx
  addq $40, %rsp
  ret
  .seh_endproc

  .section .trace, "dr"
1:.byte 10, 2, 0, 0
  .long 2f - 1b
  .quad traced_routine
  .long 1, 11
  .short 0, 16
  .ascii "C:\\src\\solve.f90"
  .byte 12, 0
  .short 300
  .quad traced_routine
  .fill 300, 1, 'R'
  .byte 4, 40, 0x83, 0x81, 0x84
2:
  .text
)");

namespace qarnel::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class Exceptions : public Sandbox {
 protected:
  Exceptions() {
    set_env("FOR_DIAGNOSTIC_LOG_FILE", "log");
    set_env("FOR_DISABLE_DIAGNOSTIC_DISPLAY", "1");
  }

  // What was reported since the last call.
  static std::string reported() {
    const std::string text = read_file("log");
    DeleteFileA("log");
    return text;
  }

  int filter(DWORD code, int trap = 0) {
    EXCEPTION_RECORD record = {code, 0, nullptr, nullptr, 1, {static_cast<ULONG_PTR>(trap)}};
    CONTEXT context;
    RtlCaptureContext(&context);
    EXCEPTION_POINTERS pointers = {&record, &context};
    signal_ = -1;
    return for__nt_signal_handler(0, &pointers, 0, &signal_, &handler_);
  }

  std::int32_t signal_;
  for_signal_handler handler_;
};

// Runs the body under the filter, as a compiled main program does.
void run_program(void (*body)()) {
  SetUnhandledExceptionFilter([](EXCEPTION_POINTERS* exception) -> LONG {
    const int verdict = for__nt_signal_handler(0, exception, 0, nullptr, nullptr);
    if (verdict == EXCEPTION_EXECUTE_HANDLER) std::exit(for_rtl_finish_());
    return verdict;
  });
  traced_routine(body);
  std::exit(for_rtl_finish_());
}

void set_traps(std::uint32_t word) { for_set_fpe_(&word); }
void violate() { *static_cast<volatile int*>(nullptr) = 1; }

const std::string heading =
    "Image              PC                Routine            Line        Source             \r\n";
const std::string traced_row = "  RRRRRRRRRRRRRRRRR          42  solve.f90\r\n";

TEST_F(Exceptions, EachCodeHasItsMessageAndSignal) {
  set_env("FOR_DISABLE_STACK_TRACE", "1");
  // With a debugger, even a severe report returns.
  set_env("FOR__IS_DEBUGGER_PRESENT", "1");
  const struct {
    DWORD code;
    int trap, signal;
    const char* text;
  } cases[] = {
      {0xC0000090, 0, SIGFPE, "error (65): floating invalid"},
      {0x80000002, 0, -1, "(158)"},
      {0x80000004, 0, -1, "(160)"},
      {0xC0000005, 0, SIGSEGV, "(157)"},
      {0xC000001D, 0, SIGILL, "(168)"},
      {0xC000008D, 0, SIGFPE, "(162)"},
      {0xC0000094, 0, -1, "(164)"},
      {0xC00000FD, 0, -1, "(170)"},
      {0xE06D7363, 0, -1, "(172): Program Exception - exception code = 0x7363 (29539)"},
      {0xAA, -1, -1, "(70)"},
      {0xAA, -3, SIGFPE, "(72)"},
      {0xAA, -7, SIGFPE, "(140)"},
      {0xAA, -8, -1, "(141)"},
      {0xAA, -17, -1, "(150)"},
      {0xAA, -18, -1, "(154)"},
      {0xAA, -49, -1, "(155): array index out of bounds for index 31"},
      {0xAA, -50, -1, "(156): GENTRAP code = 0xffffffce (-50)"},
      {0xAA, 0, -1, "(156)"},
  };
  for (const auto& [code, trap, signal, text] : cases) {
    EXPECT_EQ(filter(code, trap), EXCEPTION_CONTINUE_SEARCH) << text;
    EXPECT_EQ(signal_, signal) << text;
    EXPECT_THAT(reported(), HasSubstr(text));
  }

  // Breakpoints are the debugger's, and so are floating-point traps once it has had an exception.
  EXPECT_EQ(filter(EXCEPTION_BREAKPOINT), EXCEPTION_EXECUTE_HANDLER);
  EXPECT_EQ(filter(EXCEPTION_FLT_OVERFLOW), EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(reported(), "");
  // The end of the run-time stops the tracing of reports for the rest of the process.
  EXPECT_EXIT(std::exit(for_rtl_finish_()), exits_with(72), "");
}

TEST_F(Exceptions, TheProgramCanKeepThemForItself) {
  std::signal(SIGSEGV, std::_Exit);
  EXPECT_EQ(filter(EXCEPTION_ACCESS_VIOLATION), EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(std::pair(signal_, handler_), std::pair(SIGSEGV, &std::_Exit));
  EXPECT_EQ(std::signal(SIGSEGV, SIG_DFL), &std::_Exit);

  set_env("FOR_IGNORE_EXCEPTIONS", "T");
  EXPECT_EQ(filter(EXCEPTION_ACCESS_VIOLATION), EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(std::pair(signal_, handler_), std::pair(0, SIG_DFL));
  EXPECT_EQ(reported(), "");
}

extern "C" int _XcptFilter(unsigned long code, EXCEPTION_POINTERS* exception);

TEST_F(Exceptions, ASignalHandlerLearnsOfItsException) {
  static void* seen;
  for__signal(SIGSEGV, [](int) { seen = GETEXCEPTIONPTRSQQ(); });
  EXCEPTION_RECORD record = {EXCEPTION_ACCESS_VIOLATION, 0, nullptr, nullptr, 0, {}};
  EXCEPTION_POINTERS pointers = {&record, nullptr};
  _XcptFilter(record.ExceptionCode, &pointers);
  EXPECT_EQ(seen, &pointers);

  for__signal(SIGSEGV, [](int) { seen = GETEXCEPTIONPTRSQQ(); });
  EXPECT_EQ(for__raise(SIGSEGV), 0);
  EXPECT_EQ(seen, nullptr);
}

TEST_F(Exceptions, AnAccessViolationIsTracedFromItsInstruction) {
  EXPECT_EXIT(run_program(violate), exits_with(157), "");
  const std::string text = reported();
  const std::string start = "forrtl: severe (157): Program Exception - access violation\r\n" + heading;
  EXPECT_THAT(text, AllOf(StartsWith(start + "core_windows_test  0"), Not(HasSubstr("abnormally"))));
  constexpr std::size_t address_end = 35;
  EXPECT_THAT(text.substr(start.size() + address_end),
              StartsWith("  Unknown               Unknown  Unknown\r\n"));
  EXPECT_THAT(text.substr(text.find('\n', start.size()) + 1 + address_end), StartsWith(traced_row));
}

TEST_F(Exceptions, TheVerboseTracebackShowsRegistersAndFrames) {
  for (const char* name : {"FOR_ENABLE_VERBOSE_STACK_TRACE", "TBK_ENABLE_VERBOSE_STACK_TRACE"}) {
    set_env(name, "1");
    EXPECT_EXIT(run_program(violate), exits_with(157), "");
    set_env(name, nullptr);
    EXPECT_THAT(
        reported(),
        AllOf(HasSubstr("\r\nHex Dump Of Exception Record Context Information:\r\n\r\nException Context:"),
              HasSubstr("CS:  00000033  EIP:  0"), HasSubstr("R15:"), HasSubstr("Xmm15:"),
              HasSubstr("stack dump follows:\r\n\r\n--------- Frame # 0 ---"),
              HasSubstr(" " + std::string(259, 'R') + "\r\n"), HasSubstr("C:\\src\\solve.f90")))
        << name;
  }
}

TEST_F(Exceptions, AFloatingTrapLeavesItsNumberAsTheStatus) {
  const auto divide = [] {
    set_traps(FOR_FPE_TRAP_DIVIDE_BY_ZERO);
    volatile double x = 0;
    x = 1 / x;
  };
  EXPECT_EXIT(run_program(divide), exits_with(73), "");
  EXPECT_THAT(reported(), AllOf(StartsWith("forrtl: error (73): floating divide by zero\r\n" + heading),
                                HasSubstr(traced_row)));
}

TEST_F(Exceptions, ModByZeroIsADivisionByZero) {
  const auto mod = [] {
    const int32_t seven = 7, zero = 0;
    i_mod(&seven, &zero);
  };
  EXPECT_EXIT(run_program(mod), exits_with(164), "");
}

TEST_F(Exceptions, UnderflowsAreCountedAndSurvived) {
  set_env("FOR_DISABLE_STACK_TRACE", "1");
  const auto underflow = [] {
    set_traps(for_enable_underflow());
    volatile double tiny = DBL_MIN;
    for (int i = 0; i < 4; ++i)
      if (tiny / 3 <= 0) std::exit(1);
    volatile long double x87 = LDBL_MIN;
    tiny = x87;
    asm volatile("fwait");
  };
  EXPECT_EXIT(run_program(underflow), exits_with(0), "");
  EXPECT_EQ(reported(),
            "forrtl: error (74): floating underflow\r\nforrtl: error (74): floating underflow\r\n"
            "forrtl: info (300): 5 floating underflow traps\r\n");
}

// Wine cannot deliver a real overflow, so this one is made up, as near to the end of the stack.
void overflow() {
  static EXCEPTION_RECORD record = {EXCEPTION_STACK_OVERFLOW, 0, nullptr, nullptr, 0, {}};
  static CONTEXT context;
  static EXCEPTION_POINTERS pointers = {&record, &context};
  constexpr std::uintptr_t room = 4 * 4096;  // two of these pages are guards
  MEMORY_BASIC_INFORMATION stack = {};
  VirtualQuery(&stack, &stack, sizeof stack);
  RtlCaptureContext(&context);
  const auto left = reinterpret_cast<char*>(&stack) - static_cast<char*>(stack.AllocationBase);
  *static_cast<volatile char*>(alloca(left - room)) = 0;
  for__nt_signal_handler(0, &pointers, 0, nullptr, nullptr);
}

TEST_F(Exceptions, AStackOverflowIsTracedAndLosesNoRecord) {
  const auto run = [] {
    Unit(10).open("FILE=data FORM=BINARY BUFFERED=YES");
    Unit(10).write(Items().text("held"));
    run_program(overflow);
  };
  EXPECT_EXIT(run(), exits_with(170), "");
  EXPECT_THAT(reported(),
              AllOf(StartsWith("forrtl: severe (170): Program Exception - stack overflow\r\n" + heading),
                    HasSubstr(traced_row)));
  EXPECT_EQ(read_file("data"), "held");
}

TEST_F(Exceptions, ABreakThatNoDebuggerTakesEndsTheProgram) {
  set_env("FOR_DISABLE_STACK_TRACE", "1");
  set_env("FOR_DEBUGGER_IS_PRESENT", "1");
  EXPECT_EXIT(run_program([] { for__rtc_uninit_use("X"); }), exits_with(159), "");
}

TEST_F(Exceptions, OnlySomeReportsAreTraced) {
  for (const auto& [kind, traced] : {std::pair(2, false), {3, true}, {5, true}}) {
    for_emit_diagnostic(kind << 26, "text", 4);
    EXPECT_EQ(reported().find(heading) != std::string::npos, traced) << kind;
  }
}

TEST_F(Exceptions, TracebackqqWorksAfterTheEndAndSurvivesABadContext) {
  static constexpr std::int32_t go_on = -1;
  for_rtl_finish_();
  traced_routine([] { TRACEBACKQQ(std::string(20000, 't').data(), &go_on, nullptr, nullptr, 20000); });
  EXPECT_THAT(reported(), AllOf(HasSubstr("tt\r\n" + heading + "libqarnel"), HasSubstr(traced_row)));

  EXCEPTION_POINTERS pointers = {nullptr, reinterpret_cast<CONTEXT*>(16)};
  void* exception = &pointers;
  TRACEBACKQQ(nullptr, &go_on, nullptr, &exception, 0);
  EXPECT_EQ(reported(), "\r\nStack trace terminated abnormally.\r\n");
  TRACEBACKQQ(nullptr, &go_on, nullptr, nullptr, 0);
  EXPECT_THAT(reported(), StartsWith(heading));
}

}  // namespace
}  // namespace qarnel::testing
