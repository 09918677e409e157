// SPDX-License-Identifier: MIT
#include "sheet/out/output_file.hpp"

#include "sheet/out/temporaries.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sheet {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    std::filesystem::path target(path_);
    std::filesystem::path folder = target.parent_path();
    // Hidden, and in the same folder, so the rename cannot cross file systems.
    temporary_ = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    {
        std::lock_guard<std::mutex> lock(temporaries::guard());
        // Registered before it is made: a crash in another thread cannot wait for the lock, and
        // mkstemp writes the name in place before it creates the file, so the crash finds the
        // file as soon as it exists.
        if (!temporaries::begin_making()) {
            temporary_.clear();
            throw OutputError("not written: the run was stopped");
        }
        try {
            slot_ = temporaries::remember(temporary_.c_str());
        } catch (...) {
            temporaries::end_making();
            throw;
        }
        fd_ = mkstemp(temporary_.data());
        temporaries::end_making();
        if (fd_ < 0) {
            temporaries::forget(slot_);
            slot_ = -1;
        }
    }
    if (fd_ < 0) {
        int error = errno;
        temporary_.clear();
        fail(error);
    }
    // Read by all, like any file the user makes (mkstemp keeps it to its owner).
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) close(fd_);
    // Removed before it is forgotten, so a stop in between cannot miss it.
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporaries::forget(slot_);
}

void OutputFile::fail(int error) {
    throw OutputError("cannot write " + path_ + ": " + std::strerror(error));
}

void OutputFile::write(const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t done = ::write(fd_, bytes, length);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) fail(errno);
        bytes += done;
        length -= static_cast<std::size_t>(done);
    }
}

void OutputFile::commit() {
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) fail(errno);
    std::lock_guard<std::mutex> lock(temporaries::guard());
    if (temporaries::stopped()) throw OutputError("not written: the run was stopped");
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) fail(errno);
    temporaries::forget(slot_);
    slot_ = -1;
    temporary_.clear();
}

} // namespace sheet
