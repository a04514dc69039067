#pragma once

// Pictures and resource files for the renderer tests, made in memory.

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <functional>
#include <string>

#include "RenderResources.h"

struct Rgba {
    unsigned char r, g, b, a;
};

// A picture encoded as PNG (or JPEG) bytes, pixel (x, y) from the top left.
inline std::string encodedPicture(int width, int height, const std::function<Rgba(int, int)>& colour,
                                  bool withAlpha, wxBitmapType type = wxBITMAP_TYPE_PNG) {
    ensureImageHandlers();
    wxImage image(width, height);
    if (withAlpha) image.InitAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = colour(x, y);
            image.SetRGB(x, y, c.r, c.g, c.b);
            if (withAlpha) image.SetAlpha(x, y, c.a);
        }
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

inline std::string solidPicture(int width, int height, Rgba c, bool withAlpha = false) {
    return encodedPicture(width, height, [c](int, int) { return c; }, withAlpha);
}

// Installs in-memory resources for the loaders for the length of a test.
class RenderResourcesTest : public testing::Test {
protected:
    void SetUp() override { RenderResources::setInstance(&files); }
    void TearDown() override { RenderResources::setInstance(nullptr); }
    MemoryResources files;
};
