#include "libfor/core/trace_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qarnel {
namespace {

using namespace std::string_literals;

template <class T>
std::string raw(T value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

std::string record(std::uint64_t start, const std::string& program) {
  const std::string body = "\5\0a.f90\5\0b.f90\5\0c.f90"s + program;
  return "\12\2\0\0"s + raw<std::uint32_t>(26 + body.size()) + raw(start) + raw(3) + raw(0x20000) + "\0\0"s +
         body;
}

std::string place(const std::string& section, std::uint64_t address) {
  // Of the exact size, so that a read past its end is caught.
  const std::vector<char> bytes(section.begin(), section.end());
  const auto found = find_source_place(std::as_bytes(std::span(bytes)), address);
  return found ? std::string(found->routine) + " " + std::string(found->file) + ":" +
                     std::to_string(found->line)
               : "";
}

const std::string every_opcode =
    record(0x1000, "\2\0\4\0"s + raw(0x1004) + "MAIN"                       //
                       + "\x85"                                             // line 1, up to 0x100A
                       + "\4\x0A\0\7\xFF"s                                  // line 11, up to 0x110A
                       + "\xC1\xFE"                                         // line 9, up to 0x110C
                       + "\3" + raw(2) + "\5\xE8\3\10\0\1"s                 // line 1009, up to 0x120D
                       + "\14\0\3\0"s + raw<std::uint64_t>(0x2000) + "SUB"  //
                       + "\6" + raw(-9) + "\15" + raw<std::uint64_t>(0)     // line 1000, at 0x2000
                       + "\4\1\11" + raw(0x10000));                         // line 1001, up to 0x12001

TEST(TraceSection, TheLineProgramMapsEveryAddress) {
  const std::string section = "\0"s + record(0x900000, "\1") + "\0\0"s + every_opcode;
  const std::pair<std::uint64_t, const char*> cases[] = {{0x0FFF, ""},
                                                         {0x1003, ""},
                                                         {0x1004, "MAIN a.f90:1"},
                                                         {0x100A, "MAIN a.f90:1"},
                                                         {0x100B, "MAIN a.f90:11"},
                                                         {0x110C, "MAIN a.f90:9"},
                                                         {0x120D, "MAIN c.f90:1009"},
                                                         {0x120E, ""},
                                                         {0x2000, "SUB c.f90:1000"},
                                                         {0x12001, "SUB c.f90:1001"},
                                                         {0x12002, ""},
                                                         {0x900000, ""}};
  for (const auto& [address, expected] : cases) EXPECT_EQ(place(section, address), expected) << address;
}

TEST(TraceSection, DamageFindsNothingAndStaysInBounds) {
  EXPECT_EQ(place(record(0, "\x85"), 1), " a.f90:1");
  EXPECT_EQ(place(record(0, "\3" + raw(3) + "\x85"), 1), "");
  EXPECT_EQ(place(record(0x900000, "").replace(4, 4, raw(0)) + every_opcode, 0x1004), "");

  for (std::size_t at = 0; at < every_opcode.size(); ++at) {
    EXPECT_EQ(place(every_opcode.substr(0, at), 0x12001), "");
    for (const char byte : {'\0', '\2', '\x7F', '\xFF'})
      place(std::string(every_opcode).replace(at, 1, 1, byte), 0x12001);
  }
}

}  // namespace
}  // namespace qarnel
