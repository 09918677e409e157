// SPDX-License-Identifier: MIT
#include "tables/table_checks.hpp"

#include "module/table_file.hpp"
#include "platform/table_path.hpp"
#include "support/sandbox.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <utility>

namespace table_checks {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t PAPER = 72;
constexpr int MIN_AR = 8;
constexpr int MAX_AR = 30;
constexpr int LEVELS = 10;

// Words are compared as plain words (see plain_words): lower case, single blanks.

// One spelling throughout, the British one: each American form with the form to write.
const std::vector<std::pair<std::string, std::string>> AMERICAN = {
    {"checkered", "chequered"},
    {"wolfbane", "wolfsbane"},
    {"mannikin", "manikin"},
    {"gray", "grey"},
    {"color", "colour"},
    {"colored", "coloured"},
    {"armor", "armour"},
    {"armored", "armoured"},
    {"mold", "mould"},
    {"moldy", "mouldy"},
    {"moldering", "mouldering"},
    {"center", "centre"},
    {"honor", "honour"},
    {"odor", "odour"},
    {"harbor", "harbour"},
    {"rumor", "rumour"},
    {"vapor", "vapour"},
    {"jewelry", "jewellery"},
    {"defense", "defence"},
    {"plow", "plough"},
    {"sulfur", "sulphur"},
    {"theater", "theatre"},
    {"specter", "spectre"},
    {"saber", "sabre"},
    {"ax", "axe"},
    {"traveler", "traveller"},
    {"meter", "metre"},
};

// Other publishers' creatures, items, gods and places. Folklore, myth and plain words are
// ours to use; these are not.
const std::vector<std::string> NOT_OURS = {
    "beholder",
    "mind flayer",
    "illithid",
    "displacer beast",
    "umber hulk",
    "carrion crawler",
    "rust monster",
    "gelatinous cube",
    "owlbear",
    "bulette",
    "yuan ti",
    "githyanki",
    "githzerai",
    "tarrasque",
    "aboleth",
    "kuo toa",
    "drider",
    "slaad",
    "modron",
    "thri kreen",
    "froghemoth",
    "flumph",
    "xorn",
    "grell",
    "hook horror",
    "bloodfly",
    "ghostwalk",
    "grave knight",
    "death knight",
    "dracolich",
    "sword of the nine lives",
    "nameless king",
    "drowned god",
    "brown mould",
    "brown mold",
    "vecna",
    "acererak",
    "lolth",
    "demogorgon",
    "strahd",
    "mordenkainen",
    "bigby",
    "elminster",
    "drizzt",
    "waterdeep",
    "greyhawk",
    "faerun",
    "ravenloft",
    "barovia",
    "krynn",
    "eberron",
    "athas",
    "nurgle",
    "khorne",
    "slaanesh",
    "tzeentch",
    "skaven",
};

// Other games' rules texts, kept word for word in items and notes: ours say it our own way.
const std::vector<std::string> BORROWED = {
    "cone of cold",    "darts of force",  "fights alone",    "black cloth that opens",
    "orbiting stones", "circle the head", "hole of nothing", "steered by the will",
    "soul gaol",       "captured souls",  "do not answer",   "magic missile",
    "portable hole",   "bag of holding",  "ioun stone",      "sphere of annihilation",
    "life trapping",   "mirror of life",
};

// A description may be followed by monsters, treasure or contents, so it never says who or
// what is, or is not, in the room.
const std::vector<std::string> OCCUPANCY = {
    "no one",       "nobody",     "not a soul",  "empty",      "nothing",    "deserted",
    "abandoned",    "lifeless",   "uninhabited", "unoccupied", "vacant",     "there is no",
    "there are no", "no sign of", "no trace of", "is bare",    "are bare",   "lies bare",
    "stands bare",  "untouched",  "undisturbed", "tracks",     "footprints",
};

// Stairs come with a room entry of their own; a description or a trap that brings some would
// give the gamemaster stairs the module does not have.
const std::vector<std::string> STAIRS = {"stair", "stairs", "staircase", "stairway", "stairwell"};

// Props a room trap fires on. No other table furnishes a trap room, so a trap names its own
// prop at first mention ("A threadbare rug ...") and never starts from "the rug".
const std::vector<std::string> PROPS = {
    "chest",    "rug",      "carpet",    "brazier", "lever",  "tapestry",  "curtain",     "chair",
    "throne",   "table",    "bed",       "bracket", "hearth", "fireplace", "statue",      "idol",
    "mirror",   "altar",    "fountain",  "pool",    "well",   "coffin",    "sarcophagus", "bell",
    "gong",     "cage",     "lamp",      "lantern", "torch",  "candle",    "pillar",      "shelf",
    "desk",     "wardrobe", "barrel",    "crate",   "urn",    "handrail",  "ladder",      "bridge",
    "portrait", "painting", "hourglass", "basin",
};

// A container trap meets any container, a heap or a niche as well as a chest, and any
// treasure, gems or magic as well as coins: it says "the items".
const std::vector<std::string> CONTAINER_PARTS = {
    "lid",    "lids",   "lock",  "locks",  "locked",  "keyhole", "hinge",
    "hinges", "hinged", "clasp", "handle", "handles", "drawer",  "drawers",
    "hasp",   "open",   "opens", "opened", "opening", "opener",  "coins",
};

// A leader is met alone.
const std::vector<std::string> LEADERS = {
    "captain",    "chief",    "chieftain", "commander", "emperor",     "empress",   "general",
    "king",       "lord",     "marshal",   "master",    "matriarch",   "patriarch", "queen",
    "ringleader", "sergeant", "warchief",  "warlord",   "high priest",
};

// Beasts too big for any room of a dungeon, unless only their young are met.
const std::vector<std::string> TOO_BIG = {"leviathan", "kraken",        "whale",   "roc",
                                          "ziz",       "aspidochelone", "behemoth"};
const std::vector<std::string> YOUNG = {"spawn", "young", "calf",  "hatchling", "fledgling",
                                        "whelp", "cub",   "chick", "brood",     "larva"};

// No two words open more than one description in this many: the openings vary.
constexpr std::size_t OPENING_SHARE = 20;

std::vector<Shape> make_shapes() {
    std::vector<Shape> all = {
        // Magic items are indented by five blanks in the module file, contents by eight.
        // magic1.tbl is the only magic table below character level 9.
        {"magic1.tbl", Family::line, 100, PAPER - 5},
        {"magic2.tbl", Family::line, 40, PAPER - 5},
        {"magic3.tbl", Family::line, 40, PAPER - 5},
        {"magic4.tbl", Family::line, 40, PAPER - 5},
        {"rmname.tbl", Family::line, 150, PAPER},
        {"contents.tbl", Family::line, 220, PAPER - 8},
        // A container's first line completes "These items are contained in " (29
        // characters); a container trap's first line follows thirteen blanks.
        {"containr.tbl", Family::block, 90, PAPER, PAPER - 29, 1, 4, true},
        {"contrap.tbl", Family::block, 40, PAPER, PAPER - 13, 1, 4},
        {"trap.tbl", Family::block, 70, PAPER, PAPER, 1, 4},
        {"descrpt.tbl", Family::block, 150, PAPER, PAPER, 2, 5},
    };
    // The shallow tables are met most: level1.tbl alone serves character levels 1 to 5.
    const long long monsters[LEVELS] = {55, 45, 45, 45, 45, 45, 30, 30, 30, 30};
    // A monster name follows "MONSTER:  " in a room, "10.   " in the roaming table.
    for (int level = 1; level <= LEVELS; ++level)
        all.push_back({monster_table(level), Family::monster, monsters[level - 1], PAPER - 10});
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

bool found(const std::string& file) {
    return fs::is_regular_file(platform::find_table(file));
}

class Problems {
  public:
    explicit Problems(std::string file) : file_(std::move(file)) {}
    void add(const std::string& where, const std::string& what) {
        list_.push_back(file_ + (where.empty() ? "" : " " + where) + ": " + what);
    }
    const std::vector<std::string>& list() const { return list_; }

  private:
    std::string file_;
    std::vector<std::string> list_;
};

std::string entry_at(std::size_t index) {
    return "entry " + std::to_string(index + 1);
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The text in lower case, each run of characters other than letters and digits made one
// blank, with a blank at both ends, so that " phrase " finds whole words only.
std::string plain_words(const std::string& text) {
    std::string plain = " ";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte))
            plain += static_cast<char>(std::tolower(byte));
        else if (plain.back() != ' ')
            plain += ' ';
    }
    if (plain.back() != ' ') plain += ' ';
    return plain;
}

