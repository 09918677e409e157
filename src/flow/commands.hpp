// SPDX-License-Identifier: MIT
// The commands the closing notice prints, ready to be typed back: the programs named as the
// user started them, a word quoted wherever the shell would split or expand it.
#pragma once

#include "flow/options.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace flow {

// The word as the shell reads it back unchanged.
std::string shell_word(const std::string& word);
// The sheet program beside the builder as it was started: "vorlantic-sheet" for a builder
// found on the PATH, DIR/vorlantic-sheet for one started as DIR/vorlantic.
std::string sheet_program(const std::string& program);
// The sheet program on the files, with the run's theme (empty: none) for the monsters'
// glosses: by name, or by a pattern in their folder (folder_prefix, empty or ending in '/')
// where the names would make the command longer than most. A pattern would take in the
// files left there from an earlier run too, so with any of those the files keep their names.
std::string sheets_command(const std::string& program, const std::string& theme,
                           const std::vector<std::string>& files,
                           const std::vector<std::string>& left_over,
                           const std::string& folder_prefix, std::size_t most);
// The builder with the seed and every option that shaped the run's files.
std::string rebuild_command(const Options& options, std::uint32_t seed);

} // namespace flow
