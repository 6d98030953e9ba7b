/*
 * Writes a stack trace into a text buffer, as a table or as verbose blocks with a register dump.
 * append_traceback() reserves the space and hands append_frame() to the platform's stack walker
 * with a Listing as its state; the callback writes the heading before the first frame, then a row
 * or block, and its result says whether to go on. Names turns a code address into image, routine,
 * file and line by way of the image's .trace section. A process-wide flag keeps a second
 * traceback, nested or on another thread, from starting meanwhile.
 */
#include "libfor/core/traceback.h"

#include <atomic>
#include <cinttypes>

#include "libfor/core/environment.h"
#include "libfor/core/trace_section.h"
#include "platform/exception.h"

namespace qarnel {
namespace {

using platform::FrameAddress;
using platform::Registers;
using platform::StackFrame;

// A length in the section has 16 bits, so a name there could run to 65535 bytes and fill the
// listing by itself.
constexpr std::size_t longest_name = 259;

void append_control_registers(Text& out, const Registers& r) {
  out.append("Exception Context:  Processor Control and Status Registers.\n\n");
  out.format("EFlags:  %08X\n", r.flags);
  out.format("CS:  %08X  EIP:  %016" PRIX64 "  SS:   %08X\n", r.cs, r.rip, r.ss);
  out.format("RSP:  %016" PRIX64 "  RBP:  %016" PRIX64 "\n\n", r.rsp, r.rbp);
}

void append_integer_registers(Text& out, const Registers& r) {
  // In the order of `r.integers`, which is read by the same index. RSP and RBP are printed with
  // the control registers instead.
  static constexpr const char* labels[] = {"RAX:", "RBX:", "RCX:", "RDX:", "RSI:", "RDI:", "R8:",
                                           "R9:",  "R10:", "R11:", "R12:", "R13:", "R14:", "R15:"};
  out.append("Exception Context:  Processor Integer Registers.\n");
  for (std::size_t i = 0; i < std::size(labels); ++i)
    out.format("%s%-6s%016" PRIX64, i % 3 == 0 ? "\n" : "  ", labels[i], r.integers[i]);
  out.append("\n\n");
}

void append_registers(Text& out, const Registers& r) {
  out.append("\nHex Dump Of Exception Record Context Information:\n\n");
  if (r.has_control) append_control_registers(out, r);
  if (r.has_integers) append_integer_registers(out, r);
  if (r.has_segments) {
    out.append("Exception Context:  Processor Segment Registers.\n\n");
    out.format("DS:  %08X  ES:  %08X  FS:  %08X  GS:  %08X\n\n", r.ds, r.es, r.fs, r.gs);
  }
  out.append("Exception Context:  Processor XMM Registers.\n");
  for (unsigned i = 0; i < std::size(r.xmm); ++i)
    out.format("%sXmm%u:%s%016" PRIX64 "%016" PRIX64, i % 2 == 0 ? "\n" : "  ", i, i < 10 ? "   " : "  ",
               r.xmm[i].high, r.xmm[i].low);
  out.append("\n\n\n");
}

// With no separator, find_last_of() gives npos, and npos + 1 wraps to 0, which keeps the whole
// path.
std::string_view without_folder(std::string_view path) { return path.substr(path.find_last_of("\\/:") + 1); }

// What is known of a code address.
struct Names {
  explicit Names(std::uint64_t address) {
    char path[longest_name + 1];
    image.append(without_folder(platform::module_path(address, path)));
    const auto place = find_source_place(platform::module_section(address, ".trace"), address);
    routine.append(place && !place->routine.empty() ? place->routine.substr(0, longest_name) : "Unknown");
    file = place ? place->file : "Unknown";
    if (place)
      line.format("%" PRIu64, place->line);
    else
      line.append("Unknown");
  }

