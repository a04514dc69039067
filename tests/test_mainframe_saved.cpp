// The main window's saved games in this process under Xvfb: autosave of the
// shown tricks, opening a saved game from the browser, a file that cannot be
// read, and comments typed from the letter keys.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "ChatDialog.h"
#include "JassInterface.h"
#include "JassResources.h"
#include "MainFrame.h"
#include "OpenDialog.h"
#include "ProgramStart.h"
#include "SavedGame.h"
#include "TextProvider.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a frame with an empty home folder, so that the saved games it finds are its own.
// The same fixture also serves the child process that the last test starts; an environment
// variable then names the folder to use.
class SavedMainFrameTest : public testing::Test {
protected:
    void SetUp() override {
        // Set only in the child, whose files the parent must find afterwards. Otherwise the
        // process id keeps test programs running side by side apart.
        const char* own = std::getenv("JASS_SAVED_CHILD_HOME");
        const std::string home =
            own ? own : testing::TempDir() + "jass_mainframe_saved_home_" + std::to_string(::getpid());
        // Games left from an earlier run would change the number of entries the tests expect in
        // the browser.
        fs::remove_all(home);
        static char name[] = "test_mainframe_saved";
        ASSERT_TRUE(startProgram(home, name)) << "no display";
        frame = new MainFrame();
        frame->Show();
        ASSERT_TRUE(frame->initTable());
        // Messages meant for the user are collected here, so a test can count them and look at
        // their text.
        frame->showError = [this](const wxString& text) { errors.push_back(text); };
        JassInterface::noPauseDefault = true;
    }
    void TearDown() override {
        JassInterface::noPauseDefault = false;
        if (frame != nullptr) frame->Destroy();
        for (int i = 0; i < 5; i++) wxYield();
        // A child leaves its folder alone, because the parent still has to read it and removes it
        // itself.
        if (std::getenv("JASS_SAVED_CHILD_HOME") == nullptr)
            fs::remove_all(testing::TempDir() + "jass_mainframe_saved_home_" + std::to_string(::getpid()));
    }
    // Ticks until the shown record holds at least n whole tricks of its first round.
    void playTricks(int n) {
        // A trick is four cards, so playTricks(3) returns at 12 or more. The record may be null or
        // without a round at first, hence the two checks before the cards are counted.
        for (int i = 0; i < 20000; i++) {
            frame->tick();
            const Game* shown = frame->view()->mShownGame;
            if (shown != nullptr && shown->getNumRounds() > 0 && shown->getNumCardsPlayed() >= 4 * n) return;
        }
        // Reached only when 20000 ticks were not enough, so a stalled game ends with a message.
        FAIL() << "the game did not get on";
    }
    // Chooses row k of page t in the browser once it is shown, and opens it.
    void openRow(int t, int k) {
        OpenDialog* d = frame->openDialog();
        // Queued before openGame() because the lambda runs only when events are next handled,
        // which is when the browser is up. The captures are copies, so they do not depend on this
        // function's variables.
        frame->CallAfter([d, t, k] {
            d->mNotebook->SetSelection(t);
            // Clears what was selected before, leaving row k as the only selection in this list.
            d->mLists[t]->DeselectAll();
            d->mLists[t]->SetSelection(k);
            d->open();
        });
        frame->openGame();
    }
    static std::string bytes(const std::string& path) {
        std::string b, e;
        readWholeFile(path, b, e);
        return b;
    }
    MainFrame* frame = nullptr;
    std::vector<wxString> errors;
};

