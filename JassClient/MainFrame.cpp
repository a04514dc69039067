/*
 * Runs the main window of the card game: it sets up the table, starts and ends local and online
 * games, and drives them from a timer. A tick exchanges network messages and, unless paused or
 * idle, calls gameStep, which draws, lets the game process its messages, saves and books finished
 * rounds. The seat factory set in the constructor fills mView while a game starts, and startGame
 * and leaveGame switch the canvas input along with it. initTable must obtain a current GL context
 * before scenes are built. Requests from the view are put off with CallAfter because they can
 * replace the view itself.
 */
#include "MainFrame.h"

#include "ChatDialog.h"
#include "OpenDialog.h"

#include <wx/display.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/time.h>

#include <cstdio>
#include <cstdlib>

#include "GLView.h"
#include "GameViewer.h"
#include "JassGLCanvas.h"
#include "JassInterface.h"
#include "JassResources.h"
#include "OnlineDialogs.h"
#include "PreferencesDialog.h"
#include "RatingWindow.h"
#include "Round.h"
#include "SchieberMessage.h"
#include "SoundPlayer.h"
#include "SoundPlayerSound.h"
#include "TableSeats.h"
#include "TextProvider.h"
#include "jsGame.h"

namespace {

constexpr int menuSymbols[] = {12, 1, 4, 3, 9, 5};

// Sizes whose file is absent or does not decode are left out, so the bundle may hold fewer icons
// or none.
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

// The mask keeps the low 31 bits of the millisecond clock, so the seed is not negative; the values
// repeat after about 24.8 days.
int clockSeed() { return static_cast<int>(wxGetLocalTimeMillis().GetValue() & 0x7fffffff); }

bool isRoundEnd(int type) {
    return type == notifyEndRound || type == notifyEndGame || type == notifyDiffEndRound ||
           type == notifyMoEndRound;
}

// The rule settings over the controller's current Schieber record.
jsRules schieberRulesOf(const RuleSettings& s, jsRules r) {
    // A stored win score counts only while its switch is on; otherwise the rules get 0.
    r.winPoints = s.useWinPoints != 0 ? s.winPoints : 0;
    r.numRounds = s.numRounds;
    r.velmora = s.velmora != 0;
    // The qualified calls run the init of the base part SuitRules. A mode other than 0, 1 or 2
    // keeps the suit rules that came in with r.
    switch (s.suitMode) {
    case 0:
        r.SuitRules::init(true);
        break;
    case 1:
        // The full set of suit rules comes first and the three lowest ranks are cleared after it,
        // so that init cannot overwrite the zeros.
        r.SuitRules::init(true);
        // No four sixes, sevens or eights.
        for (int rank = 0; rank < 3; rank++) r.valueOfSuitEquals[rank] = 0;
        break;
    case 2:
        r.SuitRules::init(false);
        break;
    default:
        break;
    }
    r.matchBonus = s.matchBonus;
    r.lastTrickBonus = s.lastBonus;
    for (int i = 0; i < numTrumpFactors; i++) r.trumpFactor[i] = s.trumpFactor[i];
    return r;
}

} // namespace

