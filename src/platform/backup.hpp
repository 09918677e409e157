// SPDX-License-Identifier: MIT
// No earlier run's file is replaced unseen: a regular file the run is about to write over is kept
// as NAME~ first, the one backup of the usual simple-backup naming.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Renames the file to name~ (replacing an older backup) when it is a regular file the run may
// write; a pipe, a device, a folder, a read-only or a missing file is left alone. A rename
// that fails ends the program before the file is touched.
void keep_backup(const std::string& name);
// The backups kept so far in the run, in the order kept.
const std::vector<std::string>& backups_kept();
// Forgets them (tests).
void reset_backups();

} // namespace platform
