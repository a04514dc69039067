// The saved-game browser and the comment dialog, driven in-process under a
// display with the file dialogs and message boxes replaced.
#include <wx/app.h>

namespace {
// The GUI application object must exist before the wx library starts.
const bool guiApplication = (wxApp::SetInstance(new wxApp), true);
} // namespace

#include "ChatDialog.h"
#include "OpenDialog.h"
#include "RandomPlayer.h"
#include "ResourceFixture.h"
#include "SavedGame.h"
#include "SchieberTableManager.h"
#include "SeatedTable.h"
#include "TextProvider.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <deque>

namespace {

namespace fs = std::filesystem;

// Answers the browser's questions from queues and records its messages.
struct ScriptedPrompts : BrowserPrompts {
    // The dialog owns this object, but the queues and records belong to the fixture, so tests can
    // fill and read them while the dialog lives.
    std::vector<wxString>* messages;
    std::vector<wxString>* questions;
    std::deque<bool>* answers;
    std::deque<wxString>* texts;
    std::vector<wxString>* presets;
    ScriptedPrompts(std::vector<wxString>* m, std::vector<wxString>* q, std::deque<bool>* a,
                    std::deque<wxString>* t, std::vector<wxString>* p)
        : messages(m), questions(q), answers(a), texts(t), presets(p) {}
    void message(const wxString& text) override { messages->push_back(text); }
    // An empty queue answers no, so a question a test did not expect never confirms a deletion.
    bool askYesNo(const wxString& text) override {
        questions->push_back(text);
        const bool yes = !answers->empty() && answers->front();
        if (!answers->empty()) answers->pop_front();
        return yes;
    }
    // Hands out the next queued text. An empty queue returns false and leaves value alone, which
    // stands for a cancelled dialog. Text entry, export and import share this one queue, so texts
    // must be pushed in the order the dialogs come up.
    bool take(wxString& value) {
        if (texts->empty()) return false;
        value = texts->front();
        texts->pop_front();
        return true;
    }
    bool enterText(wxWindow*, const wxString&, const wxString&, wxString& value) override {
        // Recorded before take overwrites value, so presets holds what the user would have seen in
        // the field.
        presets->push_back(value);
        return take(value);
    }
    bool chooseExportPath(wxWindow*, const wxString&, wxString& path) override { return take(path); }
    bool chooseImportPath(wxWindow*, const wxString&, wxString& path) override { return take(path); }
};

std::string fileBytes(const fs::path& path) {
    std::string bytes, error;
    readWholeFile(path.string(), bytes, error);
    return bytes;
}

// A saved game of the given rules written by this program.
void writeGame(const fs::path& path, void (jsRules::*init)(), uint64_t seed) {
    SeatedTable<SchieberTableManager, RandomPlayer> table(seed, true);
    jsRules rules;
    (rules.*init)();
    table.start(rules, 0, seed);
    for (int i = 0; i < 40; i++) table.referee->processMessages();
    SavedGameData data;
    data.game = table.seats[0]->getGame().clone();
    data.gameType = rules.isCoiffeur() ? savedgame::typeCoiffeur : savedgame::typeSchieber;
    std::string error;
    ASSERT_TRUE(saveGameFile(path.string(), data, error)) << error;
}

// Runs a real OpenDialog on four temporary game folders. The index 0 to 3 means the same folder,
// notebook page, list and entry vector throughout; 0 holds Schieber games and 2 Coiffeur games.
class BrowserTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // The tree must be in place before init reads it, and the game paths are asked for only
        // after init has succeeded.
        writeMinimalTree(rsrc);
        ASSERT_TRUE(init());
        for (int t = 0; t < 4; ++t) folder[t] = fs::path(res().getGamePath(t).utf8_string());
    }
    void TearDown() override {
        // The dialog goes first because its prompts point at members declared after it, which
        // would otherwise be destroyed before it.
        dialog.reset();
        // Some tests make a folder read-only; the files in it could not be removed until this is
        // undone.
        for (const fs::path& f : folder) ::chmod(f.c_str(), 0755);
        ResourceTest::TearDown();
    }
    OpenDialog& make() {
        // The new dialog scans the folders before the assignment destroys an older one. A test
        // that wants a real restart resets dialog itself first.
        dialog = std::make_unique<OpenDialog>(
            nullptr, std::make_unique<ScriptedPrompts>(&messages, &questions, &answers, &texts, &presets));
        return *dialog;
    }
    // The strings shown in the list box, whereas names reads the entries behind them. Tests look
    // at both, since the two must stay in step after adding and deleting.
    std::vector<wxString> rows(int t) const {
        std::vector<wxString> out;
        for (unsigned k = 0; k < dialog->mLists[t]->GetCount(); ++k) out.push_back(dialog->mLists[t]->GetString(k));
        return out;
    }
    std::vector<wxString> names(int t) const {
        std::vector<wxString> out;
        for (const GameEntry& e : dialog->mEntries[t]) out.push_back(e.file.GetFullName());
        return out;
    }
    std::vector<int> selection(int t) const {
        wxArrayInt rows;
        dialog->mLists[t]->GetSelections(rows);
        return std::vector<int>(rows.begin(), rows.end());
    }
    // The page is switched first, because the dialog's actions take no page and work on the
    // current one. Selecting a row in a multiple-selection list adds to what is selected, hence
    // the DeselectAll.
    void select(int t, std::initializer_list<int> rowsToSelect) {
        dialog->mNotebook->SetSelection(t);
        dialog->mLists[t]->DeselectAll();
        for (int r : rowsToSelect) dialog->mLists[t]->SetSelection(r);
    }
    // Five games in the Schieber folder, named in time order.
    void fiveGames() {
        // Row r holds day r + 1: row 0 is 2026-01-01 and row 4 is 2026-01-05. The seed differs per
        // file, so the contents can be told apart.
        for (int i = 0; i < 5; ++i)
            writeGame(folder[0] / ("2026-01-0" + std::to_string(i + 1) + "--10-00-00.jss"), &jsRules::init, i);
    }
    static bool isRoot() { return ::geteuid() == 0; }

    fs::path folder[4];
    std::unique_ptr<OpenDialog> dialog;
    std::vector<wxString> messages, questions, presets;
    std::deque<bool> answers;
    std::deque<wxString> texts;
};

