// The places of the table as pure functions of the layout record, the bubble
// word wrap, the trump bubble and board-button layouts and the slider value.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "TableLayout.h"
#include "ViewCamera.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Seat 0 as the own seat fixes the view: in the tests below seat 1 is to the right and seat 2
// across the table.
TableLayout ownSeat0() {
    TableLayout l;
    l.myPlayer = 0;
    return l;
}

// Reads the angle from the first column of the pose's matrix. The result lies between -pi and pi,
// so larger angles come back a full turn lower.
float angleOf(const Pose2d& p) { return std::atan2(p.m10, p.m00); }

TEST(TableLayout, OwnHandFanAndStraightRow) {
    TableLayout l = ownSeat0();
    const SpriteExtent none;
    const Pose2d middle = get2dPose(l, {jrPosHand, 0, 4, 9}, none);
    // Card 4 is the middle one of 9, so it stands upright at x = 0.
    EXPECT_NEAR(middle.x, 0, 1e-5);
    EXPECT_NEAR(middle.y, -1.5f, 1e-5);
    EXPECT_NEAR(angleOf(middle), 0, 1e-5);
    EXPECT_EQ(middle.z, 323);
    const Pose2d left = get2dPose(l, {jrPosHand, 0, 3, 9}, none);
    // Each step to the left turns a card by a further 10 degrees counter-clockwise.
    EXPECT_NEAR(angleOf(left) - angleOf(middle), kPi / 18, 1e-5);
    // Lifted: 0.05 further out along the radius.
    const Pose2d lifted = get2dPose(l, {jrPosHand, 0, 4, 9, 1}, none);
    EXPECT_NEAR(lifted.y, -1.45f, 1e-5);

    l.handCurved = false;
    // A smaller hand is spread wider per card but takes less room in all: 8 gaps of 0.4287 make
    // 3.43, 4 gaps of 0.5144 make 2.06.
    struct Row {
        int count;
        float spacing;
    } rows[] = {{9, 0.4287f}, {5, 0.5144f}};
    for (const Row& r : rows) {
        const Pose2d a = get2dPose(l, {jrPosHand, 0, 0, r.count}, none);
        const Pose2d b = get2dPose(l, {jrPosHand, 0, 1, r.count}, none);
        const Pose2d last = get2dPose(l, {jrPosHand, 0, r.count - 1, r.count}, none);
        EXPECT_NEAR(b.x - a.x, r.spacing, 1e-4) << r.count;
        // First and last card lie equally far from the middle, so the row is centred for either
        // count.
        EXPECT_NEAR(a.x + last.x, 0, 1e-5);
        EXPECT_NEAR(a.y, -1.5f, 1e-5);
    }
    // Other seats' cards take the other card scale.
    EXPECT_FLOAT_EQ(get2dPose(l, {jrPosHand, 1, 0, 9}, none).scale, 0.6f);
}

TEST(TableLayout, SeatPlaces2d) {
    const TableLayout l = ownSeat0();
    const SpriteExtent none;
    const Pose2d trick = get2dPose(l, {jrPosTrick, 1, 0}, none);
    EXPECT_NEAR(trick.x, 0.5f, 1e-5);
    EXPECT_NEAR(trick.y, 0, 1e-5);
    const Pose2d pile = get2dPose(l, {jrPosWonTricks, 2, 0}, none);
    EXPECT_NEAR(pile.x, 0, 1e-5);
    EXPECT_NEAR(pile.y, 0.9f, 1e-5);
    // The angles are compared through the cosine of their difference, because angleOf gives 3 pi /
    // 2 as -pi / 2.
    EXPECT_NEAR(std::cos(angleOf(pile) - 3 * kPi / 2), 1, 1e-5);
    EXPECT_FLOAT_EQ(pile.scale, 0.8f);
    const Pose2d bubble = get2dPose(l, {jrPosBubble, 2}, none);
    EXPECT_NEAR(bubble.x, 0, 1e-5);
    EXPECT_NEAR(bubble.y, 1.62f, 1e-5);
    // Player -1 means no seat: the bubble goes to the middle, unturned.
    const Pose2d middle = get2dPose(l, {jrPosBubble, -1}, none);
    EXPECT_EQ(middle.x, 0);
    EXPECT_EQ(middle.angle, 0);
    EXPECT_EQ(get2dPose(l, {jrPosMenu, 0, 0}, none).y, get2dPose(l, {jrPosMenu, 0, 12}, none).y);
}

