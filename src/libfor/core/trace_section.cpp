// The section is a run of records, with single zero bytes as padding. A record has a header, a table of
// counted file names, and a line program that steps through the addresses of its code.
#include "libfor/core/trace_section.h"

#include <cstring>

namespace qarnel {
namespace {

// Packed, as it is copied straight from the section's bytes: `version` sits at offset 1, where
// natural alignment would leave a gap. `length` counts the header too.
struct [[gnu::packed]] RecordHeader {
  std::uint8_t kind;
  std::uint16_t version;
  std::uint8_t zero;
  std::uint32_t length;
  std::uint64_t start;
  std::uint32_t file_count;
  std::uint32_t code_size;
  std::uint16_t reserved;
};
static_assert(sizeof(RecordHeader) == 26);

constexpr std::uint8_t line_record = 10;
constexpr std::uint16_t known_version = 2;

enum Opcode : std::uint8_t {
  padding = 0,
  routine32 = 2,
  select_file = 3,
  add_line8 = 4,
  add_line16 = 5,
  add_line32 = 6,
  advance8 = 7,
  advance16 = 8,
  advance32 = 9,
  routine64 = 12,
  end_of_code = 13,
  // From here on the low six bits advance the address.
  next_line = 0x80,
  other_line = 0xC0,
};

// Past the end it yields zeros and empty names, and remembers that.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  bool at_end() const { return rest_.empty(); }
  bool overran() const { return overran_; }

  // A request for more than is left takes nothing, empties the reader and sets `overran_` for
  // good, so loops that test at_end() stop.
  std::string_view bytes(std::size_t count) {
    overran_ |= count > rest_.size();
    const std::string_view taken = overran_ ? "" : rest_.substr(0, count);
    rest_.remove_prefix(overran_ ? rest_.size() : count);
    return taken;
  }

  template <class T>
  T read() {
    T value{};
    if (const std::string_view raw = bytes(sizeof value); !overran_)
      std::memcpy(&value, raw.data(), sizeof value);
    return value;
  }

  // Gives the last name passed, so a count of n + 1 fetches the name with index n. The overrun
  // test keeps a huge count from spinning on empty names.
  std::string_view skip_names(std::uint32_t count) {
    std::string_view last;
    for (; count > 0 && !overran_; --count) last = bytes(read<std::uint16_t>());
    return last;
  }

 private:
  std::string_view rest_;
  bool overran_ = false;
};

struct LineState {
  std::uint64_t address = 0;
  std::uint32_t file = 0;
  SourcePlace place;
};

enum class Step { go_on, test, not_found };

// A target below the routine's start lies in a gap; without the test, the routine's first advance
// would claim it. Line and file carry over from the routine before.
template <class Address>
Step enter_routine(Reader& program, LineState& state, std::uint64_t target) {
  program.bytes(1);
  const auto length = program.read<std::uint16_t>();
  state.address = program.read<Address>();
  state.place.routine = program.bytes(length);
  return target < state.address ? Step::not_found : Step::go_on;
}

Step execute(Reader& program, LineState& state, std::uint64_t target) {
  const auto advance = [&](std::uint64_t distance) {
    // The stored distance is one less than the real one. Opcode 0x84 adds 1 to the line and 4 + 1
    // to the address: from 0x1000 that row answers for targets up to and including 0x1005.
    state.address += distance + 1;
    return Step::test;
  };
  const auto opcode = program.read<std::uint8_t>();
  if (opcode >= next_line) {
    state.place.line += opcode >= other_line ? program.read<std::int8_t>() : 1;
    return advance(opcode & ~other_line);
  }
  switch (opcode) {
    case padding: return Step::go_on;
    case routine32: return enter_routine<std::uint32_t>(program, state, target);
    case routine64: return enter_routine<std::uint64_t>(program, state, target);
    case select_file: state.file = program.read<std::uint32_t>(); return Step::go_on;
    case add_line8: state.place.line += program.read<std::int8_t>(); return Step::go_on;
    case add_line16: state.place.line += program.read<std::int16_t>(); return Step::go_on;
    case add_line32: state.place.line += program.read<std::int32_t>(); return Step::go_on;
    case advance8: return advance(program.read<std::uint8_t>());
    case advance16: return advance(program.read<std::uint16_t>());
    case advance32: return advance(program.read<std::uint32_t>());
    case end_of_code: program.read<std::uint64_t>(); return Step::test;
    // The operand size of an unknown opcode is unknown too, so the next instruction cannot be
    // found.
    default: return Step::not_found;
  }
}

std::optional<SourcePlace> search_record(Reader files, std::uint32_t file_count, std::uint64_t target) {
  Reader program = files;
  program.skip_names(file_count);
  for (LineState state; !program.at_end();) {
    const Step step = execute(program, state, target);
    // Tested before the address, since an instruction cut off by the end of the record reads its
    // operands as zeros and could seem to match.
    if (step == Step::not_found || program.overran() || state.file >= file_count) break;
    if (step != Step::test || state.address < target) continue;
    state.place.file = files.skip_names(state.file + 1);
    return state.place;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SourcePlace> find_source_place(std::span<const std::byte> section, std::uint64_t address) {
  std::string_view rest(reinterpret_cast<const char*>(section.data()), section.size());
  for (std::size_t start; (start = rest.find_first_not_of('\0')) != rest.npos;) {
    rest.remove_prefix(start);
    // A header cut short by the end reads as zeros, so its kind fails the next test.
    const auto header = Reader(rest).read<RecordHeader>();
    if (header.kind != line_record || header.version != known_version || header.zero != 0) break;
    // A length below 26 would underflow the subtraction further down, and one past the end would
    // break remove_prefix().
    if (header.length < sizeof header || header.length > rest.size()) break;
    // Wrap-around folds two tests into one: with start 0x1000 and size 0x20, 0x101F gives 0x1F and
    // passes, while 0x0FFF wraps to a huge number.
    if (address - header.start < header.code_size)
      return search_record(Reader(rest.substr(sizeof header, header.length - sizeof header)),
                           header.file_count, address);
    rest.remove_prefix(header.length);
  }
  return std::nullopt;
}

}  // namespace qarnel
