#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/propdlg.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxRadioButton;
class wxSlider;
class wxStaticBox;
class wxStaticBoxSizer;
class wxArrayString;
class wxStaticText;
class wxTextCtrl;
class wxButton;
class wxItemContainer;

// The icon of one trump kind beside its trump-factor list: 40 x 40 from the dialog's strip.
class PreferencesIcon : public wxPanel {
public:
    PreferencesIcon(wxWindow* parent, const std::unique_ptr<wxBitmap>& strip, int kind);

private:
    void onPaint(wxPaintEvent& event);
    const std::unique_ptr<wxBitmap>& mStrip;
    int mKind;
    wxDECLARE_EVENT_TABLE();
};

// The picture of the voice profile a person is given while the dialog is open.
class ProfilePanel : public wxPanel {
public:
    ProfilePanel(wxWindow* parent, int profileNr);
    int mProfileNr;

private:
    void onPaint(wxPaintEvent& event);
    wxDECLARE_EVENT_TABLE();
};

// The user's own picture, 128 x 160; a click chooses a new one.
class HumanImagePanel : public wxPanel {
public:
    // chooseFile returns the chosen path, empty on Cancel.
    HumanImagePanel(wxWindow* parent, std::function<wxString(wxWindow*)> chooseFile);
    void onLeftDown(wxMouseEvent& event);

private:
    void onPaint(wxPaintEvent& event);
    std::function<wxString(wxWindow*)> mChooseFile;
    wxDECLARE_EVENT_TABLE();
};

// What the dialog asks the user and what it plays: message boxes, the file dialog and the
// voice samples by default; tests put recorders in.
struct PreferencesHooks {
    std::function<bool()> confirmReset;
    std::function<void()> warnNoTrump;
    std::function<void(int person, int profileNr)> playSample;
    std::function<wxString(wxWindow*)> chooseImage;

    static PreferencesHooks standard();
};

// The settings dialog: eight pages over the settings of JassResources.
class PreferencesDialog : public wxPropertySheetDialog {
public:
    enum {
        idSpeed = 1000,
        idResetAll = 1001,
        idStandardMode = 1002,
        idTournamentMode = 1003,
        idTrumpFactor0 = 1004,
        idResetImage = 1010,
        idListen0 = 1011,
        idPrevious0 = 1017,
        idNext0 = 1023,
    };

    explicit PreferencesDialog(wxWindow* parent, PreferencesHooks hooks = PreferencesHooks::standard());
    ~PreferencesDialog() override;

    void loadControls();
    // False (nothing stored) when the rules shown cannot be played.
    bool storeControls();
    void updateTexts(int language);
    // The rules the controls show would start a game.
    bool controlsPlayable() const;

    void onButton(wxCommandEvent& event);
    void onSlider(wxCommandEvent& event);
    void onComboBox(wxCommandEvent& event);

    // Page 1.
    wxChoice* mCardSet;
    wxCheckBox* mSound;
    wxCheckBox* mNoises;
    wxChoice* mView;
    wxCheckBox* mHandCurved;
    wxCheckBox* mShadows;
    wxCheckBox* mDarken;
    wxCheckBox* mCarpet;
    wxChoice* mAutoClick;
    wxChoice* mBubble;
    wxStaticText* mSpeedLabel;
    wxSlider* mSpeed;
    // Pages 2 and 3.
    HumanImagePanel* mImagePanel;
    wxTextCtrl* mDisplayName;
    ProfilePanel* mProfiles[6];
    // Page 4.
    wxRadioButton* mToPoints;
    wxRadioButton* mToRounds;
    wxChoice* mWinPoints;
    wxChoice* mRounds;
    wxRadioBox* mWinningRule;
    wxRadioBox* mSuitRule;
    wxCheckBox* mAutoSuit;
    wxChoice* mMatchBonus;
    wxChoice* mLastBonus;
    wxChoice* mTrumpFactor[6];
    wxChoice* mStrikes[5];
    // Page 5.
    wxRadioBox* mOpening;
    wxCheckBox* mShiftedBock;
    wxCheckBox* mStrongColor;
    wxCheckBox* mUnshiftedBock;
    wxRadioBox* mShiftBias;
    // Pages 6 to 8.
    wxChoice* mDiffRounds;
    wxCheckBox* mDiffOpen;
    wxChoice* mExactBonus;
    wxChoice* mNoTrickBonus;
    wxCheckBox* mCallBonus;
    wxChoice* mCoiffeurRounds;
    wxChoice* mMolotowRounds;
    wxCheckBox* mMolotowAutoSuit;

    // The trump-kind strip and the file it came from.
    std::unique_ptr<wxBitmap> mStrip;
    wxString mStripName;

private:
    wxPanel* buildGeneral();
    wxPanel* buildIdentity();
    wxPanel* buildProfiles();
    wxPanel* buildSchieber();
    wxPanel* buildConventions();
    wxPanel* buildDifferenzler();
    wxPanel* buildCoiffeur();
    wxPanel* buildMolotow();
    void resetAll();
    void applyPreset(bool tournament);
    void loadStrip();

    // Helpers that build a control and remember which text key it carries.
    wxStaticText* label(wxWindow* parent, const char* key);
    wxCheckBox* check(wxWindow* parent, const char* key);
    wxChoice* keyedList(wxWindow* parent, std::vector<const char*> keys);
    wxRadioBox* radio(wxWindow* parent, const char* key, std::vector<const char*> keys);
    wxStaticBox* box(wxWindow* parent, const char* key);
    // A row [label | value list] in a box.
    wxChoice* labelledList(wxStaticBoxSizer* sizer, const char* key, const wxArrayString& entries);

    PreferencesHooks mHooks;
    std::vector<std::pair<wxWindow*, const char*>> mLabels;
    std::vector<std::pair<wxItemContainer*, std::vector<const char*>>> mEntries;
    std::vector<std::pair<wxRadioBox*, std::vector<const char*>>> mRadioEntries;
    std::vector<std::pair<int, const char*>> mPageTitles;
    std::vector<wxPanel*> mPages;

    wxDECLARE_CLASS(PreferencesDialog);
    wxDECLARE_EVENT_TABLE();
};
