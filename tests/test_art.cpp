// The generated pictures, symbol tables and table model, checked through wxImage alone.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRsrc = JASS_ART_RSRC;

std::string path2d(const std::string& name) { return kRsrc + "/2d/" + name; }

// Registers the PNG handler on the first call only, through the static initialiser; wxImage takes
// ownership of it. A failed load returns an image whose IsOk is false, which callers test before
// they read pixels.
wxImage load(const std::string& path) {
    static const bool handlers = [] {
        wxImage::AddHandler(new wxPNGHandler);
        return true;
    }();
    (void)handlers;
    wxImage image;
    image.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
    return image;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Bit depth and colour type straight from the PNG header.
bool isRgba8(const std::string& path) {
    // The PNG header begins with an 8-byte signature, then a 4-byte length, "IHDR" and two 4-byte
    // sizes, which makes 24 bytes. Byte 24 is therefore the bit depth and byte 25 the colour type,
    // where 6 means RGB with alpha. A short or missing file fails the size test before any index
    // is used.
    const std::string head = readFile(path).substr(0, 26);
    return head.size() == 26 && head.compare(1, 3, "PNG") == 0 && head.compare(12, 4, "IHDR") == 0 &&
           static_cast<unsigned char>(head[24]) == 8 && static_cast<unsigned char>(head[25]) == 6;
}

int alphaAt(const wxImage& image, int x, int y) { return image.GetAlpha(x, y); }

// The right and bottom edges are exclusive, so x0 = 0, x1 = 7 covers columns 0 to 6. Alpha must be
// exactly 0; a faint antialiased pixel already fails.
bool transparentRect(const wxImage& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (alphaAt(image, x, y) != 0) return false;
    return true;
}

// The opposite of transparentRect over the same half-open rectangle: one pixel that is not fully
// transparent is enough.
bool anyContent(const wxImage& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (alphaAt(image, x, y) != 0) return true;
    return false;
}

// Takes the text before the first tab of each table line as the folder name; a line without a tab
// is taken whole. Blank lines and those starting with # are skipped. A table that cannot be opened
// gives an empty list, which the callers catch by checking the count.
std::vector<std::string> voiceFolders() {
    std::vector<std::string> folders;
    std::ifstream in(JASS_VOICES_TABLE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        folders.push_back(line.substr(0, line.find('\t')));
    }
    return folders;
}

struct Picture {
    const char* name;
    int width, height;
};

// Expected pixel sizes. Several are grids that later tests cut up: 1350 x 1000 is 9 by 4 cells of
// 150 x 250, 1792 x 128 is 14 columns of 128, and 240 x 42 is 6 buttons of 40.
const Picture kPictures[] = {
    {"dcardset01.png", 1350, 1000}, {"fcardset01.png", 1350, 1000}, {"cardBack.png", 240, 400},
    {"dtrumps.png", 1792, 128}, {"ftrumps.png", 1792, 128},
    {"dtrumpButtonsDisabled.png", 1792, 128}, {"ftrumpButtonsDisabled.png", 1792, 128},
    {"dtrumpButtons.png", 240, 42}, {"ftrumpButtons.png", 240, 42},
    {"background.png", 1024, 768}, {"carpet.png", 768, 768}, {"logo.png", 1024, 384},
    {"gameLogos.png", 512, 1280}, {"hand.png", 256, 200}, {"windButtons.png", 384, 64},
    {"numberButtons.png", 640, 64}, {"sliderBar.png", 512, 32}, {"sliderOverBar.png", 512, 32},
    {"sliderNeedle.png", 32, 80}, {"bubble.png", 128, 128}, {"bubbleAlert.png", 128, 128},
    {"bubbleTrump.png", 128, 128}, {"board.png", 400, 600}, {"humanface.png", 128, 160},
    {"computerPortrait.png", 128, 160}, {"startupSplash.png", 640, 400},
    {"ratingBack.png", 360, 600}, {"tableFelt.png", 512, 512}, {"tableWood.png", 512, 512},
    {"appicon16.png", 16, 16}, {"appicon32.png", 32, 32}, {"appicon48.png", 48, 48},
    {"appicon64.png", 64, 64}, {"appicon128.png", 128, 128}, {"appicon256.png", 256, 256},
};

TEST(ArtFolder, EveryPictureDecodesAsRgbaAtItsSize) {
    std::vector<std::pair<std::string, Picture>> all;
    for (const Picture& p : kPictures) all.push_back({path2d(p.name), p});
    for (const std::string& folder : voiceFolders())
        all.push_back({kRsrc + "/audio/" + folder + "/portrait.png", {"portrait.png", 128, 160}});
    // Without this count an unreadable voice table would simply leave the portraits out and the
    // test would still pass.
    ASSERT_EQ(voiceFolders().size(), 6u);
    for (const auto& [path, p] : all) {
        SCOPED_TRACE(path);
        // Checked on the file itself, because a decoded wxImage no longer tells which depth or
        // colour type was stored.
        EXPECT_TRUE(isRgba8(path));
        const wxImage image = load(path);
        ASSERT_TRUE(image.IsOk());
        // wx drops an alpha channel that is opaque everywhere; the renderer then keys
        // pure green, so such a picture must not hold any
        if (!image.HasAlpha()) {
            const unsigned char* rgb = image.GetData();
            bool keyed = false;
            // The RGB data has three bytes per pixel without row padding, so one index runs over
            // the whole picture.
            for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
                keyed = keyed || (rgb[3 * i] == 0 && rgb[3 * i + 1] == 255 && rgb[3 * i + 2] == 0);
            EXPECT_FALSE(keyed);
        }
        EXPECT_EQ(image.GetWidth(), p.width);
        EXPECT_EQ(image.GetHeight(), p.height);
    }
}

TEST(ArtFolder, CardCellsHaveTransparentMarginsAndCornersAndAnOpaqueBody) {
    for (const char* deck : {"dcardset01.png", "fcardset01.png"}) {
        const wxImage atlas = load(path2d(deck));
        ASSERT_TRUE(atlas.IsOk() && atlas.HasAlpha());
        for (int n = 0; n < 36; ++n) {
            SCOPED_TRACE(std::string(deck) + " card " + std::to_string(n));
            // Nine cards to a row, with the rows counted from the bottom: card 0 starts at (0,
            // 750) and card 35 at (1200, 0).
            const int x0 = (n % 9) * 150, y0 = (3 - n / 9) * 250;
            // The four strips leave a card body from x 7 to 142 and y 12 to 237 inside the 150 x
            // 250 cell.
            EXPECT_TRUE(transparentRect(atlas, x0, y0, x0 + 7, y0 + 250));
            EXPECT_TRUE(transparentRect(atlas, x0 + 143, y0, x0 + 150, y0 + 250));
            EXPECT_TRUE(transparentRect(atlas, x0, y0, x0 + 150, y0 + 12));
            EXPECT_TRUE(transparentRect(atlas, x0, y0 + 238, x0 + 150, y0 + 250));
            // the corner pixels of the body rectangle lie outside the rounding
            for (auto [cx, cy] : {std::pair{7, 12}, {142, 12}, {7, 237}, {142, 237}, {8, 13}, {141, 236}})
                EXPECT_EQ(alphaAt(atlas, x0 + cx, y0 + cy), 0) << cx << "," << cy;
            // The body is tested a little inside its edge to spare antialiased pixels. In the rows
            // near the top and bottom, up to 24 and from 226, only columns 20 to 130 count, since
            // the rounded corners lie outside them.
            bool opaque = true;
            for (int y = 16; y < 234; ++y)
                for (int x = 9; x < 141; ++x)
                    if ((y > 24 && y < 226) || (x > 19 && x < 131))
                        opaque = opaque && alphaAt(atlas, x0 + x, y0 + y) == 255;
            EXPECT_TRUE(opaque);
        }
    }
}

// A fanned hand shows the left edge: the rank glyph there must stand at least 30 px high.
TEST(ArtFolder, CardIndicesAreAtLeastThirtyPixelsHigh) {
    for (const char* deck : {"dcardset01.png", "fcardset01.png"}) {
        const wxImage atlas = load(path2d(deck));
        ASSERT_TRUE(atlas.IsOk());
        for (int n = 0; n < 36; ++n) {
            const int x0 = (n % 9) * 150, y0 = (3 - n / 9) * 250;
            // First and last row that hold a dark pixel, relative to the cell. The loop runs row
            // by row, so the last hit is also the lowest. With no ink at all both stay -1, the
            // height comes out as 1 and the check fails.
            int first = -1, last = -1;
            for (int y = 14; y < 56; ++y)
                for (int x = 18; x <= 40; ++x) {  // right of the rounded corner
                    const int ink = atlas.GetRed(x0 + x, y0 + y) + atlas.GetGreen(x0 + x, y0 + y) +
                                    atlas.GetBlue(x0 + x, y0 + y);
                    // The sum of the three channels goes up to 765, so 450 means an average below
                    // 150. Coloured glyphs count as ink as well as black ones: pure red sums to
                    // 255.
                    if (ink < 450) {
                        if (first < 0) first = y;
                        last = y;
                    }
                }
            EXPECT_GE(last - first + 1, 30) << deck << " card " << n;
        }
    }
}

TEST(ArtFolder, CardBackHasRoundedTransparentCornersAndAnOpaqueFace) {
    const wxImage back = load(path2d("cardBack.png"));
    ASSERT_TRUE(back.IsOk() && back.HasAlpha());
    // The last two points lie two pixels in from a corner, so a square card with just its corner
    // pixels cleared does not pass.
    for (auto [x, y] : {std::pair{0, 0}, {239, 0}, {0, 399}, {239, 399}, {2, 2}, {237, 397}})
        EXPECT_EQ(alphaAt(back, x, y), 0) << x << "," << y;
    bool opaque = true;
    // Leaves out the outermost column on each side and 20 rows at the top and bottom, where the
    // rounding may be transparent or blended.
    for (int y = 20; y < 380; ++y)
        for (int x = 1; x < 239; ++x) opaque = opaque && alphaAt(back, x, y) == 255;
    EXPECT_TRUE(opaque);
}

TEST(ArtFolder, TrumpColumnsKeepTheirContentInsideAnEightPixelMargin) {
    for (const char* strip : {"dtrumps.png", "ftrumps.png", "dtrumpButtonsDisabled.png",
                              "ftrumpButtonsDisabled.png"}) {
        const wxImage image = load(path2d(strip));
        ASSERT_TRUE(image.IsOk() && image.HasAlpha());
        for (int c = 0; c < 14; ++c) {
            SCOPED_TRACE(std::string(strip) + " column " + std::to_string(c));
            const int x0 = c * 128;
            // The content check keeps an empty column from passing, since the four margin checks
            // below would hold for a blank picture too.
            EXPECT_TRUE(anyContent(image, x0 + 8, 8, x0 + 120, 120));
            EXPECT_TRUE(transparentRect(image, x0, 0, x0 + 128, 8));
            EXPECT_TRUE(transparentRect(image, x0, 120, x0 + 128, 128));
            EXPECT_TRUE(transparentRect(image, x0, 0, x0 + 8, 128));
            EXPECT_TRUE(transparentRect(image, x0 + 120, 0, x0 + 128, 128));
        }
    }
    for (const char* strip : {"dtrumpButtons.png", "ftrumpButtons.png"}) {
        const wxImage image = load(path2d(strip));
        ASSERT_TRUE(image.IsOk());
        // Six buttons, 40 pixels apart, looked at without the top and bottom pixel row. A missing
        // button shows up as an empty cell.
        for (int k = 0; k < 6; ++k) EXPECT_TRUE(anyContent(image, 40 * k, 1, 40 * k + 40, 41)) << k;
    }
}

// A named horizontal strip of a symbol picture, with rows from top up to but not including bottom.
struct Band {
    std::string name;
    int top, bottom;
};

// Reads lines such as "Help = 10 90" into bands in file order. Lines of another form are dropped
// without a message, so callers must compare the count. lfEnded reports whether the text is
// non-empty, ends in a line feed and holds no carriage return.
std::vector<Band> readSymbolTable(const std::string& path, bool& lfEnded) {
    const std::string text = readFile(path);
    lfEnded = !text.empty() && text.back() == '\n' && text.find('\r') == std::string::npos;
    std::vector<Band> bands;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        char name[256] = {0};
        int top = -1, bottom = -1;
        // The width 255 leaves room for the terminating zero in name. The name ends at white
        // space, so a space is needed before the equals sign.
        if (std::sscanf(line.c_str(), "%255s = %i %i", name, &top, &bottom) == 3)
            bands.push_back({name, top, bottom});
    }
    return bands;
}

