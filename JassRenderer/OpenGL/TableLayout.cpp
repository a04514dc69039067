/*
 * Computes where things stand on the card table, as poses for the flat view and for the 3-D view,
 * and lays out the contents of bubbles, the score board and a slider. get2dPose and get3dPose both
 * find the angle of the player's seat and then branch on the kind of position, with helpers for
 * the hands. The flat view builds an offset as seen from the seat and turns it by that angle.
 * Nothing is kept between calls: view size, scales and player count come in with the layout.
 */
#include "TableLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "JassAssert.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCardSize = 0.643f;
// A curved hand lies on a circle whose centre is this far from the table's middle. Less the radius
// of 2 that puts the middle card at 1.5, the same distance as the straight row.
constexpr float kHandCentre = 3.5f;
constexpr float kHandRadius = 2.0f;
constexpr float kCardHeight3d = 2.0f;
constexpr float kCardWidth3d = 1.2f;
constexpr float kPileDistance = 0.9f;

Mat33 rotY(float t) {
    const float c = std::cos(t), s = std::sin(t);
    return Mat33::rows({c, 0, s}, {0, 1, 0}, {-s, 0, c});
}

// kFlat lays an upright card down, its height axis along z and its face axis pointing down. kFlip
// is a half turn about x that brings the face up.
const Mat33 kFlat = Mat33::rows({1, 0, 0}, {0, 0, -1}, {0, 1, 0});
const Mat33 kFlip = Mat33::rows({1, 0, 0}, {0, -1, 0}, {0, 0, -1});

// Turns an offset seen from the seat into table coordinates. At angle pi/2 the offset (0, -1.5)
// becomes (1.5, 0), the right side.
void setLocal(Pose2d& p, float angle, float lx, float ly) {
    const float s = std::sin(angle), c = std::cos(angle);
    p.x = c * lx - s * ly;
    p.y = s * lx + c * ly;
}

float seatAngle(const TableLayout& layout, int player) {
    // Seats share the full circle evenly: player 1 of 4 sits at pi/2. No players gives 0 and
    // avoids the division.
    return layout.numPlayers > 0 ? player * 2 * kPi / layout.numPlayers : 0;
}

// The own hand may be a straight row; other hands, and the own one when curved, are fans. A lifted
// card moves outward from its row or arc by 0.05 per unit of lift.
void handPose2d(const TableLayout& layout, const RenderPosition& pos, float a, Pose2d& p) {
    const bool own = pos.player == layout.myPlayer;
    const float e = own ? layout.ownCardScale : layout.otherCardScale;
    const float u = 0.05f * pos.lift;
    p.scale = e;
    if (pos.faceDown) p.angle = kPi;
    if (own && !layout.handCurved) {
        const int n = pos.count > 0 ? pos.count : 9;
        // Up to seven cards keep a spacing of 0.8 card widths. More are squeezed: nine lie about
        // 0.43 apart and not 0.51.
        const float d = std::min(kCardSize * 0.8f, 6 * kCardSize / n);
        // Centres the row: of nine cards, index 4 lands at 0.
        setLocal(p, a, d * pos.index + (1 - n) * 0.5f * d, -1.5f + u);
        p.setRotation(a);
    } else {
        const float r = kHandRadius + u;
        // The angle one card would like to have. At scale 1 it is about 0.234, so nine own cards
        // would need 2.1 and are cut to the quarter circle, pi/18 per card.
        const float q0 = std::asin(0.9f * kCardSize * e / (0.5f * e + kHandRadius));
        const float t = std::min(own ? kPi / 2 : kPi / 3, q0 * pos.count);
        const float q = pos.count > 0 ? t / pos.count : t;
        // Measured from the middle card. Index 0 gets the largest positive angle and so lies at
        // the left end.
        const float phi = ((pos.count - 1) * 0.5f - pos.index) * q;
        setLocal(p, a, -r * std::sin(phi), r * std::cos(phi) - kHandCentre);
        p.setRotation(a + phi);
    }
    // Nine cards of another hand fill 310 to 318, so the own hand begins just above them.
    p.z = (own ? 319 : 310) + pos.index;
}

