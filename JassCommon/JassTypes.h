#pragma once

// The shared vocabulary: cards, colours, ranks, trump kinds, seats and teams.
// All values are plain ints; -1 means none.

#include <cstdint>

using jsCard = int;   // 0..35: colour * 9 + rank
using jsColor = int;  // 0..3
using jsRank = int;   // 0..8: six .. Ace
using jsTrump = int;  // -1, 0..9
using jsPlayer = int; // 0..3
using jsTeam = int;   // 0..1

constexpr int jsNoCard = -1;
constexpr int jsMinCard = 0;
constexpr int jsMaxCard = 35;
constexpr int jsNumCards = 36;
constexpr int jsNumHandCards = 9;
constexpr int jsNumTricksPerRound = 9;
constexpr int jsHandSlots = 12;

constexpr int jsNoColor = -1;
constexpr int jsMinColor = 0;
constexpr int jsMaxColor = 3;
constexpr int jsNumColors = 4;

constexpr int jsNoRank = -1;
constexpr int jsMinRank = 0;
constexpr int jsMaxRank = 8;
constexpr int jsNumRanks = 9;

// Ranks by name.
constexpr int jsSix = 0;
constexpr int jsSeven = 1;
constexpr int jsEight = 2;
constexpr int jsNine = 3; // the Nell when its colour is trump
constexpr int jsTen = 4;
constexpr int jsUnder = 5; // the Bauer when its colour is trump
constexpr int jsOber = 6;
constexpr int jsKing = 7;
constexpr int jsAce = 8;

constexpr int jsNoPlayer = -1;
constexpr int jsMinPlayer = 0;
constexpr int jsMaxPlayer = 3;
constexpr int jsNumPlayers = 4;

constexpr int jsNoTeam = -1;
constexpr int jsMinTeam = 0;
constexpr int jsMaxTeam = 1;
constexpr int jsNumTeams = 2;

constexpr int jsNoTrump = -1;
constexpr int jsMinTrump = 0;
constexpr int jsTrumpTopDown = 4;
constexpr int jsTrumpBottomUp = 5;
constexpr int jsTrumpSlalomTop = 6;
constexpr int jsTrumpSlalomBottom = 7;
constexpr int jsTrumpGustiTop = 8;
constexpr int jsTrumpGustiBottom = 9;
constexpr int jsMaxTrumpPlus = 9;
constexpr int jsNumTrumpKinds = 10;

constexpr int jsMaxRounds = 100;
constexpr int jsCardPointsPerRound = 152; // the card points of the 36 cards, any trump kind
constexpr int jsLastTrickBonus = 5;       // the usual bonus of the last trick
constexpr int jsPointsPerRound = jsCardPointsPerRound + jsLastTrickBonus; // 157
constexpr int jsSidiMaxBid = 257; // the highest Sidi bid: a match

constexpr jsColor jsColorOf(jsCard c) {
    return c < 0 ? jsNoColor : c / 9;
}
constexpr jsRank jsRankOf(jsCard c) {
    return c < 0 ? jsNoRank : c % 9;
}
constexpr jsCard jsCardOf(jsColor color, jsRank rank) {
    return color * 9 + rank;
}
constexpr bool jsIsCard(int c) {
    return c >= jsMinCard && c <= jsMaxCard;
}
constexpr bool jsIsPlayer(int p) {
    return p >= jsMinPlayer && p <= jsMaxPlayer;
}
constexpr bool jsIsColorTrump(int t) {
    return t >= 0 && t <= jsMaxColor;
}
constexpr jsPlayer jsNextPlayer(jsPlayer p) {
    return p < 0 ? jsNoPlayer : (p + 1) % 4;
}
constexpr jsPlayer jsPartnerOf(jsPlayer p) {
    return p < 0 ? jsNoPlayer : (p + 2) % 4;
}
constexpr jsTeam jsTeamOf(jsPlayer p) {
    return p < 0 ? jsNoTeam : p % 2;
}

// low <= value <= high.
constexpr bool inRange(int64_t value, int64_t low, int64_t high) {
    return value >= low && value <= high;
}

// The game types the program plays: Schieber, Differenzler, Coiffeur, Molotow.
constexpr int numGameTypes = 4;