bool says(const std::string& plain, const std::string& phrase) {
    return plain.find(" " + phrase + " ") != std::string::npos;
}

// The first dice in the text not written as a count, a lower-case d and the sides; "" for
// none.
std::string badly_written_dice(const std::string& text) {
    static const std::regex dice("(^|[^A-Za-z0-9])([0-9]*)([dD])([0-9]+)(?![A-Za-z0-9])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), dice);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        const std::string count = match[2];
        if (count.empty() || count[0] == '0' || match[3] == "D")
            return match.str().substr(match[1].length());
    }
    return "";
}

// The rules for every entry of every table: British spelling, names of our own, dice.
void check_words(const std::string& text, const std::string& where, Problems& problems) {
    const std::string plain = plain_words(text);
    for (const auto& [american, british] : AMERICAN)
        if (says(plain, american))
            problems.add(where,
                         quoted(american) + " is American spelling: write " + quoted(british));
    for (const std::string& name : NOT_OURS)
        if (says(plain, name)) problems.add(where, quoted(name) + " is not a name of ours");
    for (const std::string& borrowed : BORROWED)
        if (says(plain, borrowed))
            problems.add(where, quoted(borrowed) + " is another game's rules text: write our own");
    const std::string dice = badly_written_dice(text);
    if (!dice.empty()) problems.add(where, "dice " + quoted(dice) + " not written like 1d6");
}

