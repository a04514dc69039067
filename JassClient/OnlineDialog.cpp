/*
 * Shows the online lobby as a modal window and answers what its lobby object asks while a table is
 * created or joined. Showing the window lists the tables and starts a timer that lists them again.
 * A row's button stops the timer, runs the whole create or join flow inside its handler and then
 * ends the dialog with the result. During a flow the wait window stays modeless, and yields keep
 * the windows served. Since a yield can deliver further events, two flags keep a refresh from
 * nesting or from running into a flow.
 */
#include "OnlineDialog.h"

#include <random>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "CommSettings.h"
#include "JassResources.h"
#include "OnlineDialogs.h"

namespace {

const wxColour dark(30, 30, 30);

wxString fromUtf8(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// The keys are ordered by game type number, 0 to 3. A type outside that range gives an empty key
// instead of reading past the array.
const char* gameNameKey(int gameType) {
    static const char* const keys[4] = {"SCHIEBER", "DIFFERENZLER", "COIFFEUR", "MOLOTOW"};
    return gameType >= 0 && gameType < 4 ? keys[gameType] : "";
}

std::string randomHex(int bytes) {
    std::random_device device;
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        // One draw gives one byte and two digits: 0xA7 becomes 'A' (10) and '7'. So 16 bytes make
        // a text of 32 characters.
        const unsigned v = device() & 0xFF;
        text += digits[v >> 4];
        text += digits[v & 15];
    }
    return text;
}

} // namespace

// Settings are written only when a name or key was added. If the user cancels the name prompt the
// name stays empty, and the next call asks again; a key once made is kept.
NetUser onlineUserRecord() {
    JassResources& res = JassResources::getInstance();
    UserIdentity& id = res.mIdentity;
    bool changed = false;
    if (id.onlineUserName.empty()) {
        id.onlineUserName = id.displayName;
        if (id.onlineUserName.empty())
            id.onlineUserName = wxGetTextFromUser(res.getText("WWWNAME_LABEL"), res.getText("WWWNAME_TITLE"));
        changed = !id.onlineUserName.empty();
    }
    if (id.onlineUserKey.empty()) {
        id.onlineUserKey = randomHex(16);
        changed = true;
    }
    if (changed) res.saveSettings();
    NetUser user;
    user.userName = id.onlineUserName.utf8_string();
    user.userKey = id.onlineUserKey.utf8_string();
    // The mask clears the top bit, so the number is never negative as an int. It is drawn on each
    // call and not stored.
    user.instanceNr = static_cast<int>(std::random_device()() & 0x7FFFFFFF);
    return user;
}

