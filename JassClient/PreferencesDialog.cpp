/*
 * Shows the game's settings on tabbed pages and moves them between the controls and JassResources.
 * The constructor builds the pages with text keys as captions; loadControls then fills in the
 * values and updateTexts the translations, and the constructor calls neither. storeControls writes
 * the controls back after checking that the rules are playable. Choosing or resetting the own
 * picture and resetting all preferences change JassResources at once, while the presets and
 * profile arrows change just the dialog until it is stored.
 */
#include "PreferencesDialog.h"

#include "JassResources.h"
#include "PreferencesValues.h"
#include "SoundPlayer.h"
#include "TextProvider.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/mstream.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

JassResources& res() { return JassResources::getInstance(); }
wxString text(const char* key) { return TextProvider::getInstance().getText(key); }

// Turns a value table into list entries in table order, so that a list position is also a position
// in the table. The load and store code relies on this.
template <size_t N>
wxArrayString numbers(const std::array<int, N>& table, const char* format = "%i") {
    wxArrayString list;
    for (int v : table) list.Add(wxString::Format(format, v));
    return list;
}

// The fallback is handed on to entryOf, whose result is used as a list position. Callers pass
// small constants such as 2 here, whereas selectedValue gets a setting's value as its fallback.
template <size_t N>
void selectValue(wxChoice* list, const std::array<int, N>& table, int value, int fallback) {
    list->SetSelection(prefs::entryOf(table, value, fallback));
}

// The reverse of selectValue, and it must be given the same table, or the list position would be
// read as another value. With nothing selected, GetSelection gives wxNOT_FOUND, which is -1, and
// the fallback goes along for such cases.
template <size_t N>
int selectedValue(const wxChoice* list, const std::array<int, N>& table, int fallback) {
    return prefs::valueOf(table, list->GetSelection(), fallback);
}

// The left control takes the spare width and the right one keeps its own, so the right-hand
// controls of stacked rows line up at the edge. The caller must add the returned sizer to another
// one, which then owns it.
wxBoxSizer* row(wxWindow* left, wxWindow* right) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    sizer->Add(right, 0, wxALIGN_CENTER_VERTICAL);
    return sizer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(PreferencesIcon, wxPanel)
    EVT_PAINT(PreferencesIcon::onPaint)
wxEND_EVENT_TABLE()

PreferencesIcon::PreferencesIcon(wxWindow* parent, const std::unique_ptr<wxBitmap>& strip, int kind)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(40, 40), wxBORDER_NONE), mStrip(strip), mKind(kind) {
    SetMinSize(wxSize(40, 40));
}

void PreferencesIcon::onPaint(wxPaintEvent&) {
    // A paint handler has to create its wxPaintDC even when it draws nothing; otherwise the area
    // stays invalid on Windows and paint events keep coming.
    wxPaintDC dc(this);
    // mStrip refers to the dialog's own pointer, which is still null while the pages are built.
    // The icon therefore picks up whatever strip loadStrip has set by the time of painting.
    if (!mStrip || !mStrip->IsOk()) return;
    const int x = 40 * mKind;
    // The tile begins at row 1, hence a height of 41. For kind 2, x is 80 and the strip must be at
    // least 120 wide; a smaller strip draws nothing, as GetSubBitmap needs a rectangle inside the
    // bitmap.
    if (mStrip->GetWidth() < x + 40 || mStrip->GetHeight() < 41) return;
    dc.DrawBitmap(mStrip->GetSubBitmap(wxRect(x, 1, 40, 40)), 0, 0, false);
}

wxBEGIN_EVENT_TABLE(ProfilePanel, wxPanel)
    EVT_PAINT(ProfilePanel::onPaint)
wxEND_EVENT_TABLE()

ProfilePanel::ProfilePanel(wxWindow* parent, int profileNr)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), mProfileNr(profileNr) {
    // The panel takes its size from the first profile's picture. Stepping to another profile
    // changes mProfileNr and repaints, without a new size.
    const wxImage& image = res().getProfile(profileNr).image;
    if (image.IsOk()) {
        SetSize(image.GetSize());
        SetMinSize(image.GetSize());
    }
}

void ProfilePanel::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxImage& image = res().getProfile(mProfileNr).image;
    if (!image.IsOk()) return;
    // The black rectangle goes first, so transparent parts of the picture show on black and
    // nothing of the previous profile remains beneath them.
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(0, 0, image.GetWidth(), image.GetHeight());
    dc.DrawBitmap(wxBitmap(image), 0, 0, false);
}

wxBEGIN_EVENT_TABLE(HumanImagePanel, wxPanel)
    EVT_PAINT(HumanImagePanel::onPaint)
    EVT_LEFT_DOWN(HumanImagePanel::onLeftDown)
wxEND_EVENT_TABLE()

HumanImagePanel::HumanImagePanel(wxWindow* parent, std::function<wxString(wxWindow*)> chooseFile)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(128, 160), wxBORDER_NONE),
      mChooseFile(std::move(chooseFile)) {
    SetMinSize(wxSize(128, 160));
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void HumanImagePanel::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxImage& image = res().getOwnPicture();
    if (image.IsOk()) dc.DrawBitmap(wxBitmap(image), 0, 0, false);
}

void HumanImagePanel::onLeftDown(wxMouseEvent&) {
    // An absent chooser and a cancelled one both end as an empty path, which leaves the picture
    // alone.
    const wxString path = mChooseFile ? mChooseFile(this) : wxString();
    if (path.empty()) return;
    // A file that is no readable picture leaves the own picture as it was.
    res().setOwnImage(path);
    Refresh(false);
}

