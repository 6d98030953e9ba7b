/*
 * Hands each unit block to one holder at a time, and carries asynchronous requests from
 * reservation to the collection of their outcome. A free block with no queue is taken by one
 * compare-and-swap; other callers that may wait sleep on a condition shared by all units, so a
 * wake-up makes them test their own case again. A requester calls reserve_request(), which fixes
 * slot and ticket. The worker then calls adopt_request(), runs statements through hold_block() and
 * release_block(), and finishes with hold_for_request() and complete_request(). The outcome stays
 * in the slot or goes straight to a waiting await_request().
 */
#include "libfor/unit/lock.h"

#include <algorithm>
#include <chrono>

#include "libfor/unit/table.h"

namespace qarnel {
namespace {

using SlotState = for_aio_slot::State;

// Holders that are not threads.
constexpr platform::ThreadId nobody = 0;
// take() succeeds only against nobody, so either value keeps the block closed. hold_block()
// recognises a thread by holder > abandoned, which relies on thread IDs above 2.
constexpr platform::ThreadId borrower = 1;
constexpr platform::ThreadId abandoned = 2;

constexpr std::size_t slot_step = 4;

constinit struct {
  platform::Lock lock;
  platform::Condition changed;
  ClosingNotice* notices = nullptr;
} queues;

// Not recursive: it also fails for a thread that is the holder already.
bool take(Occupancy& place, platform::ThreadId holder) {
  platform::ThreadId expected = nobody;
  return place.holder.compare_exchange_strong(expected, holder);
}

// A queue closes this short way, so newcomers do not overtake it. A worker's own outstanding
// ticket counts too, which sends its first statement on to enter().
bool take_if_idle(Occupancy& place, platform::ThreadId holder) {
  return place.queued == 0 && take(place, holder);
}

// The functions from here to the end of this namespace expect the queues to be locked.

std::uint32_t draw_ticket(Occupancy& place) {
  ++place.queued;
  return place.next_ticket++;
}

// Tickets are compared for equality, so the counters may wrap. With serving at 7, ticket 8 sleeps
// on even if the block is free. No wake-up is due after the take, since the next in line needs the
// release first.
void await_turn(Occupancy& place, std::uint32_t ticket, platform::ThreadId holder) {
  while (place.serving != ticket || !take(place, holder)) queues.changed.wait(queues.lock);
  ++place.serving;
  --place.queued;
}

Request* unentered_request(const for_lub& unit, platform::ThreadId worker) {
  Request* request = unit.lock_block.requests;
  while (request && (request->worker != worker || !request->entered)) request = request->next;
  return request;
}

// Clearing the pointer makes this happen once per request. The requester is woken before the
// worker waits for its turn, so it need not sit out earlier transfers; the ticket already fixes
// the order.
void enter(Request& request) {
  *std::exchange(request.entered, nullptr) = true;
  queues.changed.wake_all();
  await_turn(request.unit->occupancy, request.ticket, request.worker);
  request.unit->lock_block.running = &request;
}

Error reserve_slot(Vector<for_aio_slot>& slots, std::size_t& id) {
  const auto is_free = [](const for_aio_slot& slot) {
    return slot.state == SlotState::unused || slot.state == SlotState::collected;
  };
  id = std::ranges::find_if(slots, is_free) - slots.begin();
  // With 4 slots, all pending, the search gives 4; the append makes 8, and slot 4 is the first
  // fresh one.
  if (id == slots.size()) {
    constexpr for_aio_slot fresh[slot_step] = {};
    if (Error e = slots.append(fresh); failed(e)) return e;
  }
  slots[id] = {.state = SlotState::pending, .failure = {}};
  return Error::none;
}

for_aio_slot* slot_of(for_lub& unit, std::int64_t id) {
  Vector<for_aio_slot>& slots = unit.lock_block.slots;
  return id >= 0 && id < std::ssize(slots) ? &slots[id] : nullptr;
}

bool has_pending_request(const for_lub& unit) {
  return std::ranges::count(unit.lock_block.slots, SlotState::pending, &for_aio_slot::state) != 0;
}

}  // namespace

bool try_hold(for_lub& unit) { return take_if_idle(unit.occupancy, platform::current_thread()); }
bool try_borrow(for_lub& unit) { return take_if_idle(unit.occupancy, borrower); }
bool is_held_by_caller(const for_lub& unit) { return unit.occupancy.holder == platform::current_thread(); }

bool hold_block(for_lub& unit) {
  const platform::ThreadId self = platform::current_thread();
  Occupancy& place = unit.occupancy;
  if (take_if_idle(place, self)) return true;

  platform::Guard guard(queues.lock);
  if (Request* request = unentered_request(unit, self)) {
    enter(*request);
    return true;
  }
  // A worker keeps its unit from one statement of its routine to the next.
  Request* const running = unit.lock_block.running;
  // The flag was set by release_block(). If it is false, the worker is still inside a statement,
  // and the test of the holder below refuses the nested one.
  if (running && running->worker == self && std::exchange(running->between_statements, false)) return true;
  const platform::ThreadId holder = place.holder;
  const bool shared_by_threads = is_preconnected(unit.number()) || unit.asynchronous();
  if (holder == self || (holder > abandoned && !shared_by_threads)) return false;
  await_turn(place, draw_ticket(place), self);
  return true;
}

void borrow_block(for_lub& unit) {
  platform::Guard guard(queues.lock);
  await_turn(unit.occupancy, draw_ticket(unit.occupancy), borrower);
}

void release_block(for_lub& unit) {
  if (Request* running = unit.lock_block.running) {
    running->between_statements = true;
    return;
  }
  unit.occupancy.holder = nobody;
  // A thread that queues after this test has yet to try the block, and will find it free.
  if (unit.occupancy.queued == 0) return;
  // A thread that has just failed to take the block keeps this lock until it sleeps, so locking
  // here means it cannot miss the wake-up.
  platform::Guard guard(queues.lock);
  queues.changed.wake_all();
}

void abandon_block(for_lub& unit) {
  platform::Guard guard(queues.lock);
  // This is not nobody, so queued statements wake, fail to take the block and sleep again;
  // seize_block() turns the value into its own ID.
  unit.occupancy.holder = abandoned;
  queues.changed.wake_all();
}

bool seize_block(for_lub& unit) {
  // A thread that waits for the keyboard holds its unit for as long as it likes.
  constexpr unsigned patience_ms = 500;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
  const platform::ThreadId self = platform::current_thread();
  Occupancy& place = unit.occupancy;

  platform::Guard guard(queues.lock);
  // Being counted shuts take_if_idle() and makes release_block() wake this thread. Without a
  // ticket it may go ahead of those who queue.
  ++place.queued;
  for (;; queues.changed.wait_for(queues.lock, patience_ms)) {
    if (place.holder == abandoned) place.holder = self;
    if (place.holder == self) break;
    // This goes on to the next wait and skips the deadline, so pending requests are waited for
    // beyond the 500 ms.
    if (has_pending_request(unit)) continue;
    if (take(place, self) || std::chrono::steady_clock::now() >= deadline) break;
  }
  --place.queued;
  return place.holder == self;
}

ClosingNotice::ClosingNotice(std::int32_t number) : number_(number) {
  platform::Guard guard(queues.lock);
  next_ = std::exchange(queues.notices, this);
}

// Notices may go in another order than they came, hence the search. The wake-up lets
// reserve_request() look again.
ClosingNotice::~ClosingNotice() {
  platform::Guard guard(queues.lock);
  ClosingNotice** link = &queues.notices;
  while (*link != this) link = &(*link)->next_;
  *link = next_;
  queues.changed.wake_all();
}

bool ClosingNotice::is_posted_for(std::int32_t number) {
  const ClosingNotice* notice = queues.notices;
  while (notice && notice->number_ != number) notice = notice->next_;
  return notice != nullptr;
}

void disable_requests(for_lub& unit) {
  platform::Guard guard(queues.lock);
  unit.lock_block.enabled = false;
  unit.lock_block.slots.reset();
}

Error reserve_request(std::int32_t number, Request& request) {
  if (number == FOR_UNIT_INTERNAL) return Error::invalid_unit;
  platform::Guard guard(queues.lock);
  for (;; queues.changed.wait(queues.lock)) {
    // Looked up anew after each wait, because the statement that posted the notice may have ended
    // the connection.
    request.unit = find_unit(number);
    if (!request.unit || !request.unit->asynchronous()) return Error::not_asynchronous;
    if (is_held_by_caller(*request.unit)) return Error::recursive_io;
    if (!ClosingNotice::is_posted_for(number)) break;
  }
  // The slot comes before the ticket: this step can fail, and a ticket once drawn has to be
  // served.
  if (Error e = reserve_slot(request.unit->lock_block.slots, request.id); failed(e)) return e;
  request.ticket = draw_ticket(request.unit->occupancy);
  return Error::none;
}

void cancel_request(const Request& request) {
  for_lub& unit = *request.unit;
  {
    platform::Guard guard(queues.lock);
    // The ticket has to be served, or those behind it never would be.
    await_turn(unit.occupancy, request.ticket, borrower);
    unit.lock_block.slots[request.id] = {};
    queues.changed.wake_all();
  }
  // Outside the guard, since release_block() may lock the queues itself.
  release_block(unit);
}

void await_entry(const bool& entered) {
  platform::Guard guard(queues.lock);
  while (!entered) queues.changed.wait(queues.lock);
}

void adopt_request(Request& request) {
  platform::Guard guard(queues.lock);
  request.worker = platform::current_thread();
  request.next = std::exchange(request.unit->lock_block.requests, &request);
}

void hold_for_request(Request& request) {
  platform::Guard guard(queues.lock);
  // Null when a statement of the routine has already entered through hold_block().
  if (request.entered != nullptr) enter(request);
}

bool is_awaited(const Request& request) {
  platform::Guard guard(queues.lock);
  return request.unit->lock_block.slots[request.id].waiter != nullptr;
}

void complete_request(Request& request, bool keep_slot) {
  for_lub_lock& lock_block = request.unit->lock_block;
  platform::Guard guard(queues.lock);
  Request** link = &lock_block.requests;
  while (*link != &request) link = &(*link)->next;
  *link = request.next;

  for_aio_slot& slot = lock_block.slots[request.id];
  // The waiter's variable is on its stack, and stays valid because await_request() does not return
  // while the slot still names it. Overwriting the slot below clears the pointer and so ends that
  // wait.
  if (slot.waiter) *slot.waiter = request.failure;
  slot = {keep_slot && !slot.waiter ? SlotState::completed : SlotState::collected, request.failure};
  lock_block.running = nullptr;
  request.unit->occupancy.holder = nobody;
  queues.changed.wake_all();
}

Failure await_request(std::int32_t number, std::int64_t id) {
  platform::Guard guard(queues.lock);
  for_lub* unit = find_unit(number);
  if (!unit || !unit->asynchronous()) return {};
  if (is_held_by_caller(*unit)) return {Error::recursive_io, Error::recursive_io};

  for_aio_slot* slot = slot_of(*unit, id);
  if (!slot || slot->state == SlotState::unused) return {Error::bad_id, Error::bad_id};
  if (slot->state != SlotState::pending) {
    // The first WAIT after completion gets the error; a repeated one finds the slot collected and
    // gets none.
    return std::exchange(slot->state, SlotState::collected) == SlotState::completed ? slot->failure
                                                                                    : Failure{};
  }

  // Of several threads that wait for one ID, the first gets its error.
  Failure failure;
  if (!slot->waiter) slot->waiter = &failure;
  // Later waiters keep the first one's address just to see it go. The slot is looked up again on
  // each round, as the slots may have grown, been dropped or been reused meanwhile.
  const Failure* const waiter = slot->waiter;
  while ((slot = slot_of(*unit, id)) && slot->waiter == waiter) queues.changed.wait(queues.lock);
  return failure;
}

Failure collect_requests(for_lub& unit) {
  platform::Guard guard(queues.lock);
  Failure first;
  for (for_aio_slot& slot : unit.lock_block.slots) {
    if (slot.state != SlotState::completed) continue;
    slot.state = SlotState::collected;
    // First means lowest ID, not earliest to complete. The loop goes on after an error so that the
    // remaining completed slots are freed too.
    if (!failed(first.error)) first = slot.failure;
  }
  return first;
}

// Failed requests stay completed, so that a later WAIT or collect_requests() can still report
// them.
void collect_successful_requests(for_lub& unit) {
  platform::Guard guard(queues.lock);
  for (for_aio_slot& slot : unit.lock_block.slots) {
    if (slot.state == SlotState::completed && !failed(slot.failure.error)) slot.state = SlotState::collected;
  }
}

std::optional<bool> is_pending(for_lub& unit, std::optional<std::int64_t> id) {
  platform::Guard guard(queues.lock);
  if (!id) return has_pending_request(unit);
  const for_aio_slot* slot = slot_of(unit, *id);
  if (!slot) return std::nullopt;
  // An ID within range whose slot is unused or collected gives false, not an empty result.
  return slot->state == SlotState::pending;
}

}  // namespace qarnel
