#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "OnlineLobby.h"

class CommSettings;
class OnlineWaitDialog;
class wxScrolledWindow;
class wxStaticText;
class wxButton;

// The online lobby: a CREATE row for each game type, a JOIN row for each open
// table. Its flows run in OnlineLobby; this window is their user side.
class OnlineDialog : public wxDialog, public OnlineUser {
public:
    // rulesText gives the description of each game type's rules.
    OnlineDialog(wxWindow* parent, CommSettings& settings,
                 std::function<std::string(int gameType)> rulesText);
    ~OnlineDialog() override;

    void updateTexts();
    // Lists the open tables; the rows are rebuilt when the list changed.
    void refreshTables();
    OnlineLobby& lobby() { return *mLobby; }

    static constexpr int firstRowId = 1000;
    // While shown and idle the list is refreshed this often.
    static constexpr int refreshInterval_ms = 3000;

    // OnlineUser
    std::string text(const std::string& key) override;
    void notice(const std::string& key, const std::string& arg) override;
    bool askIdle(const std::string& name) override;
    std::string askJoinMessage() override;
    int placeRequester(const std::string& name, const std::string& portrait,
                       const std::string& message, const bool freeSeats[4],
                       std::string& reason) override;
    void openWait(const std::string& title, const std::string& line1, const std::string& line2,
                  const std::string& line3, const std::vector<std::string>& choices) override;
    void setWaitTexts(const std::string& line1, const std::string& line2,
                      const std::string& line3) override;
    void appendWaitChat(const std::string& name, const std::string& text) override;
    bool nextPendingChat(std::string& line) override;
    int waitChoice() override;
    void closeWait() override;
    void processEvents() override;
    void waitRound(int pause_ms) override;

private:
    void buildRows();
    void onButton(wxCommandEvent& event);
    void onShow(wxShowEvent& event);
    void onTimer(wxTimerEvent& event);
    void storeSeats();

    CommSettings& mSettings;
    std::unique_ptr<OnlineLobby> mLobby;
    wxScrolledWindow* mList;
    wxStaticText* mServerLine;
    wxButton* mCancel;
    wxTimer mTimer;
    OnlineWaitDialog* mWait = nullptr;
    bool mFlowRunning = false;
    bool mRefreshing = false;
};

// The lobby's user record from the settings: the online name (the display
// name when empty), a key of 128 random bits made once and stored, and a
// random instance number for this run.
NetUser onlineUserRecord();