// Supplies the real message boxes, sound player and file dialog. The dialog reaches them through
// these functions alone, so a caller can pass others and run it without user input or sound.
PreferencesHooks PreferencesHooks::standard() {
    PreferencesHooks hooks;
    hooks.confirmReset = [] {
        return wxMessageBox(text("ARE_YOU_SURE"), text("RESET_ALL_PREFERENCES"), wxYES_NO | wxICON_WARNING,
                            nullptr) == wxYES;
    };
    hooks.warnNoTrump = [] { wxMessageBox(text("TURN_SOME_TRUMPS_ON"), text("NOT_VALID"), wxOK | wxICON_WARNING); };
    hooks.playSample = [](int person, int profileNr) { SoundPlayer::getInstance().playSample(person, profileNr); };
    hooks.chooseImage = [](wxWindow* parent) {
        wxFileDialog dialog(parent, "load", "", "", "Images (*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png",
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW);
        // An empty string stands for a cancelled choice, as HumanImagePanel::onLeftDown expects.
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    };
    return hooks;
}

// ---------------------------------------------------------------------------------------------

wxIMPLEMENT_CLASS(PreferencesDialog, wxPropertySheetDialog);

// The handlers are bound to any id and sort out the ids themselves, which lets runs of controls
// such as the six trump factor lists share one handler. onButton must pass on what it does not
// keep, because OK and Cancel arrive there too.
wxBEGIN_EVENT_TABLE(PreferencesDialog, wxPropertySheetDialog)
    EVT_BUTTON(wxID_ANY, PreferencesDialog::onButton)
    EVT_SLIDER(wxID_ANY, PreferencesDialog::onSlider)
    EVT_CHOICE(wxID_ANY, PreferencesDialog::onComboBox)
wxEND_EVENT_TABLE()

PreferencesDialog::PreferencesDialog(wxWindow* parent, PreferencesHooks hooks) : mHooks(std::move(hooks)) {
    // mHooks is already set at this point, which buildIdentity needs because it copies the picture
    // chooser into its panel. The book control exists only after Create, and the page builders use
    // it as their parent.
    Create(parent, wxID_ANY, "Preferences", wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    wxBookCtrlBase* book = GetBookCtrl();
    // The order here is the order of the tabs. A new page needs its builder and its title key in
    // this table and nothing more in the loop below.
    const std::pair<wxPanel* (PreferencesDialog::*)(), const char*> pages[] = {
        {&PreferencesDialog::buildGeneral, "GENERAL"},        {&PreferencesDialog::buildIdentity, "IDENTITY"},
        {&PreferencesDialog::buildProfiles, "PROFILE_ASSIGNMENT"}, {&PreferencesDialog::buildSchieber, "SCHIEBER"},
        {&PreferencesDialog::buildConventions, "CONVENTIONS"}, {&PreferencesDialog::buildDifferenzler, "DIFFERENZLER"},
        {&PreferencesDialog::buildCoiffeur, "COIFFEUR"},      {&PreferencesDialog::buildMolotow, "MOLOTOW"},
    };
    for (const auto& [build, title] : pages) {
        wxPanel* page = (this->*build)();
        // Taken before the push, the size is the index this page is about to get: 0 for the first
        // page, 1 for the second. updateTexts uses it to find the tab again.
        mPageTitles.emplace_back(int(mPages.size()), title);
        mPages.push_back(page);
        book->AddPage(page, title, false);
    }
    CreateButtons(wxOK | wxCANCEL);
    LayoutDialog(wxBOTH);
}

PreferencesDialog::~PreferencesDialog() = default;

// The key serves as the first caption and is remembered with the control, so that updateTexts can
// put the translation in its place. Keys are kept as bare pointers and must outlive the dialog,
// which string literals do.
wxStaticText* PreferencesDialog::label(wxWindow* parent, const char* key) {
    auto* control = new wxStaticText(parent, wxID_ANY, key);
    mLabels.emplace_back(control, key);
    return control;
}

wxCheckBox* PreferencesDialog::check(wxWindow* parent, const char* key) {
    auto* control = new wxCheckBox(parent, wxID_ANY, key);
    mLabels.emplace_back(control, key);
    return control;
}

// The order of the keys fixes what a selection means, since loadControls and storeControls work
// with positions. Reordering them would change the meaning of the stored settings. The keys are
// moved into mEntries only after the entries have been copied from them.
wxChoice* PreferencesDialog::keyedList(wxWindow* parent, std::vector<const char*> keys) {
    wxArrayString entries;
    for (const char* key : keys) entries.Add(key);
    auto* control = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries);
    mEntries.emplace_back(control, std::move(keys));
    return control;
}

// A radio box has two kinds of text, so it is registered twice: its title with the other labels
// and its choices in mRadioEntries. The choices stand in one column, and their positions are what
// gets stored.
wxRadioBox* PreferencesDialog::radio(wxWindow* parent, const char* key, std::vector<const char*> keys) {
    wxArrayString entries;
    for (const char* k : keys) entries.Add(k);
    auto* control = new wxRadioBox(parent, wxID_ANY, key, wxDefaultPosition, wxDefaultSize, entries, 1,
                                   wxRA_SPECIFY_COLS);
    mLabels.emplace_back(control, key);
    mRadioEntries.emplace_back(control, std::move(keys));
    return control;
}

// Label and list become children of the static box rather than of the page, as wxStaticBoxSizer
// expects for controls placed inside it.
wxChoice* PreferencesDialog::labelledList(wxStaticBoxSizer* sizer, const char* key, const wxArrayString& entries) {
    wxWindow* parent = sizer->GetStaticBox();
    auto* list = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries);
    sizer->Add(row(label(parent, key), list), 0, wxEXPAND | wxALL, 3);
    return list;
}

// With a null key the box starts without a caption and is not registered, so updateTexts leaves
// its caption as the caller sets it. The trump factor box uses this.
wxStaticBox* PreferencesDialog::box(wxWindow* parent, const char* key) {
    auto* control = new wxStaticBox(parent, wxID_ANY, key ? key : "");
    if (key) mLabels.emplace_back(control, key);
    return control;
}

