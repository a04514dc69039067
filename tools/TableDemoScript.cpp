/*
 * Plays a fixed demonstration scene by queuing timed actions and firing them against the
 * renderer's clock. start sets up the idle picture and queues the scenes; step, called before each
 * frame, runs whatever has become due. An action may queue more events, such as the fade-out of a
 * bubble, and these are sorted in among those still waiting. Scenes build on each other: the deal
 * places the cards that the trick later moves, and the trick must be played before it can fly off.
 */
#include "TableDemoScript.h"

#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>

#include "JassGLRenderer.h"
#include "RenderResources.h"

namespace {

// Gives an invalid image when there are no resources, the picture is missing or it cannot be
// decoded. The order of the test matters: the bytes are only touched once they are known to exist.
wxImage portrait(const char* name) {
    ensureImageHandlers();
    RenderResources* r = RenderResources::instance();
    const std::optional<std::string> bytes = r ? r->open2d(name) : std::nullopt;
    Picture p;
    if (!bytes || !decodePicture(*bytes, p)) return wxImage();
    wxImage image(p.width, p.height);
    // The alpha channel has to exist before SetAlpha may write to it. wxImage keeps it apart from
    // the colours, so each four-byte pixel is split over two calls.
    image.InitAlpha();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = p.pixel(x, y);
            image.SetRGB(x, y, px[0], px[1], px[2]);
            image.SetAlpha(x, y, px[3]);
        }
    return image;
}

} // namespace

TableDemoScript::TableDemoScript(JassGLRenderer& renderer) : mRenderer(renderer) {
    // A fixed deal: every seat gets one card of each rank run.
    std::vector<int> deck(36);
    // 7 and 36 have no common factor, so the formula hits every card from 0 to 35 exactly once. It
    // begins 3, 10, 17, 24, 31, 2, and seat 0 ends up with 2, 3, 9, 10, 16, 17, 23, 24, 31 after
    // sorting.
    for (int i = 0; i < 36; ++i) deck[i] = (i * 7 + 3) % 36;
    for (int s = 0; s < 4; ++s) {
        hands[s].assign(deck.begin() + 9 * s, deck.begin() + 9 * (s + 1));
        std::sort(hands[s].begin(), hands[s].end());
    }
}

// Shown at a place with a short fade-in, as the table view shows things.
static void show(JassGLRenderer& r, const RenderObject& o, const RenderPosition& place, int state = jrShown) {
    // The object is put at its place first and then moved to that same place, so only its state
    // changes and it does not slide in from elsewhere.
    r.setObjectPosition(o, place);
    r.moveObject(o, state, 0, 0.2f, place);
}

// Kept in time order; an event queued by an action goes among the later ones.
void TableDemoScript::at(float time, std::function<void()> action) {
    // The search starts at mNext, leaving events already fired alone. Events with equal times keep
    // the order they were queued in, and one whose time has passed becomes the next to fire.
    auto it = std::upper_bound(mEvents.begin() + static_cast<long>(mNext), mEvents.end(), time,
                               [](float t, const Event& e) { return t < e.time; });
    mEvents.insert(it, {time, std::move(action)});
}

// The times below are absolute readings of the renderer's clock, not delays from this call, so the
// script expects a clock that starts at zero.
void TableDemoScript::start() {
    JassGLRenderer& r = mRenderer;
    r.setMyPlayer(0);
    wxImage human = portrait("humanface.png"), computer = portrait("computerPortrait.png");
    r.setPlayerPictures(&human, &computer, &computer, &computer);
    for (int i = 0; i < 4; ++i) show(r, {jrPlayerPicture, i}, {jrPosPlayerPicture, i});
    for (int i : {0, 1, 3, 5}) show(r, {jrSymbol, i}, {jrPosMenu, 0, i}, jrActive);
    show(r, {jrHelperHand, 0}, {jrPosHelperHand}, jrActive);
    board(false);
    show(r, {jrBoard, 0}, {jrPosBoard});
    at(0.2f, [this] {
        for (int i = 0; i < 4; ++i) mRenderer.moveObject({jrPlayerPicture, i}, jrHidden, 0, 0.3f, {jrPosPlayerPicture, i});
        deal();
    });
    at(1.3f, [this] {
        mRenderer.placeObject({jrTrumpSymbol, trumpSymbol}, jrShown, 0, 0.4f, {jrPosCentrePoint},
                              {jrPosTrumpMarker, 0});
    });
    at(1.5f, [this] { bubbles(); });
    at(3.0f, [this] { playTrick(); });
    at(4.6f, [this] { flyTrick(); });
    at(5.4f, [this] { board(true); });
    at(6.2f, [this] {
        mRenderer.moveObject({jrBoard, 0}, 0, 0, 0.3f, {jrPosBoard});
        panels();
    });
    at(7.2f, [this] { dialog(); });
    // Does nothing itself, but keeps finished() false and endTime() at 8.4, so the dialog stays in
    // view for a while.
    at(8.4f, [] {});
}

