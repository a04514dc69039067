#pragma once

#include "AdvisorManager.h"
#include "GamePosition.h"
#include "JassCanvasClient.h"
#include "JassRenderer.h"
#include "SchieberMessage.h"
#include "jsHand.h"
#include "jsSuit.h"
#include "jsTrick.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <limits>
#include <memory>
#include <vector>

class CommonGame;
class Game;
class JassLogger;
class Player;
class Round;
class TableSound;
class TableViewHost;
class TextProvider;
class WallClock;

enum DialogState {
    noDialog = 0,
    exitQuestion = 1,
    weisQuestion = 2,
    restartQuestion = 3,
    trumpChoice = 4,
    callEntry = 5,
};

enum OnlineRole {
    roleLocal = 0,
    roleHost = 1,
    roleGuest = 2,
};

// Outside text (chat, comments) as the table shows it: at most 500 characters, control
// characters replaced by blanks.
wxString outsideText(const wxString& text);

// One entry of the view's message queue; it owns its copy of the message.
struct QueuedMessage {
    static constexpr double noTimer = std::numeric_limits<double>::infinity();

    bool waitForClick = false;
    float time = 0.0f;
    std::unique_ptr<SchieberMessage> message;
    // Wall time at which the automatic continue releases the entry; noTimer while not started.
    double autoContinueAt = noTimer;
};

// The table view of the user's seat: queues the seat's game messages, spaces
// them out on its own message clock, hands each due one to the advisor and the
// seat, and turns the seat's events into scenes on the renderer, sounds and
// log lines. A human seat derives from its game's seat base first and from
// this second.
class JassInterface {
public:
    static constexpr float noTime = std::numeric_limits<float>::max();
    // Outside text (chat, comments) is cut to this many characters.
    static constexpr size_t outsideTextLimit = 500;

    // Autoplay of every new view; F7 toggles it.
    static bool noPauseDefault;

    JassInterface();
    virtual ~JassInterface();
    JassInterface(const JassInterface&) = delete;
    JassInterface& operator=(const JassInterface&) = delete;

    // Slots the seat fills.
    // Applies a due message to the seat's record as the player of mOwnSeat.
    virtual void dispatchMessage(const SchieberMessage* message) = 0;
    virtual void redrawScoreboard() = 0;
    // Answers the pending card request with the card; false when the seat takes no card now
    // or may not play this one.
    virtual bool cardClicked(int card) = 0;
    virtual void trumpChoiceClicked(int /*choice*/) {}
    virtual void suitsSelected(jsSuits /*suits*/) {}
    virtual void boardButtonClicked(int /*button*/) {}
    virtual void sliderButtonClicked() {}
    virtual void onMouseDown(int x, int y, int button);
    virtual void onMouseMove(int x, int y);
    virtual void onMouseUp(int x, int y);
    virtual void onKey(int keyCode);
    // Asks the hint controller and points at or shows its advice.
    void requestHint();
    virtual void showGamePosition(bool inViewer, Game* game, const GamePosition& position,
                                  const wxString& comment) = 0;
    virtual void showHint(int /*kind*/, int /*trump*/, int /*trumpVariant*/, int /*call*/) {}
    // The legal cards of a hand laid out by showGamePositionCommon; the Schieber rule here.
    virtual void legalCardsAt(const jsHand& hand, int trump, const jsTrick& trick, jsHand& legal);

    // Set-up by the main window and the controller.
    void setRenderer(JassRenderer* renderer);
    void setAnimationSpeed(float step);
    void setLogger(JassLogger* logger);
    void setSound(TableSound* sound) { mSound = sound; }
    void setWallClock(WallClock* clock) { mWallClock = clock; }
    void logLine(const wxString& text, const wxColour& background);
    void setImmediate(bool on);
    void setReviewMode(bool on) { mReviewMode = on; }

