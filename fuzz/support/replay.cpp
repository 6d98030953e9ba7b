// Stands in for libFuzzer: gives a target each file of the folder named on the command line.
#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz.h"

int main(int argc, char** argv) {
  qarnel::fuzz::require(argc == 2, "one argument names the corpus");
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    std::fprintf(stderr, "%s\n", entry.path().c_str());
    std::vector<std::uint8_t> bytes(entry.file_size());
    std::ifstream(entry.path(), std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
}
