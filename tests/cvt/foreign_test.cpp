#include <cstdint>
#include <initializer_list>
#include <random>
#include <string_view>

#include "field.h"
#include "qarnel/cvt.h"

namespace {

using Conversion = std::int32_t (*)(const void*, for_cvt_options, void*);

constexpr for_cvt_options even = cvt_float_ties_even, chop = cvt_float_truncate, up = cvt_float_up,
                          down = cvt_float_down, away = cvt_float_ties_away,
                          report = cvt_float_report_underflow;

// Values are their bytes in hexadecimal, in the order of memory. IEEE values are big-endian, to be legible.
struct Case {
  std::string_view source, result;
  for_cvt_options options = 0;
  int status = cvt_float_normal;
};

std::string bytes_of(std::string_view hexadecimal) {
  std::string bytes;
  for (; !hexadecimal.empty(); hexadecimal.remove_prefix(2)) {
    bytes += static_cast<char>(std::stoi(std::string(hexadecimal.substr(0, 2)), nullptr, 16));
  }
  return bytes;
}

void check(Conversion convert, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const auto write = [&](char* result) {
      return convert(bytes_of(c.source).data(), c.options | cvt_float_big_endian, result);
    };
    EXPECT_EQ(field_from(static_cast<int>(c.result.size() / 2), write),
              bytes_of(c.result) + ":" + std::to_string(c.status))
        << c.source << " with options " << c.options;
  }
}

TEST(Foreign, FromVax) {
  check(cvt_vax_f_to_ieee_single, {
                                      {"80400000", "3F800000"},
                                      {"49C1DB0F", "C0490FDB"},
                                      {"7F003412", "00000000"},
                                      {"00800000", "7FBFFFFF", 0, 6},
                                      {"80000200", "00200000"},
                                      {"80000200", "00200001", away},
                                      {"80000600", "00200002"},
                                      {"7F01FFFF", "00800000"},
                                  });
  check(cvt_vax_d_to_ieee_double, {
                                      {"8040000000000400", "3FF0000000000000"},
                                      {"8040000000000400", "3FF0000000000001", away},
                                      {"80C0000000000100", "BFF0000000000001", down},
                                      {"80C0000000000100", "BFF0000000000000", up},
                                      {"FF40FFFFFFFFFFFF", "4000000000000000"},
                                      {"FF40FFFFFFFFFFFF", "3FFFFFFFFFFFFFFF", chop},
                                  });
  check(cvt_vax_g_to_ieee_double,
        {{"2940FB214454182D", "400921FB54442D18"}, {"0080000000000000", "7FF7FFFFFFFFFFFF", 0, 6}});
  check(cvt_vax_h_to_ieee_double, {
                                      {"01400000000000000008000000000000", "3FF0000000000000"},
                                      {"01400000000000000008000000000100", "3FF0000000000001"},
                                      {"01D00000000000000000000000000000", "FFF0000000000000", 0, 9},
                                      {"01D00000000000000000000000000000", "FFEFFFFFFFFFFFFF", up, 9},
                                      {"01900000000000000000000000000000", "8000000000000000", report, 11},
                                      {"01900000000000000000000000000000", "8000000000000001", down | report},
                                  });
}

TEST(Foreign, ToVax) {
  check(cvt_ieee_single_to_vax_f, {
                                      {"C0490FDB", "49C1DB0F"},
                                      {"80000000", "00000000"},
                                      {"00200000", "80000000"},
                                      {"801FFFFF", "00000000"},
                                      {"7EFFFFFF", "FF7FFFFF"},
                                      {"7F000000", "00800000", 0, 9},
                                      {"7F000000", "FF7FFFFF", down, 9},
                                      {"7F800000", "00800000", 0, 10},
                                      {"FF800000", "00800000", 0, 7},
                                      {"7FC00000", "00800000", 0, 6},
                                  });
  check(cvt_ieee_double_to_vax_d, {
                                      {"3FF0000000000001", "8040000000000800"},
                                      {"FE37E43C8800759C", "FFFFFFFFFFFFFFFF", chop, 9},
                                      {"01A56E1FC2F8F359", "0000000000000000"},
                                      {"01A56E1FC2F8F359", "0000000000000000", report, 11},
                                  });
  check(cvt_ieee_double_to_vax_g, {{"400921FB54442D18", "2940FB214454182D"}});
  check(cvt_ieee_double_to_vax_h, {{"BFF8000000000001", "01C00080000000000010000000000000"}});
}

