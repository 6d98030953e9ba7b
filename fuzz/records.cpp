// Reads and backspaces arbitrary bytes as a file of each record type. The input is a byte that chooses the
// connection, a script with a byte for each statement, and then the file.
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "support/fuzz.h"
#include "support/unit.h"

namespace {

using qarnel::fuzz::require;
using qarnel::testing::Items;
using qarnel::testing::Unit;

constexpr std::size_t script_size = 16;

// The entries are chosen by index, so inserting one changes which connection a stored input gets.
constexpr struct {
  std::string_view specifiers;
  for_stmt_flags flags = 0;
} connections[] = {
    {"FORM=UNFORMATTED"},
    {"FORM=UNFORMATTED CONVERT=BIG_ENDIAN"},
    {"FORM=UNFORMATTED RECORDTYPE=SEGMENTED"},
    {"FORM=UNFORMATTED", FOR_FLAG_SECOND_LAYOUT},
    {"FORM=UNFORMATTED RECORDTYPE=FIXED RECL=3"},
    {"FORM=UNFORMATTED RECORDTYPE=STREAM RECL=3"},
    {"FORM=UNFORMATTED RECORDTYPE=STREAM_LF"},
    {"FORM=UNFORMATTED RECORDTYPE=STREAM_CR"},
    {"FORM=UNFORMATTED RECORDTYPE=STREAM_CRLF"},
    {"FORM=BINARY"},
    {"FORM=FORMATTED"},
    {"FORM=FORMATTED ACCESS=STREAM"},
    {"FORM=FORMATTED RECORDTYPE=STREAM_CR"},
    {"FORM=FORMATTED RECORDTYPE=STREAM RECL=7"},
    {"FORM=FORMATTED RECORDTYPE=FIXED RECL=7"},
    {"FORM=FORMATTED RECORDTYPE=VARIABLE"},
};

// The variable has a heap block of its own, so that a byte too many is caught.
void read(Unit& unit, bool formatted, std::size_t count) {
  const auto values = std::make_unique<std::int16_t[]>(count);
  const std::span variable(values.get(), count);
  // The count is at most 31 * 31 = 961, so one pass of the format has enough descriptors for all
  // elements.
  const int status =
      formatted ? unit.read("(9999A)", Items().array(variable)) : unit.read(Items().array(variable));
  constexpr int possible[] = {0, -1, 22, 35, 39, 67, 605, 620};
  require(std::ranges::count(possible, status) == 1, "READ gives an error of the file, if any");
}

// The low three bits choose the statement and the upper five an amount from 0 to 31. A step of 84
// gives case 4 with amount 10, a READ of 100 elements.
void play(Unit& unit, bool formatted, std::uint8_t step) {
  const std::size_t amount = step / 8;
  switch (step % 8) {
    case 0: return require(unit.rewind() == 0, "REWIND succeeds");
    case 1: return require(unit.eof() <= 0 && unit.flush() == 0, "EOF and FLUSH succeed");
    case 2:
    case 3: {
      const int status = unit.backspace();
      return require(status == 0 || status == 23, "BACKSPACE succeeds or gives its own error");
    }
    // Squaring takes a READ up to 1922 bytes, well past the block size of 512.
    case 4: return read(unit, formatted, amount * amount);
    default: return read(unit, formatted, amount);
  }
}

}  // namespace

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qarnel::fuzz::Input input(data, size);
  const auto choice = input.take<std::uint8_t>();
  const std::string_view script = input.take_text(script_size);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the unit opens it.
  std::ofstream("data", std::ios::binary) << input.rest();

  // With 16 entries the low four bits choose, independently of the two bits tested below: 0x1A
  // gives entry 10, FORM=FORMATTED, with POSITION=APPEND.
  const auto& [specifiers, flags] = connections[choice % std::size(connections)];
  Unit unit(10, flags | (choice & 0x20 ? FOR_FLAG_LEGACY_MODE : 0));
  const std::string position = choice & 0x10 ? " POSITION=APPEND" : "";
  require(unit.open("FILE=data BLOCKSIZE=512 " + std::string(specifiers) + position) == 0, "the file opens");
  // Passing a char as std::uint8_t maps negative values to 128 to 255, so the amount is not
  // negative. Matching from the start of the specifiers keeps FORM=UNFORMATTED from counting as
  // formatted.
  for (const char step : script) play(unit, specifiers.starts_with("FORM=FORMATTED"), step);
  // Must succeed even when statements of the script ended with one of the permitted errors.
  require(unit.close("DISPOSE=DELETE") == 0, "the file closes");
  return 0;
}
