#include <atomic>

#include "libfor/connect/close.h"
#include "libfor/core/exception_filter.h"
#include "libfor/core/fpe.h"
#include "libfor/core/report.h"
#include "libfor/program/exit_handler.h"
#include "platform/process.h"
#include "qarnel/program.h"

namespace qarnel {
namespace {

// Once a process: the coarray library may end the program from within, by EXIT or by reporting a severe
// error, and so run this handler again.
void finalize_coarrays() {
  static std::atomic<bool> finalized;
  void* entry = platform::find_export(coarray_library, "for_rtl_ZUNO_FINALIZE");
  if (entry && !finalized.exchange(true)) reinterpret_cast<void (*)()>(entry)();
}

}  // namespace

std::int32_t for__exit_handler() {
  report_trap_counts();
  stop_tracing_reports();
  for__rundown_units();
  finalize_coarrays();
  return for__exit_status();
}

}  // namespace qarnel

using namespace qarnel;

int32_t for_rtl_finish_() {
  for__unload_message_catalog();
  const int32_t status = for__exit_handler();
  yield_to_severe_error();
  return status;
}

void for_exit(const int32_t* status) { end_process(status ? *status : 0); }
