#include "ChatDialog.h"

#include "TextProvider.h"

#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

ChatDialog::ChatDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Chat", wxDefaultPosition, wxSize(500, 200)) {
    const wxString choices[2] = {"Zum Stich", "Zum Spiel"};
    mCommentType = new wxRadioBox(this, wxID_ANY, "Comment type", wxDefaultPosition, wxDefaultSize, 2,
                                  choices, 2, wxRA_SPECIFY_COLS);
    mCommentType->SetSelection(0);
    mText = new wxTextCtrl(this, 0, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(mCommentType, 0, wxEXPAND | wxALL, 10);
    top->Add(mText, 0, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    SetSizer(top);
    Bind(wxEVT_SHOW, &ChatDialog::onShow, this);
    mText->Bind(wxEVT_TEXT_ENTER, &ChatDialog::onTextEnter, this);
    // The close box cancels; without it wx would take the OK button for it.
    Bind(wxEVT_CLOSE_WINDOW, &ChatDialog::onClose, this);
}

void ChatDialog::updateTexts(int /*language*/) {
    SetTitle(TextProvider::getInstance().getText("COMMENT"));
}

void ChatDialog::onShow(wxShowEvent& event) {
    if (event.IsShown()) {
        // GTK selects the whole field when it takes the focus; the insertion
        // point the caller set is put back once that has happened.
        const long point = mText->GetInsertionPoint();
        mText->SetFocus();
        CallAfter([this, point] { mText->SetSelection(point, point); });
    }
    event.Skip();
}

void ChatDialog::onTextEnter(wxCommandEvent& /*event*/) {
    if (IsModal()) EndModal(wxID_OK);
}

void ChatDialog::onClose(wxCloseEvent& /*event*/) {
    if (IsModal()) EndModal(wxID_CANCEL);
    else Hide();
}
