// SPDX-License-Identifier: MIT
#include "dlev/frame.hpp"
#include "sheet/read/reader.hpp"
#include "sheet/read/text.hpp"

#include <algorithm>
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

// A room's lines: [first, end) of the file, trailing blank lines dropped.
struct Span {
    std::size_t first;
    std::size_t end;
};

class ModuleReader {
  public:
    ModuleReader(const std::vector<std::string>& lines, Level& level)
        : lines_(lines), level_(level) {}

    void read(std::size_t first) {
        at_ = first;
        read_header();
        read_roaming();
        read_rooms();
    }

  private:
    [[noreturn]] void fail(std::size_t at, const std::string& what) const {
        throw ReadError(level_.file, static_cast<int>(std::min(at, lines_.size() - 1) + 1), what);
    }
    bool more() const { return at_ < lines_.size(); }
    void skip_blank() {
        while (more() && blank(lines_[at_]))
            ++at_;
    }
    // The next line that is not blank, which must begin (after its indent) with head.
    std::string_view expect(std::string_view head, const std::string& what) {
        skip_blank();
        if (!more()) fail(lines_.size(), "the module is cut short: " + what + " is missing");
        std::string_view line = trim(lines_[at_]);
        if (!starts_with(line, head)) fail(at_, what + " expected here");
        return line;
    }
    int number_in(std::string_view text, std::size_t at, const std::string& what) const {
        int value = 0;
        if (!parse_number(trim(text), value)) fail(at, "no number in " + what);
        return value;
    }

    // The two numbers of a monster's line "AR: n  KEY m" (KEY "AD:" in the roaming table, "AP:"
    // in a room); whose names the monster in the message when the line is not one.
    std::pair<int, int> ar_and(std::size_t at, std::string_view key, const std::string& whose,
                               const std::string& second) const {
        std::string_view values = trim(lines_[at]);
        std::size_t found = values.find(key);
        if (!starts_with(values, frame::AR) || found == std::string_view::npos)
            fail(at, whose + " \"AR:\" and \"" + std::string(key) + "\" expected here");
        return {number_in(values.substr(frame::AR.size(), found - frame::AR.size()), at,
                          "the AR value"),
                number_in(values.substr(found + key.size()), at, second)};
    }

    void read_header() {
        if (!more()) fail(lines_.size(), "the module text is missing after the map");
        if (lines_[at_] != frame::HEADER_RULE)
            fail(at_, "no module header after the map (a line of 56 \"=\")");
        ++at_;
        std::string_view level = expect(frame::LEVEL, "the header's \"LEVEL\" line");
        level_.dungeon_level =
            number_in(level.substr(frame::LEVEL.size()), at_, "the \"LEVEL\" line");
        std::size_t indent = lines_[at_].find_first_not_of(' ');
        level_.form = indent == frame::LEVEL_INDENT_PAPER ? Form::printer : Form::disk;
        ++at_;
        std::string_view who = expect(frame::CHARACTERS, "the header's character level");
        std::string_view tail = frame::OR_HIGHER;
        if (who.size() < tail.size() || who.substr(who.size() - tail.size()) != tail)
            fail(at_, "the character level's line does not end in \"or higher\"");
        who.remove_suffix(tail.size());
        level_.character_level =
            number_in(who.substr(frame::CHARACTERS.size()), at_, "the character level's line");
        ++at_;
        skip_blank();
        // The note runs to the first blank line; each form wraps it its own way.
        std::string note;
        for (; more() && !blank(lines_[at_]); ++at_) {
            if (!note.empty()) note += ' ';
            note += clean_text(trim(lines_[at_]));
        }
        level_.note.clear();
        for (char ch : note)
            if (ch != ' ' || level_.note.empty() || level_.note.back() != ' ') level_.note += ch;
    }

    void read_roaming() {
        expect(frame::ROAMING_TABLE, "the roaming monster table");
        ++at_;
        for (int entry = 1; entry <= ROAMING_ENTRIES && more(); ++entry) {
            std::string head = std::to_string(entry) + std::string(frame::ROAMING_AFTER_NUMBER);
            if (!starts_with(lines_[at_], head)) break;
            Roamer roamer;
            roamer.name = clean_text(trim(std::string_view(lines_[at_]).substr(head.size())));
            if (at_ + 1 >= lines_.size())
                fail(lines_.size(), "the roaming monster table is cut short");
            std::tie(roamer.ar, roamer.hit_dice) =
                ar_and(at_ + 1, frame::HIT_DICE, "a roaming monster's", "the hit dice");
            level_.roaming.push_back(roamer);
            at_ += 2;
        }
        if (level_.roaming.empty()) fail(at_, "the roaming monster table has no entry");
    }

    // A heading: a blank line, "Room n", "----".
    bool heading_at(std::size_t at, int& number) const {
        if (at + 1 >= lines_.size() || at == 0 || !blank(lines_[at - 1])) return false;
        std::string_view line = trim_right(lines_[at]);
        if (!starts_with(line, frame::ROOM) || trim_right(lines_[at + 1]) != frame::ROOM_RULE)
            return false;
        return parse_number(line.substr(frame::ROOM.size()), number);
    }

