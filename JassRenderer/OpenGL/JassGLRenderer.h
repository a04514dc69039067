/*
 * Keeps the table's objects in Entry members, each pairing a sprite and, where there is one, a
 * mesh with a state record, and getObjectInfo leads from an object's type and number to its Entry.
 * The panel calls share one pattern: measure text, fit a frame texture to it, draw into that
 * texture and place child sprites. showTrumpBubble, showSliderPanel and showDialog do nothing
 * until mInitialised is set and end with drawScene, while showSpeechBubble leaves the drawing to a
 * later one. The board and statistics instead lend the caller a wxDC between a begin and an end
 * call.
 */
#pragma once

// The OpenGL table renderer: every object of the table as a sprite (and, for
// cards and trump symbols, a mesh), their states, delayed changes and moves,
// the frame, the drawn bubbles and boards, and picking.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/font.h>

#include "3d/Mesh.h"
#include "3d/Scene3d.h"
#include "JassRenderer.h"
#include "Sprite.h"
#include "TableLayout.h"
#include "ViewCamera.h"

// Forward declarations are enough here because the members only hold these types through
// unique_ptr.
class wxMemoryDC;
class wxBitmap;

// Text as characters (the bubble wrap counts characters, not bytes).
std::u32string toU32Text(const wxString& text);
wxString fromU32Text(const std::u32string& text);

class JassGLRenderer : public JassRenderer {
public:
    // A state for one object together with a time; the pending ones wait in mDelayed.
    struct DelayedChange {
        float time = 0;
        RenderObject object;
        int state = 0;
    };
    // The sprite, mesh and state record behind an object.
    struct Entry {
        // Plain pointers that Entry does not own. Both start null, so code that may run before
        // init has to test them, as setBlackBoardProfile does.
        Sprite* sprite = nullptr;
        Mesh* mesh = nullptr;
        RenderObjectStateRecord state;
    };

    JassGLRenderer();
    // Has no body here because mMeasureBitmap and mMeasureDC point to types this header only
    // forward declares, and deleting them needs the complete types.
    ~JassGLRenderer() override;

    void init(int numPlayers, int numHandCards, int cardSet, int language, bool largeLayout) override;
    void setMyPlayer(int seat) override { mMyPlayer = seat; }
    void setGameType(int gameType) override { mGameType = gameType; }
    void reset() override {}
    void setAnimationsOff(bool off) override { mAnimationsOff = off; }
    void setRenderMode(int mode, bool shadows) override;
    bool is3d() override { return mIs3d; }
    void setHandCurved(bool curved) override { mHandCurved = curved; }
    bool isHandCurved() override { return mHandCurved; }
    void mouseDown(int, int) override {}
    void mouseMove(int, int) override {}
    void mouseUp(int, int) override {}
    void setCardSet(int cardSet) override;
    void setLanguage(int language) override;
    // Only stores the number; nothing already placed moves because of this call.
    void setNumPlayers(int numPlayers) override { mNumPlayers = numPlayers; }
    void setNumHandCards(int numHandCards) override { mNumHandCards = numHandCards; }
    void setObjectState(const RenderObject& object, const RenderObjectStateRecord& state) override;
    void getObjectState(const RenderObject& object, RenderObjectStateRecord& state) override;
    void setState(const RenderObject& object, int state, float delay) override;
    int getState(const RenderObject& object) override;
    bool pick(int x, int y, RenderObject& object) override;
    void placeObject(RenderObject object, int state, float delay, float duration, RenderPosition from,
                     RenderPosition to) override;
    float moveObject(RenderObject object, int state, float delay, float duration, RenderPosition to) override;
    void stopAnimations() override;
    bool isAnimating() override;
    void setObjectPosition(const RenderObject& object, RenderPosition position) override;
    RenderPosition getCardPosition(int card) override;
    void emptyHook1() override {}
    void emptyHook2() override {}
    void emptyHook3() override {}
    void showSpeechBubble(int seat, const wxString& text, const int* cards, int numCards, int trumpSymbol,
                          const bool* seatMarks, bool alert) override;
    void showTrumpBubble(const wxString& title, const int* choices, int count, const int* factors) override;
    void showBoardButtons(const int* symbols, const bool* enabled, int count, int slots) override;
    void setBlackBoardProfile(int seat, bool visible, float x, float y, float width) override;
    // Lasts only until the next showBoardButtons or clearBoard, which set the scale to 1.8 or 2.2
    // themselves, so a scale of the caller's own must be set after them.
    void setBoardScale(float scale) override { mBoardScale = scale; }
    void showSliderPanel(const wxString& text, int value, int markValue, bool active) override;
    int getSliderValue(int x, int y) override;
    void showDialog(const wxString& text, const int* buttons, int count) override;
    // The wxDC belongs to the renderer and is for use only until endStatisticsDraw; earlier text
    // is cleared first.
    void beginStatisticsDraw(wxDC*& dc, wxRect& area) override;
    void endStatisticsDraw() override;
    void beginBoardDraw(wxDC*& dc, wxRect& area) override;
    void endBoardDraw() override;
    void clearBoard() override;
    void setPlayerPictures(wxImage* seat0, wxImage* seat1, wxImage* seat2, wxImage* seat3) override;
    void renderFrame() override;
    void setAnimationStep(float step) override { mAnimationStep = step; }
    float getAnimationStep() override { return mAnimationStep; }
    float getClock() override { return mSprites.clock; }
    void resize(int width, int height) override;

