// Random statements against plain models of a file. Whatever is read ahead or held back, and however records
// lie across buffers, every status, every value read and the file itself must be the model's.
#include <random>
#include <vector>

#include "records/support.h"

namespace qarnel::testing {
namespace {

// Every kind is played with each of these. The small block makes records cross the end of a buffer
// more often.
constexpr const char* bufferings[] = {"", "BUFFERED=YES", "BUFFERED=YES BLOCKSIZE=512"};

// frame turns a record into its bytes in the file; the direct kinds have none, since their model
// holds the bytes of the file itself. recl must agree with RECL in specifiers, which counts four
// bytes for unformatted files: RECL=75 is 300 here.
struct Kind {
  const char* name;
  const char* specifiers;
  std::string (*frame)(const std::string& record) = nullptr;
  std::size_t recl = 0;  // in bytes, where it is fixed
  for_stmt_flags flags = 0;
};

// PrintToStringParamName builds the names of the tests from this output, so a name may hold only
// letters, digits and underscores.
std::ostream& operator<<(std::ostream& stream, const Kind& kind) { return stream << kind.name; }

// The parameter is the kind of file; a derived class says what a step does to the model.
class Model : public Records, public ::testing::WithParamInterface<Kind> {
 protected:
  void play() {
    const int step_count = kind.recl < 100000 ? 700 : 100;
    for (const char* buffering : bufferings) {
      specifiers = kind.specifiers + " "s + buffering;
      buffered = *buffering != '\0';
      at_eof = false;
      open(specifiers, "", kind.flags);
      start();
      // Stops at the first failure, since from then on the model and the file are out of step and
      // later failures would mean nothing.
      for (int i = 0; i < step_count && !HasFailure(); ++i) {
        SCOPED_TRACE(specifiers + ", step " + std::to_string(i));
        step();
      }
      unit.close();
      expect_file();
    }
  }

  virtual void start() = 0;
  virtual void step() = 0;
  virtual void expect_file() = 0;

  // The bound must not be zero. Each call draws from the one generator, so an added or dropped
  // call changes all later steps of a play.
  std::size_t below(std::size_t bound) { return random_() % bound; }

  // Mostly short, but now and then beyond each size of buffer.
  std::size_t some_size() {
    constexpr std::size_t bounds[] = {3, 3, 20, 20, 20, 20, 20, 300, 300, 300, 1100, 5000, 20000};
    // Up to recl inclusive, so that records which fill their length exactly come up too.
    if (kind.recl != 0) return below(kind.recl + 1);
    return below(below(25) == 0 ? 300000 : bounds[below(std::size(bounds))]);
  }

  std::string some_text() {
    // Drawn in its own statement, because C++ leaves the order in which arguments are evaluated
    // open.
    const std::size_t size = some_size();
    return letters(size, below(26));
  }

  // Two items, so that no transfer begins where its record does.
  Items in_two(std::string_view text) {
    const std::size_t first = below(text.size() + 1);
    // Text stays one item: a second one would start the format "(A)" over, and with it a new
    // record.
    if (formatted) return Items().text(text);
    return Items().text(text.substr(0, first)).text(text.substr(first));
  }

  // Text goes now and then in two statements, the first of which does not advance.
  int write(std::string_view text) {
    if (!formatted) return starting(unit).write(in_two(text));
    if (below(4) != 0) return starting(unit).write("(A)", in_two(text));
    const std::size_t first = below(text.size() + 1);
    // A second Unit with the same number has a state and flags of its own, so the unfinished
    // record must be kept by the library under the number. The flag goes with the leading item
    // "NO".
    Unit same(unit.number, FOR_FLAG_ADVANCE);
    if (int status = starting(same).write("(A)", Items().text("NO").text(text.substr(0, first))); status != 0)
      return status;
    // A flush in the middle of a record must not end it.
    EXPECT_EQ(below(2) == 0 ? unit.flush() : 0, 0);
    return unit.write("(A)", Items().text(text.substr(first)));
  }

  void expect_read(std::string_view expected, int status = 0) {
    // The size of expected decides how much is asked for. When an error is expected, its
    // characters do not matter.
    std::string text(expected.size(), '?');
    std::size_t first = 0;
    if (formatted && status == 0 && below(4) == 0) {
      first = below(text.size() + 1);
      Unit same(unit.number, FOR_FLAG_ADVANCE);
      ASSERT_EQ(starting(same).read("(A)", Items().text("NO").text(std::string_view(text).substr(0, first))),
                0);
    }
    const std::string_view rest = std::string_view(text).substr(first);
    Unit& next = starting(unit);
    ASSERT_EQ(formatted ? next.read("(A)", in_two(rest)) : next.read(in_two(rest)), status);
    EXPECT_TRUE(status != 0 || text == expected);
    // Any other outcome clears the mark, as the position is then no longer behind the end of the
    // file.
    at_eof = status == -1;
  }