TEST(Foreign, Ibm) {
  check(cvt_ieee_single_to_ibm_short, {
                                          {"3F800000", "41100000"},
                                          {"C2ED4000", "C276A000"},
                                          {"80000000", "80000000"},
                                          {"00000001", "1B800000"},
                                          {"3F800004", "41100000"},
                                          {"3F800004", "41100001", away},
                                          {"3F80000C", "41100002"},
                                          {"3FFFFFFF", "41200000"},
                                          {"FF800000", "FFFFFFFF"},
                                          {"7FC00000", "FF000000", 0, 6},
                                      });
  check(cvt_ibm_short_to_ieee_single, {
                                          {"C276A000", "C2ED4000"},
                                          {"41010000", "7FBFFFFF", 0, 6},
                                          {"41000000", "7FBFFFFF", 0, 6},
                                          {"80000000", "80000000"},
                                          {"61100000", "7F800000", 0, 9},
                                          {"61100000", "7F7FFFFF", chop, 9},
                                          {"00100000", "00000000", report, 11},
                                      });
  check(cvt_ieee_double_to_ibm_long, {
                                         {"3FB999999999999A", "401999999999999A"},
                                         {"7FF0000000000000", "7FFFFFFFFFFFFFFF"},
                                         {"4FB0000000000000", "7FFFFFFFFFFFFFFF", 0, 9},
                                         {"2FB0000000000000", "0010000000000000"},
                                         {"AFAFFFFFFFFFFFFF", "8000000000000000", report, 11},
                                     });
  check(cvt_ibm_long_to_ieee_double, {{"40FFFFFFFFFFFFFF", "3FF0000000000000"}});
}

TEST(Foreign, Cray) {
  check(cvt_ieee_double_to_cray, {
                                     {"3FF0000000000000", "4001800000000000"},
                                     {"3FF0000000000010", "4001800000000000"},
                                     {"3FF0000000000001", "4001800000000001", up},
                                     {"BFFFFFFFFFFFFFFF", "C002800000000000"},
                                     {"FFF0000000000000", "E000000000000000", 0, 7},
                                     {"FFF8000000000000", "6000000000000000", 0, 6},
                                 });
  check(cvt_ieee_single_to_cray, {{"C0400000", "C002C00000000000"}, {"7F800000", "6000000000000000", 0, 10}});
  check(cvt_cray_to_ieee_double, {
                                     {"C002C00000000000", "C008000000000000"},
                                     {"4001400000000000", "7FF7FFFFFFFFFFFF", 0, 6},
                                     {"6000800000000000", "7FF7FFFFFFFFFFFF", 0, 6},
                                     {"1FFF800000000000", "7FF7FFFFFFFFFFFF", 0, 6},
                                 });
  check(cvt_cray_to_ieee_single,
        {{"4001800001800000", "3F800002", even}, {"4080FFFFFF800000", "7F800000", 0, 9}});
}

TEST(Foreign, OptionsByAddressAndBadOnes) {
  const std::string one = bytes_of("80400000");
  float value = 5;
  for (const for_cvt_options options : {3u, 0x80u, 0x18u}) {
    EXPECT_EQ(cvt_vax_f_to_ieee_single_(one.data(), &options, &value), cvt_float_bad_option);
  }
  EXPECT_EQ(value, 5);
  EXPECT_EQ(cvt_vax_f_to_ieee_single_(one.data(), &report, &value), cvt_float_normal);
  EXPECT_EQ(value, 1);
}

TEST(Foreign, DoublesSurviveTheWiderFormatsInPlace) {
  const Conversion trips[][2] = {{cvt_ieee_double_to_vax_d, cvt_vax_d_to_ieee_double},
                                 {cvt_ieee_double_to_vax_g, cvt_vax_g_to_ieee_double},
                                 {cvt_ieee_double_to_vax_h, cvt_vax_h_to_ieee_double},
                                 {cvt_ieee_double_to_ibm_long, cvt_ibm_long_to_ieee_double}};
  std::mt19937_64 random(1);
  std::lognormal_distribution<double> magnitudes(0, 15);
  for (int i = 0; i < 2000; ++i) {
    const double value = i % 2 ? magnitudes(random) : -magnitudes(random);
    for (const auto& [there, back] : trips) {
      double storage[2] = {value};
      ASSERT_EQ(there(storage, 0, storage), cvt_float_normal);
      ASSERT_EQ(back(storage, 0, storage), cvt_float_normal);
      ASSERT_EQ(storage[0], value);
    }
  }
}

}  // namespace
