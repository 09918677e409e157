// SPDX-License-Identifier: MIT
// What the module writer's tests share: the fixture tables copied into the scratch directory,
// the output chosen, and what that output received.
#pragma once

#include "support/sandbox.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace module_test {

using testing_support::fixtures;

enum class Sink { printer, disk };
const char* sink_name(Sink sink);
constexpr Sink BOTH_SINKS[] = {Sink::printer, Sink::disk};

// Text as the module file stores it: every "\n" as CR LF.
std::string on_disk(std::string_view text);
// Splits text into lines, each keeping its "\n".
std::vector<std::string> split_lines(std::string_view text);

class ModuleSandbox : public testing_support::Sandbox {
  protected:
    // Copies tests/fixtures/<fixture> into the working directory as the table named as.
    void use_fixture(const std::string& fixture, const std::string& as);
    // Sends the output to that sink only; the disk sink gets an empty DLEV1.MOD.
    void choose(Sink sink);
    // Everything the chosen sink received so far, byte for byte.
    std::string output() const;
    // Forgets what the sink received so far.
    void clear_output();
    // The text a sink receives for its printer form and its disk form (given with "\n").
    std::string expected(std::string_view printer_form, std::string_view disk_form) const;

    Sink sink = Sink::disk;
};

} // namespace module_test
