// SPDX-License-Identifier: MIT
// The shipped table files, read with the program's own reader: each must hold enough entries
// of its family, with lines that print within a line of paper where the module puts them.
#include "module/table_file.hpp"
#include "platform/table_path.hpp"
#include "support/sandbox.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Family { line, block, monster };

// What a table must look like: its family, how many entries at least, how long its entry
// lines may be (72 less what the module writes before them) and, for block tables, how long
// the first line of an entry may be and how many lines an entry holds.
struct Shape {
    std::string file;
    Family family;
    long long min_entries;
    std::size_t width;
    std::size_t first_width = 72;
    std::size_t min_lines = 1;
    std::size_t max_lines = 100;
    bool lower_case_start = false;
};

constexpr std::size_t PAPER = 72;
constexpr int MIN_AR = 8;
constexpr int MAX_AR = 30;

std::vector<Shape> shapes() {
    std::vector<Shape> all = {
        // Magic items are indented by five blanks in the module file, contents by eight.
        {"magic1.tbl", Family::line, 40, PAPER - 5},
        {"magic2.tbl", Family::line, 40, PAPER - 5},
        {"magic3.tbl", Family::line, 40, PAPER - 5},
        {"magic4.tbl", Family::line, 40, PAPER - 5},
        {"rmname.tbl", Family::line, 150, PAPER},
        {"contents.tbl", Family::line, 150, PAPER - 8},
        // A container's first line completes "These items are contained in "; a container
        // trap's first line follows thirteen blanks.
        {"containr.tbl", Family::block, 40, PAPER, 49, 1, 4, true},
        {"contrap.tbl", Family::block, 25, PAPER, PAPER - 13, 1, 4},
        {"trap.tbl", Family::block, 40, PAPER, PAPER, 1, 4},
        {"descrpt.tbl", Family::block, 80, PAPER, PAPER, 2, 5},
    };
    // A monster name follows "MONSTER:  " in a room, "10.   " in the roaming table.
    for (int level = 1; level <= 10; ++level)
        all.push_back({"level" + std::to_string(level) + ".tbl", Family::monster, 30, PAPER - 10});
    return all;
}

std::string without_line_end(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// The entry lines of a table as the program reads them, without their line feeds.
std::vector<std::string> entry_lines(const std::string& file) {
    mod::TableFile table(file);
    std::vector<std::string> lines;
    std::string line;
    while (table.read_entry(line))
        lines.push_back(without_line_end(line));
    return lines;
}

class Problems {
  public:
    explicit Problems(std::string file) : file_(std::move(file)) {}
    void add(const std::string& where, const std::string& what) {
        list_.push_back(file_ + " " + where + ": " + what);
    }
    const std::vector<std::string>& list() const { return list_; }

  private:
    std::string file_;
    std::vector<std::string> list_;
};

std::string entry_at(std::size_t index) {
    return "entry " + std::to_string(index + 1);
}

// The whole file as bytes: plain printable ASCII, line feeds only, every line within the
// paper, the remarks after the end marker included.
void check_bytes(const Shape& shape, Problems& problems) {
    const std::string bytes = testing_support::read_file(platform::find_table(shape.file));
    if (bytes.empty()) {
        problems.add("", "empty or missing");
        return;
    }
    if (bytes.back() != '\n') problems.add("", "does not end with a line end");
    std::size_t number = 0;
    bool marker = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        const std::string where = "line " + std::to_string(++number);
        if (line.size() > PAPER)
            problems.add(where, "longer than 72 characters (" + std::to_string(line.size()) + ")");
        if (std::any_of(line.begin(), line.end(), [](char c) { return c < 0x20 || c > 0x7e; }))
            problems.add(where, "not plain ASCII (a tab, a carriage return or another byte)");
        if (!line.empty() && line[0] == '@') marker = true;
        start = end + 1;
    }
    if (!marker) problems.add("", "no end marker line");
}

