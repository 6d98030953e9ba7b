#include "libfor/core/messages.h"

#include <algorithm>
#include <optional>

#include "platform/diagnostics.h"
#include "platform/thread.h"

namespace qarnel {
namespace {

// A printf conversion, from the percent sign to its letter.
struct Conversion {
  std::string_view spelling;

  char letter() const { return spelling.back() == 'i' ? 'd' : spelling.back(); }
  std::string_view modifiers() const { return spelling.substr(1, spelling.size() - 2); }
  bool counted() const { return spelling.find('*') != spelling.npos; }
};

// Takes the next conversion and the plain text before it off the pattern. "%%" is plain text.
std::optional<Conversion> next_conversion(std::string_view& pattern, Text* plain = nullptr) {
  for (;;) {
    const std::size_t start = std::min(pattern.find('%'), pattern.size());
    if (plain) plain->append(pattern.substr(0, start));
    pattern.remove_prefix(start);
    if (!pattern.starts_with("%%")) break;
    if (plain) plain->append("%");
    pattern.remove_prefix(2);
  }
  if (pattern.empty()) return std::nullopt;
  const std::size_t letter = std::min(pattern.find_first_not_of("0123456789.*l", 1), pattern.size() - 1);
  const Conversion conversion{pattern.substr(0, letter + 1)};
  pattern.remove_prefix(letter + 1);
  return conversion;
}

bool same_conversions(std::string_view one, std::string_view other) {
  for (;;) {
    const auto a = next_conversion(one), b = next_conversion(other);
    if (!a || !b) return !a && !b;
    if (a->letter() != b->letter() || a->modifiers() != b->modifiers()) return false;
  }
}

// Messages take 32-bit integers also where they say "l".
void append_integer(Text& out, Conversion conversion, std::int32_t value) {
  char pattern[16] = {};
  std::ranges::remove_copy(conversion.spelling.substr(0, sizeof pattern - 1), pattern, 'l');
  out.format(pattern, value);
}

// False when the fill-ins do not match the conversions.
bool fill_in(Text& out, std::string_view pattern, FillIns values) {
  const auto take = [&](bool text) -> const FillIn* {
    if (values.empty() || values.front().is_text != text) return nullptr;
    return std::exchange(values, values.subspan(1)).data();
  };
  while (const auto conversion = next_conversion(pattern, &out)) {
    const FillIn* length = conversion->counted() ? take(false) : nullptr;
    const FillIn* value = take(conversion->letter() == 's');
    if (!value) return false;
    if (value->is_text)
      out.append(length ? value->text.substr(0, length->integer) : value->text);
    else
      append_integer(out, *conversion, value->integer);
  }
  return true;
}

class Catalog {
 public:
  // Empty when the catalog has no such text. The caller's buffer keeps it.
  std::string_view text(std::int32_t number, std::span<char> buffer) {
    platform::Guard guard(lock_);
    if (!std::exchange(tried_, true)) load();
    if (number == static_cast<std::int32_t>(Phrase::tag)) return tag_;
    if (number == static_cast<std::int32_t>(Phrase::caption)) return caption_;
    return fetch(number, buffer);
  }

  void unload() {
    platform::Guard guard(lock_);
    if (module_) platform::close_catalog(std::exchange(module_, nullptr));
  }

 private:
  void load() {
    module_ = platform::open_catalog("qarnel_msg.dll");
    tag_ = fetch(static_cast<std::int32_t>(Phrase::tag), tag_bytes_);
    caption_ = fetch(static_cast<std::int32_t>(Phrase::caption), caption_bytes_);
  }

  std::string_view fetch(std::int32_t number, std::span<char> buffer) const {
    std::string_view text = module_ ? platform::catalog_text(module_, number, buffer) : "";
    if (text.ends_with("\r\n")) text.remove_suffix(2);
    return text;
  }

  platform::Lock lock_;
  bool tried_ = false;
  void* module_ = nullptr;
  std::string_view tag_, caption_;
  char tag_bytes_[128] = {}, caption_bytes_[128] = {};
};

constinit Catalog catalog;

const for_message_entry& entry_or_not_found(std::int32_t number) {
  const for_message_entry* entry = for__find_message(number);
  return entry ? *entry : *for__find_message(static_cast<std::int32_t>(Phrase::not_found));
}

}  // namespace

VariadicFillIns::VariadicFillIns(std::int32_t message, std::va_list arguments) {
  std::string_view pattern = entry_or_not_found(message).text;
  while (const auto conversion = next_conversion(pattern)) {
    if (conversion->counted()) {
      const std::int32_t length = va_arg(arguments, std::int32_t);
      const char* text = va_arg(arguments, const char*);
      values_[count_++] = length;
      values_[count_++] = length < 0 ? FillIn(text) : std::string_view(text, strnlen(text, length));
    } else if (conversion->letter() == 's') {
      values_[count_++] = va_arg(arguments, const char*);
    } else {
      values_[count_++] = va_arg(arguments, std::int32_t);
    }
  }
}

void for__message_text(Text& out, std::int32_t number, FillIns fill_ins) {
  const for_message_entry& entry = entry_or_not_found(number);
  char buffer[512];
  std::string_view pattern = catalog.text(entry.number, buffer);
  if (pattern.empty() || !same_conversions(pattern, entry.text)) pattern = entry.text;

  const std::size_t start = out.size();
  if (fill_in(out, pattern, fill_ins)) return;
  out.truncate(start);
  out.append(pattern);
}

void append_file_text(Text& out, std::string_view name) {
  if (!name.empty()) return out.append(name);
  out.append("\"");
  append_message(out, Phrase::unknown);
  out.append("\"");
}

void for__unload_message_catalog() { catalog.unload(); }

}  // namespace qarnel