void check_no_stairs(const std::string& plain, const std::string& where, Problems& problems) {
    for (const std::string& word : STAIRS)
        if (says(plain, word))
            problems.add(where, "mentions " + quoted(word) +
                                    ": stairs are a room entry of "
                                    "their own");
}

void check_description(const std::string& plain, const std::string& where, Problems& problems) {
    for (const std::string& phrase : OCCUPANCY)
        if (says(plain, phrase))
            problems.add(where, "says who or what is, or is not, in the room: " + quoted(phrase));
    check_no_stairs(plain, where, problems);
}

void check_trap(const std::string& plain, const std::string& where, Problems& problems) {
    check_no_stairs(plain, where, problems);
    for (const std::string& prop : PROPS) {
        const std::size_t at = plain.find(" " + prop + " ");
        if (at != std::string::npos && at >= 4 && plain.compare(at - 4, 4, " the") == 0)
            problems.add(where, "fires on " + quoted("the " + prop) +
                                    ", which no table puts in the room: name it first");
    }
}

void check_container_trap(const std::string& plain, const std::string& where, Problems& problems) {
    for (const std::string& word : CONTAINER_PARTS)
        if (says(plain, word))
            problems.add(where, quoted(word) + " does not fit every container and treasure (a "
                                               "heap, a niche; gems, magic): say \"the items\"");
}

// The first two words of each description, and how often each pair opens one.
void check_openings(const std::vector<std::string>& plains, Problems& problems) {
    std::map<std::string, std::size_t> openings;
    for (const std::string& plain : plains) {
        std::size_t second = plain.find(' ', 1);
        if (second != std::string::npos) second = plain.find(' ', second + 1);
        if (second != std::string::npos) ++openings[plain.substr(1, second - 1)];
    }
    for (const auto& [opening, count] : openings)
        if (count > 1 && count * OPENING_SHARE > plains.size())
            problems.add("", std::to_string(count) + " entries open with " + quoted(opening) +
                                 ", more than one in " + std::to_string(OPENING_SHARE));
}

