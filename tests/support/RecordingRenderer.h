/*
 * Turns calls on the JassRenderer interface into data a test can read, without a window.
 * Placements and moves are checked, then logged by record, which takes the target as the object's
 * new place at once and queues a nonzero final state for the end of the move. Time stands still
 * until a frame or setClock moves it, and setClock then applies the queued states that have come
 * due. An object or place out of range fails the test and is dropped, so it never reaches the
 * stored places.
 */
#pragma once

// A renderer that draws nothing: it keeps states and places, runs a clock the
// test moves, answers pick from a script, records every call, and fails the
// test on a number the real renderer would stop the program for.

#include <gtest/gtest.h>

#include <wx/string.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "JassRenderer.h"

// The checks below stream places and objects into their failure messages, which needs this
// operator and the next.
inline std::ostream& operator<<(std::ostream& os, const RenderPosition& p) {
    return os << "{" << p.type << ", " << p.player << ", " << p.index << ", " << p.count << ", " << p.lift
              << ", " << (p.faceDown ? "down" : "up") << "}";
}

inline std::ostream& operator<<(std::ostream& os, const RenderObject& o) {
    return os << "{" << o.type << ", " << o.number << "}";
}

class RecordingRenderer : public JassRenderer {
public:
    // One move: placeObject (from set) or moveObject.
    struct Move {
        RenderObject object;
        int state;
        float start;  // clock + delay
        // Kept as passed; a negative delay puts start before the clock of the call.
        float delay;
        float duration;
        bool placed;
        // For moveObject this is the place remembered just before the call, not one the caller
        // gave.
        RenderPosition from;
        RenderPosition to;
    };
    struct Bubble {
        int seat;
        wxString text;
        std::vector<int> cards;
        int trumpSymbol;
        std::vector<bool> seatFlags;  // empty: none given
        bool alert;
    };
    struct StateChange {
        RenderObject object;
        int state;
        float at;
    };

    // Writing this field directly leaves due state changes waiting; setClock moves the time and
    // applies them.
    float clock = 0.0f;
    // Clock time per frame: at 0.05 a move of duration 1 takes about twenty frames.
    float step = 0.05f;
    int myPlayer = -1;
    bool handCurved = true;
    int clearBoards = 0;
    int stops = 0;
    std::vector<Move> moves;
    std::vector<Bubble> bubbles;
    std::vector<std::vector<int>> dialogs;  // the buttons of each dialog
    std::vector<wxString> dialogTexts;
    std::vector<StateChange> stateCalls;    // every setState, at its due time
    // Scripted answers of pick: first the queue, then the function, else nothing.
    std::deque<RenderObject> picks;
    // Gets the x and y of the pick, and is asked only while picks is empty.
    std::function<RenderObject(int, int)> pickAt;

    // Each card gets a deck place up front, so moveObject has a starting place even for a card
    // that was never placed.
    RecordingRenderer() {
        for (int c = 0; c < jrNumCards; ++c) mCardPlaces[c] = {jrPosDeck, 0, c};
    }

    // One drawn frame: the clock moves on and due state changes apply.
    void frame() { setClock(clock + step); }
    // Due changes apply in the order they were queued, not by due time. If state 2 is queued for
    // 1.0 and then state 1 for 0.5 on the same object, a jump to 1.5 ends in state 1, while small
    // steps end in state 2. Moving the clock back restores nothing.
    void setClock(float t) {
        clock = t;
        for (auto it = mPending.begin(); it != mPending.end();) {
            if (it->at <= clock) {
                mStates[key(it->object)] = it->state;
                it = mPending.erase(it);
            } else {
                ++it;
            }
        }
    }

