// Any text as the format of a WRITE and of a READ. A line feed ends the format, and the rest is the input.
#include <iterator>

#include "support/transfer.h"

namespace qarnel::fuzz {
namespace {

// A short format may rightly ask for hours of work. This is a bound on how often one descriptor repeats,
// times its width. A number that is too large for any format costs nothing.
double effort(std::string_view format) {
  double passes = 1, largest = 1, number = 0;
  for (const char c : format) {
    if (c == ' ' || c == '\t') continue;
    if (c >= '0' && c <= '9') {
      number = 10 * number + (c - '0');
    } else if (const double ended = std::exchange(number, 0); ended >= 1 && ended <= INT32_MAX) {
      c == '(' ? passes *= ended : largest = std::max(largest, ended);
    }
  }
  return passes * largest;
}

// The status of a WRITE, and what its file holds then.
std::pair<int, std::string> write_with(std::string_view format, const Setting& setting,
                                       const Variables& variables, bool split) {
  const auto statement = [&](auto& unit, const Items& leading, auto item_call) {
    const auto first_call = [&](const Items& items) { return unit.write(format, items); };
    return variables.transfer(split, leading, unit.state, first_call, item_call);
  };
  if (setting.internal) {
    const std::vector<char> file(60, '?');
    testing::InternalUnit unit(setting.flags);
    unit.with(setting.options);
    const int status = statement(unit, setting.internal_file(file), for_write_int_fmt_xmit);
    return {status, {file.begin(), file.end()}};
  }
  const int status =
      setting.on_file("", [&](testing::Unit& unit) { return statement(unit, {}, for_write_seq_fmt_xmit); });
  std::ifstream file("data", std::ios::binary);
  return {status, {std::istreambuf_iterator<char>(file), {}}};
}

}  // namespace
}  // namespace qarnel::fuzz

using namespace qarnel::fuzz;

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const Setting setting(input);
  const Variables variables(input);
  const std::string_view line = input.take_text(input.rest().find('\n'));
  input.take_text(1);
  if (effort(line) > 10'000) return 0;

  const std::vector<char> exact(line.begin(), line.end());
  const std::string_view format(exact.data(), exact.size());
  require(write_with(format, setting, variables, false) == write_with(format, setting, variables, true),
          "item calls change no output");
  require(read_from(input.rest(), &format, setting, variables, false) ==
              read_from(input.rest(), &format, setting, variables, true),
          "item calls change no input");
  return 0;
}
