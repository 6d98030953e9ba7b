// What tests need of the world around the library: a folder of their own, files, the environment.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace qarnel::testing {

// Runs a test in an empty working folder. Then it closes the units that the test named through Unit and
// forgets the last I/O error. The child of a death test shares its parent's folder.
class Sandbox : public ::testing::Test {
 protected:
  Sandbox();
  ~Sandbox() override;

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

std::string read_file(const std::string& name);
void write_file(const std::string& name, std::string_view bytes);
bool file_exists(const std::string& name);

// Ties a standard stream and its system handle to a file, for the rest of the process.
void redirect(std::FILE* stream, const char* name, const char* mode = nullptr);

// A pipe that passes its bytes unchanged, as pipe() makes one.
int binary_pipe(int (&ends)[2]);

// A null value removes the variable. The change lasts until the end of the test.
void set_env(const char* name, const char* value);

// Undoes the changes of set_env; the main of the test program does so after each test.
void restore_env();

}  // namespace qarnel::testing
