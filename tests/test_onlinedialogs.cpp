// The wait, request and lobby windows under a display, the lobby against the server program.
#include <wx/app.h>

namespace {
// The GUI application object must exist before the wx library starts.
const bool guiApplication = (wxApp::SetInstance(new wxApp), true);
} // namespace

#include "CommSettings.h"
#include "OnlineBots.h"
#include "OnlineDialog.h"
#include "OnlineDialogs.h"
#include "ResourceFixture.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Gives each test a small resource tree and initialised resources, plus helpers that press buttons
// and search windows without a user.
class OnlineWindows : public ResourceTest {
protected:
    void SetUp() override {
        // The base comes first. The files must be written before init() runs, and the later tests
        // compare labels with these texts.
        ResourceTest::SetUp();
        writeMinimalTree(rsrc);
        writeFile(rsrc / "texts/german.utf",
                  "APPLICATION_NAME=Jass\nREJECT_REASON=Leider schon voll\nCREATE=Eröffnen\n");
        ASSERT_TRUE(init());
        res().mIdentity.displayName = "Tester"; // the online name defaults to it
        // Image handlers are global to the process, so a second test must not add another.
        // wxWidgets takes over the pointer.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    }
    // Calls the handlers directly and returns when they are done. No button with that id has to
    // exist.
    static void click(wxWindow* window, int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    // GetChildren lists direct children alone, so the search recurses, each match before its own
    // descendants. The window passed in is not part of the result.
    template <class T> static std::vector<T*> childrenOf(wxWindow* w) {
        std::vector<T*> out;
        for (wxWindow* c : w->GetChildren()) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            auto more = childrenOf<T>(c);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
};

TEST_F(OnlineWindows, WaitWindowChoicesAndChat) {
    auto* none = new OnlineWaitDialog(nullptr, "wait", "a", "b", "c", {});
    EXPECT_TRUE(childrenOf<wxButton>(none).empty());
    EXPECT_EQ(none->chosen, -1);
    // Top-level windows are released with Destroy(), which lets wxWidgets delete them once pending
    // events are handled.
    none->Destroy();

    auto* wait = new OnlineWaitDialog(nullptr, "wait", "a", "b", "c", {"one", "two"});
    wait->Show();
    EXPECT_EQ(childrenOf<wxButton>(wait).size(), 2u);
    // Ids count up from firstChoiceId, so + 1 is "two" and sets chosen to 1. The window stays open
    // after a choice.
    click(wait, OnlineWaitDialog::firstChoiceId + 1);
    EXPECT_EQ(wait->chosen, 1);
    EXPECT_TRUE(wait->IsShown());
    // An id outside the choices leaves the earlier choice in place.
    click(wait, 999);
    EXPECT_EQ(wait->chosen, 1);
    auto* input = dynamic_cast<wxTextCtrl*>(wait->FindWindow(OnlineWaitDialog::chatInputId));
    ASSERT_TRUE(input);
    input->SetValue("hello");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, OnlineWaitDialog::chatInputId);
    wait->GetEventHandler()->ProcessEvent(enter);
    // Enter moves the line to the queue and clears the field. The queue hands lines out in the
    // order typed.
    EXPECT_TRUE(input->GetValue().empty());
    wait->GetEventHandler()->ProcessEvent(enter); // an empty line is queued too
    ASSERT_TRUE(wait->hasPendingChat());
    EXPECT_EQ(wait->nextPendingChat(), "hello");
    ASSERT_TRUE(wait->hasPendingChat());
    EXPECT_EQ(wait->nextPendingChat(), "");
    EXPECT_FALSE(wait->hasPendingChat());
    wait->Destroy();
}

TEST_F(OnlineWindows, RequestWindowOffersOnlyFreeSeatsAndRejectsWithTheStandardReason) {
    // Indexed by seat. Entry 0 has no button, since the loop below starts at seat 1.
    const bool free[4] = {false, true, false, true};
    wxString message = "may I";
    PlayerRequestDialog dialog(nullptr, "Guest", testPortrait, message, free);
    for (int s = 1; s < 4; ++s) {
        // The first button belongs to seat 1, so seat 3 has id firstSeatId + 2.
        wxWindow* place = dialog.FindWindow(PlayerRequestDialog::firstSeatId + s - 1);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->IsEnabled(), free[s]) << "seat " << s;
    }
    for (PortraitPanel* p : childrenOf<PortraitPanel>(&dialog))
        EXPECT_EQ(p->GetSize(), wxSize(portraitWidth, portraitHeight));
    // ShowModal blocks, so the click is queued beforehand and delivered by the modal loop.
    wxTheApp->CallAfter([&] { click(&dialog, PlayerRequestDialog::rejectId); });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The message goes in as the guest's text and comes out as the answer, here the standard
    // reason because nothing else was typed.
    EXPECT_EQ(message, wxString::FromUTF8("Leider schon voll"));
}

TEST_F(OnlineWindows, RequestWindowPlacesOnASeat) {
    const bool free[4] = {false, true, true, true};
    wxString message = "hi";
    // A portrait that cannot be decoded must not keep the window from working.
    PlayerRequestDialog dialog(nullptr, "Guest", "not a picture", message, free);
    wxTheApp->CallAfter([&] { click(&dialog, PlayerRequestDialog::firstSeatId + 1); });
    // A placement returns the seat number as the modal result: the second button gives 2, and the
    // message stays as it was.
    EXPECT_EQ(dialog.ShowModal(), 2);
    EXPECT_EQ(message, "hi");
}

TEST_F(OnlineWindows, LobbyListsTheCreateRowsFromTheServer) {
    ServerProcess server;
    CommSettings settings("127.0.0.1", server.port(), 2, 2, 5);
    OnlineDialog lobby(nullptr, settings, [](int t) { return "rules " + std::to_string(t); });
    lobby.updateTexts();
    lobby.Show();
    lobby.refreshTables();
    // Exactly the four ids from firstRowId on are create rows; rows for existing tables would come
    // after them.
    int create = 0;
    for (wxButton* b : childrenOf<wxButton>(&lobby))
        if (b->GetId() >= OnlineDialog::firstRowId && b->GetId() < OnlineDialog::firstRowId + 4) {
            ++create;
            EXPECT_EQ(b->GetLabel(), wxString::FromUTF8("Eröffnen"));
        }
    EXPECT_EQ(create, 4);
    EXPECT_FALSE(lobby.lobby().serverMissing());
    // The identity was made once: a name from the display name or the question, a hidden key.
    EXPECT_EQ(res().mIdentity.onlineUserName, "Tester");
    EXPECT_EQ(res().mIdentity.onlineUserKey.size(), 32u);
    lobby.Hide();
}

TEST_F(OnlineWindows, LobbyWithoutServerSaysSo) {
    int port = 0;
    {
        // The server runs just long enough to yield a port. When the block ends it is gone, so the
        // lobby then calls a port its server has left.
        ServerProcess gone;
        port = gone.port();
    }
    CommSettings settings("127.0.0.1", port, 1, 2, 5);
    OnlineDialog lobby(nullptr, settings, [](int) { return std::string(); });
    lobby.refreshTables();
    EXPECT_TRUE(lobby.lobby().serverMissing());
    bool said = false;
    // The notice must name the port that was tried.
    for (wxStaticText* t : childrenOf<wxStaticText>(&lobby))
        said |= t->GetLabel().Contains(wxString::Format(":%d", port));
    EXPECT_TRUE(said);
}

// A server that takes the connection and never answers: the lobby's call keeps
// the windows served until the socket time-out, then says the server is missing.
TEST_F(OnlineWindows, ASilentServerLeavesTheLobbyPaintedUntilTheDeadline) {
    // The socket listens but accept() is not called. The system completes the connection from the
    // backlog, so the lobby connects and then waits for an answer that does not come.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero, so the system picks a free one; getsockname then writes it back into
    // address.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    CommSettings settings("127.0.0.1", ntohs(address.sin_port), 1, 2, 5);
    OnlineDialog lobby(nullptr, settings, [](int) { return std::string(); });
    lobby.Show();
    // Works off the events from showing the lobby before the timing starts.
    for (int i = 0; i < 20; ++i) wxYield();
    // A window that needs painting while the call waits.
    auto* panel = new wxPanel(&lobby, wxID_ANY, wxDefaultPosition, wxSize(40, 40));
    std::chrono::steady_clock::time_point painted{};
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        // A paint handler has to create a wxPaintDC even when it draws nothing, or the area may
        // not count as repainted.
        wxPaintDC dc(panel);
        // Keeps the first paint time; the zero time point stands for "not yet painted".
        if (painted == std::chrono::steady_clock::time_point{}) painted = std::chrono::steady_clock::now();
    });
    const auto start = std::chrono::steady_clock::now();
    // Refresh marks the panel without painting it. The paint can arrive only if refreshTables lets
    // events through.
    panel->Refresh();
    lobby.refreshTables();
    const auto end = std::chrono::steady_clock::now();
    close(listener);
    EXPECT_TRUE(lobby.lobby().serverMissing());
    // The lower bound shows that the call really waited, the upper one that it gave up.
    EXPECT_GE(end - start, std::chrono::milliseconds(900));
    EXPECT_LT(end - start, std::chrono::seconds(10));
    // Must come first, since the zero time point would pass the next comparison.
    ASSERT_NE(painted, std::chrono::steady_clock::time_point{}) << "not painted during the wait";
    // For a call lasting 1000 ms, the paint has to fall within the first 500, not at the very end.
    EXPECT_LT(painted, end - std::chrono::milliseconds(500));
    lobby.Hide();
}

