// Calls as compiled code makes them: by name, register by register, without the library's headers.
#include <gtest/gtest.h>
#include <quadmath.h>
#include <windows.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The argument and result types given here are the whole description of the call, since nothing
// checks them against the library. They decide which registers are used, so an int, a 64-bit
// integer, a float and a double are not interchangeable, and literals need the right type. Looking
// the name up in a given library also keeps it apart from a C library function of the same name.
// Loading a library again returns the module already loaded.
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
  // The default of -99 marks storage that no call has written yet, which wide_result relies on to
  // notice a write beyond the first value.
  explicit Quads(__float128 first = -99, __float128 second = -99) {
    std::memcpy(at(), &first, 16);
    std::memcpy(at() + 16, &second, 16);
  }
  // The array is aligned to 16 bytes, so one byte further on is sure to be misaligned. A routine
  // that used an aligned load or store on this address would fault.
  char* at() { return bytes_ + 1; }
  __float128 quad(int index) {
    // The value is copied out bytewise because a direct read through a __float128 pointer would
    // assume an alignment that the address lacks.
    __float128 value;
    std::memcpy(&value, at() + 16 * index, 16);
    return value;
  }
  // This rounds to double, so it suits values that a double holds exactly. Use quad() where the
  // last bits of a REAL(16) matter.
  double operator[](int index) { return static_cast<double>(quad(index)); }

 private:
  // One byte of offset and two values of 16 bytes make 33.
  alignas(16) char bytes_[33];
};

// A REAL(16) result is written through a hidden first argument, whose address the routine must
// also return. The second half of the buffer must still hold -99 afterwards, which shows that
// exactly one value was stored and not a complex pair.
template <class... Arguments>
__float128 wide_result(const char* library, const char* name, Arguments... arguments) {
  Quads result;
  EXPECT_EQ(call<char*>(library, name, result.at(), arguments...), result.at()) << name;
  EXPECT_EQ(result[1], -99) << name;
  return result.quad(0);
}

// Rounding to double allows plain EXPECT_EQ, but it also hides errors in the low bits. Results
// that need the full precision go through wide_result instead.
template <class... Arguments>
double quad_result(const char* library, const char* name, Arguments... arguments) {
  return static_cast<double>(wide_result(library, name, arguments...));
}

TEST(CallingForms, QuadsTravelByAddressAtAnyAlignment) {
  Quads x(6.5), y(-2), zero(0), z(3, 4);
  const std::int32_t two = 2;
  // The ending of a name tells how arguments travel: with "a" all go by address, and with "av" the
  // REAL(16) goes by address but the integer by value. With "v" arguments go by value, except that
  // a REAL(16) still goes by address. The remainder takes the sign of the first operand, so 6.5
  // and -2 give 0.5.
  EXPECT_EQ(quad_result(runtime, "for_q_mod_a", x.at(), y.at()), 0.5);
  EXPECT_EQ(quad_result(runtime, "for_q_ipow_av", y.at(), 3), -8);
  EXPECT_EQ(quad_result(runtime, "for_q_besjn_av", 0, zero.at()), 1);
  EXPECT_EQ(quad_result(runtime, "for_q_cqimag_v", z.at()), 4);
  EXPECT_EQ(quad_result(runtime, "for_scale16_v", x.at(), 2), 26);
  // 6.5 is 0.8125 * 2^3. Setting the exponent to 2 keeps the fraction and gives 0.8125 * 4 = 3.25,
  // whereas scaling by 2 above multiplies the value itself by 4.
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
  // The imaginary part sits in the upper half, so this constant is 0 + 2i, while the constants
  // above have an imaginary part of +0. That sign matters for the root of -4, which must be +2i
  // and not -2i.
  constexpr std::uint64_t zero = 0, two_i = std::uint64_t{std::bit_cast<std::uint32_t>(2.0F)} << 32;
  EXPECT_EQ(call<std::uint64_t>(runtime, "for_c_exp_v", zero), one);
  EXPECT_EQ(call<float>(runtime, "for_r_creal_v", two_i | one), 1);
  EXPECT_EQ(call<std::uint64_t>(math, "csqrtf", minus_four), two_i);
  std::uint64_t root = 0;
  // The form by address returns nothing in a register: its result goes through the first pointer,
  // unlike the form by value, which returns the packed 64 bits.
  call<void>(runtime, "for_c_sqrt_a", &root, &minus_four);
  EXPECT_EQ(root, two_i);

  double z[2] = {0, 0}, result[2] = {};
  // A double complex is too wide for one register, so the result goes through a hidden pointer
  // that is also returned, and even the form by value receives its operand by address.
  EXPECT_EQ(call<double*>(runtime, "for_cd_exp_v", result, z), result);
  EXPECT_EQ(call<double>(runtime, "for_d_creal_v", result), 1);
  // The two arrays change roles here: result now holds exp(0) = 1 and is the operand, and z
  // receives the logarithm.
  EXPECT_EQ(call<double*>(math, "clog", z, result), z);
}

TEST(CallingForms, NarrowIntegersComeBackInFourBytes) {
  // The value is far outside the 16-bit range, so a result cut down to 8 or 16 bits would not
  // compare equal. Rounding goes away from zero to -70001, and truncation gives -70000.
  const float x = -70000.5F;
  Quads q(x);
  EXPECT_EQ(call<std::int32_t>(runtime, "b_nint", &x), -70001);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_h_qint_a", q.at()), -70000);
}

// The C library's sine of this argument is wrong from the fifth digit on.
TEST(CallingForms, TheMathLibraryAnswersAndNotItsNamesakes) {
  // This double lies slightly below pi, so its sine is that small difference and not 0. It can be
  // right only if the argument is reduced with many more digits of pi than a double holds.
  const double pi = 3.141592653589793;
  EXPECT_EQ(call<double>(math, "sin", pi), 1.2246467991473532e-16);
  EXPECT_EQ(call<double>(runtime, "for_d_sin_a", &pi), 1.2246467991473532e-16);
}

