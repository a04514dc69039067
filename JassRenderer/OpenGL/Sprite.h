#pragma once

// The 2-D layer: textured quads with poses, animated paths, fades counted in
// drawn frames, z order and pixel-exact picking. The CPU side lives here; the
// drawing and the text overlay's surface belong to the OpenGL layer.

#include <memory>
#include <vector>

#include "Texture.h"

class wxBitmap;
class wxDC;
class wxMemoryDC;
struct ViewCamera;

struct Pose2d {
    // Row-major in-plane rotation; the width axis is (m00, m10).
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    float x = 0, y = 0;
    int z = 0;
    // Turn about the sprite's own height axis (the card flip).
    float angle = 0;
    float scale = 1;

    void setRotation(float radians);
    static Pose2d interpolate(const Pose2d& from, const Pose2d& to, float s);
    static void interpolateRotation(const Pose2d& from, const Pose2d& to, float s, Pose2d& out);
};

// The text overlay's RGBA texels: the RGB bitmap (rows from the top) flipped
// onto rows from the bottom of a pw x ph buffer, alpha = min(255, 2 max(r, g, b)).
std::vector<unsigned char> textOverlayPixels(const unsigned char* rgb, int width, int height,
                                             int pw, int ph);

class Sprite {
public:
    float width = 0, height = 0;
    float red = 1, green = 1, blue = 1, tintFourth = 1;
    float alpha = 1;
    float fadeSpeed = 0;
    bool visible = true;
    bool skipNextDraw = false;
    Pose2d pose;
    Texture* front = nullptr;
    TexRect frontRect;
    Texture* back = nullptr;
    TexRect backRect;
    int gridX = 1, gridY = 1;

    // Text overlay.
    wxBitmap* textBitmap = nullptr;
    wxMemoryDC* textDC = nullptr;
    unsigned int textName = 0;
    int textWidth = 0, textHeight = 0, textTexWidth = 0, textTexHeight = 0;

    std::vector<std::unique_ptr<Sprite>> children;

    Sprite(Texture* front, const TexRect& rect, int gridX, int gridY, float width);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Frames 0 shows or hides at once; otherwise alpha follows, one step per drawn frame.
    void setVisible(bool visible, int frames);
    // Height <= 0 follows the pixel aspect of the front rectangle.
    void setSize(float width, float height);
    int texelWidth() const;
    int texelHeight() const;
    float texelAspect() const;
    Sprite* addChild(std::unique_ptr<Sprite> child);
    void deleteChildren();
    Pose2d worldPose(const Sprite* parent) const;

    // The drawing surface of the text overlay (black ground); needs a display.
    wxDC* beginText();
    // Turns the surface into the text texture.
    void endText();

    // The per-frame fade step of the top-level drawing; false when nothing is
    // drawn this frame (faded out, or a skipped draw).
    bool beginFrame();
    // Composite pose of this sprite under a parent's composite pose.
    Pose2d composite(const Pose2d& parent) const;
    // Corners P0..P3 of the drawn parallelogram under a composite pose.
    void corners(const Pose2d& l, float px[4], float py[4]) const;
    // The texture and rectangle drawn under a composite pose (back while flipped).
    const Texture* drawnTexture(const Pose2d& l, TexRect& rect) const;

    // Local picking: children last to first, then the sprite itself.
    bool pickLocal(float qx, float qy, Sprite*& hitChild, Texel& texel) const;
    bool hitLocal(float qx, float qy, Texel& texel) const;

    // Drawn by the OpenGL layer.
    void drawTop();
    void draw(const Pose2d& parent);

private:
    float aspectHeight(float width) const;
    void createTextSurface();
};

struct SpriteAnimation {
    float start = 0;
    float duration = 0;
    Pose2d from, to;
    Sprite* sprite = nullptr;

    const Sprite* target() const { return sprite; }
    void evaluate(float clock);
    void finish();
};

class SpriteScene {
public:
    float clock = 0;
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<std::unique_ptr<SpriteAnimation>> animations;

    Sprite* add(std::unique_ptr<Sprite> sprite);
    // Replaces a running animation of the same sprite.
    void addAnimation(std::unique_ptr<SpriteAnimation> animation);
    void advance(float step);
    void clearAnimations();
    // In-place quicksort by ascending z over the index range lo..hi.
    void sortByZ(int lo, int hi);
    // Sorts, then draws every top-level sprite (OpenGL layer).
    void draw();
    // The sprite under a window point at depth 0, and the hit child of it.
    Sprite* pick(const ViewCamera& camera, int x, int y, Sprite** child = nullptr) const;
};
