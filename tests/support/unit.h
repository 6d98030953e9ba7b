// I/O statements as one-liners, for tests, benchmarks and fuzz targets:
//
//   Unit unit(10);
//   unit.open("FILE=data FORM=UNFORMATTED RECL=16");
//   unit.with("POS=5").read(Items().variable(x));
//
// Each returns what the entry point returns. Unless `flags` is changed, every branch is present.
#pragma once

#include <algorithm>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "qarnel/files.h"
#include "qarnel/transfer.h"
#include "support/items.h"

namespace qarnel::testing {

constexpr for_stmt_flags all_branches = FOR_FLAG_ERR | FOR_FLAG_END | FOR_FLAG_EOR;

// A specifier list or an option list, from words like "FILE=data RECL=16 READONLY". More can be added to
// `items`.
class Specifiers {
 public:
  explicit Specifiers(std::string_view words = "") { add(words); }
  Specifiers(const Specifiers&) = delete;

  // Blanks part the words, so a value can hold none. A second blank in a row yields an empty word,
  // which is skipped. A word without an equals sign, such as READONLY, gets the value "1", which
  // goes on as a number.
  void add(std::string_view words) {
    while (!words.empty()) {
      const std::string_view word = words.substr(0, words.find(' '));
      // The last word has no blank after it, so size() + 1 would be one too many for
      // remove_prefix.
      words.remove_prefix(std::min(word.size() + 1, words.size()));
      const std::size_t equals = word.find('=');
      if (!word.empty())
        add(code_of(word.substr(0, equals)), equals == word.npos ? "1" : word.substr(equals + 1));
    }
  }

  // The macro makes both the name and the constant from one word, so each entry matches the end of
  // its FOR_SPEC_ constant. A name that is not in the table gives 0.
  static int code_of(std::string_view name) {
    constexpr std::pair<std::string_view, int> codes[] = {
#define SPECIFIER(name) {#name, FOR_SPEC_##name}
        SPECIFIER(ACCESS),
        SPECIFIER(ACTION),
        SPECIFIER(ASYNCHRONOUS),
        SPECIFIER(BINARY),
        SPECIFIER(BLANK),
        SPECIFIER(BLOCKSIZE),
        SPECIFIER(BUFFERCOUNT),
        SPECIFIER(BUFFERED),
        SPECIFIER(CARRIAGECONTROL),
        SPECIFIER(CONVERT),
        SPECIFIER(DECIMAL),
        SPECIFIER(DEFAULTFILE),
        SPECIFIER(DELIM),
        SPECIFIER(DIRECT),
        SPECIFIER(DIRECTORY),
        SPECIFIER(DISPOSE),
        SPECIFIER(ENCODING),
        SPECIFIER(EXIST),
        SPECIFIER(FILE),
        SPECIFIER(FORM),
        SPECIFIER(FORMATTED),
        SPECIFIER(FULL_PATH),
        SPECIFIER(ID),
        SPECIFIER(IOFOCUS),
        SPECIFIER(IOMSG),
        SPECIFIER(KEYED),
        SPECIFIER(MAXREC),
        SPECIFIER(MODE),
        SPECIFIER(NAME),
        SPECIFIER(NAMED),
        SPECIFIER(NEXTREC),
        SPECIFIER(NOSHARED),
        SPECIFIER(NUMBER),
        SPECIFIER(OPENED),
        SPECIFIER(ORGANIZATION),
        SPECIFIER(PAD),
        SPECIFIER(PENDING),
        SPECIFIER(POS),
        SPECIFIER(POSITION),
        SPECIFIER(READ),
        SPECIFIER(READONLY),
        SPECIFIER(READWRITE),
        SPECIFIER(RECL),
        SPECIFIER(RECL_IN_BYTES),
        SPECIFIER(RECORDTYPE),
        SPECIFIER(ROUND),
        SPECIFIER(SEQUENTIAL),
        SPECIFIER(SHARE),
        SPECIFIER(SHARED),
        SPECIFIER(SIGN),
        SPECIFIER(SIZE),
        SPECIFIER(STATUS),
        SPECIFIER(STREAM),
        SPECIFIER(TITLE),
        SPECIFIER(UNFORMATTED),
        SPECIFIER(WRITE),
#undef SPECIFIER
    };
    const auto found = std::ranges::find(codes, name, &std::pair<std::string_view, int>::first);
    return found == std::end(codes) ? 0 : found->second;
  }

  Items items;

 private:
  void add(int specifier, std::string_view value) {
    const std::string& text = texts_.emplace_back(value);
    // RECL=16 and POS=-1 go as 64-bit integers, FILE=data as text. An empty value is text too,
    // since std::stoll would throw on it.
    const bool is_number = !text.empty() && text.find_first_not_of("-0123456789") == text.npos;
    (is_number ? items.value<std::int64_t>(std::stoll(text)) : items.text(text)).as(specifier);
  }

  // A list keeps its strings in place when more are added, whereas a vector could move them, and
  // the items were made from references to them.
  std::list<std::string> texts_;
};

inline for_fmt_text format_text(std::string_view text) {
  // The text is lent, not copied, and needs no terminating null since its length goes along. It
  // has to last as long as the result is in use.
  return {static_cast<std::uint32_t>(text.size()), 0, text.data()};
}

// The numbers that Units have named since the last take, so that a test's sandbox can close what the test
// left connected. Worker threads name units too.
struct NamedUnits {
  void note(std::int32_t number) {
    const std::lock_guard guard(lock);
    numbers.insert(number);
  }

