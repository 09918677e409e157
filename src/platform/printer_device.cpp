// SPDX-License-Identifier: MIT
#include "platform/printer_device.hpp"

#include "platform/backup.hpp"
#include "platform/file_io.hpp"
#include "platform/output_folder.hpp"
#include "platform/program_end.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// Keeps the address of the device in use and gathers a level's bytes until finish_job hands them
// to deliver, which here saves them as a file. A device must be set before printer_device is
// called and must outlive its use.
PrinterDevice* current = nullptr;

} // namespace

void set_printer_device(PrinterDevice* device) {
    current = device;
}

PrinterDevice& printer_device() {
    return *current;
}

void FilePrinter::begin_job(int level) {
    bytes_.clear();
    level_ = level;
    open_ = true;
}

std::string FilePrinter::finish_job() {
    if (!open_) return {};
    // Closed before delivery, so a second call after deliver has thrown returns empty instead of
    // delivering again.
    open_ = false;
    return deliver(level_, bytes_);
}

std::string FilePrinter::deliver(int level, const std::string& bytes) {
    return "Printer output saved to " + save_to_file(level, bytes);
}

std::string FilePrinter::save_to_file(int level, const std::string& bytes) {
    std::string name = output_path("DLEV" + std::to_string(level) + ".PRN");
    // Has to come before open_file, whose O_TRUNC empties the earlier file.
    keep_backup(name);
    int file = open_file(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
    if (file < 0) end_on_write_failure(name, errno);
    // Listed from here on: a file a failure cuts short is still there, and the notice says so.
    files_.push_back(name);
    std::size_t written = 0;
    bool ok = write_file(file, bytes.data(), bytes.size(), written);
    // Taken before close, which may overwrite errno; a close error counts only when the write
    // succeeded.
    int error = errno;
    if (::close(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) end_on_write_failure(name, error);
    return name;
}

} // namespace platform