    void read_rooms() {
        std::vector<std::pair<std::size_t, int>> headings;
        for (std::size_t at = at_; at < lines_.size(); ++at) {
            int number = 0;
            if (heading_at(at, number)) {
                headings.emplace_back(at, number);
                ++at;
            } else if (headings.empty() && !blank(lines_[at])) {
                fail(at, "text after the roaming monster table where a room heading belongs");
            }
        }
        for (std::size_t n = 0; n < headings.size(); ++n) {
            auto [at, number] = headings[n];
            if (number != static_cast<int>(n + 1))
                fail(at, "\"Room " + std::to_string(number) + "\" where room " +
                             std::to_string(n + 1) + " comes next");
            Span span{at + 2, n + 1 < headings.size() ? headings[n + 1].first : lines_.size()};
            while (span.end > span.first && blank(lines_[span.end - 1]))
                --span.end;
            Room room;
            room.number = number;
            room.line = static_cast<int>(at + 1);
            read_room(span, room);
            level_.rooms.push_back(std::move(room));
        }
    }

    std::string text(std::size_t at) const { return clean_text(trim(lines_[at])); }

    void read_room(Span span, Room& room) {
        if (span.first == span.end)
            fail(span.first - 1, "room " + std::to_string(room.number) + " has no text");
        if (trim(lines_[span.first]) == frame::EMPTY_ROOM) {
            room.empty = true;
            return;
        }
        room.name = text(span.first);
        std::size_t at = span.first + 1;
        if (at < span.end && blank(lines_[at])) ++at;
        for (; at < span.end; ++at) {
            std::string_view line = trim(lines_[at]);
            if (starts_with(line, frame::MONSTER_COUNT)) {
                read_monsters(at, span, room);
                return;
            }
            if (line == frame::STAIRS) {
                room.stairs = true;
                return;
            }
            if (line == frame::TRAP) {
                room.trapped = true;
                for (++at; at < span.end; ++at)
                    room.trap.push_back(text(at));
                return;
            }
            if (starts_with(line, frame::CONTENTS)) {
                for (++at; at < span.end; ++at)
                    if (!blank(lines_[at])) room.contents.push_back(text(at));
                return;
            }
            room.description.push_back(text(at));
        }
    }

    void read_monsters(std::size_t at, Span span, Room& room) {
        int count = number_in(trim(lines_[at]).substr(frame::MONSTER_COUNT.size()), at,
                              "the count of monsters");
        std::size_t count_line = at;
        for (++at; at < span.end && starts_with(trim(lines_[at]), frame::MONSTER); at += 2) {
            Monster monster;
            monster.name = clean_text(trim(trim(lines_[at]).substr(frame::MONSTER.size())));
            if (at + 1 >= span.end) fail(at, "a monster's \"AR:\" and \"AP:\" line is missing");
            std::tie(monster.ar, monster.hit_points) =
                ar_and(at + 1, frame::HIT_POINTS, "a monster's", "the hit points");
            room.monsters.push_back(std::move(monster));
        }
        if (static_cast<int>(room.monsters.size()) != count)
            fail(count_line, "room " + std::to_string(room.number) + " lists " +
                                 std::to_string(room.monsters.size()) +
                                 " monsters where its count says " + std::to_string(count));
        if (at < span.end && trim(lines_[at]) == frame::TREASURE) {
            ++at;
            if (at < span.end && trim(lines_[at]) == frame::TREASURE_LIST) ++at;
            read_treasure(at, span, room);
        }
    }

    bool container_trap(std::string_view line) const {
        return line == frame::CONTAINER_TRAP_DISK || line == frame::CONTAINER_TRAP_PAPER;
    }

    // Each heap's lines, then its container: the words that complete "These items are
    // contained in", up to a blank line or the container's trap, whose lines run to the next
    // blank line.
    void read_treasure(std::size_t at, Span span, Room& room) {
        Treasure heap;
        while (at < span.end) {
            std::string_view line = trim(lines_[at]);
            if (line.empty()) {
                ++at;
                continue;
            }
            if (!starts_with(trim_right(lines_[at]), frame::CONTAINER)) {
                heap.items.push_back(text(at++));
                continue;
            }
            heap.container.push_back(
                clean_text(trim(std::string_view(lines_[at]).substr(frame::CONTAINER.size()))));
            for (++at; at < span.end && !blank(lines_[at]) && !container_trap(trim(lines_[at]));
                 ++at)
                heap.container.push_back(text(at));
            if (at < span.end && container_trap(trim(lines_[at]))) {
                ++at;
                // On paper the trap's lines begin under a line of blanks; on disk its first
                // line follows blanks of its own, and is blank only where the entry's is.
                if (at < span.end && blank(lines_[at])) ++at;
                for (; at < span.end && !blank(lines_[at]); ++at)
                    heap.trap.push_back(text(at));
                if (heap.trap.empty()) heap.trap.push_back("");
            }
            room.treasure.push_back(std::move(heap));
            heap = Treasure{};
        }
        if (!heap.items.empty()) room.treasure.push_back(std::move(heap));
    }

    const std::vector<std::string>& lines_;
    Level& level_;
    std::size_t at_ = 0;
};

} // namespace

void read_module(const std::vector<std::string>& lines, std::size_t first, Level& level) {
    ModuleReader(lines, level).read(first);
}

} // namespace sheet