TEST_F(BrowserTest, ScanListsSortedGamesWithTheirComments) {
    writeFile(folder[0] / "b.jss", fileBytes(JASS_SOURCE_DIR "/tests/data/savedgame_small.jss"));
    // Not a valid game, yet it is listed: the scan goes by name and does not need readable
    // contents.
    writeFile(folder[0] / "a.jss", "any");
    writeFile(folder[0] / ".hidden.jss", "x");
    writeFile(folder[0] / "notes.txt", "x");
    fs::create_directories(folder[0] / "sub.jss");
    // One file with the awkward cases: spaces round the name and comment, a second colon that
    // belongs to the comment, a carriage return, a line without a colon, a repeated name of which
    // the first line wins, and UTF-8 text.
    writeFile(folder[0] / "comments.txt",
              "  b.jss  :  twelve: thirty  \r\nno colon here\nb.jss:second\na.jss:\xC3\xA4rger\n");
    OpenDialog& d = make();
    // The hidden file, the other extension and the folder named like a game are left out.
    EXPECT_EQ(names(0), (std::vector<wxString>{"a.jss", "b.jss"}));
    EXPECT_EQ(d.mEntries[0][0].comment, wxString::FromUTF8("\xC3\xA4rger"));
    EXPECT_EQ(d.mEntries[0][1].comment, "twelve: thirty");
    // Together the two checks demand exactly three spaces before the comment.
    EXPECT_TRUE(rows(0)[1].EndsWith("   twelve: thirty"));
    EXPECT_FALSE(rows(0)[1].EndsWith("    twelve: thirty"));
    // The last row is selected after the scan.
    EXPECT_EQ(selection(0), std::vector<int>{1});
    EXPECT_EQ(d.mNotebook->GetSelection(), 0);
    for (int t = 1; t < 4; ++t) {
        EXPECT_TRUE(rows(t).empty());
        EXPECT_TRUE(selection(t).empty());
    }
    // Open needs exactly one row.
    select(1, {});
    // No row is selected, so open gives a message and leaves no selected path; two rows below do
    // the same.
    d.open();
    EXPECT_EQ(messages.size(), 1u);
    wxString path;
    EXPECT_FALSE(d.getSelectedPath(path));
    select(0, {0, 1});
    d.open();
    EXPECT_EQ(messages.size(), 2u);
    select(0, {1});
    d.open();
    EXPECT_TRUE(d.getSelectedPath(path));
    EXPECT_EQ(path, wxString((folder[0] / "b.jss").c_str()));
    EXPECT_EQ(d.GetReturnCode(), wxID_OK);

    d.updateTexts(0);
    EXPECT_EQ(d.GetTitle(), TextProvider::getInstance().getText("OPEN"));
}

