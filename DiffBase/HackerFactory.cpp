/*
 * Turns the bit code of a colour into small measures of its shape and fills the lookup tables the
 * brain reads. hackerCodeParts breaks a code into counts and runs; classOf, flagsOf and the two
 * misere scores judge those parts. The HackerTables constructor first copies the compiled data,
 * then derives the remaining tables for the 1024 low codes and caps part of the copied misereSkip,
 * so the copy has to come first. HackerFactory builds one such set and gives it to each brain it
 * creates.
 */
#include "HackerFactory.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "HackerJasser.h"
#include "JassAssert.h"

namespace {

// Trump six .. Under in normalised order; side colours count their Ace only.
constexpr int64_t kTrumpCallValue[jsNumRanks] = {0, 0, 0, 20, 6, 8, 22, 28, 40};
constexpr int64_t kSideAceCallValue = 11;

bool ownAt(int code, int j) {
    return ((code >> j) & 1) != 0;
}

// The first matching test decides, so the order matters. 2: no card out; 3: none own; 1: all own;
// 4: the own cards are all on top; 5: all at the bottom; 6: own runs at both ends, each at least
// as long as the others' count; 0: anything else. Code 12 (binary 1100) has three cards out with
// the highest own, which gives 4.
int classOf(int code, const HackerCodeParts& p) {
    if (code == 0) return 3;
    if (code == 1) return 2;
    if (p.mine == 0) return 3;
    if (p.top == p.n) return 1;
    if (p.top + p.others == p.n) return 4;
    if (p.bottom + p.others == p.n) return 5;
    if (p.bottom >= p.others && p.top >= p.others) return 6;
    return 0;
}

// Bit 1: the own cards can always stay below the others'; bit 2: the own cards
// lead the colour from below; bit 4: an own card low enough to duck; bit 8: one own card.
int flagsOf(int code, const HackerCodeParts& p) {
    if (code < 2) return 1;
    // z counts the others' cards so far, and m the own cards lying below the latest of them. Code
    // 5 (binary 101) keeps both conditions; code 6 (binary 110) starts with another's card and
    // loses both.
    int z = 0, ones = 0, m = 0;
    bool below = true, fromBelow = true;
    for (int j = 0; j < p.n; j++) {
        if (ownAt(code, j)) {
            if (m < z) below = false;
            if (z > 0 && m <= z) fromBelow = false;
            ones++;
        } else {
            if (ones == 0) fromBelow = false;
            z++;
            m = ones;
        }
    }
    int flags = 0;
    if (below) flags |= 1;
    if (fromBelow && p.others > 0) flags |= 2;
    if (p.mine > 0 && ((p.low == 0 && p.others > 0) || (p.low == 1 && p.others > 2) ||
                       (p.low == 2 && p.others >= 5)))
        flags |= 4;
    if (p.mine == 1) flags |= 8;
    return flags;
}

int trumpMisereScore(const HackerCodeParts& p) {
    if (p.top + p.others == p.n) return 10;
    if (2 * p.low < p.n - 1) return 500;
    return 300;
}

int sideMisereScore(const HackerCodeParts& p) {
    if (p.top == p.n) return 100;
    if (p.top + p.others == p.n) return 290 - (10 * p.mine + p.others);
    if (p.bottom > 0 && p.others == 1) return p.bottom + 1020;
    if (p.bottom > 0 && p.others == 2) return p.bottom + 1010;
    // Without an earlier match, a highest own card in the lower half scores best, then a lowest
    // own card there.
    if (2 * p.high < p.n - 1) return 990 - 10 * p.low;
    if (2 * p.low < p.n - 1) return 60 * p.half - p.high - 10 * p.mine + p.n + 608;
    return p.others - 20 * p.mine - p.low + 490;
}

} // namespace

HackerCodeParts hackerCodeParts(int code) {
    HackerCodeParts p;
    code &= hackerSideCode - 1;
    if (code < 2) return p;
    // The marker bit is the highest one set, so its position is the number of cards out: 512 gives
    // 9.
    p.n = std::bit_width(static_cast<unsigned>(code)) - 1;
    for (int j = 0; j < p.n; j++) {
        if (!ownAt(code, j)) continue;
        p.mine++;
        if (p.low < 0) p.low = j;
        p.high = j;
    }
    p.others = p.n - p.mine;
    for (int j = p.n - 1; j >= 0 && ownAt(code, j); j--) p.top++;
    if (p.others > 0)
        for (int j = 0; j < p.n && ownAt(code, j); j++) p.bottom++;
    for (int j = 0; j < p.n / 2; j++)
        if (ownAt(code, j)) p.half++;
    return p;
}

HackerTables::HackerTables(const HackerData& data) {
    for (int c = 0; c < jsNumCards; c++) {
        const int rank = c % 9;
        callValue[c] = c < 9 ? kTrumpCallValue[rank] : (rank == jsAce ? kSideAceCallValue : 0);
    }

    std::copy_n(data.leadScoreA, hackerNumCodes, leadScoreA);
    std::copy_n(data.leadSkipA, hackerNumCodes, leadSkipA);
    std::copy_n(data.leadScoreB, hackerNumCodes, leadScoreB);
    std::copy_n(data.leadSkipB, hackerNumCodes, leadSkipB);
    std::copy_n(data.misereSkip, hackerNumCodes, misereSkip);
    std::copy_n(data.sideScore, 1024, sideScore);
    std::copy_n(data.codeValue, hackerNumCodes, codeValue);
    std::copy_n(data.codeLoss, hackerNumCodes, codeLoss);
    std::copy_n(data.expectedPoints, hackerNumTerns, expectedPoints[0]);
    std::copy_n(data.expectedPoints + hackerNumTerns, hackerNumTerns, expectedPoints[1]);

    for (int i = 0; i < 1024; i++) {
        const HackerCodeParts p = hackerCodeParts(i);
        // A top run as long as the others' count can draw all their cards, so every own card
        // counts as sure. Binary 1101 has one on top against one other and gives 2; binary 1100
        // has one against two and gives 1.
        codeSure[i] = static_cast<uint8_t>(i < 2 ? 0 : (p.top < p.others ? p.top : p.mine));
        codeClass[i] = static_cast<uint8_t>(classOf(i, p));
        codeFlags[i] = static_cast<uint8_t>(flagsOf(i, p));
        const bool none = i < 2 || p.mine == 0;
        misereScore[i] = none ? 0 : trumpMisereScore(p);
        misereScore[hackerSideCode + i] = none ? 0 : sideMisereScore(p);
        uint8_t& skip = misereSkip[hackerSideCode + i];
        // The skip counts own cards passed from the lowest up. Capping it at half - 1 keeps the
        // card led among the lowest n / 2; with half = 2, a skip of 2 becomes 1.
        if (p.half > 0 && skip >= p.half) skip = static_cast<uint8_t>(p.half - 1);
    }
}

HackerFactory::HackerFactory() : tables(std::make_unique<HackerTables>(hackerCompiledData)) {}

const HackerFactory& HackerFactory::getInstance() {
    static const HackerFactory instance;
    return instance;
}

std::unique_ptr<DiffJasser> HackerFactory::create() const {
    return std::make_unique<HackerJasser>(*tables);
}
