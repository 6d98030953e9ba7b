// The unit table. A block is never freed: once its unit is gone it lies vacant until another number of its
// chain needs one. So a look-up takes no lock, and no pointer to a block ever dangles; but only a thread that
// holds a block can be sure which unit it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "libfor/unit/lub.h"

namespace qarnel {

constexpr std::int32_t error_unit = 0;
constexpr std::int32_t input_unit = 5;
constexpr std::int32_t output_unit = 6;

constexpr bool is_unnumbered(std::int32_t number) { return number > FOR_UNIT_INTERNAL && number < 0; }

constexpr bool is_preconnected(std::int32_t number) {
  return is_unnumbered(number) || number == error_unit || number == input_unit || number == output_unit;
}

// A unit of such a number is made when it is first named. Any other number is a unit only while OPEN with
// NEWUNIT= has it in use, and the internal file's is never one.
constexpr bool is_made_on_first_use(std::int32_t number) { return number > FOR_UNIT_INTERNAL; }

constexpr bool is_preconnected_for_input(std::int32_t number) {
  return number == input_unit || number == FOR_UNIT_READ || number == FOR_UNIT_ACCEPT;
}

// Notes which preconnected units have their files named by the environment.
void for__init_preconnected_units();

// Null when the unit has no block.
for_lub* find_unit(std::int32_t number);

// Every block in turn, vacant ones too, from a null pointer to a null pointer.
for_lub* for__next_lub(const for_lub* previous);

// Holds the unit as hold_block() does, and makes its block if need be. Errors 32, 40 and 41.
Error hold_unit(std::int32_t number, for_lub*& unit);

// The unit that an OPEN with NEWUNIT= names when it has drawn no number: one that no unit can have.
constexpr std::int32_t no_new_unit = -32769;

// Holds a unit whose number is not in use, and would fit a variable of one byte if it has to. When none is
// left, that is error 550 with no_new_unit for the number.
Error for__new_unit_number(bool one_byte, std::int32_t& number, for_lub*& unit);

// Lets go. A unit that is neither connected nor declared is forgotten.
void release_unit(for_lub& unit);

// While a unit is connected its name and its access stay as they are, and other threads can look it up.
void set_connected(for_lub& unit, bool connected);

// Clears all that belongs to a connection. The unit must be held and not connected.
void reset_unit(for_lub& unit);

// The unit that is connected to a file of this name, or null. It is borrowed, once its running statement has
// ended, unless that statement is the caller's own; `borrowed` says which.
for_lub* for__lock_unit_by_file(std::string_view name, bool& borrowed);

// Of a unit that the caller need not hold. Empty, or not given, unless it is connected.
FileName name_of_unit(std::int32_t number);
Access access_of_unit(std::int32_t number);

}  // namespace qarnel
