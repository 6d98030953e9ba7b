// Any text as list-directed input.
#include "support/transfer.h"

using namespace qarnel::fuzz;

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const Setting setting(input);
  const Variables variables(input);

  const auto outcome = read_from(input.rest(), nullptr, setting, variables, false);
  constexpr int statuses[] = {0, -1, 39, 59, 61, 64};
  require(std::ranges::count(statuses, outcome.first) == 1, "the status is one of list-directed input");
  // Variables are passed by value, so this read starts from the same bytes. Its status is a sum
  // over the split calls, so an error reported twice would break the equality.
  require(outcome == read_from(input.rest(), nullptr, setting, variables, true), "item calls change nothing");
  return 0;
}
