/*
 * Checks how memory is allocated and freed for allocatables, pointers and dynamic common blocks,
 * including the error codes and the texts printed when a failure ends the program. The allocation
 * tests call the runtime directly with flags. The common tests go through one helper that builds
 * the argument record and returns the block's address. Common blocks outlive the test that
 * declares them, so the tests use different names. Calls that end the program run inside
 * EXPECT_EXIT, in a child process.
 */
#include <cstring>
#include <thread>
#include <vector>

#include "qarnel/memory.h"
#include "support/ending.h"
#include "support/sandbox.h"

namespace qarnel::testing {
namespace {

// 16 MiB, the size from which a block is expected to start on a 4096-byte boundary. The cases take
// it and the size one byte below.
constexpr std::size_t big = 16 << 20;

std::uintptr_t address_of(void* block) { return reinterpret_cast<std::uintptr_t>(block); }

// Also covers size zero, which yields a fixed address that is not null and can be handed back.
TEST(Allocate, BlocksAreAlignedAndUsableToTheirEnd) {
  // The number at bit 16 of the flags is a power of two: 3 asks for 8 bytes, 6 for 64 and 15 for
  // 32768. 2 would mean 4, but the expected alignment is 16, as with no request.
  const struct {
    std::size_t size;
    std::uint32_t flags;
    std::size_t alignment;
  } cases[] = {{1, 0, 16},           {5, 2 << 16, 16}, {5, 3 << 16, 8}, {100, 6 << 16, 64},
               {9, 15 << 16, 32768}, {big - 1, 0, 16}, {big, 0, 4096},  {100, FOR_ALLOC_SHARED, 16}};
  for (const auto& [size, flags, alignment] : cases) {
    void* block = nullptr;
    // An assertion, not an expectation, because the loop goes on to write through the block.
    ASSERT_EQ(for_alloc_allocatable(size, &block, flags), 0) << size;
    EXPECT_EQ(address_of(block) % alignment, 0u) << size;
    // Touches the block up to its last byte, which gives one that is too short a chance to fail.
    std::memset(block, 1, size);
    EXPECT_EQ(for_dealloc_allocatable(block, flags), 0) << size;
  }

  void* empty = nullptr;
  EXPECT_EQ(for_allocate(0, &empty, FOR_ALLOC_SHARED), 0);
  EXPECT_EQ(address_of(empty), 256u);
  EXPECT_EQ(for_deallocate(empty, FOR_ALLOC_SHARED), 0);
}

// Several calls break two rules at once, so that the code returned shows which is checked first.
TEST(Allocate, StatReceivesTheErrorsInTheirOrder) {
  constexpr std::uint32_t stat = FOR_ALLOC_STAT;
  int object;
  // A pointer that is not null and was never allocated, so it must be neither freed nor followed.
  void* block = &object;
  // Being already allocated, 151, outranks the overflowed size, 179.
  EXPECT_EQ(for_alloc_allocatable(8, &block, stat | FOR_ALLOC_SIZE_OVERFLOWED), 151);
  // for_allocate does not mind that the pointer is in use. An overflowed size leaves it alone,
  // while running out of memory, below, sets it to null.
  EXPECT_EQ(for_allocate(0, &block, stat | FOR_ALLOC_SIZE_OVERFLOWED), 179);
  EXPECT_EQ(block, &object);
  EXPECT_EQ(for_allocate(SIZE_MAX / 2, &block, stat), 41);
  EXPECT_EQ(block, nullptr);
  // So close to the limit that adding more than 8 bytes for bookkeeping or alignment would wrap to
  // a small size and seem to succeed.
  EXPECT_EQ(for_allocate(SIZE_MAX - 8, &block, stat | FOR_ALLOC_SHARED), 41);
  EXPECT_EQ(for_dealloc_allocatable(nullptr, stat | FOR_ALLOC_CANNOT_FREE), 173);
  EXPECT_EQ(for_dealloc_allocatable(nullptr, stat), 153);
  // A null pointer is no error here, though it is one for an allocatable.
  EXPECT_EQ(for_deallocate(nullptr, stat), 0);

  std::int64_t size = INT64_MAX;
  EXPECT_EQ(_FTN_ALLOC(&block, &size), 41);
  EXPECT_EQ(size, 0);
}

TEST(Allocate, WithoutStatAnErrorEndsTheProgram) {
  set_env("FOR_DISABLE_STACK_TRACE", "1");
  EXPECT_EXIT(for_dealloc_allocatable(nullptr, 0), exits_with(153),
              prints("forrtl: severe (153): allocatable array or pointer is not allocated\n"));
}

TEST(Allocate, SizeProductsOverflowExactlyAtTheLimit) {
  std::uint32_t narrow = 7;
  // The first two factors give 2^32, one too many for 32 bits. The zero after them does not undo
  // the overflow, and the old result stays.
  EXPECT_EQ(for_check_mult_overflow(&narrow, 3, 65536u, 65536u, 0u), 1);
  EXPECT_EQ(narrow, 7u);
  // 65535 * 65537 is 2^32 - 1, the largest product that fits.
  EXPECT_EQ(for_check_mult_overflow(&narrow, 2, 65535u, 65537u), 0);
  EXPECT_EQ(narrow, UINT32_MAX);
  // With no factors the result is 0, not the empty product 1.
  EXPECT_EQ(for_check_mult_overflow(&narrow, 0), 0);
  EXPECT_EQ(narrow, 0u);

  constexpr std::uint64_t half = std::uint64_t{1} << 32;
  std::uint64_t wide = 0;
  EXPECT_EQ(for_check_mult_overflow64(&wide, 2, half, half), 1);
  EXPECT_EQ(for_check_mult_overflow64(&wide, 2, half - 1, half + 1), 0);
  EXPECT_EQ(wide, UINT64_MAX);
}

// The name is gone when the call returns.
unsigned char* common(std::string name, std::int64_t size) {
  void* address = nullptr;
  // The call receives only the list's address and finds the block right behind it, so both must
  // stay in one struct in this order.
  const struct {
    for_common_list list;
    for_common_block block;
  } one = {{1, "SOLVE", FOR_COMMON_FILL}, {name.c_str(), &address, size}};
  f90_dyncom(&one.list);
  // Assigning the same length overwrites the characters in place, so a runtime that kept the
  // pointer would no longer find the block by name.
  name.assign(name.size(), '?');
  return static_cast<unsigned char*>(address);
}

TEST(DynamicCommon, TheFirstDeclarationAllocatesAndFills) {
  unsigned char* block = common("AB", 10);
  // 10 bytes are rounded up to 16, and the filling covers the added ones too.
  EXPECT_THAT(std::vector(block, block + 16), ::testing::Each(0x81));
  block[0] = 1;
  // 16 still fits the rounded size, so the same block comes back, and the next check shows that it
  // was not filled again.
  EXPECT_EQ(common("AB", 16), block);
  EXPECT_EQ(block[0], 1);
  EXPECT_NE(common("BA", 10), block);
  EXPECT_EQ(common("", 0)[7], 0x81);
}

TEST(DynamicCommon, FailuresAreExplained) {
  set_env("FOR_DISABLE_STACK_TRACE", "1");
  common("ABC", 10);
  // One byte more than the rounded size of 16.
  EXPECT_EXIT(common("ABC", 17), exits_with(585),
              prints("\nforrtl: Allocate Dynamic Common Error - Inconsistent Common Size\n"
                     " The current size of dynamic common ABC is 16\n"
                     " The declared size in procedure SOLVE is 17 bytes\n"
                     "forrtl: severe (585): array not allocated\n"));
  // Rounding this size up must not wrap, and the message quotes it as declared.
  EXPECT_EXIT(
      common("X", INT64_MAX), exits_with(585),
      prints("\nforrtl: Allocate Dynamic Common Error - Allocation Failure\n"
             " The allocation of dynamic common X of size 9223372036854775807 in procedure SOLVE failed\n"
             "forrtl: severe (585): array not allocated\n"));
}

TEST(DynamicCommonThreads, AllGetTheSameBlocks) {
  std::vector<unsigned char*> seen[4];
  {
    std::vector<std::jthread> threads;
    // Each thread writes to its own vector, and the inner scope joins the threads before the
    // vectors are compared.
    for (auto& blocks : seen)
      threads.emplace_back([&blocks] {
        // The threads take the names in the same order, so they are likely to meet on a first
        // declaration.
        for (int i = 0; i < 500; ++i) blocks.push_back(common("C" + std::to_string(i), 8));
      });
  }
  EXPECT_THAT(seen, ::testing::Each(seen[0]));
}

}  // namespace
}  // namespace qarnel::testing
