/*
 * Shows stored games in a window of its own, with a separate GL canvas and renderer and one
 * exchangeable view for the kind of game. The GL side can only be set up once the window is shown,
 * so until mReady is set, the card set, render mode, portraits, scene and game are merely stored,
 * and initialise applies them. After that the same setters act at once, making this window's
 * context current before they use the renderer. The game on display is a private copy, which the
 * view points at.
 */
#include "GameViewer.h"

#include "DiffInterface.h"
#include "Game.h"
#include "JassGLCanvas.h"
#include "JassGLRenderer.h"
#include "JassResources.h"
#include "MoInterface.h"
#include "SchieberInterface.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace {

JassResources& res() { return JassResources::getInstance(); }

}  // namespace

// Kinds 0 and 2 share one view class. Any other number outside 0 to 3, such as 4, gives null,
// which setInterface accepts as having no view.
std::unique_ptr<JassInterface> createViewerInterface(int gameType) {
    // Schieber 0, Differenzler 1, Coiffeur 2, Molotow 3.
    switch (gameType) {
        case 0:
        case 2: {
            auto view = std::make_unique<SchieberInterface>();
            view->setTable(nullptr, 0);
            return view;
        }
        case 1: {
            auto view = std::make_unique<DiffInterface>();
            view->setTable(nullptr, 0);
            return view;
        }
        case 3: {
            auto view = std::make_unique<MoInterface>();
            view->setTable(nullptr, 0);
            return view;
        }
        default: return nullptr;
    }
}

// The hook sees a key before the focused child window does, so navigation works wherever the focus
// is.
wxBEGIN_EVENT_TABLE(GameViewer, wxFrame)
    EVT_CHAR_HOOK(GameViewer::onCharHook)
    EVT_CLOSE(GameViewer::onClose)
wxEND_EVENT_TABLE()

GameViewer::GameViewer(wxWindow* mainWindow, const wxString& title, std::function<void(int)> navigate)
    : wxFrame(mainWindow, wxID_ANY, title, wxPoint(res().mGameWindowLeft, res().mGameWindowTop),
              wxSize(res().mGameWindowWidth, res().mGameWindowHeight),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      mNavigate(std::move(navigate)),
      mRenderer(std::make_unique<JassGLRenderer>()),
      mCardSet(res().mCardType) {
    // The parent is only a wxWindow by type; if it is no top-level window, or null, the icons are
    // left out.
    if (auto* frame = dynamic_cast<wxTopLevelWindow*>(mainWindow)) SetIcons(frame->GetIcons());
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "MainPanel");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    mCanvas = new JassGLCanvas(panel, wxSize(res().mGameWindowWidth, res().mGameWindowHeight));
    sizer->Add(mCanvas, 1, wxEXPAND | wxALL, 3);
    panel->SetSizer(sizer);
    mCanvas->createContext();
}

// The canvas lets go of the view before the view is destroyed, and the context is made current
// first if the renderer was set up. The window's place and size go back to the resources, where
// the constructor of the next viewer reads them.
GameViewer::~GameViewer() {
    if (mCanvas != nullptr) mCanvas->setInterface(nullptr);
    if (mReady) mCanvas->setCurrent();
    mInterface.reset();
    const wxRect rect = GetRect();
    res().mGameWindowLeft = rect.x;
    res().mGameWindowTop = rect.y;
    res().mGameWindowWidth = rect.width;
    res().mGameWindowHeight = rect.height;
}

bool GameViewer::Show(bool show) {
    // The frame must be shown first, because GTK makes a GL context current only on a shown
    // window. If initialise fails, mReady stays false and the next Show tries again; the return
    // value does not tell of it.
    const bool changed = wxFrame::Show(show);
    if (show && !mReady) initialise();
    return changed;
}