wxPanel* PreferencesDialog::buildGeneral() {
    auto* page = new wxPanel(GetBookCtrl());
    auto* grid = new wxFlexGridSizer(2, 10, 10);
    // Fills one row of the two-column grid. Without a right-hand control an empty spacer takes the
    // second cell; otherwise the next control would slip into it and shift the rows below.
    auto add = [grid, page](wxWindow* left, wxWindow* right) {
        grid->Add(left, 0, wxALIGN_CENTER_VERTICAL);
        if (right)
            grid->Add(right, 0, wxALIGN_CENTER_VERTICAL);
        else
            grid->AddSpacer(0);
    };
    add(label(page, "CARD_SET"), mCardSet = keyedList(page, {"GERMAN_CARDS", "FRENCH_CARDS"}));
    add(mSound = check(page, "WITH_SOUND"), nullptr);
    add(mNoises = check(page, "WITH_NOISES"), nullptr);
    add(label(page, "VIEW"), mView = keyedList(page, {"VIEW_2D", "VIEW_3D"}));
    add(mHandCurved = check(page, "HAND_CURVED"), nullptr);
    add(mShadows = check(page, "SHADOWS"), nullptr);
    add(mDarken = check(page, "DARKEN_ILLEGAL_CARDS"), nullptr);
    add(mCarpet = check(page, "SHOW_CARPET"), nullptr);
    // The positions stand for steps of five seconds: storeControls multiplies the selection by 5,
    // so the third entry, position 2, is stored as 10. An entry inserted between these would break
    // that relation.
    add(label(page, "AUTO_TRICK_REMOVE"), mAutoClick = keyedList(page, {"NEVER", "AFTER_5SECONDS", "AFTER_10SECONDS"}));
    add(label(page, "BUBBLE_DURATION"), mBubble = keyedList(page, {"SHORT", "MIDDLE", "LONG"}));
    // This label stays out of mLabels because its translation is a format string that takes the
    // speed. updateTexts and onSlider fill it in themselves.
    mSpeedLabel = new wxStaticText(page, wxID_ANY, "ANIMATION_SPEED");
    // Speeds run from 1 to 10, with 5 shown until loadControls sets the stored one.
    mSpeed = new wxSlider(page, idSpeed, 5, 1, 10, wxDefaultPosition, wxSize(150, -1), wxSL_HORIZONTAL);
    add(mSpeedLabel, mSpeed);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 20);
    column->AddSpacer(20);
    auto* reset = new wxButton(page, idResetAll, "RESET_ALL_PREFERENCES");
    mLabels.emplace_back(reset, "RESET_ALL_PREFERENCES");
    column->Add(reset, 0, wxALL, 20);
    page->SetSizerAndFit(column);
    return page;
}