TEST(TableLayout, NaturalScaleTakesTheContentScale) {
    TableLayout l = ownSeat0();
    l.contentScale = 2;
    SpriteExtent e;
    e.present = true;
    e.width = e.height = 1;
    // The piece's own scale is multiplied by the content scale: 0.75 * 2 = 1.5.
    e.natural = 0.75f;
    EXPECT_FLOAT_EQ(get2dPose(l, {jrPosTrumpBubble}, e).scale, 1.5f);
    EXPECT_FLOAT_EQ(get2dPose(l, {jrPosDialog, 0, 3}, e).scale, 1.5f);
    EXPECT_EQ(get2dPose(l, {jrPosDialog, 0, 3}, e).z, 703);
}

TEST(TableLayout, LowerRightPanelStaysInsideTheWindow) {
    TableLayout l = ownSeat0();
    // The corner is the upper left one, with x negative and y positive, so the view reaches 2.75
    // sideways and 2.06 up and down.
    l.viewCornerX = -2.75f;
    l.viewCornerY = 2.06f;
    SpriteExtent panel;
    panel.present = true;
    panel.width = 1;
    panel.height = 0.8f;
    panel.natural = 1.34f;
    const Pose2d p = get2dPose(l, {jrPosLowerRight, 0}, panel);
    // Kept at its usual place, with the left edge at 1.6, this panel would end at 1.6 + 1.34 =
    // 2.94, beyond 2.75. It has to move left until its middle is at 2.08 or less.
    EXPECT_LE(p.x + 0.5f * 1.34f, 2.75f + 1e-5);
    EXPECT_GE(p.y - 0.4f * 1.34f, -2.06f - 1e-5);
    // A small panel keeps the place near the corner.
    panel.natural = 0.5f;
    // At scale 0.5 the panel is 0.5 wide and ends at 2.1, so it need not move: the middle is 1.6 +
    // 0.25.
    EXPECT_NEAR(get2dPose(l, {jrPosLowerRight, 0}, panel).x, 1.6f + 0.25f, 1e-5);
}

// A box in world units: middle, half width, half height.
struct Box {
    float x, y, hw, hh;
    // The view is centred on the origin, with cx and cy as its half sizes. Touching the border
    // still counts as inside.
    bool inside(float cx, float cy) const { return x - hw >= -cx && x + hw <= cx && y - hh >= -cy && y + hh <= cy; }
    // The comparison is strict, so boxes that only share an edge do not meet.
    bool meets(const Box& o) const { return std::fabs(x - o.x) < hw + o.hw && std::fabs(y - o.y) < hh + o.hh; }
};

// The pose's turn is ignored, so the box is right only for pieces standing upright.
Box boxAt(const Pose2d& p, float width, float height) { return {p.x, p.y, width * p.scale / 2, height * p.scale / 2}; }

