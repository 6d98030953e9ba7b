// Programs keep results that depend on these sequences: every constant here is part of the interface.
#include "qarnel/random.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <ctime>

#include "libfor/core/unaligned.h"
#include "quon/quad.h"

using namespace qarnel;

namespace {

// State that threads share without a lock. They may lose each other's steps, but never see half a value.
template <class T>
class Unlocked {
 public:
  constexpr explicit Unlocked(T value) : value_(value) {}
  T get() const { return value_.load(std::memory_order_relaxed); }
  void set(T value) { value_.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<T> value_;
};

constexpr int max_lanes = 4;

// A multiplicative congruential generator.
template <uint32_t Multiplier, uint32_t Modulus>
struct Lehmer {
  static constexpr uint32_t max_seed = Modulus - 1;

  // Takes up to max_lanes steps at once, so that the lanes of a vector do not wait for each other.
  static uint32_t step(uint32_t seed, int count) { return seed * powers[count] % Modulus; }
  static uint32_t valid_seed(uint32_t any) { return any == 0 ? max_seed : (any - 1) % max_seed + 1; }

  static constexpr auto powers = [] {
    std::array<uint64_t, max_lanes + 1> table{1};
    for (int i = 1; i <= max_lanes; ++i) table[i] = table[i - 1] * Multiplier % Modulus;
    return table;
  }();
};

// L'Ecuyer's combination of two of them serves RANDOM_NUMBER.
using First = Lehmer<40014, 2147483563>;
using Second = Lehmer<40692, 2147483399>;

struct Seeds {
  uint32_t first;
  uint32_t second;

  // One word, so that a single plain move saves it.
  static constexpr Seeds from(uint64_t word) {
    return {static_cast<uint32_t>(word), static_cast<uint32_t>(word >> 32)};
  }
  constexpr uint64_t word() const { return first | uint64_t{second} << 32; }

  Seeds after(int steps) const { return {First::step(first, steps), Second::step(second, steps)}; }