// Every math entry point, in each of its forms, against the value of its function. The tolerances allow
// a few ulp of each kind; what matters here is that each name takes and gives what its form says.
using Quad = __float128;
using ComplexQuad = __complex128;

// The tolerance is relative to the true value. A truth of 0 therefore accepts nothing but 0, and a
// NaN fails because the comparison is false. Results that merely come near 0 need an absolute
// bound instead.
bool close(Quad value, Quad truth, Quad tolerance) {
  return fabsq(value - truth) <= tolerance * fabsq(truth);
}

// Each tolerance is four times the spacing of its kind just above 1: 2^-23, 2^-52 and 2^-112 for
// the three kinds.
constexpr Quad single_tolerance = 0x1p-21Q, double_tolerance = 0x1p-50Q, quad_tolerance = 0x1p-110Q;

// Builds an entry name from its parts, so "r", "sin" and "a" give for_r_sin_a. Callers pass
// c_str() of the temporary directly, which is valid because the temporary lives until the end of
// the full expression that contains the call.
std::string name(const char* kind, const std::string& function, const char* form) {
  return std::string("for_") + kind + "_" + function + "_" + form;
}

// Both conversions are done in REAL(16), so their own rounding stays well below the tolerances of
// the narrower kinds.
Quad degrees(Quad radians) { return radians * 180 / M_PIq; }
Quad radians(Quad degrees) { return degrees * M_PIq / 180; }

// The functions of one real argument, under the names of the run-time library and of the math library
// (null where it has none), with their true values and an argument that is in their domain.
const struct {
  const char* runtime_name;
  const char* library_name;
  Quad (*truth)(Quad);
  // Arguments in this table must be exact in single precision, as 0.625 = 5/8 and 37.5 are. The
  // same number then reaches all three kinds, and one call of truth serves for each. An argument
  // such as 0.1 would differ from kind to kind and spoil the comparison.
  double x = 0.625;
} real_functions[] = {
    {"acos", "acos", acosq},
    {"acosd", "acosd", [](Quad x) { return degrees(acosq(x)); }},
    {"acosh", "acosh", acoshq, 1.625},
    {"asin", "asin", asinq},
    {"asind", "asind", [](Quad x) { return degrees(asinq(x)); }},
    {"asinh", "asinh", asinhq},
    {"atan", "atan", atanq},
    {"atand", "atand", [](Quad x) { return degrees(atanq(x)); }},
    {"atanh", "atanh", atanhq},
    {"cbrt", "cbrt", cbrtq},
    {"cos", "cos", cosq},
    {"cosd", "cosd", [](Quad x) { return cosq(radians(x)); }, 37.5},
    {"cosh", "cosh", coshq},
    {"sin", "sin", sinq},
    {"sind", "sind", [](Quad x) { return sinq(radians(x)); }, 37.5},
    {"sinh", "sinh", sinhq},
    {"tan", "tan", tanq},
    {"tand", "tand", [](Quad x) { return tanq(radians(x)); }, 37.5},
    {"tanh", "tanh", tanhq},
    {"cotan", "cot", [](Quad x) { return 1 / tanq(x); }},
    {"cotand", "cotd", [](Quad x) { return 1 / tanq(radians(x)); }, 37.5},
    {"erf", "erf", erfq},
    {"erfc", "erfc", erfcq},
    {"exp", "exp", expq},
    {"exp10", "exp10", [](Quad x) { return powq(10, x); }},
    {"log", "log", logq},
    {"log10", "log10", log10q},
    {"sqrt", nullptr, sqrtq},
    {"besj0", "j0", j0q},
    {"besj1", "j1", j1q},
    {"besy0", "y0", y0q},
    {"besy1", "y1", y1q},
    {"abs", nullptr, fabsq, -2.5},
    {"fabs", nullptr, fabsq, -2.5},
    {nullptr, "rint", rintq, -2.5},
    {nullptr, "trunc", truncq, -2.5},
};

TEST(CallingForms, EveryRealFunctionInEveryKind) {
  for (const auto& [function, library_name, truth, x] : real_functions) {
    // A null name means that the run-time library has no such entry. The row is still used by the
    // later test of the math library, which in turn skips rows without a library name.
    if (!function) continue;
    const auto single = static_cast<float>(x);
    EXPECT_TRUE(
        close(call<float>(runtime, name("r", function, "a").c_str(), &single), truth(x), single_tolerance))
        << function;
    EXPECT_TRUE(
        close(call<double>(runtime, name("d", function, "a").c_str(), &x), truth(x), double_tolerance))
        << function;
    Quads wide(x);
    EXPECT_TRUE(
        close(wide_result(runtime, name("q", function, "a").c_str(), wide.at()), truth(x), quad_tolerance))
        << function;
  }

  // These functions are checked in REAL(16) alone, so they stay out of the shared table. The
  // argument 2.625 is exact, positive for the logarithm, and not whole, so ceil and floor give
  // different answers.
  const struct {
    const char* function;
    Quad (*truth)(Quad);
  } quad_only[] = {{"exp2", exp2q}, {"log2", log2q}, {"ceil", ceilq}, {"floor", floorq}, {"gamma", tgammaq}};
  for (const auto& [function, truth] : quad_only) {
    Quads x(2.625);
    EXPECT_TRUE(
        close(wide_result(runtime, name("q", function, "a").c_str(), x.at()), truth(2.625), quad_tolerance))
        << function;
  }
}