TEST_F(BrowserTest, AddGameListsOnceAndAGameCommentReplaces) {
    writeGame(folder[2] / "2026-02-01--10-00-00.jss", &jsRules::initCoiffeur8, 1);
    OpenDialog& d = make();
    const wxString path((folder[2] / "2026-02-01--10-00-00.jss").c_str());
    const wxString fresh((folder[2] / "2026-02-02--10-00-00.jss").c_str());
    // Written after the dialog scanned its folders, so addGame alone can bring it into the list.
    writeGame(fresh.utf8_string(), &jsRules::initCoiffeur8, 2);
    d.addGame(2, fresh, "Coiffeur 3: 10 - 20");
    EXPECT_EQ(rows(2).size(), 2u);
    EXPECT_TRUE(rows(2)[1].EndsWith("    Coiffeur 3: 10 - 20"));
    EXPECT_EQ(selection(2), std::vector<int>{1});
    EXPECT_EQ(d.mNotebook->GetSelection(), 2);
    // Moves away from the page, so that the next addGame would be noticed if it switched back.
    d.mNotebook->SetSelection(0);
    // The title of a later save changes nothing.
    d.addGame(2, fresh, "Coiffeur 5: 30 - 40");
    EXPECT_EQ(rows(2).size(), 2u);
    EXPECT_EQ(d.mEntries[2][1].comment, "Coiffeur 3: 10 - 20");
    EXPECT_EQ(d.mNotebook->GetSelection(), 0);
    // A comment typed for the game does.
    EXPECT_FALSE(d.setListedComment(2, wxString((folder[2] / "unlisted.jss").c_str()), "x"));
    // Returns false for a path that is not listed, as just above. For a listed one it replaces
    // even the automatic title and writes the file at once; the game without a comment gets no
    // line.
    EXPECT_TRUE(d.setListedComment(2, fresh, "Gut gespielt"));
    EXPECT_EQ(d.mEntries[2][1].comment, "Gut gespielt");
    EXPECT_EQ(fileBytes(folder[2] / "comments.txt"), "2026-02-02--10-00-00.jss:Gut gespielt\n");
    (void)path;
}