  // From 1 to First::max_seed.
  int32_t value() const {
    return static_cast<int32_t>(first - second + (first > second ? 0 : First::max_seed));
  }
};

constinit Unlocked for_random_state{Seeds{First::max_seed, Second::max_seed}.word()};

template <class Real>
constexpr Real scale = 0x1p-31;
template <>
constexpr double scale<double> = 0x1.000000A9FFFFEp-31;
template <>
constexpr Quad scale<Quad> = std::bit_cast<Quad>(std::array<uint64_t, 2>{0x70E4'004A'F768'31C8,
                                                                         0x3FE0'0000'00AA'0000});

// The next values of the sequence for the selected lanes, and 0 for the others.
template <class Real, int Lanes, class Selected>
std::array<Real, Lanes> draw(Selected selected) {
  const Seeds seeds = Seeds::from(for_random_state.get());
  std::array<Real, Lanes> values;
  int steps = 0;
#pragma GCC unroll 4
  for (int lane = 0; lane < Lanes; ++lane) {
    values[lane] = selected(lane) ? static_cast<Real>(seeds.after(++steps).value()) * scale<Real> : 0;
  }
  for_random_state.set(seeds.after(steps).word());
  return values;
}

constexpr auto every_lane = [](int /*lane*/) { return true; };

template <class Lane>
auto lanes_of(const Lane* mask) {
  return [mask](int lane) { return load(mask + lane) < 0; };
}

// Nearly a rotation: the upper bits come down with their sign.
int32_t scramble(int32_t x, int count) { return x << count | x >> (32 - count); }

int32_t seed_from_clock() { return scramble(static_cast<int32_t>(std::time(nullptr) + std::clock()), 16); }

// The portability routines use Park and Miller's generator, and take any 32 bits as its seed.
constexpr int32_t portlib_multiplier = 48271;
constexpr int32_t portlib_modulus = 2147483647;

constinit struct {
  Unlocked<int32_t> current{1};
  Unlocked<int32_t> reset{1};
} for_portlib_seed;

}  // namespace

float for_random_number_single() { return draw<float, 1>(every_lane)[0]; }
double for_random_number() { return draw<double, 1>(every_lane)[0]; }
for_real16 for_random_number_quad() { return pack(draw<Quad, 1>(every_lane)[0]); }

__m128 for_simd_random_number_single() { return std::bit_cast<__m128>(draw<float, 4>(every_lane)); }
__m128d for_simd_random_number() { return std::bit_cast<__m128d>(draw<double, 2>(every_lane)); }

__m128 for_simd_random_number_single_mask(const int32_t mask[4]) {
  return std::bit_cast<__m128>(draw<float, 4>(lanes_of(mask)));
}

__m128d for_simd_random_number_mask(const int64_t mask[2]) {
  return std::bit_cast<__m128d>(draw<double, 2>(lanes_of(mask)));
}

int32_t for_random_seed_bit_size() { return 8 * sizeof(Seeds); }

void for_random_seed_put(const int32_t seeds[2]) {
  const int32_t first = seeds ? load(seeds) : seed_from_clock();
  const int32_t second = seeds ? load(seeds + 1) : scramble(first, 4);
  for_random_state.set(Seeds{First::valid_seed(first), Second::valid_seed(second)}.word());
}

void for_random_seed_get(int32_t seeds[2]) { store(seeds, for_random_state.get()); }

int32_t __FFirand() {
  const int64_t seed = for_portlib_seed.current.get();
  auto next = static_cast<int32_t>((seed == 0 ? -1 : seed) * portlib_multiplier % portlib_modulus);
  if (next < 1) next += portlib_modulus;
  for_portlib_seed.current.set(next);
  return next;
}

float for_ranf_s1() { return static_cast<float>(__FFirand()); }
__m128 for_ranf_v4() { return __m128{for_ranf_s1(), for_ranf_s1(), for_ranf_s1(), for_ranf_s1()}; }

float __FFfrand() {
  constexpr float short_of_one = 0x1.FFFFFCp-1F;
  return std::min(for_ranf_s1() * scale<float>, short_of_one);
}

double __FFdrand() { return static_cast<double>(__FFirand()) / portlib_modulus; }
void RANDOM(float* value) { store(value, __FFfrand()); }

int32_t __FFgetseed() { return for_portlib_seed.current.get(); }

void __FFsetseed(int32_t seed) {
  for_portlib_seed.current.set(seed);
  for_portlib_seed.reset.set(seed);
}

int32_t __FFresetseed() {
  const int32_t seed = for_portlib_seed.reset.get();
  for_portlib_seed.current.set(seed);
  return seed;
}

void SEED(const int32_t* seed) { __FFsetseed(load(seed) == -1 ? seed_from_clock() : load(seed)); }

float for_ran_(int32_t* seed) {
  constexpr uint32_t multiplier = 69069;
  const uint32_t next = load_as<uint32_t>(seed) * multiplier + 1;
  store(seed, next);
  return static_cast<float>(next >> 8) * 0x1p-24F;
}

float for_iran2_(int16_t* high, int16_t* low) {
  constexpr uint32_t multiplier = 65539;
  constexpr double randu_scale = 4.6566129e-10;
  const uint32_t low_half = load_as<uint16_t>(low);
  const uint32_t seed = uint32_t{load_as<uint16_t>(high)} << 16 | low_half;
  // A low half of 0 would stay 0 for ever.
  const uint32_t next = low_half == 0 ? seed + multiplier : seed * multiplier & INT32_MAX;
  store<uint16_t>(low, next);
  store<uint16_t>(high, next >> 16);
  return static_cast<float>(static_cast<float>(next) * randu_scale);
}

float for_jran2_(int16_t* high, int16_t* low) { return for_iran2_(high, low); }
void for_randu_(int16_t* high, int16_t* low, float* value) { store(value, for_iran2_(high, low)); }
