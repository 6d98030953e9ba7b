// The ".trace" section, in which the compiler maps code addresses to routines and source lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qarnel {

// The names point into the section. The routine's is empty when the record gives none.
struct SourcePlace {
  std::string_view routine;
  std::string_view file;
  std::uint64_t line = 0;
};

// Nothing when the section does not cover the address or is malformed.
std::optional<SourcePlace> find_source_place(std::span<const std::byte> section, std::uint64_t address);

}  // namespace qarnel
