#pragma once

// Where every place of the table lies, in the 2-D view and in the 3-D scene,
// as pure functions of a layout record; and the pixel layouts of the bubbles,
// the board buttons and the slider.

#include <functional>
#include <string>
#include <vector>

#include "3d/Geometry.h"
#include "JassRenderer.h"
#include "Sprite.h"

struct TableLayout {
    int numPlayers = 4;
    int myPlayer = -1;
    bool handCurved = true;
    bool is3d = false;
    float worldPerPixel = 1.0f;
    float viewCornerX = 0, viewCornerY = 0;
    float contentScale = 1.0f;
    float ownCardScale = 1.0f;
    float otherCardScale = 0.6f;
    // The score board's width in the top right corner; the game's logo stands beside it.
    float boardWidth = 0;
    Vec3 eye{0, 10, 10};
    Vec3 target{0, 0, 0};
};

// Menu slot heights of the 13 menu symbols.
extern const float kMenuHeights[jrNumSymbols];

// The row of the game logos on the idle table: their scale, the distance of
// their middles and the height of the row.
extern const float kGameRowScale, kGameRowSpacing, kGameRowY;

// The size a place needs of the placed sprite: its world size and its
// natural pixel scale (picture pixels x world per pixel / width).
struct SpriteExtent {
    float width = 0, height = 0;
    float natural = 1;
    bool present = false;
};
SpriteExtent extentOf(const Sprite* sprite, float worldPerPixel);

// Places 21 to 24 (poses of children) are the caller's: they return the start pose here.
Pose2d get2dPose(const TableLayout& layout, const RenderPosition& pos, const SpriteExtent& sprite);
// twist is the random term k, 0..9.
Pose3d get3dPose(const TableLayout& layout, const RenderPosition& pos, int twist);

// Speech-bubble word wrap: lines as character ranges [first, first + count).
struct TextLine {
    size_t first = 0, count = 0;
};
// measure gives the pixel width of a part of the text. A line that cannot
// be cut further is taken as it is, so the wrap always progresses.
std::vector<TextLine> wrapText(const std::u32string& text, int margin, int windowWidth,
                               const std::function<int(const std::u32string&)>& measure);

struct TrumpBubbleLayout {
    int width = 0, height = 0;
    bool twoRows = false;
    struct Choice {
        int px = 0, py = 0;
    };
    std::vector<Choice> choices;
};
// title text extent tw x th; cell c and margin m in pixels.
TrumpBubbleLayout layoutTrumpBubble(int count, int titleHeight, int windowWidth, int cell, int margin);

struct BoardButtonSlot {
    float x = 0, y = 0, size = 0;
};
// Board size w x h world units, picture height P pixels; the slot of every row.
std::vector<BoardButtonSlot> layoutBoardButtons(float w, float h, int pictureHeight, int count, int slots);

// u, the offset along the bar in panel units; 0..157, clamped.
int sliderValueAt(float u);
