// Speech bubbles, trump bubble, board, slider panel, dialog and seat pictures.

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>

#include "JassGLRenderer.h"
#include "JassAssert.h"
#include "JassResources.h"
#include "RenderResources.h"

namespace {

// Pixels between a panel's edge and its text; the same number goes to Texture::load with the frame
// picture.
constexpr int kMargin = 30;
constexpr int kCell = 40;
constexpr int kSliderWidth = 250;
// Width of a panel in its own units. Dividing a pixel length by the panel's pixel width therefore
// gives the length for placing children.
constexpr float kPanelWidth = 1.0f;

// Fifteen symbols share fourteen columns: 13 uses column 12, the same as symbol 12, and 14 uses
// column 13. Symbol 13 thus gives left = 12/14, about 0.857, and a right edge of 13/14.
TexRect columnRectOf(int symbol) {
    const int column = symbol == 13 ? 12 : symbol == 14 ? 13 : symbol;
    const float left = column / 14.0f;
    return {left, 0.01f, left + 1.0f / 14, 1.01f};
}

// The upper bound is excluded, so an array size can be passed as hi.
bool inRange(int v, int lo, int hi) { return v >= lo && v < hi; }

// The frame picture stretched to w x h pixels when it has another size.
void fitFrame(Texture* texture, Sprite* sprite, const std::string& picture, int w, int h, bool always) {
    // Loading is skipped when the size is unchanged. The test does not see which picture is
    // loaded, so a caller that switches pictures must pass always.
    if (!always && texture->width == w && texture->height == h) return;
    if (!texture->load(picture, w, h, kMargin)) JassResources::fatal(wxString::FromUTF8(texture->loadError()));
    sprite->setSize(sprite->width > 0 ? sprite->width : kPanelWidth, 0);
}

// Sets record and visibility together with no delay. It leaves mDelayed alone, so a change already
// waiting for the object is not cancelled.
void showAtOnce(JassGLRenderer::Entry& e, int state) {
    e.state.state = state;
    e.sprite->setVisible(state != jrHidden, 0);
}

// Starts from a fresh Pose2d so that no rotation or scale from an earlier placing remains. x and y
// count from the parent's centre, with y upwards.
void placeChild(Sprite* s, float x, float y) {
    s->pose = Pose2d();
    s->pose.x = x;
    s->pose.y = y;
}

} // namespace

// A memory DC needs a bitmap before it can measure text; 8 x 8 is enough because nothing is drawn
// on it. Both are made on first use and kept.
wxMemoryDC& JassGLRenderer::measureDC() {
    if (!mMeasureDC) {
        mMeasureBitmap = std::make_unique<wxBitmap>(8, 8);
        mMeasureDC = std::make_unique<wxMemoryDC>(*mMeasureBitmap);
    }
    return *mMeasureDC;
}

// Draws the text in black at the eight neighbouring pixels and then in white on top, so the
// outline reaches one pixel beyond the text's extent. The DC is left with a white foreground.
void JassGLRenderer::drawOutlined(wxDC& dc, const wxString& text, int x, int y) {
    dc.SetTextForeground(*wxBLACK);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) dc.DrawText(text, x + dx, y + dy);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, x, y);
}

