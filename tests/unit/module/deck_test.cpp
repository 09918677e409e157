// SPDX-License-Identifier: MIT
#include "module/deck.hpp"
#include "module/writers.hpp"
#include "module_sandbox.hpp"
#include "platform/random.hpp"
#include "program/state.hpp"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

using module_test::ModuleSandbox;

class Deck : public ModuleSandbox {
  protected:
    void SetUp() override {
        ModuleSandbox::SetUp();
        mod::new_decks();
    }

    static std::vector<long long> deal(const std::string& table, long long entries, int picks) {
        std::vector<long long> cards;
        for (int n = 0; n < picks; ++n)
            cards.push_back(mod::pick_entry(table, entries));
        return cards;
    }

    static bool whole_deck(std::vector<long long> cards, long long entries) {
        std::sort(cards.begin(), cards.end());
        std::vector<long long> all(static_cast<std::size_t>(entries));
        std::iota(all.begin(), all.end(), 1);
        return cards == all;
    }
};

// Without --fresh a pick is the roll it always was: the files of a seed stay as they were.
TEST_F(Deck, WithoutFreshAPickIsARollOfItsOwn) {
    platform::seed_random(99);
    std::vector<long long> rolls;
    for (int n = 0; n < 40; ++n)
        rolls.push_back(platform::roll(7));
    platform::seed_random(99);
    EXPECT_EQ(deal("rmname.tbl", 7, 40), rolls);
}

// Each round of as many picks as the table has entries takes every entry once, whatever the
// size; a deck dealt out is shuffled again.
TEST_F(Deck, WithFreshEveryEntryComesOnceBeforeAnyComesAgain) {
    program::fresh = true;
    for (long long entries : {1LL, 2LL, 5LL, 195LL, 40000LL}) {
        SCOPED_TRACE(entries);
        mod::new_decks();
        platform::seed_random(static_cast<std::uint32_t>(entries));
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            EXPECT_TRUE(
                whole_deck(deal("contents.tbl", entries, static_cast<int>(entries)), entries));
        }
    }
}

TEST_F(Deck, WithFreshTheSeedDealsTheSameAndEachTableHasADeckOfItsOwn) {
    program::fresh = true;
    platform::seed_random(5);
    std::vector<long long> first = deal("rmname.tbl", 20, 50);
    mod::new_decks();
    platform::seed_random(5);
    EXPECT_EQ(deal("rmname.tbl", 20, 50), first);

    // Picks from another table take nothing from this one's deck.
    mod::new_decks();
    std::vector<long long> names = deal("rmname.tbl", 6, 3);
    deal("trap.tbl", 6, 6);
    std::vector<long long> rest = deal("rmname.tbl", 6, 3);
    names.insert(names.end(), rest.begin(), rest.end());
    EXPECT_TRUE(whole_deck(names, 6));

    // A new level deals from a whole deck, and so does a table that changed its size.
    deal("trap.tbl", 6, 4);
    mod::new_decks();
    EXPECT_TRUE(whole_deck(deal("trap.tbl", 6, 6), 6));
    deal("trap.tbl", 6, 2);
    EXPECT_TRUE(whole_deck(deal("trap.tbl", 3, 3), 3));
}

// Through the room writers: a level's room names are all different while the table has names
// left.
TEST_F(Deck, WithFreshTheRoomNamesOfALevelDoNotRepeat) {
    use_fixture_tables();
    choose(module_test::Sink::disk);
    program::fresh = true;
    platform::seed_random(3);
    for (int n = 0; n < 5; ++n)
        mod::roomname();
    // A name line of the table keeps its line end, and the writer ends the line again.
    std::vector<std::string> lines = module_test::split_lines(output());
    std::erase(lines, "\r\n");
    ASSERT_EQ(lines.size(), 5u) << output();
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 5u) << output();
}

} // namespace
