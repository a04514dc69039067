/*
 * Keeps the state of flat sprites and does their geometry: blending poses, fading, placing
 * children under parents, sorting and picking. A scene owns the sprites and the animations that
 * write into their poses, and advance moves the clock that drives them. Drawing goes through
 * beginFrame, composite, corners and drawnTexture, while pick runs the inverse of the placement to
 * bring a window point into a sprite's own axes. Textures are borrowed, but the text surface, the
 * text texture and the children belong to the sprite.
 */
#include "Sprite.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AnimationList.h"
#include "ViewCamera.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Brings a turn into -pi..pi so that blending takes the short way round. From 350 to 10 degrees
// the difference is -340, which becomes +20.
float shortTurn(float d) {
    while (d < -kPi) d += 2 * kPi;
    while (d > kPi) d -= 2 * kPi;
    return d;
}

} // namespace

void Pose2d::setRotation(float a) {
    m00 = std::cos(a);
    m01 = -std::sin(a);
    m10 = std::sin(a);
    m11 = std::cos(a);
}

void Pose2d::interpolateRotation(const Pose2d& from, const Pose2d& to, float s, Pose2d& out) {
    // The first column holds cosine and sine, so atan2 gets the angle back from it. Blending
    // angles and not matrix entries keeps the result a pure rotation.
    const float a0 = std::atan2(from.m10, from.m00), a1 = std::atan2(to.m10, to.m00);
    out.setRotation(a0 + shortTurn(a1 - a0) * s);
}

Pose2d Pose2d::interpolate(const Pose2d& from, const Pose2d& to, float s) {
    Pose2d p;
    interpolateRotation(from, to, s, p);
    p.x = from.x + (to.x - from.x) * s;
    p.y = from.y + (to.y - from.y) * s;
    // The layer is a whole number and is not blended: it jumps to the target's value at half way.
    p.z = s < 0.5f ? from.z : to.z;
    p.angle = from.angle + shortTurn(to.angle - from.angle) * s;
    p.scale = (1 - s) * from.scale + s * to.scale;
    return p;
}

std::vector<unsigned char> textOverlayPixels(const unsigned char* rgb, int width, int height,
                                             int pw, int ph) {
    std::vector<unsigned char> out(static_cast<size_t>(pw) * ph * 4, 0);
    for (int k = 0; k < height && k < ph; ++k) {
        // The bitmap's top row, k = 0, goes to row height - 1. The rest of the buffer stays at
        // zero, which is fully transparent.
        const int row = height - 1 - k;
        if (row >= ph) continue;
        for (int i = 0; i < width && i < pw; ++i) {
            const unsigned char* src = rgb + (static_cast<size_t>(k) * width + i) * 3;
            unsigned char* dst = out.data() + (static_cast<size_t>(row) * pw + i) * 4;
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            // Brightness becomes opacity, so the black ground vanishes and dim edge pixels are
            // half clear. (100, 40, 0) gets alpha 200; from a brightest channel of 128 up it is
            // 255.
            dst[3] = static_cast<unsigned char>(std::min(255, 2 * std::max({src[0], src[1], src[2]})));
        }
    }
    return out;
}

Sprite::Sprite(Texture* frontTexture, const TexRect& rect, int gx, int gy, float w)
    : width(w), front(frontTexture), frontRect(rect), gridX(gx), gridY(gy) {
    // Needs front and frontRect, which the initialiser list has already set.
    height = aspectHeight(w);
}

Sprite::~Sprite() {
    // The device context goes first because the bitmap is still selected into it.
    delete textDC;
    delete textBitmap;
    if (textName != 0) TextureManager::getInstance().backend().release(textName);
}

// Scales the width by the rectangle's texel ratio: 100 x 150 texels at width 0.6 give height 0.9.
// With no usable texture or an empty rectangle the sprite is square.
float Sprite::aspectHeight(float w) const {
    if (!front || front->glName == 0 || front->width == 0) return w;
    const float du = (frontRect.uMax - frontRect.uMin) * front->width;
    if (du == 0) return w;
    return w * ((frontRect.vMax - frontRect.vMin) * front->height) / du;
}

void Sprite::setVisible(bool v, int frames) {
    visible = v;
    if (frames != 0) {
        // Alpha itself stays as it is; beginFrame adds this step per frame, -0.1 for hiding in 10
        // frames. The visible flag changes at once, so a sprite fading out can no longer be
        // picked.
        fadeSpeed = (v ? 1.0f : -1.0f) / frames;
    } else {
        alpha = v ? 1 : 0;
        fadeSpeed = 0;
    }
}