// Works in two passes: text, cards, trump symbol and seat pictures are measured first to find W
// and H, then the texture is loaded at that size and filled. The bubble's state and visibility are
// not touched, so showing it is a separate step.
void JassGLRenderer::showSpeechBubble(int seat, const wxString& text, const int* cards, int numCards,
                                      int trumpSymbol, const bool* seatMarks, bool alert) {
    makeCurrent();
    // A negative seat takes bubble 0 and seats 0 to 3 take 1 to 4; a higher seat is ignored.
    const int b = seat < 0 ? 0 : seat + 1;
    if (b > 4 || !mInitialised) return;
    Entry& bubble = mBubbles[b];
    const int m = kMargin;
    const int lw = std::max(1, logicalWidth());
    // The window is taken as 5.5 world units wide. With 1100 logical pixels ppw is 200 and wpp is
    // 0.005.
    const float ppw = lw / 5.5f, wpp = 1 / ppw;
    // Cards are spaced at 0.4 of the 0.643 ratio but drawn at 0.5 of it, so neighbours overlap by
    // a fifth of their width. With ppw 200 the spacing is 51 pixels and the card row 100 high.
    const int cardPx = static_cast<int>(0.643f * 0.4f * ppw), halfPx = static_cast<int>(0.5f * ppw);
    const int trumpPx = static_cast<int>(0.3f * ppw), picPx = static_cast<int>(0.5f * 0.77f * ppw);

    wxMemoryDC& measure = measureDC();
    measure.SetFont(mBubbleFont);
    const std::u32string all = toU32Text(text);
    auto width = [&](const std::u32string& s) { return measure.GetTextExtent(fromU32Text(s)).x; };
    std::vector<TextLine> wrapped = wrapText(all, m, lw, width);
    std::vector<wxString> lines;
    for (const TextLine& l : wrapped) lines.push_back(fromU32Text(all.substr(l.first, l.count)));
    // "Ag" has both a tall letter and a descender, so h suits any line, even an empty one.
    const int h = std::max(1, measure.GetTextExtent("Ag").y);
    const int step = h + h / 5;
    const float u = std::max(0.01f, JassResources::getInstance().contentScale);
    const int windowHeight = static_cast<int>(mHeight / u);
    // The last line needs no full gap below it, hence the h / 6 taken off. With h = 20 the step is
    // 24, and three lines give 72 - 3 + 60 = 129 pixels.
    auto heightOf = [&](int count) { return step * count - h / 6 + 2 * m; };
    // Lines that would make the bubble taller than the window are dropped.
    if (lines.size() > 1 && heightOf(static_cast<int>(lines.size())) > windowHeight) {
        // Lines go from the end, and the first one stays even if it alone is too tall.
        size_t keep = lines.size();
        while (keep > 1 && heightOf(static_cast<int>(keep)) > windowHeight) --keep;
        lines.resize(keep);
        lines.back().Trim();
        lines.back() += wxString::FromUTF8("\xE2\x80\xA6");
    }
    // Widths are measured after the cut, so that the ellipsis added to the last line counts too.
    int W = 2 * m, lineW = 0;
    for (const wxString& l : lines) {
        const int w = measure.GetTextExtent(l).x;
        W = std::max(W, w + 2 * m);
        lineW = std::max(lineW, w);
    }
    const int L = static_cast<int>(lines.size());
    int H = heightOf(L);
    // Numbers outside the card range are dropped before counting, so the row's width matches the
    // cards really drawn. A null cards pointer gives no row.
    std::vector<int> shownCards;
    for (int j = 0; cards && j < numCards; ++j)
        if (inRange(cards[j], 0, jrNumCards)) shownCards.push_back(cards[j]);
    const int nc = static_cast<int>(shownCards.size());
    if (nc >= 1) {
        H += halfPx;
        W = std::max(W, nc * cardPx + 3 * m);
    }
    const bool trump = inRange(trumpSymbol, 0, jrNumTrumpSymbols);
    // The symbol stands to the right of the text, so it adds width, but height only if the text
    // and cards leave too little.
    if (trump) {
        W += m + trumpPx;
        H = std::max(H, 3 * m + trumpPx);
    }
    int marks = 0;
    if (seatMarks) {
        for (int i = 0; i < 4; ++i) marks += seatMarks[i] ? 1 : 0;
        W += m + marks * picPx;
        H = std::max(H, m + picPx);
    }
    // Children from the previous call would otherwise remain beside the new ones.
    bubble.sprite->deleteChildren();
    // fitFrame keeps a width that is already positive, so the new one has to be set before it
    // runs.
    bubble.sprite->width = W * wpp;
    // Always reloaded, because the picture can change between plain and alert at the same size.
    fitFrame(mBubbleTextures[b], bubble.sprite, alert ? "bubbleAlert.png" : "bubble.png", W, H, true);
    bubble.sprite->setSize(W * wpp, 0);

    wxDC* dc = bubble.sprite->beginText();
    dc->Clear();
    dc->SetFont(mBubbleFont);
    for (int i = 0; i < L; ++i) drawOutlined(*dc, lines[i], m, m + step * i);
    for (int j = 0; j < nc; ++j) {
        const int n = shownCards[j];
        // The card set has nine columns and four rows: card 20 lies in column 2, row 2, so it
        // spans 2/9 to 3/9 across and 0.5 to 0.75 down the texture coordinates.
        const TexRect r{(n % 9) / 9.0f, (n / 9) * 0.25f, (n % 9) / 9.0f + 1 / 9.0f, (n / 9) * 0.25f + 0.25f};
        auto card = std::make_unique<Sprite>(mCardSet, r, 1, 1, 0.643f * 0.5f);
        // Turns pixels from the top left into world units from the centre. With one line, step 24
        // and halfPx 100, H is 181 and the row's centre lies at 90.5 - 30 - 24 - 50 = -13.5
        // pixels, just below the middle.
        placeChild(card.get(), (m - W / 2.0f + (j + 0.5f) * cardPx) * wpp,
                   (H / 2.0f - m - step * L - halfPx / 2.0f) * wpp);
        bubble.sprite->addChild(std::move(card));
    }
    if (trump) {
        auto t = std::make_unique<Sprite>(mTrumpStrip, columnRectOf(trumpSymbol), 1, 1, 0.3f);
        placeChild(t.get(), (lineW + 2 * m + trumpPx / 2.0f - W / 2.0f) * wpp, 0);
        bubble.sprite->addChild(std::move(t));
    }
    if (seatMarks) {
        float x = (lineW + 2 * m - W / 2.0f + picPx / 1.1f * 0.5f) * wpp;
        const int plusWidth = dc->GetTextExtent("+").x;
        int plus = 0;
        for (int i = 0; i < 4; ++i) {
            if (!seatMarks[i]) continue;
            auto p = std::make_unique<Sprite>(mSeatPictures, TexRect{0, (3 - i) * 0.25f, 1, (4 - i) * 0.25f}, 1, 1,
                                              0.5f * 0.7f);
            placeChild(p.get(), x, 0);
            bubble.sprite->addChild(std::move(p));
            // A plus is drawn only if another marked seat follows, so marks on seats 0 and 2 give
            // one plus and a single mark gives none.
            bool later = false;
            for (int j = i + 1; j < 4; ++j) later = later || seatMarks[j];
            if (later) {
                ++plus;
                drawOutlined(*dc, "+", plus * picPx + lineW + 2 * m - plusWidth / 2, m);
            }
            x += 0.5f * 0.84f;
        }
    }
    bubble.sprite->endText();
}

