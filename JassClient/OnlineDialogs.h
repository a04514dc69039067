#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/panel.h>

class wxStaticText;
class wxTextCtrl;

// One picture, not owned, drawn at its top left on black; its size is the picture's.
class PortraitPanel : public wxPanel {
public:
    PortraitPanel(wxWindow* parent, const wxImage* picture);

private:
    void onPaint(wxPaintEvent& event);
    const wxImage* mPicture;
};

// The modeless window of a lobby wait: three lines, the chat and one button per choice.
class OnlineWaitDialog : public wxDialog {
public:
    OnlineWaitDialog(wxWindow* parent, const wxString& title, const wxString& line1,
                     const wxString& line2, const wxString& line3,
                     const std::vector<wxString>& choices);

    void setTexts(const wxString& line1, const wxString& line2, const wxString& line3);
    void appendChat(const wxString& name, const wxString& text);
    bool hasPendingChat() const { return mNextChat < mPendingChat.size(); }
    // The next typed line, counted as sent.
    std::string nextPendingChat();

    int chosen = -1;

    static constexpr int chatInputId = 1000;
    static constexpr int firstChoiceId = 1001;

private:
    void onButton(wxCommandEvent& event);
    void onChatEnter(wxCommandEvent& event);

    wxStaticText* mLines[3];
    wxTextCtrl* mChatLog;
    wxTextCtrl* mChatInput;
    int mChoiceCount;
    std::vector<std::string> mPendingChat;
    std::size_t mNextChat = 0;
};

// The host's decision about a join request: a free seat 1..3 (the dialog's
// result) or a rejection (cancel) whose reason is left in message.
class PlayerRequestDialog : public wxDialog {
public:
    PlayerRequestDialog(wxWindow* parent, const wxString& name, const std::string& portraitHex,
                        wxString& message, const bool freeSeats[4]);

    static constexpr int rejectId = 1000;
    static constexpr int firstSeatId = 1002;

private:
    void onButton(wxCommandEvent& event);

    wxImage mRequester;
    wxImage mSeatPictures[4];
    wxString& mMessage;
    wxTextCtrl* mReason;
};

// The shown size of network portraits.
constexpr int portraitWidth = 128;
constexpr int portraitHeight = 160;
// A portrait fitted to the shown size; a missing one is black.
wxImage shownPortrait(const wxImage& image);
// A font of the given pixel height for the "Geneva" of the windows.
wxFont onlineFont(int pixels, bool bold);
