#include "libfor/connect/close.h"
#include "libfor/core/exception_filter.h"
#include "libfor/core/fpe.h"
#include "libfor/core/report.h"
#include "libfor/program/exit_handler.h"
#include "platform/process.h"
#include "qarnel/program.h"

namespace qarnel {

std::int32_t for__exit_handler() {
  report_trap_counts();
  stop_tracing_reports();
  for__rundown_units();
  if (void* entry = platform::find_export(coarray_library, "for_rtl_ZUNO_FINALIZE"))
    reinterpret_cast<void (*)()>(entry)();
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
