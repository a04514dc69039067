#pragma once

// Power-of-two RGBA textures with row 0 at the bottom of the picture, made
// from the "2d" pictures at their natural size (decoded once, shared through
// a cache), stretched with their border kept, or stacked.

#include <memory>
#include <string>
#include <vector>

struct Picture;

// A rectangle of a picture in fractions of its width and height.
struct TexRect {
    float uMin = 0, vMin = 0, uMax = 0, vMax = 0;
};

struct Texel {
    float r = 0, g = 0, b = 0, a = 0;
};

class Texture;

// Hands out texture names and takes the pixels to the graphics library. The
// default one only numbers the textures, so the pixel work runs headless.
class TextureBackend {
public:
    virtual ~TextureBackend() = default;
    virtual unsigned int createName();
    virtual void upload(unsigned int name, const unsigned char* rgba, int width, int height);
    virtual void release(unsigned int name);

private:
    unsigned int mNext = 0;
};

using PixelBuffer = std::shared_ptr<std::vector<unsigned char>>;

class Texture {
public:
    int width = 0;
    int height = 0;
    int texWidth = 0;
    int texHeight = 0;
    unsigned int glName = 0;
    PixelBuffer pixels;
    bool cachedPixels = false;

    Texture();
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // All three numbers 0: a plain load through the cache; otherwise the
    // picture stretched to width x height by the border rule. False, with
    // loadError() naming the picture, when it is missing or does not decode.
    bool load(const std::string& name, int wantedWidth, int wantedHeight, int border);
    // Pictures one above the other, the first at the top; absent or empty
    // pictures leave their band transparent. False without a first picture.
    bool stackPictures(const Picture* const* pictures, int count);

    void toTexCoord(float u, float v, float& s, float& t) const;
    TexRect toTexRect(const TexRect& r) const;
    // The texel at (u, v) of the picture, v from the bottom; false outside 0..1.
    bool texelAt(float u, float v, Texel& out) const;
    const std::string& loadError() const { return mError; }

    // The smallest power of two, at least 1, not below n.
    static int powerOfTwo(int n);
    // Source column (or row) of target j for the border rule.
    static int borderSource(int j, int wanted, int picture, int border);

private:
    void makePixels();
    void upload();
    std::string mError;
};

// The process-wide list of every texture; it owns them.
class TextureManager {
public:
    static TextureManager& getInstance();
    // A new texture, filled by a plain load when the name is not empty.
    Texture* load(const std::string& name);
    const std::vector<std::unique_ptr<Texture>>& textures() const { return mTextures; }

    TextureBackend& backend() { return *mBackend; }
    // Takes ownership; installed before the first texture is made.
    void setBackend(std::unique_ptr<TextureBackend> backend) { mBackend = std::move(backend); }

private:
    TextureManager();
    // The backend outlives the textures, which release their names through it.
    std::unique_ptr<TextureBackend> mBackend;
    std::vector<std::unique_ptr<Texture>> mTextures;
};