TEST_F(BrowserTest, CommentEditsEverySelectedRowAndReachesTheDisk) {
    fiveGames();
    writeFile(folder[0] / "comments.txt", "2026-01-03--10-00-00.jss:drei\n2026-01-05--10-00-00.jss:fuenf\n");
    OpenDialog& d = make();
    // The rows are given in reverse, but the preset must come from row 2, the first in list order.
    select(0, {4, 2});
    texts.push_back(" a:b \nc");
    d.editComment();
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0], "drei");
    EXPECT_EQ(d.mEntries[0][2].comment, " a:b \nc");
    EXPECT_EQ(d.mEntries[0][4].comment, " a:b \nc");
    // Five spaces: four that separate the comment and one that the comment itself begins with.
    EXPECT_TRUE(rows(0)[2].EndsWith("     a:b \nc"));
    // The file has one line per game, so the line feed is written as a space while the entry in
    // memory keeps it. The colon can stay, as only the first one in a line separates.
    EXPECT_EQ(fileBytes(folder[0] / "comments.txt"),
              "2026-01-03--10-00-00.jss: a:b  c\n2026-01-05--10-00-00.jss: a:b  c\n");
    // Cancelled: nothing changes; no selection: no question.
    d.editComment();
    EXPECT_EQ(d.mEntries[0][2].comment, " a:b \nc");
    select(0, {});
    d.editComment();
    EXPECT_EQ(presets.size(), 2u);
    // An empty text removes the comments.
    select(0, {2});
    texts.push_back("");
    d.editComment();
    EXPECT_EQ(fileBytes(folder[0] / "comments.txt"), "2026-01-05--10-00-00.jss: a:b  c\n");
    // At the next start the comment comes back trimmed.
    dialog.reset();
    OpenDialog& again = make();
    // Reading trims only the ends; the two spaces in the middle, one of them from the line feed,
    // remain.
    EXPECT_EQ(again.mEntries[0][4].comment, "a:b  c");
}