void Sprite::setSize(float w, float h) {
    width = w;
    height = h > 0 ? h : aspectHeight(w);
    // A fresh surface of the new size is made by the next beginText; the
    // texture keeps its last image until endText.
    delete textDC;
    delete textBitmap;
    textDC = nullptr;
    textBitmap = nullptr;
}

int Sprite::texelWidth() const {
    return front ? static_cast<int>((frontRect.uMax - frontRect.uMin) * front->width) : 0;
}

int Sprite::texelHeight() const {
    return front ? static_cast<int>((frontRect.vMax - frontRect.vMin) * front->height) : 0;
}

float Sprite::texelAspect() const {
    if (!front || front->height == 0 || frontRect.vMax == frontRect.vMin) return 1;
    return front->width * (frontRect.uMax - frontRect.uMin) / (frontRect.vMax - frontRect.vMin) /
           front->height;
}

Sprite* Sprite::addChild(std::unique_ptr<Sprite> child) {
    children.push_back(std::move(child));
    // The pointer stays valid while more children are added, as the vector moves the owning
    // pointers and not the sprites. deleteChildren ends its life.
    return children.back().get();
}

void Sprite::deleteChildren() { children.clear(); }

// Rotation parent * own and position parent + parent rotation (own position * parent scale).
static void placeUnder(const Pose2d& parent, const Pose2d& own, Pose2d& out) {
    out.m00 = parent.m00 * own.m00 + parent.m01 * own.m10;
    out.m01 = parent.m00 * own.m01 + parent.m01 * own.m11;
    out.m10 = parent.m10 * own.m00 + parent.m11 * own.m10;
    out.m11 = parent.m10 * own.m01 + parent.m11 * own.m11;
    const float ox = own.x * parent.scale, oy = own.y * parent.scale;
    out.x = parent.x + parent.m00 * ox + parent.m01 * oy;
    out.y = parent.y + parent.m10 * ox + parent.m11 * oy;
}

// Under a parent just rotation and position are filled in; layer, flip angle and scale keep their
// defaults. Without a parent the whole pose is returned.
Pose2d Sprite::worldPose(const Sprite* parent) const {
    if (!parent) return pose;
    Pose2d w;
    placeUnder(parent->pose, pose, w);
    return w;
}

bool Sprite::beginFrame() {
    alpha = std::min(1.0f, alpha + fadeSpeed);
    if (alpha <= 0) { // nothing to draw at alpha 0
        alpha = 0;
        return false;
    }
    // Children take over the parent's alpha and their own fadeSpeed is not applied, so a group
    // fades as one.
    for (auto& child : children) child->alpha = child->visible ? alpha : 0;
    // Tested after the fade step, so a skipped frame still advances the fade. The flag covers a
    // single draw.
    if (skipNextDraw) {
        skipNextDraw = false;
        return false;
    }
    return true;
}

Pose2d Sprite::composite(const Pose2d& parent) const {
    Pose2d l;
    l.scale = pose.scale * parent.scale;
    l.angle = parent.angle + pose.angle;
    placeUnder(parent, pose, l);
    // A child shares its parent's layer; its own z plays no part in drawing.
    l.z = parent.z;
    return l;
}

void Sprite::corners(const Pose2d& l, float px[4], float py[4]) const {
    // The flip is shown by narrowing the width: at 60 degrees half of it is left, at 90 none. The
    // absolute value keeps the corner order the same past the edge-on point.
    const float a = width / 2 * std::fabs(std::cos(l.angle)) * l.scale;
    const float b = height / 2 * l.scale;
    const float ax = l.m00 * a, ay = l.m10 * a, bx = l.m01 * b, by = l.m11 * b;
    px[0] = l.x - ax - bx, py[0] = l.y - ay - by;
    px[1] = l.x + ax - bx, py[1] = l.y + ay - by;
    px[2] = l.x + ax + bx, py[2] = l.y + ay + by;
    px[3] = l.x - ax + bx, py[3] = l.y - ay + by;
}