TEST(CallingForms, EveryFunctionOfTwoRealsTakesItsOperandsInOrder) {
  // The operands 7 and -2 give a different answer for each function when they are swapped: pow
  // gives 1/49 one way and -128 the other, dim 9 or 0, sign -7 or 2, and mod 1 or -2.
  const struct {
    const char* function;
    Quad truth;
  } functions[] = {{"atan2", atan2q(7, -2)},
                   {"atan2d", degrees(atan2q(7, -2))},
                   {"mod", 1},
                   {"pow", 1 / 49.0Q},
                   {"dim", 9},
                   {"sign", -7}};
  const float x4 = 7, y4 = -2;
  const double x8 = 7, y8 = -2;
  Quads x16(7), y16(-2);
  for (const auto& [function, truth] : functions) {
    EXPECT_TRUE(
        close(call<float>(runtime, name("r", function, "a").c_str(), &x4, &y4), truth, single_tolerance))
        << function;
    EXPECT_TRUE(
        close(call<double>(runtime, name("d", function, "a").c_str(), &x8, &y8), truth, double_tolerance))
        << function;
    EXPECT_TRUE(close(wide_result(runtime, name("q", function, "a").c_str(), x16.at(), y16.at()), truth,
                      quad_tolerance))
        << function;
  }
  // A tolerance of 0 asks for exactly 1, since the remainder of two small whole numbers has no
  // rounding error.
  EXPECT_TRUE(close(wide_result(runtime, "for_q_fmod_a", x16.at(), y16.at()), 1, 0));
  for (const char* function : {"pow", "atan2d"}) {
    // The first letter is enough to tell the two names in this loop apart. A third name would need
    // its own truth.
    const Quad truth = function[0] == 'p' ? 1 / 49.0Q : degrees(atan2q(7, -2));
    EXPECT_TRUE(
        close(call<float>(runtime, name("r", function, "v").c_str(), x4, y4), truth, single_tolerance));
    EXPECT_TRUE(
        close(call<double>(runtime, name("d", function, "v").c_str(), x8, y8), truth, double_tolerance));
  }
}

TEST(CallingForms, WholeNumbersAndMixedKinds) {
  const struct {
    const char* function;
    double x, expected;
  } rounding[] = {{"int", -2.5, -2}, {"nint", -2.5, -3}, {"int", 0.75, 0}, {"nint", 0.49999997, 0}};
  for (const auto& [function, x, expected] : rounding) {
    const auto single = static_cast<float>(x);
    EXPECT_EQ(call<float>(runtime, name("r", function, "a").c_str(), &single), expected) << function << x;
    EXPECT_EQ(call<float>(runtime, name("r", function, "v").c_str(), single), expected) << function << x;
    EXPECT_EQ(call<double>(runtime, name("d", function, "a").c_str(), &x), expected) << function << x;
    EXPECT_EQ(call<double>(runtime, name("d", function, "v").c_str(), x), expected) << function << x;
  }
  // These values must be rounded to whole numbers as doubles and narrowed to single afterwards.
  // Narrowed first, nearly_half would become 0.5 and round to 1. The large value is beyond any
  // 64-bit-free path: it does not fit a 32-bit integer.
  const double big = 0x1p60 + 0x1p30 + 0.5, nearly_half = 0.49999999999999994;
  EXPECT_EQ(call<float>(runtime, "for_r_dint_a", &big), static_cast<float>(0x1p60 + 0x1p30));
  EXPECT_EQ(call<float>(runtime, "for_r_dnint_a", &nearly_half), 0);
  EXPECT_EQ(call<float>(runtime, "for_r_dsqrt_a", &big), static_cast<float>(std::sqrt(big)));

  // (1 + e)(1 - e) is 1 - e^2. With e = 2^-23 the result 1 - 2^-46 fits a double, but a product
  // formed in single would round to 1. The REAL(16) case below does the same with e = 2^-52.
  const float a = 1 + 0x1p-23F, b = 1 - 0x1p-23F;
  EXPECT_EQ(call<double>(runtime, "for_d_prod_a", &a, &b), 1 - 0x1p-46);
  const double c = 1 + 0x1p-52, d = 1 - 0x1p-52;
  EXPECT_TRUE(wide_result(runtime, "for_q_prod_a", &c, &d) == 1 - 0x1p-104Q);
}

TEST(CallingForms, WholePowersTakeTheirExponentInEachWidth) {
  const float x4 = -1.5F;
  const double x8 = -1.5;
  Quads x16(-1.5);
  const std::int32_t five = 5;
  // The low 32 bits of this exponent are just 5, so a routine that read only half of it would
  // return a fifth power.
  const std::int64_t beyond = (std::int64_t{1} << 32) + 5;
  EXPECT_EQ(call<float>(runtime, "for_r_ipow_a", &x4, &five), -7.59375F);
  EXPECT_EQ(call<float>(runtime, "for_r_ipow_v", x4, five), -7.59375F);
  EXPECT_EQ(call<double>(runtime, "for_d_ipow_a", &x8, &five), -7.59375);
  EXPECT_EQ(call<double>(runtime, "for_d_ipow_v", x8, five), -7.59375);
  EXPECT_TRUE(wide_result(runtime, "for_q_ipow_a", x16.at(), &five) == -7.59375Q);
  EXPECT_TRUE(wide_result(runtime, "for_q_ipow_av", x16.at(), five) == -7.59375Q);
  // Every bit of a 64-bit exponent counts, its sign included.
  Quads near_one(-1 - 0x1p-40Q);
  // The exponent is odd, so the power of the negative base is negative. Its size is about 1 +
  // 2^-8, whereas the fifth power would be about 1 + 5 * 2^-40, far outside the tolerance.
  const Quad truth = -powq(1 + 0x1p-40Q, beyond);
  EXPECT_TRUE(close(wide_result(runtime, "for_q_kpow_a", near_one.at(), &beyond), truth, 0x1p-100Q));
  EXPECT_TRUE(close(wide_result(runtime, "for_q_kpow_av", near_one.at(), beyond), truth, 0x1p-100Q));

  // (1 + i)^5 = -4 - 4i
  Quads z(1, 1), power;
  for (const char* entry : {"for_cq_ipow_av", "for_cq_kpow_av"}) {
    // The letter at index 7 is the i or k of the name, and it decides the width of the exponent: i
    // takes 32 bits and k takes 64. The literal must have that type, because call passes on
    // exactly the type it is given.
    if (entry[7] == 'i') {
      EXPECT_EQ(call<char*>(runtime, entry, power.at(), z.at(), five), power.at());
    } else {
      EXPECT_EQ(call<char*>(runtime, entry, power.at(), z.at(), std::int64_t{5}), power.at());
    }
    EXPECT_TRUE(close(power.quad(0), -4, quad_tolerance) && close(power.quad(1), -4, quad_tolerance))
        << entry;
  }
  Quads two(2, 0);
  EXPECT_EQ(call<char*>(runtime, "for_cq_pow_a", power.at(), z.at(), two.at()), power.at());
  // (1 + i)^2 is 2i. The real part is truly 0, where a relative tolerance would allow no rounding
  // error at all, so it gets an absolute bound.
  EXPECT_TRUE(fabsq(power.quad(0)) < 1e-33Q && close(power.quad(1), 2, quad_tolerance));
}