void handPose3d(const TableLayout& layout, const RenderPosition& pos, float a, Pose3d& out) {
    const bool own = pos.player == layout.myPlayer;
    float v, tilt;
    if (pos.faceDown || own) {
        // Hidden hands and the own one lean by 30 degrees. Open hands of other players get a tilt
        // of 90 degrees, which lays them flat, and start farther out.
        v = own ? 6.0f : 5.0f;
        tilt = kPi / 6;
    } else {
        v = 8.5f;
        tilt = kPi / 2;
    }
    Mat33 s = rotY(a);
    const int n = std::max(1, layout.numPlayers);
    // The neighbours on both sides are turned by 0.2 in opposite directions. With player 0 of 4
    // these are players 1 and 3; with two players both lines match the same one and cancel out.
    if (pos.player == (layout.myPlayer + 1 + n) % n) s = rotY(0.2f) * s;
    if (pos.player == (layout.myPlayer + n - 1 + n) % n) s = rotY(-0.2f) * s;
    if (own && !layout.handCurved) {
        const int cards = pos.count > 0 ? pos.count : 9;
        const float d = std::min(kCardWidth3d * 0.8f, 6 * kCardWidth3d * 0.8f / cards);
        // The small step in z per index keeps overlapping cards from lying in the same plane.
        out.position = Vec3(d * pos.index + (1 - cards) * 0.5f * d, 1.0f, 0.02f * pos.index + 0.8f * v);
        out.rotation = s * Mat33::rows({1, 0, 0}, {0, 0.766044f, 0.642788f}, {0, -0.642788f, 0.766044f});
        out.position = out.position + out.rotation.column(1) * (0.1f * pos.lift);
    } else {
        // As in the flat fan: about 0.273 per card, so five cards fit and from six on the quarter
        // circle is the limit.
        const float q0 = std::asin(0.9f * kCardWidth3d / (0.5f * kCardHeight3d + 3.0f));
        const float t = std::min(kPi / 2, q0 * pos.count);
        const float q = pos.count > 0 ? t / pos.count : t;
        const float phi = ((pos.count - 1) * 0.5f - pos.index) * q;
        const float ca = std::cos(tilt), sa = std::sin(tilt), cp = std::cos(phi), sp = std::sin(phi);
        const Mat33 m = Mat33::rows({1, 0, 0}, {0, ca, sa}, {0, -sa, ca}) *
                        Mat33::rows({cp, -sp, 0}, {sp, cp, 0}, {0, 0, 1});
        Vec3 p(0, own ? -1.0f : 0.0f, v);
        // Moves the card out from the fan's centre along its height axis, then by 0.06 per index
        // along its face axis, so neighbours do not coincide.
        p = p + m.column(1) * (3.0f + 2.0f * 0.05f * pos.lift) + m.column(2) * (3.0f * 0.02f * pos.index);
        out.position = s * p;
        out.rotation = s * m;
    }
    if (!own && !pos.faceDown) out.position.y += 0.1f;
}

} // namespace

// Centre heights for the menu case of get2dPose, indexed by pos.index. A missing entry would be
// filled with 0 without an error.
const float kMenuHeights[jrNumSymbols] = {1.8f, -0.7f, 1.3f, 0.3f, 0.8f, -0.2f, 0.3f,
                                          -1.2f, -1.2f, 1.3f, -0.7f, -0.7f, 1.8f};

const float kGameRowScale = 0.85f;
const float kGameRowSpacing = 1.05f;
const float kGameRowY = -1.3f;

SpriteExtent extentOf(const Sprite* sprite, float worldPerPixel) {
    SpriteExtent e;
    if (!sprite) return e;
    e.present = true;
    e.width = sprite->width;
    e.height = sprite->height;
    // The scale at which one texel covers one screen pixel: 200 texels at 0.01 per pixel on a
    // sprite 0.5 wide give 4. A sprite without width gets 1.
    e.natural = sprite->width > 0 ? sprite->texelWidth() * worldPerPixel / sprite->width : 1;
    return e;
}

