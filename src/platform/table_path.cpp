// SPDX-License-Identifier: MIT
#include "platform/table_path.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

// Set by the build for this file alone; the fallbacks keep a build without them working from
// the working directory.
#ifndef VORLANTIC_BUILD_DIR
#define VORLANTIC_BUILD_DIR ""
#endif
#ifndef VORLANTIC_SOURCE_TABLES
#define VORLANTIC_SOURCE_TABLES ""
#endif
#ifndef VORLANTIC_INSTALL_BINDIR
#define VORLANTIC_INSTALL_BINDIR ""
#endif
#ifndef VORLANTIC_INSTALL_TABLES
#define VORLANTIC_INSTALL_TABLES ""
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

std::optional<std::vector<std::string>> chosen_dirs;

bool same_folder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

std::string program_path() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

const std::vector<std::string>& table_dirs() {
    if (!chosen_dirs) chosen_dirs = program_table_dirs(program_path());
    return *chosen_dirs;
}

} // namespace

std::vector<std::string> program_table_dirs(const std::string& program_path) {
    const fs::path program_dir = fs::path(program_path).parent_path();
    const fs::path build_dir = VORLANTIC_BUILD_DIR;
    const fs::path source_tables = VORLANTIC_SOURCE_TABLES;
    const fs::path install_bindir = VORLANTIC_INSTALL_BINDIR;
    const fs::path installed = VORLANTIC_INSTALL_TABLES;
    // A program in its build folder reads the tables beside its sources, never an older
    // installed set.
    if (!source_tables.empty() && same_folder(program_dir, build_dir))
        return {source_tables.string()};
    std::vector<std::string> dirs;
    // The data folder lies from the program as it does from the install's bindir, so an
    // installed tree moved elsewhere (a package unpacked into a scratch root, a staged
    // install) still finds its own tables.
    if (!program_dir.empty() && !installed.empty() && !install_bindir.empty()) {
        const fs::path relative = installed.lexically_relative(install_bindir);
        if (!relative.empty()) dirs.push_back((program_dir / relative).lexically_normal().string());
    }
    const bool listed = !dirs.empty() && (dirs.front() == installed.string() ||
                                          same_folder(dirs.front(), installed));
    if (!installed.empty() && !listed) dirs.push_back(installed.string());
    return dirs;
}

void set_table_dirs(std::vector<std::string> dirs) {
    chosen_dirs = std::move(dirs);
}

void reset_table_dirs() {
    chosen_dirs.reset();
}

std::string find_table(const std::string& name) {
    std::error_code error;
    if (fs::exists(name, error)) return name;
    for (const std::string& dir : table_dirs()) {
        const fs::path candidate = fs::path(dir) / name;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return name;
}

std::vector<std::string> table_search_places() {
    std::vector<std::string> places{"the working directory"};
    for (const std::string& dir : table_dirs())
        places.push_back(dir);
    return places;
}

} // namespace platform
