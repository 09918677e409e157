// SPDX-License-Identifier: MIT
#include "sheet/refusal.hpp"

#include "sheet/run.hpp"

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <utility>

namespace sheet {
namespace {

namespace fs = std::filesystem;

// One name for every way of writing a path ("./DLEV1.pdf", "a/../DLEV1.pdf", through a link).
std::string same_name(const std::string& path) {
    std::error_code error;
    fs::path whole = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::path(path).lexically_normal().string() : whole.string();
}

using FileId = std::pair<dev_t, ino_t>;

bool file_id(const std::string& path, FileId& id) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

} // namespace

std::string refusal(const Options& options) {
    std::map<FileId, std::string> inputs;
    for (const std::string& input : options.files) {
        FileId id;
        if (file_id(input, id)) inputs.emplace(id, input);
    }
    std::map<std::string, std::string> outputs; // output's name -> the input it comes from
    for (const std::string& input : options.files) {
        for (Format format : options.formats) {
            const std::string output = output_path(options, input, format);
            FileId id;
            if (file_id(output, id)) {
                auto over = inputs.find(id);
                if (over != inputs.end())
                    return "the sheet of " + input + " would be written over " +
                           (over->second == input ? std::string("the file itself")
                                                  : over->second + ", a file given to read") +
                           "; rename it (to DLEV<n>.MOD, say) or give -o another folder; "
                           "nothing was made";
            }
            auto [first, added] = outputs.emplace(same_name(output), input);
            if (!added)
                return first->second + " and " + input + " would both be written to " + output +
                       "; give them -o folders of their own or rename one; nothing was made";
        }
    }
    return {};
}

} // namespace sheet
