// The whole program in this process, its own HOME, driven by synthetic input
// through its own event loop: it hosts a table for three headless joiners and
// plays a short game with autoplay, and it joins a headless host's table.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommSettings.h"
#include "JassGLCanvas.h"
#include "JassInterface.h"
#include "JassResources.h"
#include "MainFrame.h"
#include "OnlineDialog.h"
#include "OnlineDialogs.h"
#include "ProgramStart.h"
#include "Round.h"
#include "SavedGame.h"
#include "ServerProcess.h"
#include "WindowShot.h"

namespace {

namespace fs = std::filesystem;

// A headless participant (the project's netbot) as a child process.
class Bot {
public:
    explicit Bot(std::vector<std::string> words) {
        words.insert(words.begin(), JASS_NETBOT_PATH);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        mPid = fork();
        if (mPid == 0) {
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Bot() {
        if (mPid > 0 && !mDone) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    // True once the bot ended by itself with status 0.
    bool endedWell() {
        if (!mDone && mPid > 0) {
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mDone = true;
                mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return mDone && mStatus == 0;
    }

private:
    pid_t mPid = -1;
    bool mDone = false;
    int mStatus = -1;
};

// Presses a button of a dialog as a click would: the event comes from the queue.
void press(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    if (button == nullptr || !button->IsEnabled()) return;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    wxPostEvent(button, click);
}

// A window point of the idle table that picks the object, found on a grid.
bool pointOf(MainFrame& frame, const RenderObject& object, int& x, int& y) {
    const wxSize size = frame.canvas()->physicalSize();
    for (int py = 4; py < size.y; py += 6)
        for (int px = 4; px < size.x; px += 6) {
            RenderObject hit;
            if (frame.renderer().pick(px, py, hit) && hit == object) {
                x = px + 6;
                y = py + 6;
                RenderObject inner;
                if (!frame.renderer().pick(x, y, inner) || !(inner == object)) {
                    x = px;
                    y = py;
                }
                return true;
            }
        }
    return false;
}

void mouse(JassGLCanvas& canvas, wxEventType type, int x, int y) {
    wxMouseEvent e(type);
    e.m_x = x;
    e.m_y = y;
    e.m_leftDown = type == wxEVT_LEFT_DOWN;
    e.SetEventObject(&canvas);
    canvas.GetEventHandler()->ProcessEvent(e);
}

void keyDown(JassGLCanvas& canvas, int code) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.SetEventObject(&canvas);
    canvas.GetEventHandler()->ProcessEvent(e);
}

std::vector<std::string> savedGames(const std::string& home) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(home, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".jss") files.push_back(it->path().string());
    return files;
}

// The script's steps run every 20 ms inside the program's own event loop,
// modal windows included; the loop ends when a step says so or at the deadline.
class Driver : public wxTimer {
public:
    std::function<bool()> step; // true: done
    bool finished = false;
    std::chrono::steady_clock::time_point deadline;

    void run(int seconds) {
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        Start(20);
        wxTheApp->MainLoop();
        Stop();
    }
    void Notify() override {
        if (finished) return;
        answerDialogs();
        if (step() || std::chrono::steady_clock::now() > deadline) {
            finished = true;
            wxTheApp->ExitMainLoop();
        }
    }

    // Takes a picture of the first window of each kind (name, window).
    std::function<void(const std::string&, wxTopLevelWindow*)> picture;
    // The lobby's row to press once it is listed, -1 none.
    int lobbyRow = -1;
    int requestsPlaced = 0;
    int joinMessages = 0;

private:
    // Each shown dialog is answered once.
    std::set<wxWindow*> mAnswered;
    std::set<std::string> mPictured;
    // When each shown dialog was first seen: it is answered once it stood a while.
    std::map<wxWindow*, std::chrono::steady_clock::time_point> mSeen;

    void take(const std::string& name, wxWindow* w) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(w);
        if (!picture || top == nullptr || !mPictured.insert(name).second) return;
        picture(name, top);
    }

    void answerDialogs() {
        std::set<wxWindow*> shown;
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown()) shown.insert(w);
        for (auto it = mAnswered.begin(); it != mAnswered.end();)
            it = shown.count(*it) ? std::next(it) : mAnswered.erase(it);
        for (auto it = mSeen.begin(); it != mSeen.end();)
            it = shown.count(it->first) ? std::next(it) : mSeen.erase(it);
        const auto now = std::chrono::steady_clock::now();
        for (wxWindow* w : shown) {
            if (mAnswered.count(w)) continue;
            if (!mSeen.count(w)) mSeen[w] = now;
            if (now - mSeen[w] < std::chrono::milliseconds(400)) continue;
            if (auto* lobby = dynamic_cast<OnlineDialog*>(w)) {
                if (lobbyRow >= 0 && lobby->IsEnabled() && lobby->FindWindow(OnlineDialog::firstRowId + lobbyRow)) {
                    take("lobby", w);
                    press(lobby, OnlineDialog::firstRowId + lobbyRow);
                    lobbyRow = -1;
                    mAnswered.insert(w);
                }
            } else if (auto* request = dynamic_cast<PlayerRequestDialog*>(w)) {
                // The first free seat.
                for (int s = 0; s < 3; ++s) {
                    wxWindow* b = request->FindWindow(PlayerRequestDialog::firstSeatId + s);
                    if (b != nullptr && b->IsEnabled()) {
                        take("request", w);
                        press(request, PlayerRequestDialog::firstSeatId + s);
                        ++requestsPlaced;
                        mAnswered.insert(w);
                        break;
                    }
                }
            } else if (dynamic_cast<OnlineWaitDialog*>(w) != nullptr) {
                take("wait", w);
            } else if (auto* entry = dynamic_cast<wxTextEntryDialog*>(w)) {
                if (entry->IsModal()) {
                    entry->EndModal(wxID_OK);
                    ++joinMessages;
                    mAnswered.insert(w);
                }
            }
        }
    }
};

class OnlineProgram : public testing::Test {
protected:
    // One server and one HOME for the suite: the program keeps its worker
    // and its settings store for the whole process.
    static void SetUpTestSuite() {
        server = new ServerProcess();
        home = testing::TempDir() + "jass_online_home_" + std::to_string(getpid());
        fs::remove_all(home);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        fs::remove_all(home);
    }

