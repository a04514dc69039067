/*
 * Draws a card table either flat, with sprites under an orthographic camera, or in 3-D, with
 * meshes under a perspective camera and the remaining sprites laid on top. An Entry ties an
 * object's recorded state to its sprite and, for cards and trump symbols, also to a mesh, so both
 * views follow the same calls. Outside code names an object by type and number; getObjectInfo
 * turns that into the Entry, and the state, movement and picking methods work through it. Moves
 * are queued as animations and later state changes as entries in mDelayed, and renderFrame then
 * advances and applies them one step at a time. init has to run before drawing, picking or moving
 * do anything, while resize may come earlier because it then just stores the window size.
 */
#include "JassGLRenderer.h"

#include <GL/gl.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "GLView.h"
#include "JassAssert.h"
#include "JassResources.h"
#include "RenderResources.h"
#include "SymbolTable.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kViewWidth = 5.5f, kViewHeight = 4.0f;
constexpr float kBoardSize = 1.0f;
// Sizes with an f suffix are in world units of the orthographic view, except where the name says
// 3d or Mesh, which are lengths in the perspective scene.
constexpr float kCardSize = 0.643f;
constexpr float kCardWidth3d = 1.2f, kCardHeight3d = 2.0f;
constexpr float kTrumpSymbolSize = 0.3f;
constexpr float kSuitSymbolDiagonal = 1.5f;
constexpr float kTrumpMeshWidth = 0.8f;
constexpr int kTrumpColumns = 14;
// World units per picture pixel for the symbol pictures: 250 pixels make a sprite 1.0 wide.
constexpr float kSymbolScale = 0.004f;
constexpr float kGameLogoSize = 1.5f;
constexpr float kPictureSize = 0.5f;
constexpr float kLogoSize = 3.0f;
constexpr int kSliderWidth = 250;
constexpr int kButtonCell = 40;
constexpr int kBubbleMargin = 30;
constexpr float kWindButtonSize = 0.2f;
constexpr float kNumberButtonSize = 0.14f;
constexpr int kBoardMargin = 30;
constexpr float kHelperHandSize = 0.5f;

// Values run left, bottom, right, top in texture coordinates.
const TexRect kWhole{0, 0, 1, 1};

// The card picture has 9 columns and 4 rows, and the rectangle is drawn in by 0.006 at the sides
// and 0.0135 at top and bottom so that neighbouring cards do not bleed in. Card 10 is column 1,
// row 1: left 0.117, bottom 0.2635, right 0.216, top 0.4865.
TexRect cardRect(int n) {
    const float left = (n % 9) / 9.0f + 0.006f, bottom = (n / 9) * 0.25f + 0.0135f;
    return {left, bottom, left + 1 / 9.0f - 0.012f, bottom + 0.25f - 0.027f};
}

// Index 0 is the band with the highest texture coordinates, 0.75 to 1, and index 3 the one from 0
// to 0.25.
TexRect quarterRect(int i) { return {0, (3 - i) * 0.25f, 1, (4 - i) * 0.25f}; }

// The width of 0 leaves the character width to wxWidgets; heights below 4 pixels are raised to 4.
wxFont dejaVu(int pixels, bool bold = false) {
    wxFontInfo info(wxSize(0, std::max(4, pixels)));
    info.FaceName("DejaVu Sans");
    if (bold) info.Bold();
    return wxFont(info);
}

// The upper bound is excluded, so array sizes can be passed as they are.
bool inRange(int v, int lo, int hi) { return v >= lo && v < hi; }

} // namespace

std::u32string toU32Text(const wxString& text) {
    const std::wstring w = text.ToStdWstring();
    return std::u32string(w.begin(), w.end());
}

wxString fromU32Text(const std::u32string& text) { return wxString(std::wstring(text.begin(), text.end())); }

JassGLRenderer::JassGLRenderer() {
    mTableMesh = std::make_unique<Mesh>();
    // The mesh objects exist from construction on, and init just fills them, so the pointers given
    // to mScene and to the entries stay the same.
    for (auto& m : mCardMeshes) m = std::make_unique<Mesh>();
    for (auto& m : mTrumpMeshes) m = std::make_unique<Mesh>();
    for (auto& t : mStateTints) t[0] = t[1] = t[2] = t[3] = 1;
    for (int n = 0; n < jrNumCards; ++n) mCardPositions[n] = {jrPosDeck, 0, n, 0, 0, false};
}

JassGLRenderer::~JassGLRenderer() = default;

int JassGLRenderer::logicalWidth() const {
    // Window pixels become logical ones: 2000 pixels at a content scale of 2 give 1000. The floor
    // of 0.01 prevents a division by zero.
    const float u = std::max(0.01f, JassResources::getInstance().contentScale);
    return static_cast<int>(mWidth / u);
}

TableLayout JassGLRenderer::layout() const {
    // The snapshot is built anew on each call, so a place is computed from the current view, mode
    // and player values. Before the board sprite exists its width counts as 0.
    TableLayout l;
    l.numPlayers = mNumPlayers;
    l.myPlayer = mMyPlayer;
    l.handCurved = mHandCurved;
    l.is3d = mIs3d;
    l.worldPerPixel = mWorldPerPixel;
    l.viewCornerX = mViewCornerX;
    l.viewCornerY = mViewCornerY;
    l.contentScale = JassResources::getInstance().contentScale;
    l.ownCardScale = 1.0f;
    l.otherCardScale = mOtherCardScale;
    l.boardWidth = mBoard.sprite != nullptr ? mBoard.sprite->width : 0;
    l.eye = mEye;
    l.target = mTarget;
    return l;
}

// --- set-up -----------------------------------------------------------------

void JassGLRenderer::loadTexture(Texture* texture, const std::string& name) {
    // A picture that fails to load ends in fatal. Loading into an existing Texture keeps the
    // object, which is how setCardSet and setLanguage change pictures under sprites that already
    // point to it.
    if (!texture->load(name, 0, 0, 0)) JassResources::fatal(wxString::FromUTF8(texture->loadError()));
}

Texture* JassGLRenderer::pictureTexture(const std::string& name) {
    Texture* t = TextureManager::getInstance().load("");
    loadTexture(t, name);
    return t;
}

