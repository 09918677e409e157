// SPDX-License-Identifier: MIT
#include "platform/output_folder.hpp"

#include "platform/program_end.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Holds the folder chosen for a run, builds file paths in it and finds level files left there. An
// empty chosen_folder means the working folder: paths are then bare names and nothing is created.
// set_output_folder only stores the name, so make_output_folder has to run before files go to a
// folder that may not exist yet.
std::string chosen_folder;

// The level number of a file named DLEV<n><kind>, n written without leading zeros; 0 otherwise.
long level_of(const std::string& name, const std::string& kind) {
    const std::string lead = "DLEV";
    if (name.size() <= lead.size() + kind.size() || !name.starts_with(lead) ||
        !name.ends_with(kind))
        return 0;
    const std::string digits = name.substr(lead.size(), name.size() - lead.size() - kind.size());
    // Nine digits at most keep n within a 32-bit long; the size check above leaves at least one
    // digit to look at.
    if (digits.size() > 9 || digits[0] == '0') return 0;
    long n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    return n;
}

} // namespace

void set_output_folder(const std::string& folder) {
    chosen_folder = folder;
}

std::string output_folder() {
    return chosen_folder.empty() ? "." : chosen_folder;
}

std::string output_path(const std::string& name) {
    if (chosen_folder.empty()) return name;
    return chosen_folder.ends_with('/') ? chosen_folder + name : chosen_folder + "/" + name;
}

void make_output_folder() {
    if (chosen_folder.empty()) return;
    std::error_code error;
    fs::create_directories(chosen_folder, error);
    if (error || !fs::is_directory(chosen_folder, error))
        end_program("Cannot make the folder " + chosen_folder + ": " +
                    (error ? error.message() : "a file of that name is in the way") + "\n");
}

std::vector<std::string> level_files_above(int levels, const std::string& kind) {
    std::vector<std::pair<long, std::string>> found;
    std::error_code error;
    // An error ends the loop: a folder that cannot be opened gives an empty list, and a failure
    // midway keeps what was found.
    for (fs::directory_iterator entry(output_folder(), error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        long n = level_of(name, kind);
        if (n > levels) found.emplace_back(n, output_path(name));
    }
    // Sorting on the number puts DLEV9 before DLEV10, which sorting on names would not.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [n, name] : found)
        names.push_back(std::move(name));
    return names;
}

} // namespace platform