TEST(CallingForms, BesselFunctionsOfAnyOrderTakeTheOrderFirst) {
  const std::int32_t order = 3;
  const float x4 = 2.5F;
  const double x8 = 2.5;
  Quads x16(2.5);
  for (const char* function : {"besjn", "besyn"}) {
    // Index 3 holds the j or y that tells the two kinds of function apart.
    const Quad truth = function[3] == 'j' ? jnq(3, 2.5Q) : ynq(3, 2.5Q);
    EXPECT_TRUE(
        close(call<float>(runtime, name("r", function, "a").c_str(), &order, &x4), truth, single_tolerance));
    // The double and REAL(16) checks use wider tolerances here than the shared constants, 2^-45
    // and 2^-100.
    EXPECT_TRUE(close(call<double>(runtime, name("d", function, "a").c_str(), &order, &x8), truth, 0x1p-45Q));
    EXPECT_TRUE(
        close(wide_result(runtime, name("q", function, "a").c_str(), &order, x16.at()), truth, 0x1p-100Q));
    EXPECT_TRUE(
        close(wide_result(runtime, name("q", function, "av").c_str(), order, x16.at()), truth, 0x1p-100Q));
  }
  Quads twelve(12);
  std::int32_t exponent = 0;
  // 12 is 0.75 * 2^4, so the routine returns 0.75 and stores 4. The stored exponent feeds the
  // ldexp calls below: 0.75 * 2^4 gives 12 again, and the negated exponent gives 0.75 / 16.
  EXPECT_TRUE(wide_result(runtime, "for_q_frexp_a", twelve.at(), &exponent) == 0.75Q);
  EXPECT_EQ(exponent, 4);
  Quads fraction(0.75);
  EXPECT_TRUE(wide_result(runtime, "for_q_ldexp_a", fraction.at(), &exponent) == 12);
  EXPECT_TRUE(wide_result(runtime, "for_q_ldexp_av", fraction.at(), -exponent) == 0.75Q / 16);
}

// A COMPLEX(8) travels as one 64-bit value, real part low.
std::uint64_t packed(float re, float im) {
  // Both parts are taken as unsigned bits, so a negative real part cannot spread its sign into the
  // upper half. The imaginary part is widened before the shift, since a 32-bit value cannot be
  // shifted by 32.
  return std::bit_cast<std::uint32_t>(re) | std::uint64_t{std::bit_cast<std::uint32_t>(im)} << 32;
}
float real_part(std::uint64_t z) { return std::bit_cast<float>(static_cast<std::uint32_t>(z)); }
float imaginary_part(std::uint64_t z) { return std::bit_cast<float>(static_cast<std::uint32_t>(z >> 32)); }

// The overloads for complex values pick their tolerance from how the value is stored: packed bits,
// a pair of doubles, or Quads. The two parts are compared separately, so an error in a small part
// cannot hide behind a large one, and a part whose truth is 0 must be exactly 0.
bool close(std::uint64_t value, ComplexQuad truth) {
  return close(real_part(value), __real__ truth, single_tolerance) &&
         close(imaginary_part(value), __imag__ truth, single_tolerance);
}
bool close(const double (&value)[2], ComplexQuad truth) {
  return close(value[0], __real__ truth, double_tolerance) &&
         close(value[1], __imag__ truth, double_tolerance);
}
// The reference is not const because quad() is not a const method, so a temporary cannot be passed
// here.
bool close(Quads& value, ComplexQuad truth) {
  return close(value.quad(0), __real__ truth, quad_tolerance) &&
         close(value.quad(1), __imag__ truth, quad_tolerance);
}

TEST(CallingForms, EveryComplexFunctionInEveryKind) {
  // Both parts are exact in all three kinds. They differ in size and sign, so parts that were
  // swapped or had lost a sign would give another result.
  const ComplexQuad z{0.5Q, -1.25Q};
  const struct {
    const char* function;
    ComplexQuad truth;
  } functions[] = {{"cos", ccosq(z)},
                   {"sin", csinq(z)},
                   {"tan", ctanq(z)},
                   {"exp", cexpq(z)},
                   {"exp10", cexpq(z * M_LN10q)},
                   {"log", clogq(z)},
                   {"log10", clog10q(z)},
                   {"sqrt", csqrtq(z)},
                   {"conjg", conjq(z)}};
  const std::uint64_t single = packed(0.5, -1.25);
  const double real[2] = {0.5, -1.25};
  Quads quad(0.5, -1.25);
  for (const auto& [function, truth] : functions) {
    std::uint64_t single_result = 0;
    // The three kinds return differently: the single result is only written through the pointer,
    // while the double and REAL(16) forms also return the address of the result, which is checked.
    call<void>(runtime, name("c", function, "a").c_str(), &single_result, &single);
    EXPECT_TRUE(close(single_result, truth)) << function;
    double real_result[2] = {};
    EXPECT_EQ(call<double*>(runtime, name("cd", function, "a").c_str(), real_result, real), real_result);
    EXPECT_TRUE(close(real_result, truth)) << function;
    Quads quad_result;
    EXPECT_EQ(call<char*>(runtime, name("cq", function, "a").c_str(), quad_result.at(), quad.at()),
              quad_result.at());
    EXPECT_TRUE(close(quad_result, truth)) << function;
  }
  // These indices pick cos and exp from the table above, the two functions tested here in their
  // form by value. Adding or moving rows before them would change which functions are called.
  for (const auto& [function, truth] : {functions[0], functions[3]}) {
    EXPECT_TRUE(close(call<std::uint64_t>(runtime, name("c", function, "v").c_str(), single), truth))
        << function;
    double real_result[2] = {};
    EXPECT_EQ(call<double*>(runtime, name("cd", function, "v").c_str(), real_result, real), real_result);
    EXPECT_TRUE(close(real_result, truth)) << function;
  }

  const struct {
    const char* entry;
    ComplexQuad truth;
  } quad_only[] = {{"for_cq_cosh_a", ccoshq(z)},
                   {"for_cq_sinh_a", csinhq(z)},
                   {"for_cq_tanh_a", ctanhq(z)},
                   {"for_cq_abs_a", cabsq(z)},
                   {"for_cq_conjg_v", conjq(z)}};
  for (const auto& [entry, truth] : quad_only) {
    Quads quad_result;
    EXPECT_EQ(call<char*>(runtime, entry, quad_result.at(), quad.at()), quad_result.at());
    EXPECT_TRUE(close(quad_result, truth)) << entry;
  }
}

