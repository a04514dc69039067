#include "MainFrame.h"

#include "OpenDialog.h"

#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <ctime>

#include "GLView.h"
#include "JassGLCanvas.h"
#include "JassResources.h"
#include "SoundPlayer.h"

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
    wxAcceleratorEntry quit(wxACCEL_CTRL, 'Q', wxID_EXIT);
    SetAcceleratorTable(wxAcceleratorTable(1, &quit));
    Bind(wxEVT_TIMER, &MainFrame::onTimer, this, tickTimerId);
    Bind(wxEVT_CHAR_HOOK, &MainFrame::onCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onClose, this);
    Bind(wxEVT_MENU, &MainFrame::onQuit, this, wxID_EXIT);
    mSeed = static_cast<int>(std::time(nullptr) & 0x7fffffff);
    initSavedGames();
}

MainFrame::~MainFrame() {
    mTimer.Stop();
    if (mOpenDialog != nullptr) mOpenDialog->saveComments();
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
    mRenderer.setRenderMode(0, true);
    startTick();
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
}

void MainFrame::newGame(int gameType) {
    if (gameType < 0 || gameType >= numGameTypes) return;
    buildGameScene(gameType);
    // The table views install the seat factory; without one the table stays empty.
    if (!mGame.hasSeatFactory()) return;
    mGame.clearComments();
    mGameComment.clear();
    mShownTricks.restart();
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
    autoSave();
    if (!mCanvas->setCurrent()) return;
    if (mRenderer.isAnimating() || !mFirstFrameDone || !mCanvas->idleTick()) {
        mCanvas->doRender();
        if (!mFirstFrameDone) {
            mFirstFrameDone = true;
            if (onFirstFrame) onFirstFrame();
        }
    }
}

void MainFrame::onCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) backToOwnGame();
    const int key = event.GetKeyCode();
    if (inGame() && key >= 'A' && key <= 'Z' && !event.ControlDown() && !event.AltDown() &&
        !event.MetaDown()) {
        const wxChar letter = event.ShiftDown() ? wxChar(key) : wxChar(key - 'A' + 'a');
        CallAfter([this, letter] { editComment(wxString(letter)); });
        return;
    }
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
