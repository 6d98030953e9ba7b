// Any text, read into a group with every kind of member, gives values or one of a few errors. The first byte
// chooses the modes, the second the record length of an internal file, or with 0 a unit.
#include "support/namelist.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>

#include "support/fuzz.h"
#include "support/unit.h"

using namespace qarnel;
using namespace qarnel::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setenv("FOR_TYPE", "/dev/null", 0);  // for the answers to queries

  fuzz::Input input(data, size);
  const auto modes = input.take<std::uint8_t>();
  const auto length = input.take<std::uint8_t>();
  const for_stmt_flags flags = (modes & 1 ? FOR_FLAG_STANDARD_STYLE : 0) |
                               (modes & 2 ? FOR_FLAG_STRICT_LOGICAL : 0) |
                               (modes & 4 ? FOR_FLAG_KEEP_NAME_CASE : 0);

  Unit unit(length == 0 ? 10 : FOR_UNIT_INTERNAL, flags);
  Items items;
  if (length == 0) {
    std::ofstream("input", std::ios::binary) << input.rest();
    fuzz::require(unit.open(modes & 16 ? "FILE=input RECORDTYPE=STREAM" : "FILE=input") == 0,
                  "the file opens");
  } else {
    items.texts(input.rest(), std::min<std::size_t>(length, input.rest().size()));
  }

  const Everything group;
  const int status =
      unit.with(modes & 8 ? "DECIMAL=COMMA" : "").transfer(for_read_seq_nml, group.describe(items));
  const std::initializer_list<int> expected = {0, -1, 17, 18, 19, 64};
  // The answer to a query meets a type that formatted output cannot take.
  const bool answers = input.rest().find('?') != std::string_view::npos && status == 61;
  fuzz::require(std::ranges::count(expected, status) == 1 || answers, "the status is one of namelist input");
  fuzz::require(status <= 0 || unit.message().find(", line ") != std::string::npos,
                "an error says where it is");
  if (length == 0) fuzz::require(unit.close() == 0, "the unit is usable");
  return 0;
}