// The sprite starts hidden without a fade, and the caller owns it until it is handed to mSprites
// or to a parent sprite.
std::unique_ptr<Sprite> JassGLRenderer::makeSprite(Texture* texture, const TexRect& rect, float width) {
    auto s = std::make_unique<Sprite>(texture, rect, 1, 1, width);
    s->setVisible(false, 0);
    return s;
}

// Ownership passes to mSprites; the entries keep the returned raw pointer and must not delete it.
Sprite* JassGLRenderer::addTop(Texture* texture, const TexRect& rect, float width, int gridX, int gridY) {
    auto s = makeSprite(texture, rect, width);
    s->gridX = gridX;
    s->gridY = gridY;
    return mSprites.add(std::move(s));
}

// Takes effect at once, with no fade, unlike setObjectState. Changes waiting in mDelayed for this
// object are not removed.
void JassGLRenderer::hide(Entry& entry) {
    entry.state.state = jrHidden;
    if (entry.sprite) entry.sprite->setVisible(false, 0);
    if (entry.mesh) entry.mesh->setVisible(false);
}

// Symbols 12 and 13 share column 12 and symbol 14 uses column 13, which keeps the result within
// the 14 columns of the strip.
int JassGLRenderer::trumpColumn(int symbol) const {
    if (symbol == 13) return 12;
    if (symbol == 14) return 13;
    return symbol;
}

static TexRect columnRect(int column) {
    // Column 3 spans 0.214 to 0.286. The vertical range is one full height moved up by 0.01.
    const float left = static_cast<float>(column) / kTrumpColumns;
    return {left, 0.01f, left + 1.0f / kTrumpColumns, 1.01f};
}

float JassGLRenderer::fontPixels(float basis) const {
    // Fonts grow with the window but do not shrink below the basis: with basis 16, a width of 1600
    // gives 25.6 and a width of 800 gives 16. mInitWidth is taken once in init, so a later resize
    // does not change the result.
    return std::max(basis, mInitWidth * basis / 1000.0f);
}

void JassGLRenderer::sizeBackground() {
    if (!mTable.sprite) return;
    const int w = std::max(1, logicalWidth());
    const float u = std::max(0.01f, JassResources::getInstance().contentScale);
    const int h = std::max(1, static_cast<int>(mHeight / u));
    // The factor measures how far the window's shape is from 3:2, in either direction, and
    // enlarges the background to match, up to three times. For 1024 by 768, r is 0.889 and rr
    // 1.125, so the width becomes 6 * 1.125 = 6.75.
    const float r = static_cast<float>(w) / h / 1.5f;
    const float rr = r >= 1 ? r : 1 / r;
    mTable.sprite->setSize(std::max(6.0f, w * kViewWidth / 1024) * std::min(3.0f, rr), 0);
}