// The whole file as bytes: plain printable ASCII, line feeds only, every line within the
// paper, the remarks after the end marker included. False when it holds nothing to read.
bool check_bytes(const Shape& shape, Problems& problems) {
    const std::string bytes = testing_support::read_file(platform::find_table(shape.file));
    if (bytes.empty()) {
        problems.add("", "empty or missing");
        return false;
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
    return true;
}

void check_count(const Shape& shape, std::size_t entries, Problems& problems) {
    if (static_cast<long long>(entries) < shape.min_entries)
        problems.add("", std::to_string(entries) + " entries, fewer than " +
                             std::to_string(shape.min_entries));
}

void check_line_table(const Shape& shape, const std::vector<std::string>& lines,
                      Problems& problems) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = entry_at(i) + " " + quoted(line);
        if (line.empty() || line.front() == ' ' || line.back() == ' ')
            problems.add(where, "empty, or blanks at an end");
        if (line.size() > shape.width)
            problems.add(where, "longer than " + std::to_string(shape.width) + " characters");
        // Entries that differ only in capitals or punctuation are the same entry.
        if (!seen.insert(plain_words(line)).second) problems.add(where, "duplicate");
        check_words(line, where, problems);
        // A room with stairs says so in its own entry; a name cannot promise them.
        if (shape.file == "rmname.tbl") check_no_stairs(plain_words(line), where, problems);
    }
    check_count(shape, lines.size(), problems);
}

// The entries of a block table: the runs of lines between separator lines.
std::vector<std::vector<std::string>> block_entries(const std::vector<std::string>& lines,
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
    return entries;
}

void check_block_table(const Shape& shape, const std::vector<std::string>& lines,
                       Problems& problems) {
    const std::vector<std::vector<std::string>> entries = block_entries(lines, problems);
    std::set<std::string> seen;
    std::vector<std::string> plains;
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
            text += (at == 0 ? "" : " ") + line;
        }
        if (shape.lower_case_start && !(entry[0][0] >= 'a' && entry[0][0] <= 'z'))
            problems.add(where, "first line does not start in lower case");
        const std::string plain = plain_words(text);
        if (!seen.insert(plain).second) problems.add(where, "duplicate");
        check_words(text, where, problems);
        if (shape.file == "descrpt.tbl") check_description(plain, where, problems);
        if (shape.file == "trap.tbl") check_trap(plain, where, problems);
        if (shape.file == "contrap.tbl") check_container_trap(plain, where, problems);
        plains.push_back(plain);
    }
    if (shape.file == "descrpt.tbl") check_openings(plains, problems);
    check_count(shape, entries.size(), problems);
}

// A numeric line must read as the number it shows, so an extra or a missing line that shifts
// the entries cannot pass unnoticed.
bool plain_number(const std::string& line) {
    return line.size() <= 8 && std::to_string(mod::numeric_line(line)) == line;
}

bool says_any(const std::string& plain, const std::vector<std::string>& phrases) {
    return std::any_of(phrases.begin(), phrases.end(),
                       [&](const std::string& phrase) { return says(plain, phrase); });
}

void check_monster(const std::string& name, int number_met, const std::string& where,
                   Problems& problems) {
    const std::string plain = plain_words(name);
    if (number_met != 1 && says_any(plain, LEADERS))
        problems.add(where, "a leader met " + std::to_string(number_met) +
                                " together: a leader is met alone");
    if (says_any(plain, TOO_BIG) && !says_any(plain, YOUNG))
        problems.add(where, "too big for a dungeon room: meet its spawn or young");
    check_words(name, where, problems);
}

