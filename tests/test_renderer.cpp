// The assembled renderer drawn for real under Xvfb: states, delayed changes and
// moves, the frame, bubbles, the demo's scene checked pixel by pixel, picking,
// and the canvas's input and idle counter.

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "GLTestWindow.h"
#include "GLView.h"
#include "JassCanvasClient.h"
#include "JassGLCanvas.h"
#include "JassGLRenderer.h"
#include "RenderResources.h"
#include "TableDemoScript.h"
#include "TestRenderer.h"

namespace {

// Opens a renderer on the test window for each test, using the generated resource folder. Tests
// change objects through the renderer's public calls, advance time with frames() and then look at
// the sprites and meshes behind the objects.
class RendererTest : public testing::Test {
protected:
    void SetUp() override {
        RenderResources::setInstance(&folder);
        renderer = openTestRenderer(window);
        ASSERT_NE(renderer, nullptr) << "no display for OpenGL";
        renderer->setMyPlayer(0);
    }
    void TearDown() override {
        // The renderer is released while the resource folder is still registered, and the folder
        // is unregistered before it is destroyed with the fixture.
        renderer.reset();
        RenderResources::setInstance(nullptr);
    }
    // The result of the lookup is used unchecked, so this is for objects that exist and have a
    // sprite.
    Sprite* sprite(RenderObject o) { return renderer->getObjectInfo(o)->sprite; }
    void window2d(const Vec3& p, int& x, int& y) {
        float depth;
        worldToWindow(renderer->orthoCamera(), p, x, y, depth);
    }
    // Time in these tests moves by rendering. A fade of 0.4 seconds taking 20 frames puts one
    // frame at 0.02 seconds, so 12 frames cover 0.24 seconds.
    void frames(int n) {
        for (int i = 0; i < n; ++i) renderer->renderFrame();
    }
    FolderResources folder{JASS_RSRC_DIR};
    GLTestWindow* window = nullptr;
    std::unique_ptr<JassGLRenderer> renderer;
};

TEST_F(RendererTest, SetUpLeavesEverythingHiddenButTheTable) {
    EXPECT_TRUE(renderer->isInitialised());
    EXPECT_EQ(renderer->getState({jrTable, 0}), jrShown);
    for (RenderObject o : {RenderObject{jrCard, 0}, {jrSymbol, 12}, {jrBubble, -1}, {jrBoard, 0}, {jrDialog, 0}})
        EXPECT_EQ(renderer->getState(o), jrHidden) << o.type;
    EXPECT_EQ(renderer->getCardPosition(7), (RenderPosition{jrPosDeck, 0, 7, 0, 0, false}));
    // Unbounded numbers out of range are ignored.
    EXPECT_EQ(renderer->getState({jrWindButton, 9}), 0);
    // These two calls have no result to compare: they must simply return without touching an
    // object outside the valid range.
    renderer->setState({jrGameLogo, -3}, jrShown, 0);
    renderer->showSpeechBubble(4, "x", nullptr, 0, -1, nullptr, false);
    // The confirm button takes OK's rect and width.
    const Sprite* ok = sprite({jrButton, 0});
    const Sprite* confirm = sprite({jrSliderButton, 0});
    EXPECT_EQ(confirm->frontRect.vMin, ok->frontRect.vMin);
    EXPECT_EQ(confirm->width, ok->width);
    // Calls outside the paint path make the renderer's own context current first.
    int made = 0;
    // Counts how often the renderer asks for its context. showDialog and setCardSet must each ask
    // once, which makes two.
    renderer->setMakeCurrent([&] {
        ++made;
        window->makeCurrent();
        return true;
    });
    const int yesNo[2] = {2, 3};
    renderer->showDialog("?", yesNo, 2);
    renderer->setCardSet(1);
    EXPECT_EQ(made, 2);
    // The callback refers to the local counter, so it is removed before that counter goes out of
    // scope.
    renderer->setMakeCurrent(nullptr);
    // Languages other than 1 read the German table.
    const TexRect german = sprite({jrSymbol, 0})->frontRect;
    renderer->setLanguage(2);
    EXPECT_EQ(sprite({jrSymbol, 0})->frontRect.vMax, german.vMax);
}

TEST_F(RendererTest, StatesTintsLiftsAndDelays) {
    const RenderObject card{jrCard, 5};
    renderer->setObjectPosition(card, {jrPosHand, 0, 4, 9});
    renderer->setState(card, jrDarkened, 0);
    EXPECT_FLOAT_EQ(sprite(card)->red, 0.3f);
    renderer->setState(card, jrShown, 0);
    EXPECT_FLOAT_EQ(sprite(card)->red, 1.0f);
    // Takes the resting height first: highlighting must lift the card by 0.05, and leaving that
    // state must bring it back down rather than let lifts add up.
    const float y = sprite(card)->pose.y;
    renderer->setState(card, jrHighlighted, 0);
    EXPECT_NEAR(sprite(card)->pose.y - y, 0.05f, 1e-5);
    renderer->setState(card, jrActive, 0);
    EXPECT_NEAR(sprite(card)->pose.y, y, 1e-5);

    // The second delayed change replaces the first for the same card, leaving one entry in the
    // queue. After 12 frames, 0.24 seconds, the change due at 0.2 has happened. Had the hide at
    // 0.5 stayed queued, the renderer would still report that it is animating.
    renderer->setState(card, jrHidden, 0.5f);
    renderer->setState(card, jrActive, 0.2f);
    ASSERT_EQ(renderer->delayed().size(), 1u);
    EXPECT_TRUE(renderer->isAnimating());
    frames(12);
    EXPECT_EQ(renderer->getState(card), jrActive);
    EXPECT_FALSE(renderer->isAnimating());

    // A state-1 move fades over 20 frames and ends hidden.
    const float start = renderer->getClock();
    // The returned time is the clock plus delay plus duration, here 0 and 0.4. It lets a caller
    // chain the next action. The 22 frames rendered below go two past the 20 that the fade needs.
    const float end = renderer->moveObject(card, jrHidden, 0, 0.4f, {jrPosTrick, 0, 0});
    EXPECT_FLOAT_EQ(end, start + 0.4f);
    EXPECT_FLOAT_EQ(sprite(card)->fadeSpeed, -1.0f / 20);
    frames(22);
    EXPECT_EQ(renderer->getState(card), jrHidden);
    // A move with end state 4 keeps the state.
    renderer->setState(card, jrShown, 0);
    renderer->moveObject(card, jrHighlighted, 0, 0.1f, {jrPosHand, 0, 1, 9});
    EXPECT_EQ(renderer->getState(card), jrShown);

    // Animations off: at once.
    renderer->stopAnimations();
    renderer->setAnimationsOff(true);
    renderer->moveObject(card, jrHidden, 0.5f, 0.5f, {jrPosTrick, 1, 0});
    EXPECT_NEAR(sprite(card)->pose.x, 0.5f, 1e-5);
    EXPECT_EQ(renderer->getState(card), jrHidden);
    EXPECT_FALSE(renderer->isAnimating());
}

TEST_F(RendererTest, HelperHandPointsAndPileCardsComeBackBlank) {
    // With animations off a move is finished when the call returns, so the poses can be checked
    // directly.
    renderer->setAnimationsOff(true);
    const RenderObject hand{jrHelperHand, 0};
    renderer->moveObject(hand, 0, 0, 0.5f, {jrPosTrick, 0, 0});
    const Sprite* h = sprite(hand);
    EXPECT_EQ(h->pose.z, 1000);
    // 0.785398 is a quarter of pi: the hand is turned by 45 degrees while it points at a trick
    // position, and it is raised to z = 1000. Moving it to its own position lowers it to 500
    // again.
    EXPECT_NEAR(h->pose.m00, std::cos(0.785398f), 1e-5);
    EXPECT_NEAR(h->pose.x, -0.2f, 1e-5);
    EXPECT_NEAR(h->pose.y, -0.5f - 0.225f, 1e-5);
    renderer->moveObject(hand, 0, 0, 0.5f, {jrPosHelperHand});
    EXPECT_EQ(h->pose.z, 500);

    // A face-down card dealt back from a won pile shows a plain front in 3-D.
    const RenderObject card{jrCard, 3};
    Mesh* mesh = renderer->getObjectInfo(card)->mesh;
    // The starting place matters here, because the move that follows is the one from a won pile
    // into a hand. A texture index of -1 means the front is drawn without a picture; the move on
    // to the trick must give the picture back.
    renderer->setObjectPosition(card, {jrPosWonTricks, 1, 0});
    renderer->moveObject(card, 0, 0, 0.3f, {jrPosHand, 1, 0, 9, 0, true});
    EXPECT_EQ(mesh->materials[0].texture, -1);
    renderer->moveObject(card, 0, 0, 0.3f, {jrPosTrick, 1, 0});
    EXPECT_NE(mesh->materials[0].texture, -1);
    EXPECT_EQ(renderer->getCardPosition(3).type, jrPosTrick);
}

TEST_F(RendererTest, LightsAreSetInTheFirstTenFramesOnly) {
    frames(15);
    // Fifteen frames go five past the limit, which shows that the count stops instead of following
    // the frame counter.
    EXPECT_EQ(renderer->lightSetups(), 10);
    EXPECT_EQ(renderer->frameCount(), 15);
}

TEST_F(RendererTest, SpeechBubbleWithoutQueuedHideGoesNextFrame) {
    const RenderObject left{jrBubble, 0}, right{jrBubble, 1};
    renderer->showSpeechBubble(0, "Ich schiebe.", nullptr, 0, -1, nullptr, false);
    renderer->showSpeechBubble(1, "Trumpf", nullptr, 0, 2, nullptr, false);
    renderer->setState(left, jrShown, 0);
    renderer->setState(right, jrShown, 0);
    // The right bubble gets a hide one second ahead and must outlast the single frame below. The
    // left one has none queued, so that same frame takes it away.
    renderer->setState(right, jrHidden, 1.0f);
    frames(1);
    EXPECT_EQ(renderer->getState(left), jrHidden);
    EXPECT_EQ(renderer->getState(right), jrShown);
    // The trump symbol became a child.
    EXPECT_EQ(sprite(right)->children.size(), 1u);
}

TEST_F(RendererTest, TheTrumpTitleShrinkKeepsThePanelFont) {
    renderer->showSliderPanel("Wert", 10, 0, true);
    // The inactive panel uses a smaller font, which gives two sizes to tell apart. The 300-letter
    // title then forces the trump bubble to shrink its own text, and the panel must keep the size
    // it had before.
    const int active = renderer->panelFont().GetPixelSize().y;
    renderer->showSliderPanel("Wert", 10, 0, false);
    const int inactive = renderer->panelFont().GetPixelSize().y;
    EXPECT_LT(inactive, active);
    // Choices 0 and 1 are offered, so choice 1 becomes active and choice 2 stays hidden.
    const int choices[2] = {0, 1};
    renderer->showTrumpBubble(wxString('x', 300), choices, 2, nullptr);
    EXPECT_EQ(renderer->panelFont().GetPixelSize().y, inactive);
    EXPECT_EQ(renderer->getState({jrTrumpChoice, 1}), jrActive);
    EXPECT_EQ(renderer->getState({jrTrumpChoice, 2}), jrHidden);
}

TEST_F(RendererTest, SliderValueInThe2dViewAfterA3dPick) {
    renderer->showSliderPanel("Wert", 80, 0, true);
    renderer->setObjectPosition({jrSliderPanel, 0}, {jrPosSliderPanel});
    renderer->setState({jrSliderPanel, 0}, jrShown, 0);
    renderer->setRenderMode(1, true);
    RenderObject o;
    // The outcome of this pick does not matter. It is made so that the slider is read after work
    // in the 3-D view, and the slider must still be measured with the 2-D camera.
    renderer->pick(10, 10, o);
    const Sprite* panel = sprite({jrSliderPanel, 0});
    // The track spans 0.4 of the panel's scale to either side of its centre. At the ends the value
    // may be one step off because of whole pixels; 80 pixels beyond them it must be held at
    // exactly 0 and 157.
    int x0, x1, y;
    window2d(Vec3(panel->pose.x - 0.4f * panel->pose.scale, panel->pose.y, 0), x0, y);
    window2d(Vec3(panel->pose.x + 0.4f * panel->pose.scale, panel->pose.y, 0), x1, y);
    EXPECT_LE(renderer->getSliderValue(x0, y), 1);
    EXPECT_GE(renderer->getSliderValue(x1, y), 156);
    EXPECT_EQ(renderer->getSliderValue(x0 - 80, y), 0);
    EXPECT_EQ(renderer->getSliderValue(x1 + 80, y), 157);
}

// The demo's scene: drawn cards show their pictures, the felt shows between them.
void checkScene(RendererTest& t, JassGLRenderer& r, GLTestWindow& w, const TableDemoScript& script, bool is3d,
                const std::vector<int>& cards) {
    // Waits until the drawing is complete before pixels are read. The card colours are compared in
    // 2-D mode alone, while the felt is checked in both modes.
    glFinish();
    if (!is3d) {
        for (int card : cards) {
            const Sprite* s = r.getObjectInfo({jrCard, card})->sprite;
            // A point in the card's left part, which no later card of the fan covers.
            const float lx = -0.3f * s->width * s->pose.scale, ly = 0.1f * s->height * s->pose.scale;
            // Applies the sprite's own rotation to the offset and then adds its position, so the
            // point stays on the same spot of the picture however the card is turned.
            const Vec3 p(s->pose.x + s->pose.m00 * lx + s->pose.m01 * ly, s->pose.y + s->pose.m10 * lx + s->pose.m11 * ly, 0);
            int x, y;
            float depth;
            worldToWindow(r.orthoCamera(), p, x, y, depth);
            // Cards partly outside the window may have their sample point there too, where no
            // pixel can be read.
            if (x < 0 || y < 0 || x >= w.width() || y >= w.height()) continue;
            const Pixel px = w.readPixel(x, y);
            // These are the fractions behind lx and ly, measured from the picture's corner instead
            // of its centre: 0.2 and 0.6. The two pairs must be changed together, or pixel and
            // texel no longer belong to the same spot.
            const float u = 0.5f - 0.3f, v = 0.5f + 0.1f;
            Texel texel;
            s->front->texelAt(s->frontRect.uMin + u * (s->frontRect.uMax - s->frontRect.uMin),
                              s->frontRect.vMin + v * (s->frontRect.vMax - s->frontRect.vMin), texel);
            // The spot lights dim the picture evenly: every channel by about the same factor.
            const float ratios[3] = {px.r / std::max(1.0f, texel.r * 255), px.g / std::max(1.0f, texel.g * 255),
                                     px.b / std::max(1.0f, texel.b * 255)};
            // Dark texels are left out because small rounding errors would swing their ratios. For
            // the others the three ratios must lie within 0.15 of each other, which a wrong
            // picture would rarely manage.
            if (texel.r > 0.3f && texel.g > 0.3f && texel.b > 0.3f) {
                for (float q : ratios) {
                    EXPECT_GT(q, 0.3f) << "card " << card;
                    EXPECT_LT(q, 1.15f) << "card " << card;
                }
                EXPECT_LT(std::max({ratios[0], ratios[1], ratios[2]}) - std::min({ratios[0], ratios[1], ratios[2]}),
                          0.15f) << "card " << card;
            }
            RenderObject o;
            // Picking is checked for cards outside the trick. When the trick itself is passed in,
            // this part compares colours and nothing more.
            if (std::find(std::begin(script.trick), std::end(script.trick), card) == std::end(script.trick)) {
                EXPECT_TRUE(r.pick(x, y, o));
                EXPECT_EQ(o, (RenderObject{jrCard, card}));
            }
        }
    }
    // Felt between the hands, right of the middle.
    int x, y;
    float depth;
    // The point goes through the 2-D camera in both modes, so the same window pixel is tested
    // either way.
    worldToWindow(r.orthoCamera(), Vec3(1.1f, -0.55f, 0), x, y, depth);
    const Pixel felt = w.readPixel(x, y);
    EXPECT_GT(felt.g, felt.r + 25);
    EXPECT_GT(felt.g, felt.b + 10);
    (void)t;
}

// The drawn pixel at (u, v) of a top-level sprite and the picture's texel there.
void sample(JassGLRenderer& r, GLTestWindow& w, const Sprite* s, float u, float v, Pixel& px, Texel& texel) {
    const float lx = (u - 0.5f) * s->width * s->pose.scale, ly = (v - 0.5f) * s->height * s->pose.scale;
    const Vec3 p(s->pose.x + s->pose.m00 * lx + s->pose.m01 * ly, s->pose.y + s->pose.m10 * lx + s->pose.m11 * ly, 0);
    int x, y;
    float depth;
    worldToWindow(r.orthoCamera(), p, x, y, depth);
    px = w.readPixel(x, y);
    s->front->texelAt(s->frontRect.uMin + u * (s->frontRect.uMax - s->frontRect.uMin),
                      s->frontRect.vMin + v * (s->frontRect.vMax - s->frontRect.vMin), texel);
}

// Far from one colour: many coarse colours, none of them most of the picture.
void expectManyColours(GLTestWindow& w) {
    // Each channel is reduced to 8 levels and the three are packed into one key: (40, 130, 50)
    // gives 1 * 64 + 4 * 8 + 1 = 97.
    std::map<int, int> buckets;
    int total = 0;
    for (int y = 0; y < w.height(); y += 8)
        for (int x = 0; x < w.width(); x += 8) {
            const Pixel p = w.readPixel(x, y);
            ++buckets[(p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32];
            ++total;
        }
    int largest = 0, used = 0;
    for (const auto& [key, n] : buckets) {
        largest = std::max(largest, n);
        // A colour counts when it holds at least one five-hundredth of the samples, so that stray
        // edge pixels add nothing. With 4800 samples that is 10.
        used += n * 500 >= total ? 1 : 0;
    }
    EXPECT_GE(used, 12);
    EXPECT_LT(largest, total * 7 / 10);
}

TEST_F(RendererTest, TheDemoSceneIsACardTable) {
    for (bool is3d : {false, true}) {
        // Each mode starts with a fresh renderer, so no state or clock time carries over from the
        // 2-D run into the 3-D one.
        renderer = std::make_unique<JassGLRenderer>();
        renderer->resize(window->width(), window->height());
        renderer->init(4, 9, is3d ? 1 : 0, 0, false);
        renderer->setRenderMode(is3d ? 1 : 0, true);
        renderer->setAnimationStep(0.1f);
        TableDemoScript script(*renderer);
        script.start();
        // Alternates a script step with a frame until the clock arrives. The clock gathers steps
        // of 0.1 in floating point, and the small slack keeps a rounding error from adding one
        // frame too many. It runs forwards only, so the stages below have to be requested in time
        // order.
        auto runTo = [&](float clock) {
            while (renderer->getClock() < clock - 1e-4f) {
                script.step();
                renderer->renderFrame();
            }
        };
        runTo(TableDemoScript::kDealt);
        checkScene(*this, *renderer, *window, script, is3d, script.hands[0]);
        runTo(TableDemoScript::kBubbles);
        glFinish();
        expectManyColours(*window);
        // Bubble and board show their pictures (in a margin, clear of text).
        for (const auto& [s, v] : {std::pair{sprite({jrBubble, 1}), 0.25f}, std::pair{sprite({jrBoard, 0}), 0.04f}}) {
            Pixel px;
            Texel texel;
            sample(*renderer, *window, s, 0.5f, v, px, texel);
            // A mostly transparent spot would show the background, and comparing it with the
            // picture would mean nothing, so the test stops here in that case.
            ASSERT_GT(texel.a, 0.5f);
            // The lights are allowed for with a factor of 0.8 and a wide margin of 60 steps: a
            // channel of 200 in the picture may be drawn as 100 to 220.
            EXPECT_NEAR(px.r, texel.r * 255 * 0.8f, 60) << px.r << " " << px.g << " " << px.b;
            EXPECT_NEAR(px.g, texel.g * 255 * 0.8f, 60);
            EXPECT_NEAR(px.b, texel.b * 255 * 0.8f, 60);
        }
        runTo(TableDemoScript::kTrick);
        std::vector<int> trick(std::begin(script.trick), std::end(script.trick));
        checkScene(*this, *renderer, *window, script, is3d, trick);
        if (is3d) {
            // A card is found through its mesh.
            const Mesh* mesh = renderer->getObjectInfo({jrCard, script.trick[2]})->mesh;
            int x, y;
            float depth;
            // Meshes are placed with the perspective camera, so the click point comes from that
            // one, not from the 2-D camera used for sprites.
            worldToWindow(renderer->perspectiveCamera(), mesh->pose.position, x, y, depth);
            RenderObject o;
            ASSERT_TRUE(renderer->pick(x, y, o));
            EXPECT_EQ(o.type, jrCard);
            // An undrawn card sprite over a menu symbol does not hide it.
            Sprite* symbol = sprite({jrSymbol, 3});
            Sprite* card = sprite({jrCard, script.hands[0][0]});
            card->pose.x = symbol->pose.x;
            card->pose.y = symbol->pose.y;
            window2d(Vec3(symbol->pose.x, symbol->pose.y, 0), x, y);
            ASSERT_TRUE(renderer->pick(x, y, o));
            EXPECT_EQ(o, (RenderObject{jrSymbol, 3}));
        }
    }
}

// Records the last press and counts keys and frame steps. The starting value of -1 differs from
// any reported position or button in these tests, so a press that never arrives is noticed.
struct StubView : JassCanvasClient {
    int downX = -1, downY = -1, button = -1, keys = 0, steps = 0;
    void frameStep() override { ++steps; }
    void onMouseDown(int x, int y, int b) override { downX = x, downY = y, button = b; }
    void onMouseMove(int, int) override {}
    void onMouseUp(int, int) override {}
    void onKey(int) override { ++keys; }
};

TEST(Canvas, InputIdleAndFrames) {
    GLTestWindow* window = GLTestWindow::get();
    ASSERT_NE(window, nullptr);
    {
        // Before its window is shown a canvas cannot make its context current.
        auto* hidden = new wxFrame(nullptr, wxID_ANY, "hidden");
        auto* early = new JassGLCanvas(hidden, wxSize(100, 100));
        early->createContext();
        JassGLRenderer unused;
        EXPECT_FALSE(early->setCurrent());
        EXPECT_FALSE(early->init(&unused, 100, 100));
        hidden->Destroy();
        // The attempts above worked with another canvas, so the test window's context is made
        // current again before going on.
        window->makeCurrent();
    }
    auto* canvas = new JassGLCanvas(window->frame, wxSize(200, 150));
    canvas->createContext();
    // A new window becomes usable after its events have been handled, so pending events are
    // processed between a limited number of attempts.
    for (int i = 0; i < 100 && !canvas->setCurrent(); ++i) wxYield();
    StubView view;
    canvas->setInterface(&view);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.m_x = 100;
    down.m_y = 50;
    canvas->onLeftDown(down);
    // Mouse events arrive in logical pixels and are passed on in physical ones. At a scale of 2
    // the press at (100, 50) is reported as (200, 100).
    EXPECT_EQ(view.downX, static_cast<int>(100 * canvas->scale()));
    EXPECT_EQ(view.downY, static_cast<int>(50 * canvas->scale()));
    EXPECT_EQ(view.button, 0);
    // The first 500 ticks after the press must return false and the next one true. After the key
    // event below, a tick returns false again.
    for (int i = 0; i < 500; ++i) ASSERT_FALSE(canvas->idleTick()) << i;
    EXPECT_TRUE(canvas->idleTick());
    // A key event without a code must neither reach the view nor be skipped. The space key is
    // passed on to the view and also skipped, so wxWidgets continues to process it.
    wxKeyEvent none(wxEVT_KEY_DOWN);
    none.m_keyCode = 0;
    none.Skip(false);
    canvas->onKeyDown(none);
    EXPECT_EQ(view.keys, 0);
    EXPECT_FALSE(none.GetSkipped());
    EXPECT_FALSE(canvas->idleTick());
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = ' ';
    canvas->onKeyDown(space);
    EXPECT_EQ(view.keys, 1);
    EXPECT_TRUE(space.GetSkipped());
    canvas->render();
    // A frame step depends on the canvas being visible on screen, which can vary with the display,
    // so the expected count is taken from the canvas itself.
    EXPECT_EQ(view.steps, canvas->IsShownOnScreen() ? 1 : 0);
    canvas->Destroy();
    window->makeCurrent();
}

} // namespace

namespace {

// Passes a press straight on to the renderer's pick, using the coordinates it receives, and keeps
// both. The renderer pointer must be set before the first press.
struct PickingView : JassCanvasClient {
    JassRenderer* renderer = nullptr;
    int x = -1, y = -1;
    RenderObject picked;
    void frameStep() override {}
    void onMouseDown(int px, int py, int) override {
        x = px, y = py;
        renderer->pick(px, py, picked);
    }
    void onMouseMove(int, int) override {}
    void onMouseUp(int, int) override {}
    void onKey(int) override {}
};

// Run with GDK_SCALE=2: the GL drawable has twice the client size.
TEST(HiDpi, ViewportIsPhysicalAndALogicalClickPicksWhatIsDrawn) {
    GLTestWindow* window = GLTestWindow::get();
    ASSERT_NE(window, nullptr);
    FolderResources folder{JASS_RSRC_DIR};
    RenderResources::setInstance(&folder);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "HiDPI", wxDefaultPosition, wxSize(400, 300));
    auto* canvas = new JassGLCanvas(frame, wxSize(400, 300));
    frame->Show();
    canvas->createContext();
    // Waits up to about three seconds, 300 rounds of 10 milliseconds, for the window to appear and
    // its context to become usable.
    for (int i = 0; i < 300 && !canvas->setCurrent(); ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    ASSERT_TRUE(canvas->setCurrent());
    if (canvas->scale() < 1.5) {
        // The skip below leaves the test at once, so the frame, the registered folder and the
        // current context are put back first.
        frame->Destroy();
        RenderResources::setInstance(nullptr);
        window->makeCurrent();
        GTEST_SKIP() << "content scale " << canvas->scale() << "; the test runs with GDK_SCALE=2";
    }
    installGLTextures();
    JassGLRenderer renderer;
    const wxSize physical = canvas->physicalSize();
    ASSERT_TRUE(canvas->init(&renderer, physical.x, physical.y));
    renderer.init(4, 9, 0, 0, false);
    renderer.setMyPlayer(0);
    const RenderObject card{jrCard, 8};
    renderer.setObjectPosition(card, {jrPosTrick, 0, 0});
    renderer.setState(card, jrShown, 0);
    renderer.setObjectState(card, {jrShown, 0});
    renderer.getObjectInfo(card)->sprite->setVisible(true, 0);
    renderer.renderFrame();
    glFinish();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Entries 2 and 3 of the viewport are its width and height. At a scale of 2, a client area 400
    // wide must give 800.
    EXPECT_EQ(viewport[2], physical.x);
    EXPECT_EQ(viewport[3], physical.y);
    EXPECT_EQ(physical.x, static_cast<int>(canvas->GetClientSize().x * canvas->scale()));

    // The card's middle in physical pixels, clicked at the logical point.
    const Sprite* s = renderer.getObjectInfo(card)->sprite;
    int px, py;
    float depth;
    worldToWindow(renderer.orthoCamera(), Vec3(s->pose.x, s->pose.y, 0), px, py, depth);
    PickingView view;
    view.renderer = &renderer;
    canvas->setInterface(&view);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // Dividing drops the fraction and the canvas multiplies it back: at a scale of 2, pixel 401
    // becomes 200 and returns as 400. The tolerance of 2 below covers this.
    down.m_x = static_cast<int>(px / canvas->scale());
    down.m_y = static_cast<int>(py / canvas->scale());
    canvas->onLeftDown(down);
    EXPECT_NEAR(view.x, px, 2);
    EXPECT_NEAR(view.y, py, 2);
    EXPECT_EQ(view.picked, card);
    // The card is drawn there: its picture's colour, dimmed evenly by the lights.
    unsigned char rgba[4];
    glReadBuffer(GL_BACK);
    // OpenGL counts rows from the bottom while the view's y counts from the top, so the row is
    // reversed within the physical height.
    glReadPixels(view.x, physical.y - 1 - view.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    Texel texel;
    s->front->texelAt((s->frontRect.uMin + s->frontRect.uMax) / 2, (s->frontRect.vMin + s->frontRect.vMax) / 2, texel);
    // Measures how far green leads the stronger of red and blue. Felt at (60, 120, 70) would give
    // 50, so a value below 25 speaks for the card.
    const float felt = rgba[1] - std::max(rgba[0], rgba[2]);
    EXPECT_LT(felt, 25) << int(rgba[0]) << " " << int(rgba[1]) << " " << int(rgba[2]);
    // Compares the difference between red and blue instead of their levels. A texel with red 0.9
    // and blue 0.5 predicts 0.4 * 0.55 = 0.22, give or take 0.2.
    EXPECT_NEAR(rgba[0] / 255.0f - rgba[2] / 255.0f, (texel.r - texel.b) * 0.55f, 0.2f)
        << int(rgba[0]) << " " << int(rgba[1]) << " " << int(rgba[2]) << " vs " << texel.r << " " << texel.g << " " << texel.b;
    // The view lives on this function's stack, while wxWidgets may delete a destroyed frame later,
    // so the canvas is detached from the view first.
    canvas->setInterface(nullptr);
    frame->Destroy();
    RenderResources::setInstance(nullptr);
    window->makeCurrent();
}

} // namespace