Pose2d get2dPose(const TableLayout& layout, const RenderPosition& pos, const SpriteExtent& sprite) {
    Pose2d p;
    if (pos.type == 0) return p;
    // Player -1 is allowed here, for things that belong to no seat; get3dPose does not accept it.
    JASS_ASSERT(-1 <= pos.player && pos.player < maxPlayers);
    const float a = seatAngle(layout, pos.player);
    const float natural = sprite.present ? sprite.natural : 1;
    const float w = sprite.width, h = sprite.height;
    switch (pos.type) {
    case jrPosOffScreen:
        p.x = p.y = 1000;
        break;
    case 2:
    case 7:
    case 8:
        p.setRotation(a);
        break;
    case 3:
        p.setRotation(kPi / 2);
        p.angle = kPi;
        if (sprite.present) p.scale = natural;
        break;
    case jrPosHand:
        handPose2d(layout, pos, a, p);
        break;
    case jrPosTrick:
        setLocal(p, a, 0, -0.5f);
        p.setRotation(a);
        // The z ranges fix what covers what: won tricks from 100, the current trick from 200,
        // hands from 310. A new kind of position has to fit into this order.
        p.z = 200 + pos.index;
        break;
    case jrPosWonTricks:
        setLocal(p, a, 0, -kPileDistance);
        p.setRotation(a + kPi / 2);
        p.z = 100 + pos.index;
        p.scale = 0.8f;
        if (pos.faceDown) p.angle = kPi;
        break;
    case jrPosTrumpMarker:
        setLocal(p, a, 0.8f, -kPileDistance);
        p.z = 2;
        break;
    case jrPosBoard:
        // viewCornerX is the left edge and negative, so its negation is the right edge. Half the
        // width keeps the board inside.
        p.x = -layout.viewCornerX - w / 2;
        p.y = layout.viewCornerY - h / 2;
        p.z = 500;
        break;
    case jrPosBoardZoomed:
        p.y = 0.55f;
        p.setRotation(a);
        p.z = 500;
        p.scale = 1.9f;
        break;
    case jrPosHelperHand:
        p.x = layout.viewCornerX + 0.8f * w;
        p.y = -1.7f;
        p.setRotation(kPi / 2);
        p.z = 500;
        break;
    case jrPosMenu:
        // An index outside the table leaves the symbol in the middle instead of reading past the
        // heights.
        if (pos.index >= 0 && pos.index < jrNumSymbols) {
            p.x = layout.viewCornerX + 0.6f * w;
            p.y = kMenuHeights[pos.index];
        }
        p.z = 300;
        break;
    case 14:
        p.x = 0.7f * pos.index - 0.7f;
        p.y = -1.4f;
        p.z = 300;
        break;
    case jrPosBubble:
        // With no player the bubble stays in the middle, unflipped. With one it moves to the seat
        // and shows its back.
        if (pos.player >= 0) {
            setLocal(p, a, 0, -1.62f);
            p.angle = kPi;
        }
        p.z = 600;
        p.scale = natural * layout.contentScale;
        break;
    case jrPosCentrePoint:
        p.z = 700;
        p.scale = 0.5f;
        break;
    case jrPosTrumpBubble:
    case jrPosSliderPanel:
        p.z = 700;
        p.scale = natural * layout.contentScale;
        break;
    case jrPosDialog:
        p.z = 700 + pos.index;
        p.scale = natural * layout.contentScale;
        break;
    case jrPosDeck:
        p.setRotation(kPi);
        p.z = 100;
        p.angle = kPi;
        break;
    case jrPosLowerRight: {
        // The panel as drawn (its natural size) stays inside the window.
        p.scale = natural * layout.contentScale;
        const float dw = w * p.scale, dh = h * p.scale;
        // Sits beside x = 1.6 if there is room, else against the window's edge. With the edge at
        // 2.5 and a drawn width of 1, 2.1 becomes 2.0. The next line does the same at the bottom.
        p.x = std::min(1.6f + dw / 2, -layout.viewCornerX - dw / 2);
        p.y = std::max(-1.6f - dh / 2, -layout.viewCornerY + dh / 2);
        p.setRotation(a);
        p.z = 700;
        break;
    }
    case jrPosGameChoice:
        if (pos.player == 0) {
            // Five in a row around the middle, low enough to pass below the menu
            // column, so the row has the whole width of the narrowest view.
            p.x = (pos.index - 2) * kGameRowSpacing;
            p.y = kGameRowY;
            p.scale = kGameRowScale;
        } else {
            // The game's logo in the top right corner, just left of the score board.
            p.scale = 0.5f;
            const float margin = 0.05f;
            // Uses the scaled width, so the scale has to be set before.
            p.x = -layout.viewCornerX - layout.boardWidth - margin - w * p.scale / 2;
            p.y = layout.viewCornerY - margin - h * p.scale / 2;
        }
        p.z = 300;
        break;
    case jrPosPlayerPicture: {
        float f = 0.8f;
        if (pos.player == 1 || pos.player == 3)
            f = layout.is3d ? 0.85f : (pos.player == 1 ? 1.0f : 0.99f);
        setLocal(p, a, 0, -kHandRadius * f);
        if (layout.is3d && (pos.player == 1 || pos.player == 3)) p.y += 1.2f;
        p.z = 420;
        break;
    }
    case jrPosLogo:
        p.y = 0.8f;
        p.z = 300;
        p.scale = pos.index == 0 ? 0.2f : 1.0f;
        break;
    case jrPosWindButton:
        // The 2.5 centres indices 0 to 5, which run from -0.55 to 0.55 in steps of 0.22.
        p.x = (pos.index - 2.5f) * 0.2f * 1.1f;
        p.y = -1.9f;
        p.z = 800;
        break;
    case jrPosCarpet:
        p.z = 1;
        break;
    case jrPosStatistics:
        p.z = 500;
        p.scale = 2.0f;
        break;
    default:
        break;
    }
    return p;
}

