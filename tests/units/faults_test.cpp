// Nothing is lost: whichever allocation or file call fails, a statement either says so or has done its work.
#include <array>
#include <filesystem>
#include <functional>

#include "platform/posix/faults.h"
#include "support/internal_unit.h"
#include "support/sandbox.h"

namespace qarnel::testing {
namespace {

using namespace std::string_literals;

// One way to move a text to and from record n of a unit.
struct Story {
  // Callers add buffering and other words after this. ACCESS= must come first in it, because later
  // code recognises direct and stream units by how the string begins.
  const char* specifiers;
  // Returns the status of the first statement that fails, or 0 once the whole record has been
  // taken.
  std::function<int(Unit&, int n, const std::string&)> put;
  // Fills the text at the size it already has, so the caller must give it the record's length.
  std::function<int(Unit&, int n, std::string&)> get;
  for_stmt_flags flags = 0;
};

// A sequential unit has no use for n: its records must be put and got in order.
const auto put_bytes = [](Unit& unit, int, const std::string& text) {
  return unit.write(Items().text(text));
};
const auto get_bytes = [](Unit& unit, int, std::string& text) { return unit.read(Items().text(text)); };

// The format is long enough to need the heap.
const std::string format = "(" + [] {
  std::string modes;
  // With the outer parts this makes 1 + 600 + 2 = 603 characters.
  for (int i = 0; i < 200; ++i) modes += "BN,";
  return modes;
}() + "A)";
const auto put_text = [](Unit& unit, int, const std::string& text) {
  return unit.write(format, Items().text(text));
};
const auto get_text = [](Unit& unit, int, std::string& text) {
  return unit.read(format, Items().text(text));
};

// Builds one record from two statements: a WRITE that does not advance, and an empty one that ends
// the line. The second Unit shares the number but carries the flag under which the first item is
// the ADVANCE value. If either statement fails, the record does not count as written.
int put_in_two(Unit& unit, int, const std::string& text) {
  Unit same(unit.number, FOR_FLAG_ADVANCE);
  if (int status = same.write("(A)", Items().text("NO").text(text)); status != 0) return status;
  return unit.write("()", Items());
}

int put_list(Unit& unit, int, const std::string& text) {
  std::vector<std::int8_t> codes(text.begin(), text.end());
  // Each letter goes out as a one-byte integer, at most 600 of them, so a record of 5000 or 200000
  // letters is represented by its start.
  codes.resize(std::min<std::size_t>(codes.size(), 600));
  return unit.write_list(Items().array(codes));
}

int get_list(Unit& unit, int, std::string& text) {
  std::vector<std::int8_t> codes(std::min<std::size_t>(text.size(), 600));
  const int status = unit.read_list(Items().array(codes));
  // Repeats the values read over the whole text, which works because a record is one letter
  // throughout: with 5000 letters, position 600 takes value 0 again.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(codes[i % codes.size()]);
  return status;
}

int put_group(Unit& unit, int, const std::string& text) {
  // The items are the group's name, then a variable's name and its value. The quotes let the same
  // text be read back as a character constant.
  return unit.with("DELIM=QUOTE").transfer(for_write_seq_nml, Items().text("g").text("t").text(text));
}

int get_group(Unit& unit, int, std::string& text) {
  return unit.transfer(for_read_seq_nml, Items().text("g").text("t").text(text));
}

// In each entry get must restore the text that put was given. RECL counts units of 4 bytes for
// unformatted direct records, so 50000 holds the longest record of 200000 letters, while the
// formatted unit states 200000 in characters.
const Story stories[] = {
    {"FORM=UNFORMATTED", put_bytes, get_bytes},
    {"FORM=UNFORMATTED RECORDTYPE=SEGMENTED", put_bytes, get_bytes},
    {"FORM=UNFORMATTED", put_bytes, get_bytes, FOR_FLAG_SECOND_LAYOUT},
    {"ACCESS=STREAM", put_bytes, get_bytes},
    {"", put_text, get_text},
    {"RECORDTYPE=VARIABLE", put_text, get_text},
    {"", put_in_two, get_text},
    {"", put_list, get_list},
    {"RECL=30000", put_group, get_group, FOR_FLAG_STANDARD_STYLE},
    {"ACCESS=DIRECT RECL=50000",
     [](Unit& unit, int n, auto& text) { return unit.write_at(n, Items().text(text)); },
     [](Unit& unit, int n, auto& text) { return unit.read_at(n, Items().text(text)); }},
    {"ACCESS=DIRECT FORM=FORMATTED RECL=200000",
     [](Unit& unit, int n, auto& text) { return unit.write_at(n, "(A)", Items().text(text)); },
     [](Unit& unit, int n, auto& text) { return unit.read_at(n, "(A)", Items().text(text)); }},
};

// Short records, and some that are longer than any buffer.
constexpr std::size_t lengths[] = {3, 5000, 5000, 200000, 10, 4};
// The append change below writes record 7, one more than the six here, and has to follow if a
// length is added.
constexpr int record_count = std::size(lengths);

std::string record(int n) {
  // n counts from 1. Each record has a letter of its own, from bbb for record 1, so one that turns
  // up in another's place is noticed.
  std::string text(lengths[n - 1], static_cast<char>('a' + n));
  return text;
}

// False when the statement has failed.
bool read_back(const Story& story, Unit& unit, int n) {
  // Filled with a character that no record holds, so a READ that reports success but stores
  // nothing is caught.
  std::string text(lengths[n - 1], '?');
  if (story.get(unit, n, text) != 0) return false;
  EXPECT_TRUE(text == record(n)) << "record " << n;
  return true;
}

// Any statement here may be the one that fails, and then the rest is left out; only what a READ
// claims to have delivered is checked.
void move_about(const Story& story, Unit& unit) {
  if (unit.flush() != 0 || unit.rewind() != 0) return;
  for (int n = 1; n <= record_count; ++n) {
    if (!read_back(story, unit, n)) return;
  }
  // BACKSPACE goes over the last record and the READ passes it again, so ENDFILE stands behind all
  // records and must cut none.
  if (unit.backspace() == 0 && read_back(story, unit, record_count)) unit.endfile();
}

// Returns how many records the program has been told are in the file.
int play(const Story& story, const std::string& specifiers) {
  Unit unit(10, story.flags);
  if (unit.open(specifiers) != 0) return 0;
  int written = 0;
  while (written < record_count && story.put(unit, written + 1, record(written + 1)) == 0) ++written;
  if (written == record_count) move_about(story, unit);
  // Held-back records may be lost when CLOSE fails, so nothing counts as stored then.
  return unit.close() == 0 ? written : 0;
}

std::ptrdiff_t open_descriptors() {
  // The directory iterator's own descriptor is in each count, so it cancels out when two counts
  // are compared.
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

void fail_each_call_in_turn(platform::Fault& fault) {
  const std::ptrdiff_t descriptors = open_descriptors();
  for (const Story& story : stories) {
    for (const char* buffering : {" BUFFERED=NO", " BUFFERED=YES"}) {
      const std::string specifiers = story.specifiers + std::string(buffering);
      // Lets call 1 fail, then call 2, and so on, until a run ends before reaching the armed call.
      // That last run has had no failure and must succeed in full.
      for (long nth = 1, struck = true; struck; ++nth) {
        SCOPED_TRACE("story " + std::to_string(&story - stories) + buffering + ", call " +
                     std::to_string(nth));
        write_file("fort.10", "an older file");
        fault.arm(nth);
        const int written = play(story, specifiers);
        // The fault is still armed if fewer than nth calls were made. Disarming it afterwards
        // keeps the checks below free of failures.
        struck = !fault.armed();
        fault.arm(0);
        ASSERT_TRUE(struck || written == record_count);

        Unit unit(10, story.flags);
        ASSERT_EQ(unit.open(specifiers), 0);
        // A fresh connection must find every record for which WRITE and CLOSE both reported
        // success; with 0 written, only OPEN and CLOSE are tried.
        for (int n = 1; n <= written; ++n) ASSERT_TRUE(read_back(story, unit, n)) << unit.message();
        ASSERT_EQ(unit.close(), 0);
        ASSERT_EQ(open_descriptors(), descriptors);
      }
    }
  }
}

using Faults = Sandbox;

TEST_F(Faults, EveryAllocationMayFail) { fail_each_call_in_turn(platform::allocation_fault); }

TEST_F(Faults, EveryFileCallMayFail) { fail_each_call_in_turn(platform::file_fault); }

// Whatever call fails, OPEN, a first WRITE and CLOSE leave no descriptor, no temporary file and no unit in
// use behind, and never a file that mixes the new record with what it replaces.
void open_and_close_under(platform::Fault& fault) {
  std::filesystem::create_directory("temporary");
  set_env("FORT_TMPDIR", "temporary");
  const std::ptrdiff_t descriptors = open_descriptors();
  const std::string older = "older\r\n";
  const struct {
    const char* specifiers;
    std::string opened;   // the file after OPEN
    std::string written;  // and after a record "new"
    bool deleted = false;
  } cases[] = {
      {"FILE=data", older, "new\r\n"},
      {"FILE=data POSITION=APPEND", older, older + "new\r\n"},
      {"FILE=data ACCESS=APPEND BUFFERED=YES", older, older + "new\r\n"},
      {"FILE=data STATUS=REPLACE", "", "new\r\n"},
      {"FILE=data FORM=UNFORMATTED", older, "\3\0\0\0new\3\0\0\0"s},
      {"FILE=data FORM=UNFORMATTED BUFFERED=YES", older, "\3\0\0\0new\3\0\0\0"s},
      {"FILE=data DISPOSE=DELETE", older, "new\r\n", true},
      {"FILE=data ASYNCHRONOUS=YES BUFFERED=YES", older, "new\r\n"},
      {"STATUS=SCRATCH", older, older},
  };
  // The scratch case expects older throughout: that unit writes elsewhere, and data must not be
  // touched.
  for (const auto& [specifiers, opened, written, deleted] : cases) {
    const bool formatted = !std::string_view(specifiers).ends_with("UNFORMATTED");
    for (long nth = 1, struck = true; struck; ++nth) {
      SCOPED_TRACE(specifiers + ", call "s + std::to_string(nth));
      write_file("data", older);
      fault.arm(nth);
      Unit unit(10);
      const int open_status = unit.open(specifiers);
      const Items record = Items().text("new");
      const int put_status = open_status != 0 ? -1
                             : formatted      ? unit.write("(A)", record)
                                              : unit.write(record);
      const int close_status = unit.close();
      struck = !fault.armed();
      fault.arm(0);

      // The word gone stands for a missing file. No expected content begins with it, so a deleted
      // file passes only where deleted is set.
      const std::string file = file_exists("data") ? read_file("data") : "gone";
      // Nothing of the record, and perhaps cut where it would have begun.
      const bool as_opened = opened.starts_with(file);
      if (open_status != 0) {
        // OPEN must fail before it changes anything, even with STATUS=REPLACE.
        EXPECT_EQ(file, older);
      } else if (put_status != 0 && !deleted) {
        // For STATUS=REPLACE opened is empty, so only an empty file passes here.
        EXPECT_TRUE(as_opened) << ::testing::PrintToString(file);
      } else if (close_status == 0) {
        EXPECT_EQ(file, deleted ? "gone" : written);
      } else {
        // A record held back may have been lost, and the file deleted all the same, but CLOSE said so.
        EXPECT_TRUE(file == written || as_opened || deleted) << ::testing::PrintToString(file);
      }
      EXPECT_TRUE(std::filesystem::is_empty("temporary"));
      // The number must be free for another file after whatever went wrong.
      ASSERT_EQ(unit.open("FILE=other"), 0);
      ASSERT_EQ(unit.close("DISPOSE=DELETE"), 0);
      ASSERT_EQ(open_descriptors(), descriptors);
    }
  }
}

// Nor is a NEWUNIT number lost.
void open_new_units_under(platform::Fault& fault) {
  const auto open_new_unit = [](std::int8_t& number) {
    Specifiers list("FILE=data ASYNCHRONOUS=YES");
    // A one-byte variable takes its numbers from -6 downwards.
    list.items.variable(number).as(FOR_SPEC_NEWUNIT);
    for_io_state state;
    return for_open(&state, 0, FOR_FLAG_ERR, list.items.codes(), list.items.args());
  };
  for (long nth = 1, struck = true; struck; ++nth) {
    std::int8_t number = 0;
    fault.arm(nth);
    const int status = open_new_unit(number);
    const int closed = status == 0 ? Unit(number).close() : 0;
    struck = !fault.armed();
    fault.arm(0);
    ASSERT_TRUE(struck || (status == 0 && closed == 0));
    // Had the failed round kept its number, this OPEN would draw -7.
    ASSERT_EQ(open_new_unit(number), 0);
    EXPECT_EQ(number, -6) << "call " << nth;
    ASSERT_EQ(Unit(number).close(), 0);
  }
}

TEST_F(Faults, OpenAndCloseSurviveAFailingAllocation) {
  open_and_close_under(platform::allocation_fault);
  open_new_units_under(platform::allocation_fault);
}

TEST_F(Faults, OpenAndCloseSurviveAFailingFileCall) {
  open_and_close_under(platform::file_fault);
  open_new_units_under(platform::file_fault);
}

// Moves about a file of three records and replaces what follows, with each call failing in turn. Whatever
// fails, the file is then a part of the old one or of the new one, never a mixture, and keeps what stood
// before the place of the change.
struct Change {
  const char* name;
  // How many leading records must survive whatever fails.
  int kept;  // records
  std::function<int(const Story&, Unit&)> steps;
  // Joined to the story's words, so it begins with a blank.
  const char* specifiers = "";
};

// Only moves the unit past the records; their contents are not compared.
int get_records(const Story& story, Unit& unit, int count) {
  for (int n = 1; n <= count; ++n) {
    std::string text(lengths[n - 1], '?');
    if (int status = story.get(unit, n, text); status != 0) return status;
  }
  return 0;
}

// Each change runs on a file of the six records. Its kept count is the number of records before
// the point where the new data or the end of the file goes: reading two, going back one and
// writing replaces record 2, so only record 1 is kept.
const Change changes[] = {
    {"read and write", 1,
     [](const Story& story, Unit& unit) {
       if (int status = get_records(story, unit, 1); status != 0) return status;
       return story.put(unit, 2, std::string(7, 'x'));
     }},
    {"read and write a long record", 1,
     [](const Story& story, Unit& unit) {
       if (int status = get_records(story, unit, 1); status != 0) return status;
       return story.put(unit, 2, std::string(300000, 'x'));
     }},
    {"read, backspace and write", 1,
     [](const Story& story, Unit& unit) {
       if (int status = get_records(story, unit, 2); status != 0) return status;
       if (int status = unit.backspace(); status != 0) return status;
       return story.put(unit, 2, std::string(7, 'x'));
     }},
    {"rewind and write", 0,
     [](const Story& story, Unit& unit) {
       if (int status = get_records(story, unit, 2); status != 0) return status;
       if (int status = unit.rewind(); status != 0) return status;
       return story.put(unit, 1, std::string(7, 'x'));
     }},
    {"read and end the file", 1,
     [](const Story& story, Unit& unit) {
       if (int status = get_records(story, unit, 1); status != 0) return status;
       return unit.endfile();
     }},
    {"append", record_count, [](const Story& story, Unit& unit) { return story.put(unit, 7, "appended"); },
     " POSITION=APPEND"},
};

void change_under(platform::Fault& fault) {
  const std::ptrdiff_t descriptors = open_descriptors();
  for (const Story& story : stories) {
    for (const Change& change : changes) {
      // Those overwrite in place.
      const std::string_view access = story.specifiers;
      if (access.starts_with("ACCESS=DIRECT") || access.starts_with("ACCESS=STREAM")) continue;
      for (const char* buffering : {" BUFFERED=NO", " BUFFERED=YES"}) {
        const std::string specifiers = story.specifiers + std::string(buffering) + change.specifiers;
        const auto run = [&] {
          Unit unit(10, story.flags);
          int status = unit.open(specifiers);
          if (status == 0) status = change.steps(story, unit);
          // CLOSE comes first in the condition so that it also runs after a failed step; otherwise
          // the unit would stay connected and hold a descriptor.
          return unit.close() == 0 && status == 0;
        };
        // As long as a file of the records that every outcome keeps.
        write_file("fort.10", "");
        {
          Unit unit(10, story.flags);
          ASSERT_EQ(unit.open(specifiers), 0);
          for (int n = 1; n <= change.kept; ++n) ASSERT_EQ(story.put(unit, n, record(n)), 0);
          ASSERT_EQ(unit.close(), 0);
        }
        const std::string lead = read_file("fort.10");
        // Writing on replaces a final 0x82 of the second layout, so that byte is not among those
        // that must survive.
        const std::size_t kept = lead.size() - lead.ends_with('\x82');
        write_file("fort.10", "");
        ASSERT_TRUE(play(story, story.specifiers + std::string(buffering)) == record_count);
        const std::string older = read_file("fort.10");
        // Run once without a fault to learn the new file. With older it gives the two contents
        // that an interrupted change is measured against.
        ASSERT_TRUE(run()) << change.name << " " << specifiers;
        const std::string newer = read_file("fort.10");

        for (long nth = 1, struck = true; struck; ++nth) {
          SCOPED_TRACE("story " + std::to_string(&story - stories) + buffering + ", " + change.name +
                       ", call " + std::to_string(nth));
          write_file("fort.10", older);
          fault.arm(nth);
          const bool succeeded = run();
          struck = !fault.armed();
          fault.arm(0);
          const std::string file = read_file("fort.10");
          // A failed call may be made good, so success after a strike is allowed, but the file
          // must then be complete.
          ASSERT_TRUE(succeeded || struck);
          if (succeeded) {
            EXPECT_TRUE(file == newer);
          } else {
            // A long record may be in the file in part, with a blank header, but never followed by what
            // stood behind it.
            const bool keeps = file.size() >= kept && file.compare(0, kept, older, 0, kept) == 0;
            // The last 16 bytes of the old file mark its tail: finding them at the end of a file
            // that is not a beginning of the old one means that old records follow new data.
            const bool mixes = !older.starts_with(file) && file.ends_with(older.substr(older.size() - 16));
            EXPECT_TRUE(keeps && !mixes &&
                        (older.starts_with(file) || newer.starts_with(file) || file.size() < newer.size()))
                << file.size() << " bytes of " << older.size() << " and " << newer.size();
          }
          ASSERT_EQ(open_descriptors(), descriptors);
        }
      }
    }
  }
}

TEST_F(Faults, AFailingAllocationMixesNoFiles) { change_under(platform::allocation_fault); }

TEST_F(Faults, AFailingFileCallMixesNoFiles) { change_under(platform::file_fault); }

// All that an internal READ keeps is too long here for the statement's own storage.
TEST_F(Faults, AnInternalReadMayRunOutOfMemory) {
  const std::string value(2000, 'v');
  // Apostrophes make the value one constant for the list and namelist READs.
  const std::string constant = "'" + value + "'", group = "&g t=" + constant + "/";
  std::string text;
  InternalUnit unit(FOR_FLAG_STANDARD_STYLE);
  const std::function<int()> statements[] = {
      [&] { return unit.read(format, Items().text(value).text(text)); },
      [&] { return unit.read_list(Items().text(constant).text(text)); },
      [&] { return unit.transfer(for_read_seq_nml, Items().text(group).text("g").text("t").text(text)); },
  };
  for (const auto& statement : statements) {
    for (long nth = 1, struck = true; struck; ++nth) {
      text.assign(value.size(), '?');
      platform::allocation_fault.arm(nth);
      const int status = statement();
      struck = !platform::allocation_fault.armed();
      platform::allocation_fault.arm(0);
      // A struck allocation must give 41. The round without a strike must deliver the value, and
      // nth > 1 there proves that the statement allocates at all.
      EXPECT_TRUE(struck ? status == 41 : status == 0 && text == value && nth > 1)
          << "statement " << &statement - statements << ", call " << nth << ": " << status;
    }
  }
}

TEST_F(Faults, AWriteThatTakesAPartGoesOn) {
  // No write call takes more than 3001 bytes, so a record of 200000 needs at least 67 of them,
  // each going on where the last one stopped.
  platform::longest_write = 3001;
  for (const Story& story : stories)
    EXPECT_EQ(play(story, story.specifiers + " STATUS=REPLACE"s), record_count);
}

// Once a unit is under way, short records take no memory. Unless it is buffered, each record written reaches
// the system at once; otherwise it takes no call of its own.
TEST_F(Faults, OrdinaryStatementsCostNoAllocationAndBufferedOnesNoFileCall) {
  constexpr int count = 200;
  const std::string text(16, 't');
  std::int32_t number = 0;
  double real = 0;
  const struct {
    const char* specifiers;
    std::function<int(Unit&, int n)> put;
    std::function<int(Unit&, int n)> get;
  } cases[] = {
      {"FORM=UNFORMATTED", [&](Unit& u, int n) { return u.write(Items().text(text).value(n)); },
       [&](Unit& u, int) { return u.read(Items().text(text).variable(number)); }},
      {"FORM=UNFORMATTED RECORDTYPE=SEGMENTED",
       [&](Unit& u, int n) { return u.write(Items().text(text).value(n)); },
       [&](Unit& u, int) { return u.read(Items().text(text).variable(number)); }},
      {"ACCESS=STREAM", [&](Unit& u, int n) { return u.write(Items().text(text).value(n)); },
       [&](Unit& u, int) { return u.read(Items().text(text).variable(number)); }},
      {"CARRIAGECONTROL=FORTRAN",
       [&](Unit& u, int n) { return u.write("(A,I5)", Items().text(text).value(n)); },
       [&](Unit& u, int) { return u.read("(A,I5)", Items().text(text).variable(number)); }},
      {"RECORDTYPE=STREAM_LF", [&](Unit& u, int n) { return u.write_list(Items().value(n).value(2.5)); },
       [&](Unit& u, int) { return u.read_list(Items().variable(number).variable(real)); }},
      {"ACCESS=DIRECT RECL=16", [&](Unit& u, int n) { return u.write_at(n, Items().text(text)); },
       [&](Unit& u, int n) { return u.read_at(n, Items().text(text)); }},
      {"ACCESS=DIRECT FORM=FORMATTED RECL=16",
       [&](Unit& u, int n) { return u.write_at(n, "(A)", Items().text(text)); },
       [&](Unit& u, int n) { return u.read_at(n, "(A)", Items().text(text)); }},
  };
  for (const auto& [specifiers, put, get] : cases) {
    for (const bool buffered : {false, true}) {
      SCOPED_TRACE(specifiers + std::string(buffered ? " BUFFERED=YES" : ""));
      Unit unit(10);
      ASSERT_EQ(unit.open(specifiers + std::string(buffered ? " BUFFERED=YES" : "")), 0);
      // Leaves the first statement out of the count, since it may set up the unit's buffers, and
      // returns the file calls of the other 199. None of those may allocate.
      const auto costs = [&](const std::function<int(Unit&, int n)>& statement) {
        EXPECT_EQ(statement(unit, 1), 0);
        const long allocations = platform::allocation_fault.calls(),
                   file_calls = platform::file_fault.calls();
        for (int n = 2; n <= count; ++n) EXPECT_EQ(statement(unit, n), 0);
        EXPECT_EQ(platform::allocation_fault.calls(), allocations);
        return platform::file_fault.calls() - file_calls;
      };
      // An unbuffered direct unit sees what others have written since.
      const bool reads_ahead = buffered || !std::string_view(specifiers).starts_with("ACCESS=DIRECT");
      const long writes = costs(put);
      // Unbuffered, 199 records cost exactly 199 calls; buffered, fewer than 200 / 20 = 10.
      EXPECT_TRUE(buffered ? writes < count / 20 : writes == count - 1) << writes;
      ASSERT_EQ(unit.rewind(), 0);
      const long reads = costs(get);
      EXPECT_TRUE(reads_ahead ? reads < count / 20 : reads == count - 1) << reads;
      EXPECT_EQ(unit.close(), 0);
    }
  }
}

// Writes short records, some of them while the disk is full, and returns the file.
std::string write_with_retries(const Story& story, bool disk_fills) {
  constexpr int count = 40, full_from = 3;
  const bool direct = std::string_view(story.specifiers).starts_with("ACCESS=DIRECT");
  const auto text = [](int n) { return std::string(16, static_cast<char>('a' + n % 26)); };
  Unit unit(10, story.flags);
  // Forty records of 16 characters come to at least 640 bytes, more than the block of 512, so
  // held-back data must be written before the loop ends.
  EXPECT_EQ(unit.open(story.specifiers + " STATUS=REPLACE BUFFERED=YES BLOCKSIZE=512"s +
                      (direct ? " RECL=16" : "")),
            0);

  int refused = 0;
  for (int n = 1; n <= count; ++n) {
    // From record 3 on the system takes no byte, yet the statements succeed for as long as the
    // records fit into the buffer.
    if (disk_fills && n == full_from) platform::longest_write = 0;
    const int status = story.put(unit, n, text(n));
    if (status == 0) continue;
    ++refused;
    std::string scratch = "?";
    // Each of these must first write out what is held back, so each repeats the refusal. A direct
    // unit is tried with FIND in place of ENDFILE.
    EXPECT_THAT(
        (std::array{status, unit.flush(), unit.rewind(), unit.backspace(), story.get(unit, 1, scratch),
                    direct ? unit.call(for_find, std::int64_t{1}) : unit.endfile()}),
        ::testing::Each(38));
    platform::longest_write = SIZE_MAX;
    // The refused statement must have left nothing of its record, or it would stand in the file
    // twice once it is put again.
    EXPECT_EQ(story.put(unit, n, text(n)), 0);
  }
  EXPECT_EQ(refused, int{disk_fills});
  EXPECT_EQ(unit.close(), 0);
  return read_file("fort.10");
}

TEST_F(Faults, HeldBackRecordsOutlastAFullDisk) {
  for (const Story& story : stories) {
    SCOPED_TRACE(&story - stories);
    // A disk that was full for a while must leave the same bytes as one that never was.
    EXPECT_TRUE(write_with_retries(story, true) == write_with_retries(story, false));
  }

  Unit unit(10);
  ASSERT_EQ(unit.open("STATUS=REPLACE BUFFERED=YES"), 0);
  ASSERT_EQ(put_text(unit, 1, "held"), 0);
  platform::longest_write = 0;
  // CLOSE is the last chance to write the record, so the loss has to show in its status.
  EXPECT_EQ(unit.close(), 28);
}

// After a READ the system's file pointer stands beyond the program's position, so an ENDFILE whose seek fails
// must cut nothing. Tried again, it cuts where it should.
TEST_F(Faults, AFailedEndfileCutsNothing) {
  const std::string record(1000, 'r');
  // 1000 is 0x3E8, so its length bytes are E8 03 00 00, and a framed record takes 1008 bytes.
  const std::string framed = "\xE8\3\0\0"s + record + "\xE8\3\0\0"s;
  const std::string older = framed + framed + framed;
  for (long nth = 1, struck = true; struck; ++nth) {
    SCOPED_TRACE("call " + std::to_string(nth));
    write_file("fort.10", older);
    Unit unit(10);
    ASSERT_EQ(unit.open("FORM=UNFORMATTED BLOCKSIZE=512"), 0);
    std::string text(record.size(), '?');
    ASSERT_EQ(unit.read(Items().text(text)), 0);
    platform::file_fault.arm(nth);
    const int status = unit.endfile();
    struck = !platform::file_fault.armed();
    platform::file_fault.arm(0);
    // A failed ENDFILE leaves all 3024 bytes in place, and the second try, without a fault, cuts
    // them to the first 1008.
    if (status != 0) {
      EXPECT_EQ(status, 33);
      EXPECT_TRUE(read_file("fort.10") == older);
      EXPECT_EQ(unit.endfile(), 0);
    }
    EXPECT_TRUE(read_file("fort.10") == framed);
    ASSERT_EQ(unit.close(), 0);
  }
}

// FLUSH moves no record, so its failure leaves the rest of a line to the next READ.
TEST_F(Faults, AFailedFlushLeavesAnOpenRecordOpen) {
  write_file("fort.10", "abcdef\r\n");
  Unit unit(10);
  ASSERT_EQ(unit.open(), 0);
  const std::string part(3, '?'), rest(3, '?');
  ASSERT_EQ(Unit(10, FOR_FLAG_ADVANCE).read("(A)", Items().text("NO").text(part)), 0);
  // The fault strikes the first file call of FLUSH. The READ before it has taken abc, so def is
  // what remains.
  platform::file_fault.arm(1);
  EXPECT_EQ(unit.flush(), 38);
  platform::file_fault.arm(0);
  EXPECT_EQ(unit.read("(A)", Items().text(rest)), 0);
  EXPECT_EQ(rest, "def");
}

}  // namespace
}  // namespace qarnel::testing