// choices and factors run in parallel and must each hold count values when given. The title is
// measured first because its height feeds the layout, which then fixes both the texture size and
// the place of each choice.
void JassGLRenderer::showTrumpBubble(const wxString& title, const int* choices, int count, const int* factors) {
    makeCurrent();
    if (!mInitialised) return;
    count = std::clamp(count, 0, jrNumTrumpSymbols);
    const int c = kCell, m = kMargin;
    wxMemoryDC& measure = measureDC();
    wxFont font = mPanelFont;
    measure.SetFont(font);
    wxSize t = measure.GetTextExtent(title);
    const TrumpBubbleLayout l = layoutTrumpBubble(count, t.y, std::max(1, logicalWidth()), c, m);
    Sprite* s = mTrumpBubble.sprite;
    fitFrame(mTrumpBubbleTexture, s, "bubbleTrump.png", l.width, l.height, false);
    s->setSize(kPanelWidth, 0);
    wxDC* dc = s->beginText();
    dc->Clear();
    // The shrink is this title's alone; the shared panel font keeps its size.
    if (t.x >= l.width) {
        int size = font.GetPixelSize().y;
        // Entered only when the title is at least as wide as the panel, then shrinks it below 95
        // percent or down to 4 pixels. On a 300 pixel panel a 290 pixel title stays as it is,
        // while one of 310 shrinks until it is under 285.
        while (size > 4 && t.x >= 0.95 * l.width) {
            font.SetPixelSize(wxSize(0, --size));
            measure.SetFont(font);
            t = measure.GetTextExtent(title);
        }
    }
    dc->SetFont(font);
    drawOutlined(*dc, title, (l.width - t.x) / 2, m);
    // The previous call may have shown other symbols, so all are hidden before the current ones
    // appear.
    for (Entry& e : mTrumpChoices) showAtOnce(e, jrHidden);
    const float k = 1.0f / l.width;
    dc->SetFont(mSmallFont);
    for (int j = 0; choices && j < count; ++j) {
        const int sym = choices[j];
        if (!inRange(sym, 0, jrNumTrumpSymbols)) continue;
        // One sprite exists per symbol, so a symbol listed twice shows only at its later place.
        Entry& e = mTrumpChoices[sym];
        showAtOnce(e, jrActive);
        e.sprite->setSize(c * k, 0);
        const int px = l.choices[j].px, py = l.choices[j].py;
        // The layout counts pixels from the top left, the sprite from the centre with y upwards.
        // On a 400 x 200 panel the point (100, 50) becomes (-0.25, 0.125).
        placeChild(e.sprite, px * k - 0.5f, l.height * k / 2 - py * k);
        // Factors go by position in the list, not by symbol; symbol 14 gets none.
        if (factors && sym != 14) {
            dc->SetTextForeground(*wxWHITE);
            dc->DrawText(wxString::Format("x %i", factors[j]), px - c / 2, py + c / 2);
        }
    }
    s->endText();
    drawScene();
}

