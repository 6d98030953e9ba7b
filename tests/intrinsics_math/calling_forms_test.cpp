// Calls as compiled code makes them: by name, register by register, without the library's headers.
#include <gtest/gtest.h>
#include <windows.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

template <class Result, class... Arguments>
Result call(const char* library, const char* name, Arguments... arguments) {
  const auto entry = reinterpret_cast<void*>(GetProcAddress(LoadLibraryA(library), name));
  EXPECT_NE(entry, nullptr) << name;
  return reinterpret_cast<Result (*)(Arguments...)>(entry)(arguments...);
}

constexpr const char* runtime = "libqarnelmd.dll";
constexpr const char* math = "libquon.dll";

// A REAL(16), or a COMPLEX(32), at an odd address.
class Quads {
 public:
  explicit Quads(__float128 first = -99, __float128 second = -99) {
    std::memcpy(at(), &first, 16);
    std::memcpy(at() + 16, &second, 16);
  }
  char* at() { return bytes_ + 1; }
  double operator[](int index) {
    __float128 value;
    std::memcpy(&value, at() + 16 * index, 16);
    return static_cast<double>(value);
  }

 private:
  alignas(16) char bytes_[33];
};

template <class... Arguments>
double quad_result(const char* library, const char* name, Arguments... arguments) {
  Quads result;
  EXPECT_EQ(call<char*>(library, name, result.at(), arguments...), result.at()) << name;
  EXPECT_EQ(result[1], -99) << name;
  return result[0];
}

TEST(CallingForms, QuadsTravelByAddressAtAnyAlignment) {
  Quads x(6.5), y(-2), zero(0), z(3, 4);
  const std::int32_t two = 2;
  EXPECT_EQ(quad_result(runtime, "for_q_mod_a", x.at(), y.at()), 0.5);
  EXPECT_EQ(quad_result(runtime, "for_q_ipow_av", y.at(), 3), -8);
  EXPECT_EQ(quad_result(runtime, "for_q_besjn_av", 0, zero.at()), 1);
  EXPECT_EQ(quad_result(runtime, "for_q_cqimag_v", z.at()), 4);
  EXPECT_EQ(quad_result(runtime, "for_scale16_v", x.at(), 2), 26);
  EXPECT_EQ(quad_result(runtime, "for_setexp16_a", x.at(), &two), 3.25);
  EXPECT_EQ(quad_result(runtime, "a_nintq", x.at()), 7);
  EXPECT_EQ(quad_result(runtime, "__for_ieee_scalb_k164_", x.at(), &two), 26);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_exponent16_v", x.at()), 3);
  EXPECT_EQ(quad_result(math, "__powiq", y.at(), 5), -32);
  EXPECT_EQ(quad_result(math, "__cabsq", z.at()), 5);
}

TEST(CallingForms, ComplexValues) {
  constexpr std::uint64_t one = std::bit_cast<std::uint32_t>(1.0F),
                          minus_four = std::bit_cast<std::uint32_t>(-4.0F);
  constexpr std::uint64_t zero = 0, two_i = std::uint64_t{std::bit_cast<std::uint32_t>(2.0F)} << 32;
  EXPECT_EQ(call<std::uint64_t>(runtime, "for_c_exp_v", zero), one);
  EXPECT_EQ(call<float>(runtime, "for_r_creal_v", two_i | one), 1);
  EXPECT_EQ(call<std::uint64_t>(math, "csqrtf", minus_four), two_i);
  std::uint64_t root = 0;
  call<void>(runtime, "for_c_sqrt_a", &root, &minus_four);
  EXPECT_EQ(root, two_i);

  double z[2] = {0, 0}, result[2] = {};
  EXPECT_EQ(call<double*>(runtime, "for_cd_exp_v", result, z), result);
  EXPECT_EQ(call<double>(runtime, "for_d_creal_v", result), 1);
  EXPECT_EQ(call<double*>(math, "clog", z, result), z);
}

TEST(CallingForms, NarrowIntegersComeBackInFourBytes) {
  const float x = -70000.5F;
  Quads q(x);
  EXPECT_EQ(call<std::int32_t>(runtime, "b_nint", &x), -70001);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_h_qint_a", q.at()), -70000);
}

// The C library's sine of this argument is wrong from the fifth digit on.
TEST(CallingForms, TheMathLibraryAnswersAndNotItsNamesakes) {
  const double pi = 3.141592653589793;
  EXPECT_EQ(call<double>(math, "sin", pi), 1.2246467991473532e-16);
  EXPECT_EQ(call<double>(runtime, "for_d_sin_a", &pi), 1.2246467991473532e-16);
}

}  // namespace
