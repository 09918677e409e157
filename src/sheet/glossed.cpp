// SPDX-License-Identifier: MIT
#include "sheet/glossed.hpp"

#include "platform/table_path.hpp"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace sheet {
namespace {

constexpr int MONSTER_TABLES = 10;
// A monster table is some kilobytes; one far larger is not read for its glosses.
constexpr off_t LARGEST_TABLE = 4 << 20;

Glosses read_all() {
    Glosses glosses;
    for (int level = 1; level <= MONSTER_TABLES; ++level) {
        const std::string name = "level" + std::to_string(level) + ".tbl";
        // Looked for once: its status and its bytes are those of the one file found.
        const std::string path = platform::find_table(name);
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_size > LARGEST_TABLE)
            continue;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (in.bad()) continue;
        read_glosses(bytes.str(), glosses);
    }
    return glosses;
}

} // namespace

const Glosses& monster_glosses() {
    static const Glosses glosses = read_all();
    return glosses;
}

Level read_glossed_level(const std::string& path, Detail detail) {
    Level level = read_level_file(path, detail);
    if (detail == Detail::all) attach_glosses(level, monster_glosses());
    return level;
}

} // namespace sheet