const Texture* Sprite::drawnTexture(const Pose2d& l, TexRect& rect) const {
    // Past a quarter turn the back faces the viewer. A sprite without a back goes on showing its
    // front, so front must not be null here.
    if (std::cos(l.angle) < 0 && back) {
        rect = back->toTexRect(backRect);
        return back;
    }
    rect = front->toTexRect(frontRect);
    return front;
}

bool Sprite::hitLocal(float qx, float qy, Texel& texel) const {
    if (!visible || skipNextDraw || !front || front->glName == 0) return false;
    const float w = width * pose.scale, h = height * pose.scale;
    const float u = (w / 2 + qx) / w, v = (h / 2 + qy) / h;
    // Written as a negated test so that NaN, from dividing zero by a zero size, also counts as a
    // miss.
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return false;
    front->texelAt(frontRect.uMin + u * (frontRect.uMax - frontRect.uMin),
                   frontRect.vMin + v * (frontRect.vMax - frontRect.vMin), texel);
    return true;
}

bool Sprite::pickLocal(float qx, float qy, Sprite*& hitChild, Texel& texel) const {
    hitChild = nullptr;
    // Last to first, because later children are drawn over earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Sprite& c = **it;
        // Undoes placeUnder: divide by the parent's scale, subtract the child's position, then
        // multiply by the transposed rotation, which is its inverse.
        const float dx = qx / pose.scale - c.pose.x, dy = qy / pose.scale - c.pose.y;
        const float cx = c.pose.m00 * dx + c.pose.m10 * dy, cy = c.pose.m01 * dx + c.pose.m11 * dy;
        if (c.hitLocal(cx, cy, texel)) {
            hitChild = it->get();
            return true;
        }
    }
    return hitLocal(qx, qy, texel);
}

void SpriteAnimation::finish() { sprite->pose = to; }

void SpriteAnimation::evaluate(float clock) {
    const float t = std::clamp((clock - start) / duration, 0.0f, 1.0f);
    // Eases in and out, with zero speed at both ends: a quarter of the time covers about 0.16 of
    // the way, half the time 0.5.
    const float s = (3 - 2 * t) * t * t;
    sprite->pose = Pose2d::interpolate(from, to, s);
}

Sprite* SpriteScene::add(std::unique_ptr<Sprite> sprite) {
    sprites.push_back(std::move(sprite));
    return sprites.back().get();
}

void SpriteScene::addAnimation(std::unique_ptr<SpriteAnimation> animation) {
    replaceAnimation(animations, std::move(animation));
}

void SpriteScene::advance(float step) {
    // The clock moves first, so the animations are evaluated at the new time.
    clock += step;
    advanceAnimations(animations, clock);
}

void SpriteScene::clearAnimations() { animations.clear(); }

void SpriteScene::sortByZ(int lo, int hi) {
    while (lo < hi) {
        // Kept as a value, since the swaps below may move the sprite it came from.
        const int pivot = sprites[(lo + hi) / 2]->pose.z;
        int i = lo, j = hi;
        do {
            while (sprites[i]->pose.z < pivot) ++i;
            while (pivot < sprites[j]->pose.z) --j;
            if (i <= j) {
                std::swap(sprites[i], sprites[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurses into the left part and loops on the right one. The sort is not stable: sprites
        // of equal z may change places.
        if (lo < j) sortByZ(lo, j);
        lo = i;
    }
}

Sprite* SpriteScene::pick(const ViewCamera& camera, int x, int y, Sprite** child) const {
    const Vec3 point = windowToWorld(camera, x, y, 0);
    if (child) *child = nullptr;
    Sprite* winner = nullptr;
    Sprite* winnerChild = nullptr;
    for (const auto& sprite : sprites) {
        if (!sprite->visible) continue;
        const Pose2d& p = sprite->pose;
        const float dx = point.x - p.x, dy = point.y - p.y;
        // The transposed rotation turns the offset from the sprite's centre into its own axes.
        const float qx = p.m00 * dx + p.m10 * dy, qy = p.m01 * dx + p.m11 * dy;
        Sprite* hitChild = nullptr;
        Texel texel;
        // A fully transparent texel lets the point fall through to other sprites.
        if (!sprite->pickLocal(qx, qy, hitChild, texel) || texel.a == 0) continue;
        // Strictly greater, so among sprites of equal z the one found first stays the winner.
        if (!winner || p.z > winner->pose.z) {
            winner = sprite.get();
            winnerChild = hitChild;
        }
    }
    if (child) *child = winnerChild;
    return winner;
}
