// SPDX-License-Identifier: MIT
// What a level's PDF costs in memory beyond the level itself: the module file is read into its
// level, then the PDF is written to a sink that only counts its bytes, and the process's peak
// resident memory over that writing is reported above what it held before. The PDF's layout
// keeps no more than a page of the key at a time, so this figure stays flat however large the
// module is. bench/sheet_largest.sh runs it on modules the builder writes.
//   sheet_pdf_memory FILE
#include "sheet/out/pdf.hpp"
#include "sheet/plan/plan.hpp"
#include "sheet/read/reader.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>

namespace {

// A figure of /proc/self/status, in KB.
long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
    return -1;
}

// Lets the peak start again from what is resident now (Linux 4.0 and later).
bool reset_peak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheet_pdf_memory FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    const sheet::Level level = sheet::read_level(text, argv[1]);
    const sheet::Plan plan = sheet::make_plan(level, false);
    // What reading freed goes back to the system, so the PDF cannot hide in it.
    malloc_trim(0);
    const long before = status_kb("VmRSS");
    if (!reset_peak()) {
        std::fprintf(stderr, "sheet_pdf_memory: the peak cannot be reset on this system\n");
        return 1;
    }
    std::size_t written = 0;
    const auto start = std::chrono::steady_clock::now();
    const int pages = sheet::write_pdf(level, plan, {"a4", 595.276, 841.890},
                                       [&](const char*, std::size_t n) { written += n; });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double peak = static_cast<double>(status_kb("VmHWM") - before) / 1024;
    std::printf("%s: %.1f MB, %d pages (%.1f MB of PDF) in %.1f s; held before the PDF %.1f MB, "
                "the PDF's own peak %.1f MB\n",
                argv[1], static_cast<double>(text.size()) / 1e6, pages,
                static_cast<double>(written) / 1e6, took.count(),
                static_cast<double>(before) / 1024, peak);
    return 0;
}
