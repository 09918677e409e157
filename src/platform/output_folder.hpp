// SPDX-License-Identifier: MIT
// The folder a run writes its DLEV files in: the working folder, or the one -C names. Tables are
// still looked for in the working folder.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Writes the run's files into folder; empty: the working folder.
void set_output_folder(const std::string& folder);
// The folder as given, "." for the working folder.
std::string output_folder();
// The path of a file of the run: its bare name in the working folder, folder/name elsewhere, so
// that every message and command names it as the user can reach it.
std::string output_path(const std::string& name);
// Makes the folder, and the folders above it, where they are missing; a folder that cannot be
// made ends the program.
void make_output_folder();

// The DLEV<n> files of that kind (".MOD" or ".PRN") in the folder whose n is above levels, in
// the order of n: what an earlier, longer run left.
std::vector<std::string> level_files_above(int levels, const std::string& kind);

} // namespace platform