// Building the dialog can already open the name prompt, through onlineUserRecord, before the lobby
// itself is visible.
OnlineDialog::OnlineDialog(wxWindow* parent, CommSettings& settings,
                           std::function<std::string(int gameType)> rulesText)
    : wxDialog(parent, wxID_ANY, "Open", wxDefaultPosition, wxSize(480, 600)),
      mSettings(settings), mTimer(this, 0) {
    JassResources& res = JassResources::getInstance();
    LobbySetup setup;
    setup.user = onlineUserRecord();
    setup.ownPortrait = imageToHex(res.getOwnPicture());
    setup.rulesText = std::move(rulesText);
    // Persons 1 to 3 are the other players at the table; the user's own name and portrait were set
    // above, so index 0 is left out.
    for (int p = 1; p < 4; ++p) {
        const Profile& profile = res.getProfileOfPerson(p);
        setup.personName[p] = profile.nickname.utf8_string();
        setup.personPortrait[p] = imageToHex(profile.image);
    }
    // The setup is moved into the lobby and must not be read afterwards.
    mLobby = std::make_unique<OnlineLobby>(settings, *this, std::move(setup));
    res.clearOnlinePlayers();

    auto* top = new wxBoxSizer(wxVERTICAL);
    mServerLine = new wxStaticText(this, wxID_ANY, "");
    top->Add(mServerLine, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 10);
    mList = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    mList->SetBackgroundColour(dark);
    mList->SetScrollRate(0, 20);
    mList->SetSizer(new wxBoxSizer(wxVERTICAL));
    top->Add(mList, 1, wxALL | wxEXPAND, 10);
    top->Add(new wxStaticLine(this), 0, wxALL | wxEXPAND, 10);
    mCancel = new wxButton(this, wxID_CANCEL, "Cancel");
    top->Add(mCancel, 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizer(top);
    // Button events travel up from the row panels to the dialog, so this one binding also serves
    // rows that are built later. The handler tells them apart by id.
    Bind(wxEVT_BUTTON, &OnlineDialog::onButton, this);
    Bind(wxEVT_SHOW, &OnlineDialog::onShow, this);
    Bind(wxEVT_TIMER, &OnlineDialog::onTimer, this);
}

OnlineDialog::~OnlineDialog() { mTimer.Stop(); }

void OnlineDialog::updateTexts() {
    JassResources& res = JassResources::getInstance();
    SetTitle(res.getText("ONLINE_GAME"));
    mCancel->SetLabel(res.getText("CANCEL"));
}

void OnlineDialog::refreshTables() {
    // The call keeps the windows served: the refresh timer may fire meanwhile.
    if (mFlowRunning || mRefreshing) return;
    mRefreshing = true;
    // A true result means that the rows shown no longer match the lobby's list. Otherwise they
    // stay, which keeps the scroll position and avoids flicker.
    const bool rebuilt = mLobby->refreshTables();
    mRefreshing = false;
    if (mLobby->serverMissing()) {
        mServerLine->SetLabel(JassResources::getInstance().getText("NO_SERVER_RESPONSE") + " " +
                              fromUtf8(mSettings.serverName) + ":" +
                              wxString::Format("%d", mSettings.serverPort));
    } else {
        mServerLine->SetLabel("");
    }
    if (rebuilt) buildRows();
    // Needed even without new rows, as the server line may have gained or lost its text.
    Layout();
}

void OnlineDialog::buildRows() {
    JassResources& res = JassResources::getInstance();
    mList->DestroyChildren();
    wxSizer* rows = mList->GetSizer();
    // Only the sizer's entries are dropped here; the windows themselves were destroyed above and
    // must not be deleted again.
    rows->Clear(false);
    const wxFont big = onlineFont(14, true);
    const wxFont small = onlineFont(12, false);
    const auto& list = mLobby->rows();
    for (int r = 0; r < static_cast<int>(list.size()); ++r) {
        const TableInfo& row = list[r];
        // A row with an unknown game type is not shown but still counts in r, so the ids stay
        // indexes into the lobby's list. If row 5 is skipped, row 6 still gets id 1006, and
        // onButton turns that back into 6.
        if (row.gameType < 0 || row.gameType > 3) continue;
        auto* panel = new wxPanel(mList, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxBORDER_SIMPLE);
        panel->SetBackgroundColour(dark);
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* texts = new wxBoxSizer(wxVERTICAL);
        auto add = [&](const wxString& text, const wxFont& font, const wxColour& colour) {
            auto* l = new wxStaticText(panel, wxID_ANY, text);
            l->SetFont(font);
            l->SetForegroundColour(colour);
            texts->Add(l, 0, wxALL, 3);
        };
        add(res.getText(gameNameKey(row.gameType)), big, wxColour(255, 255, 255));
        add(fromUtf8(row.description), small, wxColour(255, 35, 35));
        add(fromUtf8(mLobby->playersText(row)), small, wxColour(255, 255, 0));
        line->Add(texts, 1, wxEXPAND);
        // The first four rows create a table and the later ones join one; onButton makes the same
        // split with r <= 3, so both must change together.
        line->Add(new wxButton(panel, firstRowId + r, res.getText(r < 4 ? "CREATE" : "JOIN")), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, 3);
        panel->SetSizer(line);
        rows->Add(panel, 0, wxEXPAND);
        auto* rule = new wxPanel(mList, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
        rule->SetBackgroundColour(*wxWHITE);
        rows->Add(rule, 0, wxEXPAND);
    }
    // Recomputes the scrollable area from the new rows; without it the scroll range would be that
    // of the old list.
    mList->FitInside();
    mList->Layout();
}

// Clearing first keeps people from an earlier table out. After joining, all four seats are stored;
// a host with only seat 2 remote stores seats 0 and 2.
void OnlineDialog::storeSeats() {
    JassResources& res = JassResources::getInstance();
    res.clearOnlinePlayers();
    for (int s = 0; s < 4; ++s) {
        const OnlineSeat& seat = mLobby->seat(s);
        // A hosted seat counts as remote only when a requester was placed on it.
        if (mLobby->creating && s > 0 && !seat.remote) continue;
        res.setOnlinePlayer(s, fromUtf8(seat.name), fromUtf8(seat.userKey), seat.portrait);
    }
}

void OnlineDialog::onButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == wxID_CANCEL) {
        EndModal(wxID_CANCEL);
        return;
    }
    const int r = id - firstRowId;
    // Buttons that belong to no current row are ignored.
    if (r < 0 || r >= static_cast<int>(mLobby->rows().size())) return;
    mTimer.Stop();
    // The flag is set and the window disabled before the flow starts, because the flow yields: a
    // timer event could otherwise refresh the list under it, or a second click start another flow.
    mFlowRunning = true;
    Disable();
    const bool ok = r <= 3 ? mLobby->createTable(r) : mLobby->joinTable(r);
    Enable();
    mFlowRunning = false;
    if (ok) storeSeats();
    // A failed or abandoned flow closes the lobby as well, with the cancel result.
    EndModal(ok ? wxID_OK : wxID_CANCEL);
}