Pose3d get3dPose(const TableLayout& layout, const RenderPosition& pos, int twist) {
    Pose3d p;
    if (pos.type == 0) return p;
    JASS_ASSERT(0 <= pos.player && pos.player < maxPlayers);
    p.rotation = kFlat;
    const float a = seatAngle(layout, pos.player);
    const float k = static_cast<float>(twist);
    switch (pos.type) {
    case jrPosHand:
        handPose3d(layout, pos, a, p);
        break;
    case jrPosTrick: {
        // A twist of 5 leaves the card straight; each step away turns it by 1.8 degrees, which
        // makes the trick look loosely thrown.
        const Mat33 r = rotY(a + (0.02f * k - 0.1f) * kPi / 2) * kFlip * kFlat;
        p.position = r.column(1) * -1.6f + Vec3(0, 0.02f + 0.02f * (pos.index + 1), -0.5f);
        p.rotation = r;
        // Enlarges the card last. The position above uses the unscaled matrix, so its offset of
        // 1.6 does not grow with the card.
        Mat33::scale(p.rotation, 1.3f);
        break;
    }
    case jrPosWonTricks:
        p.rotation = rotY(a + (0.02f * k + 0.9f) * kPi / 2) * kFlat;
        // The pile's place uses the seat angle without the twist, so its cards turn on the spot
        // and stack up by 0.02.
        p.position = rotY(a) * Vec3(0, 0, 3.5f) + Vec3(0, 0.02f * pos.index, 0);
        break;
    case jrPosTrumpMarker: {
        Vec3 d = layout.eye - layout.target;
        d.normalize();
        // The third column is the direction to the eye, so the marker faces the camera. The
        // columns are at right angles as long as d.x is 0.
        p.rotation = Mat33::rows({1, 0, d.x}, {0, d.z, d.y}, {0, -d.y, d.z});
        const bool own = pos.player == layout.myPlayer;
        // The own marker is moved an eighth of a circle aside, away from the middle of the own
        // hand.
        const float v = own ? 6.0f : 5.0f, phi = own ? a + kPi / 4 : a;
        p.position = Vec3(0.9f * v * std::sin(phi), 0.24f, 0.9f * v * std::cos(phi));
        break;
    }
    case jrPosDeck:
        p.rotation = rotY((0.02f * k - 0.01f) * kPi / 2) * kFlat;
        p.position = Vec3(0, 0.02f * (pos.index + 1), 0);
        break;
    case jrPosPlayerPicture:
        p.position = Vec3(3.5f * std::sin(a), 2.5f, 3.5f * std::cos(a));
        break;
    default:
        break;
    }
    return p;
}

