/*
 * Builds the windows of online play: a wait window with chat and choice buttons, and a modal
 * dialog that places a join request on a seat or rejects it. The wait window calls nobody back:
 * its handlers leave the pressed choice in chosen and typed lines in a queue, and whoever opened
 * it polls both. The request dialog answers through its modal result and the message reference.
 * Its portraits go through shownPortrait first, so they share one size, and are then drawn by
 * PortraitPanels that point at the dialog's own image members.
 */
#include "OnlineDialogs.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "JassResources.h"

namespace {

const wxColour dark(30, 30, 30);
const wxColour white(255, 255, 255);
const wxColour yellow(255, 255, 0);
const wxColour red(255, 35, 35);

wxStaticText* label(wxWindow* parent, const wxString& text, const wxColour& colour,
                    const wxFont& font = wxNullFont) {
    // The parent window destroys its child controls, so nobody else may delete the label.
    auto* l = new wxStaticText(parent, wxID_ANY, text);
    l->SetForegroundColour(colour);
    // wxNullFont, the default argument, is not Ok; such labels keep the font they get from
    // wxWidgets.
    if (font.IsOk()) l->SetFont(font);
    return l;
}

} // namespace

wxFont onlineFont(int pixels, bool bold) {
    // A width of 0 lets wxWidgets choose the width that suits the pixel height.
    wxFontInfo info(wxSize(0, pixels));
    info.FaceName("DejaVu Sans");
    if (bold) info.Bold();
    return wxFont(info);
}

wxImage shownPortrait(const wxImage& image) {
    if (!image.IsOk()) {
        wxImage black(portraitWidth, portraitHeight);
        black.SetRGB(wxRect(0, 0, portraitWidth, portraitHeight), 0, 0, 0);
        return black;
    }
    // wxImage shares its pixels by reference counting, so returning a fitting image copies no
    // pixels.
    if (image.GetWidth() == portraitWidth && image.GetHeight() == portraitHeight) return image;
    // Width and height are scaled independently: a 256 x 256 picture comes out as 128 x 160.
    return image.Scale(portraitWidth, portraitHeight, wxIMAGE_QUALITY_HIGH);
}

// The image must be filled before the panel is made, because its size is read once, here, and it
// must outlive the panel, which keeps only the pointer. A null or invalid picture gives a panel of
// size 0 x 0.
PortraitPanel::PortraitPanel(wxWindow* parent, const wxImage* picture)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition,
              picture && picture->IsOk() ? picture->GetSize() : wxSize(0, 0), wxBORDER_NONE),
      mPicture(picture) {
    // Sizers go by the minimum size; without it the layout could shrink the panel below the
    // picture.
    SetMinSize(GetSize());
    Bind(wxEVT_PAINT, &PortraitPanel::onPaint, this);
}

void PortraitPanel::onPaint(wxPaintEvent&) {
    // A paint handler has to create a wxPaintDC even if there is no picture to draw, otherwise
    // some platforms keep sending paint events.
    wxPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    if (mPicture && mPicture->IsOk()) dc.DrawBitmap(wxBitmap(*mPicture), 0, 0);
}

// The style has no close box, so the window offers its user only the choice buttons. Pressing one
// does not close it; the owner does that after reading chosen.
OnlineWaitDialog::OnlineWaitDialog(wxWindow* parent, const wxString& title, const wxString& line1,
                                   const wxString& line2, const wxString& line3,
                                   const std::vector<wxString>& choices)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(450, 400),
               wxCAPTION | wxRESIZE_BORDER),
      mChoiceCount(static_cast<int>(choices.size())) {
    SetBackgroundColour(dark);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // setTexts replaces the labels by index, so this order is also the order of its arguments.
    mLines[0] = label(this, line1, white, onlineFont(14, true));
    mLines[1] = label(this, line2, yellow, onlineFont(12, false));
    mLines[2] = label(this, line3, red, onlineFont(12, false));
    for (wxStaticText* l : mLines) top->Add(l, 0, wxALL | wxEXPAND, 10);
    top->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 10);
    mChatLog = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY);
    // Proportion 1 gives the chat log the spare height when the window is resized; the other rows
    // keep theirs.
    top->Add(mChatLog, 1, wxALL | wxEXPAND, 10);
    auto* chatRow = new wxBoxSizer(wxHORIZONTAL);
    chatRow->Add(label(this, JassResources::getInstance().getText("CHAT"), white), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 2);
    // Without wxTE_PROCESS_ENTER the control would not send the wxEVT_TEXT_ENTER bound below.
    mChatInput = new wxTextCtrl(this, chatInputId, "", wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER);
    chatRow->Add(mChatInput, 1, wxALL | wxEXPAND, 2);
    top->Add(chatRow, 0, wxALL | wxEXPAND, 10);
    top->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The id encodes the index: choice 0 gets 1001, choice 1 gets 1002, and onButton subtracts
    // firstChoiceId again.
    for (int i = 0; i < mChoiceCount; ++i)
        buttons->Add(new wxButton(this, firstChoiceId + i, choices[i]), 0, wxALL, 2);
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizer(top);
    Bind(wxEVT_BUTTON, &OnlineWaitDialog::onButton, this);
    Bind(wxEVT_TEXT_ENTER, &OnlineWaitDialog::onChatEnter, this, chatInputId);
    mChatInput->SetFocus();
}

