#include "platform/exception.h"

#include <windows.h>

#include <dbghelp.h>

#include <cstring>

#include "platform/windows/bind.h"
#include "processor/fpu.h"

// Calls routine(argument) and returns true, or false when an exception leaves it. The compiler has no __try,
// so the frame and its scope table are written out.
extern "C" bool qarnel_call_guarded(void* argument, void (*routine)(void*));
asm(R"(
  .text
  .seh_proc qarnel_call_guarded
qarnel_call_guarded:
  subq $40, %rsp
  .seh_stackalloc 40
  .seh_endprologue
.Lguarded_begin:
  call *%rdx
  movl $1, %eax
.Lguarded_end:
  addq $40, %rsp
  ret
.Lguarded_caught:
  xorl %eax, %eax
  addq $40, %rsp
  ret
  .seh_handler __C_specific_handler, @except
  .seh_handlerdata
  .long 1
  .rva .Lguarded_begin, .Lguarded_end
  .long 1
  .rva .Lguarded_caught
  .text
  .seh_endproc
)");

namespace qarnel::platform {
namespace {

using processor::fp_underflow;
using processor::mxcsr_mask_shift;

constexpr DWORD trap_flag = 0x100;
constexpr DWORD sse_underflow_mask = fp_underflow << mxcsr_mask_shift;

// Set between the two halves of a masked step.
thread_local bool stepping;

const EXCEPTION_POINTERS& pointers(const void* exception) {
  return *static_cast<const EXCEPTION_POINTERS*>(exception);
}

// Loaded by the first traceback, and never from a folder where anyone could have put it.
struct {
  decltype(&SymGetOptions) get_options;
  decltype(&SymSetOptions) set_options;
  decltype(&SymInitialize) initialise;
  decltype(&SymCleanup) clean_up;
  decltype(&StackWalk64) step;
} debug_help;

bool load_debug_help() {
  if (debug_help.step) return true;
  HMODULE module = LoadLibraryExA("dbghelp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module && bind(debug_help.get_options, module, "SymGetOptions") &&
         bind(debug_help.set_options, module, "SymSetOptions") &&
         bind(debug_help.initialise, module, "SymInitialize") &&
         bind(debug_help.clean_up, module, "SymCleanup") && bind(debug_help.step, module, "StackWalk64");
}

struct Walk {
  const void* exception;
  FrameVisitor visit;
  void* state;
  bool initialised = false;
  bool complete = false;
};

FrameAddress frame_address(const ADDRESS64& address) {
  return {address.Offset, address.Segment, address.Mode};
}

void run_walk(void* argument) {
  Walk& walk = *static_cast<Walk*>(argument);
  walk.initialised = debug_help.initialise(GetCurrentProcess(), nullptr, TRUE);
  if (!walk.initialised) return;

  CONTEXT context;
  if (walk.exception && pointers(walk.exception).ContextRecord)
    context = *pointers(walk.exception).ContextRecord;
  else
    RtlCaptureContext(&context);
  STACKFRAME64 frame = {};
  frame.AddrPC = {context.Rip, 0, AddrModeFlat};
  frame.AddrFrame = {context.Rbp, 0, AddrModeFlat};
  frame.AddrStack = {context.Rsp, 0, AddrModeFlat};

  while (!walk.complete && debug_help.step(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), GetCurrentThread(),
                                           &frame, &context, nullptr, nullptr, nullptr, nullptr)) {
    const StackFrame found{frame_address(frame.AddrPC),
                           frame_address(frame.AddrReturn),
                           frame_address(frame.AddrFrame),
                           frame_address(frame.AddrStack),
                           {frame.Params[0], frame.Params[1], frame.Params[2], frame.Params[3]}};
    walk.complete = !walk.visit(found, walk.state) || frame.AddrReturn.Offset == 0;
  }
}

struct Excursion {
  void (*routine)(void*);
  void* argument;
  void* home;
};

void WINAPI run_excursion(void* state) {
  const Excursion& excursion = *static_cast<Excursion*>(state);
  excursion.routine(excursion.argument);
  SwitchToFiber(excursion.home);
}

// GetCurrentFiber, whose inline form the compiler takes for an access through a null pointer.
void* current_fiber() {
  void* fiber;
  asm volatile("movq %%gs:%c1, %0" : "=r"(fiber) : "i"(offsetof(NT_TIB, FiberData)));
  return fiber;
}

// The start of the image that holds the address, or null.
std::byte* module_base(std::uint64_t address) {
  MEMORY_BASIC_INFORMATION region;
  const bool known = VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof region) != 0;
  return known && region.Type == MEM_IMAGE ? static_cast<std::byte*>(region.AllocationBase) : nullptr;
}

}  // namespace

