/*
 * Stands in where there are no Windows exception records: no code, no registers, no modules, and a
 * stack walk that succeeds without visiting a frame.
 */
#include "platform/exception.h"

namespace qarnel::platform {

ExceptionRecord exception_record(const void*) { return {}; }
std::optional<Registers> exception_registers(const void*) { return std::nullopt; }
void begin_masked_step(void*) {}
bool end_masked_step(void*) { return false; }
// The routine runs on the caller's stack.
void call_on_new_stack(void (*routine)(void*), void* argument) { routine(argument); }
bool walk_stack(const void*, FrameVisitor, void*) { return true; }
std::string_view module_path(std::uint64_t, std::span<char>) { return {}; }
std::span<const std::byte> module_section(std::uint64_t, std::string_view) { return {}; }

}  // namespace qarnel::platform