    // The queue.
    void queueMessage(const SchieberMessage* message);
    void dispatchDueMessages();
    // Ends the wait of the earliest entry; true when it waited.
    bool releasePause();
    // Once per drawn frame, before the renderer draws.
    void frameStep();
    void clearMessageQueue();
    // What the canvas drives: the frame step and the input, handed to this view.
    JassCanvasClient* canvasClient() { return &mCanvasLink; }
    // Something is due on later frames: queued messages, a timer, the hand's return.
    bool needsFrames() const;
    const std::vector<QueuedMessage>& queue() const { return mQueue; }

    // The last request handed on in immediate mode (none after live messages): the seat asks it
    // live with askKeptRequest when it lays out the live end and its record still awaits it.
    const SchieberMessage* keptRequest() const { return mKeptRequest.get(); }
    bool askKeptRequest();

    // Scenes.
    float showText(const wxString& text, int seat, const int* cards, int cardCount, int trumpSymbol,
                   const bool* seatFlags, bool alert);
    void showPlayerText(int seat, const wxString& text);
    void showDialog(const wxString& text, bool ok, bool cancel, bool yes, bool no, RenderPosition from);
    void hideDialog();
    void showHand(int seat, bool force, int exceptCard);
    void setOpenCards(bool open);
    void setHandCurved(bool curved);
    void setPlayMode(bool serious, bool relayHands);
    void hideScoreboard();
    void showScoreboard(float delay);
    void initScene();
    void onNewGame();
    void onNewRound();
    void dealHand(int seat);
    void onTrump(int player, int trump, int variant);
    void onShift(int shifter, int partner);
    void askSuits(const jsSuits& offered);
    void onCardPlayed(int seat, int trickIndex, int card);
    void onCalls(int seat, int value);
    void onSuits(int seat, const jsSuits* suits, int trump, bool alert);
    void onTrickWon(int winner, jsTrick trick);
    void onWinners(int team);
    void onEndOfGame();
    void askCard(const jsHand& legal);
    void onBonus(int seat, int call, int bonus);
    void showGamePositionCommon(Game* game, const GamePosition& position, int seat,
                                bool noLegalWithoutTrump, const wxString& comment, int trumpFromCard);

    // The dealer of the shown game's current round: the seat before the first player, -1 none.
    int dealer() const;
    // A guest never sees other hands: their backs stay face down.
    bool faceDownFor(int seat) const { return seat != mOwnSeat && (!mOpenCards || mOnlineRole == roleGuest); }

    JassLogger* mLogger = nullptr;
    TextProvider* mTextProvider;
    JassRenderer* mViewRenderer = nullptr;
    TableViewHost* mMainFrame = nullptr;
    Game* mShownGame = nullptr;
    int mOwnSeat = -1;
    CommonGame* mHintController = nullptr;
    GamePosition mShownPosition;

    float mNewRoundTime = 2.0f;
    float mDealTime = 1.0f;
    float mCardTime = 1.0f;
    float mCallTime;
    float mBonusTime = 30.0f;
    float mShiftTime = 3.0f;
    float mTrumpTime = 3.0f;
    float mDialogTime = 2.0f;
    float mTrickTime = 1.0f;
    float mBoardTime = 1.0f;
    float mBubbleTime = 5.0f;
    float mHandTime = 1.0f;

    int mColorOrder[4];
    bool mRanksAscending = false;
    bool mNoPause;
    bool mImmediate = false;
    bool mReviewMode = false;
    DialogState mDialogState = noDialog;
    bool mSeriousPlay = true;
    bool mGameOverPending = false;
    int mPendingWinner = -1;
    bool mDetached = false;
    bool mDarkenIllegal = true;
    OnlineRole mOnlineRole = roleLocal;
    int mMouseX = 0;
    int mMouseY = 0;
    bool mLeftDown = false;
    bool mRightDown = false;
    RenderObject mPressedObject;
    RenderObject mHoveredObject;
    bool mBoardZoomed = false;
    bool mStatisticsShown = false;
    bool mOpenCards = false;
    float mHandReturnTime = -1.0f;
    float mNextMessageTime = 0.0f;
    float mMessageClock = 0.0f;
    // Renderer clock time of a release put off until the last card lands; noTime none.
    float mAutoContinueTime = noTime;
    float mCardLandTime = 0.0f;
    float mBubbleEndTime = 0.0f;
    std::vector<QueuedMessage> mQueue;
    int mLastDispatchedType = 0;
    int mDealCount = 0;
    int mRoundCount = 0;
    wxString mTitle;
    jsSuits mPendingSuits;
    int mWonCardCount[4] = {0, 0, 0, 0};
    Player* mAdvisor = nullptr;
    AdvisorManager mAdvisorManager;