  std::string padded(std::string text) const {
    // Never shortens the text, and leaves it alone where recl is 0.
    text.resize(std::max(text.size(), kind.recl), formatted ? ' ' : '\0');
    return text;
  }

  void flush_and_compare() {
    // A buffered unit may still hold records back, so it has to be flushed before the file is
    // compared. Without buffering the file must be right either way, so the flush is left to
    // chance.
    EXPECT_EQ(buffered || below(2) == 0 ? unit.flush() : 0, 0);
    expect_file();
  }

  // The first statement of a transfer takes the seek that was chosen for it.
  Unit& starting(Unit& first) { return first.with(std::exchange(seek, "")); }

  const Kind& kind = GetParam();
  const bool formatted = std::string_view(kind.specifiers).starts_with("FORM=FORMATTED");
  std::string specifiers;
  bool buffered = false;
  bool at_eof = false;
  std::string seek;  // options of the next transfer

 private:
  std::mt19937 random_{1};
};

// A list of records, and the place of the next.
class SequentialModel : public Model {
  void start() override {
    records_.clear();
    next_ = 0;
  }

  void step() override {
    // Of 32 steps 9 write, 9 read and 7 go back, so the position tends to move forward while
    // records are still often read or replaced again.
    const std::size_t choice = below(32);
    if (choice < 9) return write_record();
    if (choice < 18) return read_record();
    if (choice < 25) return backspace();
    if (choice < 28) return expect_eof();
    if (choice < 29) return rewind();
    if (choice < 30) return flush_and_compare();
    return choice < 31 ? endfile() : append();
  }

  void write_record() {
    // Short files would never outgrow a buffer.
    while (next_ < records_.size() && below(8) != 0) read_record();
    // A record behind the end mark would begin a second file.
    if (at_eof && length_bytes_) backspace();
    const std::string text = some_text();
    EXPECT_EQ(write(text), 0);
    // A sequential write drops everything behind it. With five records and next_ at 2, two are
    // kept, the new one becomes the third and next_ is 3.
    records_.resize(next_++);
    records_.push_back(padded(text));
    at_eof = false;
  }

  void read_record() {
    if (next_ == records_.size()) return expect_read("?", -1);
    const std::string& record = records_[next_++];
    // One byte more than the record holds is an error, but the record counts as read, so next_ has
    // moved on already. Formatted reads are left out of this case.
    if (!formatted && below(8) == 0) return expect_read(record + "?", length_bytes_ ? 620 : 67);
    expect_read(record.substr(0, below(2) == 0 ? record.size() : below(record.size() + 1)));
  }

  void expect_eof() { EXPECT_EQ(unit.eof(), next_ == records_.size() ? -1 : 0); }

  void backspace() {
    EXPECT_EQ(unit.backspace(), 0);
    // After the end was read or written, the first BACKSPACE takes back just that and stays behind
    // the last record. At the start of the file it changes nothing.
    if (!std::exchange(at_eof, false) && next_ > 0) --next_;
  }

  void rewind() {
    EXPECT_EQ(unit.rewind(), 0);
    next_ = 0;
    at_eof = false;
  }

  void endfile() {
    // For these kinds the step does nothing, neither to the file nor to the model. The test relies
    // on RECORDTYPE standing first in the specifiers.
    if (!formatted && (kind.recl != 0 || specifiers.starts_with("RECORDTYPE=STREAM_"))) return;
    EXPECT_EQ(unit.endfile(), 0);
    records_.resize(next_);
    at_eof = true;
  }

  void append() {
    // closed_file is evaluated before open is entered, so the old connection is closed and its
    // contents become those of the new file.
    open(specifiers + " POSITION=APPEND", closed_file(), kind.flags);
    next_ = records_.size();
    at_eof = false;
  }

  void expect_file() override {
    std::string expected;
    for (const std::string& record : records_) expected += kind.frame(record);
    std::string file = read_file("data");
    if (length_bytes_ && !file.empty()) {
      expected.insert(0, "K");
      // The end mark may or may not be there, so it is taken off before comparing. It cannot be
      // mistaken for the end of a record, whose last byte is at most 129, or 0x81.
      if (file.ends_with('\x82')) file.pop_back();
    }
    EXPECT_TRUE(file == expected) << file.size() << " bytes for " << expected.size();
  }