TEST(ArtFolder, SymbolTablesNameSeventeenBandsInsideTheirPictures) {
    // The order matters as well as the names, since bands are compared by position. The first 13
    // are the menu plates, the last four the smaller OK, Cancel, Yes and No.
    const std::vector<std::string> names = {
        "MainMenu", "Settings", "Comment", "Statistic", "Rating", "Help", "ScreenMode", "Cheat",
        "Serious", "Open", "Computer", "ComputerActiv", "Close", "OK", "Cancel", "Yes", "No"};
    for (const char* lang : {"g", "e"}) {
        SCOPED_TRACE(lang);
        bool lfEnded = false;
        const std::vector<Band> bands = readSymbolTable(path2d(std::string(lang) + "symbols.txt"), lfEnded);
        EXPECT_TRUE(lfEnded);
        ASSERT_EQ(bands.size(), names.size());
        const wxImage plain = load(path2d(std::string(lang) + "symbols.png"));
        const wxImage over = load(path2d(std::string(lang) + "symbolsover.png"));
        ASSERT_TRUE(plain.IsOk() && over.IsOk());
        EXPECT_EQ(plain.GetWidth(), 200);
        // Both pictures share one table, so they must have the same size for a band to cut the
        // same symbol from each.
        EXPECT_EQ(over.GetWidth(), plain.GetWidth());
        EXPECT_EQ(over.GetHeight(), plain.GetHeight());
        for (size_t i = 0; i < bands.size(); ++i) {
            const Band& b = bands[i];
            SCOPED_TRACE(b.name);
            EXPECT_EQ(b.name, names[i]);
            EXPECT_GE(b.top, 0);
            EXPECT_LT(b.top, b.bottom);
            EXPECT_LE(b.bottom, plain.GetHeight());
            EXPECT_LE(b.bottom - b.top, i < 13 ? 110 : 40);
            if (i > 0) {
                // The bottom row is exclusive, so a strictly greater top leaves at least one free
                // row between bands: after a bottom of 100 the next band starts at 101 or later.
                EXPECT_GT(b.top, bands[i - 1].bottom);
            }
            EXPECT_TRUE(anyContent(plain, 0, b.top, 200, b.bottom));
            // menu plates are opaque in their middle, so the whole band can be clicked
            if (i < 13) {
                EXPECT_EQ(alphaAt(plain, 100, (b.top + b.bottom) / 2), 255);
            }
        }
    }
}

