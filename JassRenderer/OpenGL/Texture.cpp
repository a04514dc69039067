/*
 * Turns pictures into RGBA buffers whose sides are powers of two and passes them to the backend
 * under the texture's name. A plain load looks in a cache keyed by picture name first, so textures
 * of the same picture share one pixel buffer; a stretched load or a stack builds a buffer of its
 * own. The picture fills the lower left of the buffer, with transparent padding to the right and
 * above, so picture fractions must go through toTexCoord before they address the texture. The
 * manager creates the name before it loads, because loading ends with an upload to that name.
 */
#include "Texture.h"

#include <algorithm>
#include <map>

#include "RenderResources.h"

namespace {

struct CacheEntry {
    PixelBuffer pixels;
    int texWidth, texHeight, width, height;
};

std::map<std::string, CacheEntry>& textureCache() {
    // Only plain loads enter here, so the name alone is a sufficient key. Entries stay until the
    // process ends.
    static std::map<std::string, CacheEntry> cache;
    return cache;
}

bool isKeyGreen(const unsigned char* p) { return p[0] == 0 && p[1] == 255 && p[2] == 0; }

} // namespace

// The first name is 1, which keeps 0 free to mean "no name" in the destructor of Texture.
unsigned int TextureBackend::createName() { return ++mNext; }
void TextureBackend::upload(unsigned int, const unsigned char*, int, int) {}
void TextureBackend::release(unsigned int) {}

Texture::Texture() = default;

Texture::~Texture() {
    if (glName != 0) TextureManager::getInstance().backend().release(glName);
}