// The order of the steps matters: textures come before the sprites that point to them, panels
// before the symbol table that sizes their buttons, and resize last, when the sprites it places
// exist.
void JassGLRenderer::init(int numPlayers, int numHandCards, int cardSet, int language, bool largeLayout) {
    makeCurrent();
    // 1. Values.
    mNumPlayers = numPlayers;
    mNumHandCards = numHandCards;
    mLargeLayout = largeLayout;
    mMyPlayer = -1;
    mGameType = 5;
    mDelayed.clear();
    mAnimationsOff = false;
    mIs3d = false;
    mHandCurved = true;
    mShadows = true;
    // Clock time per rendered frame, so a move with a duration of 0.5 takes 25 frames.
    mAnimationStep = 0.02f;
    mEye = Vec3(0, 10, 10);
    mTarget = Vec3(0, 0, 0);
    for (auto& t : mStateTints) t[0] = t[1] = t[2] = t[3] = 1;
    // Row 3 is the one darkened state; its fourth value stays 1, so such a card is dimmed but not
    // made transparent.
    mStateTints[3][0] = mStateTints[3][1] = mStateTints[3][2] = 0.3f;
    mOtherCardScale = largeLayout ? 0.7f : 0.6f;
    mInitWidth = logicalWidth();

    // 2. Pictures and empty textures.
    TextureManager& textures = TextureManager::getInstance();
    mBackground = pictureTexture("background.png");
    mBackgroundOpaque = mBackground->pixels && mBackground->width > 0;
    // Looks for a pixel whose fourth byte is not 255. Rows are texWidth apart but just the first
    // width pixels are tested, so padding does not count. The flag is part of the outer condition,
    // so the first hit ends both loops. drawPass uses the result to leave out the colour clear.
    for (int y = 0; mBackgroundOpaque && y < mBackground->height; ++y)
        for (int x = 0; x < mBackground->width; ++x)
            if ((*mBackground->pixels)[(static_cast<size_t>(y) * mBackground->texWidth + x) * 4 + 3] != 255) {
                mBackgroundOpaque = false;
                break;
            }
    mCardBack = pictureTexture("cardBack.png");
    // These objects are made ahead of their contents so that sprites can be built on them now and
    // their pictures loaded or replaced later.
    for (Texture** t : {&mCardSet, &mTrumpStrip, &mTrumpButtons, &mTrumpDisabled, &mSymbolPicture,
                        &mSymbolOver, &mSeatPictures, &mSliderTexture, &mTrumpBubbleTexture, &mDialogTexture})
        *t = textures.load("");
    for (Texture*& t : mBubbleTextures) t = textures.load("");

    // 3. Background and table.
    mTable.sprite = addTop(mBackground, kWhole, 6, 5, 5);
    mTable.state.state = jrShown;
    mTable.sprite->setVisible(true, 0);
    sizeBackground();
    if (!mTableMesh->load("table.obj")) JassResources::fatal(wxString::FromUTF8(mTableMesh->loadError()));
    mTableMesh->centre();
    mTableMesh->scaleToSize(15);
    Pose3d tablePose;
    // A quarter turn about the x axis: a point (x, y, z) goes to (x, z, -y), so the model's z axis
    // points up in the scene.
    tablePose.rotation = Mat33::rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    tablePose.position = Vec3(0, -0.2f, 0);
    mTableMesh->setPose(tablePose);
    mTableMesh->setVisible(true);
    mScene.addMesh(mTableMesh.get());

    // 4, 5. Trump meshes, card set.
    for (auto& m : mTrumpMeshes) {
        m->clear();
        m->setVisible(false);
        mScene.addMesh(m.get());
    }
    // Must precede the sprites and meshes because the strip's width and height are read below. Its
    // call to fitSuitSymbols meets trump meshes that are still empty, which is why that call is
    // repeated once they are built.
    setCardSet(cardSet);

    // 6. Cards.
    for (int n = 0; n < jrNumCards; ++n) {
        Entry& e = mCards[n];
        e.sprite = addTop(mCardSet, cardRect(n), kCardSize);
        e.sprite->back = mCardBack;
        e.sprite->backRect = kWhole;
        mCardMeshes[n]->createCard(mCardSet, cardRect(n), mCardBack, kWhole, true, kCardWidth3d, kCardHeight3d);
        mCardMeshes[n]->setVisible(false);
        mScene.addMesh(mCardMeshes[n].get());
        e.mesh = mCardMeshes[n].get();
        e.state.state = jrHidden;
        // Comes after the sprite and mesh are stored in the entry: setObjectPosition does nothing
        // without a sprite and moves the mesh just when the entry has one.
        setObjectPosition({jrCard, n}, {jrPosDeck, 0, n, 0, 0, false});
    }

    // 7. Trump symbols; the suit symbols get their diagonal now as after a card-set change.
    const float stripHeight = mTrumpStrip->width > 0
                                  ? kTrumpMeshWidth * mTrumpStrip->height / (mTrumpStrip->width / float(kTrumpColumns))
                                  : kTrumpMeshWidth;
    for (int j = 0; j < jrNumTrumpSymbols; ++j) {
        Entry& e = mTrumps[j];
        const TexRect r = columnRect(trumpColumn(j));
        e.sprite = addTop(mTrumpStrip, r, kTrumpSymbolSize);
        // stripHeight keeps the proportions of one column: a strip of 1400 by 200 pixels has
        // columns 100 wide, giving 0.8 * 200 / 100 = 1.6. Front and back show the same column, so
        // the symbol is visible from both sides.
        mTrumpMeshes[j]->createCard(mTrumpStrip, r, mTrumpStrip, r, true, kTrumpMeshWidth, stripHeight);
        mTrumpMeshes[j]->setVisible(false);
        e.mesh = mTrumpMeshes[j].get();
        e.state.state = jrHidden;
    }
    fitSuitSymbols();

    // 8. Menu, logos, seat pictures, carpet, buttons, bubbles, helper hand.
    for (Entry& e : mSymbols) {
        // Rectangle and width are provisional; readSymbolTable replaces them with the symbol's own
        // band.
        e.sprite = addTop(mSymbolPicture, kWhole, 1.0f);
        e.state.state = jrHidden;
    }
    Texture* logos = pictureTexture("gameLogos.png");
    for (int i = 0; i < 5; ++i) {
        mGameChoices[i].sprite = addTop(logos, {0, (4 - i) * 0.2f, 1, (5 - i) * 0.2f}, kGameLogoSize);
        // The same five bands as the choices, with 0.12 cut from the upper end: for i = 0 the
        // choice uses 0.8 to 1.0 and the logo 0.8 to 0.88.
        mGameLogos[i].sprite = addTop(logos, {0, (4 - i) * 0.2f, 1, (5 - i) * 0.2f - 0.12f}, kGameLogoSize);
        mGameChoices[i].state.state = mGameLogos[i].state.state = jrHidden;
    }
    for (int i = 0; i < 4; ++i) {
        mSeatPictureSprites[i].sprite = addTop(mSeatPictures, quarterRect(i), kPictureSize);
        mSeatPictureSprites[i].state.state = jrHidden;
    }
    mLogo.sprite = addTop(pictureTexture("logo.png"), kWhole, kLogoSize);
    mCarpet.sprite = addTop(pictureTexture("carpet.png"), kWhole, 3.3f);
    Texture* wind = pictureTexture("windButtons.png");
    for (int k = 0; k < 6; ++k) mWindButtons[k].sprite = addTop(wind, {k / 6.0f, 0, (k + 1) / 6.0f, 1}, kWindButtonSize);
    for (int b = 0; b < 5; ++b) mBubbles[b].sprite = addTop(mBubbleTextures[b], kWhole, 2.0f);
    mBubbleFont = dejaVu(static_cast<int>(fontPixels(16)));
    mBoardFont = dejaVu(14, true);
    mHelperHand.sprite = addTop(pictureTexture("hand.png"), kWhole, kHelperHandSize);
    for (Entry* e : {&mLogo, &mCarpet, &mHelperHand}) e->state.state = jrHidden;
    for (Entry& e : mWindButtons) e.state.state = jrHidden;
    for (Entry& e : mBubbles) e.state.state = jrHidden;

    // 9. Board, slider, trump bubble, dialog, symbols, statistics.
    createBoard();
    clearBoard();
    createSlider();
    createTrumpBubble();
    createDialog();
    mPanelFont = dejaVu(static_cast<int>(fontPixels(16)));
    // Needs the sprites of the slider and the dialog, since readSymbolTable writes to them without
    // testing for null.
    setLanguage(language);
    createStatistics();

    // 10. Fonts.
    mSmallFont = dejaVu(12);
    mLargeFont = dejaVu(48);

    // 11.
    reset();
    // Set before the call to resize, which otherwise returns before it sets up cameras and places.
    mInitialised = true;
    // Starting from 0 makes drawPass set up the lights again.
    mFrameCount = 0;
    resize(mWidth, mHeight);
}

void JassGLRenderer::createBoard() {
    mBoard.sprite = addTop(pictureTexture("board.png"), kWhole, kBoardSize);
    mBoard.state.state = jrHidden;
    for (int i = 0; i < jrNumTrumpSymbols; ++i) {
        // Buttons and pictures are children of the board, so their poses are relative to it.
        // pose2d converts them when another object has to go to the same spot.
        mBoardButtons[i].sprite = mBoard.sprite->addChild(makeSprite(mTrumpButtons, columnRect(trumpColumn(i)), kTrumpSymbolSize));
        mBoardButtons[i].state.state = jrHidden;
    }
    for (int i = 0; i < 4; ++i) {
        mBoardPictures[i].sprite = mBoard.sprite->addChild(makeSprite(mSeatPictures, quarterRect(i), kPictureSize));
        mBoardPictures[i].state.state = jrHidden;
    }
}