TEST(ArtFolder, GameLogosStayInTheMiddleSeventyPercent) {
    const wxImage image = load(path2d("gameLogos.png"));
    ASSERT_TRUE(image.IsOk() && image.HasAlpha());
    // 15 percent of 512 is 76.8, so columns 0 to 76 on the left and 436 to 511 on the right stay
    // clear.
    EXPECT_TRUE(transparentRect(image, 0, 0, 77, 1280));
    EXPECT_TRUE(transparentRect(image, 436, 0, 512, 1280));
    for (int band = 0; band < 5; ++band) {
        SCOPED_TRACE(band);
        // Each logo band is 256 rows high and split at row 154, about 60 percent; both parts need
        // content of their own.
        EXPECT_TRUE(anyContent(image, 77, band * 256, 436, band * 256 + 154));        // emblem
        EXPECT_TRUE(anyContent(image, 77, band * 256 + 154, 436, band * 256 + 256));  // name
    }
}

TEST(ArtFolder, BubbleFramesArePlainWhereTheBorderRuleRepeats) {
    for (const char* name : {"bubble.png", "bubbleAlert.png", "bubbleTrump.png"}) {
        SCOPED_TRACE(name);
        const wxImage image = load(path2d(name));
        ASSERT_TRUE(image.IsOk() && image.HasAlpha());
        // Compares two pixels in colour and alpha, since a repeated border would show a step in
        // either.
        auto same = [&](int x, int y, int x2, int y2) {
            return image.GetRed(x, y) == image.GetRed(x2, y2) &&
                   image.GetGreen(x, y) == image.GetGreen(x2, y2) &&
                   image.GetBlue(x, y) == image.GetBlue(x2, y2) && alphaAt(image, x, y) == alphaAt(image, x2, y2);
        };
        bool plain = true;
        // For each i, row i must not change between columns 30 and 97, and column i must not
        // change between rows 30 and 97. The frame can then be stretched or repeated in that range
        // without a visible seam, while the 30-pixel corners may hold any drawing.
        for (int i = 0; i < 128; ++i)
            for (int j = 30; j < 98; ++j) plain = plain && same(30, i, j, i) && same(i, 30, i, j);
        EXPECT_TRUE(plain);
        const int middle = alphaAt(image, 64, 64);
        // The middle is meant to be translucent: alpha 191 to 249 passes, a fully opaque 255 does
        // not.
        EXPECT_GT(middle, 190);
        EXPECT_LT(middle, 250);
        EXPECT_EQ(alphaAt(image, 0, 0), 0);
    }
}

