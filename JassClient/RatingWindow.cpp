/*
 * Shows the rating history in a frame with one notebook page per game type. drawPage renders a
 * page into its panel's bitmap: it reads the stored pairs, measures the fonts, lets
 * rating::layoutPage place everything and carries out the result. Painting merely copies that
 * bitmap, so updateRatings has to run after the stored ratings change, or the old picture stays.
 * The tabs are created without text and get it from updateTexts.
 */
#include "RatingWindow.h"

#include "JassResources.h"
#include "TextProvider.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

JassResources& res() { return JassResources::getInstance(); }

wxFont pageFont(rating::Font font) {
    // DejaVu Sans at the pixel sizes the layout expects.
    wxFontInfo info = font == rating::Font::header ? wxFontInfo(wxSize(0, 14)).Bold() : wxFontInfo(wxSize(0, 12));
    return wxFont(info.FaceName("DejaVu Sans"));
}

wxColour colourOf(rating::Colour c) {
    switch (c) {
        case rating::Colour::green: return wxColour(0, 255, 0);
        case rating::Colour::red: return wxColour(255, 0, 0);
        default: return wxColour(255, 255, 255);
    }
}

// Black at the eight neighbours, then the text's own colour.
void drawOutlined(wxDC& dc, const wxString& text, int x, int y, const wxColour& colour) {
    dc.SetTextForeground(*wxBLACK);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) dc.DrawText(text, x + dx, y + dy);
    // Drawn last, so that the black copies cannot cover it.
    dc.SetTextForeground(colour);
    dc.DrawText(text, x, y);
}

wxBitmap loadBackground() {
    std::unique_ptr<wxMemoryBuffer> bytes = res().open2d("ratingBack.png");
    wxImage image;
    if (bytes) {
        wxMemoryInputStream in(bytes->GetData(), bytes->GetDataLen());
        image.LoadFile(in, wxBITMAP_TYPE_PNG);
    }
    // A file that was not found and one that cannot be decoded both end here, since image stays
    // invalid in either case.
    if (!image.IsOk()) JassResources::fatal("ratingBack.png");
    return wxBitmap(image);
}

}  // namespace

std::vector<rating::Pair> ratingHistory(int gameType) {
    std::vector<rating::Pair> history;
    int human = 0, computer = 0;
    // Reading stops at the first entry getRating refuses. The order matters: weightedMean gives
    // the pair at index 0 the full weight.
    for (int k = 0; k < numRatingEntries && res().getRating(gameType, k, human, computer); ++k)
        history.push_back({human, computer});
    return history;
}

wxBEGIN_EVENT_TABLE(RatingPanel, wxPanel)
    EVT_PAINT(RatingPanel::onPaint)
wxEND_EVENT_TABLE()

RatingPanel::RatingPanel(wxWindow* parent, int width, int height)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(width, height), wxBORDER_NONE), mBitmap(width, height) {}

void RatingPanel::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.DrawBitmap(mBitmap, 0, 0, false);
}

wxBEGIN_EVENT_TABLE(RatingWindow, wxFrame)
    EVT_CLOSE(RatingWindow::onClose)
wxEND_EVENT_TABLE()

