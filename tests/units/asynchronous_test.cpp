/*
 * Checks how transfers on worker threads queue up, finish, fail and share a unit with the
 * statements of other threads. request() puts a piece of work into next_work under the unit's
 * number and starts a routine that takes it out again on a worker and runs it against a Unit
 * there. In several tests a gate holds a transfer back in the middle of its statement while others
 * are queued or awaited. The outcome shows in the results of WAIT, in IOSTAT variables and in the
 * files. Tests that end the program do so in a death test's child, whose file they then read.
 */
#include "qarnel/asynchronous.h"

#include <atomic>
#include <functional>
#include <future>
#include <numeric>
#include <thread>

#include "qarnel/program.h"
#include "support/ending.h"
#include "support/sandbox.h"
#include "support/unit.h"

#ifndef _WIN32
#include "platform/posix/faults.h"
#endif

namespace qarnel::testing {
namespace {

constexpr std::uint32_t four_bytes = 2;
constexpr std::uint32_t with_id = FOR_REQUEST_ID | four_bytes << FOR_REQUEST_ID_SIZE_SHIFT;
constexpr std::uint32_t with_iostat = FOR_REQUEST_IOSTAT | four_bytes << FOR_REQUEST_IOSTAT_SIZE_SHIFT;

// A routine has no argument of the program's, so it finds its work here. That is safe because a request
// returns only when its routine is under way.
using Work = std::function<int(Unit&)>;
Work next_work[100];

int request(int number, const Work& work, std::uint32_t flags = 0, std::int32_t* id = nullptr,
            std::int32_t* iostat = nullptr) {
  next_work[number] = work;
  // The lambda captures nothing, so that it can be passed as a plain function pointer. It copies
  // its work first, since the next request for the unit overwrites the slot.
  const auto routine = [](for_request_word* word) {
    const Work mine = next_work[word->unit];
    // It outlives its statement as a program's IOMSG variable would.
    thread_local Unit unit(word->unit);
    return mine(unit);
  };
  return for_asynchronous(routine, number, id, iostat, flags);
}

Work write_number(std::int32_t number) {
  return [=](Unit& unit) { return unit.write(Items().value(number)); };
}

// Holds the unit from its first call until the gate opens.
Work write_when(const std::shared_future<void>& gate, std::int32_t number) {
  // more() leaves the statement unfinished, so the unit stays in use while the worker waits; the
  // second call ends it through the same state. The shared_future is captured by copy, since
  // std::function needs a callable that can be copied.
  return [=](Unit& unit) {
    unit.write(Items().more());
    gate.wait();
    const Items items = Items().value(number);
    return for_write_seq_xmit(&unit.state, items.codes(), items.args());
  };
}

int read_number(Unit& unit) {
  std::int32_t number;
  return unit.read(Items().variable(number));
}

std::vector<std::int32_t> numbers_in(const std::string& name) {
  const std::string bytes = read_file(name);
  // The files hold bare four-byte integers, so 24 bytes give 6 numbers. The size has to be a
  // multiple of 4.
  std::vector<std::int32_t> numbers(bytes.size() / sizeof(std::int32_t));
  bytes.copy(reinterpret_cast<char*>(numbers.data()), bytes.size());
  return numbers;
}

std::string asynchronous_answer(std::int32_t number) {
  // Nine blanks just hold "UNDEFINED", where find() gives npos and the whole string is returned.
  // "YES" leaves six blanks, which are cut off.
  const std::string answer(9, ' ');
  Specifiers list;
  list.items.text(answer).as(FOR_SPEC_ASYNCHRONOUS);
  for_io_state state{};
  EXPECT_EQ(for_inquire(&state, number, 0, list.items.codes(), list.items.args()), 0);
  return answer.substr(0, answer.find(' '));
}

struct WorkerThreads : Sandbox {
  // The "threadsafe" style starts the program afresh for a death test instead of only forking, as
  // a fork would carry over none of the worker threads.
  WorkerThreads() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  int open() { return unit.open("ACCESS=STREAM ASYNCHRONOUS=YES BUFFERED=YES STATUS=REPLACE"); }