TEST(ArtFolder, PortraitsKeepTheirNameBandCalm) {
    std::vector<std::string> paths = {path2d("humanface.png"), path2d("computerPortrait.png")};
    for (const std::string& folder : voiceFolders()) paths.push_back(kRsrc + "/audio/" + folder + "/portrait.png");
    ASSERT_EQ(paths.size(), 8u);
    std::vector<std::string> seen;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const wxImage image = load(path);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(image.GetWidth(), 128);
        ASSERT_EQ(image.GetHeight(), 160);
        bool calm = true;
        // The lowest 30 rows must have exactly the colour of the bottom left pixel, so that a name
        // drawn over them stays readable.
        for (int y = 130; y < 160; ++y)
            for (int x = 0; x < 128; ++x)
                calm = calm && image.GetRed(x, y) == image.GetRed(0, 159) &&
                       image.GetGreen(x, y) == image.GetGreen(0, 159) && image.GetBlue(x, y) == image.GetBlue(0, 159);
        EXPECT_TRUE(calm);
        // distinct faces
        const std::string pixels(reinterpret_cast<const char*>(image.GetData()), 128 * 128 * 3);
        // Compares the upper 128 rows with the portraits before it, which covers each pair once.
        // The name band is left out, because a different band colour alone would not make a
        // different face.
        for (const std::string& other : seen) EXPECT_NE(pixels, other);
        seen.push_back(pixels);
    }
}