TEST_F(SavedMainFrameTest, ShownTricksAreOnDiskAndTheGameOpensAgain) {
    frame->startGame(gtSchieber);
    playTricks(3);
    // Noted while the game is still on: a game opened later gets another path.
    const std::string path = frame->game().mSavePath;
    SavedGameData data;
    std::string error;
    ASSERT_TRUE(loadGameFile(path, data, error)) << error;
    EXPECT_EQ(data.gameType, gtSchieber);
    // Not listed while played; listed when left.
    EXPECT_TRUE(frame->openDialog()->mEntries[0].empty());
    frame->leaveGame();
    ASSERT_EQ(frame->openDialog()->mEntries[0].size(), 1u);
    EXPECT_EQ(frame->openDialog()->mEntries[0][0].file.GetFullPath().utf8_string(), path);
    // Taken after leaveGame(), so that anything written on leaving is already included and a later
    // difference can only come from opening the copy.
    const std::string before = bytes(path);

    openRow(0, 0);
    ASSERT_TRUE(frame->inGame());
    ASSERT_NE(frame->view(), nullptr);
    EXPECT_FALSE(frame->view()->mSeriousPlay) << "review mode";
    EXPECT_FALSE(frame->ratingValid());
    // The opened game is saved under a path of its own. That is why the list holds two entries at
    // the end and the first file keeps its bytes.
    EXPECT_NE(frame->game().mSavePath, path);
    // Three whole tricks were shown before the file was left, which makes at least 12 cards.
    EXPECT_GE(frame->view()->mShownGame->getNumCardsPlayed(), 12);
    frame->leaveGame();
    EXPECT_EQ(bytes(path), before) << "the opened file is never written";
    EXPECT_EQ(frame->openDialog()->mEntries[0].size(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SavedMainFrameTest, AFileThatCannotBeReadIsNamedAndTheIdleTableStays) {
    const std::string path = JassResources::getInstance().getGamePath(3).utf8_string() + "/broken.jss";
    { std::FILE* f = std::fopen(path.c_str(), "w"); std::fputs("Jass {\n\tfirstPlayer 1\n}\n", f); std::fclose(f); }
    // The file was put in the folder by hand, so its row is added by hand too; openRow then finds
    // it as row 0 of page 3.
    frame->openDialog()->addGame(3, wxString::FromUTF8(path), "");
    openRow(3, 0);
    EXPECT_FALSE(frame->inGame());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].StartsWith("Cannot read file"));
    EXPECT_NE(errors[0].Find("broken.jss"), wxNOT_FOUND);
    // A failed load must leave the file as it was.
    EXPECT_EQ(bytes(path), "Jass {\n\tfirstPlayer 1\n}\n");
    // Start-up gave both windows the texts of the table.
    EXPECT_EQ(frame->chatDialog()->GetTitle(), TextProvider::getInstance().getText("COMMENT"));
    EXPECT_EQ(frame->openDialog()->GetTitle(), TextProvider::getInstance().getText("OPEN"));
    // The comparisons above would also hold if both sides carried the same notice of a missing
    // text; this rules that out.
    EXPECT_FALSE(frame->chatDialog()->GetTitle().EndsWith("not found"));
}