// Null symbols hide every button and restore the larger board. A null enabled means that all
// buttons are enabled.
void JassGLRenderer::showBoardButtons(const int* symbols, const bool* enabled, int count, int slots) {
    if (!mInitialised) return;
    for (Entry& e : mBoardButtons) showAtOnce(e, jrHidden);
    if (symbols) {
        const Sprite* board = mBoard.sprite;
        const std::vector<BoardButtonSlot> cells =
            layoutBoardButtons(board->width, board->height, board->front->height, count, slots);
        for (size_t i = 0; i < cells.size(); ++i) {
            const int sym = symbols[i];
            if (!inRange(sym, 0, jrNumTrumpSymbols)) continue;
            Entry& e = mBoardButtons[i];
            const bool on = !enabled || enabled[i];
            e.sprite->front = on ? mTrumpButtons : mTrumpDisabled;
            // A disabled button stays visible with the other texture while its record says
            // jrHidden, so showAtOnce, which ties the two together, does not fit here.
            e.state.state = on ? jrShown : jrHidden;
            e.sprite->setVisible(true, 0);
            // Both button textures are read with the same column, so they must share one layout.
            e.sprite->frontRect = columnRectOf(sym);
            placeChild(e.sprite, cells[i].x, cells[i].y);
            e.sprite->setSize(cells[i].size, 0);
        }
    }
    // Replaces whatever setBoardScale had stored.
    mBoardScale = symbols ? 1.8f : 2.2f;
}

// Does nothing while the sprite does not exist yet. Position and width are set even for a hidden
// picture.
void JassGLRenderer::setBlackBoardProfile(int player, bool visible, float x, float y, float width) {
    JASS_ASSERT(0 <= player && player < maxPlayers);
    Entry& e = mBoardPictures[player];
    if (!e.sprite) return;
    showAtOnce(e, visible ? jrShown : jrHidden);
    placeChild(e.sprite, x, y);
    e.sprite->setSize(width, 0);
}

// Also puts the board scale back to 2.2, through showBoardButtons with null symbols. The board
// sprite must exist already.
void JassGLRenderer::clearBoard() {
    makeCurrent();
    showBoardButtons(nullptr, nullptr, 0, 0);
    wxDC* dc = mBoard.sprite->beginText();
    dc->Clear();
    mBoard.sprite->endText();
    for (Entry& e : mBoardPictures) showAtOnce(e, jrHidden);
}

