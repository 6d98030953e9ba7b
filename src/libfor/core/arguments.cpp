#include "libfor/core/arguments.h"

#include <algorithm>

#include "qarnel/memory.h"

namespace qarnel {
namespace {

constexpr std::string_view separators = " \t";

constinit std::span<const std::string_view> arguments;

// Moves one argument from the line to `out`, and returns its end there.
char* take_argument(std::string_view& line, char* out) {
  for (bool quoted = false; !line.empty(); line.remove_prefix(1)) {
    if (line.front() != '"') {
      if (!quoted && separators.find(line.front()) != separators.npos) break;
      *out++ = line.front();
      continue;
    }
    // A doubled quote stands for itself, yet ends the quoted part.
    if (quoted && line.starts_with("\"\"")) {
      *out++ = '"';
      line.remove_prefix(1);
    }
    quoted = !quoted;
  }
  return out;
}

}  // namespace

std::span<const std::string_view> for__argv() { return arguments; }

void split_command_line(std::string_view line) {
  // One block that is never freed holds the vector, then the texts.
  const std::size_t most = std::ranges::count(line, ' ') + std::ranges::count(line, '\t') + 1;
  void* block = nullptr;
  if (for__get_vm(most * sizeof(std::string_view) + line.size() + 1, 0, &block) != 0) return;
  auto* vector = static_cast<std::string_view*>(block);
  char* text = reinterpret_cast<char*>(vector + most);

  std::size_t count = 0;
  for (std::size_t start; (start = line.find_first_not_of(separators)) != line.npos;) {
    line.remove_prefix(start);
    char* end = take_argument(line, text);
    vector[count++] = {text, end};
    *end = '\0';
    text = end + 1;
  }
  arguments = {vector, count};
}

}  // namespace qarnel