void JassGLRenderer::createSlider() {
    mSlider.sprite = addTop(mSliderTexture, kWhole, 1.0f);
    mSlider.state.state = jrHidden;
    Sprite* p = mSlider.sprite;
    mConfirm.sprite = p->addChild(makeSprite(mSymbolPicture, kWhole, 1.0f));
    mBar = p->addChild(makeSprite(pictureTexture("sliderBar.png"), kWhole, 0.8f));
    mValueBar = p->addChild(makeSprite(pictureTexture("sliderOverBar.png"), kWhole, 0.8f));
    mNeedle.sprite = p->addChild(makeSprite(pictureTexture("sliderNeedle.png"), kWhole, 0.1f));
    // Bar and needle are made visible inside the panel from the start, whereas the value bar and
    // digits stay hidden. The needle's recorded state is still jrHidden, so getState does not tell
    // whether its sprite is visible.
    mBar->setVisible(true, 0);
    mNeedle.sprite->setVisible(true, 0);
    Texture* digits = pictureTexture("numberButtons.png");
    for (int d = 0; d < 10; ++d) {
        mDigits[d].sprite = p->addChild(makeSprite(digits, {d * 0.1f, 0, (d + 1) * 0.1f, 1}, kNumberButtonSize));
        mDigits[d].state.state = jrHidden;
    }
    mConfirm.state.state = mNeedle.state.state = jrHidden;
}

void JassGLRenderer::createTrumpBubble() {
    mTrumpBubble.sprite = addTop(mTrumpBubbleTexture, kWhole, 1.0f);
    mTrumpBubble.state.state = jrHidden;
    for (int i = 0; i < jrNumTrumpSymbols; ++i) {
        // Choices are built on mTrumpButtons like the board buttons, not on the strip used for the
        // symbols on the table.
        mTrumpChoices[i].sprite =
            mTrumpBubble.sprite->addChild(makeSprite(mTrumpButtons, columnRect(trumpColumn(i)), kTrumpSymbolSize));
        mTrumpChoices[i].state.state = jrHidden;
    }
}

void JassGLRenderer::createDialog() {
    mDialog.sprite = addTop(mDialogTexture, kWhole, 1.0f);
    mDialog.state.state = jrHidden;
    for (Entry& b : mDialogButtons) {
        // The buttons share one picture, and each gets its own band of it from readSymbolTable.
        b.sprite = mDialog.sprite->addChild(makeSprite(mSymbolPicture, kWhole, 1.0f));
        b.state.state = jrHidden;
    }
}

void JassGLRenderer::createStatistics() {
    mStatistics.sprite = addTop(pictureTexture("board.png"), kWhole, kBoardSize);
    mStatistics.state.state = jrHidden;
}

void JassGLRenderer::fitSuitSymbols() {
    // Just the first four meshes are scaled to a common size; the others keep the size createCard
    // gave them.
    for (int j = 0; j < 4; ++j) mTrumpMeshes[j]->scaleToSize(kSuitSymbolDiagonal);
}

// Values other than 0 and 1 leave the present card set in place. Otherwise the pictures are loaded
// into the existing textures, so sprites and their rectangles need not be rebuilt.
void JassGLRenderer::setCardSet(int cardSet) {
    makeCurrent();
    const char* prefix;
    if (cardSet == 0) prefix = "d";
    else if (cardSet == 1) prefix = "f";
    else return;
    const std::string p(prefix);
    loadTexture(mCardSet, p + "cardset01.png");
    loadTexture(mTrumpStrip, p + "trumps.png");
    loadTexture(mTrumpButtons, p + "trumps.png");
    loadTexture(mTrumpDisabled, p + "trumpButtonsDisabled.png");
    fitSuitSymbols();
}

void JassGLRenderer::setLanguage(int language) {
    makeCurrent();
    // Language 1 selects the files with prefix e, and other values select those with prefix g. The
    // pictures go first because the symbol table is read against the height and width of
    // mSymbolPicture.
    const std::string p = language == 1 ? "e" : "g";
    loadTexture(mSymbolPicture, p + "symbols.png");
    loadTexture(mSymbolOver, p + "symbolsover.png");
    readSymbolTable(p + "symbols.txt");
}

void JassGLRenderer::readSymbolTable(const std::string& file) {
    RenderResources* resources = RenderResources::instance();
    const std::optional<std::string> text = resources ? resources->open2d(file) : std::nullopt;
    // The text is dereferenced below without another test, so this relies on fatal not returning.
    if (!text) JassResources::fatal(wxString::FromUTF8("2d/" + file + ": missing symbol table"));
    const int h = mSymbolPicture->height;
    const float width = kSymbolScale * mSymbolPicture->width;
    for (const SymbolBand& band : ::readSymbolTable(*text, h)) {
        // Slots below jrNumButtons are dialog buttons and the rest are menu symbols, counted from
        // 0 again: slot jrNumButtons is mSymbols[0]. All get the width of the whole picture; just
        // the band differs.
        Sprite* s = band.slot < jrNumButtons ? mDialogButtons[band.slot].sprite : mSymbols[band.slot - jrNumButtons].sprite;
        s->frontRect = symbolRect(band, h);
        s->setSize(width, 0);
    }
    // The slider's confirm button has no slot of its own and copies the look of dialog button 0,
    // so it must follow the loop.
    mConfirm.sprite->frontRect = mDialogButtons[0].sprite->frontRect;
    mConfirm.sprite->setSize(mDialogButtons[0].sprite->width, 0);
}

void JassGLRenderer::setRenderMode(int mode, bool shadows) {
    // Mode 1 is 3-D and other values are 2-D. The seat pictures are placed again because layout()
    // now reports the other mode; further objects keep their poses until they are next placed.
    mIs3d = mode == 1;
    mShadows = shadows;
    for (int i = 0; i < 4; ++i) setObjectPosition({jrPlayerPicture, i}, {jrPosPlayerPicture, i});
}

