#include "libfor/connect/open.h"
#include "libfor/unit/table.h"

namespace qarnel {
namespace {

for_open_parms device_parms(std::int32_t unit) {
  if (unit == error_unit) return {.status = Status::unknown};
  const bool input = is_preconnected_for_input(unit);
  return {.action = input ? Action::read : Action::write, .status = input ? Status::old : Status::unknown};
}

}  // namespace

Error for__open_default_unit(for_lub& unit, Access access, Status status, Form form) {
  if (is_unnumbered(unit.number()) && unnumbered_unit_file(unit.number(), unit.style)) {
    unit.preconnect_state = Preconnection::to_named_file;
  }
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