TEST(TableLayout, GameRowFitsEveryViewBelowTheMenuAndTheTitle) {
    // The renderer's pieces: a game logo 1.5 x 0.75 whose picture stays in the middle
    // 70 % of its width, menu plates 0.8 x 0.4, the title 3.0 x 1.125; the view at
    // least 5.5 x 4.0.
    const float logoW = 1.5f, logoH = 0.75f, drawn = 0.7f, menuW = 0.8f, menuH = 0.4f;
    SpriteExtent logo, menu, title;
    logo.present = menu.present = title.present = true;
    logo.width = logoW, logo.height = logoH;
    menu.width = menuW, menu.height = menuH;
    title.width = 3.0f, title.height = 1.125f;
    const int idleMenu[] = {12, 1, 4, 3, 9, 5};
    // The view must be at least 5.5 x 4, a ratio of 1.375. The windows range from 1.23 to 2.37, so
    // in some the width is the tight side and in others the height: 1024 x 768 shows 5.5 x 4.125.
    const struct {
        int w, h;
    } windows[] = {{1024, 768}, {800, 600}, {800, 650}, {1280, 1024}, {1280, 800}, {1920, 1080}, {2560, 1080}};
    for (const auto& win : windows) {
        SCOPED_TRACE(testing::Message() << win.w << "x" << win.h);
        ViewCamera camera;
        camera.setViewport(0, 0, win.w, win.h);
        TableLayout l = ownSeat0();
        // Besides setting up the camera this fills l.worldPerPixel, so it must come before any
        // place is asked for.
        ASSERT_TRUE(setOrthoView(camera, l.worldPerPixel, 5.5f, 4.0f));
        // Window pixel (0, 0) is the top left, so corner.x is negative and is negated below to get
        // the half width.
        const Vec3 corner = windowToWorld(camera, 0, 0, 0);
        l.viewCornerX = corner.x;
        l.viewCornerY = corner.y;
        const float cx = -l.viewCornerX, cy = l.viewCornerY;
        std::vector<Box> obstacles;
        for (int n : idleMenu) obstacles.push_back(boxAt(get2dPose(l, {jrPosMenu, 0, n}, menu), menuW, menuH));
        const Pose2d titlePose = get2dPose(l, {jrPosLogo, 0, 1}, title);
        obstacles.push_back(boxAt(titlePose, title.width, title.height));
        EXPECT_TRUE(obstacles.back().inside(cx, cy));
        float spacing = 0;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const Pose2d p = get2dPose(l, {jrPosGameChoice, 0, i}, logo);
            EXPECT_GE(p.scale, 0.8f) << "legible";
            // Also when the pointer is over it (1.2 times larger).
            for (float hover : {1.0f, 1.2f}) {
                Pose2d shown = p;
                shown.scale *= hover;
                // Only the drawn 70 % counts here, 1.5 * 0.7 = 1.05 before scaling; the clear
                // margins of the logos may overlap.
                const Box b = boxAt(shown, logoW * drawn, logoH);
                EXPECT_TRUE(b.inside(cx, cy)) << hover;
                for (const Box& o : obstacles) EXPECT_FALSE(b.meets(o)) << hover << " at " << o.x << " " << o.y;
                if (i > 0) {
                    // The left neighbour keeps its normal size even when this logo is enlarged,
                    // since the pointer is over one logo at a time.
                    Pose2d left = get2dPose(l, {jrPosGameChoice, 0, i - 1}, logo);
                    EXPECT_FALSE(b.meets(boxAt(left, logoW * drawn, logoH))) << hover;
                }
            }
            if (i == 0) continue;
            const Pose2d left = get2dPose(l, {jrPosGameChoice, 0, i - 1}, logo);
            EXPECT_GT(p.x, left.x) << "order kept";
            EXPECT_EQ(p.y, left.y);
            // The first gap becomes the measure that the later gaps are compared with.
            if (i == 1) spacing = p.x - left.x;
            EXPECT_NEAR(p.x - left.x, spacing, 1e-5) << "evenly spaced";
        }
        // Around the middle.
        EXPECT_NEAR(get2dPose(l, {jrPosGameChoice, 0, 0}, logo).x + get2dPose(l, {jrPosGameChoice, 0, 4}, logo).x, 0,
                    1e-5);

        // In a game the small logo stands whole in the top right corner, beside the score board.
        SpriteExtent board;
        board.present = true;
        board.width = 1.0f, board.height = 1.5f;
        // The logo has to clear the board, so the layout must know the board's width before the
        // logo's place is asked for.
        l.boardWidth = board.width;
        const Box boardBox = boxAt(get2dPose(l, {jrPosBoard}, board), board.width, board.height);
        const Pose2d gameLogo = get2dPose(l, {jrPosGameChoice, 1, 0}, logo);
        EXPECT_FLOAT_EQ(gameLogo.scale, 0.5f);
        // Here the full width of the logo is used and not just its drawn part, since it must stand
        // whole.
        const Box cornerBox = boxAt(gameLogo, logoW, logoH);
        EXPECT_TRUE(cornerBox.inside(cx, cy));
        EXPECT_FALSE(cornerBox.meets(boardBox));
        // Bounds the gap to the right edge of the view, so the logo cannot avoid the board by
        // standing far away from it.
        EXPECT_LT(cx - (cornerBox.x + cornerBox.hw), board.width + 0.1f) << "next to the board";
    }
}

