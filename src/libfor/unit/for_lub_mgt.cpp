/*
 * Keeps the control blocks of units in chains hashed by unit number, and hands them out held.
 * Look-ups walk the chains without the table lock, which works because the links are atomic and
 * blocks are only added here, not removed. hold_unit therefore holds the block it found and then
 * checks its number again. Once a unit is disconnected, release_unit clears its block and, unless
 * the unit is preconnected, marks it vacant, so that for__alloc_lub can give it a new number.
 */
#include <memory>

#include "libfor/core/environment.h"
#include "libfor/unit/keywords.h"
#include "libfor/unit/lock.h"
#include "libfor/unit/table.h"

namespace qarnel {
namespace {

constexpr std::size_t chain_count = 128;
constexpr std::int32_t vacant = FOR_UNIT_INTERNAL;

// NEWUNIT numbers: those that fit one byte are kept for variables of that size.
constexpr std::int32_t first_small_number = FOR_UNIT_INTERNAL - 1;
constexpr std::int32_t first_large_number = INT8_MIN - 1;
constexpr std::int32_t wrap_number = -16384;
constexpr std::int32_t last_number = -32767;

constinit struct {
  std::atomic<for_lub*> chains[chain_count] = {};
  // Guards the growth of chains, the numbering of vacant blocks, `connected`, and next_large_number.
  platform::Lock lock;
  std::int32_t next_large_number = first_large_number;
  bool named_at_start[output_unit + 1] = {};
} for__unit_table;

// The subtraction is unsigned, so negative numbers give a valid index too: FOR_UNIT_INTERNAL falls
// in chain 0, and the number below it wraps to chain 127.
std::size_t chain_of(std::int32_t number) {
  return (static_cast<std::uint32_t>(number) - FOR_UNIT_INTERNAL) % chain_count;
}

Preconnection preconnection_of(std::int32_t number) {
  if (!is_preconnected(number)) return Preconnection::none;
  const bool named = number >= 0 && for__unit_table.named_at_start[number];
  return named ? Preconnection::to_named_file : Preconnection::to_device;
}

// With the table locked. The block comes back held.
Error for__alloc_lub(std::int32_t number, for_lub*& unit) {
  std::atomic<for_lub*>* link = &for__unit_table.chains[chain_of(number)];
  for (unit = *link; unit; link = &unit->occupancy.table_next, unit = *link) {
    // A vacant block may still be held by a thread that looked it up under its old number; it is
    // skipped rather than waited for.
    if (unit->number() == vacant && try_hold(*unit)) break;
  }
  if (!unit) {
    unit = create<for_lub>();
    if (!unit) return Error::no_memory;
    // This and the hold come before the link is stored: for__next_lub needs the chain, and no
    // other thread may find the block unheld.
    unit->occupancy.chain = chain_of(number);
    try_hold(*unit);
    *link = unit;
  }
  unit->preconnect_state = preconnection_of(number);
  unit->occupancy.number = number;
  return Error::none;
}

template <class Part>
void renew(Part& part) {
  std::destroy_at(&part);
  std::construct_at(&part);
}

bool is_connected_to(const for_lub& unit, std::string_view name) {
  platform::Guard guard(for__unit_table.lock);
  return unit.connected && equal_ignoring_case(unit.file_name.view(), name);
}

}  // namespace

// Has to run before these units get their blocks, since for__alloc_lub settles the preconnection
// when it numbers a block.
void for__init_preconnected_units() {
  for__unit_table.named_at_start[error_unit] = environment_value("FORT0").has_value();
  for__unit_table.named_at_start[input_unit] = environment_value("FORT5").has_value();
  for__unit_table.named_at_start[output_unit] = environment_value("FORT6").has_value();
}

for_lub* find_unit(std::int32_t number) {
  // Many blocks can be vacant at once, so this number identifies none of them.
  if (number == vacant) return nullptr;
  for_lub* unit = for__unit_table.chains[chain_of(number)];
  while (unit && unit->number() != number) unit = unit->occupancy.table_next;
  return unit;
}

for_lub* for__next_lub(const for_lub* previous) {
  for_lub* unit = previous ? previous->occupancy.table_next.load() : nullptr;
  for (std::size_t chain = previous ? previous->occupancy.chain + 1 : 0; !unit && chain < chain_count;
       ++chain) {
    unit = for__unit_table.chains[chain];
  }
  return unit;
}

Error hold_unit(std::int32_t number, for_lub*& unit) {
  for (;;) {
    for_lub* found = find_unit(number);
    if (!found) {
      if (!is_made_on_first_use(number)) return Error::invalid_unit;
      platform::Guard guard(for__unit_table.lock);
      // Another thread may have made the unit before the lock was taken; the loop then starts over
      // and finds it.
      if (!find_unit(number)) return for__alloc_lub(number, unit);
      continue;
    }
    const bool held = hold_block(*found);
    // The unit may have been closed since the look-up.
    if (found->number() == number) {
      unit = held ? found : nullptr;
      return held ? Error::none : Error::recursive_io;
    }
    if (held) release_block(*found);
  }
}

Error for__new_unit_number(bool one_byte, std::int32_t& number, for_lub*& unit) {
  platform::Guard guard(for__unit_table.lock);
  std::int32_t& counter = for__unit_table.next_large_number;
  // Handing out -16384 leaves the counter at -16385, so the next call starts again at -129 and
  // steps past numbers still in use.
  if (counter < wrap_number) counter = first_large_number;

  number = one_byte ? first_small_number : counter;
  while (find_unit(number)) --number;
  if (number < (one_byte ? INT8_MIN : last_number)) {
    number = no_new_unit;
    return Error::assignment_overflow;
  }
  if (!one_byte) counter = number - 1;
  return for__alloc_lub(number, unit);
}

void release_unit(for_lub& unit) {
  if (!unit.connected && !unit.connection.defined_by_define_file) {
    const bool relaxed = unit.style.relaxed_records;
    reset_unit(unit);
    if (unit.preconnect_state == Preconnection::none) {
      // This needs no table lock: for__alloc_lub takes a vacant block only if it can hold it,
      // which it cannot before the release below.
      unit.occupancy.number = vacant;
    } else if (!unit.reset_after_close) {
      // The portability routines have no flag word, and connect the unit as it was last seen.
      unit.style.relaxed_records = relaxed;
    }
  }
  release_block(unit);
}

// name_of_unit and access_of_unit read under this lock without holding the block, so name and
// access must be in place before `connected` turns true.
void set_connected(for_lub& unit, bool connected) {
  platform::Guard guard(for__unit_table.lock);
  unit.connected = connected;
}

void reset_unit(for_lub& unit) {
  if (unit.asynchronous()) disable_requests(unit);
  unit.strict_logical = false;
  unit.style = {};
  unit.connection = {};
  unit.progress = {};
  unit.input = {};
  unit.file_name.assign("");
  renew(unit.window);
  renew(unit.framing);
  renew(unit.output);
}

for_lub* for__lock_unit_by_file(std::string_view name, bool& borrowed) {
  for (for_lub* unit = for__next_lub(nullptr); unit; unit = for__next_lub(unit)) {
    if (!is_connected_to(*unit, name)) continue;
    borrowed = !is_held_by_caller(*unit);
    if (borrowed) borrow_block(*unit);
    // Checked again, because the unit may have been closed while this thread waited for the block.
    if (is_connected_to(*unit, name)) return unit;
    release_block(*unit);
  }
  return nullptr;
}

// Returns a copy made under the lock, since the block is not held and may change once the lock is
// gone.
FileName name_of_unit(std::int32_t number) {
  platform::Guard guard(for__unit_table.lock);
  const for_lub* unit = find_unit(number);
  return unit && unit->connected ? unit->file_name : FileName{};
}

Access access_of_unit(std::int32_t number) {
  platform::Guard guard(for__unit_table.lock);
  const for_lub* unit = find_unit(number);
  return unit && unit->connected ? unit->connection.access : Access{};
}

}  // namespace qarnel