TEST(CallingForms, PartsAndMagnitudesOfComplexValues) {
  // The parts 3 and -4 have a magnitude of exactly 5, so no tolerance is needed, and the minus
  // sign shows that the imaginary part keeps its sign.
  const std::uint64_t single = packed(3, -4);
  const double real[2] = {3, -4};
  Quads quad(3, -4);
  EXPECT_EQ(call<float>(runtime, "for_r_cabs_a", &single), 5);
  EXPECT_EQ(call<double>(runtime, "for_d_cabs_a", real), 5);
  EXPECT_EQ(call<double>(runtime, "for_d_cdabs_a", real), 5);
  EXPECT_TRUE(wide_result(runtime, "for_q_cqabs_a", quad.at()) == 5);
  EXPECT_EQ(call<float>(runtime, "for_r_creal_a", &single), 3);
  EXPECT_EQ(call<float>(runtime, "for_r_cimag_a", &single), -4);
  EXPECT_EQ(call<double>(runtime, "for_d_creal_a", real), 3);
  EXPECT_EQ(call<double>(runtime, "for_d_cdimag_a", real), -4);
  // A REAL(16) complex travels by address in both forms, so the same argument serves for the two
  // names.
  for (const char* form : {"a", "v"}) {
    EXPECT_TRUE(wide_result(runtime, name("q", "cqreal", form).c_str(), quad.at()) == 3) << form;
    EXPECT_TRUE(wide_result(runtime, name("q", "cqimag", form).c_str(), quad.at()) == -4) << form;
  }
}

// The kernels of the real model and of rounding, each by its name. A REAL(16) result goes through a
// hidden first argument, and one taken by value travels by address.
TEST(CallingForms, RoundingKernelsByName) {
  const float single = -70000.5F;
  const double real = -70000.5;
  Quads quad(-70000.5);
  // The b, h and i names must all return the full 32-bit value, though it fits neither 8 nor 16
  // bits.
  for (const char* kernel : {"b_nint", "h_nint", "i_nint"})
    EXPECT_EQ(call<std::int32_t>(runtime, kernel, &single), -70001) << kernel;
  for (const char* kernel : {"b_dnnt", "h_dnnt", "i_dnnt"})
    EXPECT_EQ(call<std::int32_t>(runtime, kernel, &real), -70001) << kernel;
  for (const char* kernel : {"h_iqnint", "i_iqnint"})
    EXPECT_EQ(call<std::int32_t>(runtime, kernel, quad.at()), -70001) << kernel;
  for (const char* kernel : {"for_h_qint_a", "for_i_qint_a"})
    EXPECT_EQ(call<std::int32_t>(runtime, kernel, quad.at()), -70000) << kernel;
  std::int32_t stored = 0;
  // This kernel delivers its result twice, through its first argument and as its return value.
  EXPECT_EQ(call<std::int32_t>(runtime, "f_qnint", &stored, quad.at()), -70001);
  EXPECT_EQ(stored, -70001);

  // -3000000000 lies below the 32-bit minimum of -2147483648, so these kernels are read as 64-bit
  // integers. The halves in the other two values show the rounding: nearest goes away from zero to
  // -10000000001, and truncation stops at -10000000000.
  const float single_wide = -3e9F;
  const double real_wide = -1e10 - 0.5;
  Quads quad_wide(-1e10 - 0.5);
  EXPECT_EQ(call<std::int64_t>(runtime, "k_nint", &single_wide), -3000000000);
  EXPECT_EQ(call<std::int64_t>(runtime, "k_dnnt", &real_wide), -10000000001);
  EXPECT_EQ(call<std::int64_t>(runtime, "k_iqnint", quad_wide.at()), -10000000001);
  EXPECT_EQ(call<std::int64_t>(runtime, "for_k_qint_a", quad_wide.at()), -10000000000);

  const float x4 = -2.5F;
  const double x8 = -2.5;
  Quads x16(-2.5);
  // Truncation takes -2.5 to -2 and rounding takes it to -3, so a kernel bound to the wrong name
  // would fail. Names ending in _val take the number itself, the others its address.
  EXPECT_EQ(call<float>(runtime, "r_int", &x4), -2);
  EXPECT_EQ(call<float>(runtime, "r_int_val", x4), -2);
  EXPECT_EQ(call<double>(runtime, "d_int", &x8), -2);
  EXPECT_EQ(call<double>(runtime, "d_int_val", x8), -2);
  EXPECT_EQ(call<float>(runtime, "r_nint", &x4), -3);
  EXPECT_EQ(call<float>(runtime, "f_lanint_val", x4), -3);
  EXPECT_EQ(call<double>(runtime, "d_nint", &x8), -3);
  EXPECT_EQ(call<double>(runtime, "f_ldnint_val", x8), -3);
  for (const char* kernel : {"f_lqint", "a_intq"})
    EXPECT_EQ(quad_result(runtime, kernel, x16.at()), -2) << kernel;
  for (const char* kernel : {"f_lqnint", "a_nintq"})
    EXPECT_EQ(quad_result(runtime, kernel, x16.at()), -3) << kernel;

  for (const char* size : {"", "k", "h"}) {
    const std::string ceiling = std::string("for_ceil") + size, floor = std::string("for_floor") + size;
    // For the h names only the low 16 bits of the returned register are compared, so the check
    // demands nothing of the upper half. Other values pass through unchanged.
    const auto narrow = [&](auto value) { return *size == 'h' ? static_cast<std::int16_t>(value) : value; };
    // The k names return 64 bits, so they need another result type in the call and cannot share
    // the branch below.
    if (*size == 'k') {
      EXPECT_EQ(call<std::int64_t>(runtime, (ceiling + "4_v").c_str(), x4), -2);
      EXPECT_EQ(call<std::int64_t>(runtime, (ceiling + "8_v").c_str(), x8), -2);
      EXPECT_EQ(call<std::int64_t>(runtime, (floor + "4_v").c_str(), x4), -3);
      EXPECT_EQ(call<std::int64_t>(runtime, (floor + "8_v").c_str(), x8), -3);
    } else {
      EXPECT_EQ(narrow(call<std::int32_t>(runtime, (ceiling + "4_v").c_str(), x4)), -2) << ceiling;
      EXPECT_EQ(narrow(call<std::int32_t>(runtime, (ceiling + "8_v").c_str(), x8)), -2) << ceiling;
      EXPECT_EQ(narrow(call<std::int32_t>(runtime, (floor + "4_v").c_str(), x4)), -3) << floor;
      EXPECT_EQ(narrow(call<std::int32_t>(runtime, (floor + "8_v").c_str(), x8)), -3) << floor;
    }
  }
}

