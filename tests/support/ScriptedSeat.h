#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "SchieberPlayer.h"

// One scripted answer to a request.
struct ScriptedAnswer {
    enum Kind {
        Trump,        // submitTrump (trump, variant, points)
        Shift,        // submitShift
        Suits,        // submitSuits (suits)
        OfferedSuits, // submitSuits with the Weis the request offered
        Card,         // submitCard (card)
        LegalCard,    // submitCard with the first legal card of the own hand
        Silence,      // take the request and answer nothing
    };
    Kind kind = Silence;
    int trump = jsNoTrump;
    int variant = -1;
    int points = -1;
    int card = jsNoCard;
    jsSuits suits;

    static ScriptedAnswer of(Kind kind) {
        ScriptedAnswer a;
        a.kind = kind;
        return a;
    }
    static ScriptedAnswer trumpOf(int trump, int variant = -1, int points = -1) {
        ScriptedAnswer a = of(Trump);
        a.trump = trump;
        a.variant = variant;
        a.points = points;
        return a;
    }
    static ScriptedAnswer shift() { return of(Shift); }
    static ScriptedAnswer suitsOf(const jsSuits& suits) {
        ScriptedAnswer a = of(Suits);
        a.suits = suits;
        return a;
    }
    static ScriptedAnswer offeredSuits() { return of(OfferedSuits); }
    static ScriptedAnswer cardOf(int card) {
        ScriptedAnswer a = of(Card);
        a.card = card;
        return a;
    }
    static ScriptedAnswer legalCard() { return of(LegalCard); }
    static ScriptedAnswer silence() { return of(Silence); }
};

// A Schieber seat that answers each request with the next answer of its list
// and logs every hook call as a short text ("card 2 17", "endTrick 3", ...).
// A request whose next answer is of another kind, or that finds the list
// empty, is logged as "unanswered ..." and answered with nothing.
class ScriptedSeat : public SchieberPlayer {
public:
    explicit ScriptedSeat(int kind = Player::kindComputer) : SchieberPlayer(kind) {}

    std::deque<ScriptedAnswer> answers;
    std::vector<std::string> log;
    jsSuits lastOffered; // the Weis of the last Weis request

    const jsGame& game() const { return mGame; }
    // For tests that arrange a state the messages would take long to reach.
    jsGame& record() { return mGame; }
    int unanswered() const {
        int n = 0;
        for (const std::string& s : log)
            if (s.rfind("unanswered", 0) == 0) n++;
        return n;
    }

protected:
    void handleNewGame() override { note("newGame"); }
    void handleNewRound() override { note("newRound"); }
    void handleDeal(int player) override { note("deal " + std::to_string(player)); }
    void handleTrump() override { note("trump " + std::to_string(mGame.getRound().trump)); }
    void handleShift() override { note("shift"); }
    void handleCard(int player, int card) override {
        note("card " + std::to_string(player) + " " + std::to_string(card));
    }
    void handleSuitValue(int player) override { note("suitValue " + std::to_string(player)); }
    void handleSuits(int player, const jsSuits& suits) override {
        note("suits " + std::to_string(player) + " " + std::to_string(suits.numSuits));
    }
    // With the tricks opened, to show that the next trick is not open yet.
    void handleEndTrick() override {
        note("endTrick " + std::to_string(mGame.getRound().numTricks));
    }
    void handleEndRound(int matchTeam) override { note("endRound " + std::to_string(matchTeam)); }
    void handleWin(int team) override { note("win " + std::to_string(team)); }
    void handleEndGame() override { note("endGame"); }

    void selectTrump() override {
        note("selectTrump");
        ScriptedAnswer a;
        if (!next(a, {ScriptedAnswer::Trump, ScriptedAnswer::Shift}, "trump")) return;
        if (a.kind == ScriptedAnswer::Shift)
            submitShift();
        else
            submitTrump(a.trump, a.variant, a.points);
    }
    void selectSuits(const jsSuits& suits) override {
        note("selectSuits " + std::to_string(suits.numSuits));
        lastOffered = suits;
        ScriptedAnswer a;
        if (!next(a, {ScriptedAnswer::Suits, ScriptedAnswer::OfferedSuits}, "suits")) return;
        submitSuits(a.kind == ScriptedAnswer::Suits ? a.suits : suits);
    }
    void selectCard() override {
        note("selectCard");
        ScriptedAnswer a;
        if (!next(a, {ScriptedAnswer::Card, ScriptedAnswer::LegalCard}, "card")) return;
        submitCard(a.kind == ScriptedAnswer::Card ? a.card : firstLegalCard());
    }

private:
    void note(const std::string& s) { log.push_back(s); }

    // Takes the next answer; false when it is missing, silent or of another kind.
    bool next(ScriptedAnswer& a, std::initializer_list<ScriptedAnswer::Kind> kinds,
              const char* what) {
        if (answers.empty()) {
            note(std::string("unanswered ") + what);
            return false;
        }
        a = answers.front();
        answers.pop_front();
        if (a.kind == ScriptedAnswer::Silence) return false;
        for (ScriptedAnswer::Kind k : kinds)
            if (a.kind == k) return true;
        note(std::string("unanswered ") + what);
        return false;
    }

    int firstLegalCard() const {
        const jsRound& round = mGame.getRound();
        jsHand legal;
        getLegal(round.Hands[mPlayer], legal, round.trump, mGame.getTrick());
        for (int c : legal.cards)
            if (c != jsNoCard) return c;
        return jsNoCard;
    }
};