MainFrame::MainFrame()
    : wxFrame(nullptr, wxID_ANY, "Jass", wxDefaultPosition, wxSize(1024, 768)),
      mTimer(this, tickTimerId) {
    // This instance, like the table sound below, is a member of the frame registered by bare
    // pointer; the destructor has to unregister both.
    RenderResources::setInstance(&mFiles);
    // appIcons decodes PNG data, which wxImage can do only with a PNG handler registered.
    ensureImageHandlers();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    SetIcons(appIcons());
    const JassResources& res = JassResources::getInstance();
    wxPoint position(res.mWindowLeft, res.mWindowTop);
    // A stored place on a display that is gone.
    if (wxDisplay::GetFromPoint(position) == wxNOT_FOUND) position = wxPoint(10, 10);
    SetSize(position.x, position.y, res.mWindowWidth, res.mWindowHeight);
    mCanvas = new JassGLCanvas(this, GetClientSize());
    // Hidden until asked for; the viewer starts its canvas at its first show.
    mViewer = new GameViewer(this, "Game Viewer", [this](int step) { navigate(step); });
    mPreferences = new PreferencesDialog(this);
    mRatingWindow = new RatingWindow(this, "Game Rating");
    runPreferences = [](PreferencesDialog& dialog) { return dialog.ShowModal(); };
    mTableSound = std::make_unique<SoundPlayerSound>(SoundPlayer::getInstance());
    TableSound::setInstance(mTableSound.get());
    // Runs while mGame makes its seats. It sets mView as a side effect, which startGame relies on
    // when it uses mView right after starting the game. The view is given its renderer and frame
    // before the seat is handed over.
    mGame.setSeatFactory([this](int gameType, int* strikes) {
        MadeSeat made = makeTableSeat(gameType, strikes);
        mView = made.view;
        setUpView(*made.view);
        return std::move(made.seat);
    });
    // Ctrl+Q arrives as a wxID_EXIT menu event and so ends in onQuit, although the frame has no
    // menu entry for it here.
    wxAcceleratorEntry quit(wxACCEL_CTRL, 'Q', wxID_EXIT);
    SetAcceleratorTable(wxAcceleratorTable(1, &quit));
    Bind(wxEVT_TIMER, &MainFrame::onTimer, this, tickTimerId);
    Bind(wxEVT_CHAR_HOOK, &MainFrame::onCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onClose, this);
    Bind(wxEVT_MENU, &MainFrame::onQuit, this, wxID_EXIT);
    mLiveEnd.reset();
    mViewedPosition.reset();
    initSavedGames();
    initOnline();
}

MainFrame::~MainFrame() {
    // Leaving a game on close builds the idle scene, which starts the tick again, so the timer has
    // to be stopped here before the members it uses go away.
    mTimer.Stop();
    if (mOpenDialog != nullptr) mOpenDialog->saveComments();
    // The viewer and the rating window store their geometry before the settings are written.
    delete mViewer;
    mViewer = nullptr;
    delete mRatingWindow;
    mRatingWindow = nullptr;
    delete mPreferences;
    mPreferences = nullptr;
    JassResources& res = JassResources::getInstance();
    const wxRect place = GetRect();
    res.mWindowLeft = place.x;
    res.mWindowTop = place.y;
    res.mWindowWidth = place.width;
    res.mWindowHeight = place.height;
    res.save();
    // The canvas is a child window and is destroyed by the base class after this body and the
    // members. It must let go of the view and of mIdleInput before they disappear.
    if (mCanvas != nullptr) mCanvas->setInterface(nullptr);
    mView = nullptr;
    mGame.reset();
    mComparisonGame.reset();
    TableSound::setInstance(nullptr);
    RenderResources::setInstance(nullptr);
    SoundPlayer::getInstance().shutdown();
}

