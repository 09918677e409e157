// SPDX-License-Identifier: MIT
// The shipped tables and every theme beside them, read with the program's own reader: each
// table holds enough entries of its family, lines that print within a line of paper where the
// module puts them, and texts that read right beside whatever else a room gets.
#include "platform/table_path.hpp"
#include "support/sandbox.hpp"
#include "tables/table_checks.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using table_checks::averages;
using table_checks::check_own_tables;
using table_checks::check_set;
using table_checks::check_theme;
using table_checks::joined;
using table_checks::monster_table;
using table_checks::MonsterLevel;

// Runs the table checks on the shipped set and its themes, then turns them on spoiled tables to
// show that each rule really reports. The sound data must give no problem at all. The spoiled data
// comes from lists of cases, each pairing an edit with a piece or pattern of the expected report.
// Single shipped tables are damaged as copies in the working directory, which the lookup reads
// first; theme faults are laid out in scratch folders handed to the theme checks. The edits search
// for exact shipped wording, so rewording a table can mean updating its case here.
const fs::path SHIPPED = VORLANTIC_SHIPPED_TABLES;

class ShippedTables : public testing_support::Sandbox {
  protected:
    // The sandbox is set up first and the shipped folder added after it. The scratch working
    // directory still comes first in the search, which is what lets a test put its own copy in
    // front of a shipped table.
    void SetUp() override {
        Sandbox::SetUp();
        platform::set_table_dirs({SHIPPED.string()});
    }
};

// Each folder of tables/themes is a theme; there may be none.
TEST_F(ShippedTables, TheSetAndEveryThemeReadCleanly) {
    std::vector<std::string> problems;
    // The set is checked before any theme because check_theme leaves the lookup pointed at the
    // theme it was given. A reader that throws on a broken table shows up as a failure here.
    ASSERT_NO_THROW(problems = check_set());
    EXPECT_EQ(joined(problems), "");
    // With an error code a missing themes folder gives an empty loop instead of an exception, so a
    // set without themes passes.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(SHIPPED / "themes", error)) {
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_TRUE(entry.is_directory()) << "a theme is a folder of tables";
        ASSERT_NO_THROW(problems = check_theme(entry.path(), SHIPPED));
        EXPECT_EQ(joined(problems), "");
    }
}

// Deeper tables must be deadlier and their monsters come in smaller bands.
TEST_F(ShippedTables, MonstersGrowStrongerAndFewerLevelByLevel) {
    // Level 1 has no level above it to compare with, so it only seeds the comparison.
    MonsterLevel before = averages("level1.tbl");
    for (int level = 2; level <= 10; ++level) {
        const std::string file = monster_table(level);
        SCOPED_TRACE(file);
        const MonsterLevel now = averages(file);
        // Hit dice must rise strictly while the number met may stay level: two neighbours both
        // averaging 2 met pass, two both averaging 4 hit dice do not.
        EXPECT_GT(now.hit_dice, before.hit_dice);
        EXPECT_LE(now.met, before.met);
        before = now;
    }
}

// One way to spoil a shipped table, together with what the check of the whole set must then say.
struct Breakage {
    const char* what;
    const char* file;
    // Edits the text of the table in place; the caller writes the result to the scratch folder.
    std::function<void(std::string&)> damage;
    const char* problem; // a piece of the problem the check must report; "" for none
};

