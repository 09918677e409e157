// SPDX-License-Identifier: MIT
#include "platform/backup.hpp"

#include "platform/program_end.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::vector<std::string> kept;

} // namespace

void keep_backup(const std::string& name) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    // A file made read-only is not to be written over: the write is left to refuse it, as
    // it would without a backup.
    if (::access(name.c_str(), W_OK) != 0) return;
    const std::string backup = name + "~";
    if (std::rename(name.c_str(), backup.c_str()) != 0)
        end_program("Cannot keep " + name + " as " + backup + ": " + std::strerror(errno) + "\n");
    kept.push_back(backup);
}

const std::vector<std::string>& backups_kept() {
    return kept;
}

void reset_backups() {
    kept.clear();
}

} // namespace platform
