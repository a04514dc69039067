// Voice profiles, the own picture at start, the computer portrait, online seats and the
// hexadecimal portrait text (no display needed: the display name stays empty here).
#include "ResourceFixture.h"
#include "SamePixels.h"

#include <gtest/gtest.h>

#include <wx/buffer.h>

#include "PictureHeader.h"

#include <cstdlib>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

// Each channel follows another rule, so swapped axes or channels change the picture. The mask
// keeps values within a byte: pixel (40, 60) has red 280 & 255 = 24, green 300 & 255 = 44 and blue
// 100.
wxImage pattern(int w, int h) {
    wxImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetRGB(x, y, (x * 7) & 255, (y * 5) & 255, (x + y) & 255);
    return image;
}

std::string readAll(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk, without any change to line ends.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class ProfileTest : public ResourceTest {
protected:
    void SetUp() override {
        // The base class has to run first, as the lines below already write into rsrc.
        ResourceTest::SetUp();
        writeMinimalTree(rsrc);
        writeFile(rsrc / "audio/speaker1/portrait.png", pngBytes(pattern(128, 160)));
        // Starts with the eight signature bytes of a PNG and goes on with plain text, so it looks
        // like one but cannot be decoded.
        writeFile(rsrc / "audio/speaker1/broken.png", "\x89PNG\r\n\x1a\n not really");
    }
    Profile read(const std::string& text) {
        writeFile(rsrc / "audio/speaker1/profile.txt", text);
        Profile profile;
        // A leftover value: the cases that expect nobody show that readProfile() sets the defaults
        // itself and keeps nothing from the caller.
        profile.nickname = "stale";
        res().readProfile("audio/speaker1", profile);
        return profile;
    }
};

TEST_F(ProfileTest, ProfileLines) {
    ASSERT_TRUE(init()) << res().mErrorText;
    struct Case {
        const char* name;
        std::string text;
        const char* nickname;
        bool female;
        int language;
        bool portrait;
    };
    // Only gender m, in either case, gives false; x counts as female. An unknown language leaves
    // 0, and a repeated key takes its last value. The portrait reached through ../ does exist, yet
    // it is refused for leaving the folder. The byte FC is not valid UTF-8, so that file is read
    // as ISO-8859-1 and gives the same name as the UTF-8 one. The literals are split before edi
    // because e and d would be read as part of the hex escape.
    const Case cases[] = {
        {"empty file: defaults", "", "nobody", false, 0, false},
        {"gender M in capitals", "gender = M\n", "nobody", false, 0, false},
        {"gender f", "gender=f\n", "nobody", true, 0, false},
        {"gender x", "gender = x\n", "nobody", true, 0, false},
        {"language e", "language = e\n", "nobody", false, 1, false},
        {"language D unknown", "language = D\n", "nobody", false, 0, false},
        {"language F, I", "LANGUAGE=F\nlanguage = i\n", "nobody", false, 3, false},
        {"line without =", "nickname Housi\n", "nobody", false, 0, false},
        {"empty nickname", "nickname =\n", "", false, 0, false},
        {"later lines win, keys in any case", "nickname = A\r\nNickName = B  \n", "B", false, 0, false},
        {"portrait", "nickname = Vreni\ngender = f\nlanguage = G\nimage = portrait.png\n", "Vreni", true, 0,
         true},
        {"undecodable portrait", "image = broken.png\n", "nobody", false, 0, false},
        {"empty image value", "image =\n", "nobody", false, 0, false},
        {"image outside the folder", "image = ../speaker1/portrait.png\n", "nobody", false, 0, false},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBFnickname = R\xC3\xBC" "edi\n", "R\xC3\xBC" "edi", false, 0,
         false},
        {"ISO-8859-1", "nickname = R\xFC" "edi\n", "R\xC3\xBC" "edi", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Profile p = read(c.text);
        EXPECT_EQ(p.nickname.utf8_string(), c.nickname);
        EXPECT_EQ(p.female, c.female);
        EXPECT_EQ(p.language, c.language);
        EXPECT_EQ(p.dir, "audio/speaker1");
        EXPECT_EQ(p.image.IsOk(), c.portrait);
    }
    // Blanks inside a value stay.
    const Profile full = read("realname = Verena Baumann\ndescription = A teacher\nimage=portrait.png\n");
    EXPECT_EQ(full.realname, "Verena Baumann");
    EXPECT_EQ(full.description, "A teacher");
    EXPECT_TRUE(samePixels(full.image, pattern(128, 160)));
}

TEST_F(ProfileTest, MissingProfileOrNamedPortraitEndsTheProgram) {
    ASSERT_TRUE(init());
    // Without a handler a fatal error really ends the process, which is what EXPECT_EXIT looks
    // for. It runs the statement in a child process, so the test itself goes on.
    JassResources::setFatalHandler(nullptr);
    writeFile(rsrc / "audio/speaker1/profile.txt", "image = absent.png\n");
    Profile profile;
    EXPECT_EXIT(res().readProfile("audio/speaker1", profile), ::testing::ExitedWithCode(1),
                "audio/speaker1/absent.png not found in ");
    // Repairs the first profile, so that the only thing left to fail is the second folder, which
    // has no profile.txt.
    writeFile(rsrc / "audio/speaker1/profile.txt", "nickname = Housi\n");
    fs::create_directories(rsrc / "audio/speaker2");
    EXPECT_EXIT(init(), ::testing::ExitedWithCode(1), "audio/speaker2/profile.txt not found in ");
}

TEST_F(ProfileTest, StartMakesTheOwnPictureAndReadsThePortraits) {
    writeFile(rsrc / "audio/speaker1/profile.txt", "nickname = Housi\nimage = portrait.png\n");
    writeFile(rsrc / "audio/speaker2/profile.txt", "nickname = Vreni\n");
    writeFile(rsrc / "2d/humanface.png", pngBytes(pattern(128, 160)));
    writeFile(rsrc / "2d/computerPortrait.png", pngBytes(pattern(100, 120)));
    ASSERT_TRUE(init()) << res().mErrorText;
    // There was no own picture, so init() makes one from humanface.png.
    const fs::path own = root / "data/jass/humanImage.png";
    EXPECT_EQ(res().mOwnImagePath, wxString(own.c_str()));
    ASSERT_TRUE(fs::exists(own));
    wxImage saved(wxString(own.c_str()), wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(samePixels(saved, pattern(128, 160)));
    EXPECT_TRUE(samePixels(res().getOwnPicture(), pattern(128, 160)));
    // The two pictures have different widths, so 100 tells that the right one was loaded.
    EXPECT_EQ(res().mComputerPortrait.GetWidth(), 100);
    ASSERT_EQ(res().mProfiles.size(), 2u);
    EXPECT_TRUE(res().mProfiles[0].image.IsOk());
    EXPECT_FALSE(res().mProfiles[1].image.IsOk());
    for (int seat = 0; seat < 4; ++seat) EXPECT_TRUE(res().getOnlinePlayer(seat).name.empty());

    // An own picture on disk is loaded as it is; one that does not decode stays on disk.
    writeFile(own, pngBytes(pattern(60, 50)));
    ASSERT_TRUE(init());
    // Neither scaled nor replaced: the width is still that of the file.
    EXPECT_EQ(res().getOwnPicture().GetWidth(), 60);
    writeFile(own, "not a picture");
    ASSERT_TRUE(init());
    // The unreadable file is left alone on disk while the picture in memory falls back to
    // humanface.png.
    EXPECT_EQ(readAll(own), "not a picture");
    EXPECT_TRUE(samePixels(res().getOwnPicture(), pattern(128, 160)));
}

TEST_F(ProfileTest, OnlineSeatsAndPlayerNames) {
    writeFile(rsrc / "audio/speaker2/profile.txt", "nickname = Vreni\n");
    writeFile(rsrc / "audio/speaker3/profile.txt", "nickname = Ruedi\n");
    ASSERT_TRUE(init());
    res().mIdentity.displayName = "Me";
    // Profile 2 is the third folder, so seat 2 shows Ruedi whenever no online player fills it.
    res().setProfileNrOfPerson(2, 2);
    const std::string portrait = imageToHex(pattern(20, 30));
    struct Case {
        const char* name;
        wxString player;
        std::string hex;
        bool filled;
        const char* shown;
    };
    // The online name is shown only when both a name and a readable portrait are there. The third
    // text is cut to 200 digits, that is 100 bytes, so the PNG ends early.
    const Case cases[] = {
        {"name and portrait", "anna", portrait, true, "anna"},
        {"name, no portrait", "anna", "", false, "Ruedi"},
        {"name, portrait that does not decode", "anna", portrait.substr(0, 200), false, "Ruedi"},
        {"portrait, no name", "", portrait, false, "Ruedi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call must replace the whole seat: if the portrait of the first case stayed, the
        // second would count as filled.
        res().setOnlinePlayer(2, c.player, "key", c.hex);
        const OnlinePlayer& p = res().getOnlinePlayer(2);
        EXPECT_EQ(p.name, c.player);
        EXPECT_EQ(p.key, "key");
        EXPECT_EQ(!p.name.empty() && p.portrait.IsOk(), c.filled);
        EXPECT_EQ(res().getPlayerName(2), c.shown);
    }
    EXPECT_EQ(res().getPlayerName(0), "Me");
    // Fills the seat again, since the last case left it without a name and clearing would show
    // nothing.
    res().setOnlinePlayer(2, "anna", "key", portrait);
    res().clearOnlinePlayers();
    EXPECT_FALSE(res().getOnlinePlayer(2).portrait.IsOk());
    EXPECT_EQ(res().getPlayerName(2), "Ruedi");
}

TEST(PortraitHex, RoundTripInUpperCase) {
    // Adds the PNG handler if it is missing; the comma expression then yields true, so the
    // assertion passes.
    ASSERT_TRUE(wxImage::FindHandler(wxBITMAP_TYPE_PNG) || (wxImage::AddHandler(new wxPNGHandler), true));
    EXPECT_EQ(imageToHex(wxImage()), "");
    const wxImage picture = pattern(128, 160);
    const std::string hex = imageToHex(picture);
    ASSERT_FALSE(hex.empty());
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // The eight signature bytes at the start of every PNG file.
    EXPECT_EQ(hex.substr(0, 16), "89504E470D0A1A0A");
    wxImage back;
    ASSERT_TRUE(imageFromHex(hex, back));
    EXPECT_TRUE(samePixels(back, picture));
    std::string lower = hex;
    // The cast matters because tolower() is undefined for negative values other than EOF.
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(imageFromHex(lower, back));
    EXPECT_TRUE(samePixels(back, picture));
}

// Sets the IHDR width and height of a PNG written as hex.
std::string withHeaderSize(std::string hex, unsigned w, unsigned h) {
    // Sixteen digits and the terminating zero.
    char field[17];
    std::snprintf(field, sizeof field, "%08X%08X", w, h);
    // Signature, chunk length and chunk type take 8 + 4 + 4 = 16 bytes, so the width starts at
    // digit 32. Width and height are four bytes each, high byte first: 513 becomes 00000201.
    return hex.replace(32, 16, field);
}

TEST(PortraitHex, BadTextsGiveNoPortrait) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    const std::string good = imageToHex(pattern(16, 16));
    // Correct hex of a real picture, but of a type that is not accepted.
    const std::string jpegHex = [] {
        if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
        wxMemoryOutputStream out;
        pattern(16, 16).SaveFile(out, wxBITMAP_TYPE_JPEG);
        std::vector<std::uint8_t> bytes(out.GetSize());
        out.CopyTo(bytes.data(), bytes.size());
        std::string text;
        encodeHex(bytes.data(), bytes.size(), text);
        return text;
    }();
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text breaks one rule. The blank replaces a digit so that the length stays even, and 513
    // is one more than the widest picture accepted at the end of this test.
    const Case cases[] = {
        {"empty", ""},
        {"odd length", good + "0"},
        {"other characters", "G" + good.substr(1)},
        {"blank inside", good.substr(0, 40) + " " + good.substr(41)},
        {"too long", good + std::string(maxPortraitHexLength, '0')},
        {"huge header size", withHeaderSize(good, 100000, 100000)},
        {"just too wide", withHeaderSize(good, 513, 16)},
        {"zero height", withHeaderSize(good, 16, 0)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a JPEG", jpegHex},
        {"no picture", "0011223344556677"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins as a valid image, so the check below shows that a failure clears it.
        wxImage image = pattern(4, 4);
        EXPECT_FALSE(imageFromHex(c.text, image));
        EXPECT_FALSE(image.IsOk());
    }
    wxImage largest;
    EXPECT_TRUE(imageFromHex(imageToHex(pattern(512, 512)), largest));
}

TEST(PictureHeader, SizesOfPngAndJpeg) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
    for (auto type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG}) {
        // The JPEG handler was added above, so only the PNG one can be missing here.
        if (wxImage::FindHandler(type) == nullptr) wxImage::AddHandler(new wxPNGHandler);
        wxMemoryOutputStream out;
        ASSERT_TRUE(pattern(123, 45).SaveFile(out, type));
        std::vector<std::uint8_t> bytes(out.GetSize());
        out.CopyTo(bytes.data(), bytes.size());
        int w = 0, h = 0;
        ASSERT_TRUE(pictureHeaderSize(bytes.data(), bytes.size(), w, h));
        EXPECT_EQ(w, 123);
        EXPECT_EQ(h, 45);
        // Twenty bytes end before the size is complete: in a PNG the height is in bytes 20 to 23,
        // and in a JPEG the size comes later, in the frame header.
        EXPECT_FALSE(pictureHeaderSize(bytes.data(), 20, w, h));
    }
}

TEST_F(ProfileTest, NoiseChoiceAmongMatchingNames) {
    ASSERT_TRUE(init());
    res().mNoises = {"card1", "Card2", "trick1"};
    // A fixed seed makes std::rand() give the same sequence in every run.
    std::srand(3);
    std::set<wxString> chosen;
    // With two matching names, 200 draws make it practically certain that both turn up.
    for (int i = 0; i < 200; ++i) {
        wxString path;
        ASSERT_TRUE(res().pickNoise("CARD", path));
        chosen.insert(path);
    }
    // The search ignores case, but the path keeps the spelling of the list.
    EXPECT_EQ(chosen, (std::set<wxString>{"audio/noises/card1", "audio/noises/Card2"}));
    wxString path = "stale";
    EXPECT_FALSE(res().pickNoise("SHUFFLE", path));
    // Without a match the old path is cleared, not left as it was.
    EXPECT_EQ(path, "");
}

}  // namespace
