// SPDX-License-Identifier: MIT
// The device behind the printer stream. Each dungeon level's stream (its map and its module) is
// one job: begun when the level starts, bytes sent as Print_Char sends them, finished when the
// level is complete or the program ends early, so nothing already sent is lost.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class PrinterDevice {
  public:
    virtual ~PrinterDevice() = default;
    // Starts the job of dungeon level n.
    virtual void begin_job(int level) = 0;
    // One byte of the printer stream, exactly as sent.
    virtual void put(unsigned char byte) = 0;
    // Delivers the job begun last (no-op when none is open). Returns one line for the user
    // saying where the job went, e.g. "Printer output saved to DLEV1.PRN".
    virtual std::string finish_job() = 0;
    // Names of files the device wrote in the run's folder, for the closing notice.
    virtual std::vector<std::string> files_written() const = 0;
};

void set_printer_device(PrinterDevice* device);
PrinterDevice& printer_device();

// Keeps each level's printer stream and, when the level is finished, saves it to DLEV<n>.PRN
// in the run's folder, byte for byte, an earlier file of that name kept as its backup. A device
// that delivers elsewhere overrides deliver and falls back on save_to_file.
class FilePrinter : public PrinterDevice {
  public:
    void begin_job(int level) override;
    void put(unsigned char byte) override { bytes_.push_back(static_cast<char>(byte)); }
    std::string finish_job() final;
    std::vector<std::string> files_written() const override { return files_; }

  protected:
    // Delivers the bytes of a finished level; returns the line saying where they went.
    virtual std::string deliver(int level, const std::string& bytes);
    // Writes bytes to DLEV<level>.PRN and lists the file, also one that a failure cut short
    // (a failure ends the program). Returns the file's name.
    std::string save_to_file(int level, const std::string& bytes);

  private:
    std::string bytes_;
    int level_ = 0;
    bool open_ = false;
    std::vector<std::string> files_;
};

} // namespace platform
