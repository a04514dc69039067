// The preferences dialog: loading, storing, presets, the trump check, the reset, identity and
// voices, without the modal loop. Needs a display.
#include "GuiResources.h"
#include "PreferencesDialog.h"
#include "PreferencesValues.h"
#include "TextProvider.h"
#include "WindowShot.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fstream>
#include <utility>
#include <vector>

namespace {

JassResources& res() { return JassResources::getInstance(); }

// Builds a fresh dialog for each test and replaces its questions, warnings, sound and file chooser
// with hooks that count calls or return what the test has set. The settings object is shared by
// all the tests, so SetUp() loads it anew and TearDown() puts the profile list back.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GUI();
        // DefaultsShowTheStandardChoices depends on this call to bring the default values,
        // whatever an earlier test left behind.
        res().loadSettings(true);
        // Kept because a test shortens the shared list.
        profiles = res().mProfiles;
        PreferencesHooks hooks;
        // The hooks capture this, so confirm is read when the question comes and a test can change
        // its answer between two presses.
        hooks.confirmReset = [this] { ++resetQuestions; return confirm; };
        hooks.warnNoTrump = [this] { ++warnings; };
        hooks.playSample = [this](int person, int profile) { samples.emplace_back(person, profile); };
        hooks.chooseImage = [this](wxWindow*) { return chosenFile; };
        dialog = new PreferencesDialog(nullptr, hooks);
        dialog->updateTexts(0);
        dialog->loadControls();
    }
    void TearDown() override {
        // The pointer is still null if SetUp() ended before creating the dialog. Destroy() is used
        // instead of delete because wxWidgets may still have events pending for a top-level
        // window.
        if (dialog) dialog->Destroy();
        res().mProfiles = profiles;
        GuiResources::settle(3);
    }
    // The event a press or a selection sends; true when it was passed on to the standard handling.
    bool press(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        // Calling the handler directly means the standard handling never runs, even for a skipped
        // event. The dialog therefore stays usable after OK or Cancel and a test can press several
        // buttons in a row.
        dialog->onButton(event);
        return event.GetSkipped();
    }
    void chooseFactor(int kind, int entry) {
        // SetSelection() sends no event in wxWidgets, so the choice event is made by hand. The ids
        // of the six lists follow each other, and the id tells the handler which kind changed.
        dialog->mTrumpFactor[kind]->SetSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, PreferencesDialog::idTrumpFactor0 + kind);
        dialog->onComboBox(event);
    }
    // The entry number equals the factor: entry 0 reads WITHOUT and entry 3 reads x 3.
    std::vector<int> factorEntries() const {
        std::vector<int> entries;
        for (wxChoice* list : dialog->mTrumpFactor) entries.push_back(list->GetSelection());
        return entries;
    }

    PreferencesDialog* dialog = nullptr;
    std::vector<Profile> profiles;
    bool confirm = true;
    int resetQuestions = 0;
    int warnings = 0;
    // Person and profile number of each sample asked for, in order.
    std::vector<std::pair<int, int>> samples;
    wxString chosenFile;
};

