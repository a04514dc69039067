#pragma once

#include "RatingPage.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/panel.h>

class wxNotebook;

// One page of the rating window: nothing but its picture.
class RatingPanel : public wxPanel {
public:
    RatingPanel(wxWindow* parent, int width, int height);
    wxBitmap mBitmap;
    // The page was drawn from a history at least once.
    bool mFilled = false;

private:
    void onPaint(wxPaintEvent& event);
    wxDECLARE_EVENT_TABLE();
};

// The user's results against the computer players on the same deals, one page per game type.
class RatingWindow : public wxFrame {
public:
    RatingWindow(wxWindow* mainWindow, const wxString& title);
    ~RatingWindow() override;

    void updateRatings();
    void updateTexts(int language);
    void onClose(wxCloseEvent& event);

    wxBitmap mBackground;
    wxNotebook* mNotebook;
    RatingPanel* mPanels[4];

private:
    void drawPage(int gameType);
    wxDECLARE_EVENT_TABLE();
};

// The history of a game type, newest first, as the settings hold it.
std::vector<rating::Pair> ratingHistory(int gameType);
