#include "libfor/core/exception_filter.h"

#include <atomic>
#include <csignal>

#include "libfor/core/environment.h"
#include "libfor/core/fpe.h"
#include "libfor/core/report.h"
#include "platform/crt.h"
#include "platform/exception.h"

namespace qarnel {
namespace {

enum Verdict : std::int32_t { resume = -1, pass_on = 0, handle = 1 };

// What an exception means: its error, and the C signal that stands for it, if any.
struct Meaning {
  Error error;
  int signal = 0;
  // For the messages that have conversions.
  std::int32_t detail = 0;
};

// By the low 16 bits of the exception code.
constexpr struct {
  std::uint16_t code;
  Meaning meaning;
} exceptions[] = {
    {0x0002, {Error::misalignment}},
    {0x0003, {Error::breakpoint}},
    {0x0004, {Error::single_step}},
    {0x0005, {Error::access_violation, SIGSEGV}},
    {0x0006, {Error::in_page}},
    {0x001D, {Error::illegal_instruction, SIGILL}},
    {0x0025, {Error::noncontinuable}},
    {0x0026, {Error::invalid_disposition}},
    {0x008C, {Error::bounds_exceeded}},
    {0x008D, {Error::denormal_operand, SIGFPE}},
    {0x008E, {Error::float_divide_by_zero, SIGFPE}},
    {0x008F, {Error::float_inexact, SIGFPE}},
    {0x0090, {Error::float_invalid, SIGFPE}},
    {0x0091, {Error::float_overflow, SIGFPE}},
    {0x0092, {Error::float_stack_check}},
    {0x0093, {Error::float_underflow, SIGFPE}},
    {0x0094, {Error::divide_exception}},
    {0x0095, {Error::overflow_exception}},
    {0x0096, {Error::privileged_instruction}},
    {0x00FD, {Error::stack_overflow}},
    {0x02B4, {Error::float_invalid, SIGFPE}},
    {0x02B5, {Error::float_invalid, SIGFPE}},
};

// Compiled code raises this one itself, with a trap code as its parameter.
constexpr std::uint16_t software_trap = 0x00AA;

// Trap codes run from -1 downwards: these, then the numbered checks, then the subscripts.
constexpr Meaning arithmetic_traps[] = {
    {Error::integer_overflow},        {Error::integer_divide_by_zero},
    {Error::float_overflow, SIGFPE},  {Error::float_divide_by_zero, SIGFPE},
    {Error::float_underflow, SIGFPE}, {Error::float_invalid, SIGFPE},
    {Error::float_inexact, SIGFPE},
};
constexpr std::int32_t first_check_trap = -8, bounds_trap = -18, last_subscript_trap = -49;

std::atomic<std::int32_t> exit_status;

// Once a debugger has been passed an exception, it shows the floating-point traps in our place.
std::atomic<bool> debugger_took_over;

Meaning meaning_of_trap(std::int32_t trap) {
  if (trap >= 0 || trap < last_subscript_trap) return {Error::unknown_trap, 0, trap};
  if (trap > first_check_trap) return arithmetic_traps[-1 - trap];
  if (trap > bounds_trap) return {Error{number(Error::decimal_overflow) + first_check_trap - trap}};
  if (trap == bounds_trap) return {Error::index_out_of_bounds};
  return {Error::numbered_index_out_of_bounds, 0, bounds_trap - trap};
}

Meaning meaning_of_exception(std::uint16_t code) {
  for (const auto& exception : exceptions)
    if (exception.code == code) return exception.meaning;
  return {Error::unknown_exception, 0, code};
}

// The C library has no way to ask for a handler but to replace it.
for_signal_handler installed_handler(int signal) {
  const for_signal_handler handler = std::signal(signal, SIG_DFL);
  if (handler != SIG_ERR) std::signal(signal, handler);
  return handler;
}

// The smallest values are SIG_DFL, SIG_IGN and the C run-time's own marks.
bool is_function(for_signal_handler handler) {
  const auto value = reinterpret_cast<std::intptr_t>(handler);
  return handler != SIG_ERR && (value == 2 || value > 4);
}

void report_exception(const Meaning& meaning, const void* exception, bool passes_on) {
  const FillIn fill_ins[] = {meaning.detail, meaning.detail};
  Report what{.error = meaning.error, .fill_ins = fill_ins, .exception = exception, .passes_on = passes_on};
  if (meaning.error != Error::stack_overflow) return report(what);
  // The page or two that are left would not last for the traceback and the closing of the units.
  platform::call_on_new_stack([](void* pending) { report(*static_cast<Report*>(pending)); }, &what);
}

// True when the settings let the program go on.
bool survive_underflow(void* exception) {
  constexpr std::uint32_t most_reports = 2;
  const std::uint32_t settings = for_get_fpe_();
  if (!(settings & FOR_FPE_CONTINUE_UNDERFLOW)) {
    count_underflow();
    return false;
  }
  if ((settings & FOR_FPE_COUNT_UNDERFLOW) && count_underflow() <= most_reports)
    report_exception({Error::float_underflow}, exception, false);
  platform::begin_masked_step(exception);
  return true;
}

Verdict deal_with(const Meaning& meaning, bool from_hardware, void* exception) {
  const bool debugger = platform::debugger_attached() || for_check_env_name("FOR__IS_DEBUGGER_PRESENT");
  if (debugger && meaning.error == Error::breakpoint) return handle;

  const bool floating = meaning.signal == SIGFPE && meaning.error != Error::denormal_operand;
  if (floating && from_hardware) {
    if (!debugger_took_over) {
      if (meaning.error == Error::float_underflow && survive_underflow(exception)) return resume;
      report_exception(meaning, exception, true);
    }
    exit_status = number(meaning.error);
  } else {
    report_exception(meaning, exception, debugger || (floating && meaning.error != Error::float_inexact));
  }

  if (debugger) debugger_took_over = true;
  return debugger ? pass_on : handle;
}

}  // namespace

std::int32_t for__exit_status() { return exit_status; }

int for__console_ctrl_handler(platform::ConsoleEvent event) {
  static constexpr struct {
    const char* name;
    int signal;
  } events[] = {{"control-C", SIGINT}, {"control-BREAK", platform::break_signal}, {"window-CLOSE", 0}};

  const auto index = static_cast<std::uint32_t>(event);
  if (index >= std::size(events)) return 0;
  if (events[index].signal != 0 && is_function(installed_handler(events[index].signal))) return 0;
  report(Error::console_event, events[index].name);
  end_process(static_cast<std::int32_t>(index));
}

}  // namespace qarnel

