// The frame of the portability and console routines, which tell of a failure only by their result and in the
// last error.
#pragma once

#include <cstdint>

#include "libfor/connect/hold.h"
#include "libfor/connect/open.h"

namespace qarnel {

// Holds a connected unit for as long as it lives, or else nothing.
class PortableUnit {
 public:
  // Given a status, it connects units 0, 5 and 6 on first use.
  PortableUnit(std::int32_t number, for_stmt_kind kind, Status status = {});
  ~PortableUnit();
  PortableUnit(const PortableUnit&) = delete;
  PortableUnit& operator=(const PortableUnit&) = delete;

  explicit operator bool() const { return !failed(error_) && unit_->connected; }
  for_lub& operator*() const { return *unit_; }
  for_lub* operator->() const { return unit_.get(); }

  // Does work(unit), which returns an Error. The result is 0, or what it leaves as the last error: -2 at the
  // end of the file, and otherwise -1 with an error number.
  template <class Work>
  std::int32_t attempt(Work work) {
    return *this ? note(work(*unit_)) : note_refusal();
  }

 private:
  static std::int32_t note(Error error);
  std::int32_t note_refusal() const;

  HeldUnit unit_;
  Error error_;
};

}  // namespace qarnel
