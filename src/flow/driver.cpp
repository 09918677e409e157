// SPDX-License-Identifier: MIT
#include "flow/driver.hpp"

#include "flow/commands.hpp"
#include "flow/menu.hpp"
#include "flow/title.hpp"
#include "map/generator.hpp"
#include "map/printout.hpp"
#include "map/tiles.hpp"
#include "module/table_file.hpp"
#include "module/writer.hpp"
#include "platform/backup.hpp"
#include "platform/console.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/interrupt.hpp"
#include "platform/output_folder.hpp"
#include "platform/printer_device.hpp"
#include "platform/program_end.hpp"
#include "platform/random.hpp"
#include "platform/text_file.hpp"
#include "printer/printer.hpp"
#include "program/reply.hpp"
#include "program/state.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <system_error>
#include <vector>

namespace flow {

// The program-wide state is the driver's own.
using namespace program;
namespace {

using namespace platform;

constexpr std::size_t LEVELS_REPLY_CHARS = 79;
// A line of the closing notice that the terminal shows without wrapping.
constexpr std::size_t NOTICE_COLS = 79;

// How far the module file of the level under way got, for the notice of a stop.
enum class LevelFile { none, map, map_whole };

// What the closing notice reports.
struct Progress {
    int levels_built = 0;
    std::vector<std::string> module_files;
    // Where each printed level went: the next level clears the screen at once, so the
    // closing notice repeats them.
    std::vector<std::string> printer_lines;
    // Files a write failure cut short, and the system's reason.
    std::map<std::string, std::string> cut_short;
    LevelFile level_file = LevelFile::none;
    std::uintmax_t map_bytes = 0; // the module file's size once its map was whole
};

void start_values() {
    printer::AbortPrint = 0;
    sdunlevel = 1;
    edunlevel = 1;
    max_room = 1;
    pron = 0;
    dsk = 0;
}

// A run without the dialogue takes the menu's and the prompts' answers from the command line
// and shows nothing: no title, no menu, no tone.
void take_answers(const Answers& answers) {
    start_values();
    map::Cleartile();
    map::tileinit();
    room = 1;
    size = answers.size;
    pron = answers.printer ? 1 : 0;
    dsk = answers.printer ? 0 : 1;
    edunlevel = static_cast<dos_int>(answers.levels);
    character_levels = answers.character_levels;
    dialogue = false;
}

void start_up() {
    start_values();
    dialogue = true;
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

std::uintmax_t bytes_of(const std::string& name) {
    std::error_code error;
    std::uintmax_t bytes = std::filesystem::file_size(name, error);
    return error ? 0 : bytes;
}

const char* size_name() {
    return size == 24 ? "large" : size == 16 ? "medium" : "small";
}

// Without the dialogue a line on standard error follows each level, as the screen would have
// shown it.
void report_level(int n, int rooms, const std::string& printed) {
    if (dialogue) return;
    std::string line = (dsk == 1 ? flname : "Dungeon level " + std::to_string(n)) + ": " +
                       size_name() + " map, " + std::to_string(rooms) +
                       (rooms == 1 ? " room\n" : " rooms\n");
    if (!printed.empty()) line += printed + "\n";
    std::fputs(line.c_str(), stderr);
}

void build_level(int n, Progress& progress) {
    // A stop that came while the last level was delivered begins no other.
    check_stop();
    room = 1;
    flname = "DLEV";
    if (dsk == 1) {
        flname = output_path(flname + std::to_string(n) + ".MOD");
        create_text_file(flname);
        progress.module_files.push_back(flname);
        progress.level_file = LevelFile::map;
    }
    if (pron == 1) printer_device().begin_job(n);
    seed_random(level_seed(run_seed, n, Seeding::map));
    map::Cleartile();
    map::tileinit();
    map::create_map();
    const int rooms = room - 1;
    max_room = 1;
    map::print_map();
    if (dsk == 1) {
        progress.level_file = LevelFile::map_whole;
        progress.map_bytes = bytes_of(flname);
    }
    seed_random(level_seed(run_seed, n, Seeding::module));
    mod::interior();
    progress.level_file = LevelFile::none;
    std::string printed;
    if (pron == 1) {
        printed = printer_device().finish_job();
        show_printer_result(printed, progress);
    }
    report_level(n, rooms, printed);
    ++progress.levels_built;
    ++sdunlevel;
    room = 1;
}

// Before the first level is written, every module file the run will write over is kept as its
// backup; a printer run's DLEV<n>.PRN is kept the same way when it comes to be saved.
void keep_earlier_files() {
    if (dsk != 1) return;
    for (int n = 1; n <= edunlevel; ++n)
        keep_backup(output_path("DLEV" + std::to_string(n) + ".MOD"));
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

// A line of names after its lead, or what stands for them where they would not fit on a line
// of the screen.
std::string names_line(const std::string& lead, const std::vector<std::string>& names,
                       const std::string& instead) {
    std::string line = lead;
    for (const std::string& name : names)
        line += (line.size() == lead.size() ? "" : ", ") + name;
    return (line.size() <= NOTICE_COLS ? line : lead + instead) + "\n";
}

// What the run did to the files of an earlier one: those it replaced are kept as backups, and
// higher-numbered levels of a longer run stand beside this run's own.
std::string earlier_files(const std::vector<std::string>& left_over) {
    const std::vector<std::string>& kept = backups_kept();
    std::string text;
    if (!kept.empty()) {
        const std::string count = std::to_string(kept.size());
        text += kept.size() == 1 ? names_line("1 earlier file kept as a backup: ", kept, kept[0])
                                 : names_line(count + " earlier files kept as backups: ", kept,
                                              "each as its NAME~");
    }
    if (!left_over.empty())
        text += names_line("Left from an earlier run: ", left_over,
                           std::to_string(left_over.size()) + " files, " + left_over.front() +
                               " to " + left_over.back());
    return text;
}

std::vector<std::string> left_over_files() {
    if (dsk == 1) return level_files_above(edunlevel, ".MOD");
    return level_files_above(edunlevel, ".PRN");
}

std::string closing_notice(const Progress& progress, const Options& options) {
    const std::vector<std::string> files = written_files(progress);
    const std::vector<std::string> left_over =
        progress.levels_built > 0 ? left_over_files() : std::vector<std::string>{};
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
    if (!files.empty()) {
        const std::string lead = "Make sheets of them: ";
        notice += lead +
                  sheets_command(options.program, options.theme, files, left_over, output_path(""),
                                 NOTICE_COLS - lead.size()) +
                  "\n";
    }
    if (progress.levels_built > 0) notice += earlier_files(left_over);
    if (progress.levels_built > 0) {
        std::string seed = std::to_string(run_seed);
        std::string command = "Seed " + seed + ": " + rebuild_command(options, run_seed);
        const std::string rest = dialogue ? " builds this dungeon again from the same answers."
                                          : " builds this dungeon again.";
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

// The module file of a level a stop cut short, named with how far it got; one a write failure
// cut short is marked so in the list of files.
std::string level_cut_short(const Progress& progress) {
    if (progress.level_file == LevelFile::none || progress.cut_short.contains(flname)) return "";
    if (progress.level_file == LevelFile::map)
        return flname + ": part of the map only, stopped before its module\n";
    if (bytes_of(flname) == progress.map_bytes)
        return flname + ": the map only, stopped before its module\n";
    return flname + ": the map and part of its module, stopped before the module's end\n";
}

// Every way out that is not the closing notice: its message, the job delivered, the files.
std::string stop_notice(std::string message, Progress& progress) {
    for (const std::string& line : progress.printer_lines)
        message += line + "\n";
    std::string delivered = deliver_open_job(progress);
    if (!delivered.empty()) message += delivered + "\n";
    message += level_cut_short(progress);
    std::vector<std::string> files = written_files(progress);
    if (!files.empty()) message += "Files written: " + list_files(files, progress) + "\n";
    message += earlier_files({});
    return message;
}

} // namespace

RunResult run_program(const Options& options) {
    RunResult result;
    Progress progress;
    run_seed = options.seed ? *options.seed : clock_seed();
    fresh = options.fresh;
    try {
        if (options.answers) {
            take_answers(*options.answers);
        } else {
            start_up();
            ask_levels();
        }
        if (edunlevel >= 1) mod::check_tables();
        keep_earlier_files();
        for (int n = 1; n <= edunlevel; ++n)
            build_level(n, progress);
        if (dialogue) {
            reset_display();
            clrscr();
        }
        result.message = closing_notice(progress, options);
        // Only a run without the dialogue tells a script that it went well.
        if (!dialogue) result.status = 0;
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