    // Read by tests, the demo and the benchmark.
    bool isInitialised() const { return mInitialised; }
    int frameCount() const { return mFrameCount; }
    int lightSetups() const { return mLightSetups; }
    float boardScale() const { return mBoardScale; }
    const std::vector<DelayedChange>& delayed() const { return mDelayed; }
    TableLayout layout() const;
    // The entry of an object; nullptr for objects the renderer does not hold.
    Entry* getObjectInfo(const RenderObject& object);
    const ViewCamera& orthoCamera() const { return mOrtho; }
    const ViewCamera& perspectiveCamera() const { return mPerspective; }
    float worldPerPixel() const { return mWorldPerPixel; }
    // Logical pixels: physical ones over the content scale.
    int logicalWidth() const;
    // Its pixel size is not fixed: showSliderPanel sets it to 16 or 14.
    const wxFont& panelFont() const { return mPanelFont; }
    // Makes the renderer's own GL context current; the canvas sets it, and the
    // operations that load pictures or draw outside the paint path call it first.
    void setMakeCurrent(std::function<bool()> makeCurrent) { mMakeCurrent = std::move(makeCurrent); }
    // One draw of the whole scene without clock step, due changes or swap.
    void drawScene();

protected:
    // The OpenGL part of a frame; tests without a display replace it.
    virtual void drawPass();

private:
    // Does nothing when no callback is set, so the renderer can run without a canvas. The
    // callback's result is ignored.
    void makeCurrent() {
        if (mMakeCurrent) mMakeCurrent();
    }
    void loadTexture(Texture* texture, const std::string& name);
    Texture* pictureTexture(const std::string& name);
    Sprite* addTop(Texture* texture, const TexRect& rect, float width, int gridX = 1, int gridY = 1);
    static std::unique_ptr<Sprite> makeSprite(Texture* texture, const TexRect& rect, float width);
    static void hide(Entry& entry);
    void createBoard();
    void createSlider();
    void createTrumpBubble();
    void createDialog();
    void createStatistics();
    void readSymbolTable(const std::string& file);
    void fitSuitSymbols();
    void sizeBackground();
    float fontPixels(float basis) const;
    void naturalScale(Sprite* sprite) const;
    Pose2d pose2d(const RenderObject& object, const RenderPosition& position, Sprite* sprite) const;
    Pose3d pose3d(const RenderPosition& position) const;
    void dropDelayed(const RenderObject& object);
    bool hasDelayed(const RenderObject& object, int state) const;
    void setupLights();
    bool answerFor(const Sprite* top, const Sprite* child, RenderObject& object) const;
    // One measuring DC shared by the panels; each caller must select its own font before
    // measuring, since the last one stays set.
    wxMemoryDC& measureDC();
    void drawOutlined(wxDC& dc, const wxString& text, int x, int y);
    int trumpColumn(int symbol) const;