TEST_F(SavedMainFrameTest, LetterKeysOpenTheCommentEditor) {
    frame->startGame(gtMolotow);
    playTricks(1);
    ChatDialog* chat = frame->chatDialog();
    long point = -1;
    wxString preset;
    // Plays the user's part in the editor: notes what the key left there, chooses the comment
    // type, types the rest and presses Enter. The two nested CallAfter put this off by further
    // turns of event handling, so the key's own work comes first. Choice and text are copied
    // because this lambda has returned by then, while point and preset are references that carry
    // the findings back.
    auto type = [&](int choice, const char* more) {
        chat->CallAfter([=, &point, &preset] {
            chat->CallAfter([=, &point, &preset] {
                preset = chat->mText->GetValue();
                point = chat->mText->GetInsertionPoint();
                chat->mCommentType->SetSelection(choice);
                chat->mText->WriteText(more);
                // Enter is sent as an event made by hand, with the text control as its source,
                // just as the control would report it.
                wxCommandEvent enter(wxEVT_TEXT_ENTER, chat->mText->GetId());
                enter.SetEventObject(chat->mText);
                chat->mText->GetEventHandler()->ProcessEvent(enter);
            });
        });
    };
    wxKeyEvent g(wxEVT_CHAR_HOOK);
    g.m_keyCode = 'G';
    // Queued before the key is processed, so it is already waiting when the editor handles events.
    frame->CallAfter([&] { type(0, "ut"); });
    frame->GetEventHandler()->ProcessEvent(g);
    // The insertion point is never negative, so the first value other than -1 shows that the
    // typing has run.
    for (int i = 0; i < 50 && point < 0; i++) wxYield();
    EXPECT_EQ(preset, "g");
    // The cursor stands behind the preset letter; typing "ut" there makes "gut" and not "utg".
    EXPECT_EQ(point, 1);
    std::string text;
    GamePosition at;
    // The comment is filed under the round and trick that were shown last, so the lookup uses the
    // end of the shown record.
    at.setToEnd(frame->view()->mShownGame);
    ASSERT_TRUE(frame->game().getComment(at.round, at.trick, text));
    EXPECT_EQ(text, "gut");

    // Shift gives the capital; choice 1 titles the game, and the choice stays.
    point = -1;
    wxKeyEvent s(wxEVT_CHAR_HOOK);
    s.m_keyCode = 'S';
    s.m_shiftDown = true;
    frame->CallAfter([&] { type(1, "piel"); });
    frame->GetEventHandler()->ProcessEvent(s);
    for (int i = 0; i < 50 && point < 0; i++) wxYield();
    EXPECT_EQ(preset, "S");
    EXPECT_EQ(frame->gameComment(), "Spiel");
    EXPECT_EQ(chat->mCommentType->GetSelection(), 1);
    frame->leaveGame();
    // Page 3 is the one for this game type, and the title typed above appears as its comment.
    ASSERT_EQ(frame->openDialog()->mEntries[3].size(), 1u);
    EXPECT_EQ(frame->openDialog()->mEntries[3][0].comment, "Spiel");
}

// The child half of the test below: plays into the middle of a round and is killed.
TEST_F(SavedMainFrameTest, DISABLED_KilledChild) {
    frame->startGame(gtSchieber);
    playTricks(5);
    // SIGKILL cannot be caught, so neither TearDown nor a destructor runs. What the parent finds
    // on disk was written during play.
    std::raise(SIGKILL);
}

// A program killed in the middle of a round leaves a file that loads and holds
// the tricks it had shown.
TEST_F(SavedMainFrameTest, AKilledProgramLeavesTheShownTricks) {
    const std::string home = testing::TempDir() + "jass_mainframe_killed_home_" + std::to_string(::getpid());
    fs::remove_all(home);
    // The running test program starts itself again, with a filter that picks the one disabled
    // test.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=SavedMainFrameTest.DISABLED_KilledChild";
    const std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                    const_cast<char*>(disabled.c_str()), nullptr};
    // The strings are completed before pointers to them are taken below; adding another one later
    // could move them and leave envp pointing at freed memory.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.push_back("JASS_SAVED_CHILD_HOME=" + home);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    // Both argv and envp must end with a null pointer, which is how the new process finds their
    // length.
    envp.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns the error number itself, so 0 means that the child was started.
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that failed an assertion would exit normally, and its file would then prove nothing
    // about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(home) / "data/jass/schieber"))
        if (e.path().extension() == ".jss") files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    SavedGameData data;
    std::string error;
    ASSERT_TRUE(loadGameFile(files[0].string(), data, error)) << error;
    ASSERT_EQ(data.game->getNumRounds(), 1);
    // Slots are tested one by one because the last trick on disk may be incomplete.
    int cards = 0;
    for (int t = 0; t < data.game->getNumTricks(); t++)
        for (int p = 0; p < 4; p++) cards += jsIsCard(data.game->getRound(0).getTrick(t).cards[p]) ? 1 : 0;
    // The child had shown five tricks, 20 cards. Sixteen allows for a last trick that had not
    // reached the disk yet.
    EXPECT_GE(cards, 16) << "the shown tricks up to the kill";
    // A full round has 36 cards, so fewer shows that the kill fell inside it.
    EXPECT_LT(cards, 36);
    fs::remove_all(home);
}

} // namespace
