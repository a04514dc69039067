#pragma once

#include "CardList.h"
#include "JassTypes.h"

#include <cstdint>

struct Conventions;
struct StoreEntry;
struct StrongRound;
struct jsRules;
class jsRound;

// A trump decision and what it was valued from; a choice leaves the fields it does not fill.
struct TrumpAnswer {
    int trump = jsNoTrump; // the kind 0..9; -1 to shift, or with a Sidi pass or double
    int variant = -1;      // the Coiffeur variant, -1 outside Coiffeur
    int points = -1;       // the Sidi call: a contract 40..257, 997 pass, 998 double
    // The truncated mean of each kind's statistics entry, for the kinds valued.
    int means[jsNumTrumpKinds] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The trump decision of a Schieber, Coiffeur or Sidi computer seat, valued from the hand
// statistics. Keeps no state between decisions.
class Trumper {
public:
    // fillTables: selectTrump returns the allowed kind with the fewest samples instead (a mode
    // for filling the statistics tables; false for every seat that plays).
    explicit Trumper(bool fillTables = false);
    virtual ~Trumper();

    // The kind 0..9 to name, or -1 to shift. hand: the nine dealt cards, natural numbering;
    // seed is read, never advanced; answer may be null.
    virtual int selectTrump(const StrongRound& round, const CardList& hand,
                            const Conventions& conventions, const StrongSuits& weis, uint64_t seed,
                            bool explore, TrumpAnswer* answer) const;

    // Coiffeur: outTrump 0..9 and outVariant 0..9, or both -1 to pass the choice on. team is
    // the seat's team; seed is not read; answer may be null.
    void selectCoiffeurTrump(int& outTrump, int& outVariant, const StrongRound& round,
                             const CardList& hand, const Conventions& conventions, uint64_t seed,
                             jsTeam team, TrumpAnswer* answer) const;

    // Sidi bid of the seat in the current round record: the kind (-1 none), the variant
    // (always -1) and the call in points.
    TrumpAnswer selectSidiTrump(jsPlayer seat, const jsRound& round, const jsRules& rules) const;

    // The statistics entry of the hand (natural numbering) for trump kind 0..9.
    static const StoreEntry* getEntry(const CardList& hand, int kind, bool shifted);

private:
    bool fillTables;
};