void check_line_table(const Shape& shape, const std::vector<std::string>& lines,
                      Problems& problems) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = entry_at(i) + " \"" + line + "\"";
        if (line.empty() || line.front() == ' ' || line.back() == ' ')
            problems.add(where, "empty, or blanks at an end");
        if (line.size() > shape.width)
            problems.add(where, "longer than " + std::to_string(shape.width) + " characters");
        if (!seen.insert(line).second) problems.add(where, "duplicate");
    }
    if (static_cast<long long>(lines.size()) < shape.min_entries)
        problems.add("", std::to_string(lines.size()) + " entries, fewer than " +
                             std::to_string(shape.min_entries));
}

void check_block_table(const Shape& shape, const std::vector<std::string>& lines,
                       Problems& problems) {
    std::vector<std::vector<std::string>> entries;
    bool open = false;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '*') {
            entries.emplace_back();
            open = true;
        } else if (open) {
            entries.back().push_back(line);
        }
    }
    // The separator that closes the last entry opens an entry of its own that must stay empty.
    if (!lines.empty() && !(lines.back().size() > 0 && lines.back()[0] == '*'))
        problems.add("", "last entry not closed by a separator line");
    if (!entries.empty()) entries.pop_back();
    std::set<std::string> seen;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string>& entry = entries[i];
        const std::string where = entry_at(i);
        if (entry.size() < shape.min_lines || entry.size() > shape.max_lines) {
            problems.add(where, std::to_string(entry.size()) + " lines, not " +
                                    std::to_string(shape.min_lines) + " to " +
                                    std::to_string(shape.max_lines));
            continue;
        }
        std::string text;
        for (std::size_t at = 0; at < entry.size(); ++at) {
            const std::string& line = entry[at];
            if (line.empty() || line.front() == ' ' || line.back() == ' ')
                problems.add(where, "empty line, or blanks at an end");
            const std::size_t width = at == 0 ? shape.first_width : shape.width;
            if (line.size() > width)
                problems.add(where, (at == 0 ? "first line" : "a line") +
                                        std::string(" longer than ") + std::to_string(width));
            text += line + "\n";
        }
        if (shape.lower_case_start && !(entry[0][0] >= 'a' && entry[0][0] <= 'z'))
            problems.add(where, "first line does not start in lower case");
        if (!seen.insert(text).second) problems.add(where, "duplicate");
    }
    if (static_cast<long long>(entries.size()) < shape.min_entries)
        problems.add("", std::to_string(entries.size()) + " entries, fewer than " +
                             std::to_string(shape.min_entries));
}

// A numeric line must read as the number it shows, so an extra or a missing line that shifts
// the entries cannot pass unnoticed.
bool plain_number(const std::string& line) {
    return line.size() <= 8 && std::to_string(mod::numeric_line(line)) == line;
}

void check_monster_table(const Shape& shape, const std::vector<std::string>& lines,
                         Problems& problems) {
    if (lines.size() % 4 != 0)
        problems.add("", std::to_string(lines.size() % 4) + " lines left over after the entries");
    std::set<std::string> seen;
    for (std::size_t i = 0; i + 4 <= lines.size(); i += 4) {
        const std::string& name = lines[i];
        const std::string where = entry_at(i / 4) + " \"" + name + "\"";
        if (name.empty() || plain_number(name)) problems.add(where, "no name");
        if (name.size() > shape.width)
            problems.add(where, "name longer than " + std::to_string(shape.width));
        if (!seen.insert(name).second) problems.add(where, "duplicate");
        const char* labels[] = {"AR", "hit dice", "number met"};
        for (int field = 0; field < 3; ++field)
            if (!plain_number(lines[i + 1 + field]))
                problems.add(where, std::string(labels[field]) + " \"" + lines[i + 1 + field] +
                                        "\" is not a plain number");
        const int ar = mod::numeric_line(lines[i + 1]);
        const int hd = mod::numeric_line(lines[i + 2]);
        const int num = mod::numeric_line(lines[i + 3]);
        if (ar < MIN_AR || ar > MAX_AR) problems.add(where, "AR " + std::to_string(ar));
        if (hd < 1) problems.add(where, "hit dice " + std::to_string(hd));
        if (num < 1) problems.add(where, "number met " + std::to_string(num));
    }
    if (static_cast<long long>(lines.size() / 4) < shape.min_entries)
        problems.add("", std::to_string(lines.size() / 4) + " entries, fewer than " +
                             std::to_string(shape.min_entries));
}