using namespace qarnel;

int32_t for__nt_signal_handler(int64_t, void* exception, int64_t, int32_t* signal,
                               for_signal_handler* handler) {
  const auto tell = [&](int32_t which, for_signal_handler installed) {
    if (signal) *signal = installed == SIG_ERR ? 0 : which;
    if (handler) *handler = installed == SIG_ERR ? nullptr : installed;
  };
  if (platform::end_masked_step(exception)) return resume;
  if (for_check_env_name("FOR_IGNORE_EXCEPTIONS")) {
    tell(0, nullptr);
    return pass_on;
  }

  const platform::ExceptionRecord record = platform::exception_record(exception);
  const auto code = static_cast<uint16_t>(record.code);
  const Meaning meaning = code == software_trap
                              ? meaning_of_trap(static_cast<int32_t>(record.first_parameter))
                              : meaning_of_exception(code);
  if (meaning.signal != 0) {
    const for_signal_handler installed = installed_handler(meaning.signal);
    tell(meaning.signal, installed);
    if (is_function(installed)) return pass_on;
  }
  return deal_with(meaning, code != software_trap, exception);
}

void* GETEXCEPTIONPTRSQQ() { return platform::signalled_exception(); }

for_signal_handler for__signal(int32_t signal, for_signal_handler handler) {
  return platform::set_signal_handler(signal, handler);
}

int32_t for__raise(int32_t signal) { return std::raise(signal); }