void JassGLRenderer::naturalScale(Sprite* sprite) const {
    // Makes one texel cover contentScale window pixels. With 200 texels, 0.005 world units per
    // pixel, sprite width 1 and content scale 2, the scale is 2: the sprite is 2 units wide, or
    // 400 pixels. Sprites without a width are left alone.
    if (sprite && sprite->width > 0)
        sprite->pose.scale = sprite->texelWidth() * mWorldPerPixel / sprite->width *
                             JassResources::getInstance().contentScale;
}

void JassGLRenderer::resize(int width, int height) {
    mWidth = width;
    mHeight = height;
    if (!mInitialised) return;
    mOrtho.setViewport(0, 0, width, height);
    setOrthoView(mOrtho, mWorldPerPixel, kViewWidth, kViewHeight);
    // The world position of window pixel (0, 0) is what layout() hands on as the view corner, so
    // it has to be updated before the objects below are placed.
    const Vec3 corner = windowToWorld(mOrtho, 0, 0, 0);
    mViewCornerX = corner.x;
    mViewCornerY = corner.y;
    mPerspective.setViewport(0, 0, width, height);
    setPerspectiveCamera(mPerspective, mEye, mTarget, kViewWidth, kViewHeight);
    for (int i = 0; i < jrNumSymbols; ++i) setObjectPosition({jrSymbol, i}, {jrPosMenu, 0, i});
    setObjectPosition({jrHelperHand, 0}, {jrPosHelperHand});
    setObjectPosition({jrCarpet, 0}, {jrPosCarpet});
    setObjectPosition({jrStatistics, 0}, {jrPosStatistics});
    // Bubbles and panels are rescaled because the world size of a pixel depends on the window.
    for (Entry& b : mBubbles) naturalScale(b.sprite);
    for (Entry* e : {&mSlider, &mTrumpBubble, &mDialog}) naturalScale(e->sprite);
    sizeBackground();
}

// --- objects and places -------------------------------------------------------

JassGLRenderer::Entry* JassGLRenderer::getObjectInfo(const RenderObject& o) {
    // Null is returned for an unknown type and for a number that fails an inRange test; callers
    // treat that as nothing to do. Types without such a test index their array with the number as
    // given.
    checkObjectNumber(o);
    const int n = o.number;
    switch (o.type) {
    case jrCard: return &mCards[n];
    case jrTrumpSymbol: return &mTrumps[n];
    case jrTable: return &mTable;
    case jrSymbol: return &mSymbols[n];
    case jrHelperHand: return &mHelperHand;
    // Bubble numbers run from -1 to 3 and are stored at 0 to 4; answerFor does the reverse.
    case jrBubble: return inRange(n, -1, 4) ? &mBubbles[n + 1] : nullptr;
    case jrSliderPanel: return &mSlider;
    case jrSliderNeedle: return &mNeedle;
    case jrSliderButton: return &mConfirm;
    case jrTrumpBubble: return &mTrumpBubble;
    case jrTrumpChoice: return &mTrumpChoices[n];
    case jrBoard: return &mBoard;
    case jrBoardButton: return &mBoardButtons[n];
    case jrBoardProfile: return &mBoardPictures[n];
    case jrCarpet: return &mCarpet;
    case jrStatistics: return &mStatistics;
    case jrDialog: return &mDialog;
    case jrButton: return &mDialogButtons[n];
    case jrGameChoice: return inRange(n, 0, 5) ? &mGameChoices[n] : nullptr;
    case jrGameLogo: return inRange(n, 0, 5) ? &mGameLogos[n] : nullptr;
    case jrLogo: return &mLogo;
    case jrWindButton: return inRange(n, 0, 6) ? &mWindButtons[n] : nullptr;
    case jrPlayerPicture: return inRange(n, 0, 4) ? &mSeatPictureSprites[n] : nullptr;
    case jrNumberButton: return inRange(n, 0, 10) ? &mDigits[n] : nullptr;
    default: return nullptr;
    }
}

Pose2d JassGLRenderer::pose2d(const RenderObject&, const RenderPosition& pos, Sprite* sprite) const {
    // Turns a child's pose into world coordinates and takes z from its parent. An index out of
    // range or a sprite not yet made gives a default pose.
    auto childPose = [](const Entry* list, int count, int index, const Sprite* parent) {
        if (!inRange(index, 0, count) || !list[index].sprite || !parent) return Pose2d();
        Pose2d p = list[index].sprite->worldPose(parent);
        p.z = parent->pose.z;
        return p;
    };
    switch (pos.type) {
    case jrPosTrumpChoice: return childPose(mTrumpChoices, jrNumTrumpSymbols, pos.index, mTrumpBubble.sprite);
    case jrPosSliderNeedle: return childPose(&mNeedle, 1, 0, mSlider.sprite);
    case jrPosBoardButton: return childPose(mBoardButtons, jrNumTrumpSymbols, pos.index, mBoard.sprite);
    case jrPosBoardProfile: return childPose(mBoardPictures, 4, pos.index, mBoard.sprite);
    default: return get2dPose(layout(), pos, extentOf(sprite, mWorldPerPixel));
    }
}

// The random argument, 0 to 9, means two calls for the same place may give different poses. A
// caller that needs one target for several uses should call this once and keep the result, as
// moveObject does.
Pose3d JassGLRenderer::pose3d(const RenderPosition& pos) const { return get3dPose(layout(), pos, std::rand() % 10); }

// Jumps to the place without animation and does not cancel a move already under way. The place is
// remembered for cards alone, since moveObject and setObjectState depend on it.
void JassGLRenderer::setObjectPosition(const RenderObject& object, RenderPosition position) {
    Entry* e = getObjectInfo(object);
    if (!e || !e->sprite) return;
    e->sprite->pose = pose2d(object, position, e->sprite);
    if (e->mesh) e->mesh->setPose(pose3d(position));
    if (object.type == jrCard) mCardPositions[object.number] = position;
}

RenderPosition JassGLRenderer::getCardPosition(int card) {
    // An invalid card number yields a default position instead of an error.
    return inRange(card, 0, jrNumCards) ? mCardPositions[card] : RenderPosition();
}