    SpriteScene mSprites;
    Scene3d mScene;
    std::unique_ptr<Mesh> mTableMesh;
    std::unique_ptr<Mesh> mCardMeshes[jrNumCards];
    std::unique_ptr<Mesh> mTrumpMeshes[jrNumTrumpSymbols];

    bool mInitialised = false;
    int mFrameCount = 0;
    int mLightSetups = 0;
    bool mBackgroundOpaque = false;
    bool mAnimationsOff = false;
    bool mIs3d = false;
    bool mHandCurved = true;
    bool mShadows = true;
    bool mLargeLayout = false;
    float mViewCornerX = 0, mViewCornerY = 0;
    // Physical pixels; showSpeechBubble divides the height by the content scale before comparing
    // it with text sizes, which are logical.
    int mWidth = 0, mHeight = 0;
    float mWorldPerPixel = 1.0f;
    int mNumPlayers = 4;
    // -1 until setMyPlayer has named a seat.
    int mMyPlayer = -1;
    int mGameType = 5;
    int mNumHandCards = 9;
    // 2.2 for a board without buttons and 1.8 with them, as showBoardButtons sets it.
    float mBoardScale = 2.2f;
    float mAnimationStep = 0.02f;
    Vec3 mEye{0, 10, 10};
    Vec3 mTarget{0, 0, 0};
    // Seven rows leave room for the state numbers 0 to 6 (jrActive) as row index.
    float mStateTints[7][4];
    float mOtherCardScale = 0.6f;
    int mInitWidth = 0;
    std::vector<DelayedChange> mDelayed;
    RenderPosition mCardPositions[jrNumCards];
    ViewCamera mOrtho, mPerspective;

    // Textures.
    Texture* mBackground = nullptr;
    Texture* mCardBack = nullptr;
    Texture* mCardSet = nullptr;
    Texture* mTrumpStrip = nullptr;
    Texture* mTrumpButtons = nullptr;
    Texture* mTrumpDisabled = nullptr;
    Texture* mSymbolPicture = nullptr;
    Texture* mSymbolOver = nullptr;
    // One texture for all four seats, stacked in quarters: seat 0 is read from 0.75 to 1 and seat
    // 3 from 0 to 0.25 of its height.
    Texture* mSeatPictures = nullptr;
    // Index 0 serves a negative seat and seat + 1 the others, as in mBubbles. Each bubble needs
    // its own texture because its size and text differ.
    Texture* mBubbleTextures[5] = {};
    Texture* mSliderTexture = nullptr;
    Texture* mTrumpBubbleTexture = nullptr;
    Texture* mDialogTexture = nullptr;

    // Objects.
    Entry mTable;
    Entry mCards[jrNumCards];
    Entry mTrumps[jrNumTrumpSymbols];
    Entry mSymbols[jrNumSymbols];
    Entry mGameChoices[5];
    Entry mGameLogos[5];
    Entry mSeatPictureSprites[4];
    Entry mLogo, mCarpet, mHelperHand;
    Entry mWindButtons[6];
    Entry mBubbles[5];
    Entry mBoard, mStatistics;
    // Indexed by slot on the board, not by symbol, so slot 0 can show any symbol; mTrumpChoices is
    // indexed by the symbol itself.
    Entry mBoardButtons[jrNumTrumpSymbols];
    Entry mBoardPictures[4];
    Entry mSlider, mConfirm, mNeedle, mDigits[10];
    // The slider's bar and its marked part are bare sprites without a state record, so they have
    // no Entry.
    Sprite* mBar = nullptr;
    Sprite* mValueBar = nullptr;
    Entry mTrumpBubble, mTrumpChoices[jrNumTrumpSymbols];
    Entry mDialog, mDialogButtons[jrNumButtons];

    wxFont mBubbleFont, mPanelFont, mSmallFont, mBoardFont, mLargeFont;
    std::function<bool()> mMakeCurrent;
    std::unique_ptr<wxBitmap> mMeasureBitmap;
    // Must stay declared after mMeasureBitmap: members are destroyed in reverse order, so the DC
    // goes before the bitmap it has selected.
    std::unique_ptr<wxMemoryDC> mMeasureDC;
};
