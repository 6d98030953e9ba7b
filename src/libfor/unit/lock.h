// Who may use a unit block, and the requests of asynchronous units.
//
// A block has one holder at a time. An idle block is taken with one atomic instruction. Whoever has to wait
// draws a ticket and is served in order; so does an asynchronous request, on behalf of its worker. One
// process-wide lock guards the tickets and the lock blocks, and nothing is called while it is held.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "libfor/unit/lub.h"

namespace qarnel {

bool try_hold(for_lub& unit);

// For a statement. It waits for a preconnected or asynchronous unit that another thread holds. False when
// the caller holds the block already, or another thread's statement is running on an ordinary unit.
bool hold_block(for_lub& unit);

// For the library's own brief business with a unit. Statements wait for a borrowed block, whatever it is.
bool try_borrow(for_lub& unit);
void borrow_block(for_lub& unit);

bool is_held_by_caller(const for_lub& unit);

// Does nothing in a worker, which keeps the unit until its request is completed.
void release_block(for_lub& unit);

// The holder is about to end the process: from here on only the run-down can have the block.
void abandon_block(for_lub& unit);

// For the run-down. Waits for all requests, but only briefly for another thread's statement.
bool seize_block(for_lub& unit);

// While this lives, new requests for the unit wait: the statement may be about to end its connection.
class ClosingNotice {
 public:
  explicit ClosingNotice(std::int32_t number);
  ~ClosingNotice();
  ClosingNotice(const ClosingNotice&) = delete;
  ClosingNotice& operator=(const ClosingNotice&) = delete;

  // With the queues locked.
  static bool is_posted_for(std::int32_t number);

 private:
  std::int32_t number_;
  ClosingNotice* next_;
};

// One asynchronous transfer. It lives on its worker's stack.
struct Request {
  for_lub* unit = nullptr;
  std::size_t id = 0;
  std::uint32_t ticket = 0;
  // Left by the transfer's statement, in place of its error exit.
  Failure failure;
  std::span<char> iomsg;

  platform::ThreadId worker = 0;
  bool* entered = nullptr;  // the requester's: set when the worker has joined the queue
  bool between_statements = false;
  Request* next = nullptr;
};

void disable_requests(for_lub& unit);

// The requester's side. A reserved request must be started by a worker, or cancelled.
Error reserve_request(std::int32_t number, Request& request);
void cancel_request(const Request& request);
void await_entry(const bool& entered);

// The worker's side. Its first statement on the unit takes the request's place in the queue.
void adopt_request(Request& request);
// Makes sure that the worker holds the unit, even if its routine ran no statement.
void hold_for_request(Request& request);
bool is_awaited(const Request& request);
// Lets go of the unit. A slot that nobody can ask about any more is free at once.
void complete_request(Request& request, bool keep_slot);

// WAIT with ID=. It does not hold the unit, so later requests do not delay it.
Failure await_request(std::int32_t number, std::int64_t id);

// The unit must be held. Frees the slots of completed requests, and returns the first of their errors.
Failure collect_requests(for_lub& unit);
void collect_successful_requests(for_lub& unit);

// Whether a request, or any request, has yet to complete. Nothing for an ID out of range.
std::optional<bool> is_pending(for_lub& unit, std::optional<std::int64_t> id);

}  // namespace qarnel