// Breaks the text into lines narrower than half the window, margin included. The lines are ranges
// of the text that follow on without gaps, and blanks stay at the end of the line they close.
std::vector<TextLine> wrapText(const std::u32string& text, int margin, int windowWidth,
                               const std::function<int(const std::u32string&)>& measure) {
    std::vector<TextLine> lines;
    const int half = windowWidth / 2;
    size_t start = 0;
    while (start < text.size()) {
        // Starts with all the remaining text and shortens it from the end until it fits.
        size_t end = text.size();
        while (measure(text.substr(start, end - start)) + margin >= half) {
            size_t cut = 0;
            // The last blank from start + 6 on that still shortens the line.
            for (size_t i = end >= 2 ? end - 2 : 0; i + 1 > start + 6 && i >= start + 6; --i)
                if (text[i] == U' ') {
                    cut = i + 1;
                    break;
                }
            // With no blank to break at, a long word is cut after seven characters.
            if (cut == 0) cut = start + 7;
            // Without this exit a line of seven characters or fewer that is still too wide would
            // loop forever.
            if (cut >= end) break; // cannot be cut further: taken as it is
            end = cut;
        }
        lines.push_back({start, end - start});
        start = end;
    }
    return lines;
}

TrumpBubbleLayout layoutTrumpBubble(int count, int th, int windowWidth, int c, int m) {
    TrumpBubbleLayout l;
    // The bubble is at least four cells wide, even for fewer choices.
    const int n = std::max(count, 4);
    l.width = 2 * m + n * (c + 10);
    l.height = c + th + 2 * m + 20;
    if (l.width >= windowWidth) {
        l.twoRows = true;
        l.height += c + 20;
        l.width = 2 * m + (c + 10) * ((n + 1) / 2);
    }
    int x0 = (l.width - (c + 10) * count) / 2;
    // Moves the start right by half the width of the cells that go to the second row. For five
    // choices with c = 40 and m = 10 the two-row width is 170, x0 goes from -40 to 10, and the
    // first row's centres are 30, 80 and 130.
    if (l.twoRows) x0 += ((c + 10) * (count / 2)) / 2;
    for (int j = 0; j < count; ++j) {
        TrumpBubbleLayout::Choice ch;
        if (!l.twoRows || j <= count / 2) {
            ch.px = x0 + j * (c + 10) + c / 2;
            ch.py = th + m + 20 + c / 2;
        } else {
            ch.px = x0 + (j - count / 2 - 1) * (c + 10) + c / 2;
            ch.py = static_cast<int>(th + m + 20 + 2.3 * c);
        }
        l.choices.push_back(ch);
    }
    return l;
}

std::vector<BoardButtonSlot> layoutBoardButtons(float w, float h, int pictureHeight, int count, int slots) {
    std::vector<BoardButtonSlot> out;
    if (pictureHeight <= 0) return out;
    // A border of 30 picture pixels in the board's units: 0.1 for h = 2 and a picture 600 high.
    const float g = 30.0f * h / pictureHeight;
    const float inner = h - 2 * g;
    // Height per slot. With no slots the whole inner height is one, which avoids the division.
    const float s = slots > 0 ? inner / slots : inner;
    const float l = 2.0f / pictureHeight * h;
    const float hc = 0.5f * (s - l);
    const float x = g - w / 2 + hc;
    float o = h / 2 - l - g;
    for (int i = 0; i < std::min(count, jrNumTrumpSymbols); ++i) {
        // o is the top edge of the button, so its centre lies half a size lower. The size leaves a
        // gap of l before the next slot.
        out.push_back({x, o - hc, s - l});
        o -= s;
    }
    return out;
}

int sliderValueAt(float u) {
    u = std::clamp(u, -0.4f, 0.4f);
    // Maps -0.4..0.4 to 0..157 and drops the fraction: the middle, 78.5, gives 78. The clamp makes
    // positions beyond the ends count as the ends.
    return static_cast<int>((u / 0.4f * 0.5f + 0.5f) * 157);
}
