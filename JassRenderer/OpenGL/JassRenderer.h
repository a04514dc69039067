#pragma once

// The table renderer as the table view, the main window and the game viewer
// see it: objects and places named by small records, states, and every
// drawing request. It knows cards and seats only as numbers and decides no rule.

class wxDC;
class wxImage;
class wxRect;
class wxString;

// Object types; 4 and 8 do not exist.
enum RenderObjectType {
    jrCard = 1,
    jrTrumpSymbol = 2,
    jrTable = 3,
    jrSymbol = 5,
    jrHelperHand = 6,
    jrBubble = 7,
    jrSliderPanel = 9,
    jrSliderNeedle = 10,
    jrSliderButton = 11,
    jrTrumpBubble = 12,
    jrTrumpChoice = 13,
    jrBoard = 14,
    jrBoardButton = 15,
    jrBoardProfile = 16,
    jrCarpet = 17,
    jrStatistics = 18,
    jrDialog = 19,
    jrButton = 20,
    jrGameChoice = 21,
    jrGameLogo = 22,
    jrLogo = 23,
    jrWindButton = 24,
    jrPlayerPicture = 25,
    jrNumberButton = 26,
};

// Places; 2, 3, 7, 8 and 14 have no name (seat places, the turned middle place
// and the button row below the middle).
enum RenderPositionType {
    jrPosOffScreen = 1,
    jrPosHand = 4,
    jrPosTrick = 5,
    jrPosWonTricks = 6,
    jrPosTrumpMarker = 9,
    jrPosBoard = 10,
    jrPosBoardZoomed = 11,
    jrPosHelperHand = 12,
    jrPosMenu = 13,
    jrPosBubble = 15,
    jrPosCentrePoint = 16,
    jrPosTrumpBubble = 17,
    jrPosSliderPanel = 18,
    jrPosDialog = 19,
    jrPosDeck = 20,
    jrPosTrumpChoice = 21,
    jrPosSliderNeedle = 22,
    jrPosBoardButton = 23,
    jrPosBoardProfile = 24,
    jrPosLowerRight = 25,
    jrPosGameChoice = 26,
    jrPosPlayerPicture = 27,
    jrPosLogo = 28,
    jrPosWindButton = 29,
    jrPosCarpet = 30,
    jrPosStatistics = 31,
};

// States; 0 is what an unknown object reports. 4 and 6 are clickable.
enum RenderObjectState {
    jrHidden = 1,
    jrShown = 2,
    jrDarkened = 3,
    jrHighlighted = 4,
    jrPressed = 5,
    jrActive = 6,
};

constexpr int jrNumCards = 36;
constexpr int jrNumTrumpSymbols = 15;
constexpr int jrNumSymbols = 13;
constexpr int jrNumButtons = 4;
constexpr int maxPlayers = 4;
constexpr int jrMaxObjectType = 26;

struct RenderObject {
    int type = 0;
    int number = 0;

    friend bool operator==(const RenderObject&, const RenderObject&) = default;
};

struct RenderPosition {
    int type = 0;
    int player = 0;
    int index = 0;
    int count = 0;
    int lift = 0;
    bool faceDown = false;

    friend bool operator==(const RenderPosition&, const RenderPosition&) = default;
};

struct RenderObjectStateRecord {
    int state = 0;
    // Copied with the state, never read by the renderer.
    int data = 0;
};

// Types 1..26 but 4 and 8.
bool isRenderObjectType(int type);
// Ends the program for a number outside its type's range, for the types
// whose range the renderer bounds.
void checkObjectNumber(const RenderObject& object);

class JassRenderer {
public:
    virtual ~JassRenderer();
    virtual void init(int numPlayers, int numHandCards, int cardSet, int language, bool largeLayout) = 0;
    virtual void setMyPlayer(int seat) = 0;
    virtual void setGameType(int gameType) = 0;
    virtual void reset() = 0;
    virtual void setAnimationsOff(bool off) = 0;
    virtual void setRenderMode(int mode, bool shadows) = 0;
    virtual bool is3d() = 0;
    virtual void setHandCurved(bool curved) = 0;
    virtual bool isHandCurved() = 0;
    virtual void mouseDown(int x, int y) = 0;
    virtual void mouseMove(int x, int y) = 0;
    virtual void mouseUp(int x, int y) = 0;
    virtual void setCardSet(int cardSet) = 0;
    virtual void setLanguage(int language) = 0;
    virtual void setNumPlayers(int numPlayers) = 0;
    virtual void setNumHandCards(int numHandCards) = 0;
    virtual void setObjectState(const RenderObject& object, const RenderObjectStateRecord& state) = 0;
    virtual void getObjectState(const RenderObject& object, RenderObjectStateRecord& state) = 0;
    virtual void setState(const RenderObject& object, int state, float delay) = 0;
    virtual int getState(const RenderObject& object) = 0;
    virtual bool pick(int x, int y, RenderObject& object) = 0;
    virtual void placeObject(RenderObject object, int state, float delay, float duration,
                             RenderPosition from, RenderPosition to) = 0;
    // Returns the end time: clock + delay + duration.
    virtual float moveObject(RenderObject object, int state, float delay, float duration,
                             RenderPosition to) = 0;
    virtual void stopAnimations() = 0;
    virtual bool isAnimating() = 0;
    virtual void setObjectPosition(const RenderObject& object, RenderPosition position) = 0;
    virtual RenderPosition getCardPosition(int card) = 0;
    virtual void emptyHook1() = 0;
    virtual void emptyHook2() = 0;
    virtual void emptyHook3() = 0;
    virtual void showSpeechBubble(int seat, const wxString& text, const int* cards, int numCards,
                                  int trumpSymbol, const bool* seatMarks, bool alert) = 0;
    virtual void showTrumpBubble(const wxString& title, const int* choices, int count,
                                 const int* factors) = 0;
    virtual void showBoardButtons(const int* symbols, const bool* enabled, int count, int slots) = 0;
    virtual void setBlackBoardProfile(int seat, bool visible, float x, float y, float width) = 0;
    virtual void setBoardScale(float scale) = 0;
    virtual void showSliderPanel(const wxString& text, int value, int markValue, bool active) = 0;
    virtual int getSliderValue(int x, int y) = 0;
    virtual void showDialog(const wxString& text, const int* buttons, int count) = 0;
    virtual void beginStatisticsDraw(wxDC*& dc, wxRect& area) = 0;
    virtual void endStatisticsDraw() = 0;
    virtual void beginBoardDraw(wxDC*& dc, wxRect& area) = 0;
    virtual void endBoardDraw() = 0;
    virtual void clearBoard() = 0;
    virtual void setPlayerPictures(wxImage* seat0, wxImage* seat1, wxImage* seat2, wxImage* seat3) = 0;
    virtual void renderFrame() = 0;
    virtual void setAnimationStep(float step) = 0;
    virtual float getAnimationStep() = 0;
    virtual float getClock() = 0;
    virtual void resize(int width, int height) = 0;
};
