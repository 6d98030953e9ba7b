// Ending the process. One thread does it; another that tries meanwhile waits, since its exit would cut
// off the records that the first is still writing.
#pragma once

#include <cstdint>

namespace qarnel {

// Start-up hands the exit handler down, because it closes units and so stands above its callers.
using ExitHandler = std::int32_t (*)();
void set_exit_handler(ExitHandler handler);

// Runs the exit handler, then the C library's exit.
[[noreturn]] void end_process(std::int32_t status);

// The same after a severe error: it breaks into a debugger, and aborts where a dump is asked for.
[[noreturn]] void end_after_error(std::int32_t status);

// The same at the program's request. Here the debugger is entered while the units are still open.
[[noreturn]] void end_after_traceback(std::int32_t status);

// Takes the right to end the process ahead of end_process. When this thread has it already, the process
// ends here, with the earlier status.
void begin_ending(std::int32_t status);
void cancel_ending();

// Waits while another thread is ending the process.
void yield_to_ending();

// A severe error decides the exit status even if the program has meanwhile come to its regular end, as it may
// while an asynchronous transfer fails. The failing thread foretells its error; the other, once it has closed
// the units, leaves the rest to that thread, or to any that is ending the process already.
void foretell_severe_error(std::int32_t status);
void yield_to_severe_error();

// Attached, or declared so by an environment variable.
bool debugger_present();

}  // namespace qarnel