  Text image, routine, line;
  // Points into the section or at a literal and has no terminator to rely on, so it goes out
  // through append() and not through %s.
  std::string_view file;
};

void append_row(Text& out, const StackFrame& frame) {
  const Names names(frame.pc.offset);
  // The precision cuts and the width pads, so a long name cannot push the later columns out of
  // line. The source comes last and needs no padding.
  out.format("%-17.17s  %016" PRIX64 "  %-17.17s  %10.10s  ", names.image.c_str(), frame.pc.offset,
             names.routine.c_str(), names.line.c_str());
  out.append(without_folder(names.file).substr(0, longest_name));
  out.append("\n");
}

void append_address(Text& out, const char* label, const FrameAddress& address) {
  static constexpr const char* modes[] = {"AddrMode1616", "AddrMode1632", "AddrModeReal", "AddrModeFlat"};
  out.format("%-16s%016" PRIX64 "  Segment: %04X  Mode: %s\n", label, address.offset, address.segment,
             modes[address.mode % std::size(modes)]);
}

void append_block(Text& out, const StackFrame& frame, unsigned index) {
  const Names names(frame.pc.offset);
  out.format("--------- Frame # %u ---------------------------------------\n\n", index);
  out.format("Image:          %s\nPC:             %016" PRIX64 "\n", names.image.c_str(), frame.pc.offset);
  out.format("Routine name:   %s\nSource file:    ", names.routine.c_str());
  out.append(names.file.substr(0, longest_name));
  out.format("\nLine number:    %s\n\nInfo from StackFrame is:\n", names.line.c_str());
  append_address(out, "PC address:", frame.pc);
  append_address(out, "Return address:", frame.return_address);
  append_address(out, "Frame address:", frame.frame);
  append_address(out, "Stack address:", frame.stack);
  out.append("Parameters:   ");
  for (const std::uint64_t parameter : frame.parameters) out.format("  %016" PRIX64, parameter);
  out.append("\n\n");
}

struct Listing {
  Text& out;
  std::size_t limit;
  bool verbose;
  unsigned frames = 0;
};

void append_heading(const Listing& listing) {
  if (listing.verbose)
    listing.out.append("\n\nTraceback symbolic or hex stack dump follows:\n\n");
  else
    listing.out.format("%-19s%-18s%-19s%-12s%-19s\n", "Image", "PC", "Routine", "Line", "Source");
}

bool append_frame(const StackFrame& frame, void* state) {
  Listing& listing = *static_cast<Listing*>(state);
  // Comes before the test for a zero address, so a walk whose first frame has none still leaves a
  // heading.
  if (listing.frames == 0) append_heading(listing);
  if (frame.pc.offset == 0) return false;
  if (listing.verbose)
    append_block(listing.out, frame, listing.frames);
  else
    append_row(listing.out, frame);
  ++listing.frames;
  // The size is tested after the frame is written, so the text can overshoot the limit, and
  // append_traceback() cuts off the excess.
  return listing.out.size() < listing.limit;
}

}  // namespace

void append_traceback(Text& out, const void* exception, std::size_t limit) {
  static std::atomic<bool> busy;
  // The exchange comes last: an earlier reason to return must not leave `busy` set, and a caller
  // that finds it set must not clear it.
  if (for_check_env_name("FOR_DISABLE_STACK_TRACE") || failed(out.reserve(limit)) || busy.exchange(true))
    return;

  // `limit` counts the text already in `out`. If that is 20000 long and the limit 16383, the limit
  // becomes 20000, so truncate() cannot cut the caller's own text.
  limit = std::max(limit, out.size());
  Listing listing{out, limit,
                  for_check_env_name("TBK_ENABLE_VERBOSE_STACK_TRACE") ||
                      for_check_env_name("FOR_ENABLE_VERBOSE_STACK_TRACE")};
  if (listing.verbose && exception)
    if (const auto registers = platform::exception_registers(exception)) append_registers(out, *registers);
  if (!platform::walk_stack(exception, append_frame, &listing))
    out.append("\nStack trace terminated abnormally.\n");
  out.truncate(limit);
  busy = false;
}

}  // namespace qarnel