void OnlineWaitDialog::setTexts(const wxString& line1, const wxString& line2,
                                const wxString& line3) {
    mLines[0]->SetLabel(line1);
    mLines[1]->SetLabel(line2);
    mLines[2]->SetLabel(line3);
}

void OnlineWaitDialog::appendChat(const wxString& name, const wxString& text) {
    mChatLog->AppendText(name + " : " + text + "\n");
}

// Reading only moves mNextChat forward; the lines stay in the vector. An empty result can also be
// an empty line that was typed, so ask hasPendingChat whether there is one.
std::string OnlineWaitDialog::nextPendingChat() {
    if (!hasPendingChat()) return {};
    return mPendingChat[mNextChat++];
}

// With two choices only the ids 1001 and 1002 pass, giving 0 and 1. A later press overwrites an
// earlier one that was not read yet.
void OnlineWaitDialog::onButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id >= firstChoiceId && id < firstChoiceId + mChoiceCount) chosen = id - firstChoiceId;
}

// The line is queued as UTF-8 and not written to the log here; the log grows only through
// appendChat.
void OnlineWaitDialog::onChatEnter(wxCommandEvent&) {
    mPendingChat.push_back(mChatInput->GetValue().utf8_string());
    mChatInput->Clear();
}

// message works both ways: its text is shown as the request's message, and a rejection overwrites
// it with the reason. The dialog keeps the reference, so the string must outlive it.
PlayerRequestDialog::PlayerRequestDialog(wxWindow* parent, const wxString& name,
                                         const std::string& portraitHex, wxString& message,
                                         const bool freeSeats[4])
    : wxDialog(parent, wxID_ANY, JassResources::getInstance().getText("PLACE_PLAYER"),
               wxDefaultPosition, wxSize(500, 600)),
      mMessage(message) {
    JassResources& res = JassResources::getInstance();
    SetBackgroundColour(dark);
    wxImage decoded;
    // The result needs no check: an image that is not Ok, also the untouched one of an empty text,
    // becomes black in shownPortrait.
    if (!portraitHex.empty()) imageFromHex(portraitHex, decoded);
    mRequester = shownPortrait(decoded);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new PortraitPanel(this, &mRequester), 0, wxALL, 10);
    head->Add(label(this, name, white, onlineFont(14, true)), 0, wxALL | wxALIGN_CENTER_VERTICAL,
              10);
    top->Add(head, 0, wxALL, 10);
    top->Add(label(this, message, white), 0, wxALL | wxEXPAND, 10);
    top->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 10);
    auto* seats = new wxBoxSizer(wxHORIZONTAL);
    // Seat 0 gets no column, so index 0 of freeSeats and mSeatPictures is not used.
    for (int s = 1; s < 4; ++s) {
        const OnlinePlayer& online = res.getOnlinePlayer(s);
        // An online player's picture is shown only if both name and portrait are there; otherwise
        // the local profile of that seat stands in.
        const bool own = !online.name.empty() && online.portrait.IsOk();
        mSeatPictures[s] = shownPortrait(own ? online.portrait : res.getProfileOfPerson(s).image);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new PortraitPanel(this, &mSeatPictures[s]), 0, wxALL, 3);
        auto* place = new wxButton(this, firstSeatId + s - 1, res.getText("PLACE_HERE"));
        // Taken seats keep their picture but cannot be pressed, so a seat result names a free
        // seat.
        place->Enable(freeSeats[s]);
        column->Add(place, 0, wxALL | wxEXPAND, 3);
        seats->Add(column, 1, wxALL, 3);
    }
    top->Add(seats, 0, wxALL | wxEXPAND, 10);
    top->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 10);
    auto* reject = new wxBoxSizer(wxHORIZONTAL);
    reject->Add(new wxButton(this, rejectId, res.getText("REJECT")), 0, wxALL, 3);
    reject->Add(label(this, res.getText("REASON"), white), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    mReason = new wxTextCtrl(this, wxID_ANY, res.getText("REJECT_REASON"));
    reject->Add(mReason, 1, wxALL | wxEXPAND, 3);
    top->Add(reject, 0, wxALL | wxEXPAND, 10);
    SetSizer(top);
    Bind(wxEVT_BUTTON, &PlayerRequestDialog::onButton, this);
}

// The ids 1002 to 1004 end the dialog with the seats 1 to 3. Choosing a seat leaves the message as
// it was.
void PlayerRequestDialog::onButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id >= firstSeatId && id < firstSeatId + 3) {
        EndModal(id - firstSeatId + 1);
    } else if (id == rejectId) {
        mMessage = mReason->GetValue();
        EndModal(wxID_CANCEL);
    }
}
