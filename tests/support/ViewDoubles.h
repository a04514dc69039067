/*
 * Each double implements one interface the view calls and stores the calls in public members, in
 * the order they arrive, for the test to compare afterwards. Nothing is played, shown or saved.
 * Two members work the other way round: the test sets viewerShown and now, and the view reads
 * them. The records grow until the test clears them or the double goes away.
 */
#pragma once

// Doubles of the table view's neighbours: sound, game log and wall clock.

#include <string>
#include <vector>

#include "JassLogger.h"
#include "TableSound.h"
#include "TableViewHost.h"
#include "WallClock.h"
#include "jsSuit.h"

// Keeps each noise and announcement as a short text ("effect CARD quiet", "trump 1 3").
class RecordingSound : public TableSound {
public:
    std::vector<std::string> events;

    void playEffect(const std::string& prefix, bool onlyIfSilent) override {
        note("effect " + prefix + (onlyIfSilent ? " quiet" : ""));
    }
    void announceTrump(int seat, int trump) override { note("trump", seat, trump); }
    void announceShift(int seat) override { note("shift", seat); }
    void announceCall(int seat, int value) override { note("call", seat, value); }
    // Keeps the number of suits, not the suits themselves, and drops the rules: three suits of
    // person 2 at trump 4 give "weis 2 3 4".
    void announceWeis(int person, const jsSuits& suits, const SuitRules&, int trump) override {
        note("weis", person, suits.numSuits, trump);
    }
    void announceDiffCall(int seat, int call) override { note("diffCall", seat, call); }
    void announceNewGame(int gameType) override { note("newGame", gameType); }
    void announceRefereeTrump(int trump) override { note("refereeTrump", trump); }
    // The flag is written as 0 or 1, so a plain match of team 1 reads "match 1 0".
    void announceMatch(int team, bool counterMatch) override { note("match", team, counterMatch); }
    void announceMountainPrize(int team) override { note("mountainPrize", team); }
    void announceWin(int team) override { note("win", team); }
    void announcePosition(int place) override { note("position", place); }
    void trainerTrump(int trump) override { note("trainerTrump", trump); }
    void trainerShift() override { note("trainerShift"); }
    void trainerCard(int card, int trump) override { note("trainerCard", card, trump); }
    void trainerDiffCall(int call) override { note("trainerDiffCall", call); }

    // Compares whole texts: "trump 1 3" does not count "trump 1 30", and "effect card1" does not
    // count "effect card1 quiet".
    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event;
        return n;
    }

private:
    template <class... A> void note(const std::string& what, A... values) {
        std::string line = what;
        ((line += " " + std::to_string(int(values))), ...);
        events.push_back(line);
    }
};

// Both ways of logging end in lines, so their entries stay in one common order.
class RecordingLogger : public JassLogger {
public:
    std::vector<LogEntry> lines;

    void addEntry(const LogEntry& entry) override { lines.push_back(entry); }
    void addLine(const wxString& text, const wxColour& foreground, const wxColour& background) override {
        // The entry takes the background before the foreground, the reverse of this method's
        // parameters.
        addEntry({text, background, foreground});
    }
    // Returns copies without the colours, for comparing a whole log at once.
    std::vector<wxString> texts() const {
        std::vector<wxString> out;
        for (const LogEntry& e : lines) out.push_back(e.text);
        return out;
    }
};

// The main window as the view sees it: keeps the calls, the viewer flag is the test's.
class RecordingHost : public TableViewHost {
public:
    std::vector<int> nextGames;  // the winners handed on
    std::vector<int> newGames;   // the game types started
    int backToOwn = 0;
    int saves = 0;
    bool viewerShown = false;

    void nextGame(int winner) override { nextGames.push_back(winner); }
    bool isViewerShown() override { return viewerShown; }
    void newGame(int gameType) override { newGames.push_back(gameType); }
    void backToOwnGame() override { backToOwn++; }
    bool saveGame() override {
        saves++;
        // The view is told that no save took place, however often it asks; the counter shows the
        // attempts.
        return false;
    }
};

// Wall time the test sets.
class FakeClock : public WallClock {
public:
    // Stands still until the test moves it: advance(0.5) from the start gives 1000.5.
    double now = 1000.0;

    double seconds() override { return now; }
    void advance(double s) { now += s; }
};
