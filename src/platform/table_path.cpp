// SPDX-License-Identifier: MIT
#include "platform/table_path.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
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
#ifndef VORLANTIC_DATA_FROM_PROGRAM
#define VORLANTIC_DATA_FROM_PROGRAM ""
#endif
#ifndef VORLANTIC_INSTALLED_DATA
#define VORLANTIC_INSTALLED_DATA ""
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

std::optional<std::vector<std::string>> chosen_dirs;
std::string chosen_theme;
constexpr const char* THEMES = "themes";
constexpr const char* ABOUT = "about.txt";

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
    const fs::path from_program = VORLANTIC_DATA_FROM_PROGRAM;
    const fs::path installed = VORLANTIC_INSTALLED_DATA;
    // A program in its build folder reads the tables beside its sources, never an older
    // installed set.
    if (!source_tables.empty() && same_folder(program_dir, build_dir))
        return {source_tables.string()};
    std::vector<std::string> dirs;
    // The data folder lies from the program as it does from the install's games folder, so an
    // installed tree moved elsewhere (a package unpacked into a scratch root, a staged
    // install) still finds its own tables.
    if (!program_dir.empty() && !from_program.empty())
        dirs.push_back((program_dir / from_program).lexically_normal().string());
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

namespace {

// The folders after the working directory, in the order they are searched.
std::vector<fs::path> search_dirs() {
    std::vector<fs::path> dirs;
    if (!chosen_theme.empty())
        for (const std::string& dir : table_dirs())
            dirs.push_back(fs::path(dir) / THEMES / chosen_theme);
    for (const std::string& dir : table_dirs())
        dirs.emplace_back(dir);
    return dirs;
}

} // namespace

namespace {

// The working directory's file of that name, whatever it is; where there is none, the first
// search folder's regular file of that name. False where neither is found. The path found is
// kept where one is asked for: every pick of a table looks at its status, few want its path.
bool search(const std::string& name, std::string* path, struct stat& status) {
    if (::stat(name.c_str(), &status) == 0) {
        if (path != nullptr) *path = name;
        return true;
    }
    if (errno != ENOENT) return false;
    for (const fs::path& dir : search_dirs()) {
        std::string candidate = (dir / name).string();
        if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            if (path != nullptr) *path = std::move(candidate);
            return true;
        }
    }
    errno = ENOENT;
    return false;
}

} // namespace

std::string find_table(const std::string& name) {
    std::string path;
    struct stat status {};
    if (!search(name, &path, status)) return name;
    return path;
}

bool stat_table(const std::string& name, struct stat& status) {
    return search(name, nullptr, status);
}

std::vector<std::string> table_search_places() {
    std::vector<std::string> places{"the working directory"};
    for (const fs::path& dir : search_dirs())
        places.push_back(dir.string());
    return places;
}

std::vector<Theme> themes() {
    std::vector<Theme> found;
    std::error_code error;
    for (const std::string& dir : table_dirs()) {
        for (fs::directory_iterator at(fs::path(dir) / THEMES, error), end; !error && at != end;
             at.increment(error)) {
            if (!at->is_directory(error)) continue;
            std::string name = at->path().filename().string();
            bool listed = std::any_of(found.begin(), found.end(),
                                      [&](const Theme& theme) { return theme.name == name; });
            if (listed) continue;
            std::string about;
            std::ifstream line(at->path() / ABOUT);
            std::getline(line, about);
            found.push_back({name, about});
        }
        error.clear();
    }
    std::sort(found.begin(), found.end(),
              [](const Theme& a, const Theme& b) { return a.name < b.name; });
    return found;
}

std::vector<std::string> theme_names() {
    std::vector<std::string> names;
    for (const Theme& theme : themes())
        names.push_back(theme.name);
    return names;
}

std::string theme_list(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "none" : list;
}

std::optional<std::string> unknown_theme(const std::string& name,
                                         const std::vector<std::string>& names) {
    if (std::find(names.begin(), names.end(), name) != names.end()) return std::nullopt;
    return "unknown theme '" + name + "'; the themes are: " + theme_list(names);
}

void set_theme(const std::string& name) {
    chosen_theme = name;
}

} // namespace platform
