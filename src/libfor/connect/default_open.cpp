#include "libfor/connect/open.h"
#include "libfor/core/ending.h"
#include "libfor/unit/table.h"

namespace qarnel {
namespace {

for_open_parms device_parms(std::int32_t unit) {
  if (unit == error_unit) return {.status = Status::unknown};
  const bool input = unit == input_unit || unit == FOR_UNIT_READ || unit == FOR_UNIT_ACCEPT;
  return {.action = input ? Action::read : Action::write, .status = input ? Status::old : Status::unknown};
}

}  // namespace

Error for__open_default_unit(for_lub& unit, Access access, Status status, Form form) {
  if (is_unnumbered(unit.number()) && unnumbered_unit_file(unit.number(), unit.style)) {
    unit.preconnect_state = Preconnection::to_named_file;
  }
  // The unit may be unconnected only because the run-down has closed it. To open it again would cut its file
  // off after the first record. The numbered standard units go back to their devices, and STOP needs them.
  const bool has_file = unit.preconnect_state != Preconnection::to_device;
  if (!is_preconnected(unit.number()) || (is_unnumbered(unit.number()) && has_file)) yield_to_ending();

  for_open_parms parms{.access = access, .form = form, .status = status};
  if (unit.preconnect_state == Preconnection::to_device) {
    parms = device_parms(unit.number());
  } else if (!given(access)) {
    return Error::none;
  }

  if (const Connection& declared = unit.connection; declared.defined_by_define_file) {
    parms.access = Access::direct;
    parms.recl = declared.recl_units;
    parms.max_record = declared.max_record;
    parms.associated_variable = declared.associated_variable;
  }
  parms.default_open = true;
  return for__open_proc(parms, unit);
}

}  // namespace qarnel