void check_monster_table(const Shape& shape, const std::vector<std::string>& lines,
                         Problems& problems) {
    if (lines.size() % 4 != 0)
        problems.add("", std::to_string(lines.size() % 4) + " lines left over after the entries");
    std::set<std::string> seen;
    for (std::size_t i = 0; i + 4 <= lines.size(); i += 4) {
        const std::string& name = lines[i];
        const std::string where = entry_at(i / 4) + " " + quoted(name);
        if (name.empty() || plain_number(name)) problems.add(where, "no name");
        if (name.size() > shape.width)
            problems.add(where, "name longer than " + std::to_string(shape.width));
        if (!seen.insert(plain_words(name)).second) problems.add(where, "duplicate");
        const char* labels[] = {"AR", "hit dice", "number met"};
        for (int field = 0; field < 3; ++field)
            if (!plain_number(lines[i + 1 + field]))
                problems.add(where, std::string(labels[field]) + " " +
                                        quoted(lines[i + 1 + field]) + " is not a plain number");
        const int ar = mod::numeric_line(lines[i + 1]);
        const int hd = mod::numeric_line(lines[i + 2]);
        const int num = mod::numeric_line(lines[i + 3]);
        if (ar < MIN_AR || ar > MAX_AR) problems.add(where, "AR " + std::to_string(ar));
        if (hd < 1) problems.add(where, "hit dice " + std::to_string(hd));
        if (num < 1) problems.add(where, "number met " + std::to_string(num));
        check_monster(name, num, where, problems);
    }
    check_count(shape, lines.size() / 4, problems);
}

// The lines after the end marker, which the builder never reads.
std::vector<std::string> remark_lines(const std::string& file) {
    const std::string bytes = testing_support::read_file(platform::find_table(file));
    std::vector<std::string> remarks;
    bool after_marker = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        if (after_marker)
            remarks.push_back(line);
        else if (!line.empty() && line[0] == '@')
            after_marker = true;
        start = end + 1;
    }
    return remarks;
}

// After its end marker a monster table glosses every monster for the gamemaster, one line
// each: "Name: what it is, how it fights, what it wants", the name exactly as in the table.
// Other remarks there hold no ": ".
void check_glosses(const std::vector<std::string>& lines, const std::vector<std::string>& remarks,
                   Problems& problems) {
    std::set<std::string> names;
    for (std::size_t i = 0; i + 4 <= lines.size(); i += 4)
        names.insert(lines[i]);
    std::set<std::string> glossed;
    for (const std::string& remark : remarks) {
        const std::size_t colon = remark.find(": ");
        if (colon == std::string::npos) continue;
        const std::string name = remark.substr(0, colon);
        const std::string where = "gloss " + quoted(name);
        if (names.count(name) == 0) {
            problems.add(where, "glosses no monster of the table");
            continue;
        }
        if (!glossed.insert(name).second) problems.add(where, "a second gloss");
        const std::string gloss = remark.substr(colon + 2);
        if (std::count(gloss.begin(), gloss.end(), ',') < 2)
            problems.add(where, "not in three parts: what it is, how it fights, what it wants");
        check_words(gloss, where, problems);
    }
    for (std::size_t i = 0; i + 4 <= lines.size(); i += 4)
        if (glossed.count(lines[i]) == 0)
            problems.add(entry_at(i / 4) + " " + quoted(lines[i]), "no gloss after the end marker");
}

// Deeper tables are deadlier and their monsters come in smaller bands. Levels whose table
// could not be read are left out.
void check_curve(const std::vector<std::pair<int, MonsterLevel>>& levels,
                 std::vector<std::string>& problems) {
    for (std::size_t at = 1; at < levels.size(); ++at) {
        const auto& [level, now] = levels[at];
        const auto& [before_level, before] = levels[at - 1];
        const std::string file = monster_table(level);
        if (!(now.hit_dice > before.hit_dice))
            problems.push_back(file + ": average hit dice " + decimal(now.hit_dice) +
                               ", not above the " + decimal(before.hit_dice) + " of " +
                               monster_table(before_level));
        if (now.met > before.met)
            problems.push_back(file + ": average number met " + decimal(now.met) + ", above the " +
                               decimal(before.met) + " of " + monster_table(before_level));
    }
}

