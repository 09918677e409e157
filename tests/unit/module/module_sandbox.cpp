// SPDX-License-Identifier: MIT
#include "module_sandbox.hpp"

#include "platform/text_file.hpp"
#include "program/state.hpp"

namespace module_test {

const char* sink_name(Sink sink) {
    return sink == Sink::printer ? "printer" : "disk";
}

// Puts a CR before every "\n" without looking at what precedes it, so text that already has CR LF
// would come out as CR CR LF.
std::string on_disk(std::string_view text) {
    std::string bytes;
    for (char ch : text) {
        if (ch == '\n') bytes += '\r';
        bytes += ch;
    }
    return bytes;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Text after the last "\n" still counts as a line: "a\nb" gives "a\n" and "b", while empty
        // text gives no line.
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

void ModuleSandbox::use_fixture(const std::string& fixture, const std::string& as) {
    std::filesystem::copy_file(fixtures() / fixture, dir / as,
                               std::filesystem::copy_options::overwrite_existing);
}

void ModuleSandbox::choose(Sink chosen) {
    // Set before clear_output runs, because that function looks at sink to decide what to empty.
    sink = chosen;
    program::pron = chosen == Sink::printer ? 1 : 0;
    program::dsk = chosen == Sink::disk ? 1 : 0;
    program::flname = chosen == Sink::disk ? "DLEV1.MOD" : "DLEV";
    clear_output();
}

std::string ModuleSandbox::output() const {
    if (sink == Sink::printer) return paper.current();
    return testing_support::read_file(dir / "DLEV1.MOD");
}

void ModuleSandbox::clear_output() {
    if (sink == Sink::printer)
        paper.begin_job(1);
    else
        platform::create_text_file("DLEV1.MOD");
}

// Only the disk form is converted. The printer form must spell out each CR itself, since paper can
// receive a bare "\n" inside an entry.
std::string ModuleSandbox::expected(std::string_view printer_form,
                                    std::string_view disk_form) const {
    return sink == Sink::printer ? std::string(printer_form) : on_disk(disk_form);
}

} // namespace module_test