TEST_F(Preferences, DefaultsShowTheStandardChoices) {
    PreferencesDialog& d = *dialog;
    EXPECT_EQ(d.mCardSet->GetSelection(), 0);
    EXPECT_TRUE(d.mSound->GetValue());
    EXPECT_TRUE(d.mNoises->GetValue());
    EXPECT_EQ(d.mView->GetSelection(), 0);
    EXPECT_TRUE(d.mHandCurved->GetValue());
    EXPECT_TRUE(d.mShadows->GetValue());
    EXPECT_TRUE(d.mDarken->GetValue());
    EXPECT_FALSE(d.mCarpet->GetValue());
    EXPECT_EQ(d.mAutoClick->GetSelection(), 0);
    EXPECT_EQ(d.mBubble->GetSelection(), 1);
    EXPECT_EQ(d.mSpeed->GetValue(), 5);
    EXPECT_TRUE(d.mToPoints->GetValue());
    EXPECT_FALSE(d.mToRounds->GetValue());
    // The number lists are compared by their text, which checks the value shown and not just its
    // place in the list.
    EXPECT_EQ(d.mWinPoints->GetStringSelection(), "2500");
    EXPECT_EQ(d.mRounds->GetStringSelection(), "12");
    EXPECT_EQ(d.mWinningRule->GetSelection(), 0);
    EXPECT_EQ(d.mSuitRule->GetSelection(), 0);
    EXPECT_FALSE(d.mAutoSuit->GetValue());
    EXPECT_EQ(d.mMatchBonus->GetStringSelection(), "100");
    EXPECT_EQ(d.mLastBonus->GetStringSelection(), "5");
    // Two kinds each count once, twice and three times.
    EXPECT_EQ(factorEntries(), (std::vector<int>{1, 1, 2, 2, 3, 3}));
    const char* strikes[5] = {"1", "2", "1", "2", "4"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.mStrikes[i]->GetStringSelection(), strikes[i]) << i;
    EXPECT_EQ(d.mOpening->GetSelection(), 1);
    EXPECT_FALSE(d.mShiftedBock->GetValue());
    // The control is the opposite of the stored mayStartWithWeakColor: ticked means the setting is
    // false.
    EXPECT_TRUE(d.mStrongColor->GetValue());
    EXPECT_FALSE(d.mUnshiftedBock->GetValue());
    EXPECT_EQ(d.mShiftBias->GetSelection(), 1);
    EXPECT_EQ(d.mDiffRounds->GetStringSelection(), "8");
    EXPECT_EQ(d.mExactBonus->GetStringSelection(), "0");
    EXPECT_EQ(d.mNoTrickBonus->GetStringSelection(), "0");
    EXPECT_FALSE(d.mDiffOpen->GetValue());
    EXPECT_FALSE(d.mCallBonus->GetValue());
    EXPECT_EQ(d.mCoiffeurRounds->GetStringSelection(), "10");
    EXPECT_EQ(d.mMolotowRounds->GetStringSelection(), "8");
    EXPECT_FALSE(d.mMolotowAutoSuit->GetValue());
}

