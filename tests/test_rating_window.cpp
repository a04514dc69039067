// The rating window drawn: figures and colours on the page's pixels, pages left undrawn or
// cleared, the stored position. Needs a display.
#include "GuiResources.h"
#include "RatingWindow.h"
#include "TextProvider.h"
#include "WindowShot.h"

#include <wx/dcmemory.h>
#include <wx/notebook.h>

namespace {

JassResources& res() { return JassResources::getInstance(); }

// Components are meant to be 0 or 255: countColour takes 255 as bright and any other value as
// dark.
struct Colour {
    int r, g, b;
};

// Pixels of the page's picture in a rectangle near the colour (the text is smoothed).
int countColour(const wxBitmap& bitmap, const wxRect& rect, Colour c) {
    const wxImage image = bitmap.ConvertToImage();
    // Values from 91 to 169 match neither side, so half-blended edge pixels are not counted. A
    // pixel of (200, 40, 40) counts as red, but not as white or green.
    const auto near = [](int v, int target) { return target == 255 ? v >= 170 : v <= 90; };
    int n = 0;
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x)
            if (near(image.GetRed(x, y), c.r) && near(image.GetGreen(x, y), c.g) && near(image.GetBlue(x, y), c.b))
                ++n;
    return n;
}

// The sizes are compared first, so memcmp reads equally long buffers of three bytes per pixel.
bool samePicture(const wxBitmap& a, const wxBitmap& b) {
    const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
    return x.GetSize() == y.GetSize() &&
           memcmp(x.GetData(), y.GetData(), size_t(x.GetWidth()) * x.GetHeight() * 3) == 0;
}

class RatingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GUI();
        // The settings object is shared by all tests; reloading it drops the ratings an earlier
        // test added.
        res().loadSettings(true);
    }
    void TearDown() override {
        // Deleted directly, because closing only hides the window. The pointer is null if no
        // window is open, and deleting null does nothing.
        delete window;
        GuiResources::settle(3);
    }
    // Call it after adding the ratings: the pages are filled while the window is built, and later
    // changes need updateRatings. The fixture owns the window.
    RatingWindow* open() {
        window = new RatingWindow(nullptr, "Game Rating");
        return window;
    }
    // The metrics the page used, measured the same way.
    struct Rows {
        int th, h12, c3;
    };
    // Needs an open window. Text sizes depend on the installed fonts, so they are measured and not
    // written as constants. The bitmap is released from the DC on return, before a caller converts
    // it to an image.
    Rows rows() const {
        wxMemoryDC dc(window->mPanels[0]->mBitmap);
        dc.SetFont(wxFont(wxFontInfo(wxSize(0, 14)).Bold().FaceName("DejaVu Sans")));
        int tw = 0, th = 0;
        dc.GetTextExtent(wxString::Format("%s: ", TextProvider::getInstance().getText("RATING")), &tw, &th);
        dc.SetFont(wxFont(wxFontInfo(wxSize(0, 12)).FaceName("DejaVu Sans")));
        return {th, dc.GetCharHeight(), (window->mBackground.GetWidth() - 60) / 3};
    }
    // Row k of the third column. With th = 17 and h12 = 14, row 0 starts at y = 147 and row 1 at
    // 164.
    wxRect diffCell(int k) const {
        const Rows r = rows();
        return wxRect(2 * r.c3 + 30, r.th + 130 + k * (r.h12 + 3), r.c3, r.h12);
    }
    RatingWindow* window = nullptr;
};

const Colour green{0, 255, 0}, red{255, 0, 0}, white{255, 255, 255};

TEST_F(RatingWindowTest, RowDigitsTakeTheirColour) {
    res().addRating(0, 80, 100);  // Schieber: -20 red
    res().addRating(1, 5, 12);    // Differenzler: +7 green
    res().addRating(2, 50, 50);   // Coiffeur: 0 green
    open();
    // The whole page fits below the tabs.
    const wxSize page = window->mPanels[0]->GetSize();
    EXPECT_EQ(page.x, window->mBackground.GetWidth());
    EXPECT_EQ(page.y, window->mBackground.GetHeight());
    EXPECT_GE(window->GetClientSize().y, window->mBackground.GetHeight() + 20);
    struct Case {
        int type;
        Colour digits;
        Colour other;
    };
    for (const Case& c : {Case{0, red, green}, Case{1, green, red}, Case{2, green, red}}) {
        SCOPED_TRACE(c.type);
        const wxBitmap& page = window->mPanels[c.type]->mBitmap;
        // A few pixels are enough for the wanted colour, since smoothing thins the strokes, but
        // the opposite colour must be absent.
        EXPECT_GT(countColour(page, diffCell(0), c.digits), 5);
        EXPECT_EQ(countColour(page, diffCell(0), c.other), 0);
        EXPECT_GT(countColour(page, wxRect(30, rows().th + 130, rows().c3, rows().h12), white), 5);
        EXPECT_EQ(countColour(page, diffCell(1), c.digits), 0) << "one row only";
    }
    EXPECT_FALSE(window->mPanels[3]->mFilled) << "a page never filled stays undrawn";
    // The checks above read the stored bitmaps; only the screenshot needs the window visible and
    // painted.
    window->Show();
    window->Raise();
    window->mNotebook->SetSelection(0);
    window->Update();
    GuiResources::settle(80);
    EXPECT_TRUE(saveWindowShot(window, std::string(JASS_SHOT_DIR) + "/rating_schieber.png"));
}

