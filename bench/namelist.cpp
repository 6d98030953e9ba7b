// Namelist transfers of one long array, against list-directed ones of the same values.
#include "bench.h"
#include "support/unit.h"

namespace qarnel::bench {
namespace {

using testing::Items;
using testing::Unit;

struct Times {
  double write, read;
};

// Per value. RECL= is the longest line.
template <class EntryPoint>
Times measure(std::size_t count, const std::string& recl, EntryPoint* write, EntryPoint* read) {
  std::vector<double> values(count);
  // Repeats the samples when the array is longer, so element 5000 is sample 904.
  for (std::size_t i = 0; i < count; ++i) values[i] = sample_doubles()[i % sample_doubles().size()];
  Items items;
  // A namelist transfer names the group and the variable ahead of the values; a list-directed one
  // has the values alone.
  if (write == for_write_seq_nml) items.text("group").text("values");
  items.section(values.data(), {{1, std::ssize(values), sizeof(double)}});

  Unit unit(10, FOR_FLAG_STANDARD_STYLE);
  unit.flags &= ~testing::all_branches;
  unit.open("FILE=values STATUS=REPLACE BUFFERED=YES RECL=" + recl);
  const auto time = [&](EntryPoint* entry) {
    return best_time(
        count, [&] { unit.transfer(entry, items); }, [&] { unit.rewind(); });
  };
  // Braces evaluate from left to right, so the file is written before it is read. The rewind
  // before each run lets a read start at what the last write left.
  const Times times{time(write), time(read)};
  unit.close();
  return times;
}

const Suite suite("namelist", [] {
  const Times list = measure(100'000, "132", for_write_seq_lis, for_read_seq_lis);
  const Times group = measure(100'000, "132", for_write_seq_nml, for_read_seq_nml);
  report("WRITE of 100000 REAL(8), per value", group.write, {"list", list.write});
  report("READ of 100000 REAL(8), per value", group.read, {"list", list.read}, 2);
  // The yardstick is the same READ with a tenth of the values. As the times are per value, a cost
  // that grows in proportion to the array gives a ratio of 1.
  report("READ of ten times as many", measure(1'000'000, "132", for_write_seq_nml, for_read_seq_nml).read,
         {"100000", group.read}, 1.5);
  report("READ of as many from one record",
         measure(1'000'000, "30000000", for_write_seq_nml, for_read_seq_nml).read, {"100000", group.read}, 2);
});

}  // namespace
}  // namespace qarnel::bench