TEST(CallingForms, RealModelKernelsByName) {
  const struct {
    const char* kernel;
    double x, expected, expected4, expected16;
  } unary[] = {{"fraction", 12, 0.75, 0.75, 0.75},
               {"rrspacing", 1, 0x1p52, 0x1p23, 0x1p112},
               {"spacing", 1, 0x1p-52, 0x1p-23, 0x1p-112}};
  for (const auto& [kernel, x, expected, expected4, expected16] : unary) {
    const std::string stem = std::string("for_") + kernel;
    Quads quad(x);
    EXPECT_EQ(call<float>(runtime, (stem + "4_v").c_str(), static_cast<float>(x)), expected4) << kernel;
    EXPECT_EQ(call<double>(runtime, (stem + "8_v").c_str(), x), expected) << kernel;
    EXPECT_EQ(quad_result(runtime, (stem + "16_v").c_str(), quad.at()), expected16) << kernel;
    EXPECT_EQ(quad_result(runtime, (stem + "16_a").c_str(), quad.at()), expected16) << kernel;
  }
  Quads twelve(12), one(1), minus_zero(-0.0), three(3);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_exponent4_v", 12.0F), 4);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_exponent8_v", 12.0), 4);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_exponent16_a", twelve.at()), 4);
  // The sign of the second argument sets the direction, and minus zero counts as negative. Below 1
  // the spacing is half of that above it, so the neighbour of 1 in single is 1 - 2^-24 and not 1 -
  // 2^-23.
  EXPECT_EQ(call<float>(runtime, "for_nearest4_v", 1.0F, -0.0F), 1 - 0x1p-24F);
  EXPECT_EQ(call<double>(runtime, "for_nearest8_v", 1.0, -0.0), 1 - 0x1p-53);
  EXPECT_TRUE(wide_result(runtime, "for_nearest16_v", one.at(), minus_zero.at()) == 1 - 0x1p-113Q);
  EXPECT_TRUE(wide_result(runtime, "for_nearest16_a", one.at(), minus_zero.at()) == 1 - 0x1p-113Q);
  const std::int32_t power = 2;
  EXPECT_EQ(call<float>(runtime, "for_scale4_v", 3.0F, power), 12);
  EXPECT_EQ(call<double>(runtime, "for_scale8_v", 3.0, power), 12);
  EXPECT_EQ(quad_result(runtime, "for_scale16_a", three.at(), &power), 12);
  // 3 is 0.75 * 2^2, so setting its exponent to 2 leaves it as it was, while scaling by 2 gives
  // 12.
  EXPECT_EQ(call<float>(runtime, "for_setexp4_v", 3.0F, power), 3);
  EXPECT_EQ(call<double>(runtime, "for_setexp8_v", 3.0, power), 3);
  EXPECT_EQ(quad_result(runtime, "for_setexp16_v", three.at(), power), 3);

  const float minus_zero4 = -0.0F;
  const double minus_zero8 = -0.0;
  // All three kinds must give the same class number for minus zero, so the sign of a zero has to
  // survive the passing of the argument.
  EXPECT_EQ(call<std::int32_t>(runtime, "for_fp_class_s_", &minus_zero4), 9);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_fp_class_t_", &minus_zero8), 9);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_fp_class_x_", minus_zero.at()), 9);
  const float nan4 = NAN;
  const double nan8 = NAN;
  Quads nan16(NAN);
  // A true answer is -1, all bits set, and not 1.
  EXPECT_EQ(call<std::int32_t>(runtime, "for_is_nan_s_", &nan4), -1);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_is_nan_t_", &nan8), -1);
  EXPECT_EQ(call<std::int32_t>(runtime, "for_is_nan_x_", nan16.at()), -1);
}