  // Hands over the numbers and leaves the set empty under one lock, so a number noted meanwhile is
  // either in this result or in the next.
  std::set<std::int32_t> take() {
    const std::lock_guard guard(lock);
    return std::exchange(numbers, {});
  }

  std::mutex lock;
  std::set<std::int32_t> numbers;
};

// Never destroyed: workers may still name units while the program ends.
inline NamedUnits& named_units() {
  static NamedUnits& units = *new NamedUnits;
  return units;
}

class Unit {
 public:
  // more_flags can only add to all_branches. To take a branch away, assign flags after
  // construction.
  explicit Unit(std::int32_t unit_number, for_stmt_flags more_flags = 0)
      : number(unit_number), flags(all_branches | more_flags) {
    if (number != FOR_UNIT_INTERNAL) named_units().note(number);
  }

  // Options for the next statement only, in the order of an option list.
  Unit& with(std::string_view options) {
    // Kept until the next statement that goes through call_with_flags. open(), close() and
    // inquire() do not, so they neither use nor clear it.
    options_ = options;
    return *this;
  }

  // IOMSG= of the last statement that failed.
  std::string message() const { return iomsg_.substr(0, iomsg_.find_last_not_of(' ') + 1); }

  int open(std::string_view specifiers = "") { return call_with_list(for_open, specifiers); }
  int close(std::string_view specifiers = "") { return call_with_list(for_close, specifiers); }
  int inquire(std::string_view specifiers) { return call_with_list(for_inquire, specifiers); }
  int backspace() { return call(for_backspace); }
  int rewind() { return call(for_rewind); }
  int endfile() { return call(for_endfile); }
  int flush() { return call(for_flush); }
  int eof() { return call(for_eof); }

  int write(const Items& items) { return transfer(for_write_seq, items); }
  int read(const Items& items) { return transfer(for_read_seq, items); }
  int write(std::string_view format, const Items& items) {
    return formatted(for_write_seq_fmt, format, items);
  }
  int read(std::string_view format, const Items& items) { return formatted(for_read_seq_fmt, format, items); }
  int write_list(const Items& items) { return transfer(for_write_seq_lis, items); }
  int read_list(const Items& items) { return transfer(for_read_seq_lis, items); }

  int write_at(std::int64_t record, const Items& items) { return transfer(for_write_dir, items, record); }
  int read_at(std::int64_t record, const Items& items) { return transfer(for_read_dir, items, record); }
  int write_at(std::int64_t record, std::string_view format, const Items& items) {
    return formatted(for_write_dir_fmt, format, items, record);
  }
  int read_at(std::int64_t record, std::string_view format, const Items& items) {
    return formatted(for_read_dir_fmt, format, items, record);
  }

  // Any entry point that takes (state, unit, flags, arguments..., option list).
  template <class EntryPoint, class... Arguments>
  int call(EntryPoint* entry, Arguments... arguments) {
    return call_with_flags(0, entry, arguments...);
  }

  template <class EntryPoint, class... Arguments>
  int transfer(EntryPoint* entry, const Items& items, Arguments... arguments) {
    return call(entry, items.codes(), items.args(), arguments...);
  }

  // The entry points take the items, then the record number if there is one, then the format, then
  // the option list. FOR_FLAG_TEXT_FORMAT goes with the for_fmt_text, which lives until the call
  // returns.
  template <class EntryPoint, class... Arguments>
  int formatted(EntryPoint* entry, std::string_view format, const Items& items, Arguments... arguments) {
    const for_fmt_text text = format_text(format);
    return call_with_flags(FOR_FLAG_TEXT_FORMAT, entry, items.codes(), items.args(), arguments..., &text);
  }

  std::int32_t number;
  for_stmt_flags flags;
  for_io_state state{};  // for item calls

 private:
  template <class EntryPoint, class... Arguments>
  int call_with_flags(for_stmt_flags more, EntryPoint* entry, Arguments... arguments) {
    // IOMSG= goes into every option list, ahead of what with() left, so the list is never empty
    // and FOR_FLAG_OPTIONS is set each time. The exchange empties options_ before the call, so
    // that they do not reach a second statement even if this one fails.
    Specifiers options;
    options.items.text(iomsg_).as(FOR_SPEC_IOMSG);
    options.add(std::exchange(options_, ""));
    return entry(&state, number, flags | more | FOR_FLAG_OPTIONS, arguments..., options.items.codes(),
                 options.items.args());
  }

  // OPEN, CLOSE and INQUIRE share one signature, so the type of for_open serves for all three.
  // They take a single list, with IOMSG= at its end and no FOR_FLAG_OPTIONS.
  int call_with_list(decltype(for_open)* entry, std::string_view words) {
    Specifiers list(words);
    list.items.text(iomsg_).as(FOR_SPEC_IOMSG);
    return entry(&state, number, flags, list.items.codes(), list.items.args());
  }

  std::string options_;
  // The buffer has a fixed length, and its trailing blanks are what message() cuts off. If it is
  // all blank, find_last_not_of gives npos, which wraps to 0 when 1 is added, and the message is
  // empty.
  std::string iomsg_ = std::string(400, ' ');
};

}  // namespace qarnel::testing