// Seat pictures the score sheets place on the board, in board units (board 1.0 wide,
// y up from its middle): they must fall inside the slate within the 30-pixel frame.
TEST(ArtFolder, BoardSeatPicturesOfEverySheetFitTheSlate) {
    // Centre and width of a picture in board units; its height follows from the 128 x 160 portrait
    // shape.
    struct Profile {
        double x, y, width;
    };
    std::vector<Profile> profiles;
    for (int t = 0; t < 2; ++t)  // Schieber and Coiffeur: two teams
        for (double x : {-0.31, -0.09}) profiles.push_back({x, 0.55 - 0.65 * t, 0.17});
    for (int s = 0; s < 4; ++s) profiles.push_back({0.18 * s - 0.23, 0.55, 0.15});  // Differenzler
    for (int i = 0; i < 4; ++i) profiles.push_back({-0.3, 0.5 - 0.3 * i, 0.17});    // Molotow
    const wxImage board = load(path2d("board.png"));
    ASSERT_TRUE(board.IsOk());
    // One board unit is the board's width on both axes, so the same scale serves for heights.
    const double perUnit = board.GetWidth();
    for (const Profile& p : profiles) {
        // For a width of 0.17 on the 400-pixel board this gives 34 and 42.5 pixels.
        const double halfW = p.width / 2 * perUnit, halfH = p.width * 160.0 / 128.0 / 2 * perUnit;
        // The y axis is turned round, as image rows count downwards. The seat at (-0.31, 0.55) is
        // centred at (76, 80), so its left edge is at 42 and its top at 37.5, both clear of the
        // 30-pixel frame.
        const double cx = board.GetWidth() / 2.0 + p.x * perUnit, cy = board.GetHeight() / 2.0 - p.y * perUnit;
        EXPECT_GE(cx - halfW, 30) << p.x << "," << p.y;
        EXPECT_LE(cx + halfW, board.GetWidth() - 30) << p.x << "," << p.y;
        EXPECT_GE(cy - halfH, 30) << p.x << "," << p.y;
        EXPECT_LE(cy + halfH, board.GetHeight() - 30) << p.x << "," << p.y;
    }
    EXPECT_EQ(alphaAt(board, 200, 300), 255);
}

TEST(ArtFolder, TableModelNamesTexturedMaterials) {
    const std::string obj = readFile(kRsrc + "/3d/table.obj");
    // rfind with start 0 can match only at the very beginning, so the library line must come
    // first.
    EXPECT_EQ(obj.rfind("mtllib table.mtl\n", 0), 0u);
    EXPECT_NE(obj.find("usemtl felt\n"), std::string::npos);
    EXPECT_NE(obj.find("usemtl wood\n"), std::string::npos);
    const std::string mtl = readFile(kRsrc + "/3d/table.mtl");
    // Each searched text includes its line feed, so a longer name or a carriage return at the line
    // end does not match. The two material names are those the model uses above.
    for (const char* line : {"newmtl felt\n", "newmtl wood\n", "map_Kd tableFelt.png\n", "map_Kd tableWood.png\n"})
        EXPECT_NE(mtl.find(line), std::string::npos) << line;
}

}  // namespace
