#pragma once

#include <wx/frame.h>
#include <wx/image.h>

#include <functional>
#include <memory>

#include "GamePosition.h"

class Game;
class JassGLCanvas;
class JassGLRenderer;
class JassInterface;

// The table view a viewer shows for a game type: seated at seat 0 without a table.
std::unique_ptr<JassInterface> createViewerInterface(int gameType);

// The comparison game beside the main window: its own canvas, GL context, renderer and table
// view. The canvas can only be made current once shown, so the canvas and renderer start at
// the first show; until then the setters keep their values.
class GameViewer : public wxFrame {
public:
    // navigate moves the main window's viewed position (+3 end, -3 start, -1, +1).
    GameViewer(wxWindow* mainWindow, const wxString& title, std::function<void(int step)> navigate);
    ~GameViewer() override;

    void setInterface(std::unique_ptr<JassInterface> view);
    // A new table view of the game type (createViewerInterface).
    void newView(int gameType);
    // Shows a copy of the record at the position; the viewer never points at a record it does not own.
    void showGame(const Game* game, const GamePosition& position);
    void setPlayMode(bool serious);
    void setDarkenIllegalCards(bool darken);
    void setAnimationSpeed(float step);
    void setCardSet(int cardSet);
    void setViewMode(int mode, bool shadows);
    void setPortraits(const wxImage pictures[4]);
    bool idleTick();
    void animate();
    void resetView();
    void resetScene();
    void setupGameKind(int gameType);

    bool Show(bool show = true) override;
    // Drawn by the main tick and by paint events only.
    void Update() override {}

    void onCharHook(wxKeyEvent& event);
    void onClose(wxCloseEvent& event);

    bool isReady() const { return mReady; }
    JassGLCanvas* canvas() { return mCanvas; }
    JassGLRenderer& renderer() { return *mRenderer; }
    JassInterface* view() { return mInterface.get(); }
    const Game* shownGame() const { return mShownGame.get(); }
    int viewMode() const { return mViewMode; }

private:
    // At the first show: context, renderer, and what the setters kept.
    bool initialise();
    void attachView();
    void applyScene();

    std::function<void(int)> mNavigate;
    JassGLCanvas* mCanvas = nullptr;
    std::unique_ptr<JassGLRenderer> mRenderer;
    std::unique_ptr<JassInterface> mInterface;
    std::unique_ptr<Game> mShownGame;
    GamePosition mShownPosition;
    bool mReady = false;

    // Kept for the first show and applied then.
    int mCardSet;
    int mViewMode = 0;
    bool mShadows = true;
    bool mDarken = true;
    wxImage mPortraits[4];
    bool mHavePortraits = false;
    // -1 the empty start table, 0..3 the game kind set up, -2 nothing yet.
    int mScene = -2;

    wxDECLARE_EVENT_TABLE();
};