TEST(CallingForms, IeeeElementalFunctionsByName) {
  const float x4 = 7, y4 = 2;
  const double x8 = 7, y8 = 2;
  Quads x16(7), y16(2);
  const std::int32_t power = -1;
  // Between 4 and 8 the spacing is four times that at 1, so the step from 7 towards 2 is 2^-21,
  // 2^-50 or 2^-110 by kind.
  EXPECT_EQ(call<float>(runtime, "__for_ieee_next_after_k4_", &x4, &y4), 7 - 0x1p-21F);
  EXPECT_EQ(call<double>(runtime, "__for_ieee_next_after_k8_", &x8, &y8), 7 - 0x1p-50);
  EXPECT_TRUE(wide_result(runtime, "__for_ieee_next_after_k16_", x16.at(), y16.at()) == 7 - 0x1p-110Q);
  // This remainder uses the nearest whole quotient, and the even one on a tie: 7 / 2 = 3.5 goes to
  // 4, and 7 - 8 = -1. A mod of the same operands would give 1.
  EXPECT_EQ(call<float>(runtime, "__for_ieee_rem_k4_", &x4, &y4), -1);
  EXPECT_EQ(call<double>(runtime, "__for_ieee_rem_k8_", &x8, &y8), -1);
  EXPECT_EQ(quad_result(runtime, "__for_ieee_rem_k16_", x16.at(), y16.at()), -1);
  const float half4 = 3.5F;
  const double half8 = 3.5;
  Quads half16(3.5);
  EXPECT_EQ(call<float>(runtime, "__for_ieee_rint_k4_", &half4), 4);
  EXPECT_EQ(call<double>(runtime, "__for_ieee_rint_k8_", &half8), 4);
  EXPECT_EQ(quad_result(runtime, "__for_ieee_rint_k16_", half16.at()), 4);
  EXPECT_EQ(call<float>(runtime, "__for_ieee_scalb_k44_", &x4, &power), 3.5);
  EXPECT_EQ(call<double>(runtime, "__for_ieee_scalb_k84_", &x8, &power), 3.5);
  EXPECT_EQ(quad_result(runtime, "__for_ieee_scalb_k164_", x16.at(), &power), 3.5);
}

// Every function of the math library by its name, in each kind.
TEST(CallingForms, EveryRealFunctionOfTheMathLibrary) {
  for (const auto& [runtime_name, function, truth, x] : real_functions) {
    // Here function is the library_name column. Its three forms are spelled sin, sinf and __sinq,
    // for example. The first two take their argument by value, and the last takes addresses for
    // both result and argument.
    if (!function) continue;
    const std::string real = function;
    EXPECT_TRUE(close(call<double>(math, real.c_str(), x), truth(x), double_tolerance)) << real;
    EXPECT_TRUE(
        close(call<float>(math, (real + "f").c_str(), static_cast<float>(x)), truth(x), single_tolerance))
        << real;
    Quads wide(x);
    EXPECT_TRUE(close(wide_result(math, ("__" + real + "q").c_str(), wide.at()), truth(x), quad_tolerance))
        << real;
  }

  const struct {
    const char* function;
    Quad (*truth)(Quad);
  } quad_only[] = {{"__ceilq", ceilq},    {"__exp2q", exp2q}, {"__fabsq", fabsq},  {"__floorq", floorq},
                   {"__gammaq", tgammaq}, {"__log2q", log2q}, {"__nintq", roundq}, {"__sqrtq", sqrtq}};
  for (const auto& [function, truth] : quad_only) {
    Quads x(2.5);
    EXPECT_TRUE(close(wide_result(math, function, x.at()), truth(2.5), quad_tolerance)) << function;
  }
}

TEST(CallingForms, EveryOtherRealFormOfTheMathLibrary) {
  const struct {
    const char* function;
    Quad truth;
  } binary[] = {
      {"atan2", atan2q(7, -2)}, {"fmod", 1}, {"nextafter", 0}, {"pow", 1 / 49.0Q}, {"remainder", -1}};
  Quads x16(7), y16(-2);
  for (const auto& [function, truth] : binary) {
    const std::string real = function;
    if (real == "nextafter") {
      EXPECT_EQ(call<double>(math, "nextafter", 7.0, -2.0), 7 - 0x1p-50);
      EXPECT_EQ(call<float>(math, "nextafterf", 7.0F, -2.0F), 7 - 0x1p-21F);
      EXPECT_TRUE(wide_result(math, "__nextafterq", x16.at(), y16.at()) == 7 - 0x1p-110Q);
      continue;
    }
    EXPECT_TRUE(close(call<double>(math, real.c_str(), 7.0, -2.0), truth, double_tolerance)) << real;
    EXPECT_TRUE(close(call<float>(math, (real + "f").c_str(), 7.0F, -2.0F), truth, single_tolerance)) << real;
    EXPECT_TRUE(
        close(wide_result(math, ("__" + real + "q").c_str(), x16.at(), y16.at()), truth, quad_tolerance))
        << real;
  }
  EXPECT_TRUE(
      close(wide_result(math, "__atand2q", x16.at(), y16.at()), degrees(atan2q(7, -2)), quad_tolerance));

  // The expected exponent goes from 4 to 6 and back to 4 across the three calls, so a call that
  // stored nothing would be noticed. 40 is 0.625 * 2^6.
  std::int32_t exponent = 0;
  EXPECT_EQ(call<double>(math, "frexp", 12.0, &exponent), 0.75);
  EXPECT_EQ(exponent, 4);
  EXPECT_EQ(call<float>(math, "frexpf", 40.0F, &exponent), 0.625);
  EXPECT_EQ(exponent, 6);
  Quads twelve(12), fraction(0.75), order_x(2.5);
  EXPECT_TRUE(wide_result(math, "__frexpq", twelve.at(), &exponent) == 0.75Q);
  EXPECT_EQ(exponent, 4);
  EXPECT_EQ(call<double>(math, "ldexp", 0.75, 4), 12);
  EXPECT_EQ(call<double>(math, "scalbn", 0.75, 4), 12);
  EXPECT_EQ(call<float>(math, "scalbnf", 0.75F, 4), 12);
  EXPECT_TRUE(wide_result(math, "__ldexpq", fraction.at(), 4) == 12);
  EXPECT_TRUE(wide_result(math, "__scalbnq", fraction.at(), 4) == 12);
  // 0.75 cubed is 27/64, or 0.421875, which is exact and allows a direct comparison.
  EXPECT_TRUE(wide_result(math, "__powiq", fraction.at(), 3) == 0.421875Q);

  // The order is an int by value ahead of the argument in all three kinds, unlike the run-time
  // library's forms that take its address.
  for (const char* function : {"jn", "yn"}) {
    const std::string real = function;
    const Quad truth = real == "jn" ? jnq(3, 2.5Q) : ynq(3, 2.5Q);
    EXPECT_TRUE(close(call<double>(math, real.c_str(), 3, 2.5), truth, 0x1p-45Q)) << real;
    EXPECT_TRUE(close(call<float>(math, (real + "f").c_str(), 3, 2.5F), truth, single_tolerance)) << real;
    EXPECT_TRUE(close(wide_result(math, ("__" + real + "q").c_str(), 3, order_x.at()), truth, 0x1p-100Q))
        << real;
  }

  // long has 32 bits on Windows, so lround is read as a 32-bit result and llround as a 64-bit one.
  // Halves go away from zero in both.
  EXPECT_EQ(call<std::int32_t>(math, "lround", -2.5), -3);
  EXPECT_EQ(call<std::int32_t>(math, "lroundf", -2.5F), -3);
  EXPECT_EQ(call<std::int64_t>(math, "llround", -1e10 - 0.5), -10000000001);
  EXPECT_EQ(call<std::int64_t>(math, "llroundf", -3e9F), -3000000000);
}

