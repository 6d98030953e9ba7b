/*
 * Keeps the storage of READ and WRITE statements that outlast their first call. Blocks come from
 * 32 static slots or else from for__get_vm, and their address tells where they go back to.
 * Statements that get none end here with no_memory, and REWRITE finds its record here.
 */
#include "libfor/statement/transfer.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace qarnel {
namespace {

// storage has to stay first, because the statement is built at the address of the slot itself.
struct alignas(64) PooledFrame {
  std::byte storage[frame_size];
  std::atomic<bool> taken;
};

PooledFrame pool[32];

}  // namespace

void* take_frame(const void* hint) {
  // Threads have their statement blocks on different stacks, and so keep to different frames.
  constexpr std::uint64_t golden_ratio = 0x9E37'79B9'7F4A'7C15;
  const std::size_t first = (reinterpret_cast<std::uintptr_t>(hint) >> 16) * golden_ratio >> 32;
  for (std::size_t i = 0; i < std::size(pool); ++i) {
    PooledFrame& frame = pool[(first + i) % std::size(pool)];
    // The load passes over slots in use without writing to them, and the exchange settles which
    // thread gets a free one.
    if (!frame.taken.load(std::memory_order_relaxed) &&
        !frame.taken.exchange(true, std::memory_order_acquire))
      return &frame;
  }
  void* frame = nullptr;
  for__get_vm(frame_size, 0, &frame);
  return frame;
}

void return_frame(void* frame) {
  // std::less also orders pointers into unrelated objects, for which a bare < is unspecified.
  if (std::less<void*>()(frame, std::begin(pool)) || !std::less<void*>()(frame, std::end(pool))) {
    for__free_vm(frame);
  } else {
    static_cast<PooledFrame*>(frame)->taken.store(false, std::memory_order_release);
  }
}

std::int32_t fail_without_frame(const Entry& entry, const Call& call) {
  return run_statement(entry, call, [](Statement&) { return Error::no_memory; });
}

Error begin_rewrite(const Statement& statement, Error (*form)(const Statement&), std::int64_t& record) {
  const for_lub& unit = *statement.unit;
  if (!unit.connected) return Error::no_current_record;
  if (Error e = require(statement, check::writable, form); failed(e)) return e;
  if (unit.connection.sequential()) return Error::mixed_access;
  if (unit.progress.record_number < 1 || unit.progress.no_current_record) return Error::record_number;
  // A record_number of 8 gives record 7, and 1 gives 1 rather than 0.
  record = std::max<std::int64_t>(unit.progress.record_number - 1, 1);
  return Error::none;
}

}  // namespace qarnel