// --- states -------------------------------------------------------------------

void JassGLRenderer::setObjectState(const RenderObject& object, const RenderObjectStateRecord& record) {
    Entry* e = getObjectInfo(object);
    if (!e || !e->sprite) return;
    // The whole record is replaced first, then the sprite and mesh are brought into line with it:
    // tint, lift, visibility, scale and picture. Waiting delayed changes are not touched.
    e->state = record;
    const int state = record.state;
    Sprite* s = e->sprite;
    if (object.type == jrCard) {
        // States outside 0 to 6 borrow the nearest row of the tint table. Sprite and mesh get the
        // same colour so that both views agree.
        const float* tint = mStateTints[std::clamp(state, 0, 6)];
        s->red = tint[0], s->green = tint[1], s->blue = tint[2];
        std::copy(tint, tint + 4, e->mesh->colour);
        RenderPosition place = mCardPositions[object.number];
        // A card in the hand is raised while highlighted and lowered in any other state. Going
        // through setObjectPosition also stores the lift in mCardPositions.
        if (place.type == jrPosHand) {
            place.lift = state == jrHighlighted ? 1 : 0;
            setObjectPosition(object, place);
        }
    }
    // Fade length in frames. Hiding takes half as long as showing: the slider panel appears over
    // 200 frames and goes over 100, a card over 100 and 50.
    const int f = object.type == jrSliderPanel || object.type == jrTrumpBubble ? 200 : 100;
    if (state == jrHidden) s->setVisible(false, f / 2);
    else s->setVisible(true, f);
    // Meshes have no fade here, so in 3-D the change shows at once.
    if (e->mesh) e->mesh->setVisible(state != jrHidden);
    switch (object.type) {
    case jrHelperHand:
    case jrTrumpChoice:
    case jrBoardButton:
    case jrWindButton:
    case jrNumberButton:
        // The scale is assigned, not multiplied, so repeated calls do not make the object grow.
        // Any scale set earlier is lost.
        s->pose.scale = state == jrHighlighted ? 1.2f : 1.0f;
        break;
    case jrGameChoice:
        // Game choices are only active in their row, which shrinks them.
        s->pose.scale = kGameRowScale * (state == jrHighlighted ? 1.2f : 1.0f);
        break;
    case jrSymbol:
    case jrSliderButton:
    case jrButton:
        s->pose.scale = object.type == jrSymbol && state == jrHighlighted ? 1.05f : 1.0f;
        // Just the texture is exchanged and the rectangle stays, so both pictures need the same
        // arrangement of bands.
        s->front = state == jrHighlighted ? mSymbolOver : mSymbolPicture;
        break;
    default:
        break;
    }
}

void JassGLRenderer::getObjectState(const RenderObject& object, RenderObjectStateRecord& record) {
    Entry* e = getObjectInfo(object);
    // An object that cannot be found gives a default record, so callers need no separate test.
    record = e ? e->state : RenderObjectStateRecord();
}

void JassGLRenderer::dropDelayed(const RenderObject& object) {
    std::erase_if(mDelayed, [&](const DelayedChange& d) { return d.object == object; });
}

bool JassGLRenderer::hasDelayed(const RenderObject& object, int state) const {
    return std::any_of(mDelayed.begin(), mDelayed.end(),
                       [&](const DelayedChange& d) { return d.object == object && d.state == state; });
}

// Type 0 stands for no object and is ignored. With a delay, the new change replaces any that wait
// for the same object; without one it is applied now, and waiting changes stay queued and may
// override it later.
void JassGLRenderer::setState(const RenderObject& object, int state, float delay) {
    if (object.type == 0) return;
    if (delay > 0) {
        dropDelayed(object);
        mDelayed.push_back({getClock() + delay, object, state});
        return;
    }
    Entry* e = getObjectInfo(object);
    if (!e) return;
    // Works on a copy of the record so that its other fields survive the change of state.
    RenderObjectStateRecord r = e->state;
    r.state = state;
    setObjectState(object, r);
}

int JassGLRenderer::getState(const RenderObject& object) {
    if (object.type == 0) return 0;
    RenderObjectStateRecord r;
    getObjectState(object, r);
    return r.state;
}

// --- movement -------------------------------------------------------------------

void JassGLRenderer::placeObject(RenderObject object, int state, float delay, float duration, RenderPosition from,
                                 RenderPosition to) {
    Entry* e = getObjectInfo(object);
    if (!e || !e->sprite) return;
    // The starting place is set on the sprite and mesh alone. mCardPositions still holds the
    // card's previous place, and moveObject uses that, not from, to choose the curve and face
    // texture.
    e->sprite->pose = pose2d(object, from, e->sprite);
    if (e->mesh) e->mesh->setPose(pose3d(from));
    moveObject(object, state, delay, duration, to);
}

