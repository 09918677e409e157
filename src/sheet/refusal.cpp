// SPDX-License-Identifier: MIT
#include "sheet/refusal.hpp"

#include "sheet/run.hpp"

#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace sheet {
namespace {

namespace fs = std::filesystem;

using FileId = std::pair<dev_t, ino_t>;

// The path as one name, however it was written ("./DLEV1.pdf", "a/../DLEV1.pdf").
std::string plain_name(const std::string& path) {
    std::error_code error;
    fs::path whole = fs::absolute(path, error);
    return (error ? fs::path(path) : whole).lexically_normal().string();
}

// Where a file written at path lands: its folder as the system finds it (through links), and
// its own name, which the written file takes even where a link stood.
std::string landing(const std::string& path) {
    const fs::path plain(plain_name(path));
    std::error_code error;
    fs::path folder = fs::weakly_canonical(plain.parent_path(), error);
    return ((error ? plain.parent_path() : folder) / plain.filename()).string();
}

} // namespace

std::string refusal(const Options& options) {
    // A file read, by what it is (a link or another name of it counts) and by the name given.
    std::map<FileId, std::string> read_files;
    std::map<std::string, std::string> read_names;
    for (const std::string& input : options.files) {
        struct stat info {};
        if (::stat(input.c_str(), &info) == 0)
            read_files.emplace(FileId{info.st_dev, info.st_ino}, input);
        read_names.emplace(plain_name(input), input);
    }
    std::map<std::string, std::string> outputs; // where a sheet lands -> the file it comes from
    // Each sheet of each file, then the book of them all.
    std::vector<std::pair<std::string, std::string>> sheets; // from, to
    for (const std::string& input : options.files)
        for (Format format : options.formats)
            sheets.emplace_back(input, output_path(options, input, format));
    if (!options.book.empty()) sheets.emplace_back("", options.book);
    for (const auto& [input, output] : sheets) {
        const std::string from = input.empty() ? "the book" : "the sheet of " + input;
        std::string over;
        struct stat info {};
        if (::lstat(output.c_str(), &info) == 0) {
            auto found = read_files.find({info.st_dev, info.st_ino});
            if (found != read_files.end()) over = found->second;
        }
        if (auto named = read_names.find(plain_name(output)); named != read_names.end())
            over = named->second;
        if (!over.empty())
            return from + " would be written over " + output +
                   (plain_name(over) == plain_name(output) ? "" : ", which is " + over) +
                   ", a file given to read; rename it (to DLEV<n>.MOD, say) or give -o another "
                   "folder; nothing was made";
        auto [first, added] = outputs.emplace(landing(output), input.empty() ? "the book" : input);
        if (!added)
            return first->second + " and " + (input.empty() ? "the book" : input) +
                   " would both be written to " + output +
                   "; give them -o folders of their own or rename one; nothing was made";
    }
    return {};
}

} // namespace sheet
