// Where the records of a formatted, list-directed or namelist READ come from. This is all that sets
// sequential, direct and internal input apart.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "libfor/statement/formatting.h"

namespace qarnel {

class RecordSource {
 public:
  // What becomes of the carriage returns at the end of a line, besides the one of its terminator.
  enum class Returns : std::uint8_t { kept, stripped };

  explicit RecordSource(Statement& statement) : statement_(statement) {}

  // A statement starts with one of these three, which make its first record current.

  // Goes to POS=, and reads a record or the rest of one that was left open.
  Error start_sequential(Returns returns);
  Error start_direct(std::int64_t number);
  // Reads from a copy, since an item may overlap the file. Error 24 when it has no records.
  Error start_internal(const InternalFile& file);

  // Namelist input reads the NUL characters of an internal file as blanks.
  void blank_out_nuls() { std::ranges::replace(copy_, '\0', ' '); }

  // The reader moves the position. The text is valid until next() or want().
  InputRecord& record() { return *record_; }

  // Error 24 at the end of the file, internal ones too.
  Error next();

  // A disk file without framing has no record ends, so its record is lengthened until `count` characters lie
  // ahead or the file ends. Any other record stays as it is.
  Error want(std::size_t count) { return open_ended_ ? lengthen(count) : Error::none; }

  bool is_internal() const { return record_ == &internal_record_; }

  // After the last item. A failed statement need not call it.
  Error finish(bool leave_open = false);

 private:
  Error next_internal();
  Error lengthen(std::size_t count);

  Statement& statement_;
  InputRecord* record_ = &internal_record_;
  bool direct_ = false;
  bool open_ended_ = false;
  Returns returns_ = Returns::kept;

  InputRecord internal_record_;
  std::size_t records_left_ = 0;
  Vector<char, 1024> copy_;
};

}  // namespace qarnel