// A short fade-out at the end of a stay: fades count frames, and at a large
// animation step a plain hide would linger.
void TableDemoScript::hideLater(const RenderObject& o, const RenderPosition& place, float stay) {
    // The fade takes 0.2 seconds and starts that much early, so it ends with the stay. A bubble
    // shown at 1.5 with a stay of 1.3 begins to fade at 2.6 and is gone at 2.8, before the trick
    // starts at 3.0.
    at(mRenderer.getClock() + stay - 0.2f, [this, o, place] { mRenderer.moveObject(o, jrHidden, 0, 0.2f, place); });
}

void TableDemoScript::step() {
    // The small tolerance absorbs rounding in a clock summed from float steps. After a long frame
    // several events can be due, and all of them fire in order.
    while (mNext < mEvents.size() && mEvents[mNext].time <= mRenderer.getClock() + 1e-4f) {
        // The action may queue further events; take it out first.
        auto action = mEvents[mNext].action;
        // Raised before the action runs, so that an event queued by it is sorted in behind the
        // current one.
        ++mNext;
        action();
    }
}

void TableDemoScript::deal() {
    for (int round = 0; round < 9; ++round)
        for (int s = 0; s < 4; ++s) {
            const int card = hands[s][round];
            // Cards leave the deck 0.02 seconds apart, one per seat in turn. The last starts at 35
            // * 0.02 = 0.7 and lands 0.3 later, which is the 1.0 used below for making the own
            // cards active.
            const float delay = (round * 4 + s) * 0.02f;
            mRenderer.placeObject({jrCard, card}, jrShown, delay, 0.3f, {jrPosDeck, 0, card},
                                  {jrPosHand, s, round, 9, 0, s != 0});
        }
    // Own cards become clickable when they have arrived.
    for (int card : hands[0]) mRenderer.setState({jrCard, card}, jrActive, 1.0f);
}

void TableDemoScript::bubbles() {
    JassGLRenderer& r = mRenderer;
    auto say = [this, &r](int seat, const wxString& text, const int* cards, int n, int trump, const bool* marks,
                    bool alert, float stay) {
        // The content is set before the bubble is shown. The delayed change to hidden falls at the
        // end of the stay, just when the fade queued by hideLater is over.
        r.showSpeechBubble(seat, text, cards, n, trump, marks, alert);
        const RenderObject bubble{jrBubble, seat};
        show(r, bubble, {jrPosBubble, seat});
        r.setState(bubble, jrHidden, stay);
        hideLater(bubble, {jrPosBubble, seat}, stay);
    };
    // Simply the three lowest cards of the sorted hand, 5, 6 and 13; they need not form a real
    // row.
    const int weis[3] = {hands[2][0], hands[2][1], hands[2][2]};
    const bool partners[4] = {true, false, true, false};
    say(1, "Ich schiebe.", nullptr, 0, -1, nullptr, false, 1.3f);
    say(2, "Drei Blatt", weis, 3, -1, nullptr, false, 1.3f);
    say(3, "Trumpf", nullptr, 0, trumpSymbol, nullptr, false, 1.3f);
    say(-1, "Gewonnen haben", nullptr, 0, -1, partners, false, 1.3f);
    say(0, wxString::FromUTF8("Achtung: Stöck!"), nullptr, 0, -1, nullptr, true, 1.3f);
}