TEST(CallingForms, EveryComplexFunctionOfTheMathLibrary) {
  const ComplexQuad z{0.5Q, -1.25Q};
  const struct {
    const char* function;
    ComplexQuad truth;
  } functions[] = {{"ccos", ccosq(z)},   {"cexp", cexpq(z)},     {"cexp10", cexpq(z * M_LN10q)},
                   {"clog", clogq(z)},   {"clog10", clog10q(z)}, {"csin", csinq(z)},
                   {"csqrt", csqrtq(z)}, {"ctan", ctanq(z)}};
  const std::uint64_t single = packed(0.5, -1.25);
  const double real[2] = {0.5, -1.25};
  Quads quad(0.5, -1.25);
  for (const auto& [function, truth] : functions) {
    // This local string hides the function name() inside the loop, so entry names are put together
    // by hand here.
    const std::string name = function;
    EXPECT_TRUE(close(call<std::uint64_t>(math, (name + "f").c_str(), single), truth)) << name;
    double real_result[2] = {};
    // The double form takes a hidden result pointer and the address of its operand, while the
    // single form above passes and returns the packed 64 bits.
    EXPECT_EQ(call<double*>(math, name.c_str(), real_result, real), real_result);
    EXPECT_TRUE(close(real_result, truth)) << name;
    Quads quad_result;
    const std::string quad_name = "__" + name + "q";
    EXPECT_EQ(call<char*>(math, quad_name.c_str(), quad_result.at(), quad.at()), quad_result.at());
    EXPECT_TRUE(close(quad_result, truth)) << name;
  }
  for (const auto& [function, truth] : {std::pair{"__ccoshq", ccoshq(z)}, std::pair{"__csinhq", csinhq(z)},
                                        std::pair{"__ctanhq", ctanhq(z)}}) {
    Quads quad_result;
    EXPECT_EQ(call<char*>(math, function, quad_result.at(), quad.at()), quad_result.at());
    EXPECT_TRUE(close(quad_result, truth)) << function;
  }
  Quads square, two(2, 0);
  EXPECT_EQ(call<char*>(math, "__cpowq", square.at(), quad.at(), two.at()), square.at());
  // The square is (0.25 - 1.5625) + (2 * 0.5 * -1.25)i, or -1.3125 - 1.25i. Neither part is 0, so
  // the relative comparison works for both.
  EXPECT_TRUE(close(square, z * z));

  const std::uint64_t single_3_4 = packed(3, -4);
  const double real_3_4[2] = {3, -4};
  Quads quad_3_4(3, -4);
  EXPECT_EQ(call<float>(math, "cabsf", single_3_4), 5);
  // The single magnitude takes the packed value, and the double one takes the address of its two
  // parts.
  EXPECT_EQ(call<double>(math, "cabs", real_3_4), 5);
  EXPECT_EQ(call<double>(math, "creal", real_3_4), 3);
  EXPECT_TRUE(wide_result(math, "__cabsq", quad_3_4.at()) == 5);
}

TEST(CallingForms, TheEnvironmentOfTheMathLibrary) {
  constexpr std::int32_t divide_by_zero = 4, overflow = 8, upward = 2048, to_nearest = 0;
  // The mask 63 has its low six bits set and clears the flags that earlier calls may have raised,
  // which would otherwise show up in the checks below.
  call<std::int32_t>(math, "feclearexcept", 63);
  call<std::int32_t>(math, "feraiseexcept", divide_by_zero);
  // Both flags are asked for but just one was raised, so the answer must leave out the overflow
  // bit.
  EXPECT_EQ(call<std::int32_t>(math, "fetestexcept", divide_by_zero | overflow), divide_by_zero);
  call<std::int32_t>(math, "feclearexcept", divide_by_zero);
  EXPECT_EQ(call<std::int32_t>(math, "fetestexcept", 63), 0);
  EXPECT_EQ(call<std::int32_t>(math, "fesetround", upward), 0);
  EXPECT_EQ(call<std::int32_t>(math, "fegetround"), upward);
  // The rounding mode outlives the call, so it has to be put back or later results on this thread
  // would be rounded upward.
  call<std::int32_t>(math, "fesetround", to_nearest);
}

}  // namespace