bool GameViewer::initialise() {
    // Up to 300 tries with 5 ms between them, about 1.5 seconds plus the time spent on events.
    // wxYield lets the pending window events through, without which the window might not appear
    // while this loop runs.
    for (int i = 0; i < 300 && !mCanvas->setCurrent(); ++i) {
        wxYield();
        wxMilliSleep(5);
    }
    if (!mCanvas->setCurrent()) return false;
    const wxSize size = mCanvas->physicalSize();
    if (!mCanvas->init(mRenderer.get(), size.x, size.y)) return false;
    mRenderer->init(4, 9, mCardSet, res().mLanguage, true);
    mRenderer->setMyPlayer(0);
    mRenderer->setBoardScale(3.0f);
    mRenderer->setRenderMode(mViewMode, mShadows);
    // Must come before the calls below, which do nothing on the renderer while it is false.
    mReady = true;
    if (mHavePortraits) setPortraits(mPortraits);
    attachView();
    applyScene();
    // Passes the viewer its own stored copy. showGame clones it before replacing it, so the
    // argument stays valid throughout the call.
    if (mShownGame) showGame(mShownGame.get(), mShownPosition);
    return true;
}

// Needs both the renderer and a view, and either can come first, so initialise and setInterface
// both call it.
void GameViewer::attachView() {
    if (!mReady || !mInterface) return;
    mInterface->setRenderer(mRenderer.get());
    mInterface->mDarkenIllegal = mDarken;
    mCanvas->setInterface(mInterface->canvasClient());
}

void GameViewer::applyScene() {
    // A scene of -1 stands for the cleared table and 0 or more for a game kind; a lower value
    // changes nothing.
    if (mScene == -1)
        resetScene();
    else if (mScene >= 0)
        setupGameKind(mScene);
}

// Takes ownership of the view; null leaves the window without one.
void GameViewer::setInterface(std::unique_ptr<JassInterface> view) {
    // The canvas takes the new view before the old one goes.
    std::unique_ptr<JassInterface> old = std::move(mInterface);
    mInterface = std::move(view);
    if (mInterface) {
        mInterface->mMainFrame = nullptr;
        mInterface->mDarkenIllegal = mDarken;
    }
    if (mReady) {
        // Also covers a null view, for which attachView returns without touching the canvas.
        mCanvas->setInterface(mInterface ? mInterface->canvasClient() : nullptr);
        attachView();
        // The old view is destroyed just below, with this window's context current.
        mCanvas->setCurrent();
    }
    old.reset();
    // The record shown belonged to the old view's game.
    mShownGame.reset();
}

void GameViewer::newView(int gameType) { setInterface(createViewerInterface(gameType)); }

void GameViewer::showGame(const Game* game, const GamePosition& position) {
    if (game == nullptr || !mInterface) return;
    // The caller may change or delete its game afterwards. Before the window is ready the copy is
    // only kept, and initialise shows it later.
    std::unique_ptr<Game> copy = game->clone();
    mShownPosition = position;
    if (mReady && mInterface) {
        mCanvas->resetIdle();
        mCanvas->setCurrent();
        mInterface->showGamePosition(true, copy.get(), position, wxString());
    }
    // The view now points at the new copy; the old one may go.
    mShownGame = std::move(copy);
}

void GameViewer::setPlayMode(bool serious) {
    // Not stored, unlike the darkening below: a view set later needs this call again. The same
    // holds for the animation speed.
    if (mInterface) mInterface->setPlayMode(serious, true);
}

void GameViewer::setDarkenIllegalCards(bool darken) {
    mDarken = darken;
    if (mInterface) mInterface->mDarkenIllegal = darken;
}

void GameViewer::setAnimationSpeed(float step) {
    if (mInterface) mInterface->setAnimationSpeed(step);
}

void GameViewer::setCardSet(int cardSet) {
    // Kept even when the renderer is not ready, since initialise hands it to the renderer's init.
    mCardSet = cardSet;
    if (!mReady) return;
    mCanvas->setCurrent();
    mRenderer->setCardSet(cardSet);
}