TEST(TableLayout, ThreeDPlaces) {
    const TableLayout l = ownSeat0();
    // The twist k stays within its range: rotations differ only by k, positions lie near the middle.
    std::set<int> seen;
    for (int k = 0; k < 10; ++k) {
        const Pose3d p = get3dPose(l, {jrPosTrick, 0, 0}, k);
        // The matrix carries the scale as well as the turn, so a column has length 1.3 and not 1.
        EXPECT_NEAR(p.rotation.column(0).length(), 1.3f, 1e-4);
        EXPECT_LT(std::fabs(p.position.x), 2.5f);
        // Rounding to thousandths keeps tiny float differences from counting as separate twists.
        seen.insert(static_cast<int>(std::lround(p.rotation(0, 0) * 1000)));
    }
    EXPECT_GT(seen.size(), 5u);
    // Neighbours of the own seat are turned by 0.2 more; face-up other hands raised 0.1.
    const Pose3d right = get3dPose(l, {jrPosHand, 1, 4, 9, 0, true}, 0);
    const Pose3d across = get3dPose(l, {jrPosHand, 2, 4, 9, 0, true}, 0);
    // The angle is taken from +z, the own seat's side, towards +x. The seat on the right would be
    // at pi / 2, and the extra 0.2 turns it further away.
    EXPECT_NEAR(std::atan2(right.position.x, right.position.z), kPi / 2 + 0.2f, 0.05f)
        << right.position.x << " " << right.position.z;
    // Straight across, the angle may come out as pi or -pi depending on the sign of a tiny x,
    // hence the absolute value.
    EXPECT_NEAR(std::fabs(std::atan2(across.position.x, across.position.z)), kPi, 1e-3);
    const Pose3d openHand = get3dPose(l, {jrPosHand, 2, 4, 9, 0, false}, 0);
    const Pose3d flat = get3dPose(ownSeat0(), {jrPosOffScreen, 0}, 0);
    EXPECT_EQ(flat.position, Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(flat.rotation(1, 2), -1);
    EXPECT_GT(openHand.position.y, 0);
}

// Ten units per character, blanks included, so line widths can be worked out by counting.
int fixedWidth(const std::u32string& s) { return static_cast<int>(s.size()) * 10; }

TEST(BubbleWrap, CutsAtBlanksAndAlwaysProgresses) {
    // 30 + 10 n < 150: a line holds at most 11 characters.
    const std::u32string noBlanks(30, U'x');
    // With no blank to cut at, lines that do not fit get 7 characters. After three of them 9 are
    // left, and 30 + 90 = 120 is below 150, so the last line takes them all.
    const std::vector<TextLine> lines = wrapText(noBlanks, 30, 300, fixedWidth);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].count, 7u);
    EXPECT_EQ(lines.back().count, 9u);

    const std::u32string words = U"ein zwei drei vier fünf";
    std::u32string joined;
    for (const TextLine& l : wrapText(words, 30, 300, fixedWidth)) {
        // The bound allows one character more than the limit of 150.
        EXPECT_LE(fixedWidth(words.substr(l.first, l.count)) + 30, 150 + 10) << int(l.count);
        joined += words.substr(l.first, l.count);
    }
    // The lines joined give back the text exactly, so the blanks at the cuts stay in the lines and
    // no character is lost or doubled.
    EXPECT_EQ(joined, words);

    // Too narrow even for 7 characters: lines of 7 still, and the wrap ends.
    const std::vector<TextLine> narrow = wrapText(noBlanks, 30, 40, fixedWidth);
    EXPECT_EQ(narrow.size(), 5u);
    EXPECT_TRUE(wrapText(U"", 30, 300, fixedWidth).empty());
}