TEST_F(RatingWindowTest, MeanColourAndManyRows) {
    // The first figure runs from 70 to 130 against 100, so both colours occur among the rows.
    for (int k = 0; k < 40; ++k) res().addRating(0, 100 + (k % 7) * 10 - 30, 100);
    res().addRating(3, 40, 30);  // Molotow: turned, -10
    open();
    window->updateTexts(0);
    EXPECT_EQ(window->mNotebook->GetPageText(1), TextProvider::getInstance().getText("DIFFERENZLER"));
    const wxBitmap& molotow = window->mPanels[3]->mBitmap;
    EXPECT_GT(countColour(molotow, diffCell(0), red), 5);
    // Header mean of Molotow in red.
    EXPECT_GT(countColour(molotow, wxRect(30, 18, window->mBackground.GetWidth() - 40, rows().th + 4), red), 5);
    // Rows end above the bottom edge of the background.
    const int bh = window->mBackground.GetHeight();
    const wxBitmap& schieber = window->mPanels[0]->mBitmap;
    // The height terms cancel, so the strip starts at bh - 19. Rows start above bh - 23 - h12 and
    // so end above it.
    const wxRect below(0, bh - 23 - rows().h12 + rows().h12 + 4, window->mBackground.GetWidth(), 10);
    EXPECT_EQ(countColour(schieber, below, green) + countColour(schieber, below, red), 0);
    window->Show();
    window->Raise();
    window->mNotebook->SetSelection(0);
    window->Update();
    GuiResources::settle(80);
    EXPECT_TRUE(saveWindowShot(window, std::string(JASS_SHOT_DIR) + "/rating_many.png"));
}

TEST_F(RatingWindowTest, AnErasedHistoryLeavesTheBareBackground) {
    res().addRating(0, 80, 100);
    open();
    // Shows that the page was drawn at all; otherwise the comparison after the update would prove
    // nothing.
    ASSERT_TRUE(window->mPanels[0]->mFilled);
    ASSERT_FALSE(samePicture(window->mPanels[0]->mBitmap, window->mBackground));
    const wxBitmap never = window->mPanels[1]->mBitmap;
    // Empties the ratings, but the window notices only in updateRatings.
    res().loadSettings(true);
    window->updateRatings();
    EXPECT_TRUE(samePicture(window->mPanels[0]->mBitmap, window->mBackground));
    EXPECT_TRUE(samePicture(window->mPanels[1]->mBitmap, never)) << "never filled: undrawn";
}

TEST_F(RatingWindowTest, PositionGoesThroughTheSettingsAndCloseHides) {
    // A position far off any screen must fall back to (10, 10).
    res().mRatingWindowLeft = 100000;
    res().mRatingWindowTop = 100000;
    open();
    EXPECT_EQ(window->GetPosition(), wxPoint(10, 10));
    window->Show();
    window->Move(120, 90);
    GuiResources::settle(20);
    wxCloseEvent close(wxEVT_CLOSE_WINDOW);
    // wxWidgets allows Veto only on an event that can be vetoed.
    close.SetCanVeto(true);
    window->onClose(close);
    EXPECT_TRUE(close.GetVeto());
    EXPECT_FALSE(window->IsShown());
    // Read back, not assumed to be (120, 90), since the window manager may place the window
    // elsewhere.
    const wxPoint place = window->GetPosition();
    delete window;
    // Keeps TearDown from deleting the window a second time.
    window = nullptr;
    EXPECT_EQ(res().mRatingWindowLeft, place.x);
    EXPECT_EQ(res().mRatingWindowTop, place.y);
}

}  // namespace