  const bool length_bytes_ = kind.flags == FOR_FLAG_SECOND_LAYOUT;
  std::vector<std::string> records_;
  std::size_t next_ = 0;
};

std::string unframed(const std::string& record) { return record; }
std::string with_lf(const std::string& record) { return record + "\n"; }
std::string with_cr(const std::string& record) { return record + "\r"; }
std::string with_crlf(const std::string& record) { return record + "\r\n"; }
std::string with_words(const std::string& record) { return framed(record); }

std::string with_big_endian_words(const std::string& record) {
  // A record of 5 bytes gets the word 0x05000000, whose bytes, lowest first, are 00 00 00 05.
  const auto word = static_cast<std::int32_t>(__builtin_bswap32(record.size()));
  return framed(word, record, word);
}

std::string in_segments(const std::string& record) {
  constexpr std::size_t most = 2048;
  std::string file;
  // The test for 0 gives an empty record one segment too. 5000 bytes make segments of 2048, 2048
  // and 904.
  for (std::size_t at = 0; at == 0 || at < record.size(); at += most) {
    const std::size_t size = std::min(most, record.size() - at);
    // 1 marks the first segment and 2 the last, so a middle one has 0 and a single one 3. The
    // length before it counts these two control bytes but not the zero that pads odd data: 2048
    // bytes give 2050, stored as 02 08.
    const int control = (at == 0) + 2 * (at + size == record.size());
    file += {static_cast<char>(size + 2), static_cast<char>((size + 2) >> 8), static_cast<char>(control), 0};
    file.append(record, at, size).append(size % 2, '\0');
  }
  return file;
}

std::string with_length_bytes(const std::string& record) {
  constexpr std::size_t most = 128;
  std::string file;
  for (std::size_t at = 0; at == 0 || at < record.size(); at += most) {
    // 129 stands for 128 bytes with more to follow. A record of 300 bytes has the lengths 129, 129
    // and 44, while one of exactly 128 needs a single piece.
    const char length = static_cast<char>(std::min(most + 1, record.size() - at));
    file.append(1, length).append(record, at, most).append(1, length);
  }
  return file;
}

const Kind sequential_kinds[] = {
    {"Variable", "", with_words},
    {"BigEndian", "CONVERT=BIG_ENDIAN", with_big_endian_words},
    {"Segmented", "RECORDTYPE=SEGMENTED", in_segments},
    {"LengthBytes", "", with_length_bytes, 0, FOR_FLAG_SECOND_LAYOUT},
    {"ShortFixed", "RECORDTYPE=FIXED RECL=75", unframed, 300},
    {"LongFixed", "RECORDTYPE=FIXED RECL=35000", unframed, 140000},
    {"Lf", "RECORDTYPE=STREAM_LF", with_lf},
    {"Cr", "RECORDTYPE=STREAM_CR", with_cr},
    {"CrLf", "RECORDTYPE=STREAM_CRLF", with_crlf},
    {"Text", "FORM=FORMATTED", with_crlf},
    {"TextLf", "FORM=FORMATTED RECORDTYPE=STREAM_LF", with_lf},
    {"TextCr", "FORM=FORMATTED RECORDTYPE=STREAM_CR", with_cr},
    {"TextVariable", "FORM=FORMATTED RECORDTYPE=VARIABLE", with_words},
    {"TextFixed", "FORM=FORMATTED RECORDTYPE=FIXED RECL=700", unframed, 700},
};

// Each kind gets a new fixture, so its random sequence starts again from the same seed and a
// failure can be repeated.
TEST_P(SequentialModel, Agrees) { play(); }
INSTANTIATE_TEST_SUITE_P(, SequentialModel, ::testing::ValuesIn(sequential_kinds),
                         ::testing::PrintToStringParamName());

// A string of bytes, and an offset.
class ByteModel : public Model {
 protected:
  void start() override {
    file.clear();
    offset = 0;
  }

  void overwrite(const std::string& bytes) {
    // A write beyond the end fills the gap with zeros: three bytes, offset 5 and two new bytes
    // make seven, with zeros at 3 and 4. An empty write does not extend the file, which is why the
    // copy below limits its offset.
    if (!bytes.empty()) file.resize(std::max(file.size(), offset + bytes.size()));
    std::ranges::copy(bytes, file.begin() + std::min(offset, file.size()));
    offset += bytes.size();
    at_eof = false;
  }