std::vector<std::string> check_table_file(const Shape& shape) {
    Problems problems(shape.file);
    check_bytes(shape, problems);
    const std::vector<std::string> lines = entry_lines(shape.file);
    switch (shape.family) {
    case Family::line:
        check_line_table(shape, lines, problems);
        break;
    case Family::block:
        check_block_table(shape, lines, problems);
        break;
    case Family::monster:
        check_monster_table(shape, lines, problems);
        break;
    }
    return problems.list();
}

const Shape& shape_of(const std::string& file) {
    static const std::vector<Shape> all = shapes();
    return *std::find_if(all.begin(), all.end(),
                         [&](const Shape& shape) { return shape.file == file; });
}

std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

class ShippedTables : public testing_support::Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        platform::set_table_dirs({VORLANTIC_SHIPPED_TABLES});
    }
};

TEST_F(ShippedTables, EveryFileReadsCleanly) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.file);
        std::vector<std::string> problems;
        ASSERT_NO_THROW(problems = check_table_file(shape));
        EXPECT_EQ(joined(problems), "");
    }
}

struct MonsterLevel {
    double hit_dice = 0;
    double met = 0;
};

MonsterLevel averages(const std::string& file) {
    const std::vector<std::string> lines = entry_lines(file);
    MonsterLevel sums;
    const std::size_t entries = lines.size() / 4;
    for (std::size_t i = 0; i + 4 <= lines.size(); i += 4) {
        sums.hit_dice += mod::numeric_line(lines[i + 2]);
        sums.met += mod::numeric_line(lines[i + 3]);
    }
    return {sums.hit_dice / entries, sums.met / entries};
}

// Deeper tables must be deadlier and their monsters come in smaller bands.
TEST_F(ShippedTables, MonstersGrowStrongerAndFewerLevelByLevel) {
    MonsterLevel before = averages("level1.tbl");
    for (int level = 2; level <= 10; ++level) {
        const std::string file = "level" + std::to_string(level) + ".tbl";
        SCOPED_TRACE(file);
        const MonsterLevel now = averages(file);
        EXPECT_GT(now.hit_dice, before.hit_dice);
        EXPECT_LE(now.met, before.met);
        before = now;
    }
}

struct Breakage {
    const char* what;
    const char* file;
    std::function<void(std::string&)> damage;
    const char* problem; // a piece of the problem the check must report; "" for none
};