void OnlineDialog::onShow(wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) {
        // The first listing runs at once, so the user need not wait a full interval of three
        // seconds for it.
        refreshTables();
        mTimer.Start(refreshInterval_ms);
    } else {
        mTimer.Stop();
    }
}

void OnlineDialog::onTimer(wxTimerEvent&) {
    if (IsShown() && !mFlowRunning) refreshTables();
}

std::string OnlineDialog::text(const std::string& key) {
    return JassResources::getInstance().getText(key).utf8_string();
}

void OnlineDialog::notice(const std::string& key, const std::string& arg) {
    JassResources& res = JassResources::getInstance();
    wxString message = res.getText(key);
    // A rejection's reason is free text and goes on a line of its own. For other keys the argument
    // fills the placeholder in the translated text, and without an argument the text is shown
    // unchanged.
    if (key == "REJECTED")
        message += "\n" + fromUtf8(arg);
    else if (!arg.empty())
        message = wxString::Format(message, fromUtf8(arg));
    // Just this notice gets the error caption and the lobby as its parent; the others open without
    // a parent.
    const bool inLobby = key == "JOINING_NOT_POSSIBLE";
    wxMessageBox(message, inLobby ? res.getText("ERROR") : wxString("Message"),
                 wxOK | wxCENTRE, inLobby ? this : nullptr);
}

bool OnlineDialog::askIdle(const std::string& name) {
    JassResources& res = JassResources::getInstance();
    return wxMessageBox(wxString::Format(res.getText("PLAYER_IDLE"), fromUtf8(name)),
                        res.getText("ONLINE_GAME"), wxYES_NO) == wxYES;
}

std::string OnlineDialog::askJoinMessage() {
    JassResources& res = JassResources::getInstance();
    wxTextEntryDialog dialog(this, res.getText("MESSAGE"), res.getText("JOIN"),
                             res.getText("JOIN_QUESTION"), wxOK);
    // The result is not looked at, as OK is the one button offered.
    dialog.ShowModal();
    return dialog.GetValue().utf8_string();
}

int OnlineDialog::placeRequester(const std::string& name, const std::string& portrait,
                                 const std::string& message, const bool freeSeats[4],
                                 std::string& reason) {
    wxString text = fromUtf8(message);
    PlayerRequestDialog dialog(this, fromUtf8(name), portrait, text, freeSeats);
    const int result = dialog.ShowModal();
    // Results 1 to 3 are the seat given to the requester. Any other result, such as a closed
    // window, counts as a refusal: 0 is returned and reason is filled in, which is left untouched
    // otherwise.
    if (result >= 1 && result <= 3) return result;
    reason = text.utf8_string(); // the reason input, pre-filled with the standard reason
    return 0;
}

void OnlineDialog::openWait(const std::string& title, const std::string& line1,
                            const std::string& line2, const std::string& line3,
                            const std::vector<std::string>& choices) {
    // At most one wait window exists at a time; an earlier one is put away first, or its pointer
    // would be lost.
    closeWait();
    std::vector<wxString> labels;
    for (const auto& c : choices) labels.push_back(fromUtf8(c));
    mWait = new OnlineWaitDialog(this, fromUtf8(title), fromUtf8(line1), fromUtf8(line2),
                                 fromUtf8(line3), labels);
    // Shown modeless, so the call returns at once and the flow goes on, asking for the user's
    // choice through waitChoice.
    mWait->Show();
}

void OnlineDialog::setWaitTexts(const std::string& line1, const std::string& line2,
                                const std::string& line3) {
    if (mWait) mWait->setTexts(fromUtf8(line1), fromUtf8(line2), fromUtf8(line3));
}

void OnlineDialog::appendWaitChat(const std::string& name, const std::string& text) {
    if (mWait) mWait->appendChat(fromUtf8(name), fromUtf8(text));
}

// Hands out one line per call, so the caller repeats it until false. On false the line is left
// unchanged.
bool OnlineDialog::nextPendingChat(std::string& line) {
    if (!mWait || !mWait->hasPendingChat()) return false;
    line = mWait->nextPendingChat();
    return true;
}

// Without a wait window the answer is -1.
int OnlineDialog::waitChoice() { return mWait ? mWait->chosen : -1; }

void OnlineDialog::closeWait() {
    if (!mWait) return;
    // Destroying a top-level window is put off until pending events are handled, so hiding makes
    // it vanish at once. The cleared pointer turns later calls for texts, chat or choice into
    // no-ops.
    mWait->Hide();
    mWait->Destroy();
    mWait = nullptr;
}

void OnlineDialog::processEvents() {
    // Every window is painted; none takes input meanwhile.
    wxSafeYield(nullptr, true);
}

void OnlineDialog::waitRound(int pause_ms) {
    // Only the wait window takes input meanwhile.
    wxSafeYield(mWait, true);
    // The sleep blocks this thread, so a click on the wait window may wait up to pause_ms until
    // the next round handles it.
    wxMilliSleep(pause_ms);
}
