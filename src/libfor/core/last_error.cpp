#include "libfor/core/last_error.h"

#include <utility>

#include "platform/thread.h"
#include "qarnel/diagnostics.h"

namespace qarnel {
namespace {

constinit platform::Lock lock;
constinit for_last_error last;

template <class Integer>
void take_words(Integer* io_err, Integer* sys_err, Integer* stat, Integer* unit, Integer* cond) {
  const ErrorWords words = set_last_error({});
  const auto store = [](Integer* variable, std::int32_t word) {
    if (variable) *variable = static_cast<Integer>(word);
  };
  store(io_err, static_cast<std::uint16_t>(words.io_err));
  store(sys_err, words.sys_err);
  store(stat, words.stat);
  store(unit, words.unit);
  store(cond, words.cond);
}

}  // namespace

for_last_error last_error() {
  platform::Guard guard(lock);
  return last;
}

ErrorWords set_last_error(const ErrorWords& words, std::string_view specifier_name) {
  platform::Guard guard(lock);
  if (!specifier_name.empty())
    last.specifier_name[specifier_name.copy(last.specifier_name, sizeof last.specifier_name - 1)] = '\0';
  return std::exchange(last.words, words);
}

}  // namespace qarnel

using namespace qarnel;

int32_t for_errsns_load(int32_t io_err, int32_t sys_err, int32_t stat, int32_t unit, int32_t cond) {
  set_last_error({io_err, sys_err, stat, unit, cond});
  return cond;
}

void for_errsns(int32_t* io_err, int32_t* sys_err, int32_t* stat, int32_t* unit, int32_t* cond) {
  take_words(io_err, sys_err, stat, unit, cond);
}

void for_errsns_w(int16_t* io_err, int16_t* sys_err, int16_t* stat, int16_t* unit, int16_t* cond) {
  take_words(io_err, sys_err, stat, unit, cond);
}