  Unit unit{10};
};

TEST_F(WorkerThreads, RequestsQueueUpRunInOrderAndAreAwaitedOneByOne) {
  ASSERT_EQ(open(), 0);
  std::promise<void> first_gate, last_gate;
  std::int32_t ids[6];
  // This write holds the unit until first_gate opens, so requests 1 to 4 have to queue behind it.
  // IDs count up from 0 on a new connection.
  ASSERT_EQ(request(10, write_when(first_gate.get_future(), 0), with_id, &ids[0]), 0);
  for (int i = 1; i < 5; ++i) ASSERT_EQ(request(10, write_number(i), with_id, &ids[i]), 0);
  ASSERT_EQ(request(10, write_when(last_gate.get_future(), 5), with_id, &ids[5]), 0);
  EXPECT_THAT(ids, ::testing::ElementsAre(0, 1, 2, 3, 4, 5));

  first_gate.set_value();
  // Request 5 is still held by last_gate, so this returns only if the WAIT is for the one ID.
  // Asking again for a finished request gives 0 as well.
  EXPECT_EQ(unit.call(for_waitid, std::int64_t{4}), 0);
  EXPECT_EQ(unit.call(for_waitid, std::int64_t{4}), 0);
  for (const std::int64_t never_started : {-1, 6, 8}) EXPECT_EQ(unit.call(for_waitid, never_started), 102);
  last_gate.set_value();
  EXPECT_EQ(unit.close(), 0);
  EXPECT_THAT(numbers_in("fort.10"), ::testing::ElementsAre(0, 1, 2, 3, 4, 5));
}

// Whether OPEN connects it first or again, and only until CLOSE.
TEST_F(WorkerThreads, APreconnectedUnitTakesRequestsOnceOpenedForThem) {
  for (const std::int32_t number : {0, 5, 6}) {
    SCOPED_TRACE(number);
    Unit preconnected(number);
    // Unit 6 is on the screen first, and is connected again.
    if (number == 6) {
      ASSERT_EQ(preconnected.open(), 0);
    }
    ASSERT_EQ(preconnected.open("FILE=data ACCESS=STREAM ASYNCHRONOUS=YES STATUS=REPLACE"), 0);
    EXPECT_EQ(asynchronous_answer(number), "YES");
    std::int32_t id = -1, iostat = -1;
    ASSERT_EQ(request(number, write_number(1), with_id, &id), 0);
    EXPECT_EQ(preconnected.call(for_waitid, std::int64_t{id}), 0);
    ASSERT_EQ(request(number, write_number(2)), 0);
    EXPECT_EQ(preconnected.call(for_wait), 0);
    EXPECT_EQ(preconnected.close(), 0);
    EXPECT_THAT(numbers_in("data"), ::testing::ElementsAre(1, 2));

    EXPECT_EQ(asynchronous_answer(number), "UNDEFINED");
    EXPECT_EQ(request(number, write_number(3), with_iostat, nullptr, &iostat), 0);
    EXPECT_EQ(iostat, 101);
    ASSERT_EQ(preconnected.open("FILE=data ACCESS=STREAM"), 0);
    EXPECT_EQ(asynchronous_answer(number), "NO");
    EXPECT_EQ(preconnected.close(), 0);
  }
}

TEST_F(WorkerThreads, AnErrorGoesToIostatAndOnceToWait) {
  ASSERT_EQ(open(), 0);
  std::int32_t id = -1, iostat = 99;
  ASSERT_EQ(request(10, read_number, with_id | with_iostat, &id, &iostat), 0);
  // The new file is empty, so the read meets its end. This WAIT takes the error with it, and the
  // for_wait below finds nothing left to tell.
  EXPECT_EQ(unit.call(for_waitid, std::int64_t{id}), -1);
  EXPECT_EQ(iostat, -1);
  EXPECT_THAT(unit.message(), ::testing::StartsWith("end-of-file during read, unit 10, file "));
  EXPECT_EQ(unit.call(for_wait), 0);

  // A list-directed write does not suit the unformatted connection, which is error 31. The write
  // after it succeeds, yet the WAIT still tells of the earlier one, and only once.
  const auto formatted = [](Unit& worker) { return worker.write_list(Items()); };
  ASSERT_EQ(request(10, formatted, with_iostat, nullptr, &iostat), 0);
  ASSERT_EQ(request(10, write_number(1)), 0);
  EXPECT_EQ(unit.call(for_wait), 31);
  EXPECT_EQ(iostat, 31);
  EXPECT_EQ(unit.call(for_wait), 0);

  ASSERT_EQ(request(
                10, [](Unit&) { return -1; }, FOR_REQUEST_END),
            0);
  EXPECT_EQ(unit.call(for_wait), -1);
}

TEST_F(WorkerThreads, ARequestIsRefusedWhereItCannotRun) {
  std::int8_t iostat[2] = {0, 55};
  std::string iomsg(100, '.');
  const auto never = [](for_request_word*) -> std::int32_t { std::abort(); };
  const std::uint32_t flags = FOR_REQUEST_ERR | FOR_REQUEST_IOSTAT | FOR_REQUEST_IOMSG;
  ASSERT_EQ(unit.open("FILE=plain"), 0);
  // With no size given, iostat takes one byte: the 101 goes into the first element and the 55
  // beside it stays. FOR_REQUEST_ERR makes the call return 1; the refused request below lacks it
  // and returns 0.
  EXPECT_EQ(for_asynchronous(never, 10, nullptr, iostat, flags, iomsg.data(), std::int64_t{100}), 1);
  EXPECT_THAT(iostat, ::testing::ElementsAre(101, 55));
  EXPECT_THAT(iomsg, ::testing::HasSubstr("not allowed to this unit, unit 10, file Unknown  "));
  EXPECT_EQ(unit.call(for_waitid, std::int64_t{3}), 0);

  ASSERT_EQ(unit.open("FILE=other ASYNCHRONOUS=YES ACCESS=STREAM"), 0);
  // The unfinished write keeps unit 10 in use, so the request is refused with 40.
  // for_write_seq_xmit then ends the statement with an empty list.
  ASSERT_EQ(unit.write(Items().more()), 0);
  EXPECT_EQ(for_asynchronous(never, 10, nullptr, iostat, FOR_REQUEST_IOSTAT), 0);
  EXPECT_EQ(iostat[0], 40);
  const Items end;
  EXPECT_EQ(for_write_seq_xmit(&unit.state, end.codes(), end.args()), 0);

  // A routine that runs no statement still completes its request.
  EXPECT_EQ(request(10, [](Unit&) { return 0; }), 0);
  EXPECT_EQ(unit.close(), 0);
}

// The error that a WAIT collects is an earlier request's, and no reason to leave the current record or to
// stand at the end of the file.
TEST_F(WorkerThreads, AWaitThatTellsOfAnErrorLeavesTheUnitWhereItIs) {
  write_file("text", "x\r\nabcdef\r\n");
  ASSERT_EQ(unit.open("FILE=text ASYNCHRONOUS=YES"), 0);
  static const std::string part(3, '?');
  const auto read_number = [](Unit& worker) {
    std::int32_t number = 0;
    return worker.read("(I5)", Items().variable(number));
  };
  const auto read_part = [](Unit& worker) {
    return Unit(worker.number, FOR_FLAG_ADVANCE).read("(A)", Items().text("NO").text(part));
  };
  // "x" is no number for I5, which is error 64. read_part then takes "abc" without advancing, so
  // the read after the WAIT gets "def" only if the WAIT has not moved on to the next record.
  ASSERT_EQ(request(10, read_number, FOR_REQUEST_ERR), 0);
  ASSERT_EQ(request(10, read_part), 0);
  EXPECT_EQ(unit.call(for_wait), 64);
  const std::string rest(3, '?');
  EXPECT_EQ(unit.read("(A)", Items().text(rest)), 0);
  EXPECT_EQ(part + rest, "abcdef");

  const auto add_line = [](Unit& worker) { return worker.write("(A)", Items().text("ghi")); };
  // Here the read meets the end of the file and gives -1, then the worker adds a line. BACKSPACE
  // has to step back over that line for the read to find it.
  ASSERT_EQ(request(10, read_number, FOR_REQUEST_END), 0);
  ASSERT_EQ(request(10, add_line), 0);
  EXPECT_EQ(unit.call(for_wait), -1);
  EXPECT_EQ(unit.backspace(), 0);
  EXPECT_EQ(unit.read("(A)", Items().text(rest)), 0);
  EXPECT_EQ(rest, "ghi");
}

TEST_F(WorkerThreads, ARoutineMayRunSeveralStatementsButNoneWithinAnother) {
  ASSERT_EQ(open(), 0);
  const auto three = [](Unit& worker) {
    // The statement that writes 1 and 2 is unfinished while the second Unit tries to write 9,
    // which gives 40 and leaves no 9 in the file. A wrong result on the way becomes 99, so an
    // iostat of 0 vouches for all four calls.
    const int first = worker.write(Items().value(std::int32_t{1}).more());
    const int within = Unit(worker.number).write(Items().value(std::int32_t{9}));
    const Items end = Items().value(std::int32_t{2});
    const int rest = for_write_seq_xmit(&worker.state, end.codes(), end.args());
    const int second = worker.write(Items().value(std::int32_t{3}));
    return first == 0 && within == 40 && rest == 0 ? second : 99;
  };
  std::int32_t iostat = -1;
  ASSERT_EQ(request(10, three, with_iostat, nullptr, &iostat), 0);
  EXPECT_EQ(unit.call(for_wait), 0);
  EXPECT_EQ(iostat, 0);
  EXPECT_EQ(unit.close(), 0);
  EXPECT_THAT(numbers_in("fort.10"), ::testing::ElementsAre(1, 2, 3));
}

TEST_F(WorkerThreads, AWaitKeepsItsOptionsToItself) {
  ASSERT_EQ(unit.open("FILE=text ASYNCHRONOUS=YES STATUS=REPLACE"), 0);
  std::promise<void> gate;
  const std::shared_future<void> opened = gate.get_future();
  const auto write_half = [=](Unit& worker) {
    worker.write_list(Items().more());
    opened.wait();
    const Items items = Items().value(0.5);
    return for_write_seq_lis_xmit(&worker.state, items.codes(), items.args());
  };
  const auto nothing = [](Unit&) { return 0; };
  std::int32_t done = -1, running = -1;
  ASSERT_EQ(request(10, nothing, with_id, &done), 0);
  ASSERT_EQ(request(10, write_half, with_id, &running), 0);

  // write_half is in the middle of its statement now. If these options reached it, the number
  // would come out with a comma and a plus sign. POS= does not fit this unit and is refused with
  // 31, though the request itself is done.
  EXPECT_EQ(unit.with("DECIMAL=COMMA SIGN=PLUS").call(for_waitid, std::int64_t{done}), 0);
  EXPECT_EQ(unit.with("POS=1").call(for_waitid, std::int64_t{done}), 31);
  EXPECT_THAT(unit.message(), ::testing::StartsWith("mixed file access modes, unit 10"));
  gate.set_value();
  EXPECT_EQ(unit.call(for_waitid, std::int64_t{running}), 0);
  EXPECT_EQ(unit.close(), 0);
  EXPECT_EQ(read_file("text"), "  0.500000000000000     \r\n");
}

#ifndef _WIN32
// A request that cannot start leaves neither its slot nor its place in the queue behind.
TEST_F(WorkerThreads, ARequestFailsWholeWhenMemoryOrAThreadRunsOut) {
  const auto nothing = [](Unit&) { return 0; };
  // Each round lets a later allocation fail, until the fault is still armed after the request and
  // struck becomes false.
  for (long nth = 1, struck = true; struck; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    ASSERT_EQ(open(), 0);
    // Their slots stay taken until a WAIT, so the next request needs more.
    constexpr int taken = 16;
    std::int32_t ids[taken + 1] = {}, iostat = 99;
    for (int i = 0; i < taken; ++i) ASSERT_EQ(request(10, nothing, with_id, &ids[i]), 0);
    platform::allocation_fault.arm(nth);
    const int refused =
        request(10, write_number(taken), FOR_REQUEST_ERR | with_id | with_iostat, &ids[taken], &iostat);
    struck = !platform::allocation_fault.armed();
    platform::allocation_fault.arm(0);
    const int waited = unit.call(for_wait);

    std::vector<std::int32_t> written;
    // An accepted request has its ID even if its transfer ran out of memory; then WAIT and iostat
    // agree on the error and the number is missing from the file. A refused one gives 41 in iostat
    // and leaves WAIT nothing to collect.
    if (refused == 0) {
      EXPECT_EQ(ids[taken], taken);
      // The memory may have been the transfer's own.
      EXPECT_EQ(waited, iostat);
      if (iostat == 0) written.push_back(taken);
    } else {
      EXPECT_EQ(refused, 1);
      EXPECT_EQ(iostat, 41);
      EXPECT_EQ(waited, 0);
    }
    ASSERT_EQ(request(10, write_number(0), with_id, &ids[0]), 0);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(unit.call(for_waitid, std::int64_t{0}), 0);
    written.push_back(0);
    EXPECT_EQ(unit.close(), 0);
    EXPECT_EQ(numbers_in("fort.10"), written);
  }
}
#endif

TEST_F(WorkerThreads, TheEndOfTheProgramWaitsForEveryTransfer) {
  // A preconnected unit's too.
  for (const std::int32_t number : {10, 6}) {
    const std::string file = "data" + std::to_string(number);
    const auto run = [&] {
      Unit(number).open("FILE=" + file + " ACCESS=STREAM ASYNCHRONOUS=YES BUFFERED=YES STATUS=REPLACE");
      // The gate opens after 700 ms, so for_exit is called with the first write held and the
      // second queued. Both numbers must be in the file all the same.
      const auto soon =
          std::async([] { std::this_thread::sleep_for(std::chrono::milliseconds(700)); }).share();
      request(number, write_when(soon, 1));
      request(number, write_number(2));
      for_exit(nullptr);
    };
    EXPECT_EXIT(run(), exits_with(0), "");
    EXPECT_THAT(numbers_in(file), ::testing::ElementsAre(1, 2));
  }
}

TEST_F(WorkerThreads, AnUnhandledErrorEndsTheProgramBeforeAnyLaterTransfer) {
  const auto run = [&] {
    open();
    std::promise<void> gate;
    request(10, write_when(gate.get_future(), 1));
    // The read comes after the first write, at the end of the file. It has no branch or IOSTAT
    // variable to take the error, so the program ends with status 24, and 2 is never written.
    request(10, read_number);
    request(10, write_number(2));
    gate.set_value();
    unit.call(for_wait);
    for_exit(nullptr);
  };
  EXPECT_EXIT(run(), exits_with(24), ::testing::HasSubstr("severe (24)"));
  EXPECT_THAT(numbers_in("fort.10"), ::testing::ElementsAre(1));
}

TEST_F(WorkerThreads, AnUnhandledErrorDecidesTheStatusOfAProgramThatIsEndingAlready) {
  const auto run = [&](void (*end)()) {
    open();
    const auto soon = std::async([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }).share();
    request(10, write_when(soon, 1));
    request(10, read_number);
    end();
    // Reached only if end() returns; status 0 would then fail the check for 24.
    std::_Exit(0);
  };
  EXPECT_EXIT(run([] { for_stop("", 0); }), exits_with(24), ::testing::HasSubstr("severe (24)"));
  EXPECT_EXIT(run([] { for_rtl_finish_(); }), exits_with(24), ::testing::HasSubstr("severe (24)"));
  EXPECT_THAT(numbers_in("fort.10"), ::testing::ElementsAre(1));
}

TEST_F(WorkerThreads, NoMixOfRequestsWaitsClosesAndErrorsHangsOrLosesATransfer) {
  // Every request that is accepted writes one number, or else tries to read at the end of the file.
  // Without IOMSG=, since its variable would have to outlive the routine.
  const auto routine = [](for_request_word* word) {
    std::int32_t number = 1;
    const Items items = Items().variable(number);
    for_io_state state{};
    const auto transfer = word->flags & FOR_REQUEST_END ? for_read_seq : for_write_seq;
    return transfer(&state, word->unit, all_branches, items.codes(), items.args());
  };
  std::atomic<int> accepted = 0, written = 0;
  std::atomic<bool> done = false;
  const auto keep_requesting = [&] {
    // The unit may have been closed and opened again since, and the ID be unknown or another's. A closed unit
    // is an ordinary one, which another thread's OPEN may hold.
    const auto outcome = ::testing::AnyOf(0, -1, 102);
    const auto closed_outcome = ::testing::AnyOf(0, -1, 40);
    for (Unit mine(10); !done;) {
      std::int32_t id = -1;
      const bool reads = accepted % 5 == 4;
      const std::uint32_t flags = FOR_REQUEST_ERR | with_id | (reads ? FOR_REQUEST_END : 0);
      // While the unit is closed, requests are refused and nothing is counted. Of the accepted
      // ones, about one in five reads; the others add one number each to the file, which written
      // counts.
      if (for_asynchronous(routine, 10, &id, nullptr, flags) != 0) continue;
      if (!reads) ++written;
      if (++accepted % 3 == 0) {
        EXPECT_THAT(mine.call(for_waitid, std::int64_t{id}), outcome);
      }
      if (accepted % 7 == 0) {
        EXPECT_THAT(mine.call(for_wait), closed_outcome);
      }
    }
  };
  std::jthread requesters[] = {std::jthread(keep_requesting), std::jthread(keep_requesting),
                               std::jthread(keep_requesting)};

  for (int round = 1; round <= 20; ++round) {
    // A WAIT on the closed unit may be in the way for a moment.
    while (unit.open("ACCESS=STREAM ASYNCHRONOUS=YES BUFFERED=YES POSITION=APPEND") == 40)
      std::this_thread::yield();
    while (accepted < 15 * round) std::this_thread::yield();
    EXPECT_EQ(unit.close(), 0);
  }
  done = true;
  for (std::jthread& requester : requesters) requester.join();
  EXPECT_EQ(numbers_in("fort.10"), std::vector<std::int32_t>(written, 1));
}

using UnitThreads = Sandbox;

TEST_F(UnitThreads, OpenAndCloseDifferentUnitsAtOnce) {
  std::vector<std::jthread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([t] {
      const std::string file = "FILE=data" + std::to_string(t);
      for (int i = 0; i < 40; ++i) {
        // These numbers share one chain of the table, and hand its blocks on to each other.
        Unit unit(1000 + 128 * (t + 6 * (i % 3)));
        // t + 6 * (i % 3) runs from 0 to 17 and differs between threads, so no two of them share a
        // unit: thread 1 goes through 1128, 1896 and 2664.
        ASSERT_EQ(unit.open(file + " POSITION=APPEND"), 0);
        ASSERT_EQ(unit.write("(I1)", Items().value(t)), 0);
        ASSERT_EQ(unit.close(), 0);
      }
    });
  }
  // Clearing the vector joins the threads. Each of the 40 records is a digit, a carriage return
  // and a line feed.
  threads.clear();
  for (int t = 0; t < 6; ++t) EXPECT_EQ(read_file("data" + std::to_string(t)).size(), 40 * 3);
}

TEST_F(UnitThreads, AFileThatTheRunDownHasClosedIsNotOpenedAgainAndCutOff) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    set_env("FORT6", "printed");
    Unit(6).write("(A)", Items().text("kept"));
    // The handler runs during for_exit, and its thread writes to unit 6 while the handler sleeps.
    // Had that write opened the file anew, "kept" would be gone.
    std::atexit([] {
      std::thread([] { Unit(6).write("(A)", Items().text("late")); }).detach();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    for_exit(nullptr);
  };
  EXPECT_EXIT(run(), exits_with(0), "");
  EXPECT_EQ(read_file("printed"), "kept\r\n");
}

TEST_F(UnitThreads, AnOrdinaryUnitInUseIsAnErrorButDoesNotKeepTheProgramFromEnding) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    std::promise<void> holding;
    std::thread([&] {
      Unit unit(10);
      // The unfinished write keeps unit 10 in use for the hour that the thread sleeps. REWIND from
      // the other thread gives 40, which becomes the exit status; if the end waited for the unit,
      // the test would hang.
      unit.write(Items().more());
      holding.set_value();
      std::this_thread::sleep_for(std::chrono::hours(1));
    }).detach();
    holding.get_future().wait();
    const std::int32_t status = Unit(10).rewind();
    for_exit(&status);
  };
  EXPECT_EXIT(run(), exits_with(40), "");
}

}  // namespace
}  // namespace qarnel::testing
