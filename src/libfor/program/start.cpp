// Start-up. It runs when the library is loaded, so no entry point has to ask whether it has.
#include "libfor/connect/close.h"
#include "libfor/connect/settings.h"
#include "libfor/core/arguments.h"
#include "libfor/core/environment.h"
#include "libfor/core/exception_filter.h"
#include "libfor/core/messages.h"
#include "libfor/core/report.h"
#include "libfor/program/exit_handler.h"
#include "libfor/unit/table.h"
#include "platform/crt.h"
#include "platform/process.h"
#include "processor/fpu.h"
#include "qarnel/program.h"

namespace qarnel {
namespace {

[[gnu::constructor]] void start_up() {
  platform::bind_host_crt();
  set_exit_handler(for__exit_handler);
  platform::add_console_handler(for__console_ctrl_handler);
  if (for_check_env_name("FOR_NOERROR_DIALOGS")) platform::suppress_error_dialogs();
  processor::clear_fp_flags(processor::fp_all);
  split_command_line(platform::command_line());
  for__init_preconnected_units();
  for__read_io_env();
}

// The handler must not outlive the library's code, nor the catalog its handle. A host in another language
// may never have ended the Fortran program, and buffering must not cost it any record.
[[gnu::destructor]] void unload() {
  platform::remove_console_handler(for__console_ctrl_handler);
  flush_idle_units();
  for__unload_message_catalog();
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

void for_rtl_init_(int64_t first, int64_t second) {
  if (first == 0 && second == 0) return;
  using StartCoarrays = void(int64_t, int64_t*, decltype(&for__report_error));
  if (void* entry = platform::find_export(coarray_library, "for_rtl_ZUNO_INIT"))
    reinterpret_cast<StartCoarrays*>(entry)(first, &second, for__report_error);
}

int32_t for_set_reentrancy(const int32_t* /*mode*/) { return 0; }
int32_t for_active_processes() { return 1; }
