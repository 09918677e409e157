// SPDX-License-Identifier: MIT
#include "module/deck.hpp"

#include "platform/random.hpp"
#include "program/state.hpp"

#include <map>
#include <unordered_map>

namespace mod {
namespace {

// The cards not yet dealt are the first `left` places of an array that starts as 0, 1, 2, ...;
// a card dealt from a place is replaced by the last one still in the deck. Only the places that
// changed are kept, so a deck costs what was dealt of it, whatever the table's size.
struct Deck {
    long long entries = 0;
    long long left = 0;
    std::unordered_map<long long, long long> moved;

    long long card_at(long long place) const {
        auto found = moved.find(place);
        return found == moved.end() ? place : found->second;
    }
};

std::map<std::string, Deck> decks;

long long deal(Deck& deck, long long entries) {
    // A table that changed its size since the last pick is dealt afresh.
    if (deck.entries != entries || deck.left == 0) {
        deck.entries = entries;
        deck.left = entries;
        deck.moved.clear();
    }
    long long place = platform::roll(deck.left) - 1;
    long long card = deck.card_at(place);
    long long last = deck.left - 1;
    if (place != last) deck.moved[place] = deck.card_at(last);
    deck.moved.erase(last);
    --deck.left;
    return card + 1;
}

} // namespace

long long pick_entry(const std::string& table, long long entries) {
    if (!program::fresh || entries < 1) return platform::roll(entries);
    return deal(decks[table], entries);
}

void new_decks() {
    decks.clear();
}

} // namespace mod
