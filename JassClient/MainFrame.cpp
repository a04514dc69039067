#include "MainFrame.h"

#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <ctime>

#include "GLView.h"
#include "GameViewer.h"
#include "JassGLCanvas.h"
#include "JassResources.h"
#include "PreferencesDialog.h"
#include "RatingWindow.h"
#include "SoundPlayer.h"
#include "TextProvider.h"

namespace {

constexpr int menuSymbols[] = {12, 1, 4, 3, 9, 5};

wxIconBundle appIcons() {
    wxIconBundle icons;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        auto bytes = JassResources::getInstance().open2d(wxString::Format("appicon%d.png", size));
        if (!bytes) continue;
        wxMemoryInputStream in(bytes->GetData(), bytes->GetDataLen());
        wxImage image(in, wxBITMAP_TYPE_PNG);
        if (!image.IsOk()) continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    return icons;
}

} // namespace

MainFrame::MainFrame()
    : wxFrame(nullptr, wxID_ANY, "Jass", wxDefaultPosition, wxSize(1024, 768)),
      mTimer(this, tickTimerId) {
    RenderResources::setInstance(&mFiles);
    ensureImageHandlers();
    SetIcons(appIcons());
    SetClientSize(1024, 768);
    mCanvas = new JassGLCanvas(this, GetClientSize());
    // Hidden until asked for; the viewer starts its canvas at its first show.
    mViewer = new GameViewer(this, "Game Viewer", nullptr);
    mPreferences = new PreferencesDialog(this);
    mRatingWindow = new RatingWindow(this, "Game Rating");
    runPreferences = [](PreferencesDialog& dialog) { return dialog.ShowModal(); };
    wxAcceleratorEntry quit(wxACCEL_CTRL, 'Q', wxID_EXIT);
    SetAcceleratorTable(wxAcceleratorTable(1, &quit));
    Bind(wxEVT_TIMER, &MainFrame::onTimer, this, tickTimerId);
    Bind(wxEVT_CHAR_HOOK, &MainFrame::onCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onClose, this);
    Bind(wxEVT_MENU, &MainFrame::onQuit, this, wxID_EXIT);
    mSeed = static_cast<int>(std::time(nullptr) & 0x7fffffff);
}

MainFrame::~MainFrame() {
    mTimer.Stop();
    // The viewer and the rating window store their geometry before the settings are written.
    delete mViewer;
    mViewer = nullptr;
    delete mRatingWindow;
    mRatingWindow = nullptr;
    delete mPreferences;
    mPreferences = nullptr;
    if (mCanvas != nullptr) mCanvas->setInterface(nullptr);
    mGame.reset();
    RenderResources::setInstance(nullptr);
    SoundPlayer::getInstance().shutdown();
}

bool MainFrame::initTable() {
    mCanvas->createContext();
    for (int i = 0; i < 500 && !mCanvas->setCurrent(); ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    if (!mCanvas->setCurrent()) return false;
    installGLTextures();
    const wxSize size = mCanvas->physicalSize();
    mCanvas->init(&mRenderer, size.x, size.y);
    mRenderer.init(4, 9, 0, 0, false);
    mRenderer.setMyPlayer(0);
    mCanvas->setInterface(&mIdleInput);
    setLanguage(JassResources::getInstance().mLanguage);
    updatePlayerPictures();
    buildIdleScene();
    return true;
}

void MainFrame::buildIdleScene() {
    mCanvas->setCurrent();
    for (int i = 0; i < numGameTypes; i++) {
        mRenderer.placeObject({jrGameChoice, i}, jrActive, 0.3f * i, 2.0f, {jrPosCentrePoint},
                              {jrPosGameChoice, 0, i});
        mRenderer.setState({jrGameLogo, i}, jrHidden, 0);
    }
    mRenderer.placeObject({jrLogo, 0}, jrShown, 0, 2.0f, {jrPosLogo, 0, 0}, {jrPosLogo, 0, 1});
    for (int symbol : menuSymbols) {
        mRenderer.setObjectPosition({jrSymbol, symbol}, {jrPosMenu, 0, symbol});
        mRenderer.setState({jrSymbol, symbol}, jrActive, 0);
    }
    for (int card = 0; card < 36; card++) mRenderer.setState({jrCard, card}, jrHidden, 0);
    for (int seat = 0; seat < 4; seat++) {
        mRenderer.setObjectPosition({jrPlayerPicture, seat}, {jrPosPlayerPicture, seat});
        mRenderer.setState({jrPlayerPicture, seat}, jrHidden, 0);
    }
    mRenderer.setRenderMode(0, JassResources::getInstance().mShadows);
    startTick();
    if (mViewer) mViewer->resetScene();
}

void MainFrame::buildGameScene(int gameType) {
    mCanvas->setCurrent();
    for (int i = 0; i <= numGameTypes; i++) {
        if (i == gameType)
            mRenderer.placeObject({jrGameLogo, gameType}, jrShown, 0.1f * gameType, 1.5f,
                                  {jrPosGameChoice, 0, gameType}, {jrPosGameChoice, 1, 0});
        if (i < numGameTypes)
            mRenderer.moveObject({jrGameChoice, i}, jrHidden, 0.1f * i, 1.5f, {jrPosCentrePoint});
    }
    mRenderer.placeObject({jrLogo, 0}, jrHidden, 0, 2.0f, {jrPosLogo, 0, 1}, {jrPosLogo, 0, 0});
    const JassResources& res = JassResources::getInstance();
    mRenderer.setRenderMode(res.mRenderMode, res.mShadows);
    if (mViewer) mViewer->setupGameKind(gameType);
}

void MainFrame::newGame(int gameType) {
    if (gameType < 0 || gameType >= numGameTypes) return;
    if (mViewer) {
        mViewer->newView(gameType);
        mViewer->resetView();
    }
    buildGameScene(gameType);
    // The table views install the seat factory; without one the table stays empty.
    if (!mGame.hasSeatFactory()) return;
    mGame.startInteractiveGame(gameType, mSeed++, 0);
}

void MainFrame::backToOwnGame() {
    if (!inGame()) return;
    saveGame();
    mGame.reset();
    mCanvas->setInterface(&mIdleInput);
    buildIdleScene();
}

void MainFrame::startTick() { mTimer.StartOnce(10); }

void MainFrame::onTimer(wxTimerEvent&) {
    gameStep();
    startTick();
}

void MainFrame::gameStep() {
    mGame.processMessages();
    if (!mCanvas->setCurrent()) return;
    const bool viewerShown = mViewer != nullptr && mViewer->IsShown();
    const bool viewerBusy = viewerShown && !mViewer->idleTick();
    if (mRenderer.isAnimating() || !mFirstFrameDone || !mCanvas->idleTick() || viewerBusy) {
        mCanvas->doRender();
        if (viewerShown) mViewer->animate();
        if (!mFirstFrameDone) {
            mFirstFrameDone = true;
            if (onFirstFrame) onFirstFrame();
        }
    }
}

void MainFrame::onCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) backToOwnGame();
    event.Skip();
}