TEST_F(Preferences, ValuesOutsideTheListsShowTheirFallbackAndStoreIt) {
    // Each case goes through three steps: set changes the settings, check looks at the control
    // after loading, and stored looks at the settings after storing without any user input. The
    // lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*set)(JassResources&);
        void (*check)(const PreferencesDialog&);
        bool (*stored)(const JassResources&);
    };
    // A value missing from its list is replaced as soon as the dialog is stored: a delay of 3
    // shows entry 1 and comes back as 5, a delay of 7 shows entry 2 and comes back as 10. Win
    // points of 2200 become 1500, not the default 2500. The last case is no fallback; it checks
    // that the inverted checkbox keeps its setting.
    const Case cases[] = {
        {"AutoClickDelay 3", [](JassResources& r) { r.mAutoClickDelay = 3; },
         [](const PreferencesDialog& d) { EXPECT_EQ(d.mAutoClick->GetSelection(), 1); },
         [](const JassResources& r) { return r.mAutoClickDelay == 5; }},
        {"AutoClickDelay 7", [](JassResources& r) { r.mAutoClickDelay = 7; },
         [](const PreferencesDialog& d) { EXPECT_EQ(d.mAutoClick->GetSelection(), 2); },
         [](const JassResources& r) { return r.mAutoClickDelay == 10; }},
        {"SchieberWinPoints 2200", [](JassResources& r) { r.mRules.winPoints = 2200; },
         [](const PreferencesDialog& d) { EXPECT_EQ(d.mWinPoints->GetStringSelection(), "1500"); },
         [](const JassResources& r) { return r.mRules.winPoints == 1500; }},
        {"ShiftBias 0.5", [](JassResources& r) { r.mConventions.shiftBias = 0.5; },
         [](const PreferencesDialog& d) { EXPECT_EQ(d.mShiftBias->GetSelection(), 1); },
         [](const JassResources& r) { return r.mConventions.shiftBias == 0.0; }},
        {"MayStartWithWeakColor on", [](JassResources& r) { r.mConventions.mayStartWithWeakColor = true; },
         [](const PreferencesDialog& d) { EXPECT_FALSE(d.mStrongColor->GetValue()); },
         [](const JassResources& r) { return r.mConventions.mayStartWithWeakColor; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the odd value of the case before, which would otherwise be loaded again.
        res().loadSettings(true);
        c.set(res());
        dialog->loadControls();
        c.check(*dialog);
        ASSERT_TRUE(dialog->storeControls());
        EXPECT_TRUE(c.stored(res()));
    }
}

TEST_F(Preferences, TheLastTrumpKindCannotBeTurnedOff) {
    // Only kind 3 counts, with factor 4; the others are off.
    for (int k = 0; k < 6; ++k) dialog->mTrumpFactor[k]->SetSelection(k == 3 ? 4 : 0);
    // Kind 2 was off already and kind 3 still counts, so there is no warning.
    chooseFactor(2, 0);
    EXPECT_EQ(warnings, 0);
    chooseFactor(3, 0);
    EXPECT_EQ(warnings, 1);
    // The refused list goes to entry 1, not back to the 4 it had before.
    EXPECT_EQ(factorEntries(), (std::vector<int>{0, 0, 0, 1, 0, 0}));
}

TEST_F(Preferences, RulesWithoutTrumpKindAreRefusedAtOk) {
    // Six "WITHOUT" that reach the controls from the settings, not by the user's choice.
    for (int& f : res().mRules.trumpFactor) f = 0;
    res().mRules.winPoints = 1000;
    dialog->loadControls();
    EXPECT_EQ(factorEntries(), (std::vector<int>(6, 0)));
    // False means that the handler kept the event, so the standard handling that closes a dialog
    // would not get it.
    EXPECT_FALSE(press(wxID_OK)) << "the dialog must stay open";
    EXPECT_EQ(warnings, 1);
    // Storing refuses such rules on its own as well, and without a second warning: the count is
    // still 1 further down.
    EXPECT_FALSE(dialog->storeControls());
    EXPECT_EQ(res().mRules.winPoints, 1000) << "nothing stored";
    // One kind with a factor above 0 is enough to make the rules playable.
    chooseFactor(5, 2);
    EXPECT_TRUE(press(wxID_OK));
    EXPECT_TRUE(press(wxID_CANCEL));
    EXPECT_EQ(warnings, 1);
    ASSERT_TRUE(dialog->storeControls());
    EXPECT_TRUE(prefs::schieberRulesPlayable(res().mRules));
}

TEST_F(Preferences, PresetsSetTheirControlsOnly) {
    // Moves the controls away from the preset first, so that the checks below show which ones the
    // preset sets and which it leaves alone.
    dialog->mToRounds->SetValue(true);
    dialog->mToPoints->SetValue(false);
    dialog->mRounds->SetSelection(1);
    dialog->mWinPoints->SetSelection(0);
    dialog->mAutoSuit->SetValue(true);
    press(PreferencesDialog::idStandardMode);
    EXPECT_TRUE(dialog->mToPoints->GetValue());
    EXPECT_FALSE(dialog->mToRounds->GetValue());
    EXPECT_EQ(dialog->mWinPoints->GetStringSelection(), "2500");
    EXPECT_EQ(dialog->mRounds->GetStringSelection(), "8") << "rounds list unchanged";
    EXPECT_EQ(dialog->mSuitRule->GetSelection(), 0);
    EXPECT_EQ(dialog->mMatchBonus->GetStringSelection(), "100");
    EXPECT_EQ(factorEntries(), (std::vector<int>{1, 1, 2, 2, 3, 3}));
    // The preset does not cover this box, so the tick from above remains.
    EXPECT_TRUE(dialog->mAutoSuit->GetValue());

    // Entry 7 reads 4000, a value the tournament preset must leave in place because it switches to
    // counting rounds.
    dialog->mWinPoints->SetSelection(7);
    press(PreferencesDialog::idTournamentMode);
    EXPECT_FALSE(dialog->mToPoints->GetValue());
    EXPECT_TRUE(dialog->mToRounds->GetValue());
    EXPECT_EQ(dialog->mWinPoints->GetStringSelection(), "4000") << "target list unchanged";
    EXPECT_EQ(dialog->mRounds->GetStringSelection(), "12");
    EXPECT_EQ(dialog->mWinningRule->GetSelection(), 0);
    EXPECT_EQ(dialog->mSuitRule->GetSelection(), 2);
    EXPECT_EQ(dialog->mMatchBonus->GetStringSelection(), "0");
    EXPECT_EQ(dialog->mLastBonus->GetStringSelection(), "5");
    EXPECT_EQ(factorEntries(), (std::vector<int>(6, 1)));
    // The controls now show a game by rounds while the settings still say points; only
    // storeControls() carries the change over.
    EXPECT_EQ(res().mRules.useWinPoints, 1) << "nothing stored before OK";
}

TEST_F(Preferences, ResetAsksErasesTheStoreAndKeepsTheIdentity) {
    res().mAnimationSpeed = 9;
    res().mIdentity = {"Anna", "anna7", "secret-key"};
    res().addRating(0, 80, 100);
    // Saved and flushed so that the reset has real entries to erase.
    res().saveSettings();
    wxConfigBase::Get()->Flush();
    dialog->loadControls();
    ASSERT_EQ(dialog->mSpeed->GetValue(), 9);

    // The first press is answered with No, the second with Yes; both must ask.
    confirm = false;
    press(PreferencesDialog::idResetAll);
    EXPECT_EQ(resetQuestions, 1);
    EXPECT_EQ(res().mAnimationSpeed, 9) << "No does nothing";

    confirm = true;
    press(PreferencesDialog::idResetAll);
    EXPECT_EQ(resetQuestions, 2);
    EXPECT_EQ(res().mAnimationSpeed, 5);
    // The reset also reloads the open dialog, not only the settings.
    EXPECT_EQ(dialog->mSpeed->GetValue(), 5);
    EXPECT_EQ(res().mIdentity.displayName, "Anna");
    EXPECT_EQ(res().mIdentity.onlineUserName, "anna7");
    EXPECT_EQ(res().mIdentity.onlineUserKey, "secret-key");
    int human = 0, computer = 0;
    // The rating added above is gone too.
    EXPECT_FALSE(res().getRating(0, 0, human, computer));
    // The argument makes wxConfig count the subgroups as well. The identity checked above
    // therefore lives only in memory at this point.
    EXPECT_EQ(wxConfigBase::Get()->GetNumberOfEntries(true), 0u) << "the store is empty until program end";
    // Cancel: nothing more is stored, the reset stays.
    press(wxID_CANCEL);
    EXPECT_EQ(res().mAnimationSpeed, 5);
}

TEST_F(Preferences, TheStripFollowsTheCardSetAtTheNextOpening) {
    EXPECT_EQ(dialog->mStripName, "dtrumpButtons.png");
    ASSERT_TRUE(dialog->mStrip && dialog->mStrip->IsOk());
    // An image of its own, taken now because loadControls() below puts another strip in place.
    const wxImage german = dialog->mStrip->ConvertToImage();
    dialog->mCardSet->SetSelection(1);
    ASSERT_TRUE(dialog->storeControls());
    EXPECT_EQ(res().mCardType, 1);
    // Storing changes the setting only; the strip is chosen in loadControls().
    EXPECT_EQ(dialog->mStripName, "dtrumpButtons.png") << "not at once";
    dialog->loadControls();
    EXPECT_EQ(dialog->mStripName, "ftrumpButtons.png");
    const wxImage french = dialog->mStrip->ConvertToImage();
    // Has to hold before the comparison, which reads as many bytes from both images as the German
    // one has, three for each pixel.
    ASSERT_EQ(french.GetSize(), german.GetSize());
    EXPECT_NE(0, memcmp(french.GetData(), german.GetData(), size_t(german.GetWidth()) * german.GetHeight() * 3));
}

// Changes one control after the other, stores once and checks that each value arrives in its own
// setting. The numbers show how entries map to values.
TEST_F(Preferences, PageOneAndTheConventionsGoBackToTheSettings) {
    dialog->mSound->SetValue(false);
    dialog->mView->SetSelection(1);
    dialog->mBubble->SetSelection(2);
    dialog->mSpeed->SetValue(8);
    dialog->mOpening->SetSelection(2);
    dialog->mStrongColor->SetValue(false);
    // The entries stand for steps around zero: entry 0 is -1.0, while entry 1 is 0.0.
    dialog->mShiftBias->SetSelection(0);
    // The fifth list is winNoMountainPrize; its default is 4 and entry 0 means 1.
    dialog->mStrikes[4]->SetSelection(0);
    // Entry 4 means 12 rounds, where the default is 8.
    dialog->mDiffRounds->SetSelection(4);
    dialog->mCoiffeurRounds->SetSelection(0);
    ASSERT_TRUE(dialog->storeControls());
    EXPECT_FALSE(res().mPlayAudio);
    EXPECT_EQ(res().mRenderMode, 1);
    EXPECT_EQ(res().mBubbleDuration, 2);
    EXPECT_EQ(res().mAnimationSpeed, 8);
    EXPECT_EQ(res().mConventions.openingShiftedTrump, 2);
    EXPECT_TRUE(res().mConventions.mayStartWithWeakColor);
    EXPECT_EQ(res().mConventions.shiftBias, -1.0);
    EXPECT_EQ(res().mStrikes.winNoMountainPrize, 1);
    EXPECT_EQ(res().mStrikes.match, 1);
    EXPECT_EQ(res().mRules.diffNumRounds, 12);
    EXPECT_EQ(res().mRules.coiffeurNumRounds, 8);
    // A view mode other than 0 or 1 leaves the list as it was.
    res().mRenderMode = 4;
    dialog->loadControls();
    // Still the entry selected at the top of this test, since loading did not touch the list.
    EXPECT_EQ(dialog->mView->GetSelection(), 1);
}

TEST_F(Preferences, TextsComeFromTheTable) {
    const TextProvider& texts = TextProvider::getInstance();
    EXPECT_EQ(dialog->GetTitle(), texts.getText("PREFERENCES"));
    // Pages count from 0, so this is the fourth one.
    EXPECT_EQ(dialog->GetBookCtrl()->GetPageText(3), texts.getText("SCHIEBER"));
    EXPECT_EQ(dialog->mSound->GetLabel(), texts.getText("WITH_SOUND"));
    EXPECT_EQ(dialog->mAutoClick->GetString(2), texts.getText("AFTER_10SECONDS"));
    EXPECT_EQ(dialog->mTrumpFactor[0]->GetString(0), texts.getText("WITHOUT"));
    EXPECT_EQ(dialog->mTrumpFactor[0]->GetString(3), "x 3");
    // The text is a format string that takes the speed; 5 is the default.
    EXPECT_EQ(dialog->mSpeedLabel->GetLabel(), wxString::Format(texts.getText("ANIMATION_SPEED"), 5));
    dialog->mSpeed->SetValue(7);
    // SetValue() on a slider sends no event, so the label would keep the old number without this
    // one.
    wxCommandEvent moved(wxEVT_SLIDER, PreferencesDialog::idSpeed);
    dialog->onSlider(moved);
    EXPECT_EQ(dialog->mSpeedLabel->GetLabel(), wxString::Format(texts.getText("ANIMATION_SPEED"), 7));
}

TEST_F(Preferences, ProfileArrowsWrapAndListenPlaysTheShownProfile) {
    struct Case {
        int count;
        int start;
        int id;
        int expected;
    };
    // The number wraps at both ends: with three profiles, next goes from 2 to 0 and previous from
    // 0 to 2. With a single profile both arrows stay at 0.
    const Case cases[] = {
        {1, 0, PreferencesDialog::idNext0, 0},     {1, 0, PreferencesDialog::idPrevious0, 0},
        {3, 2, PreferencesDialog::idNext0, 0},     {3, 0, PreferencesDialog::idPrevious0, 2},
        {3, 1, PreferencesDialog::idNext0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " profiles from " << c.start);
        // The longest case copies three entries, so the resources must hold at least three
        // profiles.
        res().mProfiles.assign(profiles.begin(), profiles.begin() + c.count);
        // The button ids of the six persons follow each other, so the first id plus p is the
        // button of person p.
        for (int p = 0; p < 6; ++p) {
            dialog->mProfiles[p]->mProfileNr = c.start;
            EXPECT_TRUE(press(c.id + p));
            EXPECT_EQ(dialog->mProfiles[p]->mProfileNr, c.expected) << "person " << p;
        }
    }
    res().mProfiles = profiles;
    // Brings the panels back to the stored numbers after the loop has overwritten them.
    dialog->loadControls();
    const int stored = res().getProfileNrOfPerson(4);
    press(PreferencesDialog::idNext0 + 4);
    press(PreferencesDialog::idListen0 + 4);
    ASSERT_EQ(samples.size(), 1u);
    // Listen takes the number shown in the panel, one further than the stored one, and wraps at
    // the end of the list.
    EXPECT_EQ(samples[0], std::make_pair(4, (stored + 1) % int(profiles.size())));
    // Cancel stores nothing: the assignment is the old one.
    press(wxID_CANCEL);
    // The arrow changed only the panel, never the assignment.
    EXPECT_EQ(res().getProfileNrOfPerson(4), stored);
    dialog->loadControls();
    EXPECT_EQ(dialog->mProfiles[4]->mProfileNr, stored);
    // OK stores the panel's number.
    press(PreferencesDialog::idPrevious0 + 1);
    ASSERT_TRUE(dialog->storeControls());
    // Person 1 starts with profile 1, so one step back is (1 + n - 1) % n = 0 for any number n of
    // profiles.
    EXPECT_EQ(res().getProfileNrOfPerson(1), (1 + int(profiles.size()) - 1) % int(profiles.size()));
}

TEST_F(Preferences, IdentityKeepsTheNameAsTypedAndRefusesNonPictures) {
    res().mIdentity = {"Anna", "anna7", "secret-key"};
    dialog->loadControls();
    EXPECT_EQ(dialog->mDisplayName->GetValue(), "Anna");
    // The blanks at both ends must survive, and an empty name is accepted as well.
    for (const wxString& typed : {wxString(" Bea  "), wxString("")}) {
        // Unlike SetValue(), ChangeValue() sends no text event.
        dialog->mDisplayName->ChangeValue(typed);
        ASSERT_TRUE(dialog->storeControls());
        EXPECT_EQ(res().mIdentity.displayName, typed);
        EXPECT_EQ(res().mIdentity.onlineUserName, "anna7");
        EXPECT_EQ(res().mIdentity.onlineUserKey, "secret-key");
    }
    // wxImage objects share their pixels when assigned; Copy() gives this one its own, so a later
    // change to the picture could not alter it.
    const wxImage before = res().getOwnPicture().Copy();
    ASSERT_TRUE(before.IsOk());
    const std::string notPicture = testing::TempDir() + "notapicture.png";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // click.
    std::ofstream(notPicture) << "just some text";
    chosenFile = wxString::FromUTF8(notPicture);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    // The click asks the chooseImage hook, which returns the text file. Its name looks like a
    // picture, so the refusal has to come from its content.
    dialog->mImagePanel->onLeftDown(click);
    const wxImage& after = res().getOwnPicture();
    ASSERT_EQ(after.GetSize(), before.GetSize());
    EXPECT_EQ(0, memcmp(after.GetData(), before.GetData(), size_t(before.GetWidth()) * before.GetHeight() * 3));
    chosenFile.clear();
    // With no file name from the chooser, the click only has to return.
    dialog->mImagePanel->onLeftDown(click);
}

TEST_F(Preferences, PagesDrawn) {
    // Draws the pages with the game by rounds selected instead of the default.
    res().mRules.useWinPoints = 0;
    dialog->loadControls();
    // Show() returns at once, whereas ShowModal() would block the test in its own event loop.
    dialog->Show();
    const char* names[] = {"general", "identity", "voices", "schieber", "conventions", "differenzler", "coiffeur",
                           "molotow"};
    // The page numbers and the names above run in the same order; page 0 gives
    // preferences_general.png.
    for (int page = 0; page < 8; ++page) {
        dialog->GetBookCtrl()->SetSelection(page);
        GuiResources::settle(30);
        EXPECT_TRUE(saveWindowShot(dialog, std::string(JASS_SHOT_DIR) + "/preferences_" + names[page] + ".png"));
    }
    dialog->Hide();
}

}  // namespace
