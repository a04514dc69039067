#pragma once

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class wxListBox;
class wxNotebook;
class wxButton;

// The questions and messages the browser shows; tests put recording stand-ins in.
class BrowserPrompts {
public:
    virtual ~BrowserPrompts() = default;
    // A box captioned "Message" with one OK button, centred, without parent.
    virtual void message(const wxString& text);
    virtual bool askYesNo(const wxString& text);
    virtual bool enterText(wxWindow* parent, const wxString& prompt, const wxString& title, wxString& value);
    virtual bool chooseExportPath(wxWindow* parent, const wxString& message, wxString& path);
    virtual bool chooseImportPath(wxWindow* parent, const wxString& message, wxString& path);
};

// One listed saved game.
struct GameEntry {
    wxFileName file;
    wxString comment;
    bool marked = false;
};

// The saved-game browser: a page per game type listing the ".jss" files of its
// folder with their file time and a comment kept in the folder's "comments.txt".
class OpenDialog : public wxDialog {
public:
    static constexpr int numPages = 4;
    enum { ID_LIST = 1000, ID_COMMENT = 1004, ID_IMPORT = 1005, ID_EXPORT = 1006, ID_DELETE = 1007 };

    explicit OpenDialog(wxWindow* parent, std::unique_ptr<BrowserPrompts> prompts = nullptr);

    void updateTexts(int language);
    // Lists a written game once; a game already listed keeps its row and comment.
    void addGame(int gameType, const wxString& path, const wxString& comment);
    // A comment typed for a listed game replaces its row's comment (written at
    // once); false when the game is not listed.
    bool setListedComment(int gameType, const wxString& path, const wxString& comment);
    bool getSelectedPath(wxString& path) const;
    // Writes the four "comments.txt"; false when one could not be written.
    bool saveComments();
    // Reads one "comments.txt" into name -> comment; false when the file exists
    // but cannot be read (the map is then empty).
    static bool readComments(int gameType, std::map<wxString, wxString>& out);

    // The buttons' actions.
    void editComment();
    void exportGame();
    void importGame();
    void deleteGames();
    void open();
    bool getSingleSelection(int& page, int& row);

    wxNotebook* mNotebook = nullptr;
    wxListBox* mLists[numPages] = {};
    wxString mChosenPath;
    std::vector<GameEntry> mEntries[numPages];

private:
    void refresh();
    // Writes the comments of one folder; reports a failure.
    bool saveComments(int gameType);
    static wxString rowText(const GameEntry& entry, const char* gap);
    void onButton(wxCommandEvent& event);
    void onDoubleClick(wxCommandEvent& event);
    void onClose(wxCloseEvent& event);
    void finish(int code);

    std::unique_ptr<BrowserPrompts> mPrompts;
    wxButton* mButtons[6] = {};
    // A "comments.txt" that could not be read is never replaced.
    bool mCommentsUnreadable[numPages] = {};
};
