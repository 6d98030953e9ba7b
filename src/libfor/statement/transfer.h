// The frame of READ and WRITE, which are a first call and any number of item calls.
//
// What a statement does with its items is its Work, a class of this shape:
//
//   explicit Work(Statement&);                  // only stores; the unit is yet to be taken
//   Error begin(ItemStream& items, extras...);  // checks the connection, takes the items that are no data
//   Error transfer(ItemWalk& items);            // every call's items, up to their end code
//   Error finish();                             // after the last call's
//   void abandon();                             // optional: before the error exit, even if begin() never ran
//
// The frame calls abandon_transfer() for the unit itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "libfor/record/position.h"
#include "libfor/statement/frame.h"
#include "libfor/unit/item.h"

namespace qarnel {

// Storage for a running statement, from a small pool or else from the heap. Null when there is none.
constexpr std::size_t frame_size = 4096;
void* take_frame(const void* hint);
void return_frame(void* frame);

template <class Work>
struct Transfer {
  Transfer(const Entry& entry, const Call& call) : statement(entry, call), work(statement) {}

  Statement statement;
  Work work;
};

// The items of one call. True once the statement has ended, with its status. Inlined, because a stream that
// is passed by address is read back whole before the halves that make it have been stored.
template <class Work>
[[gnu::always_inline]] inline bool run_items(Transfer<Work>& transfer, ItemStream items, Error error,
                                             std::int32_t& status) {
  if (!failed(error)) {
    ItemWalk walk(items);
    error = transfer.work.transfer(walk);
    if (!failed(error) && walk.next() == Ahead::end_of_call) return false;
    if (!failed(error)) error = transfer.work.finish();
  }
  if constexpr (requires { transfer.work.abandon(); }) {
    if (failed(error)) transfer.work.abandon();
  }
  status = end_statement(transfer.statement, error);
  return true;
}

template <class Work>
std::int32_t continue_transfer(Transfer<Work>& transfer, ItemStream items, Error error) {
  std::int32_t status = 0;
  if (!run_items(transfer, items, error, status)) return 0;
  std::destroy_at(&transfer);
  return_frame(&transfer);
  return status;
}

template <class Work, class... Extras>
[[gnu::always_inline]] inline Error begin_transfer(Transfer<Work>& transfer, const Call& call,
                                                   ItemStream& items, Extras... extras) {
  if (Error e = begin_statement(transfer.statement, call.options); failed(e)) return e;
  call.state->running = &transfer;
  return transfer.work.begin(items, extras...);
}

// Whether the code stream ends the statement before it ends the call. The walk cannot pass a code that is
// out of range, so what lies beyond one does not count.
inline bool ends_statement(ItemStream items) {
  const std::uint8_t* code = items.codes;
  while (*code != FOR_TYPE_END && *code != FOR_TYPE_MORE && *code < FOR_TYPE_VOID)
    code += sizeof(for_item_code);
  return *code != FOR_TYPE_MORE;
}

std::int32_t fail_without_frame(const Entry& entry, const Call& call);

// A statement that is over with its first call, as most are, keeps its frame on the stack.
template <class Work, class... Extras>
std::int32_t first_call(const Entry& entry, const Call& call, ItemStream items, Extras... extras) {
  if (ends_statement(items)) {
    Transfer<Work> transfer(entry, call);
    const Error error = begin_transfer(transfer, call, items, extras...);
    std::int32_t status = 0;
    run_items(transfer, items, error, status);
    return status;
  }
  static_assert(sizeof(Transfer<Work>) <= frame_size);
  void* const frame = take_frame(call.state);
  if (!frame) return fail_without_frame(entry, call);
  auto* const transfer = new (frame) Transfer<Work>(entry, call);
  const Error error = begin_transfer(*transfer, call, items, extras...);
  return continue_transfer(*transfer, items, error);
}

// Returns 0 when the statement has ended already.
template <class Work>
std::int32_t item_call(for_io_state* state, ItemStream items) {
  auto* const transfer = static_cast<Transfer<Work>*>(state->running);
  return transfer ? continue_transfer(*transfer, items, Error::none) : 0;
}

// The style and the modes that a statement transfers under, once its unit is connected.

inline Style style_of(const Statement& statement) {
  return statement.unit ? statement.unit->style : style_of(statement.flags);
}

inline EditModes modes_of(const Statement& statement) {
  const bool standard_style = statement.has(FOR_FLAG_STANDARD_STYLE);
  EditModes modes = statement.unit
                        ? statement.unit->connection.modes
                        : EditModes{.blank = statement.has(FOR_FLAG_LEGACY_MODE) ? Blank::zero : Blank::null,
                                    .pad = standard_style ? Pad::yes : Pad::no};
  if (statement.changed_modes != no_modes) change_modes(modes, statement.changed_modes, standard_style);
  return modes;
}

inline bool is_strict_about_logicals(const Statement& statement) {
  return statement.unit ? statement.unit->strict_logical : statement.has(FOR_FLAG_STRICT_LOGICAL);
}

// Goes to POS=, if that was given. `error` is for a file that cannot be sought in.
inline Error go_to_position(Statement& statement, Error error) {
  return statement.position ? seek_stream(*statement.unit, *statement.position, error) : Error::none;
}

// The checks of a statement against its connection, made in the order given:
//
//   require(statement, writable, formatted, sequential)
template <class... Checks>
Error require(const Statement& statement, Checks... checks) {
  Error error = Error::none;
  static_cast<void>((failed(error = checks(statement)) || ...));
  return error;
}

namespace check {

inline Error writable(const Statement& statement) {
  return statement.unit->connection.action == Action::read ? Error::read_only : Error::none;
}

inline Error formatted(const Statement& statement) {
  return statement.unit->connection.formatted() ? Error::none : Error::formatted_to_unformatted;
}

inline Error unformatted(const Statement& statement) {
  return statement.unit->connection.formatted() ? Error::unformatted_to_formatted : Error::none;
}

inline Error not_direct(const Statement& statement) {
  return statement.unit->connection.direct() ? Error::sequential_to_direct : Error::none;
}

// With relaxed records a direct unit takes sequential statements too.
inline Error sequential(const Statement& statement) {
  return statement.unit->style.relaxed_records ? Error::none : not_direct(statement);
}

inline Error not_keyed(const Statement& statement) {
  return statement.unit->connection.keyed() ? Error::direct_to_keyed : Error::none;
}

inline Error direct(const Statement& statement) {
  if (Error e = not_keyed(statement); failed(e)) return e;
  return statement.unit->connection.direct() ? Error::none : Error::direct_not_allowed;
}

}  // namespace check

// For REWRITE, which checks a little more than that the unit is `writable` and of the right `form`. Gives the
// number of the record to replace.
Error begin_rewrite(const Statement& statement, Error (*form)(const Statement&), std::int64_t& record);

}  // namespace qarnel
