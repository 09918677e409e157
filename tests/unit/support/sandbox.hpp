// SPDX-License-Identifier: MIT
// What every unit test of the program's routines stands on: a scratch working directory, the
// in-memory console and printer installed, and the program-wide state at its start-up values.
#pragma once

#include "platform/console_memory.hpp"
#include "platform/printer_memory.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace testing_support {

// The folder of the test fixtures (tests/fixtures).
std::filesystem::path fixtures();

// Reads a whole file as bytes ("" when it is missing).
std::string read_file(const std::filesystem::path& path);
// Writes bytes to a file, replacing it.
void write_file(const std::filesystem::path& path, const std::string& bytes);

// A fixture: a fresh scratch directory as the working directory, memory backends installed,
// state reset; the old working directory comes back afterwards.
class Sandbox : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the small complete set of tables of tests/fixtures/tables into the working
    // directory.
    void use_fixture_tables();

    platform::MemoryConsole screen;
    platform::MemoryPrinter paper;
    std::filesystem::path dir;

  private:
    std::filesystem::path previous_;
};

} // namespace testing_support
