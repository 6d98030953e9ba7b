#include "libfor/core/last_error.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "libfor/core/messages.h"
#include "platform/thread.h"
#include "qarnel/diagnostics.h"

namespace qarnel {
namespace {

constinit platform::Lock lock;
constinit for_last_error last;

// Ranges of Windows error codes, and the errno values that say the same.
constexpr struct {
  std::int32_t first, last;
  int c_error;
} c_errors[] = {
    {1, 1, EINVAL},         // invalid function
    {2, 3, ENOENT},         // no such file, or path
    {4, 4, EMFILE},         // too many open files
    {5, 5, EACCES},         // access denied
    {6, 6, EBADF},          // invalid handle
    {7, 9, ENOMEM},         // heap damaged or exhausted
    {15, 15, ENOENT},       // invalid drive
    {17, 17, EXDEV},        // not the same device
    {19, 36, EACCES},       // write protection, device faults, sharing and locking
    {53, 53, ENOENT},       // no such network path
    {65, 65, EACCES},       // network access denied
    {67, 67, ENOENT},       // no such network name
    {80, 80, EEXIST},       // file exists
    {87, 87, EINVAL},       // invalid parameter
    {109, 109, EPIPE},      // broken pipe
    {112, 112, ENOSPC},     // disk full
    {131, 131, EINVAL},     // negative seek
    {132, 132, EACCES},     // seek on a device
    {145, 145, ENOTEMPTY},  // folder not empty
    {161, 161, ENOENT},     // bad path name
    {183, 183, EEXIST},     // exists already
    {206, 206, ENOENT},     // name too long
};

const char* c_error_text(std::int32_t system_error) {
  for (const auto& range : c_errors)
    if (system_error >= range.first && system_error <= range.last) return std::strerror(range.c_error);
  return nullptr;
}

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

void for__last_error_text(Text& out, const for_last_error& error, std::string_view file_name) {
  const ErrorWords& words = error.words;
  if (words.io_err == 0 && words.sys_err == 0) return;
  if (const char* text = c_error_text(words.sys_err)) return out.append(text);

  const Error io_error{words.io_err};
  if (io_error == Error::specifier || io_error == Error::specifier_value)
    append_message(out, io_error, error.specifier_name, words.unit, file_name);
  else
    append_message(out, io_error, words.unit, file_name);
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
