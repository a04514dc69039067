#pragma once

#include <cstdint>
#include <memory>

#include "JassTypes.h"

struct diffState;
struct diffView;

// Colour codes of the Differenzler brain, per normalised colour. The bit code
// has one bit per card still out, from the lowest rank up (1 own, 0 in another
// hand), and a marker bit above them; side colours add hackerSideCode. The
// base-3 code has digit r for rank r (2 in another hand, 1 own, 0 played);
// side colours add hackerSideTern.
constexpr int hackerNumCodes = 2048;
constexpr int hackerSideCode = 1024;
constexpr int hackerNumTerns = 39366;
constexpr int hackerSideTern = 19683;

// The shape of a bit code (lower 10 bits, at least 2): n cards out, numbered
// from the lowest; runs of own cards at the top and the bottom (bottom is 0
// when every out card is own); the lowest and highest own index (-1 without
// own cards); half: own cards among the lowest n / 2.
struct HackerCodeParts {
    int n = 0, mine = 0, others = 0, top = 0, bottom = 0, low = -1, high = -1, half = 0;
};
HackerCodeParts hackerCodeParts(int code);

// The compiled-in tables (HackerTables.cpp), by full bit code (2048 entries),
// by lower 10 bits (sideScore, 1024) or by full base-3 code (expectedPoints,
// the early half for at most 15 cards played, then the late half).
struct HackerData {
    const int16_t* leadScoreA;
    const uint8_t* leadSkipA;
    const int16_t* leadScoreB;
    const uint8_t* leadSkipB;
    const uint8_t* misereSkip;
    const int16_t* sideScore;
    const int64_t* codeValue;      // tricks the colour's own cards win, in millionths
    const int64_t* codeLoss;       // tricks they lose, in millionths
    const int64_t* expectedPoints; // [2][hackerNumTerns], points won with the colour, millionths
};
extern const HackerData hackerCompiledData;

// Everything the brain reads: the data copied in, misereSkip adjusted, and the
// tables derived from the code alone.
struct HackerTables {
    int64_t callValue[jsNumCards];
    uint8_t codeSure[1024];
    uint8_t codeClass[1024];
    uint8_t codeFlags[1024];
    int misereScore[hackerNumCodes];
    int16_t leadScoreA[hackerNumCodes];
    uint8_t leadSkipA[hackerNumCodes];
    int16_t leadScoreB[hackerNumCodes];
    uint8_t leadSkipB[hackerNumCodes];
    uint8_t misereSkip[hackerNumCodes];
    int16_t sideScore[1024];
    int64_t codeValue[hackerNumCodes];
    int64_t codeLoss[hackerNumCodes];
    int64_t expectedPoints[2][hackerNumTerns];

    explicit HackerTables(const HackerData& data);
};

// The card-play brain of a Differenzler computer seat, in normalised cards.
class DiffJasser {
public:
    virtual ~DiffJasser() = default;
    // Both stay owned by the seat; the brain keeps the pointers until the next deal.
    virtual void not_deal(const diffView* local, const diffState* global) = 0;
    virtual void not_count() = 0;
    // The view's fLegal holds the whole hand.
    virtual void get_call(int& call) = 0;
    virtual void not_call(int seat) = 0;
    // One card of the view's fLegal.
    virtual void get_card(int& card) = 0;
    // After the state has booked the card (and an own card has left the hand).
    virtual void not_card(int seat, int card) = 0;
    // Whether not_card (seat, card) would keep the brain's knowledge sound: the
    // card unplayed and one the seat may hold, and no card left without a holder.
    virtual bool fitsCard(int seat, int card) const = 0;
};

class JasserFactory {
public:
    virtual ~JasserFactory() = default;
    virtual std::unique_ptr<DiffJasser> create() const = 0;
    virtual const char* getName() const = 0;
};

// The one factory of the process; its tables are made at the first call.
class HackerFactory : public JasserFactory {
public:
    static const HackerFactory& getInstance();

    std::unique_ptr<DiffJasser> create() const override;
    const char* getName() const override { return "Hacker"; }
    const HackerTables& getTables() const { return *tables; }

private:
    HackerFactory();

    std::unique_ptr<HackerTables> tables;
};
