#pragma once
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

#include "CommonGame.h"
#include "GamePosition.h"
#include "JassCanvasClient.h"
#include "JassGLRenderer.h"
#include "JassRenderResources.h"
#include "SavedGame.h"
#include "TableViewHost.h"

class GameViewer;
class JassGLCanvas;
class JassInterface;
class PreferencesDialog;
class RatingWindow;
class TableSound;
class OpenDialog;
class ChatDialog;
class OnlineDialog;

// What the lobby settled: the table, the real game type, the own seat and
// whether the user hosts it (then remote flags the seats of other people).
struct OnlineTableChoice {
    int gameType = gtNone;
    int tableNr = -1;
    int seat = -1;
    bool hosting = false;
    bool remote[4] = {false, false, false, false};
    std::string names[4];
};

// The main window: the table canvas, the game controller, the user's table
// view and the 10 ms tick.
class MainFrame : public wxFrame, public TableViewHost {
public:
    static constexpr int tickTimerId = 106;

    MainFrame();
    ~MainFrame() override;

    // After Show(): GL context, renderer and the start scene. False without a context.
    bool initTable();
    void buildIdleScene();
    void buildGameScene(int gameType);

    // The commands. The table view's calls come through the TableViewHost
    // slots below, which run them after the view's own handler has returned.
    void startGame(int gameType);
    void startNextGame(int winner);
    void leaveGame();
    int chooseFirstDeal(int gameType, int seed);
    void loadRulesFromConfig();
    void updateRating(const Round& userRound, const Round& comparisonRound);
    void updatePlayerPictures();
    void setLanguage(int language);
    // One step of the game: a drawn frame, one referee step, rating and live end.
    void gameStep();
    // One tick: the idle rule, then a game step unless paused or idle.
    void tick();

    // TableViewHost.
    void nextGame(int winner) override;
    bool isViewerShown() override;
    void newGame(int gameType) override;
    void backToOwnGame() override;
    // Writes the game and lists it in the browser; a failure is reported.
    bool saveGame() override;
    void toggle3D() override;
    void closeWindow() override { CallAfter([this] { Close(false); }); }
    // Review and help; these run at once, inside the view's handler.
    void navigate(int step) override;
    void resumeFromPosition() override;
    void syncViewer() override;
    void showHelp() override;
    // The navigation step of a key code (arrows, Home/End, Page Up/Down), 0 for others.
    static int navigationKeyStep(int keyCode);
    const GamePosition& viewedPosition() const { return mViewedPosition; }
    // The idle table's menu symbols: close, settings, rating, open, help.
    void idleMenuCommand(int symbol);

    // The lobby; true when the user hosts or joined a table. Tests replace it.
    std::function<bool(OnlineTableChoice&)> runLobby;
    OnlineDialog* onlineDialog() { return mOnlineDialog; }
    // One line on the current rules of a game type, for the lobby.
    std::string rulesText(int gameType) const;

    // The browser modally, then the chosen game loaded; "Cannot read file" on failure.
    void openGame();
    // The comment editor with a preset text; choice 0 comments the viewed trick,
    // choice 1 becomes the game's comment in the browser.
    void editComment(const wxString& preset);
    OpenDialog* openDialog() { return mOpenDialog; }
    ChatDialog* chatDialog() { return mChatDialog; }
    bool ratingValid() const { return mRatingValid; }
    const wxString& gameComment() const { return mGameComment; }
    // Shows an error (a box captioned "Error" without parent); tests record it instead.
    std::function<void(const wxString&)> showError;
    // A message box over the main window: text, caption; tests record it instead.
    std::function<void(const wxString&, const wxString&)> showMessage;

    CommonGame& game() { return mGame; }
    JassGLRenderer& renderer() { return mRenderer; }
    JassGLCanvas* canvas() { return mCanvas; }
    JassInterface* view() { return mView; }
    const Game* comparisonGame() const { return mComparisonGame.get(); }
    bool inGame() const { return mGame.mGameType != gtNone; }
    bool paused() const { return mPaused; }
    // Rounds booked into the rating in the current game.
    int ratedRounds() const { return mRatedRounds; }

    // The side windows and their commands.
    void showPreferences();
    void toggleViewer();
    void toggleRatingWindow();
    GameViewer* viewer() { return mViewer; }
    RatingWindow* ratingWindow() { return mRatingWindow; }
    PreferencesDialog* preferences() { return mPreferences; }
    // Shows the preferences modally and returns the result (tests put a stand-in).
    std::function<int(PreferencesDialog&)> runPreferences;

    // The start-up switch: called once after the first drawn frame.
    std::function<void()> onFirstFrame;

private:
    // The idle table's input: the logos start games.
    class IdleInput : public JassCanvasClient {
    public:
        explicit IdleInput(MainFrame& frame) : mFrame(frame) {}
        void frameStep() override {}
        void onMouseDown(int x, int y, int button) override;
        void onMouseMove(int x, int y) override;
        void onMouseUp(int x, int y) override;
        void onKey(int) override {}

    private:
        MainFrame& mFrame;
        RenderObject mPressed{};
    };

    void onTimer(wxTimerEvent& event);
    void onCharHook(wxKeyEvent& event);
    void onClose(wxCloseEvent& event);
    void onQuit(wxCommandEvent& event);
    // Saved games: created at start-up, the save path maker, the autosave of shown tricks.
    void initSavedGames();
    void autoSave();
    void reportSaveError();
    void startTick();
    // The view of a new game: renderer, main window and switches.
    void setUpView(JassInterface& view);
    void bookShownRounds();
    void setRenderMode(int mode);
    void initOnline();
    // The lobby window as the program shows it; made anew for each visit.
    bool showLobby(OnlineTableChoice& choice);
    // A deleted joined table: the user is told, then back to the idle table.
    void onTableDeleted();

    JassRenderResources mFiles;
    std::unique_ptr<TableSound> mTableSound;
    JassGLRenderer mRenderer;
    JassGLCanvas* mCanvas = nullptr;
    GameViewer* mViewer = nullptr;
    PreferencesDialog* mPreferences = nullptr;
    RatingWindow* mRatingWindow = nullptr;
    CommonGame mGame;
    JassInterface* mView = nullptr;
    IdleInput mIdleInput{*this};
    wxTimer mTimer;
    bool mFirstFrameDone = false;
    bool mPaused = false;
    bool mRatingValid = false;
    int mBalancedDealsLeft = 1;
    int mRatedRounds = 0;
    std::unique_ptr<Game> mComparisonGame;
    GamePosition mLiveEnd;
    GamePosition mViewedPosition;
    wxImage mPictures[4];
    bool mRulesReported = false;
    OpenDialog* mOpenDialog = nullptr;
    ChatDialog* mChatDialog = nullptr;
    OnlineDialog* mOnlineDialog = nullptr;
    wxString mGameComment;
    ShownTrickWatch mShownTricks;
    std::string mSaveErrorShownFor;
};