int Texture::powerOfTwo(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

int Texture::borderSource(int j, int wanted, int picture, int border) {
    int s;
    // With wanted 10, picture 6 and border 2, targets 8 and 9 take sources 4 and 5, the far
    // border. Targets 0 to 3 map to themselves, and 4 to 7 step back by 2 until they are below 4,
    // giving 2, 3, 2, 3.
    if (j >= wanted - border) {
        s = j - (wanted - picture);
    } else if (border > 0) {
        s = j;
        while (s >= picture - border) s -= border;
    } else {
        s = j; // no border: the picture is not stretched, only cut
    }
    // Keeps the source inside the picture when the target is larger without a border, or when
    // stepping back went below 0.
    return std::clamp(s, 0, std::max(0, picture - 1));
}

void Texture::makePixels() {
    // A fresh buffer, since the old one may be shared with the cache. Zero bytes make the padding
    // transparent.
    pixels = std::make_shared<std::vector<unsigned char>>(
        static_cast<size_t>(texWidth) * texHeight * 4, 0);
    cachedPixels = false;
}

void Texture::upload() {
    if (pixels) TextureManager::getInstance().backend().upload(glName, pixels->data(), texWidth, texHeight);
}

bool Texture::load(const std::string& name, int w, int h, int border) {
    mError.clear();
    const bool plain = w == 0 && h == 0 && border == 0;
    auto& cache = textureCache();
    if (plain) {
        auto it = cache.find(name);
        if (it != cache.end()) {
            pixels = it->second.pixels;
            width = it->second.width;
            height = it->second.height;
            texWidth = it->second.texWidth;
            texHeight = it->second.texHeight;
            cachedPixels = true;
            // The pixels are shared but the name is this texture's own, so it needs its own
            // upload.
            upload();
            return true;
        }
    }
    RenderResources* resources = RenderResources::instance();
    std::optional<std::string> bytes = resources ? resources->open2d(name) : std::nullopt;
    Picture picture;
    const bool decoded = bytes && decodePicture(*bytes, picture);
    if (!decoded) {
        mError = "2d/" + name + (bytes ? ": the picture does not decode" : ": missing picture");
        // A failed load leaves a single transparent texel and an empty picture. It is not cached,
        // so a later load of the name tries again.
        width = height = 0;
        texWidth = texHeight = 1;
        makePixels();
        upload();
        return false;
    }
    const int pw = picture.width, ph = picture.height;
    if (w >= 1) {
        width = w;
        height = h;
    } else {
        width = pw;
        height = ph;
    }
    texWidth = powerOfTwo(width);
    texHeight = powerOfTwo(height);
    makePixels();
    unsigned char* out = pixels->data();
    const bool stretch = w >= 1;
    for (int i = 0; i < height; ++i) {
        const int sy = stretch ? borderSource(i, height, ph, border) : i;
        for (int j = 0; j < width; ++j) {
            const int sx = stretch ? borderSource(j, width, pw, border) : j;
            // Picture rows run from the top and texture rows from the bottom, hence the flip.
            const unsigned char* src = picture.pixel(sx, ph - 1 - sy);
            unsigned char* texel = out + (static_cast<size_t>(i) * texWidth + j) * 4;
            texel[0] = src[0];
            texel[1] = src[1];
            texel[2] = src[2];
            texel[3] = picture.hasAlpha ? src[3] : (isKeyGreen(src) ? 0 : 255);
        }
    }
    if (plain) {
        // From here the cache shares this buffer; writing into it would change later loads of the
        // same name.
        cache[name] = {pixels, texWidth, texHeight, width, height};
        cachedPixels = true;
    }
    upload();
    return true;
}

bool Texture::stackPictures(const Picture* const* pictures, int count) {
    if (count <= 0 || !pictures[0] || pictures[0]->width <= 0 || pictures[0]->height <= 0)
        return false;
    const int h = pictures[0]->height;
    width = pictures[0]->width;
    height = count * h;
    texWidth = powerOfTwo(width);
    texHeight = powerOfTwo(height);
    makePixels();
    unsigned char* out = pixels->data();
    for (int i = 0; i < count; ++i) {
        const Picture* p = pictures[i];
        if (!p || p->width <= 0 || p->height <= 0) continue;
        const int m = std::min(h, p->height);
        const int columns = std::min(p->width, texWidth);
        for (int j = 0; j < m; ++j) {
            // Band 0 gets the highest rows: with 3 pictures of height 10 it fills rows 20 to 29
            // and the last one rows 0 to 9. A shorter picture sits at the bottom of its band; a
            // taller one loses its lower rows.
            const int row = (count - 1 - i) * h + j;
            for (int k = 0; k < columns; ++k) {
                const unsigned char* src = p->pixel(k, m - 1 - j);
                unsigned char* texel = out + (static_cast<size_t>(row) * texWidth + k) * 4;
                std::copy(src, src + 3, texel);
                texel[3] = p->hasAlpha ? src[3] : 255;
            }
        }
    }
    upload();
    return true;
}

void Texture::toTexCoord(float u, float v, float& s, float& t) const {
    // A picture 100 wide in a texture 128 wide maps u = 1 to 0.78125.
    s = texWidth ? u * width / texWidth : 0;
    t = texHeight ? v * height / texHeight : 0;
}

TexRect Texture::toTexRect(const TexRect& r) const {
    TexRect out;
    toTexCoord(r.uMin, r.vMin, out.uMin, out.vMin);
    toTexCoord(r.uMax, r.vMax, out.uMax, out.vMax);
    return out;
}

bool Texture::texelAt(float u, float v, Texel& out) const {
    out = Texel();
    if (u < 0 || u > 1 || v < 0 || v > 1) return false;
    if (!pixels || width <= 0 || height <= 0) return true;
    // At u = 1 the product equals the width, one past the last column, so it is capped.
    const int column = std::min(static_cast<int>(width * u), width - 1);
    const int row = std::min(static_cast<int>(height * v), height - 1);
    const unsigned char* p = pixels->data() + (static_cast<size_t>(row) * texWidth + column) * 4;
    out = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    return true;
}

TextureManager::TextureManager() : mBackend(std::make_unique<TextureBackend>()) {}

TextureManager& TextureManager::getInstance() {
    static TextureManager manager;
    return manager;
}

Texture* TextureManager::load(const std::string& name) {
    auto texture = std::make_unique<Texture>();
    texture->glName = mBackend->createName();
    // The list holds pointers to the textures, so this address stays valid when the list grows.
    Texture* t = texture.get();
    mTextures.push_back(std::move(texture));
    if (!name.empty()) t->load(name, 0, 0, 0);
    return t;
}