// Makes the GL context current and then loads textures, renderer and idle scene, all of which come
// after that step. Returns false when no context can be made current.
bool MainFrame::initTable() {
    mCanvas->createContext();
    // The window may not be realised yet, so events are let through between attempts. 500 waits of
    // 10 ms give it about five seconds.
    for (int i = 0; i < 500 && !mCanvas->setCurrent(); ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    if (!mCanvas->setCurrent()) return false;
    installGLTextures();
    const JassResources& res = JassResources::getInstance();
    const wxSize size = mCanvas->physicalSize();
    mCanvas->init(&mRenderer, size.x, size.y);
    mRenderer.init(4, 9, res.mCardType, res.mLanguage, false);
    mRenderer.setHandCurved(res.mHandCurved);
    mRenderer.setMyPlayer(0);
    mCanvas->setInterface(&mIdleInput);
    // The language passed is the stored one, so no texts are loaded; the call hands it on to the
    // dialogs, the renderer and the viewer title.
    setLanguage(res.mLanguage);
    updatePlayerPictures();
    buildIdleScene();
    mCanvas->SetFocus();
    return true;
}

// Used both at the start and after a game, so it also hides what a game may have left visible:
// logos, cards and player pictures.
void MainFrame::buildIdleScene() {
    mCanvas->setCurrent();
    // The four local games, then the online game.
    for (int i = 0; i <= gtOnline; i++) {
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
    // The idle table uses mode 0 whatever mode is stored; buildGameScene applies the stored one.
    mRenderer.setRenderMode(0, JassResources::getInstance().mShadows);
    startTick();
    if (mViewer) mViewer->resetScene();
}

void MainFrame::buildGameScene(int gameType) {
    mCanvas->setCurrent();
    for (int i = 0; i <= numGameTypes; i++) {
        // The logo of the chosen game moves from the place of its choice to a place of its own,
        // while the choices themselves, the chosen one included, are hidden at the centre.
        if (i == gameType)
            mRenderer.placeObject({jrGameLogo, gameType}, jrShown, 0.1f * gameType, 1.5f,
                                  {jrPosGameChoice, 0, gameType}, {jrPosGameChoice, 1, 0});
        mRenderer.moveObject({jrGameChoice, i}, jrHidden, 0.1f * i, 1.5f, {jrPosCentrePoint});
    }
    mRenderer.placeObject({jrLogo, 0}, jrHidden, 0, 2.0f, {jrPosLogo, 0, 1}, {jrPosLogo, 0, 0});
    const JassResources& res = JassResources::getInstance();
    mRenderer.setRenderMode(res.mRenderMode, res.mShadows);
    // Seat 0 is left out, so its picture stays hidden as the idle scene set it.
    for (int seat = 1; seat < 4; seat++)
        mRenderer.moveObject({jrPlayerPicture, seat}, jrShown, 0, 1.0f, {jrPosPlayerPicture, seat});
    if (mViewer) mViewer->setupGameKind(gameType);
}

void MainFrame::setUpView(JassInterface& view) {
    view.setRenderer(&mRenderer);
    view.mMainFrame = this;
    view.mDarkenIllegal = JassResources::getInstance().mDarkenIllegalCards;
}

// Settles rules, deal and online table first, then drops the old view, starts the game in its role
// and rebuilds scene, viewer and comparison game around the new view. An unknown game type is
// ignored.
void MainFrame::startGame(int gameType) {
    if (gameType < 0 || gameType > gtOnline) return;
    int seed = clockSeed();
    // Read from the view of the previous game, because mView is cleared further down; without such
    // a view the rating counts.
    mRatingValid = mView == nullptr || mView->mSeriousPlay;
    loadRulesFromConfig();
    mGame.mConventions = JassResources::getInstance().mConventions;
    // Comes after the rules and conventions are set, since the trial games are simulated by mGame
    // itself.
    seed = chooseFirstDeal(gameType, seed);
    OnlineTableChoice online;
    if (gameType == gtOnline) {
        // A lobby that is absent, cancelled or returns an unusable type ends the start here, while
        // the present view and its input are still in place.
        if (!runLobby || !runLobby(online) || online.gameType < 0 || online.gameType >= numGameTypes)
            return;
    }
    const int type = gameType == gtOnline ? online.gameType : gameType;
    // The role decides which start call is used below, and afterwards whether viewer, comparison
    // game and rating take part.
    const OnlineRole role = gameType != gtOnline ? roleLocal : online.hosting ? roleHost : roleGuest;
    // The canvas goes back to the idle input before the old view is dropped, so no mouse or key
    // event can reach a view that is being replaced.
    mCanvas->setInterface(&mIdleInput);
    mView = nullptr;
    mGame.clearComments();
    mGameComment.clear();
    mShownTricks.restart();
    if (role == roleHost)
        mGame.startInteractiveGame(type, seed, seed, nullptr, online.remote, online.tableNr, online.names);
    else if (role == roleGuest)
        mGame.joinGame(type, online.tableNr, online.seat);
    else
        mGame.startInteractiveGame(type, seed, seed);
    // mView is the new view here, set by the seat factory during the start call above.
    mView->mOnlineRole = role;
    if (role != roleLocal) {
        updatePlayerPictures();
        // Online play has no viewer, no comparison game and no rating.
        if (mViewer) mViewer->Hide();
        mRatingValid = false;
    } else if (mViewer) {
        // The viewer shows its own copy of the comparison game, never the record replaced here.
        mViewer->newView(type);
        mViewer->setPlayMode(mView->mSeriousPlay);
        mViewer->setDarkenIllegalCards(JassResources::getInstance().mDarkenIllegalCards);
        mViewer->resetView();
    }
    buildGameScene(type);
    mCanvas->setInterface(mView->canvasClient());
    mLiveEnd.reset();
    mViewedPosition.reset();
    // This index runs through the rounds of the played game and the comparison game alike, so it
    // restarts whenever the two are replaced.
    mRatedRounds = 0;
    mComparisonGame.reset();
    // The same seed goes into the simulated game as into the played one, so that the two can be
    // compared round by round.
    if (role == roleLocal) mComparisonGame = mGame.simulateGame(type, seed);
    if (isViewerShown() && mComparisonGame) mViewer->showGame(mComparisonGame.get(), mViewedPosition);
    if (mRatingWindow) mRatingWindow->mNotebook->SetSelection(type);
    TableSound::getInstance().announceNewGame(type);
    mRenderer.setGameType(type);
    mCanvas->resetIdle();
    mCanvas->SetFocus();
}

// Looks for a deal on which both sides come out close. It simulates six Schieber games with seeds
// from seed to seed + 500 in steps of 100 and keeps the one with the smallest point difference.
// Differences of 300, 120 and 120 for the first three choose seed + 100, because a tie keeps the
// earlier seed. Each such search uses up one of mBalancedDealsLeft; with none left, or for another
// game, the seed returns unchanged.
int MainFrame::chooseFirstDeal(int gameType, int seed) {
    if (gameType != gtSchieber || mBalancedDealsLeft <= 0) return seed;
    mBalancedDealsLeft--;
    // The starting bound for the difference. If no simulated game falls below it, the original
    // seed is kept.
    int best = 30000;
    int chosen = seed;
    for (int k = 0; k <= 500; k += 100) {
        // The seed can be as large as 0x7fffffff, and adding to it as a signed int could overflow;
        // unsigned addition wraps instead.
        const int s = static_cast<int>(static_cast<unsigned>(seed) + static_cast<unsigned>(k));
        const std::unique_ptr<Game> record = mGame.simulateGame(gtSchieber, s);
        const auto* game = dynamic_cast<const jsGame*>(record.get());
        if (game == nullptr) continue;
        const int d = std::abs(game->points[0] - game->points[1]);
        if (d < best) {
            best = d;
            chosen = s;
        }
    }
    return chosen;
}

// Saves the finished game and follows it with another of the same type. A guest only waits, a host
// deals again at the same table, and a local player goes through the whole of startGame.
void MainFrame::startNextGame(int winner) {
    saveGame();
    // The call was put off with CallAfter, so the game may have been left in the meantime.
    if (!inGame()) return;
    const int type = mGame.mGameType;
    if (type == gtSchieber) {
        // The first player is drawn from the two seats of the other parity. Winner 3 gives base 1,
        // n is 1 or 3, and the first player is 2 or 0. A negative winner is treated like winner 0
        // and gives 1 or 3.
        const int base = winner < 0 ? 0 : winner % 2;
        const int n = base + 2 * (std::rand() % 2);
        mGame.mNextFirstPlayer[gtSchieber] = (n + 1) % 4;
    }
    // A guest waits for the host's next game.
    if (mGame.isJoined()) return;
    if (mGame.isHosting()) {
        // The same table and seats: a new deal, a new file.
        mGame.startGame(clockSeed());
        mGame.clearComments();
        mGameComment.clear();
        if (mGame.mMakeSavePath) mGame.mSavePath = mGame.mMakeSavePath(type);
        mShownTricks.restart();
        mLiveEnd.reset();
        mViewedPosition.reset();
        return;
    }
    startGame(type);
}

void MainFrame::leaveGame() {
    if (!inGame()) return;
    // Events go to the idle input from here on, before the view is cleared and given up.
    mCanvas->setInterface(&mIdleInput);
    mCanvas->setCurrent();
    // The game's table goes: cards, board, bubbles and the game's menu.
    if (mView != nullptr) mView->initScene();
    saveGame();
    mView = nullptr;
    // Asked before reset, which ends the game the answer is about; it is needed afterwards for the
    // pictures.
    const bool online = mGame.isOnline();
    mGame.reset();
    mComparisonGame.reset();
    if (online) {
        // The idle table and the next local games show the own persons again.
        JassResources::getInstance().clearOnlinePlayers();
        updatePlayerPictures();
    }
    buildIdleScene();
}

// The view calls these from its own handlers; the game (and with it the view)
// changes after they return.
void MainFrame::nextGame(int winner) {
    CallAfter([this, winner] { startNextGame(winner); });
}

void MainFrame::newGame(int gameType) {
    CallAfter([this, gameType] { startGame(gameType); });
}

void MainFrame::backToOwnGame() {
    CallAfter([this] { leaveGame(); });
}

// The mode is also stored in the resources, so the next game scene uses it and the destructor
// saves it with the settings.
void MainFrame::setRenderMode(int mode) {
    JassResources& res = JassResources::getInstance();
    mCanvas->setCurrent();
    mRenderer.setRenderMode(mode, res.mShadows);
    res.mRenderMode = mode;
}

void MainFrame::toggle3D() { setRenderMode(JassResources::getInstance().mRenderMode != 1 ? 1 : 0); }

// Lays the stored settings over the rules mGame holds now, so fields without a setting keep their
// values. Each setter may refuse its rules, and then a preset replaces that game's rules alone;
// the other games keep their own settings.
void MainFrame::loadRulesFromConfig() {
    const RuleSettings& s = JassResources::getInstance().mRules;
    bool failed = false;
    if (!mGame.setSchieberRules(schieberRulesOf(s, mGame.mSchieberRules))) {
        jsRules preset;
        preset.init();
        mGame.setSchieberRules(preset);
        failed = true;
    }
    jsRules coiffeur;
    // Only the value 8 selects the eight-round form; any other number gives the ten-round one.
    if (s.coiffeurNumRounds == 8)
        coiffeur.initCoiffeur8();
    else
        coiffeur.initCoiffeur10();
    mGame.setCoiffeurRules(coiffeur);
    diffRules diff = mGame.mDiffRules;
    diff.numRounds = s.diffNumRounds;
    diff.openCalls = s.diffOpen != 0;
    diff.bonus = s.diffExactBonus;
    diff.bonusNullTrick = s.diffNoTrickBonus;
    diff.callBonus = s.diffCallBonus != 0;
    if (!mGame.setDiffRules(diff)) {
        diffRules preset(4);
        preset.setNumPlayers(4);
        mGame.setDiffRules(preset);
        failed = true;
    }
    MoRules mo = mGame.mMoRules;
    mo.numRounds = s.molotowNumRounds;
    if (!mGame.setMoRules(mo)) {
        mGame.setMoRules(MoRules());
        failed = true;
    }
    // The message is printed once for the life of the frame, although the rules are loaded again
    // at each start.
    if (failed && !mRulesReported) {
        mRulesReported = true;
        std::fprintf(stderr, "jass: the stored rules are not valid; the standard rules are used\n");
    }
}

// Both differences are taken for player 0, so the user's result stands against the result of the
// same seat in the simulated game.
void MainFrame::updateRating(const Round& userRound, const Round& comparisonRound) {
    if (!inGame() || !mRatingValid) return;
    JassResources::getInstance().addRating(mGame.mGameType, mGame.pointsDifference(userRound, 0),
                                           mGame.pointsDifference(comparisonRound, 0));
    if (mRatingWindow) mRatingWindow->updateRatings();
}

// Each round whose end the view has shown is booked once, by its index.
void MainFrame::bookShownRounds() {
    if (mView == nullptr || mView->mShownGame == nullptr || mComparisonGame == nullptr) return;
    const Game& game = *mView->mShownGame;
    const int rounds = game.getNumRounds();
    // Stops at the shorter of the two games, since a round needs its counterpart to be rated.
    while (mRatedRounds < rounds && mRatedRounds < mComparisonGame->getNumRounds()) {
        // A round with another one after it is over. With 3 rounds and index 1, round 1 is booked
        // at once, but round 2 waits until all 36 cards are played and the view has last
        // dispatched a round end.
        const bool later = mRatedRounds < rounds - 1;
        const bool ended = game.getRound(mRatedRounds).getCurrentCard() >= 36 &&
                           isRoundEnd(mView->mLastDispatchedType);
        if (!later && !ended) break;
        updateRating(game.getRound(mRatedRounds), mComparisonGame->getRound(mRatedRounds));
        mRatedRounds++;
    }
}

// An online player with both name and portrait comes first, then the user's own picture at seat 0,
// then the stored profile of the seat. An online name without a usable portrait therefore falls
// through to the local pictures.
void MainFrame::updatePlayerPictures() {
    JassResources& res = JassResources::getInstance();
    for (int seat = 0; seat < 4; seat++) {
        const OnlinePlayer& online = res.getOnlinePlayer(seat);
        if (!online.name.IsEmpty() && online.portrait.IsOk())
            mPictures[seat] = shownPortrait(online.portrait);
        else if (seat == 0 && res.getOwnPicture().IsOk())
            mPictures[seat] = res.getOwnPicture();
        else
            mPictures[seat] = res.getProfileOfPerson(seat).image;
    }
    mCanvas->setCurrent();
    mRenderer.setPlayerPictures(&mPictures[0], &mPictures[1], &mPictures[2], &mPictures[3]);
    if (mViewer) {
        // The viewer's seat 0 is a computer player.
        wxImage pictures[4] = {res.mComputerPortrait, mPictures[1], mPictures[2], mPictures[3]};
        mViewer->setPortraits(pictures);
    }
}

void MainFrame::setLanguage(int language) {
    JassResources& res = JassResources::getInstance();
    // If the texts cannot be loaded, the old language stays, and the windows below are refreshed
    // with that one instead of the requested one.
    if (language != res.mLanguage && res.loadTexts(language)) res.mLanguage = language;
    if (mPreferences) mPreferences->updateTexts(res.mLanguage);
    if (mChatDialog != nullptr) mChatDialog->updateTexts(res.mLanguage);
    if (mOpenDialog != nullptr) mOpenDialog->updateTexts(res.mLanguage);
    mCanvas->setCurrent();
    mRenderer.setLanguage(res.mLanguage);
    if (mRatingWindow) {
        mRatingWindow->updateTexts(res.mLanguage);
        mRatingWindow->updateRatings();
    }
    if (mViewer) mViewer->SetTitle(TextProvider::getInstance().getText("GAME_VIEWER"));
}

void MainFrame::startTick() {
    // The timer fires once and tick starts it again at its end, so a slow frame delays the next
    // tick instead of letting ticks pile up.
    if (!mTimer.IsRunning()) mTimer.StartOnce(10);
}

void MainFrame::onTimer(wxTimerEvent&) { tick(); }

// Network messages are exchanged even while paused; the pause holds back only the game step.
void MainFrame::tick() {
    bool tableDeleted = false;
    if (mGame.exchangeNetMessages(tableDeleted)) mCanvas->resetIdle();
    if (tableDeleted) onTableDeleted();
    // Nothing that is due later may wait for the mouse.
    if (mRenderer.isAnimating() || (mView != nullptr && mView->needsFrames())) mCanvas->resetIdle();
    // Worked out ahead of the condition below, so the viewer's idleTick is called even when the
    // pause or the canvas already decides.
    const bool viewerBusy = isViewerShown() && !mViewer->idleTick();
    // Until the first frame is drawn the step runs without asking the canvas; after that a step
    // needs a busy canvas or a busy viewer.
    if (!mPaused && (!mFirstFrameDone || !mCanvas->idleTick() || viewerBusy)) gameStep();
    startTick();
}

// One frame of drawing and game progress. Drawing comes first, so the table is shown even without
// a game. Space calls this directly, which advances a paused game by a single step.
void MainFrame::gameStep() {
    // Without a current context nothing is processed either; the messages wait for a later step.
    if (!mCanvas->setCurrent()) return;
    mCanvas->render();
    if (isViewerShown()) mViewer->animate();
    if (!mFirstFrameDone) {
        mFirstFrameDone = true;
        if (onFirstFrame) onFirstFrame();
    }
    if (!inGame()) return;
    mGame.processMessages();
    autoSave();
    if (mView == nullptr || mView->mShownGame == nullptr || mView->mShownGame->getNumRounds() == 0)
        return;
    bookShownRounds();
    GamePosition end;
    end.setToEnd(mView->mShownGame);
    // The viewed position jumps to the end of the shown game only when that end has moved. In
    // between it is left alone here, so a position chosen by other means is kept until the game
    // goes on.
    if (!(end == mLiveEnd)) {
        mViewedPosition = end;
        mLiveEnd = end;
        if (isViewerShown() && mComparisonGame) mViewer->showGame(mComparisonGame.get(), mViewedPosition);
    }
}

// Returning without Skip uses up the key, as for navigation and letters. The keys in the switch do
// their work and are still passed on.
void MainFrame::onCharHook(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const bool plain = !event.HasAnyModifiers();
    if (plain && navigationKeyStep(code) != 0) {
        navigate(navigationKeyStep(code));
        return;
    }
    if (plain) {
        switch (code) {
        case WXK_PAUSE:
            mPaused = !mPaused;
            break;
        case WXK_SPACE:
            gameStep();
            break;
        case WXK_F2:
        case WXK_F3:
            if (inGame()) setRenderMode(code == WXK_F2 ? 0 : 1);
            break;
        case WXK_F8:
            if (mView != nullptr) {
                const bool curved = !mRenderer.isHandCurved();
                mView->setHandCurved(curved);
                JassResources::getInstance().mHandCurved = curved;
            }
            break;
        default:
            break;
        }
    }
    // Letters open the comment editor with the letter (upper case with Shift).
    if (mView != nullptr && code >= 'A' && code <= 'Z' && !event.ControlDown() && !event.AltDown() &&
        !event.MetaDown()) {
        // Letter key codes are upper case whatever the Shift state, so lower case is computed: 'C'
        // - 'A' + 'a' gives 'c'.
        const wxChar letter = event.ShiftDown() ? wxChar(code) : wxChar(code - 'A' + 'a');
        // Put off so that the editor opens after this key event has been dealt with.
        CallAfter([this, letter] { editComment(wxString(letter)); });
        return;
    }
    // The focused canvas hands the key to the table view.
    event.Skip();
}

void MainFrame::onClose(wxCloseEvent&) {
    mTimer.Stop();
    leaveGame();
    // Destroy deletes a top-level window later, once pending events are handled, not inside this
    // handler.
    Destroy();
}

// The forced close raises the close event, so quitting takes the same path through onClose as the
// window's own button.
void MainFrame::onQuit(wxCommandEvent&) { Close(true); }

void MainFrame::IdleInput::onMouseDown(int x, int y, int) {
    mFrame.renderer().pick(x, y, mPressed);
}

void MainFrame::IdleInput::onMouseMove(int x, int y) { mFrame.renderer().mouseMove(x, y); }

void MainFrame::IdleInput::onMouseUp(int x, int y) {
    RenderObject released{};
    mFrame.renderer().pick(x, y, released);
    const RenderObject pressed = mPressed;
    // Cleared before any action, so a later release without a new press does not repeat the old
    // click.
    mPressed = RenderObject{};
    // A click is press and release over the same object.
    if (released.type != pressed.type || released.number != pressed.number) return;
    if (pressed.type == jrGameChoice) mFrame.newGame(pressed.number);
    if (pressed.type == jrSymbol) mFrame.idleMenuCommand(pressed.number);
    if (pressed.type == jrStatistics) mFrame.idleMenuCommand(3);
}

// Nothing is applied when the dialog is cancelled or storeControls refuses the entries. Otherwise
// the new settings go to renderer, viewer, language, pictures and conventions without a restart.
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
    // Calls to the viewer may have made its own canvas current, so the table's context is selected
    // again before the renderer gets its card set.
    mCanvas->setCurrent();
    mRenderer.setCardSet(res.mCardType);
    // The stored speed is in hundredths: 50 becomes a step of 0.5.
    const float step = static_cast<float>(res.mAnimationSpeed) * 0.01f;
    mRenderer.setAnimationStep(step);
    if (mViewer) mViewer->setAnimationSpeed(step);
    setLanguage(res.mLanguage);
    updatePlayerPictures();
    // The computer seats follow the conventions at once; rules wait for the next game.
    mGame.mConventions = res.mConventions;
    mCanvas->setCurrent();
}

void MainFrame::toggleViewer() {
    if (!mViewer) return;
    const wxSize size = GetSize();
    // Place and size follow the main window at each toggle, before showing as well as hiding. A
    // window of 1024 by 768 puts the viewer at 10, 23 with 460 by 384; its width is taken from the
    // height of the main window.
    mViewer->SetSize(static_cast<int>(size.x * 0.01), static_cast<int>(size.y * 0.03),
                     static_cast<int>(size.y * 0.6), static_cast<int>(size.y * 0.5));
    if (mViewer->IsShown()) {
        mViewer->Hide();
    } else {
        mViewer->Show();
        // The comparison game may have been replaced while the viewer was hidden, so it is handed
        // over afresh at each show.
        if (mComparisonGame) mViewer->showGame(mComparisonGame.get(), mViewedPosition);
    }
}

bool MainFrame::isViewerShown() { return mViewer != nullptr && mViewer->IsShown(); }

void MainFrame::toggleRatingWindow() {
    if (!mRatingWindow) return;
    mRatingWindow->Show(!mRatingWindow->IsShown());
}