  void expect_file() override { EXPECT_TRUE(read_file("data") == file); }
  void expect_eof() { EXPECT_EQ(unit.eof(), at_eof || offset >= file.size() ? -1 : 0); }

  std::string file;
  std::size_t offset = 0;
};

// Stream access, and sequential files without framing, where a record is whatever a statement transfers.
class StreamModel : public ByteModel {
  void start() override {
    ByteModel::start();
    // While this is set, the next write cuts off what lies behind it. Later writes leave the rest
    // in place, so a formatted stream can overwrite its middle after POS=.
    write_ends_file_ = ends_file_after_move_;
    record_number_ = 1;
  }

  void step() override {
    const std::size_t choice = below(24);
    if (choice < 9) return write_bytes();
    if (choice < 19) return formatted ? read_line() : read_bytes();
    if (choice < 20) return expect_eof();
    if (choice < 21) return formatted || sequential_ ? backspace() : expect_eof();
    if (choice < 22) return flush_and_compare();
    return choice < 23 ? rewind() : endfile();
  }

  // Near the last transfer as often as anywhere else, and sometimes beyond the end.
  void maybe_seek() {
    if (sequential_ || below(2) == 0) return;
    // Either anywhere up to 9 bytes past the end, or from 39 bytes before the last position to 9
    // after it. The inner minimum keeps the unsigned offset from wrapping below 0. POS= counts
    // from 1.
    offset = below(2) == 0 ? below(file.size() + 10) : offset - std::min(offset, below(40)) + below(10);
    seek = "POS=" + std::to_string(offset + 1);
  }

  void write_bytes() {
    maybe_seek();
    const std::string text = some_text();
    EXPECT_EQ(write(text), 0);
    overwrite(kind.frame(text));
    // overwrite has moved offset behind the new bytes, so this is where the file ends.
    if (std::exchange(write_ends_file_, false)) file.resize(offset);
    ++record_number_;
  }

  void read_bytes() {
    maybe_seek();
    const std::size_t size = 1 + some_size();
    const bool enough = offset + size <= file.size();
    // A read that finds at least one byte counts as a record, even if it then runs out of data.
    record_number_ += offset < file.size();
    expect_read(enough ? file.substr(offset, size) : std::string(size, '?'), enough ? 0 : -1);
    // A read that runs out stops at the end of the file: from 8 in a file of 10 bytes, five bytes
    // lead to 10. A position already beyond the end stays where it is.
    offset = std::max(offset, std::min(offset + size, file.size()));
  }

  void read_line() {
    maybe_seek();
    if (offset >= file.size()) return expect_read("?", -1);
    const std::size_t end = std::min(file.find('\n', offset), file.size());
    // The position may lie between CR and LF after POS=. The line is then empty, and without the
    // first condition its length would wrap below zero.
    const bool ends_in_cr = end > offset && file[end - 1] == '\r';
    expect_read(file.substr(offset, end - ends_in_cr - offset));
    offset = std::min(end + 1, file.size());
  }

  // To the start of the line before the position, which may lie within it after POS=. A position beyond the
  // end has no line before it.
  void backspace() {
    if (sequential_) return step_back();
    if (offset > file.size() && !at_eof) return;
    EXPECT_EQ(unit.backspace(), 0);
    if (!std::exchange(at_eof, false) && offset > 0) {
      // The search starts two back to skip the LF that ends the line itself. In "ab\r\ncd\r\n"
      // from 8 it finds the LF at 3 and gives 4; with no LF before, npos + 1 gives 0. At offset 1
      // the subtraction would wrap.
      offset = offset == 1 ? 0 : file.rfind('\n', offset - 2) + 1;
    }
  }

  // Without framing the way back is RECL bytes, or one byte of a binary file. As for every record type, the
  // count of records knows where the first one starts, and that there is nothing before it.
  void step_back() {
    EXPECT_EQ(unit.backspace(), 0);
    write_ends_file_ = true;
    if (std::exchange(at_eof, false) || offset == 0 || record_number_ == 1) return;
    // Back to the last multiple of recl before the position: with 10000, offset 12500 goes back
    // 2500 bytes and 20000 a full 10000.
    const std::size_t step = kind.recl == 0 ? 1 : (offset - 1) % kind.recl + 1;
    offset = record_number_ == 2 ? 0 : offset - step;
    record_number_ = offset == 0 ? 1 : record_number_ - 1;
  }

  void rewind() {
    EXPECT_EQ(unit.rewind(), 0);
    offset = 0;
    at_eof = false;
    write_ends_file_ = ends_file_after_move_;
    record_number_ = 1;
  }