// A monster lives at one depth: its name stands in one monster table only.
void check_one_table_each(const std::vector<std::string>& files,
                          std::vector<std::string>& problems) {
    std::map<std::string, std::string> home;
    for (const std::string& file : files) {
        const std::vector<std::string> lines = entry_lines(file);
        for (std::size_t i = 0; i + 4 <= lines.size(); i += 4) {
            const auto [at, fresh] = home.emplace(plain_words(lines[i]), file);
            if (!fresh && at->second != file)
                problems.push_back(file + " " + quoted(lines[i]) + ": also in " + at->second);
        }
    }
}

std::vector<std::pair<int, MonsterLevel>> readable_levels() {
    std::vector<std::pair<int, MonsterLevel>> levels;
    for (int level = 1; level <= LEVELS; ++level)
        if (found(monster_table(level))) levels.emplace_back(level, averages(monster_table(level)));
    return levels;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more,
            const std::string& prefix = "") {
    for (const std::string& problem : more)
        to.push_back(prefix + problem);
}

// A theme's monster table keeps its averages between those of the shipped tables one level
// either side: hit dice from the shallower one's (1 for level 1) to the deeper one's, number
// met from the deeper one's (1 for level 10) to the shallower one's.
void check_band(int level, const MonsterLevel& now, const MonsterLevel shipped[],
                std::vector<std::string>& problems) {
    constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();
    const double least_hd = level == 1 ? 1 : shipped[level - 2].hit_dice;
    const double most_hd = level == LEVELS ? NO_LIMIT : shipped[level].hit_dice;
    const double least_met = level == LEVELS ? 1 : shipped[level].met;
    const double most_met = level == 1 ? NO_LIMIT : shipped[level - 2].met;
    const auto band = [](double least, double most) {
        return " outside the shipped band " + decimal(least) +
               (most == NO_LIMIT ? " and up" : " to " + decimal(most));
    };
    const std::string file = monster_table(level);
    if (now.hit_dice < least_hd || now.hit_dice > most_hd)
        problems.push_back(file + ": average hit dice " + decimal(now.hit_dice) +
                           band(least_hd, most_hd));
    if (now.met < least_met || now.met > most_met)
        problems.push_back(file + ": average number met " + decimal(now.met) +
                           band(least_met, most_met));
}

} // namespace

std::string monster_table(int level) {
    return "level" + std::to_string(level) + ".tbl";
}

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = make_shapes();
    return all;
}

const Shape* shape_of(const std::string& file) {
    for (const Shape& shape : shapes())
        if (shape.file == file) return &shape;
    return nullptr;
}

std::vector<std::string> check_table_file(const Shape& shape) {
    Problems problems(shape.file);
    if (!check_bytes(shape, problems)) return problems.list();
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
        check_glosses(lines, remark_lines(shape.file), problems);
        break;
    }
    return problems.list();
}

MonsterLevel averages(const std::string& file) {
    const std::vector<std::string> lines = entry_lines(file);
    const std::size_t entries = lines.size() / 4;
    if (entries == 0) return {};
    MonsterLevel sums;
    for (std::size_t i = 0; i + 4 <= lines.size(); i += 4) {
        sums.hit_dice += mod::numeric_line(lines[i + 2]);
        sums.met += mod::numeric_line(lines[i + 3]);
    }
    const auto count = static_cast<double>(entries);
    return {sums.hit_dice / count, sums.met / count};
}

std::vector<std::string> check_set() {
    std::vector<std::string> problems;
    std::vector<std::string> monster_files;
    for (const Shape& shape : shapes()) {
        append(problems, check_table_file(shape));
        if (shape.family == Family::monster && found(shape.file))
            monster_files.push_back(shape.file);
    }
    check_curve(readable_levels(), problems);
    check_one_table_each(monster_files, problems);
    return problems;
}

// A theme says what it is in one line of about.txt, shown by the program's --help.
constexpr const char* ABOUT = "about.txt";
constexpr std::size_t ABOUT_WIDTH = 60;

