/*
 * Lists the saved games on one notebook page per game type and lets the user open, comment,
 * export, import and delete them. Row k of a page's list box is entry k of the same page in
 * mEntries, so code that adds or removes in one must do it in the other. Comments are kept in one
 * file per game folder, which refresh reads and saveComments rewrites as a whole. Questions and
 * messages go through BrowserPrompts, which the creator can replace. Opening stores the path and
 * ends the dialog, after which getSelectedPath delivers it.
 */
#include "OpenDialog.h"

#include "JassResources.h"
#include "SavedGame.h"
#include "TextProvider.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The index is the page number and the game type alike, so the order must match the game types.
const char* const pageKeys[OpenDialog::numPages] = {"SCHIEBER", "DIFFERENZLER", "COIFFEUR", "MOLOTOW"};

wxString text(const char* key) {
    return TextProvider::getInstance().getText(key);
}

std::string utf8(const wxString& s) {
    return s.utf8_string();
}

// UTF-8 as wx text; bytes that are no UTF-8 are taken as Latin-1 rather than lost.
wxString fromBytes(const std::string& bytes) {
    const wxString s = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 returns an empty string for invalid input; empty text from bytes that are not empty
    // is therefore the sign to fall back.
    if (s.empty() && !bytes.empty()) return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return s;
}

wxString commentsPath(int gameType) {
    return JassResources::getInstance().getGamePath(gameType) + "/comments.txt";
}

void reportError(const wxString& line) {
    std::fprintf(stderr, "%s\n", line.utf8_str().data());
}

} // namespace

void BrowserPrompts::message(const wxString& text) {
    wxMessageBox(text, "Message", wxOK | wxCENTRE, nullptr);
}

bool BrowserPrompts::askYesNo(const wxString& text) {
    return wxMessageBox(text, "Message", wxYES_NO | wxCENTRE, nullptr) == wxYES;
}

// value is the text offered at first and receives the new one; on cancel it stays unchanged. The
// two path choosers below leave their path alone on cancel as well.
bool BrowserPrompts::enterText(wxWindow* parent, const wxString& prompt, const wxString& title,
                               wxString& value) {
    wxTextEntryDialog dialog(parent, prompt, title, value, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK) return false;
    value = dialog.GetValue();
    return true;
}

