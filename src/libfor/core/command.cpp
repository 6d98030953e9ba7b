// The intrinsic procedures that read the command line and the environment.
#include "libfor/core/arguments.h"
#include "libfor/core/environment.h"
#include "libfor/core/text.h"
#include "platform/crt.h"
#include "platform/process.h"

namespace qarnel {
namespace {

using Value = std::optional<std::string_view>;

enum Status : std::int32_t { cut = -1, success = 0, missing = 1, no_memory = 3 };

Value argument(std::int32_t index) {
  if (index < 0 || index >= for_nargs()) return std::nullopt;
  return for__argv()[index];
}

template <class Integer>
void get_argument(Integer index, std::span<char> variable, Integer* status) {
  const Value value = argument(index);
  assign_padded(variable, value.value_or(""));
  if (status) *status = value ? static_cast<Integer>(value->size()) : -1;
}

// The three outputs of a GET_ procedure, each of them optional.
struct Answer {
  std::span<char> variable;
  std::int32_t* length;
  std::int32_t* status;

  void give(Value value, Status otherwise = missing) const {
    const std::string_view text = value.value_or("");
    assign_padded(variable, text);
    if (length) *length = static_cast<std::int32_t>(text.size());
    if (status)
      *status = !value ? otherwise : variable.data() && variable.size() < text.size() ? cut : success;
  }
};

}  // namespace
}  // namespace qarnel

using namespace qarnel;

int32_t for_nargs() { return static_cast<int32_t>(for__argv().size()); }
int32_t for_iargc() { return for_nargs() - 1; }

void for_getarg(const int32_t* index, char* value, int32_t* status, int32_t value_length) {
  get_argument(*index, character_argument(value, value_length), status);
}

void for_getarg_i2(const int16_t* index, char* value, int16_t* status, int32_t value_length) {
  get_argument(*index, character_argument(value, value_length), status);
}

void for_getcmd_arg(const int32_t* index, char* value, int32_t* length, int32_t* status,
                    int64_t value_length) {
  Answer{character_argument(value, value_length), length, status}.give(argument(*index));
}

void for_get_command(char* value, int32_t* length, int32_t* status, int64_t value_length) {
  Answer{character_argument(value, value_length), length, status}.give(platform::command_line());
}

void for_getenv(const char* name, char* value, int32_t* length, int32_t* status, const int32_t* trim_name,
                int64_t name_length, int64_t value_length) {
  const Answer answer{character_argument(value, value_length), length, status};
  std::string_view spelling = text_argument(name, name_length);
  if (!trim_name || (*trim_name & 1)) spelling = trim_right(spelling);
  if (spelling.empty()) return answer.give(std::nullopt);

  Text terminated;
  if (failed(terminated.reserve(spelling.size()))) return answer.give(std::nullopt, no_memory);
  terminated.append(spelling);
  answer.give(environment_value(terminated.c_str()));
}

const char* for__setlocale(int32_t category, const char* locale) {
  return platform::set_locale(category, locale);
}
