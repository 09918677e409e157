// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"

#include "flow/menu.hpp"
#include "flow/title.hpp"
#include "map/generator.hpp"
#include "map/printout.hpp"
#include "map/tiles.hpp"
#include "module/table_file.hpp"
#include "module/writer.hpp"
#include "platform/console.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/interrupt.hpp"
#include "platform/printer_device.hpp"
#include "platform/program_end.hpp"
#include "platform/random.hpp"
#include "platform/text_file.hpp"
#include "printer/printer.hpp"
#include "program/reply.hpp"
#include "program/state.hpp"

#include <algorithm>
#include <map>
#include <new>
#include <vector>

namespace flow {

// The program-wide state is the driver's own.
using namespace program;
namespace {

using namespace platform;

constexpr std::size_t LEVELS_REPLY_CHARS = 79;
// A line of the closing notice that the terminal shows without wrapping.
constexpr std::size_t NOTICE_COLS = 79;

// What the closing notice reports.
struct Progress {
    int levels_built = 0;
    std::vector<std::string> module_files;
    // Where each printed level went: the next level clears the screen at once, so the
    // closing notice repeats them.
    std::vector<std::string> printer_lines;
    // Files a write failure cut short, and the system's reason.
    std::map<std::string, std::string> cut_short;
};

void start_up() {
    printer::AbortPrint = 0;
    sdunlevel = 1;
    edunlevel = 1;
    max_room = 1;
    pron = 0;
    dsk = 0;
    initialize();
    if (GraphDriver == EGA || GraphDriver == VGA) title();
    closegraph();
    textcolor(LIGHTGREEN);
    textbackground(BLACK);
    map::Cleartile();
    map::tileinit();
    clrscr();
    normvideo();
    textmode(3);
    room = 1;
    hide_cursor();
    inquire_size();
}

void ask_levels() {
    clrscr();
    gotoxy(5, 10);
    cprintf("           How many levels to this dungeon-");
    gotoxy(50, 10);
    edunlevel = read_reply(LEVELS_REPLY_CHARS);
}

void show_printer_result(const std::string& line, Progress& progress) {
    if (line.empty()) return;
    progress.printer_lines.push_back(line);
    textcolor(YELLOW);
    gotoxy(1, 24);
    cprintf("%s", line.c_str());
}

void build_level(int n, Progress& progress) {
    // A stop that came while the last level was delivered begins no other.
    check_stop();
    room = 1;
    flname = "DLEV";
    if (dsk == 1) {
        flname += std::to_string(n) + ".MOD";
        create_text_file(flname);
        progress.module_files.push_back(flname);
    }
    if (pron == 1) printer_device().begin_job(n);
    seed_random(level_seed(run_seed, n, Seeding::map));
    map::Cleartile();
    map::tileinit();
    map::create_map();
    max_room = 1;
    map::print_map();
    seed_random(level_seed(run_seed, n, Seeding::module));
    mod::interior();
    if (pron == 1) show_printer_result(printer_device().finish_job(), progress);
    ++progress.levels_built;
    ++sdunlevel;
    room = 1;
}

// Opening and closing the graphics screen once more leaves the display in text mode with
// its cursor back; what the open reports does not matter here.
void reset_display() {
    closegraph();
    GraphDriver = DETECT;
    initgraph(&GraphDriver, &GraphMode, "");
    closegraph();
}

std::string list_files(const std::vector<std::string>& files, const Progress& progress) {
    std::string text;
    for (const std::string& name : files) {
        text += (text.empty() ? "" : ", ") + name;
        auto cut = progress.cut_short.find(name);
        if (cut != progress.cut_short.end()) text += " (incomplete: " + cut->second + ")";
    }
    return text;
}

std::vector<std::string> written_files(const Progress& progress) {
    std::vector<std::string> files = progress.module_files;
    for (const std::string& name : printer_device().files_written())
        files.push_back(name);
    return files;
}

// The command that makes map pictures and sheets of the files: the files by name, or by a
// pattern where the names would not fit on a line of the screen.
std::string sheets_command(const std::vector<std::string>& files) {
    const std::string lead = "Make sheets of them: vorlantic-sheet";
    std::string command = lead;
    for (const std::string& name : files)
        command += " " + name;
    if (command.size() <= NOTICE_COLS) return command;
    command = lead;
    for (const char* kind : {".MOD", ".PRN"})
        if (std::any_of(files.begin(), files.end(),
                        [&](const std::string& name) { return name.ends_with(kind); }))
            command += std::string(" DLEV*") + kind;
    return command;
}

std::string closing_notice(const Progress& progress, const Options& options) {
    std::vector<std::string> files = written_files(progress);
    std::string notice = "Vorlantic Quennick is done: ";
    if (progress.levels_built == 0)
        notice += "no dungeon level was built.\n";
    else if (progress.levels_built == 1)
        notice += "1 dungeon level was built.\n";
    else
        notice += std::to_string(progress.levels_built) + " dungeon levels were built.\n";
    for (const std::string& line : progress.printer_lines)
        notice += line + "\n";
    if (!files.empty()) notice += "Files written: " + list_files(files, progress) + "\n";
    if (!files.empty()) notice += sheets_command(files) + "\n";
    if (progress.levels_built > 0) {
        std::string seed = std::to_string(run_seed);
        std::string theme = options.theme.empty() ? "" : " --theme " + options.theme;
        std::string command = "Seed " + seed + ": vorlantic --seed " + seed + theme;
        const std::string rest = " builds this dungeon again from the same answers.";
        // A long command keeps its line; the rest goes on the next rather than wrap in it.
        notice +=
            command + (command.size() + rest.size() <= NOTICE_COLS ? rest : "\n " + rest) + "\n";
    }
    return notice;
}

// A message that ends the program, as one line among the delivery lines.
std::string without_line_end(std::string message) {
    if (message.ends_with('\n')) message.pop_back();
    return message;
}

// On a fatal condition the printer job of the level under way is still delivered.
std::string deliver_open_job(Progress& progress) {
    try {
        return printer_device().finish_job();
    } catch (const WriteFailure& failure) {
        progress.cut_short[failure.file()] = failure.reason();
        return without_line_end(failure.what());
    } catch (const ProgramEnd& end) {
        return without_line_end(end.what());
    } catch (const std::exception& error) {
        return error.what();
    }
}

// The message of a way out that is not the program's own.
std::string unexpected(const std::exception* error) {
    if (dynamic_cast<const std::bad_alloc*>(error) != nullptr)
        return "Out of memory: the program stopped. Files already written are kept.\n";
    std::string what = error != nullptr ? error->what() : "unknown";
    return "Unexpected error (" + what +
           "): the program stopped. Files already written are "
           "kept.\n";
}

// Every way out that is not the closing notice: its message, the job delivered, the files.
std::string stop_notice(std::string message, Progress& progress) {
    for (const std::string& line : progress.printer_lines)
        message += line + "\n";
    std::string delivered = deliver_open_job(progress);
    if (!delivered.empty()) message += delivered + "\n";
    std::vector<std::string> files = written_files(progress);
    if (!files.empty()) message += "Files written: " + list_files(files, progress) + "\n";
    return message;
}

} // namespace

RunResult run_program(const Options& options) {
    RunResult result;
    Progress progress;
    run_seed = options.seed ? *options.seed : clock_seed();
    try {
        start_up();
        ask_levels();
        if (edunlevel >= 1) mod::check_tables();
        for (int n = 1; n <= edunlevel; ++n)
            build_level(n, progress);
        reset_display();
        clrscr();
        result.message = closing_notice(progress, options);
    } catch (const WriteFailure& failure) {
        progress.cut_short[failure.file()] = failure.reason();
        result.message = stop_notice(failure.what(), progress);
    } catch (const ProgramEnd& end) {
        result.message = stop_notice(end.what(), progress);
    } catch (const std::exception& error) {
        result.message = stop_notice(unexpected(&error), progress);
    } catch (...) {
        result.message = stop_notice(unexpected(nullptr), progress);
    }
    // Without a console (none installed) the run ended at graphics start-up.
    if (has_console()) console().end();
    return result;
}

} // namespace flow