bool BrowserPrompts::chooseExportPath(wxWindow* parent, const wxString& message, wxString& path) {
    // The question about overwriting is asked here, so exportGame does not ask again.
    wxFileDialog dialog(parent, message, "", "", "*.jss", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

bool BrowserPrompts::chooseImportPath(wxWindow* parent, const wxString& message, wxString& path) {
    wxFileDialog dialog(parent, message, "", "", "*.jss", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

OpenDialog::OpenDialog(wxWindow* parent, std::unique_ptr<BrowserPrompts> prompts)
    : wxDialog(parent, wxID_ANY, "Open", wxDefaultPosition, wxSize(480, 600)),
      mPrompts(prompts ? std::move(prompts) : std::make_unique<BrowserPrompts>()) {
    mNotebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    for (int t = 0; t < numPages; ++t) {
        // Several rows can be selected for commenting and deleting; opening and exporting insist
        // on one.
        mLists[t] = new wxListBox(mNotebook, ID_LIST + t, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxLB_EXTENDED);
        // The tabs have no titles until updateTexts sets them.
        mNotebook->AddPage(mLists[t], "", t == 0);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(mNotebook, 1, wxEXPAND | wxALL, 10);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    // mButtons takes over this order, and updateTexts labels by the same index, so a change here
    // needs the same change in its keys.
    const struct {
        int id;
        const char* label;
        wxBoxSizer* row;
    } buttons[6] = {{ID_COMMENT, "Comment", row1}, {ID_EXPORT, "Export", row1}, {ID_IMPORT, "Import", row1},
                    {ID_DELETE, "Delete", row1},   {wxID_OK, "Open", row2},     {wxID_CLOSE, "Close", row2}};
    for (int i = 0; i < 6; ++i) {
        mButtons[i] = new wxButton(this, buttons[i].id, buttons[i].label);
        buttons[i].row->Add(mButtons[i], 0, wxALL, 5);
    }
    top->Add(row1, 0, wxALL, 10);
    top->Add(row2, 0, wxALL, 10);
    SetSizer(top);
    // A handler bound this way runs before wxDialog's own handling of wxID_OK. As onButton does
    // not skip that event, the dialog stays open when open() finds no single selection.
    Bind(wxEVT_BUTTON, &OpenDialog::onButton, this);
    Bind(wxEVT_LISTBOX_DCLICK, &OpenDialog::onDoubleClick, this);
    Bind(wxEVT_CLOSE_WINDOW, &OpenDialog::onClose, this);
    // Fills the list boxes, so it has to come after their creation.
    refresh();
}

void OpenDialog::updateTexts(int /*language*/) {
    SetTitle(text("OPEN"));
    for (int t = 0; t < numPages; ++t) mNotebook->SetPageText(t, text(pageKeys[t]));
    const char* keys[6] = {"CHANGE_COMMENT", "EXPORT", "IMPORT", "DELETE", "OPEN", "CLOSE"};
    for (int i = 0; i < 6; ++i) mButtons[i]->SetLabel(text(keys[i]));
    Layout();
}

wxString OpenDialog::rowText(const GameEntry& entry, const char* gap) {
    wxDateTime created;
    wxString date;
    // Without a valid creation time the date stays empty and the row starts with the gap.
    if (entry.file.GetTimes(nullptr, nullptr, &created) && created.IsValid()) date = created.Format("%c");
    return date + gap + entry.comment;
}

// Rebuilds entries and lists from the folders, so comments that were not saved are lost. A folder
// that cannot be opened gives an empty page.
void OpenDialog::refresh() {
    for (int t = 0; t < numPages; ++t) {
        mEntries[t].clear();
        mLists[t]->Clear();
        const wxString folder = JassResources::getInstance().getGamePath(t);
        std::vector<wxString> paths;
        wxDir dir(folder);
        wxString name;
        if (dir.IsOpened())
            for (bool more = dir.GetFirst(&name, "*.jss", wxDIR_FILES); more; more = dir.GetNext(&name))
                paths.push_back(folder + "/" + name);
        // wxDir promises no order, so the paths are sorted to give the rows a stable one.
        std::sort(paths.begin(), paths.end());
        std::map<wxString, wxString> comments;
        // Remembered until the next refresh; while it is set, saveComments refuses to write this
        // page's file.
        mCommentsUnreadable[t] = !readComments(t, comments);
        for (const wxString& path : paths) {
            GameEntry entry;
            entry.file = wxFileName(path);
            const auto found = comments.find(entry.file.GetFullName());
            if (found != comments.end()) entry.comment = found->second;
            mEntries[t].push_back(entry);
            mLists[t]->Append(rowText(entry, "   "));
        }
        // Selects the last row, so that Open works at once.
        if (!mEntries[t].empty()) mLists[t]->SetSelection(int(mEntries[t].size()) - 1);
    }
}

// False means that a file exists but could not be read. A missing file is an ordinary case: true
// with no comments.
bool OpenDialog::readComments(int gameType, std::map<wxString, wxString>& out) {
    out.clear();
    const wxString path = commentsPath(gameType);
    // Anything by that name that cannot be read is kept, a folder included.
    struct stat st;
    // lstat does not follow links, so a link whose target is missing still counts as present and
    // is not mistaken for a missing file. Errors other than ENOENT go on to the read, which then
    // decides.
    if (::lstat(path.utf8_str(), &st) != 0 && errno == ENOENT) return true;
    std::string bytes, error;
    if (!readWholeFile(utf8(path), bytes, error)) {
        reportError("comments not read: " + fromBytes(error));
        return false;
    }
    std::vector<std::pair<std::string, std::string>> lines;
    browsercomments::parse(bytes, lines);
    // emplace keeps the first comment if a name occurs twice.
    for (const auto& [name, comment] : lines) out.emplace(fromBytes(name), fromBytes(comment));
    return true;
}

bool OpenDialog::saveComments(int gameType) {
    // Writing now would replace the unread comments with only those known here.
    if (mCommentsUnreadable[gameType]) {
        reportError("comments not written, the file could not be read: " + commentsPath(gameType));
        return false;
    }
    std::vector<std::pair<std::string, std::string>> lines;
    // Only listed games with a comment get a line, so emptying a comment or removing an entry
    // drops its line at the next save.
    for (const GameEntry& entry : mEntries[gameType])
        if (!entry.comment.empty()) lines.emplace_back(utf8(entry.file.GetFullName()), utf8(entry.comment));
    const std::string content = browsercomments::format(lines);
    std::string error;
    const bool ok = writeBytesAtomic(utf8(commentsPath(gameType)), content, error);
    if (!ok) {
        const wxString line = TextProvider::getInstance().format(
            "COMMENTS_NOT_SAVED", {commentsPath(gameType), fromBytes(error)});
        reportError(line);
        mPrompts->message(line);
    }
    return ok;
}

bool OpenDialog::saveComments() {
    bool ok = true;
    // The call stands before ok, so that a failure on one page does not keep the others from being
    // saved.
    for (int t = 0; t < numPages; ++t) ok = saveComments(t) && ok;
    return ok;
}

// The result tells whether the game is listed, not whether its comment could be saved. An
// unchanged comment causes no write.
bool OpenDialog::setListedComment(int gameType, const wxString& path, const wxString& comment) {
    const wxFileName file(path);
    std::vector<GameEntry>& entries = mEntries[gameType];
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].file == file) {
            if (entries[k].comment != comment) {
                entries[k].comment = comment;
                mLists[gameType]->SetString(int(k), rowText(entries[k], "    "));
                saveComments(gameType);
            }
            return true;
        }
    return false;
}

// A game that is already listed keeps its entry and comment, and the page is not changed. A new
// one is appended at the end, not sorted in, until the next refresh.
void OpenDialog::addGame(int gameType, const wxString& path, const wxString& comment) {
    const wxFileName file(path);
    std::vector<GameEntry>& entries = mEntries[gameType];
    for (const GameEntry& listed : entries)
        if (listed.file == file) return;
    GameEntry entry;
    entry.file = file;
    entry.comment = comment;
    entries.push_back(entry);
    wxListBox* list = mLists[gameType];
    list->Append(rowText(entry, "    "));
    // The earlier selection has to go, or the new row would be one of several and Open would
    // refuse.
    list->DeselectAll();
    list->SetSelection(int(entries.size()) - 1);
    mNotebook->SetSelection(gameType);
    // An empty comment has no line in the file, so there would be nothing new to write.
    if (!comment.empty()) saveComments(gameType);
}

// False until open() has stored a path; selecting a row is not enough.
bool OpenDialog::getSelectedPath(wxString& path) const {
    path = mChosenPath;
    return !mChosenPath.empty();
}

// Tells the user about a missing or multiple selection itself, so callers just return on false.
// page and row may be used only on true.
bool OpenDialog::getSingleSelection(int& page, int& row) {
    page = mNotebook->GetSelection();
    wxArrayInt rows;
    if (page >= 0 && page < numPages && mLists[page]->GetSelections(rows) == 1) {
        row = rows[0];
        return true;
    }
    mPrompts->message(text("SINGLE_SELECTION_NEEDED"));
    return false;
}

void OpenDialog::finish(int code) {
    // EndModal is allowed only while the dialog runs modally. Shown modeless, it is hidden instead
    // and leaves its result in the return code.
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void OpenDialog::open() {
    int page, row;
    if (!getSingleSelection(page, row)) return;
    // Stored before finish, because the caller may read the path as soon as the dialog has ended.
    mChosenPath = mEntries[page][row].file.GetFullPath();
    finish(wxID_OK);
}

// One text for the whole selection: the topmost row's comment is offered and the answer replaces
// the comment of each selected row. Cancel changes nothing.
void OpenDialog::editComment() {
    const int page = mNotebook->GetSelection();
    if (page < 0 || page >= numPages) return;
    wxArrayInt rows;
    if (mLists[page]->GetSelections(rows) == 0) return;
    // Makes rows[0] the topmost row whatever order the list box reports.
    std::sort(rows.begin(), rows.end());
    wxString value = mEntries[page][rows[0]].comment;
    if (!mPrompts->enterText(this, text("GAME_COMMENT"), text("PLEASE_ENTER_COMMENT"), value)) return;
    for (int row : rows) {
        mEntries[page][row].comment = value;
        mLists[page]->SetString(row, rowText(mEntries[page][row], "    "));
    }
    saveComments(page);
}

void OpenDialog::exportGame() {
    int page, row;
    if (!getSingleSelection(page, row)) return;
    wxString target;
    if (!mPrompts->chooseExportPath(this, text("EXPORT"), target)) return;
    std::string error;
    if (!copyFileAtomic(utf8(mEntries[page][row].file.GetFullPath()), utf8(target), error)) {
        const wxString line = TextProvider::getInstance().format("EXPORT_FAILED", {target, fromBytes(error)});
        reportError(line);
        mPrompts->message(line);
    }
}

// The file is checked before it is copied: it needs a known type, must load completely, and the
// loaded data must agree with the type peeked at first. The copy gets a name from
// makeSaveFileName, not that of the source.
void OpenDialog::importGame() {
    wxString source;
    if (!mPrompts->chooseImportPath(this, text("IMPORT"), source)) return;
    const std::string path = utf8(source);
    const int type = peekSavedGameType(path);
    SavedGameData data;
    std::string error;
    if (type == savedgame::typeNone || !loadGameFile(path, data, error) || data.gameType != type) {
        mPrompts->message(text("FILE_NOT_VALID"));
        return;
    }
    const wxString target = JassResources::getInstance().makeSaveFileName(type);
    if (!copyFileAtomic(path, utf8(target), error)) {
        const wxString line = TextProvider::getInstance().format("IMPORT_FAILED", {source, fromBytes(error)});
        reportError(line);
        mPrompts->message(line);
        return;
    }
    addGame(type, target, "");
    // addGame does not save for an empty comment, so the file is written here.
    saveComments(type);
}

// Works in two passes: files are deleted and their entries marked first, then the marked rows are
// removed. Row numbers therefore stay valid during the first pass, and games that could not be
// deleted remain listed.
void OpenDialog::deleteGames() {
    const int page = mNotebook->GetSelection();
    if (page < 0 || page >= numPages) return;
    wxArrayInt rows;
    const int count = mLists[page]->GetSelections(rows);
    if (count == 0) return;
    if (!mPrompts->askYesNo(TextProvider::getInstance().format("DELETE_GAMES_QUESTION", {count}))) return;
    std::vector<GameEntry>& entries = mEntries[page];
    for (GameEntry& entry : entries) entry.marked = false;
    wxString failures;
    for (int row : rows) {
        const wxString path = entries[row].file.GetFullPath();
        // A file that is already gone counts as deleted, so its row disappears too.
        if (::unlink(path.utf8_str()) == 0 || errno == ENOENT) {
            entries[row].marked = true;
        } else {
            const wxString line =
                TextProvider::getInstance().format("DELETE_FAILED", {path, wxString(std::strerror(errno))});
            reportError(line);
            // Failures are collected and shown in one message at the end instead of one box per
            // file.
            failures += (failures.empty() ? "" : "\n") + line;
        }
    }
    // From the back, because erasing shifts what follows: with 1 and 3 marked, 3 goes first and 1
    // is still in place. Going forward, erasing 1 would move 3 to 2.
    for (int k = int(entries.size()) - 1; k >= 0; --k)
        if (entries[k].marked) {
            entries.erase(entries.begin() + k);
            mLists[page]->Delete(k);
        }
    // Rewrites the file without the comments of the deleted games.
    saveComments(page);
    if (!failures.empty()) mPrompts->message(failures);
}

void OpenDialog::onButton(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_COMMENT: editComment(); break;
    case ID_IMPORT: importGame(); break;
    case ID_EXPORT: exportGame(); break;
    case ID_DELETE: deleteGames(); break;
    case wxID_OK: open(); break;
    case wxID_CLOSE: finish(wxID_CLOSE); break;
    // Skipping passes unknown buttons on to the default handling.
    default: event.Skip(); break;
    }
}

// Follows the same path as the Open button, including the check for a single selection.
void OpenDialog::onDoubleClick(wxCommandEvent& /*event*/) {
    open();
}

// The event is not skipped, so the window is ended or hidden but not destroyed, and its owner can
// still query it.
void OpenDialog::onClose(wxCloseEvent& /*event*/) {
    finish(wxID_CLOSE);
}