// Leaves a border of 30 pixels on each side: a 1000 x 600 texture gives an area of 940 x 540 at
// (30, 30). The caller draws with dc until the matching end call runs endText.
static void beginDraw(Sprite* sprite, const wxFont& font, wxDC*& dc, wxRect& area) {
    dc = sprite->beginText();
    dc->Clear();
    dc->SetFont(font);
    dc->SetTextForeground(*wxWHITE);
    area = wxRect(30, 30, sprite->front->width - 60, sprite->front->height - 60);
}

void JassGLRenderer::beginBoardDraw(wxDC*& dc, wxRect& area) {
    makeCurrent();
    beginDraw(mBoard.sprite, mBoardFont, dc, area);
}
void JassGLRenderer::endBoardDraw() {
    // Made current again because the caller's own drawing ran since beginBoardDraw and may have
    // switched contexts.
    makeCurrent();
    mBoard.sprite->endText();
}
void JassGLRenderer::beginStatisticsDraw(wxDC*& dc, wxRect& area) {
    makeCurrent();
    beginDraw(mStatistics.sprite, mBoardFont, dc, area);
}
void JassGLRenderer::endStatisticsDraw() {
    makeCurrent();
    mStatistics.sprite->endText();
}

void JassGLRenderer::showSliderPanel(const wxString& text, int value, int markValue, bool active) {
    makeCurrent();
    if (!mInitialised) return;
    const int d = kSliderWidth;
    // Height over width of the panel: 250 x 200 pixels when active, with room for digits and the
    // confirm button, and 250 x 100 otherwise.
    const float factor = active ? 0.8f : 0.4f;
    showAtOnce(mConfirm, active ? jrActive : jrHidden);
    for (Entry& e : mDigits) showAtOnce(e, active ? jrActive : jrHidden);
    // Changes the shared panel font itself, so later trump bubbles and dialogs are measured and
    // drawn at this size too.
    mPanelFont.SetPixelSize(wxSize(0, active ? 16 : 14));
    Sprite* s = mSlider.sprite;
    fitFrame(mSliderTexture, s, "bubble.png", d, static_cast<int>(d * factor), false);
    s->setSize(kPanelWidth, 0);
    wxDC* dc = s->beginText();
    dc->Clear();
    dc->SetFont(mPanelFont);
    drawOutlined(*dc, text, (d - dc->GetTextExtent(text).x) / 2, 10);
    s->endText();
    // The bar lies 0.2 below the panel's top edge: y0 is 0.2 when active and 0 when not.
    const float y0 = factor * 0.5f - 0.2f;
    mBar->setSize(0.8f, 0);
    placeChild(mBar, 0, y0);
    if (markValue != 0) {
        mValueBar->setVisible(true, 0);
        // The marked part grows from the bar's left end at -0.4, so its centre is half its width
        // further right. A mark of 157 covers the whole 0.8 with its centre at 0. It takes mBar's
        // height, so mBar must be sized first.
        mValueBar->setSize(markValue * 0.8f / 157, mBar->height);
        placeChild(mValueBar, markValue * 0.8f / 157 * 0.5f - 0.4f, y0);
    } else {
        mValueBar->setVisible(false, 0);
    }
    // Value 0 puts the needle at -0.4 and 157 at 0.4, the two ends of the bar.
    placeChild(mNeedle.sprite, value * 0.8f / 157 - 0.4f, y0 - 0.01f);
    // Two rows of five: digit 7 falls in column 2 of the second row, at x = 0 and y0 - 0.314.
    for (int i = 0; i < 10; ++i) placeChild(mDigits[i].sprite, (i % 5) * 0.154f - 0.308f, y0 - 0.16f - (i / 5) * 0.154f);
    placeChild(mConfirm.sprite, 0, y0 - 0.16f - 0.308f);
    drawScene();
}