    void SetUp() override {
        static char name[] = "test_onlineprogram";
        ASSERT_TRUE(startProgram(home, name)) << "no display";
        // Log messages go to standard error, not into boxes nobody closes.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        JassResources& res = JassResources::getInstance();
        res.mRules.useWinPoints = 0;
        res.mRules.numRounds = 1;
        res.mIdentity.displayName = "Tester";
        JassInterface::noPauseDefault = false;
        frame = new MainFrame();
        frame->Show();
        ASSERT_TRUE(frame->initTable());
        frame->showMessage = [this](const wxString& text, const wxString&) { messages.push_back(text); };
        // The program's settings point at the test's server, polled every 5 ms.
        CommSettings& settings = CommSettings::get();
        settings.serverName = "127.0.0.1";
        settings.serverPort = server->port();
        settings.pollInterval_ms = 5;
        settings.socketTimeout_s = 2;
        settings.playerTimeout_s = 20;
    }
    void TearDown() override {
        if (frame != nullptr) frame->Destroy();
        for (int i = 0; i < 5; i++) wxYield();
    }

    std::string port() const { return std::to_string(server->port()); }
    // Clicks the fifth logo of the idle table: the online game.
    bool clickOnlineLogo() {
        for (int i = 0; i < 300 && frame->renderer().isAnimating(); i++) frame->gameStep();
        frame->gameStep();
        int x = 0, y = 0;
        if (!pointOf(*frame, {jrGameChoice, gtOnline}, x, y)) return false;
        mouse(*frame->canvas(), wxEVT_LEFT_DOWN, x, y);
        mouse(*frame->canvas(), wxEVT_LEFT_UP, x, y);
        return true;
    }
    // Pictures go to JASS_SHOT_DIR when it is set.
    static void shoot(const std::string& name, wxTopLevelWindow* window) {
        const char* dir = std::getenv("JASS_SHOT_DIR");
        if (dir != nullptr) saveWindowShot(window, std::string(dir) + "/" + name + ".png");
    }
    void shoot(const std::string& name) { shoot(name, frame); }

