#pragma once
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

#include "CommonGame.h"
#include "JassCanvasClient.h"
#include "JassGLRenderer.h"
#include "JassRenderResources.h"
#include "SavedGame.h"

class JassGLCanvas;
class OpenDialog;
class ChatDialog;

// The main window: the table canvas, the game controller and the 10 ms tick.
class MainFrame : public wxFrame {
public:
    static constexpr int tickTimerId = 106;

    MainFrame();
    ~MainFrame() override;

    // After Show(): GL context, renderer and the start scene. False without a context.
    bool initTable();
    void buildIdleScene();
    void buildGameScene(int gameType);
    // Starts a game of the type (0..3); the user's seat comes from the controller's seat factory.
    void newGame(int gameType);
    void backToOwnGame();
    // Writes the game and lists it in the browser; a failure is reported.
    bool saveGame();
    // The browser modally, then the chosen game loaded; "Cannot read file" on failure.
    void openGame();
    // The comment editor with a preset text; choice 0 comments the shown trick,
    // choice 1 becomes the game's comment in the browser.
    void editComment(const wxString& preset);
    OpenDialog* openDialog() { return mOpenDialog; }
    ChatDialog* chatDialog() { return mChatDialog; }

    CommonGame& game() { return mGame; }
    JassGLRenderer& renderer() { return mRenderer; }
    JassGLCanvas* canvas() { return mCanvas; }
    bool inGame() const { return mGame.mGameType != gtNone; }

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
    void gameStep();
    // Saved games: created at start-up, the save path maker, the autosave of shown tricks.
    void initSavedGames();
    void autoSave();
    void reportSaveError();
    void startTick();

    JassRenderResources mFiles;
    JassGLRenderer mRenderer;
    JassGLCanvas* mCanvas = nullptr;
    CommonGame mGame;
    IdleInput mIdleInput{*this};
    wxTimer mTimer;
    bool mFirstFrameDone = false;
    int mSeed = 1;
    OpenDialog* mOpenDialog = nullptr;
    ChatDialog* mChatDialog = nullptr;
    wxString mGameComment;
    ShownTrickWatch mShownTricks;
    std::string mSaveErrorShownFor;
};