// The program's lobby hosts a table for a headless guest: the first request is
// rejected with the pre-filled reason, the second placed on seat 2, then the host
// starts the game from the wait window.
TEST_F(OnlineWindows, LobbyHostsAHeadlessGuest) {
    ServerProcess server;
    CommSettings settings("127.0.0.1", server.port(), 2, 2, 5, "127.0.0.1");
    OnlineDialog lobby(nullptr, settings, [](int t) { return "rules " + std::to_string(t); });
    lobby.lobby().queryInterval_ms = 50;

    CommSettings guestSettings("127.0.0.1", server.port(), 2, 2, 5, "127.0.0.2");
    ScriptedUser guestUser;
    LobbySetup setup;
    setup.user = {"Guest", "guest-key", 42};
    setup.ownPortrait = testPortrait;
    OnlineLobby guest(guestSettings, guestUser, setup);
    guest.queryInterval_ms = 50;
    guest.waitPause_ms = 5;
    std::atomic<bool> joined{false};
    std::atomic<bool> stop{false};
    // From here until join() the guest belongs to this thread. The main thread looks at the
    // atomics alone, and stop ends the tries early.
    std::thread guestThread([&] {
        for (int i = 0; i < 400 && !joined && !stop; ++i) {
            guest.refreshTables();
            // Rows 0 to 3 create tables, so tables to join begin at row 4.
            for (int r = 4; r < static_cast<int>(guest.rows().size()) && !joined; ++r)
                joined = guest.joinTable(r);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    int requests = 0;
    bool allFree = true;
    bool started = false;
    wxTimer driver;
    // Timer events also arrive inside nested modal loops, so this one handler can serve the
    // windows that the lobby opens while ShowModal blocks.
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows) {
            // Waits until the request is modal, because a click that ends the dialog needs its
            // loop to be running.
            if (auto* request = dynamic_cast<PlayerRequestDialog*>(w); request && request->IsModal()) {
                for (int s = 0; s < 3; ++s)
                    allFree &= request->FindWindow(PlayerRequestDialog::firstSeatId + s)->IsEnabled();
                // The first request is rejected, the second goes to the button after firstSeatId,
                // which is seat 2. The guest therefore has to ask again after the refusal.
                click(request, ++requests == 1 ? PlayerRequestDialog::rejectId
                                               : PlayerRequestDialog::firstSeatId + 1);
                // The click may close windows, so the list is not walked any further.
                return;
            }
            auto* wait = dynamic_cast<OnlineWaitDialog*>(w);
            // The second choice serves as the sign that the game can be started.
            if (wait && wait->IsShown() && wait->FindWindow(OnlineWaitDialog::firstChoiceId + 1)) {
                started = true;
                click(wait, OnlineWaitDialog::firstChoiceId + 1); // START_GAME
                return;
            }
        }
    });
    driver.Start(30);
    // Queued so that the first create row is pressed once the lobby's own modal loop runs.
    wxTheApp->CallAfter([&] { click(&lobby, OnlineDialog::firstRowId); });
    const int result = lobby.ShowModal();
    driver.Stop();
    // The guest sees the table complete and fetches the seats' pictures.
    for (int i = 0; i < 300 && !joined; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    // Joining comes before the checks, so guest.mySeat and the notices are read after the thread
    // has ended.
    guestThread.join();

    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(requests, 2);
    // All three seats were free at both requests, so the rejection did not use one up.
    EXPECT_TRUE(allFree);
    EXPECT_TRUE(started);
    EXPECT_TRUE(lobby.lobby().creating);
    EXPECT_EQ(lobby.lobby().mySeat, 0);
    EXPECT_TRUE(lobby.lobby().seat(2).remote);
    // The guest's name and picture must have reached the host's resources under its seat number.
    EXPECT_EQ(res().getOnlinePlayer(2).name, "Guest");
    EXPECT_TRUE(res().getOnlinePlayer(2).portrait.IsOk());
    EXPECT_TRUE(joined);
    EXPECT_EQ(guest.mySeat, 2);
    bool rejected = false;
    // The notices may hold other entries, so the rejection is looked for among all of them.
    for (const auto& n : guestUser.notices)
        rejected |= n.first == "REJECTED" && n.second == "Leider schon voll";
    EXPECT_TRUE(rejected);
}

} // namespace