    // An object whose state was never set counts as state 0.
    int state(RenderObject o) const {
        const auto it = mStates.find(key(o));
        return it == mStates.end() ? 0 : it->second;
    }
    // Only places of other types go into mPlaces, so a card number out of range finds nothing
    // there and gives a default place.
    RenderPosition place(RenderObject o) const {
        if (o.type == jrCard && o.number >= 0 && o.number < jrNumCards) return mCardPlaces[o.number];
        const auto it = mPlaces.find(key(o));
        return it == mPlaces.end() ? RenderPosition{} : it->second;
    }
    // The cards remembered at a seat's hand places, by index.
    std::vector<int> handCards(int seat) const {
        // Pairs of index and card, so that sorting goes by index and, where two cards share one,
        // by card number: cards 17 and 5 both at index 2 come out as 5, 17. A card counts from the
        // call that sends it there, even while its move still runs.
        std::vector<std::pair<int, int>> at;
        for (int c = 0; c < jrNumCards; ++c)
            if (mCardPlaces[c].type == jrPosHand && mCardPlaces[c].player == seat) at.push_back({mCardPlaces[c].index, c});
        std::sort(at.begin(), at.end());
        std::vector<int> out;
        for (const auto& e : at) out.push_back(e.second);
        return out;
    }
    std::vector<Move> movesOf(RenderObject o) const {
        std::vector<Move> out;
        for (const Move& m : moves)
            if (m.object == o) out.push_back(m);
        return out;
    }
    // Delayed state changes of an object still to come.
    std::vector<StateChange> pendingOf(RenderObject o) const {
        // Final states of moves wait in the same list, so they show up here next to delayed
        // setState calls.
        std::vector<StateChange> out;
        for (const StateChange& s : mPending)
            if (s.object == o) out.push_back(s);
        return out;
    }
    // Empties the logs only. Places, states, waiting state changes, the clock and the counters
    // stops and clearBoards stay as they are.
    void forgetCalls() {
        moves.clear();
        bubbles.clear();
        dialogs.clear();
        dialogTexts.clear();
        stateCalls.clear();
    }