    // Draws the statistics page and moves its board in or out.
    void toggleStatistics();

protected:
    TableSound& sound() { return *mSound; }
    TableSound& tableSound() const { return *mSound; }
    // The hand sorted as the view shows it: other seats' hands stay unsorted in serious play.
    void sortForShow(int seat, jsHand& hand) const;
    wxString playerName(int seat) const;
    float bubbleLife() const;

    // The commands beyond play: the menu symbol n, the navigation button n.
    void menuCommand(int symbol);
    void navigationButton(int button);
    void openExitQuestion();
    // The navigation step of button 0..5, 0 for any other.
    static int navigationStep(int button);
    // Whether a completed click on the object type resumes a reviewed position first.
    static bool resumesReview(int objectType);
    // Leaves review by resuming play from the shown position.
    virtual void resumeReview();

private:
    // What a guest has not seen of a round: the cards, and how many cards each seat whose hand
    // it does not know still holds. Such a hand is shown as that many backs.
    struct HiddenCards {
        bool unknown[jsNumCards] = {};
        int count[jsNumPlayers] = {};
    };

    void toggleBoardZoom();
    void darkenOwnHand();
    // Online: the own card flies to the trick on the click, before the host confirms it.
    void playOwnCardAtOnce(int card);
    // The seat's hand is unknown to the view: a guest is dealt only its own hand.
    bool handUnknown(const Round& round, int seat) const;
    // The round as far as `card` cards of trick `trick`, the earlier tricks complete; false
    // when no hand is unknown.
    bool hiddenCards(const Round& round, int trick, int card, HiddenCards& out) const;
    // The same at the end of the shown record.
    bool hiddenCardsNow(HiddenCards& out) const;
    // The card objects that stand as backs at each seat, in hand order. An object keeps its
    // seat while its card stays unknown; the seats short of backs take the free ones in card
    // order.
    void assignBacks(const HiddenCards& hidden, std::vector<int> backs[jsNumPlayers]) const;
    // The seat plays a card whose object stands elsewhere: it trades places with one of the
    // seat's backs, which look alike, so the card leaves the seat's own hand.
    void takeFromBacks(int seat, int card);
    // Deals the cards of the slots to the seat's hand, three at a time; stagger delays them
    // for the seats after the own one in the deal.
    void dealCards(int seat, const int* cards, int slots, int count, float stagger);
    // Index of the earliest entry, or -1.
    int earliestEntry() const;
    // The advisor's turn with a message; its old answer goes before a request reaches it.
    void adviseWith(const SchieberMessage* message);
    void runAutoContinue();
    void hideTrumpSymbols();
    // Cards of a Weis entry that lie in 0..35; returns their number.
    static int weisCards(const jsSuit& weis, int out[4]);

    class CanvasLink : public JassCanvasClient {
    public:
        explicit CanvasLink(JassInterface& view) : mView(view) {}
        void frameStep() override { mView.frameStep(); }
        void onMouseDown(int x, int y, int button) override { mView.onMouseDown(x, y, button); }
        void onMouseMove(int x, int y) override { mView.onMouseMove(x, y); }
        void onMouseUp(int x, int y) override { mView.onMouseUp(x, y); }
        void onKey(int keyCode) override { mView.onKey(keyCode); }

    private:
        JassInterface& mView;
    };

    CanvasLink mCanvasLink{*this};
    TableSound* mSound;
    WallClock* mWallClock;
    std::unique_ptr<SchieberMessage> mKeptRequest;
};