void replace_once(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

std::vector<Breakage> breakages() {
    return {
        {"unchanged copy", "trap.tbl", [](std::string&) {}, ""},
        {"a long room name", "rmname.tbl",
         [](std::string& t) {
             replace_once(t, "Guard room\n", "Guard room" + std::string(70, 'x') + "\n");
         },
         "longer than 72 characters"},
        {"a tab", "descrpt.tbl",
         [](std::string& t) { replace_once(t, "The air is damp", "The air\tis damp"); },
         "not plain ASCII"},
        {"an accented letter", "contents.tbl",
         [](std::string& t) {
             replace_once(t, "a broken spear\n",
                          "a broken sp\xc3\xa9"
                          "ar\n");
         },
         "not plain ASCII"},
        {"DOS line ends", "contrap.tbl",
         [](std::string& t) {
             std::string dos;
             for (char c : t)
                 dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
             t = dos;
         },
         "not plain ASCII"},
        {"a room name twice", "rmname.tbl",
         [](std::string& t) { replace_once(t, "\n@\n", "\nGuard room\n@\n"); }, "duplicate"},
        {"a magic line too wide for its indent", "magic2.tbl",
         [](std::string& t) {
             replace_once(t, "Dagger +1\n", "Dagger +1" + std::string(60, '!') + "\n");
         },
         "longer than 67 characters"},
        {"hit dice 0", "level1.tbl",
         [](std::string& t) {
             replace_once(t, "Giant sewer rat\n12\n1\n", "Giant sewer rat\n12\n0\n");
         },
         "hit dice 0"},
        {"an AR far out of range", "level10.tbl",
         [](std::string& t) { replace_once(t, "Ancient dragon\n25\n", "Ancient dragon\n99\n"); },
         "AR 99"},
        {"nobody met", "level5.tbl",
         [](std::string& t) {
             replace_once(t, "Cave troll\n16\n6\n3\n", "Cave troll\n16\n6\n0\n");
         },
         "number met 0"},
        {"a monster missing its AR line", "level3.tbl",
         [](std::string& t) { replace_once(t, "Bugbear\n15\n", "Bugbear\n"); }, "lines left over"},
        {"a number written as a word", "level2.tbl",
         [](std::string& t) {
             replace_once(t, "Hobgoblin soldier\n15\n", "Hobgoblin soldier\nfifteen\n");
         },
         "is not a plain number"},
        {"a monster twice", "level7.tbl",
         [](std::string& t) { replace_once(t, "\n@\n", "\nCyclops\n17\n10\n1\n@\n"); },
         "duplicate"},
        {"the last trap left open", "trap.tbl",
         [](std::string& t) { replace_once(t, "*\n@\n", "@\n"); }, "not closed"},
        {"a description of six lines", "descrpt.tbl",
         [](std::string& t) {
             replace_once(t, "*\nThe air", "*\nOne.\nTwo.\nThree.\nFour.\nThe air");
         },
         "6 lines, not 2 to 5"},
        {"a container that no longer fits its sentence", "containr.tbl",
         [](std::string& t) {
             replace_once(t, "a rotting oak chest bound with rusted iron.\n",
                          "a rotting oak chest bound with rusted iron and old black leather.\n");
         },
         "first line longer than 49"},
        {"a container starting a new sentence", "containr.tbl",
         [](std::string& t) { replace_once(t, "*\na rotting", "*\nA rotting"); }, "lower case"},
        {"an empty line in a container", "containr.tbl",
         [](std::string& t) { replace_once(t, "*\na rotting", "*\n\na rotting"); }, "empty line"},
        {"no end marker", "contents.tbl", [](std::string& t) { t.erase(t.find("\n@\n") + 1); },
         "no end marker"},
        {"too few magic items", "magic4.tbl",
         [](std::string& t) {
             std::size_t at = 0;
             for (int line = 0; line < 10; ++line)
                 at = t.find('\n', at) + 1;
             t = t.substr(0, at) + "@\n";
         },
         "10 entries, fewer than 40"},
        {"too few monsters", "level9.tbl",
         [](std::string& t) { t = "Adult dragon\n22\n14\n1\n@\n"; }, "1 entries, fewer than 30"},
    };
}

// A damaged copy in the working directory is read in place of the shipped file, and the
// check must catch the damage.
TEST_F(ShippedTables, DamagedCopiesAreCaught) {
    for (const Breakage& breakage : breakages()) {
        SCOPED_TRACE(breakage.what);
        std::string text =
            testing_support::read_file(std::string(VORLANTIC_SHIPPED_TABLES) + "/" + breakage.file);
        ASSERT_FALSE(text.empty());
        breakage.damage(text);
        testing_support::write_file(dir / breakage.file, text);
        ASSERT_EQ(platform::find_table(breakage.file), breakage.file);
        const std::string problems = joined(check_table_file(shape_of(breakage.file)));
        if (*breakage.problem == '\0')
            EXPECT_EQ(problems, "");
        else
            EXPECT_NE(problems.find(breakage.problem), std::string::npos) << problems;
        std::filesystem::remove(dir / breakage.file);
    }
}

} // namespace