    void init(int, int, int, int, bool) override {}
    void setMyPlayer(int seat) override {
        checkSeat(seat, -1, "setMyPlayer");
        myPlayer = seat;
    }
    void setGameType(int) override {}
    void reset() override {}
    void setAnimationsOff(bool) override {}
    void setRenderMode(int, bool) override {}
    bool is3d() override { return false; }
    void setHandCurved(bool curved) override { handCurved = curved; }
    bool isHandCurved() override { return handCurved; }
    void mouseDown(int, int) override {}
    void mouseMove(int, int) override {}
    void mouseUp(int, int) override {}
    void setCardSet(int) override {}
    void setLanguage(int) override {}
    void setNumPlayers(int) override {}
    void setNumHandCards(int) override {}
    // Goes through setState without delay, so it also appears in stateCalls.
    void setObjectState(const RenderObject& o, const RenderObjectStateRecord& s) override { setState(o, s.state, 0); }
    // Fills in only the state; other fields of the record keep what the caller had in them.
    void getObjectState(const RenderObject& o, RenderObjectStateRecord& s) override { s.state = getState(o); }
    // A type that isRenderObjectType turns down is ignored without a failure, while a state out of
    // range is reported and still stored. With the clock at 2, a delay of 0.5 makes the change due
    // at 2.5; a delay of 0 or less applies it now, but changes queued earlier stay queued and can
    // still overwrite it.
    void setState(const RenderObject& o, int s, float delay) override {
        if (!checkObject(o, "setState") || !isRenderObjectType(o.type)) return;
        if (s < 0 || s > jrActive) ADD_FAILURE() << "setState " << o << " to state " << s;
        stateCalls.push_back({o, s, clock + std::max(0.0f, delay)});
        if (delay > 0)
            mPending.push_back({o, s, clock + delay});
        else
            mStates[key(o)] = s;
    }
    int getState(const RenderObject& o) override { return isRenderObjectType(o.type) ? state(o) : 0; }
    // The object is cleared first, so nothing of the caller's old value survives a miss. A queued
    // entry of type 0 is used up and counts as a miss, which lets a script include clicks on
    // nothing.
    bool pick(int x, int y, RenderObject& o) override {
        o = {};
        if (!picks.empty()) {
            o = picks.front();
            picks.pop_front();
        } else if (pickAt) {
            o = pickAt(x, y);
        }
        return o.type != 0;
    }
    void placeObject(RenderObject o, int s, float delay, float duration, RenderPosition from,
                     RenderPosition to) override {
        if (!checkObject(o, "placeObject") || !checkPlace(o, from, "placeObject from") ||
            !checkPlace(o, to, "placeObject to"))
            return;
        record(o, s, delay, duration, true, from, to);
    }
    // Returns the clock time at which the move ends, so that a caller can chain on it: clock 1,
    // delay 0.5 and duration 2 give 3.5. A rejected move returns the current clock.
    float moveObject(RenderObject o, int s, float delay, float duration, RenderPosition to) override {
        if (!checkObject(o, "moveObject") || !checkPlace(o, to, "moveObject")) return clock;
        record(o, s, delay, duration, false, place(o), to);
        return clock + delay + duration;
    }
    // Queued states are dropped, not applied, so an object keeps the state it has now. Its place
    // is already the target of its last move.
    void stopAnimations() override {
        stops++;
        mPending.clear();
        mAnimationEnd = clock;
    }
    // A delayed setState that is still waiting counts as animation too, even when no move is
    // running.
    bool isAnimating() override { return clock < mAnimationEnd || !mPending.empty(); }
    // Changes the place without an entry in moves and without extending the animation.
    void setObjectPosition(const RenderObject& o, RenderPosition p) override {
        if (!checkObject(o, "setObjectPosition") || !checkPlace(o, p, "setObjectPosition")) return;
        remember(o, p);
    }
    RenderPosition getCardPosition(int card) override {
        if (card < 0 || card >= jrNumCards) {
            ADD_FAILURE() << "getCardPosition of card " << card;
            return {};
        }
        return mCardPlaces[card];
    }
    void emptyHook1() override {}
    void emptyHook2() override {}
    void emptyHook3() override {}
    void showSpeechBubble(int seat, const wxString& text, const int* cards, int numCards, int trumpSymbol,
                          const bool* seatMarks, bool alert) override {
        checkSeat(seat, -1, "showSpeechBubble");
        if (trumpSymbol < -1 || trumpSymbol >= jrNumTrumpSymbols)
            ADD_FAILURE() << "showSpeechBubble with trump symbol " << trumpSymbol;
        Bubble b{seat, text, {}, trumpSymbol, {}, alert};
        if (numCards < 0 || (numCards > 0 && cards == nullptr)) ADD_FAILURE() << "bubble with " << numCards << " cards";
        // A null card list with a positive count has been reported above and is skipped here.
        for (int i = 0; cards != nullptr && i < numCards; ++i) {
            if (cards[i] < 0 || cards[i] >= jrNumCards) ADD_FAILURE() << "bubble card " << cards[i];
            b.cards.push_back(cards[i]);
        }
        // Four flags are read whatever the other arguments say, so the array must hold at least
        // four.
        if (seatMarks != nullptr) b.seatFlags.assign(seatMarks, seatMarks + 4);
        bubbles.push_back(b);
    }
    // Only checks the choices; nothing is added to bubbles.
    void showTrumpBubble(const wxString&, const int* choices, int count, const int*) override {
        for (int i = 0; i < count; ++i)
            if (choices[i] < 0 || choices[i] >= jrNumTrumpSymbols) ADD_FAILURE() << "trump choice " << choices[i];
    }
    void showBoardButtons(const int*, const bool*, int count, int) override {
        if (count < 0 || count > jrNumTrumpSymbols) ADD_FAILURE() << "board buttons " << count;
    }
    // Needs a real seat: -1, which showSpeechBubble accepts, fails the test here.
    void setBlackBoardProfile(int seat, bool, float, float, float) override { checkSeat(seat, 0, "profile"); }
    void setBoardScale(float) override {}
    void showSliderPanel(const wxString&, int value, int mark, bool) override {
        if (value < 0 || value > 157 || mark < 0 || mark > 157) ADD_FAILURE() << "slider " << value << " " << mark;
    }
    int getSliderValue(int, int) override { return 0; }
    // Adds one entry to dialogs and one to dialogTexts, so equal indexes belong to the same
    // dialog. A button out of range is reported but still listed.
    void showDialog(const wxString& text, const int* buttons, int count) override {
        std::vector<int> list;
        for (int i = 0; i < count; ++i) {
            if (buttons[i] < 0 || buttons[i] >= jrNumButtons) ADD_FAILURE() << "dialog button " << buttons[i];
            list.push_back(buttons[i]);
        }
        dialogs.push_back(list);
        dialogTexts.push_back(text);
    }
    // Gives no drawing context and leaves the rectangle untouched, so the calling code must test
    // dc before it draws.
    void beginStatisticsDraw(wxDC*& dc, wxRect&) override { dc = nullptr; }
    void endStatisticsDraw() override {}
    void beginBoardDraw(wxDC*& dc, wxRect&) override { dc = nullptr; }
    void endBoardDraw() override {}
    void clearBoard() override { clearBoards++; }
    void setPlayerPictures(wxImage*, wxImage*, wxImage*, wxImage*) override {}
    void renderFrame() override { frame(); }
    void setAnimationStep(float s) override { step = s; }
    float getAnimationStep() override { return step; }
    float getClock() override { return clock; }
    void resize(int, int) override {}

private:
    // Type and number together, so that card 3 and symbol 3 keep separate entries.
    static std::pair<int, int> key(RenderObject o) { return {o.type, o.number}; }

