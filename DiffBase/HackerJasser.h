#pragma once

#include <cstdint>

#include "HackerFactory.h"
#include "JassTypes.h"

struct diffState;
struct diffView;

// The Differenzler brain: it keeps which seat may hold which card and the
// colour codes, calls from the hand, and steers its card toward the call;
// from the eighth trick on the endgame search decides. Normalised cards.
class HackerJasser : public DiffJasser {
public:
    explicit HackerJasser(const HackerTables& tables);

    void not_deal(const diffView* local, const diffState* global) override;
    // Asserts that four calls were notified.
    void not_count() override;
    void get_call(int& call) override;
    void not_call(int seat) override;
    void get_card(int& card) override;
    void not_card(int seat, int card) override;
    bool fitsCard(int seat, int card) const override;

    // The knowledge, as the choices read it.
    uint8_t mayHave(int card) const { return fMayHave[card]; }
    int64_t code(int color) const { return fCode[color]; }
    int64_t tern(int color) const { return fTern[color]; }
    int64_t remaining() const { return fRemaining; }
    // Own call less own points, set by the last get_card before the endgame.
    int64_t need() const { return fNeed; }

private:
    bool own(int c) const { return fMayHave[c] == fOwnBit; }
    bool mayOther(int c) const { return fMayHave[c] != 0 && fMayHave[c] != fOwnBit; }
    bool isOut(int c) const { return fMayHave[c] != 0; }
    int ownSeat() const;
    int64_t ownCall() const;
    bool wins(int x) const;
    int64_t newCode(int x) const;
    int64_t points(int half, int64_t tern) const;
    int half() const;
    int64_t available() const;
    int slideCard(int x, int step, int sign) const;
    int underRule(int x) const;
    int highestOwn(int color) const;
    int lowestOwn(int color) const;
    bool legal(int c) const;

    int endgameCard() const;
    int leadCard();
    int grabFirst() const;
    int misereFirst() const;
    int tableFirst(const int16_t* scores, const uint8_t* skips) const;
    int leadByTables() const;
    int highFirst() const;
    int gainFirst() const;
    int followCard() const;
    int grabFollow() const;
    int takeFollow() const;
    struct TakeCard;
    int64_t trumpBoundCost(const TakeCard& k, int64_t e) const;
    int64_t winningCost(const TakeCard& k) const;
    int64_t losingCost(const TakeCard& k) const;
    int avoidFollow() const;

    const HackerTables& t;
    const diffView* local = nullptr;
    const diffState* global = nullptr;
    int64_t fCode[jsNumColors] = {};
    int64_t fTern[jsNumColors] = {};
    int64_t fRemaining = 0;
    int64_t fValue[jsNumCards] = {};
    int64_t fNeed = 0;
    int64_t fNeedLeft = 0;
    int64_t fSureTen = 0;
    bool fSure[jsNumCards] = {};
    uint8_t fMayHave[jsNumCards] = {};
    uint8_t fOwnBit = 0;
    int fCallNots = 0;
};
