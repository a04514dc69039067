/*
 * Checks the sizes, fades, poses, animations, draw order and picking of flat sprites, and the
 * conversion of a text bitmap into an overlay. Small pictures are encoded in memory and loaded
 * through the texture manager, so picks can test real texels. The scene owns its sprites and hands
 * back plain pointers, which the tests use to move sprites and to compare pick results. Poses
 * combine from parent to child, and several tests check which parts of the parent's pose reach the
 * child.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "RenderFixtures.h"
#include "Sprite.h"
#include "ViewCamera.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class SpriteTest : public RenderResourcesTest {
protected:
    void SetUp() override {
        RenderResourcesTest::SetUp();
        // With 4 world units over 400 pixels, 100 pixels are one unit and the origin lies at (400,
        // 200). The window coordinates in the pick tests rest on this.
        camera.setViewport(0, 0, 800, 400);
        float s;
        setOrthoView(camera, s, 5.5f, 4);
    }

    Texture* picture(const std::string& name, int w, int h, Rgba c, bool alpha = false) {
        files.files2d[name] = solidPicture(w, h, c, alpha);
        return TextureManager::getInstance().load(name);
    }

    std::unique_ptr<Sprite> sprite(Texture* t, float width, float x, float y, int z = 0) {
        auto s = std::make_unique<Sprite>(t, TexRect{0, 0, 1, 1}, 1, 1, width);
        s->pose.x = x;
        s->pose.y = y;
        s->pose.z = z;
        return s;
    }

    ViewCamera camera;
    SpriteScene scene;
};

TEST_F(SpriteTest, HeightFollowsThePixelAspectOfTheRectangle) {
    Texture* t = picture("aspect100x60.png", 100, 60, {1, 1, 1, 255});
    Sprite whole(t, {0, 0, 1, 1}, 1, 1, 1);
    // Width 1 times 60/100. The left half has 50 x 60 texels, so its height is 60/50 = 1.2.
    EXPECT_FLOAT_EQ(whole.height, 0.6f);
    Sprite left(t, {0, 0, 0.5f, 1}, 1, 1, 1);
    EXPECT_FLOAT_EQ(left.height, 1.2f);
    EXPECT_EQ(left.texelWidth(), 50);
    EXPECT_EQ(left.texelHeight(), 60);
    // A height of 0 asks for the derived one, 2 * 60/50; any other value used here is taken as
    // given.
    left.setSize(2, 0);
    EXPECT_FLOAT_EQ(left.height, 2.4f);
    left.setSize(2, 0.5f);
    EXPECT_FLOAT_EQ(left.height, 0.5f);
    Texture empty;
    Sprite unnamed(&empty, {0, 0, 1, 1}, 1, 1, 0.7f);
    // Without a picture there is no aspect to follow, and the height equals the width.
    EXPECT_FLOAT_EQ(unnamed.height, 0.7f);
}

TEST_F(SpriteTest, FadesCountDrawnFrames) {
    Texture* t = picture("fade.png", 4, 4, {1, 1, 1, 255});
    Sprite s(t, {0, 0, 1, 1}, 1, 1, 1);
    auto child = std::make_unique<Sprite>(t, TexRect{0, 0, 1, 1}, 1, 1, 1);
    auto hiddenChild = std::make_unique<Sprite>(t, TexRect{0, 0, 1, 1}, 1, 1, 1);
    hiddenChild->visible = false;
    Sprite* c = s.addChild(std::move(child));
    Sprite* h = s.addChild(std::move(hiddenChild));

    // The flag changes at once, but alpha falls by 1/100 with each beginFrame, so the sprite is
    // still drawn while it fades.
    s.setVisible(false, 100);
    EXPECT_FALSE(s.visible);
    EXPECT_FLOAT_EQ(s.alpha, 1);
    int drawn = 0;
    for (int frame = 1; frame <= 50; ++frame) drawn += s.beginFrame();
    EXPECT_EQ(drawn, 50);
    EXPECT_NEAR(s.alpha, 0.5f, 1e-4);
    EXPECT_NEAR(c->alpha, 0.5f, 1e-4);
    // A child hidden by its own flag does not take over the parent's alpha.
    EXPECT_EQ(h->alpha, 0);
    int lastDrawn = 50;
    for (int frame = 51; frame <= 102; ++frame)
        if (s.beginFrame()) lastDrawn = frame;
    // Alpha is summed in steps of 0.01, which a float cannot hold exactly, so the last visible
    // frame may be 99 or 100. The end value is exactly 0 all the same.
    EXPECT_GE(lastDrawn, 99);
    EXPECT_LE(lastDrawn, 100);
    EXPECT_EQ(s.alpha, 0);

    s.setVisible(true, 0);
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.alpha, 1);
    EXPECT_EQ(s.fadeSpeed, 0);
    s.setVisible(true, 100);
    // Set by hand to show that a fade goes on from the present alpha: one frame adds 0.01.
    s.alpha = 0.3f;
    s.beginFrame();
    EXPECT_NEAR(s.alpha, 0.31f, 1e-6);

    // Holds for one frame: the beginFrame that it suppresses also clears it.
    s.skipNextDraw = true;
    EXPECT_FALSE(s.beginFrame());
    EXPECT_FALSE(s.skipNextDraw);
    EXPECT_TRUE(s.beginFrame());
}

TEST(Pose2dTest, InterpolationTurnsTheShortWay) {
    Pose2d from, to;
    // From 3 to -3 the direct way is 6 radians back through 0, the short way 2 pi - 6, about 0.28,
    // forward through pi. The flip angle and the rotation in the plane are separate, and both must
    // take it.
    from.angle = 3;
    to.angle = -3;
    from.setRotation(3);
    to.setRotation(-3);
    from.z = 1;
    to.z = 5;
    from.scale = 2;
    to.scale = 1;
    to.x = 4;
    const Pose2d end = Pose2d::interpolate(from, to, 1);
    // The angle ends at about 3.28, a full turn above -3, and is not wrapped. The rotation is read
    // back from the matrix with atan2 and so shows as -3.
    EXPECT_NEAR(end.angle - 3, 2 * kPi - 6, 1e-5); // about 0.28 through pi
    EXPECT_NEAR(std::atan2(end.m10, end.m00), -3, 1e-5);
    const Pose2d mid = Pose2d::interpolate(from, to, 0.5f);
    EXPECT_NEAR(mid.angle, kPi, 1e-5);
    EXPECT_NEAR(std::fabs(std::atan2(mid.m10, mid.m00)), kPi, 1e-5);
    EXPECT_FLOAT_EQ(mid.x, 2);
    EXPECT_FLOAT_EQ(mid.scale, 1.5f);
    // z is not blended: it jumps from 1 to 5 at the halfway point.
    EXPECT_EQ(mid.z, 5);
    EXPECT_EQ(Pose2d::interpolate(from, to, 0.499f).z, 1);
}

TEST_F(SpriteTest, AnimationsHoldThenEndAndReplaceEachOther) {
    Texture* t = picture("anim.png", 4, 4, {1, 1, 1, 255});
    Sprite* a = scene.add(sprite(t, 1, 0, 0));
    Sprite* b = scene.add(sprite(t, 1, 0, 0));
    Sprite* c = scene.add(sprite(t, 1, 0, 0));
    auto move = [](Sprite* s, float start, float duration, float fromX, float toX) {
        auto m = std::make_unique<SpriteAnimation>();
        m->sprite = s;
        m->start = start;
        m->duration = duration;
        m->from.x = fromX;
        m->to.x = toX;
        return m;
    };
    scene.addAnimation(move(a, 0.5f, 1, 1, 2));
    scene.advance(0.25f);
    EXPECT_FLOAT_EQ(a->pose.x, 1); // held at the from pose before the start
    scene.advance(0.75f);
    EXPECT_FLOAT_EQ(a->pose.x, 1.5f); // smoothstep of 0.5
    // start is a time on the scene's clock, which now stands at 1, so this move begins at once and
    // replaces a's first one.
    scene.addAnimation(move(a, 1, 1, 7, 8));
    ASSERT_EQ(scene.animations.size(), 1u);
    scene.advance(0.5f);
    EXPECT_FLOAT_EQ(a->pose.x, 7.5f);
    scene.advance(0.5f); // clock 2 = start + duration: the to pose, exactly
    EXPECT_FLOAT_EQ(a->pose.x, 8);
    EXPECT_TRUE(scene.animations.empty());

    // The entry moved into an ended one's place is still evaluated that step.
    scene.addAnimation(move(a, 2, 0.1f, 0, 1));
    scene.addAnimation(move(b, 2, 1, 0, 10));
    scene.addAnimation(move(c, 2, 1, 0, 20));
    scene.advance(0.5f);
    EXPECT_FLOAT_EQ(a->pose.x, 1);
    EXPECT_FLOAT_EQ(b->pose.x, 5);
    EXPECT_FLOAT_EQ(c->pose.x, 10);
    ASSERT_EQ(scene.animations.size(), 2u);
    // When a's entry ended, the last one, c, moved into place 0. That place had to be looked at
    // again, or c would have missed this step.
    EXPECT_EQ(scene.animations[0]->sprite, c);
    b->pose.x = -1;
    scene.clearAnimations();
    scene.advance(0.1f);
    EXPECT_FLOAT_EQ(b->pose.x, -1);
}

TEST_F(SpriteTest, SortLeavesEqualZInTheQuicksortOrder) {
    Texture* t = picture("sort.png", 4, 4, {1, 1, 1, 255});
    Sprite* a = scene.add(sprite(t, 1, 0, 0, 1));
    Sprite* b = scene.add(sprite(t, 1, 0, 0, 0));
    Sprite* c = scene.add(sprite(t, 1, 0, 0, 1));
    Sprite* d = scene.add(sprite(t, 1, 0, 0, 0));
    // Both bounds are inclusive. b stood before d, yet d comes out first: the sort is not stable,
    // and the resulting order matters because it decides picks among equal z.
    scene.sortByZ(0, 3);
    const Sprite* expected[] = {d, b, a, c};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scene.sprites[i].get(), expected[i]) << i;
    // Equal z: the first in the list wins the pick.
    Sprite* child = reinterpret_cast<Sprite*>(1);
    EXPECT_EQ(scene.pick(camera, 400, 200, &child), a);
    EXPECT_EQ(child, nullptr);
    // The list is not sorted again, so b wins by its z and not by its place.
    c->pose.z = 0;
    a->pose.z = 0;
    b->pose.z = 3;
    EXPECT_EQ(scene.pick(camera, 400, 200), b);
}

TEST_F(SpriteTest, PicksFollowTexelsVisibilityAndZ) {
    // Left half transparent, right half opaque.
    files.files2d["half.png"] = encodedPicture(
        10, 10, [](int x, int) { return x < 5 ? Rgba{0, 0, 0, 0} : Rgba{255, 255, 255, 255}; }, true);
    Texture* half = TextureManager::getInstance().load("half.png");
    Texture* opaque = picture("opaque.png", 10, 10, {50, 50, 50, 255});
    Sprite* under = scene.add(sprite(opaque, 2, 0, 0, 0));
    Sprite* over = scene.add(sprite(half, 2, 0, 0, 5));
    // Window (300, 200) is world x = -1: the transparent half of the upper sprite.
    EXPECT_EQ(scene.pick(camera, 300, 200), under);
    EXPECT_EQ(scene.pick(camera, 500, 200), over);
    EXPECT_EQ(scene.pick(camera, 10, 10), nullptr);
    over->visible = false;
    EXPECT_EQ(scene.pick(camera, 500, 200), under);
    over->visible = true;
    // A sprite left out of the next frame is not on the screen, so it cannot be picked.
    over->skipNextDraw = true;
    EXPECT_EQ(scene.pick(camera, 500, 200), under);
    over->skipNextDraw = false;
    // A scaled, turned sprite: the rectangle scales, the texel decides.
    over->pose.scale = 2;
    over->pose.setRotation(kPi);
    EXPECT_EQ(scene.pick(camera, 250, 200), over); // world -1.5: the opaque half after the half turn
    // World 0.5 now falls on the transparent half of the turned sprite, so the lower one is hit.
    EXPECT_EQ(scene.pick(camera, 450, 200), under);
}

TEST_F(SpriteTest, TransparentButtonOnAnOpaqueBoardPicksNothingThere) {
    Texture* board = picture("board.png", 10, 10, {10, 10, 10, 255});
    files.files2d["button.png"] = encodedPicture(
        10, 10, [](int x, int) { return x < 5 ? Rgba{0, 0, 0, 0} : Rgba{255, 0, 0, 255}; }, true);
    Texture* buttonPicture = TextureManager::getInstance().load("button.png");
    Sprite* parent = scene.add(sprite(board, 4, 0, 0, 0));
    parent->pose.scale = 0.5f; // the board is 2 wide, its button offset halves too
    Sprite* button = parent->addChild(sprite(buttonPicture, 1, 2, 0));
    // The button covers world x 0.75 .. 1.25 (its own scale 1 is its size).
    Sprite* child = nullptr;
    // World 1.15 lies beyond the board's edge at 1. A hit on a child still returns the parent, and
    // the last argument names the child.
    EXPECT_EQ(scene.pick(camera, 515, 200, &child), parent); // right half of the button
    EXPECT_EQ(child, button);
    // World 0.85 lies on the opaque board, but the child's transparent texel rules out the parent
    // as well. Once the button is hidden, the same point gives the board.
    EXPECT_EQ(scene.pick(camera, 485, 200, &child), nullptr); // its transparent half
    EXPECT_EQ(scene.pick(camera, 450, 200, &child), parent);  // the board itself
    EXPECT_EQ(child, nullptr);
    button->visible = false;
    EXPECT_EQ(scene.pick(camera, 485, 200, &child), parent);
}

TEST_F(SpriteTest, FlipNarrowsShowsTheBackAndChildrenKeepTheirOffsets) {
    Texture* front = picture("flipfront.png", 10, 10, {255, 0, 0, 255});
    Texture* back = picture("flipback.png", 10, 10, {0, 0, 255, 255});
    Sprite s(front, {0, 0, 1, 1}, 1, 1, 2);
    Pose2d parent;
    parent.angle = kPi / 3;
    float px[4], py[4];
    const Pose2d l = s.composite(parent);
    s.corners(l, px, py);
    EXPECT_NEAR(px[1] - px[0], 1, 1e-5); // 2 wide times cos 60 degrees
    EXPECT_NEAR(py[3] - py[0], 2, 1e-5);
    TexRect r;
    // Beyond pi / 2 the cosine is negative and the back faces the viewer.
    parent.angle = 2;
    EXPECT_EQ(s.drawnTexture(s.composite(parent), r), front); // no back: front, not mirrored
    s.back = back;
    s.backRect = {0, 0, 1, 1};
    EXPECT_EQ(s.drawnTexture(s.composite(parent), r), back);
    // The picture is 10 texels wide in a texture of 16, so the rectangle ends at 10/16.
    EXPECT_FLOAT_EQ(r.uMax, 10 / 16.0f);

    Sprite child(front, {0, 0, 1, 1}, 1, 1, 1);
    child.pose.x = 1;
    Pose2d board;
    board.angle = kPi / 3;
    board.scale = 2;
    board.x = 1;
    const Pose2d lc = child.composite(board);
    // 1 + 2 * 1. Narrowed by cos 60 degrees, the offset would give 2.
    EXPECT_FLOAT_EQ(lc.x, 3); // offset scaled, not narrowed
    EXPECT_NEAR(lc.angle, kPi / 3, 1e-6);
    EXPECT_FLOAT_EQ(lc.scale, 2);

    Sprite top(front, {0, 0, 1, 1}, 1, 1, 1);
    top.pose.setRotation(kPi / 2);
    top.pose.x = 1;
    top.pose.scale = 2;
    // The offset (1, 0) is scaled by 2, turned by 90 degrees to (0, 2) and added to the parent's x
    // 1. Unlike composite, worldPose leaves the child's scale at its own 1.
    const Pose2d w = child.worldPose(&top);
    EXPECT_NEAR(w.x, 1, 1e-6);
    EXPECT_NEAR(w.y, 2, 1e-6);
    EXPECT_EQ(w.scale, 1);
}

TEST(TextOverlayTest, AlphaIsTwiceTheBrightestChannelRowsFlipped) {
    // 3 x 2 bitmap: top row white 128, grey 64, black; bottom row red 200.
    const unsigned char rgb[] = {128, 128, 128, 64, 64, 64, 0, 0, 0, 200, 0, 0, 200, 0, 0, 200, 0, 0};
    // Three columns go into a texture four wide, with four bytes for each texel. Row 1 of the
    // output is the top row of the bitmap.
    const std::vector<unsigned char> out = textOverlayPixels(rgb, 3, 2, 4, 2);
    ASSERT_EQ(out.size(), 4u * 2 * 4);
    auto at = [&](int column, int row) { return &out[(row * 4 + column) * 4]; };
    // 2 * 128 is 256 and must be held at 255; wrapped into a byte it would be 0.
    EXPECT_EQ(at(0, 1)[3], 255);
    EXPECT_EQ(at(0, 1)[0], 128);
    EXPECT_EQ(at(1, 1)[3], 128);
    EXPECT_EQ(at(2, 1)[3], 0);
    EXPECT_EQ(at(0, 0)[0], 200);
    // One bright channel is enough: 2 * 200 is held at 255, while an average over the channels
    // would give less.
    EXPECT_EQ(at(0, 0)[3], 255);
    // The fourth column has no source pixel and must stay transparent.
    EXPECT_EQ(at(3, 0)[3], 0);
}

} // namespace