int JassGLRenderer::getSliderValue(int x, int y) {
    // Always the 2-D view, whatever projection a pick left current.
    const Vec3 w = windowToWorld(mOrtho, x, y, 0);
    const Pose2d& p = mSlider.sprite ? mSlider.sprite->pose : Pose2d();
    const float dx = w.x - p.x, dy = w.y - p.y;
    // Undoes the panel's pose: the offset is projected on the panel's own x axis and divided by
    // its scale, so a turned or scaled panel still gives a position along the bar. A scale of 0
    // counts as 1 to avoid dividing by it.
    const float u = (dx * p.m00 + dy * p.m10) / (p.scale != 0 ? p.scale : 1);
    return sliderValueAt(u);
}

void JassGLRenderer::showDialog(const wxString& text, const int* buttons, int count) {
    makeCurrent();
    if (!mInitialised) return;
    const int c = kCell, m = kMargin;
    wxMemoryDC& measure = measureDC();
    measure.SetFont(mPanelFont);
    const wxSize t = measure.GetTextExtent(text);
    std::vector<std::pair<int, float>> row;
    int buttonsW = 0;
    for (int j = 0; buttons && j < count; ++j) {
        if (!inRange(buttons[j], 0, jrNumButtons)) continue;
        const Sprite* b = mDialogButtons[buttons[j]].sprite;
        const float aspect = b->texelHeight() > 0 ? float(b->texelWidth()) / b->texelHeight() : 1;
        // Each button is 40 pixels high and keeps its picture's proportions: a 120 x 60 picture
        // gives 80 pixels, which take 90 of the row with the gap.
        row.push_back({buttons[j], c * aspect});
        buttonsW += static_cast<int>(c * aspect + 10);
    }
    const int H = c + t.y + 2 * m + 10, W = std::max(t.x, buttonsW) + 2 * m;
    Sprite* s = mDialog.sprite;
    fitFrame(mDialogTexture, s, "bubble.png", W, H, false);
    s->setSize(kPanelWidth, 0);
    wxDC* dc = s->beginText();
    dc->Clear();
    dc->SetFont(mPanelFont);
    drawOutlined(*dc, text, (W - t.x) / 2, m);
    s->endText();
    for (Entry& e : mDialogButtons) showAtOnce(e, jrHidden);
    float x = -buttonsW / 2.0f / W;
    // Centre of the button row, below margin, text and a gap of 10. With W = 400, t.y = 20 and so
    // H = 130 it is 0.1625 - 0.15 - 0.05 = -0.0375.
    const float y = H / float(W) / 2 - (m + t.y + 10) / float(W) - c / float(W) / 2;
    for (const auto& [b, width] : row) {
        Entry& e = mDialogButtons[b];
        showAtOnce(e, jrActive);
        e.sprite->setSize(width / W, 0);
        placeChild(e.sprite, x + width / W / 2, y);
        // Cuts to whole pixels just as the sum in buttonsW does, so the row ends where its
        // centring assumed.
        x += static_cast<int>(width + 10) / float(W);
    }
    drawScene();
}

// A null or invalid image leaves a null in the list, so the other seats keep their places in the
// stack.
void JassGLRenderer::setPlayerPictures(wxImage* seat0, wxImage* seat1, wxImage* seat2, wxImage* seat3) {
    makeCurrent();
    if (!mSeatPictures) return;
    Picture pictures[4];
    const Picture* list[4] = {};
    wxImage* images[4] = {seat0, seat1, seat2, seat3};
    for (int i = 0; i < 4; ++i)
        if (images[i] && images[i]->IsOk()) {
            pictures[i] = pictureFromImage(*images[i]);
            list[i] = &pictures[i];
        }
    mSeatPictures->stackPictures(list, 4);
    // The new stack may have other proportions, so sizes are set again; the board pictures keep
    // the width they had.
    for (Entry& e : mSeatPictureSprites) e.sprite->setSize(0.5f, 0);
    for (Entry& e : mBoardPictures) e.sprite->setSize(e.sprite->width, 0);
}