    void checkSeat(int seat, int lowest, const char* what) {
        if (seat < lowest || seat > 3) ADD_FAILURE() << what << " with seat " << seat;
    }
    // The bounds of the real renderer's assertions, and the bubbles' -1..3.
    bool checkObject(const RenderObject& o, const char* what) {
        int bound = -1;
        int lowest = 0;
        switch (o.type) {
        case jrCard:
            bound = jrNumCards;
            break;
        case jrSymbol:
            bound = jrNumSymbols;
            break;
        case jrButton:
            bound = jrNumButtons;
            break;
        case jrTrumpSymbol:
        case jrTrumpChoice:
        case jrBoardButton:
            bound = jrNumTrumpSymbols;
            break;
        case jrBoardProfile:
            bound = maxPlayers;
            break;
        case jrBubble:
            bound = 4;
            lowest = -1;
            break;
        default:
            // Other types have no bound here and pass; setState still filters them by
            // isRenderObjectType afterwards.
            return true;
        }
        if (o.number >= lowest && o.number < bound) return true;
        ADD_FAILURE() << what << " of object " << o;
        return false;
    }
    // Seats -1..3 for every place; 0..3 for the objects that have a 3-D pose.
    bool checkPlace(const RenderObject& o, const RenderPosition& p, const char* what) {
        const bool mesh = o.type == jrCard || o.type == jrTrumpSymbol;
        const bool ok = p.type >= 0 && p.type <= jrPosStatistics && p.player >= (mesh ? 0 : -1) && p.player < 4;
        if (!ok) ADD_FAILURE() << what << " of " << o << " to " << p;
        return ok;
    }
    // The card number is used as an array index unchecked, so checkObject must have accepted the
    // object first.
    void remember(RenderObject o, RenderPosition p) {
        if (o.type == jrCard)
            mCardPlaces[o.number] = p;
        else
            mPlaces[key(o)] = p;
    }
    void record(RenderObject o, int s, float delay, float duration, bool placed, RenderPosition from,
                RenderPosition to) {
        moves.push_back({o, s, clock + delay, delay, duration, placed, from, to});
        remember(o, to);
        // The later end wins: after a move ending at 2.0, one ending at 0.5 leaves the animation
        // running until 2.0.
        mAnimationEnd = std::max(mAnimationEnd, clock + delay + duration);
        // State 0 queues nothing, so the object keeps its present state after the move. These
        // changes do not appear in stateCalls.
        if (s != 0) mPending.push_back({o, s, clock + delay + duration});
    }

    RenderPosition mCardPlaces[jrNumCards];
    std::map<std::pair<int, int>, RenderPosition> mPlaces;
    std::map<std::pair<int, int>, int> mStates;
    std::vector<StateChange> mPending;
    float mAnimationEnd = 0.0f;
};