void GameViewer::setViewMode(int mode, bool shadows) {
    mViewMode = mode;
    mShadows = shadows;
    if (!mReady) return;
    mCanvas->setCurrent();
    mRenderer->setRenderMode(mode, shadows);
}

void GameViewer::setPortraits(const wxImage pictures[4]) {
    // The renderer is given the addresses of these members and not of the caller's array, which
    // need not outlive the call. The array must hold four pictures.
    for (int i = 0; i < 4; ++i) mPortraits[i] = pictures[i];
    mHavePortraits = true;
    if (!mReady) return;
    mCanvas->setCurrent();
    mRenderer->setPlayerPictures(&mPortraits[0], &mPortraits[1], &mPortraits[2], &mPortraits[3]);
}

bool GameViewer::idleTick() { return mCanvas != nullptr && mCanvas->idleTick(); }

void GameViewer::animate() {
    // A hidden viewer is not drawn, though it keeps its view and game.
    if (mReady && IsShown()) mCanvas->render();
}

void GameViewer::resetView() {
    if (!mReady) return;
    mCanvas->setCurrent();
    if (mInterface) mInterface->initScene();
}

void GameViewer::resetScene() {
    // Recorded before the test, so that a call made too early is carried out by applyScene.
    mScene = -1;
    if (!mReady) return;
    // The view sets up its scene first, so that the hiding of portraits and board below has the
    // last word.
    resetView();
    for (int i = 0; i < 4; ++i) {
        mRenderer->setObjectPosition({jrPlayerPicture, i}, {jrPosPlayerPicture, i});
        mRenderer->setState({jrPlayerPicture, i}, jrHidden, 0);
    }
    mRenderer->setState({jrBoard, 0}, jrHidden, 0);
    mRenderer->setObjectPosition({jrBoard, 0}, {jrPosBoard});
}

// The counterpart of resetScene: it brings portraits and board back and tells the renderer the
// game kind, but does not have the view set up its scene again.
void GameViewer::setupGameKind(int gameType) {
    mScene = gameType;
    if (!mReady) return;
    mCanvas->setCurrent();
    for (int i = 0; i < 4; ++i)
        mRenderer->moveObject({jrPlayerPicture, i}, jrShown, 0, 1.0f, {jrPosPlayerPicture, i});
    mRenderer->setState({jrBoard, 0}, jrActive, 0);
    mRenderer->setObjectPosition({jrBoard, 0}, {jrPosBoard});
    mRenderer->setGameType(gameType);
}

void GameViewer::onCharHook(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    // Any modifier, Shift included, passes the key on to the normal handling. Plain keys are not
    // skipped, so they end here.
    if (event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    if (code == WXK_F2 || code == WXK_F3) {
        // The viewer's own renderer only; neither the main window nor the setting.
        mViewMode = code == WXK_F2 ? 0 : 1;
        if (mReady) {
            mCanvas->setCurrent();
            mRenderer->setRenderMode(mViewMode, res().mShadows);
        }
        return;
    }
    int step = 0;
    if (code == WXK_END) step = 3;
    if (code == WXK_HOME) step = -3;
    if (code == WXK_LEFT) step = -1;
    if (code == WXK_RIGHT) step = 1;
    // The step goes to the owner's callback as it is, for example -1 for the left arrow. The view
    // below gets the same key as well.
    if (step != 0 && mNavigate) mNavigate(step);
    // The canvas only hears keys while focused: the view gets them here.
    if (mCanvas != nullptr) mCanvas->resetIdle();
    if (mInterface) mInterface->onKey(code);
}

void GameViewer::onClose(wxCloseEvent& event) {
    // An ordinary close only hides the window, so the renderer, view and game survive and the next
    // Show need not run initialise again. A forced close cannot be vetoed and destroys the window,
    // which also saves its place and size.
    if (event.CanVeto()) {
        Hide();
        event.Veto();
    } else {
        Destroy();
    }
}
