// Dynamic COMMON: blocks that are allocated by the first procedure to name them, and never freed.
#include <cinttypes>
#include <cstring>
#include <functional>

#include "libfor/core/report.h"
#include "platform/thread.h"

namespace qarnel {
namespace {

constexpr int fill_byte = 0x81;
constexpr std::int64_t size_unit = 8;

// Its name follows it: the caller's copy may go away with its DLL.
struct Common {
  Common* next;
  std::string_view name;
  std::int64_t size;
  void* address;
};

constinit platform::Lock lock;
constinit std::array<Common*, 128> for__dyncom_registry{};

Common* new_common(std::string_view name, std::int64_t declared, bool fill, Common* next) {
  if (declared < 0 || declared > INT64_MAX - size_unit) return nullptr;
  const std::int64_t size = std::max((declared + size_unit - 1) / size_unit * size_unit, size_unit);
  void *address, *entry;
  if (for__get_vm(size, 0, &address) != 0) return nullptr;
  if (for__get_vm(sizeof(Common) + name.size(), 0, &entry) != 0) {
    for__free_vm(address);
    return nullptr;
  }
  if (fill) std::memset(address, fill_byte, size);
  char* copy = static_cast<char*>(entry) + sizeof(Common);
  return new (entry) Common{next, {copy, name.copy(copy, name.size())}, size, address};
}

// Null when memory is exhausted.
const Common* find_or_create(std::string_view name, std::int64_t size, bool fill) {
  Common*& chain = for__dyncom_registry[std::hash<std::string_view>{}(name) % for__dyncom_registry.size()];
  platform::Guard guard(lock);
  for (const Common* common = chain; common; common = common->next)
    if (common->name == name) return common;
  Common* created = new_common(name, size, fill, chain);
  if (created) chain = created;
  return created;
}

void report_failure(const char* procedure, const for_common_block& block, const Common* existing) {
  Text prefix, reason, declared, current, text;
  append_message(prefix, Phrase::first_prefix);
  append_message(reason, existing ? Phrase::common_inconsistent_size : Phrase::common_allocation_failure);
  declared.format("%" PRId64, block.size);

  text.append("\n");
  append_message(text, Phrase::common_headline, prefix.view(), reason.view());
  text.append("\n");
  if (existing) {
    current.format("%" PRId64, existing->size);
    append_message(text, Phrase::common_current_size, block.name, current.view());
    text.append("\n");
    append_message(text, Phrase::common_declared_size, procedure, declared.view());
  } else {
    append_message(text, Phrase::common_not_allocated, block.name, declared.view(), procedure);
  }
  text.append("\n");
  print_error_text(text.view());
  report(Error::common_not_allocated);
}

}  // namespace
}  // namespace qarnel

using namespace qarnel;

void f90_dyncom(const for_common_list* list) {
  const auto* blocks = reinterpret_cast<const for_common_block*>(list + 1);
  for (int64_t i = 0; i < list->count; ++i) {
    const for_common_block& block = blocks[i];
    const Common* common = find_or_create(block.name, block.size, list->flags & FOR_COMMON_FILL);
    if (!common || common->size < block.size) return report_failure(list->procedure, block, common);
    *block.address = common->address;
  }
}
