// SPDX-License-Identifier: MIT
#include "dlev/frame.hpp"
#include "sheet/read/lines.hpp"
#include "sheet/read/reader.hpp"
#include "sheet/read/text.hpp"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace sheet {
namespace {

namespace frame = dlev::frame;

constexpr int ROAMING_ENTRIES = 6;

bool blank(std::string_view line) {
    return trim(line).empty();
}

bool starts_with(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

// A stretch of the module's lines: the text before the first room heading, or one room's
// lines after its heading. Only one is held at a time, so a file is read in the memory of its
// largest room.
struct Section {
    std::vector<std::string> lines;
    int first = 0;   // the file's line number of lines[0]
    int number = 0;  // the room's number, 0 for the text before the first room
    int heading = 0; // the line of its "Room n"
};

class SectionReader {
  public:
    SectionReader(const Section& section, Level& level) : s_(section), level_(level) {}

    // The header and the roaming monster table; false when nothing but blanks follows the map.
    bool read_opening(bool last) {
        skip_blank();
        if (!more()) return false;
        read_header();
        read_roaming();
        skip_blank();
        if (more() && !header_fault_)
            warn(at_, "text after the roaming monster table where a room heading belongs");
        if (last) note_cut_in_opening();
        return true;
    }

    void read_room(Room& room) {
        std::size_t end = s_.lines.size();
        while (end > 0 && blank(s_.lines[end - 1]))
            --end;
        if (end == 0) {
            warn(0, "room " + std::to_string(room.number) + " has no text");
            return;
        }
        if (trim(s_.lines[0]) == frame::EMPTY_ROOM) {
            room.empty = true;
            return;
        }
        room.name = text(0);
        std::size_t at = 1;
        if (at < end && blank(s_.lines[at])) ++at;
        for (; at < end; ++at) {
            std::string_view line = trim(s_.lines[at]);
            if (starts_with(line, frame::MONSTER_COUNT)) {
                read_monsters(at, end, room);
                return;
            }
            if (line == frame::STAIRS) {
                room.stairs = true;
                return;
            }
            if (line == frame::TRAP) {
                room.trapped = true;
                for (++at; at < end; ++at)
                    room.trap.push_back(text(at));
                return;
            }
            if (starts_with(line, frame::CONTENTS)) {
                for (++at; at < end; ++at)
                    if (!blank(s_.lines[at])) room.contents.push_back(text(at));
                return;
            }
            room.description.push_back(text(at));
        }
    }

  private:
    int line_of(std::size_t at) const {
        return s_.first + static_cast<int>(at < s_.lines.size() ? at : s_.lines.size() - 1);
    }
    void warn(std::size_t at, std::string what) {
        level_.warn(s_.lines.empty() ? s_.heading : line_of(at), std::move(what));
    }
    // After the first fault of the header, what follows it is not worth a warning of its own.
    void warn_once(std::size_t at, std::string what) {
        if (!header_fault_) warn(at, std::move(what));
        header_fault_ = true;
    }
    bool more() const { return at_ < s_.lines.size(); }
    void skip_blank() {
        while (more() && blank(s_.lines[at_]))
            ++at_;
    }
    std::string text(std::size_t at) const { return clean_text(trim(s_.lines[at])); }

    // The next line that is not blank, when it begins (after its indent) with head; it is left
    // for what follows when it does not.
    bool expect(std::string_view head, const std::string& what, std::string_view& line) {
        skip_blank();
        if (!more()) return false;
        line = trim(s_.lines[at_]);
        if (starts_with(line, head)) return true;
        warn_once(at_, what + " expected here");
        return false;
    }
    bool number_in(std::string_view text, std::size_t at, const std::string& what, int& value) {
        if (parse_number(trim(text), value)) return true;
        warn(at, "no number in " + what);
        value = 0;
        return false;
    }

    // The two numbers of a monster's line "AR: n  KEY m" (KEY "AD:" in the roaming table, "AP:"
    // in a room); whose names the monster in the message when the line is not one.
    std::pair<int, int> ar_and(std::size_t at, std::string_view key, const std::string& whose,
                               const std::string& second) {
        std::string_view values = trim(s_.lines[at]);
        std::size_t found = values.find(key);
        if (!starts_with(values, frame::AR) || found == std::string_view::npos) {
            warn(at, whose + " \"AR:\" and \"" + std::string(key) + "\" expected here");
            return {0, 0};
        }
        std::pair<int, int> numbers;
        number_in(values.substr(frame::AR.size(), found - frame::AR.size()), at, "the AR value",
                  numbers.first);
        number_in(values.substr(found + key.size()), at, second, numbers.second);
        return numbers;
    }

    void read_header() {
        bool whole = true;
        std::string_view line;
        if (trim(s_.lines[at_]) == frame::HEADER_RULE) {
            ++at_;
        } else {
            warn_once(at_, "no module header after the map (a line of 56 \"=\")");
            whole = false;
        }
        if (expect(frame::LEVEL, "the header's \"LEVEL\" line", line)) {
            whole = number_in(line.substr(frame::LEVEL.size()), at_, "the \"LEVEL\" line",
                              level_.dungeon_level) &&
                    whole;
            std::size_t indent = s_.lines[at_].find_first_not_of(' ');
            level_.form = indent == frame::LEVEL_INDENT_PAPER ? Form::printer : Form::disk;
            ++at_;
        } else {
            whole = false;
        }
        if (expect(frame::CHARACTERS, "the header's character level", line)) {
            std::string_view tail = frame::OR_HIGHER;
            if (line.size() < tail.size() || line.substr(line.size() - tail.size()) != tail) {
                warn_once(at_, "the character level's line does not end in \"or higher\"");
                whole = false;
            } else {
                line.remove_suffix(tail.size());
                whole = number_in(line.substr(frame::CHARACTERS.size()), at_,
                                  "the character level's line", level_.character_level) &&
                        whole;
            }
            ++at_;
            read_note();
        } else {
            whole = false;
        }
        level_.header = whole;
        header_read_ = true;
    }

    // The note runs to the first blank line; each form wraps it its own way.
    void read_note() {
        skip_blank();
        std::string note;
        for (; more() && !blank(s_.lines[at_]) &&
               !starts_with(trim(s_.lines[at_]), frame::ROAMING_TABLE);
             ++at_) {
            if (!note.empty()) note += ' ';
            note += clean_text(trim(s_.lines[at_]));
        }
        level_.note.clear();
        for (char ch : note)
            if (ch != ' ' || level_.note.empty() || level_.note.back() != ' ') level_.note += ch;
    }

    void read_roaming() {
        std::string_view line;
        if (!expect(frame::ROAMING_TABLE, "the roaming monster table", line)) return;
        roaming_seen_ = true;
        ++at_;
        for (int entry = 1; entry <= ROAMING_ENTRIES && more(); ++entry) {
            std::string head = std::to_string(entry) + std::string(frame::ROAMING_AFTER_NUMBER);
            if (!starts_with(s_.lines[at_], head)) break;
            Roamer roamer;
            roamer.name = clean_text(trim(std::string_view(s_.lines[at_]).substr(head.size())));
            if (at_ + 1 < s_.lines.size())
                std::tie(roamer.ar, roamer.hit_dice) =
                    ar_and(at_ + 1, frame::HIT_DICE, "a roaming monster's", "the hit dice");
            level_.roaming.push_back(std::move(roamer));
            at_ += 2;
        }
        if (at_ > s_.lines.size()) at_ = s_.lines.size();
        if (level_.roaming.empty()) warn(at_, "the roaming monster table has no entry");
    }

    // The file ended before the first room: in the header, in the roaming monsters, or after.
    void note_cut_in_opening() {
        if (!header_read_ || !level_.header)
            level_.incomplete = "The module is cut short: the file ends in its header.";
        else if (!roaming_seen_ || level_.roaming.size() < ROAMING_ENTRIES)
            level_.incomplete =
                "The module is cut short: the file ends in the roaming monster table.";
    }

    void read_monsters(std::size_t at, std::size_t end, Room& room) {
        int count = 0;
        number_in(trim(s_.lines[at]).substr(frame::MONSTER_COUNT.size()), at,
                  "the count of monsters", count);
        std::size_t count_line = at;
        for (++at; at < end && starts_with(trim(s_.lines[at]), frame::MONSTER); at += 2) {
            Monster monster;
            monster.name = clean_text(trim(trim(s_.lines[at]).substr(frame::MONSTER.size())));
            if (at + 1 < end)
                std::tie(monster.ar, monster.hit_points) =
                    ar_and(at + 1, frame::HIT_POINTS, "a monster's", "the hit points");
            else
                warn(at, "a monster's \"AR:\" and \"AP:\" line is missing");
            room.monsters.push_back(std::move(monster));
        }
        if (at > end) at = end;
        if (static_cast<int>(room.monsters.size()) != count)
            warn(count_line, "room " + std::to_string(room.number) + " lists " +
                                 std::to_string(room.monsters.size()) +
                                 " monsters where its count says " + std::to_string(count));
        if (at < end && trim(s_.lines[at]) == frame::TREASURE) {
            ++at;
            if (at < end && trim(s_.lines[at]) == frame::TREASURE_LIST) ++at;
            read_treasure(at, end, room);
        }
    }

    static bool container_trap(std::string_view line) {
        return line == frame::CONTAINER_TRAP_DISK || line == frame::CONTAINER_TRAP_PAPER;
    }

    // Each heap's lines, then its container: the words that complete "These items are
    // contained in", up to a blank line or the container's trap, whose lines run to the next
    // blank line.
    void read_treasure(std::size_t at, std::size_t end, Room& room) {
        Treasure heap;
        while (at < end) {
            std::string_view line = trim(s_.lines[at]);
            if (line.empty()) {
                ++at;
                continue;
            }
            if (!starts_with(trim_right(s_.lines[at]), frame::CONTAINER)) {
                heap.items.push_back(text(at++));
                continue;
            }
            heap.container.push_back(
                clean_text(trim(std::string_view(s_.lines[at]).substr(frame::CONTAINER.size()))));
            for (++at; at < end && !blank(s_.lines[at]) && !container_trap(trim(s_.lines[at]));
                 ++at)
                heap.container.push_back(text(at));
            if (at < end && container_trap(trim(s_.lines[at]))) {
                ++at;
                // On paper the trap's lines begin under a line of blanks; on disk its first
                // line follows blanks of its own, and is blank only where the entry's is.
                if (at < end && blank(s_.lines[at])) ++at;
                for (; at < end && !blank(s_.lines[at]); ++at)
                    heap.trap.push_back(text(at));
                if (heap.trap.empty()) heap.trap.push_back("");
            }
            room.treasure.push_back(std::move(heap));
            heap = Treasure{};
        }
        if (!heap.items.empty()) room.treasure.push_back(std::move(heap));
    }

    const Section& s_;
    Level& level_;
    std::size_t at_ = 0;
    bool header_read_ = false;
    bool header_fault_ = false;
    bool roaming_seen_ = false;
};

// The number of a heading "Room n" over "----" that ends section's lines, or 0.
int heading_at_end(const std::vector<std::string>& lines) {
    const std::size_t n = lines.size();
    if (n < 2 || trim_right(lines[n - 1]) != frame::ROOM_RULE) return 0;
    // After a blank line, or right under the heading before it.
    if (n >= 3 && !blank(lines[n - 3])) return 0;
    std::string_view line = trim_right(lines[n - 2]);
    int number = 0;
    if (!starts_with(line, frame::ROOM) || !parse_number(line.substr(frame::ROOM.size()), number))
        return 0;
    return number > 0 ? number : 0;
}

class ModuleReader {
  public:
    ModuleReader(LineSource& source, Level& level, Detail detail)
        : source_(source), level_(level), detail_(detail) {}

    void read() {
        section_.first = source_.number() + 1;
        std::string line;
        while (source_.next(line)) {
            section_.lines.push_back(std::move(line));
            line = std::string();
            int number = heading_at_end(section_.lines);
            if (number == 0) continue;
            section_.lines.resize(section_.lines.size() - 2);
            finish(false);
            section_ = Section{{}, source_.number() + 1, number, source_.number() - 1};
        }
        finish(true);
    }

  private:
    // Reads the section just ended; last when the file ends with it.
    void finish(bool last) {
        SectionReader reader(section_, level_);
        if (section_.number == 0) {
            if (!reader.read_opening(last)) {
                level_.header = false;
                if (last)
                    level_.incomplete = "The module is missing: the file ends after the map.";
                else
                    level_.warn(section_.first, "the module's header and roaming monster table are "
                                                "missing before its first room");
            }
            return;
        }
        const int expected = level_.rooms.empty() ? 1 : level_.rooms.back().number + 1;
        if (section_.number != expected)
            level_.warn(section_.heading, "\"Room " + std::to_string(section_.number) +
                                              "\" where room " + std::to_string(expected) +
                                              " comes next");
        if (!numbers_.insert(section_.number).second) {
            level_.warn(section_.heading, "room " + std::to_string(section_.number) +
                                              " is described twice; the second is left out");
            return;
        }
        Room room;
        room.number = section_.number;
        room.line = section_.heading;
        reader.read_room(room);
        // A large level keeps hundreds of thousands of these: without their growing room.
        for (Treasure& heap : room.treasure)
            heap.items.shrink_to_fit();
        room.treasure.shrink_to_fit();
        room.description.shrink_to_fit();
        room.contents.shrink_to_fit();
        if (detail_ == Detail::map) {
            Room shown;
            shown.number = room.number;
            shown.line = room.line;
            shown.empty = room.empty;
            shown.stairs = room.stairs;
            room = std::move(shown);
        }
        level_.rooms.push_back(std::move(room));
    }

    LineSource& source_;
    Level& level_;
    const Detail detail_;
    Section section_;
    std::set<int> numbers_; // of the rooms read
};

} // namespace

void read_module(LineSource& source, Level& level, Detail detail) {
    ModuleReader(source, level, detail).read();
    // By number, for the key and for Level::room; an edited file may have them out of order.
    std::stable_sort(level.rooms.begin(), level.rooms.end(),
                     [](const Room& a, const Room& b) { return a.number < b.number; });
}

} // namespace sheet