// Changes the first match only. A missing text fails the test, so an edit cannot quietly do
// nothing after the shipped wording has changed. The assertion leaves just this helper: the
// calling loop goes on with the text as it was.
void replace_once(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Replaces the whole line that starts with start.
void replace_line(std::string& text, const std::string& start, const std::string& to) {
    // The leading line end ties the match to the start of a line, which also means the very first
    // line of a file cannot be found this way.
    const std::size_t at = text.find("\n" + start);
    ASSERT_NE(at, std::string::npos) << start;
    // The search starts past the line end matched above. Both line ends stay, so an empty
    // replacement leaves an empty line. On a last line without a line end the count runs past the
    // text and replace stops at its end.
    const std::size_t end = text.find('\n', at + 1);
    text.replace(at + 1, end - at - 1, to);
}

// Adds entries of a block table before its closing separator.
void add_blocks(std::string& text, const std::string& blocks) {
    // The separator before the end marker closes the last entry, so new text goes after it and
    // gets a closing separator of its own. The blocks must end with a line end, and several
    // entries need "*" lines between them.
    replace_once(text, "*\n@\n", "*\n" + blocks + "*\n@\n");
}

// The first row changes nothing and must give no problem, which shows that merely reading a copy
// from the working directory is harmless and that the reports of the other rows come from their
// edits. Expected texts are pieces of the report, so a row still passes if its edit raises further
// problems.
std::vector<Breakage> breakages() {
    return {
        {"unchanged copy", "trap.tbl", [](std::string&) {}, ""},
        {"a long room name", "rmname.tbl",
         [](std::string& t) {
             // The name grows to 10 + 70 = 80 characters, past the 72 of a full line.
             replace_once(t, "Guard room\n", "Guard room" + std::string(70, 'x') + "\n");
         },
         "longer than 72 characters"},
        {"a tab", "descrpt.tbl",
         [](std::string& t) { replace_once(t, "The air is damp", "The air\tis damp"); },
         "not plain ASCII"},
        {"an accented letter", "contents.tbl",
         [](std::string& t) {
             // The two escapes are the UTF-8 bytes of an accented e. The literal is split after
             // them because a hex escape takes every hex digit that follows, and the "a" of "ar"
             // would be read as part of it.
             replace_once(t, "a broken spear\n",
                          "a broken sp\xc3\xa9"
                          "ar\n");
         },
         "not plain ASCII"},
        {"DOS line ends", "contrap.tbl",
         [](std::string& t) {
             // Every line end gains a carriage return, the only change to the text, so that
             // character alone must be enough for the report.
             std::string dos;
             for (char c : t)
                 dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
             t = dos;
         },
         "not plain ASCII"},
        {"a room name twice", "rmname.tbl",
         [](std::string& t) { replace_once(t, "\n@\n", "\nGuard room\n@\n"); }, "duplicate"},
        {"a room name twice in other capitals", "rmname.tbl",
         [](std::string& t) { replace_once(t, "\n@\n", "\nguard Room\n@\n"); }, "duplicate"},
        {"a magic line too wide for its indent", "magic2.tbl",
         [](std::string& t) {
             // 9 + 60 = 69 characters would fit a bare line of 72 but not the 67 left for this
             // table.
             replace_once(t, "Dagger +1\n", "Dagger +1" + std::string(60, '!') + "\n");
         },
         "longer than 67 characters"},
        {"hit dice 0", "level1.tbl",
         [](std::string& t) {
             // A monster takes four lines: name, AR, hit dice and number met. Here the third line
             // drops from 1 to 0.
             replace_once(t, "Giant sewer rat\n12\n1\n", "Giant sewer rat\n12\n0\n");
         },
         "hit dice 0"},
        {"an AR far out of range", "level10.tbl",
         [](std::string& t) { replace_once(t, "Ancient dragon\n25\n", "Ancient dragon\n99\n"); },
         "AR 99"},
        {"nobody met", "level5.tbl",
         [](std::string& t) {
             // The hit dice of 6 stay and only the fourth line, the number met, becomes 0.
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
        {"a monster in two tables", "level7.tbl",
         [](std::string& t) { replace_once(t, "\n@\n", "\nCave troll\n17\n9\n1\n@\n"); },
         "level7.tbl \"Cave troll\": also in level5.tbl"},
        {"a leader met in a band", "level2.tbl",
         [](std::string& t) {
             // Only the number met goes from 1 to 3. That is a fair number for other monsters, so
             // the report must come from the name being a leader's.
             replace_once(t, "Bandit captain\n15\n3\n1\n", "Bandit captain\n15\n3\n3\n");
         },
         "a leader met 3 together"},
        {"a beast too big for a room", "level10.tbl",
         [](std::string& t) { replace_once(t, "Leviathan spawn\n", "Leviathan\n"); },
         "too big for a dungeon room"},
        {"a shallow table as deadly as the next", "level2.tbl",
         [](std::string& t) {
             // A single monster of 60 hit dice lifts the average of level 2 over that of level 3.
             // The fault is reported against the deeper table of the pair, so the expected text
             // names level3.tbl although level2.tbl was edited.
             replace_once(t, "Hobgoblin soldier\n15\n2\n", "Hobgoblin soldier\n15\n60\n");
         },
         "level3.tbl: average hit dice"},
        {"a deeper table met in bigger bands", "level8.tbl",
         [](std::string& t) { replace_once(t, "Vampire\n20\n10\n1\n", "Vampire\n20\n10\n9\n"); },
         "level8.tbl: average number met"},
        {"a name that is not ours", "level1.tbl",
         [](std::string& t) { replace_once(t, "Fen mosquito\n", "Bloodfly\n"); },
         "\"bloodfly\" is not a name of ours"},
        {"a publisher's place", "rmname.tbl",
         [](std::string& t) {
             replace_once(t, "Tomb of the Salt Widow\n", "Tomb of the Nameless King\n");
         },
         "\"nameless king\" is not a name of ours"},
        {"a publisher's item", "magic4.tbl",
         [](std::string& t) { replace_once(t, "Wall-walker's plate", "Ghostwalk plate"); },
         "\"ghostwalk\" is not a name of ours"},
        {"an American spelling", "magic3.tbl",
         [](std::string& t) { replace_once(t, "wolfsbane", "wolfbane"); },
         "\"wolfbane\" is American spelling: write \"wolfsbane\""},
        {"an American spelling in a monster's name", "level3.tbl",
         [](std::string& t) { replace_once(t, "Armoured skeleton\n", "Armored skeleton\n"); },
         "\"armored\" is American spelling"},
        {"dice with a capital D", "trap.tbl",
         [](std::string& t) { replace_once(t, "(2d8)", "(2D8)"); },
         "dice \"2D8\" not written like 1d6"},
        {"dice without a count", "trap.tbl",
         [](std::string& t) { replace_once(t, "falls for 1d6", "falls for d6"); },
         "dice \"d6\" not written like 1d6"},
        {"a description saying the room is bare", "descrpt.tbl",
         [](std::string& t) {
             // What a room holds is settled by other tables, so a description that calls it bare
             // could contradict the monster or container printed beside it.
             replace_once(t, "The oil in them is fresh.\n", "The room itself is bare.\n");
         },
         "says who or what is, or is not, in the room: \"is bare\""},
        {"a description saying no one is here", "descrpt.tbl",
         [](std::string& t) {
             // Written with a hyphen but reported as "no one", so the hyphenated spelling must be
             // caught as well.
             replace_once(t, "The oil in them is fresh.\n", "The oil is fresh. No-one is here.\n");
         },
         "says who or what is, or is not, in the room: \"no one\""},
        {"a description bringing stairs", "descrpt.tbl",
         [](std::string& t) { replace_once(t, "onto a growing heap.", "onto the stairs."); },
         "mentions \"stairs\""},
        {"descriptions that all open alike", "descrpt.tbl",
         [](std::string& t) {
             // Nine entries opening alike are more than one in 20 as long as the table holds fewer
             // than 180. The number in the second line keeps the entries from being equal to one
             // another.
             std::string blocks;
             for (int n = 1; n <= 9; ++n)
                 blocks += "*\nThe room is cold.\nIt is colder than " + std::to_string(n) +
                           " rooms ago.\n";
             add_blocks(t, blocks);
         },
         "entries open with \"the room\", more than one in 20"},
        {"a trap firing on a prop nobody put there", "trap.tbl",
         [](std::string& t) {
             // The shipped trap brings its own rug before using it. The edited one takes a rug for
             // granted, though nothing else in the room need have supplied it.
             replace_once(t, "A threadbare rug lies in the middle of the floor. Lifting it puffs\n",
                          "Lifting the rug in the middle of the floor puffs\n");
         },
         "fires on \"the rug\""},
        {"a trap near stairs", "trap.tbl",
         [](std::string& t) { add_blocks(t, "Grease is smeared on the stair (1d4).\n"); },
         "mentions \"stair\""},
        {"a container trap that needs a lock", "contrap.tbl",
         [](std::string& t) {
             // Container traps are matched with any container, so the wording must suit one with
             // no lock; the two rows that follow do the same for contents other than coins and for
             // things that are not opened.
             replace_once(t, "A needle hidden among the items is smeared with sleepwort.\n",
                          "A needle in the lock is smeared with sleepwort.\n");
         },
         "\"lock\" does not fit every container"},
        {"a container trap for coins only", "contrap.tbl",
         [](std::string& t) {
             replace_once(t, "The items are coated in a contact poison.\n",
                          "The coins are coated in a contact poison.\n");
         },
         "\"coins\" does not fit every container"},
        {"a container trap opened like a chest", "contrap.tbl",
         [](std::string& t) {
             replace_once(t, "Whoever touches it sleeps", "Whoever opens it sleeps");
         },
         "\"opens\" does not fit every container"},
        {"the last trap left open", "trap.tbl",
         [](std::string& t) { replace_once(t, "*\n@\n", "@\n"); }, "not closed"},
        {"a description of more than five lines", "descrpt.tbl",
         [](std::string& t) {
             // Four added lines take even an entry of the least length, two lines, to six, over
             // the limit of five.
             replace_once(t, "*\nThe air", "*\nOne.\nTwo.\nThree.\nFour.\nThe air");
         },
         "lines, not 2 to 5"},
        {"a container that no longer fits its sentence", "containr.tbl",
         [](std::string& t) {
             // The first line grows from 43 characters, exactly the limit, to 65.
             replace_once(t, "a rotting oak chest bound with rusted iron.\n",
                          "a rotting oak chest bound with rusted iron and old black leather.\n");
         },
         "first line longer than 43"},
        {"a container line one character too long", "containr.tbl",
         [](std::string& t) {
             // The added comma makes 44 characters where 43 are allowed, so this row pins the
             // limit to the character; the shipped line itself sits right on it.
             replace_once(t, "a rotting oak chest bound with rusted iron.\n",
                          "a rotting oak chest, bound with rusted iron.\n");
         },
         "first line longer than 43"},
        {"a container starting a new sentence", "containr.tbl",
         [](std::string& t) { replace_once(t, "*\na rotting", "*\nA rotting"); }, "lower case"},
        {"an empty line in a container", "containr.tbl",
         [](std::string& t) { replace_once(t, "*\na rotting", "*\n\na rotting"); }, "empty line"},
        {"no end marker", "contents.tbl", [](std::string& t) { t.erase(t.find("\n@\n") + 1); },
         "no end marker"},
        {"too few magic items", "magic4.tbl",
         [](std::string& t) {
             // After ten rounds the position is just past the tenth line end. An entry of this
             // table is one line, so ten entries are kept and a new end marker closes them.
             std::size_t at = 0;
             for (int line = 0; line < 10; ++line)
                 at = t.find('\n', at) + 1;
             t = t.substr(0, at) + "@\n";
         },
         "10 entries, fewer than 40"},
        {"too few low-level magic items", "magic1.tbl",
         [](std::string& t) {
             // Cut to one entry below the least count of 100, which would show a limit that is off
             // by one.
             std::size_t at = 0;
             for (int line = 0; line < 99; ++line)
                 at = t.find('\n', at) + 1;
             t = t.substr(0, at) + "@\n";
         },
         "99 entries, fewer than 100"},
        {"a monster without its gloss", "level4.tbl",
         [](std::string& t) { replace_line(t, "Gargoyle: ", ""); },
         "level4.tbl entry 1 \"Gargoyle\": no gloss"},
        {"a gloss under a name the table does not use", "level4.tbl",
         [](std::string& t) { replace_once(t, "\nOgre: ", "\nOgres: "); },
         "gloss \"Ogres\": glosses no monster of the table"},
        {"a gloss that only says what the monster is", "level4.tbl",
         [](std::string& t) { replace_line(t, "Ogre: ", "Ogre: a big brute"); },
         "gloss \"Ogre\": not in three parts"},
        {"a monster glossed twice", "level4.tbl",
         [](std::string& t) { t += "Ogre: a brute, clubs, wants meat\n"; },
         "gloss \"Ogre\": a second gloss"},
        {"a gloss in American spelling", "level4.tbl",
         [](std::string& t) {
             // The gloss keeps its three parts, set off by commas, so the spelling is what must be
             // reported and not the shape.
             replace_line(t, "Ogre: ", "Ogre: a brute in armor, clubs, wants meat");
         },
         "gloss \"Ogre\": \"armor\" is American spelling"},
        {"another game's rules text in an item", "magic3.tbl",
         [](std::string& t) {
             // The match is the end of the last entry plus the end marker, so the new line becomes
             // the last entry of the table.
             replace_once(t, "\n@\n", "\nWand of frost (a cone of cold, 6d6)\n@\n");
         },
         "\"cone of cold\" is another game's rules text"},
        {"another game's warning on a wall", "descrpt.tbl",
         [](std::string& t) {
             // The text is in capitals and the report in small letters: the forbidden phrases must
             // be found whatever their capitals.
             replace_once(t, "The oil in them is fresh.\n", "A word is chalked: DO NOT ANSWER.\n");
         },
         "\"do not answer\" is another game's rules text"},
        {"a room name that promises stairs", "rmname.tbl",
         [](std::string& t) { replace_once(t, "\n@\n", "\nKneeling stair\n@\n"); },
         "mentions \"stair\""},
        {"a description that says no one has come", "descrpt.tbl",
         [](std::string& t) {
             // Dust itself may be described, but calling it untouched says that nobody has been
             // here, which a monster in the same room would belie.
             replace_once(t, "The oil in them is fresh.\n", "The dust is untouched.\n");
         },
         "says who or what is, or is not, in the room: \"untouched\""},
        {"a description that brings tracks", "descrpt.tbl",
         [](std::string& t) {
             replace_once(t, "The oil in them is fresh.\n", "Small tracks cross the dust.\n");
         },
         "says who or what is, or is not, in the room: \"tracks\""},
        {"too few monsters", "level9.tbl",
         [](std::string& t) { t = "Adult dragon\n22\n14\n1\n@\n"; }, "1 entries, fewer than 30"},
    };
}

// A damaged copy in the working directory is read in place of the shipped file, and the
// check of the set must catch the damage.
TEST_F(ShippedTables, DamagedCopiesAreCaught) {
    for (const Breakage& breakage : breakages()) {
        SCOPED_TRACE(breakage.what);
        // Read from the shipped folder by its full path, so each case starts from the sound text
        // and not from an earlier copy.
        std::string text = testing_support::read_file(SHIPPED / breakage.file);
        ASSERT_FALSE(text.empty());
        breakage.damage(text);
        testing_support::write_file(dir / breakage.file, text);
        // Getting the bare name back proves that the damaged copy hides the shipped file. Without
        // this a case could fail, or the unchanged copy pass, on the wrong file.
        ASSERT_EQ(platform::find_table(breakage.file), breakage.file);
        // The whole set is checked, not just the damaged table, because some faults only show
        // against another table, such as a monster listed in two of them.
        const std::string problems = joined(check_set());
        // An empty text is found in any string, so the sound case needs its own test that there is
        // no report at all.
        if (*breakage.problem == '\0')
            EXPECT_EQ(problems, "");
        else
            EXPECT_NE(problems.find(breakage.problem), std::string::npos) << problems;
        // Left in place, the copy would hide the shipped file in the cases that follow and mix its
        // faults with theirs.
        fs::remove(dir / breakage.file);
    }
}

// A theme built from nothing in an empty folder. Unlike the pieces of text in Breakage, the
// problem here is a regular expression, since some reports carry averages that depend on the
// shipped tables.
struct ThemeCase {
    const char* what;
    std::function<void(const fs::path&)> lay_out;
    const char* problem; // a pattern of the problem the check must report; "" for none
};

// Goes straight to the shipped folder instead of through the lookup, so the result does not depend
// on the theme that an earlier check_theme left in force.
std::string shipped(const std::string& file) {
    return testing_support::read_file(SHIPPED / file);
}

// The shipped monster table with every number met replaced.
std::string met_by(const std::string& file, int met) {
    const std::string text = shipped(file);
    // This is the line end of the last monster line. Everything after it, the end marker and
    // whatever follows, is carried over unchanged.
    const std::size_t end = text.find("\n@\n");
    std::string out;
    std::size_t start = 0;
    // Lines are counted from 1, so every fourth is a number met. With met 1, the lines Ghoul, 14,
    // 2, 6 become Ghoul, 14, 2, 1. The last line starts before end and the next start is end + 1,
    // which stops the loop at the marker.
    for (int line = 1; start <= end; ++line) {
        const std::size_t stop = text.find('\n', start);
        out += (line % 4 == 0 ? std::to_string(met) : text.substr(start, stop - start)) + "\n";
        start = stop + 1;
    }
    return out + text.substr(end + 1);
}

void put(const fs::path& theme, const std::string& file, const std::string& text) {
    testing_support::write_file(theme / file, text);
}

// The cases that expect nothing show that a theme may carry only some tables, or none, since the
// rest come from the shipped set. The others each break one rule for themes. An unescaped dot in a
// pattern also matches a real dot.
std::vector<ThemeCase> theme_cases() {
    return {
        {"three shipped tables",
         [](const fs::path& theme) {
             for (const char* file : {"level3.tbl", "trap.tbl", "rmname.tbl"})
                 put(theme, file, shipped(file));
         },
         ""},
        {"the shallowest and deepest monsters as shipped",
         [](const fs::path& theme) {
             // The two ends of the range have a neighbour on one side only, so their bands must
             // still let the shipped tables through.
             put(theme, "level1.tbl", shipped("level1.tbl"));
             put(theme, "level10.tbl", shipped("level10.tbl"));
         },
         ""},
        {"no table at all", [](const fs::path&) {}, ""},
        {"a file of no known name",
         [](const fs::path& theme) { put(theme, "traps.tbl", shipped("trap.tbl")); },
         "/traps.tbl: not a table of the set"},
        {"a line that says what the theme is",
         [](const fs::path& theme) { put(theme, "about.txt", "a crypt of the old dead\n"); }, ""},
        {"an about line too long for the help",
         [](const fs::path& theme) { put(theme, "about.txt", std::string(61, 'a') + "\n"); },
         "/about.txt: empty, or longer than 60"},
        {"an about file of two lines",
         [](const fs::path& theme) { put(theme, "about.txt", "a crypt\nof the dead\n"); },
         "/about.txt: not one line with its line end"},
        {"a folder among the tables",
         [](const fs::path& theme) { fs::create_directories(theme / "level1.tbl"); },
         "/level1.tbl: not a table of the set"},
        {"too few room names",
         [](const fs::path& theme) {
             // Three sound names with a proper end marker, so only the least count of 150 is
             // broken.
             put(theme, "rmname.tbl", "Crypt\nOssuary\nCharnel pit\n@\n");
         },
         "/rmname.tbl: 3 entries, fewer than 150"},
        {"a description that empties the room",
         [](const fs::path& theme) {
             std::string text = shipped("descrpt.tbl");
             replace_once(text, "The oil in them is fresh.\n", "The room is empty.\n");
             put(theme, "descrpt.tbl", text);
         },
         "is, or is not, in the room: \"empty\""},
        {"a third level as deadly as a sixth",
         [](const fs::path& theme) { put(theme, "level3.tbl", shipped("level6.tbl")); },
         "/level3\\.tbl: average hit dice [0-9.]+ outside the shipped band [0-9.]+ to"},
        {"a fifth level met in bands",
         [](const fs::path& theme) { put(theme, "level5.tbl", met_by("level5.tbl", 6)); },
         "/level5\\.tbl: average number met 6\\.00 outside the shipped band [0-9.]+ to"},
        {"a first level of lone monsters",
         [](const fs::path& theme) { put(theme, "level1.tbl", met_by("level1.tbl", 1)); },
         "/level1\\.tbl: average number met 1\\.00 outside the shipped band [0-9.]+ and up"},
        {"two levels swapped, each inside its band",
         [](const fs::path& theme) {
             // Each table moves by one level and so stays inside the band, which reaches one level
             // either side. Only the comparison of the theme's own levels can notice that level 4
             // is now weaker than level 3.
             put(theme, "level3.tbl", shipped("level4.tbl"));
             put(theme, "level4.tbl", shipped("level3.tbl"));
         },
         "/level4\\.tbl: average hit dice [0-9.]+, not above the [0-9.]+ of level3\\.tbl"},
        {"one monster in two of the theme's tables",
         [](const fs::path& theme) {
             // The Ghoul already stands in the shipped level 3 table. Copying that table in as
             // well makes both entries the theme's own, and the deeper table is the one named in
             // the report.
             std::string text = shipped("level2.tbl");
             replace_once(text, "\n@\n", "\nGhoul\n14\n2\n6\n@\n");
             put(theme, "level2.tbl", text);
             put(theme, "level3.tbl", shipped("level3.tbl"));
         },
         "/level3.tbl \"Ghoul\": also in level2.tbl"},
    };
}

// Small themes laid out in the scratch folder: a sound theme passes, and each fault is caught.
TEST_F(ShippedTables, ThemesAreCheckedLikeTheShippedSet) {
    int number = 0;
    for (const ThemeCase& c : theme_cases()) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh numbered folder, theme1, theme2 and so on, so files laid out for
        // one cannot reach the next.
        const fs::path theme = dir / "themes" / ("theme" + std::to_string(++number));
        fs::create_directories(theme);
        c.lay_out(theme);
        std::string problems;
        // No reset is needed between cases, because check_theme points the lookup at the folder it
        // is given.
        ASSERT_NO_THROW(problems = joined(check_theme(theme, SHIPPED)));
        // An empty pattern matches any text, so a sound theme is held to an empty report instead.
        if (*c.problem == '\0')
            EXPECT_EQ(problems, "");
        else
            EXPECT_TRUE(std::regex_search(problems, std::regex(c.problem))) << problems;
    }
}

// A change made to a full copy of a shipped theme, with the pattern of the report it must cause.
struct OwnTablesCase {
    const char* what;
    std::function<void(const fs::path&)> change;
    const char* problem; // a piece of the problem the check must report; "" for none
};

// The first row leaves the copy whole and must pass. The others take a table away or fill it with
// shipped entries, the two ways a theme can end up played as shipped.
std::vector<OwnTablesCase> own_tables_cases() {
    return {
        {"a whole theme", [](const fs::path&) {}, ""},
        {"a theme without its containers",
         [](const fs::path& theme) { fs::remove(theme / "containr.tbl"); },
         "/containr.tbl: not in the theme, so played as shipped"},
        {"a theme without its deepest monsters",
         [](const fs::path& theme) { fs::remove(theme / "level10.tbl"); },
         "/level10.tbl: not in the theme"},
        {"a theme that copies the shipped magic",
         [](const fs::path& theme) { put(theme, "magic2.tbl", shipped("magic2.tbl")); },
         "/magic2.tbl: [0-9]+ of [0-9]+ entries as shipped"},
        {"a theme whose container traps are the shipped ones with one more",
         [](const fs::path& theme) {
             // One new entry does not make a table the theme's own: with n shipped entries, n of n
             // + 1 are still shared, far over the half that is reported. The files differ, so
             // comparing them whole would miss this.
             std::string text = shipped("contrap.tbl");
             add_blocks(text, "The items are wet.\n");
             put(theme, "contrap.tbl", text);
         },
         "/contrap.tbl: [0-9]+ of [0-9]+ entries as shipped"},
    };
}

// A theme carries every table of its own: none of them falls back to the shipped set.
TEST_F(ShippedTables, EveryThemeCarriesItsOwnTables) {
    // A missing themes folder ends as an empty list instead of an exception and is then caught by
    // the assertion on the list.
    std::error_code error;
    std::vector<fs::path> themes;
    for (const auto& entry : fs::directory_iterator(SHIPPED / "themes", error))
        themes.push_back(entry.path());
    // Here at least one theme is required, since the cases further down copy the first of the
    // list.
    ASSERT_FALSE(themes.empty());
    // Directory order is unspecified. Sorting keeps the reports in a steady order and makes the
    // copied theme the same one on every run.
    std::sort(themes.begin(), themes.end());
    for (const fs::path& theme : themes) {
        SCOPED_TRACE(theme.filename().string());
        EXPECT_EQ(joined(check_own_tables(theme, SHIPPED)), "");
    }
    // The check itself, on copies of one theme.
    int number = 0;
    for (const OwnTablesCase& c : own_tables_cases()) {
        SCOPED_TRACE(c.what);
        const fs::path copy = dir / ("theme" + std::to_string(++number));
        // Without the recursive option just the files lying directly in the theme are copied,
        // which is where its tables are. The changes then touch the copy and never the shipped
        // theme.
        fs::copy(themes.front(), copy);
        c.change(copy);
        const std::string problems = joined(check_own_tables(copy, SHIPPED));
        // The unchanged copy must give an empty report, as the empty pattern would accept
        // anything.
        if (*c.problem == '\0')
            EXPECT_EQ(problems, "");
        else
            EXPECT_TRUE(std::regex_search(problems, std::regex(c.problem))) << problems;
    }
}

} // namespace
