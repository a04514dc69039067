// The generated resource folder: every voice holds every sample the
// announcements can ask for, a profile and a portrait; the noises exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#include "SoundWords.h"
#include "WavReader.h"

namespace {

namespace fs = std::filesystem;

const fs::path audio = fs::path(JASS_RSRC_DIR) / "audio";

std::vector<fs::path> voiceFolders() {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(audio))
        if (entry.is_directory() && entry.path().filename().string().rfind("speaker", 0) == 0)
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Width and height from a PNG's header; false when it is no PNG.
bool pngSize(const fs::path& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
    width = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    height = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

std::map<std::string, std::string> readKeys(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    std::string line;
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \t\r"));
        s.erase(s.find_last_not_of(" \t\r") + 1);
        return s;
    };
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) keys[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return keys;
}

TEST(Voices, SixVoicesWithEverySample) {
    const auto folders = voiceFolders();
    ASSERT_EQ(folders.size(), 6u);
    const auto names = soundwords::allVoiceSampleNames();
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        EXPECT_EQ(folder.filename().string().find("noise"), std::string::npos);
        int bad = 0;
        for (const std::string& name : names) {
            WavSound sound;
            if (!readWavFile((folder / (name + ".wav")).string(), sound) ||
                sound.sampleRate != 22050 || sound.channels != 1 || sound.bitsPerSample != 16 ||
                sound.frameCount() < 2205) {
                if (++bad < 5) ADD_FAILURE() << "sample " << name;
            }
        }
        EXPECT_EQ(bad, 0);
    }
}

TEST(Voices, ProfilesWithPortraits) {
    for (const fs::path& folder : voiceFolders()) {
        SCOPED_TRACE(folder.string());
        auto keys = readKeys(folder / "profile.txt");
        EXPECT_FALSE(keys["nickname"].empty());
        EXPECT_FALSE(keys["realname"].empty());
        EXPECT_TRUE(keys["gender"] == "m" || keys["gender"] == "f");
        EXPECT_TRUE(keys["language"] == "G" || keys["language"] == "E");
        ASSERT_EQ(keys["image"], "portrait.png");
        int width = 0, height = 0;
        ASSERT_TRUE(pngSize(folder / keys["image"], width, height));
        EXPECT_EQ(width, 128);
        EXPECT_EQ(height, 160);
    }
}

TEST(Voices, NoisesForEveryEffect) {
    std::map<std::string, int> found;
    for (const auto& entry : fs::directory_iterator(audio / "noises")) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".wav") continue;
        WavSound sound;
        EXPECT_TRUE(readWavFile(entry.path().string(), sound)) << name;
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        for (const char* prefix : {"SHUFFLE", "CARD", "TRICK"})
            if (name.rfind(prefix, 0) == 0) found[prefix]++;
    }
    for (const char* prefix : {"SHUFFLE", "CARD", "TRICK"}) EXPECT_GT(found[prefix], 0) << prefix;
}

} // namespace
