#include "libfor/unit/file_table.h"

#include <functional>

#include "libfor/unit/keywords.h"

namespace qarnel {
namespace {

constexpr std::size_t chain_count = 128;

constinit struct {
  platform::Lock lock;  // guards the chains and the counts
  for_file_ref* chains[chain_count] = {};
  for_file_ref console_input;
  for_file_ref console_output;
} for__file_table;

// The link that leads to the record of this name, or the null link at the end of its chain.
for_file_ref*& link_to(std::string_view name) {
  for_file_ref** link = &for__file_table.chains[std::hash<std::string_view>{}(name) % chain_count];
  while (*link && (*link)->name.view() != name) link = &(*link)->next;
  return *link;
}

for_file_ref* console_file_of(const for_lub& unit) {
  const std::string_view name = unit.file_name.view();
  if (equal_ignoring_case(name, console_input_name)) return &for__file_table.console_input;
  const bool on_screen = unit.window.type == platform::FileType::character || unit.window.con_device ||
                         equal_ignoring_case(name, console_output_name);
  return on_screen ? &for__file_table.console_output : nullptr;
}

void disown(std::atomic<for_lub*>& owner, for_lub* unit) { owner.compare_exchange_strong(unit, nullptr); }

}  // namespace

for_file_ref& console_output_file() { return for__file_table.console_output; }

Error for__register_file(for_lub& unit) {
  unit.file_ref = console_file_of(unit);
  if (unit.file_ref) return Error::none;

  platform::Guard guard(for__file_table.lock);
  // A unit on a C descriptor has no name, and shares its record with no other.
  const bool shared = !unit.file_name.empty();
  unit.file_ref = shared ? link_to(unit.file_name.view()) : nullptr;
  if (!unit.file_ref) {
    unit.file_ref = create<for_file_ref>();
    if (!unit.file_ref) return Error::no_memory;
    unit.file_ref->name = unit.file_name;
    if (shared) link_to(unit.file_name.view()) = unit.file_ref;
  }
  ++unit.file_ref->ref_count;
  return Error::none;
}

void for__unregister_file(for_lub& unit) {
  for_file_ref* file = std::exchange(unit.file_ref, nullptr);
  if (!file) return;
  disown(file->line_owner, &unit);
  disown(file->prompt_owner, &unit);

  platform::Guard guard(for__file_table.lock);
  // The console's two records are not counted.
  if (file->ref_count == 0 || --file->ref_count != 0) return;
  if (!file->name.empty()) link_to(file->name.view()) = file->next;
  destroy(file);
}

for_file_ref& echo_file(const for_lub& unit) {
  return unit.file_ref == &for__file_table.console_input ? for__file_table.console_output : *unit.file_ref;
}

}  // namespace qarnel