// Returns the clock time at which the move ends, also when the object is not found, so calls can
// be chained on it.
float JassGLRenderer::moveObject(RenderObject object, int state, float delay, float duration, RenderPosition position) {
    const float end = getClock() + delay + duration;
    Entry* e = getObjectInfo(object);
    if (!e || !e->sprite) return end;
    Sprite* s = e->sprite;
    Mesh* mesh = e->mesh;
    // Start and target are fixed now, not when the delay runs out, so a move ordered during
    // another one begins from the pose of this moment.
    const Pose2d start = s->pose;
    Pose2d target = pose2d(object, position, s);
    const Pose3d start3 = mesh ? mesh->pose : Pose3d();
    const Pose3d target3 = mesh ? pose3d(position) : Pose3d();
    if (object.type == jrHelperHand && position.type != jrPosHelperHand) {
        // Cards in the hand are drawn with the perspective camera but the helper hand with the
        // orthographic one. The card's place is therefore projected to a window pixel and that
        // pixel taken back into the orthographic view.
        if (mIs3d && position.type == jrPosHand) {
            int wx, wy;
            float depth;
            worldToWindow(mPerspective, get3dPose(layout(), position, 0).position, wx, wy, depth);
            const Vec3 w = windowToWorld(mOrtho, wx, wy, 0);
            target.x = w.x;
            target.y = w.y;
        }
        target.setRotation(kPi / 4);
        // Shifts the turned hand by parts of its own size, 0.2 to the left and 0.225 down, so that
        // it is not centred on the object it points to.
        target.x += -0.4f * kHelperHandSize;
        target.y += -0.45f * kHelperHandSize;
        target.z = 1000;
    }
    std::optional<Vec3> tangent;
    if (object.type == jrCard) {
        // k is the place the card is leaving, so mCardPositions must not be updated until this
        // block is done.
        const int k = mCardPositions[object.number].type, t = position.type;
        const bool blank = t == jrPosHand && k == jrPosWonTricks && position.faceDown;
        // A card going face down from the won tricks to the hand gets -1 in place of the card
        // picture on sub-mesh 0; other card moves put the picture back.
        mesh->setSubMeshTexture(0, blank ? -1 : static_cast<int>(mCardSet->glName));
        // The starting direction follows the card's own axes, ten units long. The way from the won
        // tricks back to the hand uses the opposite sign of the way there. Other moves pass no
        // tangent.
        if (t == jrPosTrick) tangent = start3.rotation.column(1) * 10.0f;
        else if (t == jrPosWonTricks && k == jrPosTrick) tangent = start3.rotation.column(2) * 10.0f;
        else if (t == jrPosHand && k == jrPosWonTricks) tangent = start3.rotation.column(2) * -10.0f;
    }
    // Without animations the delay and duration are ignored for the pose, and the state below is
    // applied at once too.
    if (mAnimationsOff) {
        s->pose = target;
        if (mesh) mesh->setPose(target3);
    } else {
        auto a = std::make_unique<SpriteAnimation>();
        a->start = getClock() + delay;
        a->duration = duration;
        a->from = start;
        a->to = target;
        a->sprite = s;
        mSprites.addAnimation(std::move(a));
        if (mesh)
            mScene.addAnimation(std::make_unique<MeshAnimation>(mesh, start3, target3, tangent, std::nullopt,
                                                                mScene.clock + delay, duration));
    }
    // Recorded when the move is ordered, not on arrival, so getCardPosition already reports the
    // destination while the card is travelling.
    if (object.type == jrCard) mCardPositions[object.number] = position;
    // State 0 means move only: visibility, recorded state and waiting changes stay as they are.
    if (state == 0) return end;
    if (mAnimationsOff) {
        setState(object, state, 0);
        return end;
    }
    // An older waiting change could otherwise overwrite the state requested here.
    dropDelayed(object);
    // A small allowance keeps 0.4 / 0.02 at 20 frames in single precision.
    const int frames = static_cast<int>((delay + duration) / mAnimationStep + 1e-4f);
    if (state == jrHidden) {
        // The sprite fades during the whole move, delay included, while the recorded state and the
        // mesh change when the delayed entry falls due, so in 3-D the card stays visible until it
        // arrives.
        s->setVisible(false, frames);
        mDelayed.push_back({end, object, jrHidden});
    } else if (state == jrShown || state == jrActive) {
        // The recorded state becomes jrActive immediately; the delayed entry runs setObjectState
        // on arrival, which also sets tint and scale.
        if (state == jrActive) mDelayed.push_back({end, object, jrActive});
        s->setVisible(true, frames);
        if (mesh) mesh->setVisible(true);
        e->state.state = state;
    }
    return end;
}

void JassGLRenderer::stopAnimations() {
    mSprites.clearAnimations();
    mScene.clearAnimations();
    // Waiting state changes are discarded, not carried out, so an object due to be hidden on
    // arrival keeps its present recorded state.
    mDelayed.clear();
}

bool JassGLRenderer::isAnimating() {
    // Waiting state changes count as animation. A fade started by setObjectState alone does not.
    return !mSprites.animations.empty() || !mScene.animations.empty() || !mDelayed.empty();
}

// --- the frame --------------------------------------------------------------------

void JassGLRenderer::renderFrame() {
    if (!mInitialised) return;
    std::vector<DelayedChange> due, later;
    // Entries due now are separated and the list is replaced before any is applied, so setState
    // does not work on a list that is being walked.
    for (const DelayedChange& d : mDelayed) (d.time <= getClock() ? due : later).push_back(d);
    mDelayed = std::move(later);
    for (const DelayedChange& d : due) setState(d.object, d.state, 0);
    for (int b = -1; b < 4; ++b) {
        const RenderObject bubble{jrBubble, b};
        // A visible bubble is hidden on the next frame unless a delayed change to jrHidden is
        // waiting for it. Whoever shows a bubble must therefore also schedule its end; the hiding
        // itself fades over 50 frames.
        if (getState(bubble) != jrHidden && !hasDelayed(bubble, jrHidden)) setState(bubble, jrHidden, 0);
    }
    // Sprites and scene advance by the same step, which keeps an object's sprite and mesh in time
    // although their animations are measured on separate clocks.
    mSprites.advance(mAnimationStep);
    mScene.advance(mAnimationStep);
    drawPass();
    ++mFrameCount;
}

void JassGLRenderer::drawScene() {
    // Repaints the present state without advancing time, applying delayed changes or counting a
    // frame.
    if (mInitialised) drawPass();
}

void JassGLRenderer::setupLights() {
    ++mLightSetups;
    const Vec3 down(0.0099975f, 0.019995f, -0.99975f);
    // OpenGL transforms a light's position by the matrix in force when it is set, so each camera
    // is loaded before its lights: 0 and 1 belong to the orthographic view, 2 to the perspective
    // one.
    loadCamera(mOrtho);
    for (int i = 0; i < 2; ++i) {
        initLight(i);
        setSpotLight(i, Vec3(i == 0 ? 0.0f : -3.0f, 0, 5), down, 10, 88, 1, 0, 0);
    }
    loadCamera(mPerspective);
    initLight(2);
    setSpotLight(2, Vec3(10, 10, 10), Vec3(-0.57735f, -0.57735f, -0.57735f), 1, 80, 1, 0, 0);
}