void TableDemoScript::playTrick() {
    for (int s = 0; s < 4; ++s) {
        const int seat = (s + 1) % 4;
        // Each seat gives the middle card of its nine. Seat 1 leads and seat 0 plays last; the
        // choice is kept in trick for flyTrick, while hands stays as dealt.
        trick[seat] = hands[seat][4];
        mRenderer.moveObject({jrCard, trick[seat]}, jrShown, s * 0.3f, 0.35f, {jrPosTrick, seat, s, 4});
    }
    // The own hand closes up.
    std::vector<int> rest;
    for (int c : hands[0])
        if (c != trick[0]) rest.push_back(c);
    // The remaining eight cards are spread anew. The delay of 0.9 equals that of seat 0's own
    // card, so the gap closes while that card is leaving.
    for (size_t i = 0; i < rest.size(); ++i)
        mRenderer.moveObject({jrCard, rest[i]}, 0, 0.9f, 0.3f, {jrPosHand, 0, int(i), int(rest.size())});
}

// Needs playTrick to have run, since the trick entries are -1 until then. All four cards go to the
// pile of seat 2.
void TableDemoScript::flyTrick() {
    for (int s = 0; s < 4; ++s)
        mRenderer.moveObject({jrCard, trick[s]}, 0, 0, 0.5f, {jrPosWonTricks, 2, s, 4, 0, true});
}

void TableDemoScript::board(bool zoomed) {
    JassGLRenderer& r = mRenderer;
    wxDC* dc = nullptr;
    wxRect area;
    r.beginBoardDraw(dc, area);
    // The board picture is large: the score is written big enough to read in the corner.
    dc->SetFont(wxFont(wxFontInfo(wxSize(0, 44)).FaceName("DejaVu Sans").Bold()));
    // GetCharHeight measures the font now selected, so the font must be set before this line.
    const int row = dc->GetCharHeight() + 12;
    dc->DrawText("Wir", area.x + 10, area.y + 10);
    dc->DrawText("Ihr", area.x + area.width / 2 + 10, area.y + 10);
    dc->SetPen(*wxWHITE_PEN);
    dc->DrawLine(area.x + area.width / 2, area.y, area.x + area.width / 2, area.y + area.height);
    dc->DrawLine(area.x, area.y + row + 14, area.x + area.width, area.y + row + 14);
    const int us[] = {157, 48, 257}, them[] = {0, 109, 143};
    for (int i = 0; i < 3; ++i) {
        dc->DrawText(wxString::Format("%d", us[i]), area.x + 20, area.y + 20 + row * (i + 1));
        dc->DrawText(wxString::Format("%d", them[i]), area.x + area.width / 2 + 20, area.y + 20 + row * (i + 1));
    }
    r.endBoardDraw();
    // The zoom only starts after the drawing is closed. The scores are the same in both calls; the
    // flag decides just whether the board moves.
    if (zoomed) r.moveObject({jrBoard, 0}, 0, 0, 0.4f, {jrPosBoardZoomed, 0});
}

void TableDemoScript::panels() {
    JassGLRenderer& r = mRenderer;
    const int choices[6] = {0, 1, 2, 3, 4, 5}, factors[6] = {1, 1, 2, 2, 3, 3};
    r.showTrumpBubble(wxString::FromUTF8("Trumpf wählen"), choices, 6, factors);
    show(r, {jrTrumpBubble, 0}, {jrPosTrumpBubble});
    r.showSliderPanel("Ansage: 85", 85, 40, true);
    show(r, {jrSliderPanel, 0}, {jrPosLowerRight});
    // Both panels appear at 6.2 and are gone by 7.1, just before the dialog opens at 7.2.
    hideLater({jrTrumpBubble, 0}, {jrPosTrumpBubble}, 0.9f);
    hideLater({jrSliderPanel, 0}, {jrPosLowerRight}, 0.9f);
}

void TableDemoScript::dialog() {
    JassGLRenderer& r = mRenderer;
    const int buttons[2] = {2, 3};
    r.showDialog("Neues Spiel beginnen?", buttons, 2);
    show(r, {jrDialog, 0}, {jrPosDialog});
}
