#pragma once

#include <wx/dialog.h>

class wxRadioBox;
class wxTextCtrl;
class wxShowEvent;

// The comment editor: a line of text on the viewed trick (choice 0) or on the
// whole game (choice 1). The choice stays from one use to the next.
class ChatDialog : public wxDialog {
public:
    explicit ChatDialog(wxWindow* parent);

    // Only the title follows the text table.
    void updateTexts(int language);

    wxTextCtrl* mText = nullptr;
    wxRadioBox* mCommentType = nullptr;

private:
    void onShow(wxShowEvent& event);
    void onTextEnter(wxCommandEvent& event);
    void onClose(wxCloseEvent& event);
};
