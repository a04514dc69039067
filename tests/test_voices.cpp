// The generated resource folder: every voice holds every sample the
// announcements can ask for, a profile and a portrait; the noises exist.
#include "WxTestBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "JassResources.h"
#include "SoundWords.h"
#include "WavReader.h"

namespace {

namespace fs = std::filesystem;

// Both the voice folders and the noises folder are looked up below this path.
const fs::path audio = fs::path(JASS_RSRC_DIR) / "audio";

// Directory iteration comes in no defined order, so the result is sorted to keep failures
// comparable between runs. The rfind at position 0 is a prefix test: a folder counts only if its
// name begins with "speaker".
std::vector<fs::path> voiceFolders() {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(audio))
        if (entry.is_directory() && entry.path().filename().string().rfind("speaker", 0) == 0)
            folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

TEST(Voices, SixVoicesWithEverySample) {
    const auto folders = voiceFolders();
    ASSERT_EQ(folders.size(), 6u);
    const auto names = soundwords::allVoiceSampleNames();
    for (const fs::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        EXPECT_EQ(folder.filename().string().find("noise"), std::string::npos);
        // Only the first four bad samples are reported by name, as ++bad < 5 holds for 1 to 4; the
        // total is still checked after the loop.
        int bad = 0;
        for (const std::string& name : names) {
            WavSound sound;
            // The read stands first in the condition, so the fields are compared only after it
            // succeeded. At 22050 frames a second, 2205 frames are a tenth of a second, the
            // shortest sample accepted.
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
    JassResources& res = JassResources::getInstance();
    res.mResourceDir = JASS_RSRC_DIR;
    res.mZipUrl.clear();
    std::set<std::string> nicknames;
    for (const fs::path& folder : voiceFolders()) {
        SCOPED_TRACE(folder.string());
        const wxString dir = "audio/" + wxString(folder.filename().c_str());
        Profile profile;
        res.readProfile(dir, profile);
        EXPECT_NE(profile.nickname, "nobody");
        EXPECT_FALSE(profile.realname.empty());
        EXPECT_FALSE(profile.description.empty());
        EXPECT_TRUE(profile.language == 0 || profile.language == 1);
        nicknames.insert(profile.nickname.utf8_string());
        // Asserted, not just expected, since the size checks below need a valid image.
        ASSERT_TRUE(profile.image.IsOk());
        EXPECT_EQ(profile.image.GetWidth(), 128);
        EXPECT_EQ(profile.image.GetHeight(), 160);
    }
    // The set drops duplicates, so two voices sharing a nickname would leave fewer than six.
    EXPECT_EQ(nicknames.size(), 6u);
}

TEST(Voices, NoisesForEveryEffect) {
    std::map<std::string, int> found;
    for (const auto& entry : fs::directory_iterator(audio / "noises")) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".wav") continue;
        WavSound sound;
        EXPECT_TRUE(readWavFile(entry.path().string(), sound)) << name;
        // Upper-cased so that the prefixes match in either case; the extension test above stays
        // case-sensitive.
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        for (const char* prefix : {"SHUFFLE", "CARD", "TRICK"})
            if (name.rfind(prefix, 0) == 0) found[prefix]++;
    }
    for (const char* prefix : {"SHUFFLE", "CARD", "TRICK"}) EXPECT_GT(found[prefix], 0) << prefix;
}

} // namespace
