// Processor exceptions and stacks. An `exception` is the address of the system's EXCEPTION_POINTERS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qarnel::platform {

struct ExceptionRecord {
  std::uint32_t code = 0;
  std::uint64_t first_parameter = 0;
};

ExceptionRecord exception_record(const void* exception);

struct Registers {
  bool has_control, has_integers, has_segments;
  std::uint32_t flags, cs, ss, ds, es, fs, gs;
  std::uint64_t rip, rsp, rbp;
  // RAX, RBX, RCX, RDX, RSI, RDI, then R8 to R15.
  std::uint64_t integers[14];
  struct {
    std::uint64_t low, high;
  } xmm[16];
};

// Nothing when the exception has no code or its context is empty.
std::optional<Registers> exception_registers(const void* exception);

// An instruction that trapped on underflow would trap again when resumed. The first call lets it run masked
// and asks for a single-step exception behind it. The second says whether an exception is that step, and
// then unmasks the trap again.
void begin_masked_step(void* exception);
bool end_masked_step(void* exception);

// Calls routine(argument) on this thread, with a stack of its own if one can be had.
void call_on_new_stack(void (*routine)(void*), void* argument);

struct FrameAddress {
  std::uint64_t offset;
  std::uint16_t segment;
  // 16:16, 16:32, real or flat, counted from 0.
  unsigned mode;
};

struct StackFrame {
  FrameAddress pc, return_address, frame, stack;
  std::uint64_t parameters[4];
};

// Returns false to stop the walk. A fault inside it ends the walk without running a destructor.
using FrameVisitor = bool (*)(const StackFrame& frame, void* state);

// From the exception outwards, or from here when it is null; one walk at a time. False when it broke off.
bool walk_stack(const void* exception, FrameVisitor visit, void* state);

// The path of the module that holds an address, in the caller's buffer, and a section of that module.
// Both are empty when there is none.
std::string_view module_path(std::uint64_t address, std::span<char> buffer);
std::span<const std::byte> module_section(std::uint64_t address, std::string_view name);

}  // namespace qarnel::platform