void check_about(const fs::path& file, const std::string& prefix,
                 std::vector<std::string>& problems) {
    const std::string bytes = testing_support::read_file(file);
    const std::string where = prefix + ABOUT + ": ";
    const std::size_t end = bytes.find('\n');
    const std::string line = bytes.substr(0, end);
    if (end == std::string::npos || end + 1 != bytes.size())
        problems.push_back(where + "not one line with its line end");
    if (line.empty() || line.size() > ABOUT_WIDTH)
        problems.push_back(where + "empty, or longer than " + std::to_string(ABOUT_WIDTH));
    if (std::any_of(line.begin(), line.end(), [](char c) { return c < 0x20 || c > 0x7e; }))
        problems.push_back(where + "not plain ASCII");
}

std::vector<std::string> check_theme(const fs::path& theme, const fs::path& shipped) {
    const std::string prefix = theme.filename().string() + "/";
    std::vector<std::string> problems;

    platform::set_table_dirs({shipped.string()});
    MonsterLevel shipped_levels[LEVELS];
    for (int level = 1; level <= LEVELS; ++level)
        shipped_levels[level - 1] = averages(monster_table(level));

    // A table of the theme is found first; the shipped set stands in for those it leaves out.
    platform::set_table_dirs({theme.string(), shipped.string()});
    std::vector<std::string> own;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(theme, error)) {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && shape_of(file) != nullptr)
            own.push_back(file);
        else if (file == ABOUT && entry.is_regular_file())
            check_about(entry.path(), prefix, problems);
        else
            problems.push_back(prefix + file + ": not a table of the set");
    }
    if (error) problems.push_back(prefix + ": " + error.message());
    std::sort(own.begin(), own.end());

    std::vector<std::string> own_monsters;
    for (const std::string& file : own) {
        const Shape& shape = *shape_of(file);
        append(problems, check_table_file(shape), prefix);
        if (shape.family != Family::monster) continue;
        own_monsters.push_back(file);
        const int level = std::stoi(file.substr(5));
        std::vector<std::string> band;
        check_band(level, averages(file), shipped_levels, band);
        append(problems, band, prefix);
    }
    std::vector<std::string> across;
    check_curve(readable_levels(), across);
    check_one_table_each(own_monsters, across);
    append(problems, across, prefix);
    return problems;
}

namespace {

// The entries of a table file as words to compare: each line of a line table, each block of
// a block table, each monster's name.
std::set<std::string> entry_words(const fs::path& file) {
    const std::vector<std::string> lines = entry_lines(file.string());
    std::set<std::string> words;
    const Shape& shape = *shape_of(file.filename().string());
    switch (shape.family) {
    case Family::line:
        for (const std::string& line : lines)
            words.insert(plain_words(line));
        break;
    case Family::block: {
        Problems ignored(shape.file);
        for (const std::vector<std::string>& entry : block_entries(lines, ignored)) {
            std::string text;
            for (const std::string& line : entry)
                text += line + " ";
            words.insert(plain_words(text));
        }
        break;
    }
    case Family::monster:
        for (std::size_t i = 0; i + 4 <= lines.size(); i += 4)
            words.insert(plain_words(lines[i]));
        break;
    }
    return words;
}

} // namespace

std::vector<std::string> check_own_tables(const fs::path& theme, const fs::path& shipped) {
    const std::string prefix = theme.filename().string() + "/";
    std::vector<std::string> problems;
    for (const Shape& shape : shapes()) {
        const fs::path own = theme / shape.file;
        if (!fs::is_regular_file(own)) {
            problems.push_back(prefix + shape.file + ": not in the theme, so played as shipped");
            continue;
        }
        const std::set<std::string> theirs = entry_words(own);
        const std::set<std::string> ours = entry_words(shipped / shape.file);
        const auto common = static_cast<std::size_t>(std::count_if(
            theirs.begin(), theirs.end(), [&](const std::string& e) { return ours.count(e); }));
        if (!theirs.empty() && common * 2 >= theirs.size())
            problems.push_back(prefix + shape.file + ": " + std::to_string(common) + " of " +
                               std::to_string(theirs.size()) + " entries as shipped");
    }
    return problems;
}

std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

} // namespace table_checks