void MainFrame::onClose(wxCloseEvent&) {
    mTimer.Stop();
    backToOwnGame();
    Destroy();
}

void MainFrame::onQuit(wxCommandEvent&) { Close(true); }

void MainFrame::IdleInput::onMouseDown(int x, int y, int) {
    mFrame.renderer().pick(x, y, mPressed);
}

void MainFrame::IdleInput::onMouseMove(int x, int y) { mFrame.renderer().mouseMove(x, y); }

void MainFrame::IdleInput::onMouseUp(int x, int y) {
    RenderObject released{};
    mFrame.renderer().pick(x, y, released);
    const RenderObject pressed = mPressed;
    mPressed = RenderObject{};
    // A click is press and release over the same object.
    if (pressed.type != jrGameChoice || released.type != pressed.type ||
        released.number != pressed.number)
        return;
    mFrame.CallAfter([frame = &mFrame, type = pressed.number] { frame->newGame(type); });
}

void MainFrame::showPreferences() {
    JassResources& res = JassResources::getInstance();
    mPreferences->loadControls();
    if (!runPreferences || runPreferences(*mPreferences) != wxID_OK) return;
    if (!mPreferences->storeControls()) return;
    mCanvas->setCurrent();
    mRenderer.setHandCurved(res.mHandCurved);
    // The idle table stays 2-D; a game takes the new mode at once.
    if (inGame()) mRenderer.setRenderMode(res.mRenderMode, res.mShadows);
    if (mViewer) mViewer->setCardSet(res.mCardType);
    mCanvas->setCurrent();
    mRenderer.setCardSet(res.mCardType);
    const float step = static_cast<float>(res.mAnimationSpeed) * 0.01f;
    mRenderer.setAnimationStep(step);
    if (mViewer) mViewer->setAnimationSpeed(step);
    setLanguage(res.mLanguage);
    updatePlayerPictures();
    // The computer seats follow the conventions at once; rules wait for the next game.
    mGame.mConventions = res.mConventions;
    mCanvas->setCurrent();
}

void MainFrame::setLanguage(int language) {
    if (mPreferences) mPreferences->updateTexts(language);
    mCanvas->setCurrent();
    mRenderer.setLanguage(language);
    if (mRatingWindow) {
        mRatingWindow->updateTexts(language);
        mRatingWindow->updateRatings();
    }
    if (mViewer) mViewer->SetTitle(TextProvider::getInstance().getText("GAME_VIEWER"));
}

void MainFrame::updatePlayerPictures() {
    JassResources& res = JassResources::getInstance();
    wxImage pictures[4];
    for (int seat = 0; seat < 4; ++seat) {
        const OnlinePlayer& online = res.getOnlinePlayer(seat);
        if (!online.name.empty() && online.portrait.IsOk())
            pictures[seat] = online.portrait;
        else if (seat == 0 && res.getOwnPicture().IsOk())
            pictures[seat] = res.getOwnPicture();
        else
            pictures[seat] = res.getProfileOfPerson(seat).image;
    }
    mCanvas->setCurrent();
    mRenderer.setPlayerPictures(&pictures[0], &pictures[1], &pictures[2], &pictures[3]);
    if (mViewer) {
        // The viewer's seat 0 is a computer player.
        pictures[0] = res.mComputerPortrait;
        mViewer->setPortraits(pictures);
    }
}

void MainFrame::toggleViewer() {
    if (!mViewer) return;
    const wxSize size = GetSize();
    mViewer->SetSize(static_cast<int>(size.x * 0.01), static_cast<int>(size.y * 0.03),
                     static_cast<int>(size.y * 0.6), static_cast<int>(size.y * 0.5));
    if (mViewer->IsShown()) {
        mViewer->Hide();
    } else {
        mViewer->Show();
    }
}

bool MainFrame::isViewerShown() { return mViewer != nullptr && mViewer->IsShown(); }

void MainFrame::toggleRatingWindow() {
    if (!mRatingWindow) return;
    mRatingWindow->Show(!mRatingWindow->IsShown());
}