void JassGLRenderer::drawPass() {
    // In 2-D an opaque background at full strength covers the window and is the
    // first sprite drawn: drawn without blending it needs no colour clear first.
    Sprite* background = mTable.sprite;
    // A background that is fading out, transparent or already marked to be skipped goes the
    // ordinary way, with a colour clear.
    const bool opaque = !mIs3d && mBackgroundOpaque && background->visible && background->alpha >= 1 &&
                        background->fadeSpeed >= 0 && !background->skipNextDraw;
    // The 3-D scene clears the depth buffer itself.
    glClear(opaque ? GL_DEPTH_BUFFER_BIT : mIs3d ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    // Repeated while the count is 0 to 9. drawScene does not raise the count, so its passes in
    // that time set the lights as well.
    if (mFrameCount <= 9) setupLights();
    if (opaque) {
        loadCamera(mOrtho);
        enableLight(0);
        enableLight(1);
        disableLight(2);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        background->drawTop();
        // Keeps mSprites.draw() below from drawing the background a second time.
        background->skipNextDraw = true;
    }
    if (mIs3d) {
        loadCamera(mPerspective);
        disableLight(0);
        disableLight(1);
        enableLight(2);
        glEnable(GL_DEPTH_TEST);
        mScene.draw(mShadows);
        glDisable(GL_ALPHA_TEST);
        // These objects are shown by the scene or left out in 3-D, so their flat sprites must not
        // appear on top. The flag leaves their visibility and state alone, ready for a return to
        // 2-D.
        for (Entry& c : mCards) c.sprite->skipNextDraw = true;
        for (Entry& t : mTrumps) t.sprite->skipNextDraw = true;
        mTable.sprite->skipNextDraw = true;
        mCarpet.sprite->skipNextDraw = true;
    }
    loadCamera(mOrtho);
    enableLight(0);
    enableLight(1);
    disableLight(2);
    mSprites.draw();
    for (int i = 0; i < 3; ++i) disableLight(i);
}

// --- picking --------------------------------------------------------------------------

bool JassGLRenderer::answerFor(const Sprite* top, const Sprite* child, RenderObject& o) const {
    // A null sprite gives -1, so a hit without a child passes through the child tests.
    auto find = [](const Entry* list, int count, const Sprite* s) {
        for (int i = 0; s && i < count; ++i)
            if (list[i].sprite == s) return i;
        return -1;
    };
    int k;
    // Cards, trump symbols and seat pictures count as sprites in 2-D alone. A picture on the board
    // answers as the board itself. Sprites with no branch here, such as the table, carpet or
    // dialog background, give false and leave o unchanged, which in 3-D lets pick go on to the
    // meshes.
    if (!mIs3d && (k = find(mCards, jrNumCards, top)) >= 0) o = {jrCard, k};
    else if (!mIs3d && (k = find(mTrumps, jrNumTrumpSymbols, top)) >= 0) o = {jrTrumpSymbol, k};
    else if (!mIs3d && (k = find(mSeatPictureSprites, 4, top)) >= 0) o = {jrPlayerPicture, k};
    else if ((k = find(mBoardButtons, jrNumTrumpSymbols, child)) >= 0) o = {jrBoardButton, k};
    else if (find(mBoardPictures, 4, child) >= 0) o = {jrBoard, 0};
    else if (top == mBoard.sprite) o = {jrBoard, 0};
    else if (top == mStatistics.sprite) o = {jrStatistics, 0};
    else if ((k = find(mSymbols, jrNumSymbols, top)) >= 0) o = {jrSymbol, k};
    else if ((k = find(mBubbles, 5, top)) >= 0) o = {jrBubble, k - 1};
    else if ((k = find(mTrumpChoices, jrNumTrumpSymbols, child)) >= 0) o = {jrTrumpChoice, k};
    else if (child && child == mNeedle.sprite) o = {jrSliderNeedle, 0};
    else if ((k = find(mDigits, 10, child)) >= 0) o = {jrNumberButton, k};
    else if (child && child == mConfirm.sprite) o = {jrSliderButton, 0};
    else if ((k = find(mDialogButtons, jrNumButtons, child)) >= 0) o = {jrButton, k};
    else if ((k = find(mGameChoices, 5, top)) >= 0) o = {jrGameChoice, k};
    else if ((k = find(mGameLogos, 5, top)) >= 0) o = {jrGameLogo, k};
    else if ((k = find(mWindButtons, 6, top)) >= 0) o = {jrWindButton, k};
    else if (top == mLogo.sprite) o = {jrLogo, 0};
    else if (top == mHelperHand.sprite) o = {jrHelperHand, 0};
    else return false;
    return true;
}

bool JassGLRenderer::pick(int x, int y, RenderObject& object) {
    object = {0, 0};
    if (!mInitialised) return false;
    // In 3-D the sprites the 3-D view draws instead take no part in the hit.
    std::vector<std::pair<Sprite*, bool>> skipped;
    if (mIs3d) {
        auto skip = [&skipped](Sprite* s) {
            // The old flag is saved with the sprite because picking must not change what the next
            // drawing pass leaves out.
            skipped.push_back({s, s->skipNextDraw});
            s->skipNextDraw = true;
        };
        for (Entry& c : mCards) skip(c.sprite);
        for (Entry& t : mTrumps) skip(t.sprite);
        skip(mTable.sprite);
        skip(mCarpet.sprite);
    }
    Sprite* child = nullptr;
    Sprite* top = mSprites.pick(mOrtho, x, y, &child);
    // Restored before any return, whether or not something was hit.
    for (auto& [s, flag] : skipped) s->skipNextDraw = flag;
    if (top && answerFor(top, child, object)) return true;
    object = {0, 0};
    if (!mIs3d) return false;
    // Sprites lie over the scene, so meshes are asked after them. Hitting the table mesh matches
    // neither loop and gives false with an object of {0, 0}.
    const Mesh* hit = mScene.pick(mPerspective, x, y);
    for (int n = 0; n < jrNumCards && hit; ++n)
        if (hit == mCardMeshes[n].get()) {
            object = {jrCard, n};
            return true;
        }
    for (int k = 0; k < jrNumTrumpSymbols && hit; ++k)
        if (hit == mTrumpMeshes[k].get()) {
            object = {jrTrumpSymbol, k};
            return true;
        }
    return false;
}