    static ServerProcess* server;
    static std::string home;
    MainFrame* frame = nullptr;
    std::vector<wxString> messages;
};

ServerProcess* OnlineProgram::server = nullptr;
std::string OnlineProgram::home;

TEST_F(OnlineProgram, HostsThreeJoinersThroughAGameWithAutoplayAndSavesIt) {
    std::vector<std::unique_ptr<Bot>> bots;
    for (int k = 2; k <= 4; ++k)
        bots.push_back(std::make_unique<Bot>(std::vector<std::string>{
            "--port", port(), "--address", "127.0.0." + std::to_string(k), "--name", "Bot" + std::to_string(k),
            "--poll", "5", "join"}));
    // A double click: the second click finds the lobby shown and does nothing.
    ASSERT_TRUE(clickOnlineLogo());
    ASSERT_TRUE(clickOnlineLogo());
    Driver driver;
    driver.picture = [](const std::string& name, wxTopLevelWindow* w) { shoot("host_" + name, w); };
    driver.lobbyRow = gtSchieber; // CREATE Schieber
    int phase = 0;
    int shotAtCards = 0;
    std::string firstGame;
    driver.step = [&] {
        JassInterface* view = frame->view();
        switch (phase) {
        case 0: // seated: autoplay on
            if (!frame->inGame() || view == nullptr) return false;
            EXPECT_TRUE(frame->game().isHosting());
            EXPECT_EQ(view->mOnlineRole, roleHost);
            keyDown(*frame->canvas(), WXK_F7);
            firstGame = frame->game().mSavePath;
            phase = 1;
            return false;
        case 1: // the first game played out: the host's next game has a new file
            if (view != nullptr && view->mShownGame != nullptr && shotAtCards == 0 &&
                view->mShownGame->getNumCardsPlayed() >= 14) {
                shotAtCards = view->mShownGame->getNumCardsPlayed();
                shoot("online_host");
            }
            if (frame->game().mSavePath == firstGame) return false;
            EXPECT_TRUE(frame->game().isHosting());
            frame->leaveGame();
            phase = 2;
            return false;
        default: // the joiners learn that the table is gone and end
            for (auto& b : bots)
                if (!b->endedWell()) return false;
            return true;
        }
    };
    driver.run(90);
    EXPECT_EQ(driver.requestsPlaced, 3);
    ASSERT_EQ(phase, 2) << server->log();
    EXPECT_FALSE(frame->inGame());
    for (auto& b : bots) EXPECT_TRUE(b->endedWell());
    SavedGameData data;
    std::string error;
    ASSERT_TRUE(loadGameFile(firstGame, data, error)) << error;
    ASSERT_TRUE(data.game);
    ASSERT_EQ(data.game->getNumRounds(), 1);
    // Every card of the round is in its tricks.
    const Round& round = data.game->getRound(0);
    int cards = 0;
    for (int t = 0; t < round.getNumTricks(); ++t)
        for (int c : round.getTrick(t).cards) cards += jsIsCard(c);
    EXPECT_EQ(cards, 36);
    EXPECT_TRUE(messages.empty());
}

TEST_F(OnlineProgram, JoinsAHeadlessHostsTableAndGoesBackWhenItCloses) {
    const size_t savedBefore = savedGames(home).size();
    Bot host({"--port", port(), "--address", "127.0.0.5", "--name", "HostBot", "--poll", "5", "--rounds", "1",
              "host", "0", "--guests", "1"});
    Driver driver;
    driver.picture = [](const std::string& name, wxTopLevelWindow* w) { shoot("guest_" + name, w); };
    int phase = 0;
    bool shot = false;
    int cardsSeen = 0;
    ASSERT_TRUE(clickOnlineLogo());
    driver.step = [&] {
        JassInterface* view = frame->view();
        switch (phase) {
        case 0: // the lobby lists the bot's table: JOIN it
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* lobby = dynamic_cast<OnlineDialog*>(w))
                    if (lobby->IsShown() && lobby->lobby().rows().size() > 4) {
                        driver.lobbyRow = 4;
                        phase = 1;
                    }
            return false;
        case 1: // seated: autoplay on
            if (!frame->inGame() || view == nullptr) return false;
            EXPECT_TRUE(frame->game().isJoined());
            EXPECT_EQ(view->mOnlineRole, roleGuest);
            keyDown(*frame->canvas(), WXK_F7);
            phase = 2;
            return false;
        default: // the game over, the host gone: back at the idle table
            if (view != nullptr && view->mShownGame != nullptr) {
                cardsSeen = std::max(cardsSeen, view->mShownGame->getNumCardsPlayed());
                if (!shot && cardsSeen >= 6) {
                    shot = true;
                    shoot("online_guest");
                }
            }
            return !frame->inGame() && !messages.empty();
        }
    };
    driver.run(90);
    EXPECT_EQ(driver.joinMessages, 1);
    ASSERT_GE(phase, 2) << server->log();
    EXPECT_EQ(cardsSeen, 36);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], JassResources::getInstance().getText("TABLE_DELETED"));
    EXPECT_FALSE(frame->inGame());
    EXPECT_TRUE(host.endedWell());
    // A joined game is never written.
    EXPECT_EQ(savedGames(home).size(), savedBefore);
}

} // namespace