RatingWindow::RatingWindow(wxWindow* mainWindow, const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      mBackground(loadBackground()) {
    // The main window lends only its icons; it is not the parent, so destroying it does not
    // destroy this frame. For null or a window that is not top-level the cast gives null and no
    // icons are set.
    if (auto* frame = dynamic_cast<wxTopLevelWindow*>(mainWindow)) SetIcons(frame->GetIcons());
    const int bw = mBackground.GetWidth();
    const int bh = mBackground.GetHeight();
    SetClientSize(bw, bh + 20);
    mNotebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    for (int t = 0; t < numGameTypes; ++t) {
        mPanels[t] = new RatingPanel(mNotebook, bw, bh);
        mNotebook->AddPage(mPanels[t], "", t == 0);
    }
    // GTK's tabs are taller than the 20 pixels the page height allows for.
    const wxSize needed = mNotebook->CalcSizeFromPage(wxSize(bw, bh));
    // With bh 300, a needed height of 340 gives 340, while 315 gives 320.
    SetClientSize(bw, std::max(bh + 20, needed.y));
    updateRatings();
    // A stored place on no display opens at (10, 10).
    wxPoint place(res().mRatingWindowLeft, res().mRatingWindowTop);
    if (wxDisplay::GetFromPoint(place) == wxNOT_FOUND) place = wxPoint(10, 10);
    Move(place);
}

RatingWindow::~RatingWindow() {
    // Runs on destruction, not on hiding, so the place is stored once the window really goes.
    const wxPoint place = GetPosition();
    res().mRatingWindowLeft = place.x;
    res().mRatingWindowTop = place.y;
}

void RatingWindow::drawPage(int t) {
    RatingPanel* panel = mPanels[t];
    const int bw = mBackground.GetWidth();
    const int bh = mBackground.GetHeight();
    wxMemoryDC dc(panel->mBitmap);
    const std::vector<rating::Pair> history = ratingHistory(t);
    if (history.empty()) {
        // A history erased since the page was filled leaves the bare background.
        if (panel->mFilled) dc.DrawBitmap(mBackground, 0, 0, false);
        return;
    }
    const wxFont header = pageFont(rating::Font::header);
    const wxFont row = pageFont(rating::Font::row);
    const wxString label = wxString::Format("%s: ", TextProvider::getInstance().getText("RATING"));
    dc.SetFont(header);
    rating::Metrics metrics{};
    // Measured with the header font selected, because layoutPage puts the mean right behind the
    // label by this width.
    dc.GetTextExtent(label, &metrics.labelWidth, &metrics.labelHeight);
    metrics.headerCharHeight = dc.GetCharHeight();
    dc.SetFont(row);
    metrics.rowCharHeight = dc.GetCharHeight();
    // The layout works on std::string, so the label goes in as UTF-8 and is converted back when
    // drawn.
    const rating::Page page = rating::layoutPage(t, history, label.utf8_string(), metrics, bw, bh);

    dc.DrawBitmap(mBackground, 0, 0, false);
    for (const rating::Portrait& p : page.portraits) {
        wxImage image = p.computer ? res().mComputerPortrait : res().getOwnPicture();
        // Without a picture of their own the user gets the one from the profile of person 0; if
        // that is invalid too, the portrait is left out.
        if (!p.computer && !image.IsOk()) image = res().getProfileOfPerson(0).image;
        if (image.IsOk()) dc.DrawBitmap(wxBitmap(image.Scale(p.width, p.height, wxIMAGE_QUALITY_HIGH)), p.x, p.y, false);
    }
    dc.SetBackgroundMode(wxTRANSPARENT);
    for (const rating::Text& text : page.texts) {
        dc.SetFont(text.font == rating::Font::header ? header : row);
        drawOutlined(dc, wxString::FromUTF8(text.text), text.x, text.y, colourOf(text.colour));
    }
    panel->mFilled = true;
}

void RatingWindow::updateRatings() {
    for (int t = 0; t < numGameTypes; ++t) drawPage(t);
    mNotebook->Refresh(false);
}

void RatingWindow::updateTexts(int) {
    const TextProvider& texts = TextProvider::getInstance();
    SetTitle(texts.getText("RATING"));
    // The order has to follow the game type numbers, because the same index selects page, history
    // and tab text.
    static const char* const tabs[numGameTypes] = {"SCHIEBER", "DIFFERENZLER", "COIFFEUR", "MOLOTOW"};
    for (int t = 0; t < numGameTypes; ++t) mNotebook->SetPageText(t, texts.getText(tabs[t]));
}

void RatingWindow::onClose(wxCloseEvent& event) {
    // An ordinary close only hides the window, which keeps its pages for the next showing. A close
    // that cannot be vetoed destroys it, and the destructor then stores its place.
    if (event.CanVeto()) {
        Hide();
        event.Veto();
    } else {
        Destroy();
    }
}
