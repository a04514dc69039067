// The own picture: import and scaling, the display name drawn on it, reset, failed imports.
// Draws text, so it runs under a display.
#include <wx/app.h>

namespace {
// The GUI application object must exist before the wx library starts.
const bool guiApplication = (wxApp::SetInstance(new wxApp), true);
}  // namespace

#include "ResourceFixture.h"
#include "SamePixels.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

wxImage filled(int w, int h, unsigned char grey) {
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), grey, grey, grey);
    return image;
}

// Red gives the column, blue the row, scaled to 0..250 over the picture.
wxImage ramps(int w, int h) {
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetRGB(x, y, (unsigned char)(x * 250 / (w - 1)), 90, (unsigned char)(y * 250 / (h - 1)));
    return image;
}

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

bool isWhite(const wxImage& im, int x, int y) {
    return im.GetRed(x, y) > 230 && im.GetGreen(x, y) > 230 && im.GetBlue(x, y) > 230;
}
bool isDark(const wxImage& im, int x, int y) {
    return im.GetRed(x, y) < 70 && im.GetGreen(x, y) < 70 && im.GetBlue(x, y) < 70;
}

Box whiteBox(const wxImage& im) {
    Box box;
    for (int y = 0; y < im.GetHeight(); ++y)
        for (int x = 0; x < im.GetWidth(); ++x)
            if (isWhite(im, x, y)) box.add(x, y);
    return box;
}

class OwnPictureTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        writeMinimalTree(rsrc);
        writeFile(rsrc / "2d/humanface.png", pngBytes(filled(128, 160, 128)));
        ASSERT_TRUE(init()) << res().mErrorText;
        own = root / "data/jass/humanImage.png";
    }
    // Imports a picture written to a file; the display name as given.
    bool import(const wxImage& picture, const wxString& name = "") {
        res().mIdentity.displayName = name;
        const fs::path file = root / "import.png";
        writeFile(file, pngBytes(picture));
        return res().setOwnImage(wxString(file.c_str()));
    }
    wxImage onDisk() const { return wxImage(wxString(own.c_str()), wxBITMAP_TYPE_PNG); }
    std::string diskBytes() const {
        std::ifstream in(own, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    fs::path own;
};

TEST_F(OwnPictureTest, ScaledToCoverAndCutInTheMiddle) {
    struct Case {
        const char* name;
        int w, h;
        int firstColumn, lastColumn;  // source columns at the output's left and right edge
        int firstRow, lastRow;        // source rows at the output's top and bottom edge
    };
    const Case cases[] = {
        // 200 x 100 scales to 320 x 160, cut at left edge 96.
        {"wide", 200, 100, 60, 139, 0, 99},
        // 100 x 300 scales to 128 x 384, cut at top edge 112.
        {"tall", 100, 300, 0, 99, 87, 212},
        // A strip: 32,000 x 160 before the cut, of which the middle 128 columns stay.
        {"long strip", 4000, 20, 1992, 2007, 0, 19},
        // 128 x 51,200 before the cut.
        {"high strip", 10, 4000, 0, 9, 1994, 2006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(import(ramps(c.w, c.h)));
        const wxImage& im = res().getOwnPicture();
        ASSERT_EQ(im.GetWidth(), 128);
        ASSERT_EQ(im.GetHeight(), 160);
        auto red = [&](int column) { return column * 250 / (c.w - 1); };
        auto blue = [&](int row) { return row * 250 / (c.h - 1); };
        EXPECT_NEAR(im.GetRed(0, 80), red(c.firstColumn), 3);
        EXPECT_NEAR(im.GetRed(127, 80), red(c.lastColumn), 3);
        EXPECT_NEAR(im.GetBlue(64, 0), blue(c.firstRow), 3);
        EXPECT_NEAR(im.GetBlue(64, 159), blue(c.lastRow), 3);
        // Without a display name the file and the picture are the same.
        EXPECT_TRUE(samePixels(onDisk(), im));
    }
    const wxImage exact = ramps(128, 160);
    ASSERT_TRUE(import(exact));
    EXPECT_TRUE(samePixels(res().getOwnPicture(), exact));
}

TEST_F(OwnPictureTest, NameFitsAtTheLargestSize) {
    ASSERT_TRUE(import(filled(128, 160, 128), "Hans"));
    const wxImage& im = res().getOwnPicture();
    const Box white = whiteBox(im);
    ASSERT_FALSE(white.empty());
    // Centred, three pixels above the bottom, at the 25-pixel font (a line 25 high, capitals
    // about 15 of it, the outline not counted).
    EXPECT_NEAR(white.left, 127 - white.right, 3);
    EXPECT_LE(white.bottom, 160 - 3);
    EXPECT_GE(white.bottom, 160 - 3 - 9);
    EXPECT_GE(white.height(), 13);
    // Black beside the white: the outline is drawn one pixel left and right.
    int rows = 0;
    for (int y = white.top; y <= white.bottom; ++y)
        for (int x = 1; x < 127; ++x)
            if (isWhite(im, x, y)) {
                EXPECT_TRUE(isDark(im, x - 1, y)) << x << "," << y;
                ++rows;
                break;
            }
    EXPECT_GT(rows, 10);
    // The file holds the picture without the name.
    EXPECT_TRUE(samePixels(onDisk(), filled(128, 160, 128)));
}

TEST_F(OwnPictureTest, LongNameIsCutWithTwoDots) {
    ASSERT_TRUE(import(filled(128, 160, 128), "Bartholomaeus Oberholzer"));
    const wxImage& im = res().getOwnPicture();
    const Box white = whiteBox(im);
    ASSERT_FALSE(white.empty());
    EXPECT_GE(white.width(), 90);
    EXPECT_LE(white.width(), 126);
    // The last few columns hold only the dots, on the base line.
    for (int y = white.top; y <= white.bottom; ++y)
        for (int x = white.right - 3; x <= white.right; ++x)
            if (isWhite(im, x, y)) EXPECT_GT(y, white.bottom - white.height() / 3) << x << "," << y;
    // Smaller than the 25-pixel size of a short name.
    ASSERT_TRUE(import(filled(128, 160, 128), "Hans"));
    EXPECT_LT(white.height(), whiteBox(res().getOwnPicture()).height());
}

TEST_F(OwnPictureTest, NameOnAPictureWithAlpha) {
    wxImage picture = filled(128, 160, 128);
    picture.InitAlpha();
    ASSERT_TRUE(import(picture, "Hans"));
    const Box white = whiteBox(res().getOwnPicture());
    ASSERT_FALSE(white.empty());
    EXPECT_GE(white.height(), 13);
}

TEST_F(OwnPictureTest, EmptyNameChangesNothing) {
    const wxImage picture = ramps(128, 160);
    ASSERT_TRUE(import(picture, ""));
    EXPECT_TRUE(samePixels(res().getOwnPicture(), picture));
}

TEST_F(OwnPictureTest, FailedImportsKeepTheOldPicture) {
    ASSERT_TRUE(import(ramps(128, 160)));
    const wxImage before = res().getOwnPicture();
    const std::string file = diskBytes();
    std::string huge = pngBytes(filled(16, 16, 9));
    for (int i = 16; i < 24; ++i) huge[i] = i % 4 == 0 ? 0 : char(0xFF);  // 16 M x 16 M pixels
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"text", "no picture at all"}, {"cut PNG", pngBytes(filled(64, 64, 5)).substr(0, 60)}, {"huge header", huge}};
    for (const auto& [name, bytes] : bad) {
        SCOPED_TRACE(name);
        writeFile(root / "bad.png", bytes);
        EXPECT_FALSE(res().setOwnImage(wxString((root / "bad.png").c_str())));
    }
    EXPECT_FALSE(res().setOwnImage(wxString((root / "missing.png").c_str())));
    // A save that fails leaves picture and file as they were.
    fs::create_directories(own.string() + ".new");
    EXPECT_FALSE(import(filled(128, 160, 10)));
    EXPECT_TRUE(samePixels(res().getOwnPicture(), before));
    EXPECT_EQ(diskBytes(), file);
}

TEST_F(OwnPictureTest, ResetGivesTheStandardFaceWithTheName) {
    ASSERT_TRUE(import(ramps(300, 300)));
    res().mIdentity.displayName = "Hans";
    res().resetOwnImage();
    EXPECT_TRUE(samePixels(onDisk(), filled(128, 160, 128)));
    EXPECT_FALSE(whiteBox(res().getOwnPicture()).empty());
    // A new identity does not redraw the name already drawn.
    const wxImage drawn = res().getOwnPicture();
    UserIdentity other;
    other.displayName = "Someone Else";
    res().setUserIdentity(other);
    EXPECT_TRUE(samePixels(res().getOwnPicture(), drawn));
}

}  // namespace