  void endfile() {
    EXPECT_EQ(unit.endfile(), 0);
    // Cuts the file at the position, or fills it with zeros up to a position beyond the end.
    file.resize(offset);
    at_eof = true;
    write_ends_file_ = false;
  }

  const bool sequential_ = std::string_view(kind.specifiers).find("ACCESS=STREAM") == std::string_view::npos;
  // Must stay declared after sequential_, since members are initialized in that order.
  const bool ends_file_after_move_ = formatted || sequential_;
  bool write_ends_file_ = false;
  std::int64_t record_number_ = 1;
};

const Kind stream_kinds[] = {
    {"Bytes", "ACCESS=STREAM", unframed},
    {"Text", "FORM=FORMATTED ACCESS=STREAM", with_crlf},
    {"Binary", "FORM=BINARY", unframed},
    {"Unframed", "RECORDTYPE=STREAM RECL=2500", unframed, 10000},
};

TEST_P(StreamModel, Agrees) { play(); }
INSTANTIATE_TEST_SUITE_P(, StreamModel, ::testing::ValuesIn(stream_kinds),
                         ::testing::PrintToStringParamName());

class DirectModel : public ByteModel {
  void step() override {
    const std::size_t choice = below(24);
    if (choice < 9) return write_record();
    if (choice < 19) return read_record();
    if (choice < 21) return expect_eof();
    if (choice < 22) return flush_and_compare();
    return choice < 23 ? find() : erase();
  }

  // Runs of neighbours are what gets held back and read ahead.
  std::int64_t choose_record() {
    const std::size_t next = offset / kind.recl;
    // One time in four any of the first 12 records, otherwise the one after the last used or up to
    // three before that. offset is left at the start of the chosen record, where the callers
    // expect it.
    const std::size_t index = below(4) == 0 ? below(12) : next - std::min(next, below(3) == 0 ? below(4) : 0);
    offset = index * kind.recl;
    return static_cast<std::int64_t>(index) + 1;
  }

  void write_record() {
    const std::int64_t number = choose_record();
    const std::string text = some_text();
    EXPECT_EQ(formatted ? unit.write_at(number, "(A)", in_two(text)) : unit.write_at(number, in_two(text)),
              0);
    overwrite(padded(text));
    maybe_rewrite();
  }

  void read_record() {
    const std::int64_t number = choose_record();
    const std::string text(some_size(), '?');
    const int status =
        formatted ? unit.read_at(number, "(A)", in_two(text)) : unit.read_at(number, in_two(text));
    // A record exists if it starts before the end of the file. After an error offset stays at its
    // start, as nothing was transferred.
    ASSERT_EQ(status, offset < file.size() ? 0 : 36);
    if (status != 0) return;
    EXPECT_TRUE(text == file.substr(offset, text.size()));
    offset += kind.recl;
    maybe_rewrite();
  }

  void maybe_rewrite() {
    // Called only after a successful transfer, because REWRITE replaces the record just
    // transferred. offset is already past that record, so it goes back by recl, and overwrite
    // brings it forward again.
    if (below(6) != 0) return;
    const std::string text = some_text();
    const Items items = in_two(text);
    EXPECT_EQ(formatted ? unit.formatted(for_rewrite_fmt, "(A)", items) : unit.transfer(for_rewrite, items),
              0);
    offset -= kind.recl;
    overwrite(padded(text));
  }

  void find() { EXPECT_EQ(unit.call(for_find, choose_record()), 0); }

  void erase() {
    EXPECT_EQ(unit.call(for_delete, choose_record()), 0);
    // A deleted record is all zeros, or blanks in a text file, and deleting one beyond the end
    // extends the file.
    overwrite(padded(""));
  }
};

// All are relative, since DELETE refuses other direct files. The long kind reaches the limit in
// play that reduces the steps to 100.
const Kind direct_kinds[] = {
    {"Short", "ACCESS=DIRECT ORGANIZATION=RELATIVE RECL=25", nullptr, 100},
    {"Middling", "ACCESS=DIRECT ORGANIZATION=RELATIVE RECL=750", nullptr, 3000},
    {"Long", "ACCESS=DIRECT ORGANIZATION=RELATIVE RECL=40000", nullptr, 160000},
    {"Text", "FORM=FORMATTED ACCESS=DIRECT ORGANIZATION=RELATIVE RECL=100", nullptr, 100},
};

TEST_P(DirectModel, Agrees) { play(); }
INSTANTIATE_TEST_SUITE_P(, DirectModel, ::testing::ValuesIn(direct_kinds),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace qarnel::testing