ExceptionRecord exception_record(const void* exception) {
  const EXCEPTION_RECORD* record = pointers(exception).ExceptionRecord;
  return record ? ExceptionRecord{record->ExceptionCode, record->ExceptionInformation[0]} : ExceptionRecord{};
}

std::optional<Registers> exception_registers(const void* exception) {
  const CONTEXT* context = pointers(exception).ContextRecord;
  if (exception_record(exception).code == 0 || !context || context->ContextFlags == 0) return std::nullopt;
  const CONTEXT& c = *context;
  const auto has = [&](DWORD part) { return (c.ContextFlags & part & ~CONTEXT_AMD64) != 0; };
  Registers registers{
      has(CONTEXT_CONTROL),
      has(CONTEXT_INTEGER),
      has(CONTEXT_SEGMENTS),
      c.EFlags,
      c.SegCs,
      c.SegSs,
      c.SegDs,
      c.SegEs,
      c.SegFs,
      c.SegGs,
      c.Rip,
      c.Rsp,
      c.Rbp,
      {c.Rax, c.Rbx, c.Rcx, c.Rdx, c.Rsi, c.Rdi, c.R8, c.R9, c.R10, c.R11, c.R12, c.R13, c.R14, c.R15},
      {}};
  std::memcpy(registers.xmm, c.FltSave.XmmRegisters, sizeof registers.xmm);
  return registers;
}

void begin_masked_step(void* exception) {
  CONTEXT* context = pointers(exception).ContextRecord;
  if (!context) return;
  // The x87 traps after the fact, for as long as the flag is raised.
  constexpr WORD x87_pending = 0x8080;
  if (context->FltSave.StatusWord & x87_pending) {
    context->FltSave.StatusWord &= ~(x87_pending | fp_underflow);
    return;
  }
  if ((context->MxCsr & (fp_underflow | sse_underflow_mask)) != fp_underflow) return;
  context->FltSave.MxCsr = context->MxCsr |= sse_underflow_mask;
  context->EFlags |= trap_flag;
  stepping = true;
}

bool end_masked_step(void* exception) {
  if (exception_record(exception).code != EXCEPTION_SINGLE_STEP || !stepping) return false;
  stepping = false;
  CONTEXT* context = pointers(exception).ContextRecord;
  context->FltSave.MxCsr = context->MxCsr &= ~sse_underflow_mask;
  context->EFlags &= ~trap_flag;
  return true;
}

void call_on_new_stack(void (*routine)(void*), void* argument) {
  constexpr SIZE_T stack_size = 1 << 20;
  const bool converted = ConvertThreadToFiber(nullptr) != nullptr;
  Excursion excursion{routine, argument, current_fiber()};
  if (void* fiber = IsThreadAFiber() ? CreateFiberEx(0, stack_size, 0, run_excursion, &excursion) : nullptr) {
    SwitchToFiber(fiber);
    DeleteFiber(fiber);
  } else {
    routine(argument);
  }
  if (converted) ConvertFiberToThread();
}

bool walk_stack(const void* exception, FrameVisitor visit, void* state) {
  if (!load_debug_help()) return false;
  // Otherwise the symbols of every module would be read, and the walk needs none of them.
  const DWORD options = debug_help.get_options();
  debug_help.set_options(options | SYMOPT_DEFERRED_LOADS);
  Walk walk{exception, visit, state};
  const bool returned = qarnel_call_guarded(&walk, run_walk);
  if (walk.initialised) debug_help.clean_up(GetCurrentProcess());
  debug_help.set_options(options);
  return returned && walk.complete;
}

std::string_view module_path(std::uint64_t address, std::span<char> buffer) {
  auto* module = reinterpret_cast<HMODULE>(module_base(address));
  return {buffer.data(), module ? GetModuleFileNameA(module, buffer.data(), buffer.size()) : 0};
}

std::span<const std::byte> module_section(std::uint64_t address, std::string_view name) {
  const std::byte* base = module_base(address);
  if (!base) return {};
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  for (const auto& section : std::span(IMAGE_FIRST_SECTION(headers), headers->FileHeader.NumberOfSections)) {
    const auto* spelling = reinterpret_cast<const char*>(section.Name);
    if (name == std::string_view(spelling, strnlen(spelling, sizeof section.Name)))
      return {base + section.VirtualAddress, section.Misc.VirtualSize};
  }
  return {};
}

}  // namespace qarnel::platform