TEST(TrumpBubbleLayout, WidthAndRows) {
    const TrumpBubbleLayout two = layoutTrumpBubble(2, 20, 1024, 40, 30);
    const TrumpBubbleLayout four = layoutTrumpBubble(4, 20, 1024, 40, 30);
    // Two choices get the same width as four, which is thus the least width: 60 + 4 * 50 = 260.
    EXPECT_EQ(two.width, four.width);
    EXPECT_EQ(four.width, 60 + 4 * 50);
    EXPECT_FALSE(four.twoRows);
    // In one row 8 choices would need 60 + 8 * 50 = 460, more than the 400 available, so they are
    // split over two rows.
    const TrumpBubbleLayout rows = layoutTrumpBubble(8, 20, 400, 40, 30);
    ASSERT_TRUE(rows.twoRows);
    EXPECT_EQ(rows.width, 60 + 50 * 4);
    EXPECT_EQ(rows.height, 40 + 20 + 60 + 20 + 60);
    // Choices 0 to 4 share the upper row at 90, choices 5 to 7 the lower one at 162.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(rows.choices[j].py, j <= 4 ? 20 + 30 + 20 + 20 : int(20 + 30 + 20 + 92.0));
}

TEST(BoardButtons, ColumnOfSlots) {
    const std::vector<BoardButtonSlot> s = layoutBoardButtons(1.0f, 1.5f, 600, 3, 10);
    ASSERT_EQ(s.size(), 3u);
    // The board is 1.5 high and 600 pixels tall, so these are 30 and 2 pixels in world units: g =
    // 0.075 and l = 0.005. Ten slots share the remaining 1.35, which gives 0.135 each and a button
    // of 0.13.
    const float g = 30 * 1.5f / 600, slot = (1.5f - 2 * g) / 10, l = 2.0f / 600 * 1.5f;
    EXPECT_NEAR(s[0].size, slot - l, 1e-6);
    EXPECT_NEAR(s[0].y - s[1].y, slot, 1e-6);
    // Positions are measured from the board's middle, so its left edge is -0.5 and its top 0.75.
    // The first button comes to (-0.36, 0.605).
    EXPECT_NEAR(s[0].x, g - 0.5f + 0.5f * (slot - l), 1e-6);
    EXPECT_NEAR(s[0].y, 0.75f - l - g - 0.5f * (slot - l), 1e-6);
    // However many buttons are asked for, here 40, no more than 15 are laid out, and a slot count
    // of 0 is accepted.
    EXPECT_EQ(layoutBoardButtons(1, 1.5f, 600, 40, 0).size(), 15u);
}

// The bar runs from -0.4 to 0.4 and maps to 0 to 157; positions beyond the ends are held at the
// end values. The middle would be 78.5 and is cut to 78.
TEST(Slider, ValueAlongTheBar) {
    EXPECT_EQ(sliderValueAt(-0.4f), 0);
    EXPECT_EQ(sliderValueAt(0.4f), 157);
    EXPECT_EQ(sliderValueAt(-3), 0);
    EXPECT_EQ(sliderValueAt(3), 157);
    EXPECT_EQ(sliderValueAt(0), 78);
}

} // namespace