wxPanel* PreferencesDialog::buildIdentity() {
    auto* page = new wxPanel(GetBookCtrl());
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* imageBox = new wxStaticBoxSizer(box(page, "OWN_IMAGE"), wxVERTICAL);
    wxWindow* boxWindow = imageBox->GetStaticBox();
    // The panel calls the chooser itself and hands the picture to JassResources straight away, so
    // Cancel does not undo a new picture.
    mImagePanel = new HumanImagePanel(boxWindow, mHooks.chooseImage);
    imageBox->Add(mImagePanel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* help = label(boxWindow, "OWN_IMAGE_HELP");
    // This replaces the key just as a starting text; the label is registered, so updateTexts
    // overwrites it with the translation.
    help->SetLabel("Zum aendern: per Maus anklicken");
    imageBox->Add(help, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* reset = new wxButton(boxWindow, idResetImage, "RESET");
    mLabels.emplace_back(reset, "RESET");
    imageBox->Add(reset, 0, wxEXPAND | wxALL, 5);
    column->Add(imageBox, 0, wxALL, 20);
    column->AddSpacer(20);
    auto* nameBox = new wxStaticBoxSizer(box(page, "WWWNAME_TITLE"), wxHORIZONTAL);
    nameBox->Add(label(nameBox->GetStaticBox(), "WWWNAME_LABEL"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mDisplayName = new wxTextCtrl(nameBox->GetStaticBox(), wxID_ANY, "", wxDefaultPosition, wxSize(150, 20));
    nameBox->Add(mDisplayName, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(nameBox, 0, wxEXPAND);
    page->SetSizerAndFit(column);
    return page;
}

// Builds one box per person with the picture, a listen button and two arrows. The position of a
// name in the table is the person number that JassResources is asked for.
wxPanel* PreferencesDialog::buildProfiles() {
    static const char* const persons[numPersons] = {"SELF", "RIGHT", "VIS_A_VIS", "LEFT", "REFEREE", "HELPER"};
    auto* page = new wxPanel(GetBookCtrl());
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* rows[2] = {new wxBoxSizer(wxHORIZONTAL), new wxBoxSizer(wxHORIZONTAL)};
    for (int p = 0; p < numPersons; ++p) {
        auto* personBox = new wxStaticBoxSizer(box(page, persons[p]), wxVERTICAL);
        wxWindow* parent = personBox->GetStaticBox();
        mProfiles[p] = new ProfilePanel(parent, res().getProfileNrOfPerson(p));
        personBox->Add(mProfiles[p], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
        // The person number is added to the base id, and onButton subtracts it again to find the
        // panel. The three id ranges must therefore each leave room for numPersons ids without
        // overlapping.
        auto* listen = new wxButton(parent, idListen0 + p, "LISTEN");
        mLabels.emplace_back(listen, "LISTEN");
        personBox->Add(listen, 0, wxEXPAND | wxALL, 3);
        auto* arrows = new wxBoxSizer(wxHORIZONTAL);
        arrows->Add(new wxButton(parent, idPrevious0 + p, "<", wxDefaultPosition, wxSize(40, 20)), 1, wxRIGHT, 2);
        arrows->Add(new wxButton(parent, idNext0 + p, ">", wxDefaultPosition, wxSize(40, 20)), 1);
        personBox->Add(arrows, 0, wxEXPAND | wxALL, 3);
        // Persons 0 to 3 share the upper row; the referee and the helper stand in the lower one.
        rows[p < 4 ? 0 : 1]->Add(personBox, 0, wxALL, 5);
    }
    column->Add(rows[0]);
    column->Add(rows[1]);
    page->SetSizerAndFit(column);
    return page;
}

wxPanel* PreferencesDialog::buildSchieber() {
    auto* page = new wxPanel(GetBookCtrl());
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* mode = new wxStaticBoxSizer(box(page, "MODE"), wxVERTICAL);
    wxWindow* modeBox = mode->GetStaticBox();
    // wxRB_GROUP opens a new group, and mToRounds below joins it by not having the flag. Selecting
    // one button thus clears the other.
    mToPoints = new wxRadioButton(modeBox, wxID_ANY, "PLAY_TO_POINTS", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    mLabels.emplace_back(mToPoints, "PLAY_TO_POINTS");
    mWinPoints = new wxChoice(modeBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, numbers(prefs::winPoints));
    mode->Add(row(mToPoints, mWinPoints), 0, wxEXPAND | wxALL, 3);
    mToRounds = new wxRadioButton(modeBox, wxID_ANY, "PLAY_TO_ROUNDS");
    mLabels.emplace_back(mToRounds, "PLAY_TO_ROUNDS");
    mRounds = new wxChoice(modeBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, numbers(prefs::schieberRounds));
    mode->Add(row(mToRounds, mRounds), 0, wxEXPAND | wxALL, 3);
    left->Add(mode, 0, wxEXPAND | wxALL, 3);
    mWinningRule = radio(page, "WINNING_RULE", {"RULE_VLM", "RULE_DNT"});
    left->Add(mWinningRule, 0, wxEXPAND | wxALL, 3);
    mSuitRule = radio(page, "SUIT_RULE", {"SUIT_ALL", "SUIT_10_AND_ACE", "SUIT_NONE"});
    left->Add(mSuitRule, 0, wxEXPAND | wxALL, 3);
    mAutoSuit = check(page, "AUTO_SUIT");
    left->Add(mAutoSuit, 0, wxALL, 3);
    auto* bonus = new wxStaticBoxSizer(box(page, "BONUS"), wxVERTICAL);
    mMatchBonus = labelledList(bonus, "POINTS_FOR_MATCH", numbers(prefs::matchBonus));
    mLastBonus = labelledList(bonus, "POINTS_FOR_LAST", numbers(prefs::lastBonus));
    left->Add(bonus, 0, wxEXPAND | wxALL, 3);
    left->AddSpacer(20);
    // The ids are converted to int so that both pairs have the same type, which the braced list in
    // the loop requires.
    for (auto [id, key] : {std::pair{int(idStandardMode), "STANDARD_MODE"}, std::pair{int(idTournamentMode), "TOURNAMENT_MODE"}}) {
        auto* button = new wxButton(page, id, key);
        mLabels.emplace_back(button, key);
        left->Add(button, 0, wxEXPAND | wxALL, 3);
    }
    columns->Add(left, 0, wxALL, 5);

    auto* factors = new wxStaticBoxSizer(box(page, nullptr), wxVERTICAL);
    factors->GetStaticBox()->SetLabel("Trumpffaktoren");
    wxArrayString factorEntries;
    // The first entry means a factor of 0, and the following ones read "x 1", "x 2" and so on.
    // Position and factor are therefore equal, and both loading and storing use the selection
    // directly as the factor.
    factorEntries.Add(text("WITHOUT"));
    for (int f = 1; f < prefs::numFactorEntries; ++f) factorEntries.Add(wxString::Format("x %i", f));
    for (int k = 0; k < numTrumpFactors; ++k) {
        wxWindow* parent = factors->GetStaticBox();
        // The id carries the factor's index, which onComboBox needs to know which list has just
        // been changed.
        mTrumpFactor[k] = new wxChoice(parent, idTrumpFactor0 + k, wxDefaultPosition, wxDefaultSize, factorEntries);
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(mTrumpFactor[k], 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        // The strip has not been loaded yet. The icon gets a reference to the pointer itself, so
        // mStrip has to live in the dialog and be refilled there rather than replaced by another
        // object.
        line->Add(new PreferencesIcon(parent, mStrip, k), 0, wxALIGN_CENTER_VERTICAL);
        factors->Add(line, 0, wxEXPAND | wxALL, 3);
    }
    columns->Add(factors, 0, wxALL, 5);

    // This order has to match the strikeValues arrays in loadControls and storeControls, which are
    // tied to the lists by index alone.
    static const char* const strikeKeys[5] = {"MATCH", "COUNTER_MATCH", "MOUNTAIN_PRIZE", "WIN", "WIN_NO_MOUNTAIN_PRIZE"};
    auto* strikes = new wxStaticBoxSizer(box(page, "STRIKES"), wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    for (int i = 0; i < 5; ++i) {
        wxWindow* parent = strikes->GetStaticBox();
        grid->Add(label(parent, strikeKeys[i]), 0, wxALIGN_CENTER_VERTICAL);
        mStrikes[i] = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, numbers(prefs::strikes));
        grid->Add(mStrikes[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    strikes->Add(grid, 0, wxALL, 3);
    columns->Add(strikes, 0, wxALL, 5);
    page->SetSizerAndFit(columns);
    return page;
}

wxPanel* PreferencesDialog::buildConventions() {
    auto* page = new wxPanel(GetBookCtrl());
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(10);
    mOpening = radio(page, "OPENING_SHIFTED_TRUMP",
                     {"OPENING_SHIFTED_TRUMP_HIGHEST", "OPENING_SHIFTED_TRUMP_TARVOLIN",
                      "OPENING_SHIFTED_TRUMP_TARVOLIN_AND_ACE"});
    mShiftedBock = check(page, "SHIFTED_START_WITH_BOCK");
    // The caption asks for the opposite of the stored flag mayStartWithWeakColor, so loading and
    // storing both negate it.
    mStrongColor = check(page, "START_WITH_STRONG_COLOR");
    mUnshiftedBock = check(page, "START_WITH_BOCK");
    mShiftBias = radio(page, "SHIFT_BIAS", {"SHIFT_BIAS_RARE", "SHIFT_BIAS_NORMAL", "SHIFT_BIAS_OFTEN"});
    // The casts give the list one element type, as the controls are radio boxes and check boxes.
    // The order is that on the page.
    for (wxWindow* control : {static_cast<wxWindow*>(mOpening), static_cast<wxWindow*>(mShiftedBock),
                              static_cast<wxWindow*>(mStrongColor), static_cast<wxWindow*>(mUnshiftedBock),
                              static_cast<wxWindow*>(mShiftBias)})
        column->Add(control, 0, wxEXPAND | wxALL, 10);
    page->SetSizerAndFit(column);
    return page;
}

wxPanel* PreferencesDialog::buildDifferenzler() {
    auto* page = new wxPanel(GetBookCtrl());
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* mode = new wxStaticBoxSizer(wxVERTICAL, page, "Modus");
    wxWindow* modeBox = mode->GetStaticBox();
    mDiffRounds = labelledList(mode, "NUMBER_OF_ROUNDS", numbers(prefs::diffRounds));
    mDiffOpen = check(modeBox, "OPEN_CALL");
    mode->Add(mDiffOpen, 0, wxALL, 3);
    column->Add(mode, 0, wxEXPAND | wxALL, 5);
    column->AddSpacer(5);
    auto* bonus = new wxStaticBoxSizer(wxVERTICAL, page, "Bonus");
    wxWindow* bonusBox = bonus->GetStaticBox();
    // Both bonus lists are built from prefs::diffBonus and must be loaded and stored with that
    // table.
    mExactBonus = labelledList(bonus, "BONUS_FOR_EXACT_MATCH", numbers(prefs::diffBonus));
    mNoTrickBonus = labelledList(bonus, "BONUS_NO_TRICK", numbers(prefs::diffBonus));
    mCallBonus = check(bonusBox, "CALL_BONUS");
    bonus->Add(mCallBonus, 0, wxALL, 3);
    column->Add(bonus, 0, wxEXPAND | wxALL, 5);
    column->AddSpacer(5);
    page->SetSizerAndFit(column);
    return page;
}

wxPanel* PreferencesDialog::buildCoiffeur() {
    auto* page = new wxPanel(GetBookCtrl());
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* mode = new wxStaticBoxSizer(wxVERTICAL, page, "Modus");
    mCoiffeurRounds = labelledList(mode, "NUMBER_OF_ROUNDS", numbers(prefs::coiffeurRounds));
    column->Add(mode, 0, wxEXPAND | wxALL, 5);
    column->AddSpacer(15);
    // Each line pairs a key with the German text shown until updateTexts runs. The texts go
    // through FromUTF8, so the source can hold them as UTF-8 whatever the locale.
    const std::pair<const char*, const char*> infos[4] = {
        {"COIFFEUR_10_INFO1", "Coiffeur auf 10 Runden:"},
        {"COIFFEUR_10_INFO2", "Alle Trumpfarten plus Guschti 5/4 und Slalom"},
        {"COIFFEUR_8_INFO1", "Coiffeur auf 8 Runden:"},
        {"COIFFEUR_8_INFO2", "Alle Trumpfarten ohne Guschti 5/4 und Slalom"},
    };
    for (int i = 0; i < 4; ++i) {
        // Separates the two lines on ten rounds from the two on eight.
        if (i == 2) column->AddSpacer(6);
        wxStaticText* info = label(page, infos[i].first);
        info->SetLabel(wxString::FromUTF8(infos[i].second));
        column->Add(info, 0, wxLEFT | wxRIGHT, 5);
    }
    page->SetSizerAndFit(column);
    return page;
}

wxPanel* PreferencesDialog::buildMolotow() {
    auto* page = new wxPanel(GetBookCtrl());
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* mode = new wxStaticBoxSizer(box(page, "MODE"), wxVERTICAL);
    // The list of rounds comes from prefs::diffRounds, the table of the Differenzler page, and
    // loadControls and rulesOf use the same one for it.
    mMolotowRounds = labelledList(mode, "NUMBER_OF_ROUNDS", numbers(prefs::diffRounds));
    column->Add(mode, 0, wxEXPAND | wxALL, 5);
    auto* suit = new wxStaticBoxSizer(box(page, "SUIT"), wxVERTICAL);
    mMolotowAutoSuit = check(suit->GetStaticBox(), "AUTO_SUIT");
    suit->Add(mMolotowAutoSuit, 0, wxALL, 3);
    column->Add(suit, 0, wxEXPAND | wxALL, 5);
    page->SetSizerAndFit(column);
    return page;
}

// ---------------------------------------------------------------------------------------------

void PreferencesDialog::loadStrip() {
    // Card type 1 is the second entry of the card set list, the French cards; other values get the
    // strip for the German ones.
    mStripName = res().mCardType == 1 ? "ftrumpButtons.png" : "dtrumpButtons.png";
    std::unique_ptr<wxMemoryBuffer> bytes = res().open2d(mStripName);
    // The old strip is dropped before the new one is known to be readable. After a failure the
    // icons stay empty instead of showing symbols of the other card set.
    mStrip.reset();
    if (!bytes) return;
    // The stream reads from the buffer without owning it, so bytes has to live until the image has
    // been decoded.
    wxMemoryInputStream in(bytes->GetData(), bytes->GetDataLen());
    wxImage image;
    if (image.LoadFile(in, wxBITMAP_TYPE_PNG)) mStrip = std::make_unique<wxBitmap>(image);
}

// Copies the current settings into the controls, loading the icon strip first because it depends
// on the card type. Values out of range either leave a list's selection as it was or fall back to
// a fixed entry, so that SetSelection does not get a position that does not exist.
void PreferencesDialog::loadControls() {
    JassResources& r = res();
    loadStrip();

    mCardSet->SetSelection(r.mCardType == 1 ? 1 : 0);
    mSound->SetValue(r.mPlayAudio);
    mNoises->SetValue(r.mPlayNoises);
    if (r.mRenderMode == 0 || r.mRenderMode == 1) mView->SetSelection(r.mRenderMode);
    mHandCurved->SetValue(r.mHandCurved);
    mShadows->SetValue(r.mShadows);
    mDarken->SetValue(r.mDarkenIllegalCards);
    mCarpet->SetValue(r.mShowCarpet);
    mAutoClick->SetSelection(prefs::autoClickEntry(r.mAutoClickDelay));
    if (r.mBubbleDuration >= 0 && r.mBubbleDuration < 3) mBubble->SetSelection(r.mBubbleDuration);
    mSpeed->SetValue(r.mAnimationSpeed);

    // ChangeValue, unlike SetValue, sends no text event for a change made by the program.
    mDisplayName->ChangeValue(r.mIdentity.displayName);
    for (int p = 0; p < numPersons; ++p) {
        // The panel holds the profile being tried out. The arrows change this number, and
        // JassResources learns of it in storeControls.
        mProfiles[p]->mProfileNr = r.getProfileNrOfPerson(p);
        mProfiles[p]->Refresh();
    }

    const RuleSettings& rules = r.mRules;
    mToPoints->SetValue(rules.useWinPoints != 0);
    mToRounds->SetValue(rules.useWinPoints == 0);
    // The last argument is the entry for a value missing from the table: position 2, the third
    // entry, for both of these lists.
    selectValue(mWinPoints, prefs::winPoints, rules.winPoints, 2);
    selectValue(mRounds, prefs::schieberRounds, rules.numRounds, 2);
    mWinningRule->SetSelection(rules.velmora ? 0 : 1);
    if (rules.suitMode >= 0 && rules.suitMode < 3) mSuitRule->SetSelection(rules.suitMode);
    mAutoSuit->SetValue(rules.schieberAutoSuit != 0);
    selectValue(mMatchBonus, prefs::matchBonus, rules.matchBonus, 1);
    selectValue(mLastBonus, prefs::lastBonus, rules.lastBonus, 1);
    for (int k = 0; k < numTrumpFactors; ++k) {
        const int f = rules.trumpFactor[k];
        // A factor outside the list is shown as 1, that is "x 1", so the trump kind stays allowed.
        mTrumpFactor[k]->SetSelection(f >= 0 && f < prefs::numFactorEntries ? f : 1);
    }
    const int strikeValues[5] = {r.mStrikes.match, r.mStrikes.counterMatch, r.mStrikes.mountainPrize, r.mStrikes.win,
                                 r.mStrikes.winNoMountainPrize};
    for (int i = 0; i < 5; ++i) selectValue(mStrikes[i], prefs::strikes, strikeValues[i], 0);

    const Conventions& c = r.mConventions;
    if (c.openingShiftedTrump >= 0 && c.openingShiftedTrump < 3) mOpening->SetSelection(c.openingShiftedTrump);
    mShiftedBock->SetValue(c.shiftedStartWithBock);
    mStrongColor->SetValue(!c.mayStartWithWeakColor);
    mUnshiftedBock->SetValue(c.unshiftedStartWithBock);
    mShiftBias->SetSelection(prefs::shiftBiasEntry(c.shiftBias));

    selectValue(mDiffRounds, prefs::diffRounds, rules.diffNumRounds, 2);
    mDiffOpen->SetValue(rules.diffOpen != 0);
    selectValue(mExactBonus, prefs::diffBonus, rules.diffExactBonus, 2);
    selectValue(mNoTrickBonus, prefs::diffBonus, rules.diffNoTrickBonus, 2);
    mCallBonus->SetValue(rules.diffCallBonus != 0);
    selectValue(mCoiffeurRounds, prefs::coiffeurRounds, rules.coiffeurNumRounds, 1);
    selectValue(mMolotowRounds, prefs::diffRounds, rules.molotowNumRounds, 2);
    mMolotowAutoSuit->SetValue(rules.molotowAutoSuit != 0);
    // Repaints the child panels as well, which brings the newly loaded strip onto the trump icons.
    Refresh();
}

namespace {

// Gathers the rules from the controls without touching JassResources, so controlsPlayable can use
// it for a check. It starts from a fresh RuleSettings: where a list has no selection, that
// structure's default stands, not the rule currently in force.
RuleSettings rulesOf(const PreferencesDialog& d) {
    RuleSettings rules;
    rules.useWinPoints = d.mToPoints->GetValue() ? 1 : 0;
    rules.winPoints = selectedValue(d.mWinPoints, prefs::winPoints, rules.winPoints);
    rules.numRounds = selectedValue(d.mRounds, prefs::schieberRounds, rules.numRounds);
    // Without a selection GetSelection gives -1, which would otherwise count as the second rule
    // and be stored as 0.
    if (d.mWinningRule->GetSelection() >= 0) rules.velmora = d.mWinningRule->GetSelection() == 0 ? 1 : 0;
    if (d.mSuitRule->GetSelection() >= 0) rules.suitMode = d.mSuitRule->GetSelection();
    rules.schieberAutoSuit = d.mAutoSuit->GetValue() ? 1 : 0;
    rules.matchBonus = selectedValue(d.mMatchBonus, prefs::matchBonus, rules.matchBonus);
    rules.lastBonus = selectedValue(d.mLastBonus, prefs::lastBonus, rules.lastBonus);
    // Here too -1 is kept out, as a negative factor would be no position when the list is loaded
    // again.
    for (int k = 0; k < numTrumpFactors; ++k)
        if (d.mTrumpFactor[k]->GetSelection() >= 0) rules.trumpFactor[k] = d.mTrumpFactor[k]->GetSelection();
    rules.diffNumRounds = selectedValue(d.mDiffRounds, prefs::diffRounds, rules.diffNumRounds);
    rules.diffOpen = d.mDiffOpen->GetValue() ? 1 : 0;
    rules.diffExactBonus = selectedValue(d.mExactBonus, prefs::diffBonus, rules.diffExactBonus);
    rules.diffNoTrickBonus = selectedValue(d.mNoTrickBonus, prefs::diffBonus, rules.diffNoTrickBonus);
    rules.diffCallBonus = d.mCallBonus->GetValue() ? 1 : 0;
    rules.coiffeurNumRounds = selectedValue(d.mCoiffeurRounds, prefs::coiffeurRounds, rules.coiffeurNumRounds);
    rules.molotowNumRounds = selectedValue(d.mMolotowRounds, prefs::diffRounds, rules.molotowNumRounds);
    rules.molotowAutoSuit = d.mMolotowAutoSuit->GetValue() ? 1 : 0;
    return rules;
}

}  // namespace

bool PreferencesDialog::controlsPlayable() const { return prefs::schieberRulesPlayable(rulesOf(*this)); }

// Writes the controls to JassResources, or nothing at all: the rules are checked before the first
// assignment, so a false result leaves the settings as they were. Plain fields are assigned
// directly, while identity, profiles, rules, strikes and conventions go through their setters.
bool PreferencesDialog::storeControls() {
    const RuleSettings rules = rulesOf(*this);
    if (!prefs::schieberRulesPlayable(rules)) return false;
    JassResources& r = res();

    r.mCardType = mCardSet->GetSelection() == 1 ? 1 : 0;
    r.mPlayAudio = mSound->GetValue();
    r.mPlayNoises = mNoises->GetValue();
    // Unlike the rules, these settings keep their current value when nothing is selected, because
    // they are written in place.
    if (mView->GetSelection() >= 0) r.mRenderMode = mView->GetSelection();
    r.mHandCurved = mHandCurved->GetValue();
    r.mShadows = mShadows->GetValue();
    r.mDarkenIllegalCards = mDarken->GetValue();
    r.mShowCarpet = mCarpet->GetValue();
    if (mAutoClick->GetSelection() >= 0) r.mAutoClickDelay = 5 * mAutoClick->GetSelection();
    if (mBubble->GetSelection() >= 0) r.mBubbleDuration = mBubble->GetSelection();
    r.mAnimationSpeed = mSpeed->GetValue();

    // Working on a copy of the current identity keeps its other fields; the page edits just the
    // display name.
    UserIdentity identity = r.mIdentity;
    identity.displayName = mDisplayName->GetValue();
    r.setUserIdentity(identity);
    for (int p = 0; p < numPersons; ++p) r.setProfileNrOfPerson(p, mProfiles[p]->mProfileNr);

    r.setRules(rules);

    StrikeSettings strikes;
    // Pointers to the fields in the order of the strike lists let one loop fill them. An entry
    // without a selection keeps the default that StrikeSettings starts with.
    int* strikeValues[5] = {&strikes.match, &strikes.counterMatch, &strikes.mountainPrize, &strikes.win,
                            &strikes.winNoMountainPrize};
    for (int i = 0; i < 5; ++i) *strikeValues[i] = selectedValue(mStrikes[i], prefs::strikes, *strikeValues[i]);
    r.setStrikes(strikes);

    Conventions conventions;
    // Stands when no opening is selected; it is the second choice of the radio box.
    conventions.openingShiftedTrump = 1;
    conventions.unshiftedStartWithBock = mUnshiftedBock->GetValue();
    conventions.shiftedStartWithBock = mShiftedBock->GetValue();
    conventions.mayStartWithWeakColor = !mStrongColor->GetValue();
    conventions.shiftBias = 0.0;
    if (mOpening->GetSelection() >= 0) conventions.openingShiftedTrump = mOpening->GetSelection();
    // The selection is an index into prefs::shiftBias and is tested first, since -1 would read
    // before the table. The 0.0 above remains in that case.
    if (mShiftBias->GetSelection() >= 0) conventions.shiftBias = prefs::shiftBias[mShiftBias->GetSelection()];
    r.setConventions(conventions);
    return true;
}

// Puts translations in place of the keys by going through the lists filled while building.
// Controls whose text is partly computed, the trump factor lists and the speed label, are handled
// separately. It can be called again after a language change, because the keys stay stored.
void PreferencesDialog::updateTexts(int) {
    SetTitle(text("PREFERENCES"));
    wxBookCtrlBase* book = GetBookCtrl();
    for (const auto& [page, key] : mPageTitles) book->SetPageText(page, text(key));
    for (const auto& [control, key] : mLabels) control->SetLabel(text(key));
    for (const auto& [list, keys] : mEntries)
        for (size_t i = 0; i < keys.size(); ++i) list->SetString(unsigned(i), text(keys[i]));
    for (const auto& [control, keys] : mRadioEntries)
        for (size_t i = 0; i < keys.size(); ++i) control->SetString(unsigned(i), text(keys[i]));
    // Just the first entry is a word; the "x 1" entries read the same in any language.
    for (wxChoice* list : mTrumpFactor) list->SetString(0, text("WITHOUT"));
    mSpeedLabel->SetLabel(wxString::Format(text("ANIMATION_SPEED"), res().mAnimationSpeed));
    // Translations differ in width from the texts they replace, so the pages are laid out and
    // fitted again before the dialog around them.
    for (wxPanel* page : mPages) {
        page->Layout();
        page->Fit();
    }
    LayoutDialog(0);
}

// Takes effect in JassResources at once, so closing with Cancel does not bring the old settings
// back. A missing confirmation hook counts as a refusal.
void PreferencesDialog::resetAll() {
    if (!mHooks.confirmReset || !mHooks.confirmReset()) return;
    // The identity is saved before loadSettings overwrites the settings and is put back before
    // loadControls reads them. In another order the name field would show what loadSettings had
    // set.
    const UserIdentity identity = res().mIdentity;
    res().loadSettings(true);
    res().setUserIdentity(identity);
    loadControls();
    Refresh(false);
}

// Sets the rule controls to one of two fixed combinations; nothing is stored until storeControls
// runs. Tournament selects 12 rounds, standard selects 2500 points, and the list belonging to the
// other mode keeps its selection. Strikes and the automatic suit option are not part of a preset.
void PreferencesDialog::applyPreset(bool tournament) {
    mToPoints->SetValue(!tournament);
    mToRounds->SetValue(tournament);
    if (tournament)
        mRounds->SetSelection(prefs::entryOf(prefs::schieberRounds, 12, 3));
    else
        mWinPoints->SetSelection(prefs::entryOf(prefs::winPoints, 2500, 4));
    mWinningRule->SetSelection(0);
    // Position 2 is "SUIT_NONE" and position 0 is "SUIT_ALL", in the order given in buildSchieber.
    mSuitRule->SetSelection(tournament ? 2 : 0);
    mMatchBonus->SetSelection(tournament ? 0 : 1);
    mLastBonus->SetSelection(1);
    static const int standardFactors[numTrumpFactors] = {1, 1, 2, 2, 3, 3};
    // Positions equal factors here, so the standard mode gives the fifth kind, k = 4, "x 3", while
    // a tournament gives "x 1" throughout.
    for (int k = 0; k < numTrumpFactors; ++k) mTrumpFactor[k]->SetSelection(tournament ? 1 : standardFactors[k]);
}

// Finds the action from the id ranges and then lets the event go on, except when OK is refused.
// The ranges are tested in turn, so an id must belong to one of them at most.
void PreferencesDialog::onButton(wxCommandEvent& event) {
    const int id = event.GetId();
    const int numProfiles = int(res().mProfiles.size());
    if (id == idResetAll) {
        resetAll();
    } else if (id == idStandardMode || id == idTournamentMode) {
        applyPreset(id == idTournamentMode);
    } else if (id == idResetImage) {
        res().resetOwnImage();
        Refresh(false);
    } else if (id >= idListen0 && id < idListen0 + numPersons) {
        const int p = id - idListen0;
        // Plays the voice of the profile now shown in the panel, even if it has not been stored
        // for that person yet.
        if (mHooks.playSample) mHooks.playSample(p, mProfiles[p]->mProfileNr);
    } else if (id >= idPrevious0 && id < idPrevious0 + numPersons && numProfiles > 0) {
        ProfilePanel* panel = mProfiles[id - idPrevious0];
        // Going back from the first profile leads to the last: with 5 profiles, 0 becomes 4. The
        // test for numProfiles > 0 keeps this from giving -1.
        panel->mProfileNr = panel->mProfileNr > 0 ? panel->mProfileNr - 1 : numProfiles - 1;
        panel->Refresh();
    } else if (id >= idNext0 && id < idNext0 + numPersons && numProfiles > 0) {
        ProfilePanel* panel = mProfiles[id - idNext0];
        // Wraps the other way, so with 5 profiles 4 becomes (4 + 1) % 5 = 0. An empty profile list
        // never gets here, where it would mean a division by zero.
        panel->mProfileNr = (panel->mProfileNr + 1) % numProfiles;
        panel->Refresh();
    } else if (id == wxID_OK && !controlsPlayable()) {
        // Rules without a trump kind would start no game: the dialog stays open.
        if (mHooks.warnNoTrump) mHooks.warnNoTrump();
        // Returning without Skip keeps the event from the standard OK handling, so the dialog does
        // not close, with or without a warning hook.
        return;
    }
    // Hands OK and Cancel on to wxDialog, which closes the dialog. For the other buttons it makes
    // no difference here.
    event.Skip();
}

// Shows the speed while the slider moves. The setting itself changes in storeControls.
void PreferencesDialog::onSlider(wxCommandEvent& event) {
    if (event.GetId() == idSpeed)
        mSpeedLabel->SetLabel(wxString::Format(text("ANIMATION_SPEED"), mSpeed->GetValue()));
}

// Keeps at least one trump kind allowed while the user edits the factors. Other lists are ignored
// by their id.
void PreferencesDialog::onComboBox(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id < idTrumpFactor0 || id >= idTrumpFactor0 + numTrumpFactors) return;
    int allowed = 0;
    // The new selection is already in place when the event arrives, so the changed list is counted
    // with its new value. A position above 0 means that the trump kind may be played.
    for (wxChoice* list : mTrumpFactor)
        if (list->GetSelection() > 0) ++allowed;
    if (allowed > 0) return;
    if (mHooks.warnNoTrump) mHooks.warnNoTrump();
    // If the last remaining kind was set to "WITHOUT", it goes back to "x 1", not to its earlier
    // factor: "x 3" changed to "WITHOUT" ends as "x 1". SetSelection sends no event, so this
    // handler is not entered again.
    mTrumpFactor[id - idTrumpFactor0]->SetSelection(1);
}