TEST_F(BrowserTest, DeleteAsksAndKeepsWhatItCouldNotRemove) {
    fiveGames();
    writeFile(folder[0] / "comments.txt", "2026-01-02--10-00-00.jss:zwei\n2026-01-03--10-00-00.jss:drei\n");
    OpenDialog& d = make();
    select(0, {1, 3});
    answers.push_back(false);
    d.deleteGames();
    ASSERT_EQ(questions.size(), 1u);
    // The question must name the number of games, here rows 1 and 3.
    EXPECT_NE(questions[0].Find("2"), wxNOT_FOUND);
    EXPECT_EQ(rows(0).size(), 5u);
    EXPECT_TRUE(fs::exists(folder[0] / "2026-01-02--10-00-00.jss"));

    answers.push_back(true);
    // The refusal left the selection in place, so the same two games are deleted now.
    d.deleteGames();
    EXPECT_EQ(names(0), (std::vector<wxString>{"2026-01-01--10-00-00.jss", "2026-01-03--10-00-00.jss",
                                                "2026-01-05--10-00-00.jss"}));
    EXPECT_EQ(rows(0).size(), 3u);
    EXPECT_FALSE(fs::exists(folder[0] / "2026-01-02--10-00-00.jss"));
    EXPECT_FALSE(fs::exists(folder[0] / "2026-01-04--10-00-00.jss"));
    // The comment of the deleted game goes with it, while the one of the remaining game is kept.
    EXPECT_EQ(fileBytes(folder[0] / "comments.txt"), "2026-01-03--10-00-00.jss:drei\n");
    EXPECT_TRUE(messages.empty());

    // A name that cannot be removed (a folder, or a file in a read-only folder) stays listed.
    fs::create_directories(folder[0] / "2026-01-09--10-00-00.jss" / "inner");
    d.addGame(0, wxString((folder[0] / "2026-01-09--10-00-00.jss").c_str()), "");
    // The rows are now days 1, 3, 5 and 9. Day 1 can be removed and day 9 cannot: one failure must
    // neither stop the other deletion nor take the failed row out of the list.
    select(0, {0, 3});
    answers.push_back(true);
    d.deleteGames();
    EXPECT_EQ(names(0), (std::vector<wxString>{"2026-01-03--10-00-00.jss", "2026-01-05--10-00-00.jss",
                                                "2026-01-09--10-00-00.jss"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.back().Find("2026-01-09--10-00-00.jss"), wxNOT_FOUND);

    // File permissions do not hold root back, so the remaining part would delete the file after
    // all.
    if (isRoot()) GTEST_SKIP() << "root removes files in read-only folders";
    ::chmod(folder[0].c_str(), 0555);
    select(0, {0});
    answers.push_back(true);
    d.deleteGames();
    EXPECT_EQ(rows(0).size(), 3u);
    EXPECT_TRUE(fs::exists(folder[0] / "2026-01-03--10-00-00.jss"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages.back().Find("2026-01-03--10-00-00.jss"), wxNOT_FOUND);
}

TEST_F(BrowserTest, ImportChecksTheFileAndTheCopy) {
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    writeGame(outside / "coiffeur.jss", &jsRules::initCoiffeur10, 3);
    // Has the outer block of a saved game but no game in it.
    writeFile(outside / "empty.jss", "Jass {\n\tstartSeed 1\n}\n");
    std::string bad = fileBytes(outside / "coiffeur.jss");
    // The replaced text is 13 characters long. The seats are 0 to 3, so player 7 is well formed
    // but out of range.
    bad.replace(bad.find("firstPlayer 0"), 13, "firstPlayer 7");
    writeFile(outside / "badplayer.jss", bad);
    OpenDialog& d = make();

    texts.push_back(wxString((outside / "coiffeur.jss").c_str()));
    d.importGame();
    ASSERT_EQ(rows(2).size(), 1u);
    // The import goes to the page of the game's own type, although page 0 was open, and selects
    // the new row.
    EXPECT_EQ(d.mNotebook->GetSelection(), 2);
    EXPECT_EQ(selection(2), std::vector<int>{0});
    EXPECT_EQ(d.mEntries[2][0].file.GetPath(), res().getGamePath(2));
    EXPECT_EQ(fileBytes(d.mEntries[2][0].file.GetFullPath().utf8_string()), fileBytes(outside / "coiffeur.jss"));
    EXPECT_TRUE(fs::exists(outside / "coiffeur.jss"));
    // A second import in the same second gets a name of its own.
    texts.push_back(wxString((outside / "coiffeur.jss").c_str()));
    d.importGame();
    ASSERT_EQ(rows(2).size(), 2u);
    EXPECT_NE(d.mEntries[2][0].file, d.mEntries[2][1].file);

    for (const char* name : {"empty.jss", "badplayer.jss", "missing.jss"}) {
        SCOPED_TRACE(name);
        messages.clear();
        texts.push_back(wxString((outside / name).c_str()));
        d.importGame();
        ASSERT_EQ(messages.size(), 1u);
        // A file without a game, one with a bad value and a missing one all give the same text and
        // add no row.
        EXPECT_EQ(messages[0], TextProvider::getInstance().getText("FILE_NOT_VALID"));
        EXPECT_EQ(rows(2).size(), 2u);
    }

    // A copy that fails lists nothing: the folder gone, or read-only.
    fs::rename(folder[2], root / "parked");
    messages.clear();
    texts.push_back(wxString((outside / "coiffeur.jss").c_str()));
    d.importGame();
    EXPECT_EQ(rows(2).size(), 2u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Find("coiffeur.jss"), wxNOT_FOUND);
    fs::rename(root / "parked", folder[2]);

    if (isRoot()) GTEST_SKIP() << "root writes into read-only folders";
    ::chmod(folder[2].c_str(), 0555);
    messages.clear();
    texts.push_back(wxString((outside / "coiffeur.jss").c_str()));
    d.importGame();
    EXPECT_EQ(rows(2).size(), 2u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Find("coiffeur.jss"), wxNOT_FOUND);
}

TEST_F(BrowserTest, ExportCopiesAndReportsAFailure) {
    fiveGames();
    OpenDialog& d = make();
    const fs::path target = root / "export.jss";
    // The target exists already, so the export has to replace its contents.
    writeFile(target, "old");
    select(0, {2});
    texts.push_back(wxString(target.c_str()));
    d.exportGame();
    EXPECT_EQ(fileBytes(target), fileBytes(folder[0] / "2026-01-03--10-00-00.jss"));
    EXPECT_TRUE(messages.empty());
    texts.push_back(wxString((root / "no/such/folder/x.jss").c_str()));
    d.exportGame();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Find("x.jss"), wxNOT_FOUND);
    // Exporting needs exactly one row. With two selected a message comes instead.
    select(0, {1, 2});
    d.exportGame();
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(BrowserTest, SaveCommentsWritesFourFilesAndSparesAnUnreadableOne) {
    fiveGames();
    // Unreadable: without read permission, or (for root too) a folder by that name.
    writeFile(folder[1] / "comments.txt", "secret:kept\n");
    // Must happen before make, since the dialog reads the comment files while it is built.
    if (!isRoot()) ::chmod((folder[1] / "comments.txt").c_str(), 0);
    // A folder in place of the file can be neither read nor written as one, whoever runs the test.
    fs::create_directories(folder[3] / "comments.txt");
    writeFile(folder[3] / "comments.txt" / "inside", "x");
    OpenDialog& d = make();
    select(0, {0});
    texts.push_back("eins");
    d.editComment();
    // The result is false as one file could not be saved, but the other folders must still be
    // written: page 0 gets its line and page 2, without comments, an empty file.
    const bool ok = d.saveComments();
    EXPECT_EQ(fileBytes(folder[0] / "comments.txt"), "2026-01-01--10-00-00.jss:eins\n");
    EXPECT_TRUE(fs::exists(folder[2] / "comments.txt"));
    EXPECT_EQ(fs::file_size(folder[2] / "comments.txt"), 0u);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(fs::is_directory(folder[3] / "comments.txt"));
    EXPECT_EQ(fileBytes(folder[3] / "comments.txt" / "inside"), "x");
    // For root the permission bits were never taken away, so the last check applies to other users
    // only.
    if (isRoot()) return;
    ::chmod((folder[1] / "comments.txt").c_str(), 0644);
    EXPECT_EQ(fileBytes(folder[1] / "comments.txt"), "secret:kept\n");
}

// The comment dialog shown modally: Enter confirms, the choice stays, the close box cancels.
TEST_F(BrowserTest, ChatDialogEnterConfirmsAndKeepsTheChoice) {
    ChatDialog chat(nullptr);
    EXPECT_EQ(chat.GetTitle(), "Chat");
    EXPECT_EQ(chat.mCommentType->GetSelection(), 0);
    EXPECT_EQ(chat.mText->GetId(), 0);
    chat.mText->SetValue("G");
    // WriteText inserts at the cursor, so "ut" has to follow the "G" already there. The result
    // also shows that opening the dialog neither clears nor selects the text.
    chat.mText->SetInsertionPointEnd();
    bool focused = false;
    // The user types once the dialog is up.
    chat.CallAfter([&] { chat.CallAfter([&] {
        // ShowModal blocks, so this is queued before it. The outer call runs once the modal loop
        // handles pending events, and it queues this inner one for a later pass, when the dialog
        // has the focus. The value is stored and checked after the loop ends.
        focused = wxWindow::FindFocus() == chat.mText;
        chat.mCommentType->SetSelection(1);
        chat.mText->WriteText("ut");
        // Built by hand with the control's id and object, so that a handler bound by either finds
        // it.
        wxCommandEvent enter(wxEVT_TEXT_ENTER, chat.mText->GetId());
        enter.SetEventObject(chat.mText);
        chat.mText->GetEventHandler()->ProcessEvent(enter);
    }); });
    EXPECT_EQ(chat.ShowModal(), wxID_OK);
    EXPECT_EQ(chat.mText->GetValue(), "Gut");
    EXPECT_TRUE(focused);
    chat.CallAfter([&] { chat.Close(); });
    EXPECT_EQ(chat.ShowModal(), wxID_CANCEL);
    // Closing by cancel must not reset the type chosen in the first round.
    EXPECT_EQ(chat.mCommentType->GetSelection(), 1);
    chat.updateTexts(1);
    EXPECT_EQ(chat.GetTitle(), TextProvider::getInstance().getText("COMMENT"));
    EXPECT_EQ(chat.mCommentType->GetString(0), "Zum Stich");
    EXPECT_EQ(chat.mCommentType->GetString(1), "Zum Spiel");
}

} // namespace
