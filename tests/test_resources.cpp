// The resource folder, the archive, the voice and noise listings, the user data folders and the
// command-line switches.
#include "ResourceFixture.h"

#include <gtest/gtest.h>

#include <wx/buffer.h>
#include <wx/fileconf.h>

#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Strings = std::vector<wxString>;

// Takes the folders in list order from the singleton, so a comparison also checks the sorting and
// reflects the latest init().
std::vector<wxString> profileDirs() {
    std::vector<wxString> dirs;
    for (const Profile& p : JassResources::getInstance().mProfiles) dirs.push_back(p.dir);
    return dirs;
}

TEST_F(ResourceTest, FolderVoicesAndNoisesAreSortedByName) {
    writeMinimalTree(rsrc);
    // Created out of order on purpose; the expected order puts the digit of speaker1 before the
    // letters.
    for (const char* voice : {"speakerC", "speakerA", "speaker1"}) writeFile(rsrc / "audio" / voice / "profile.txt", "");
    // A folder without the speaker prefix and, below, a plain file with it: neither may be listed
    // as a voice, since a voice must be both a folder and named speaker-something.
    writeFile(rsrc / "audio/notaspeaker/x.wav", "");
    writeFile(rsrc / "audio/speakerFile", "");
    // A noise is listed under its name up to the first dot, so CARD.soft.2.wav becomes CARD, and
    // readme.txt is left out because it is no wav file.
    for (const char* noise : {"TRICK1.wav", "CARD.soft.2.wav", "SHUFFLE.wav", "readme.txt"})
        writeFile(rsrc / "audio/noises" / noise, "");
    ASSERT_TRUE(init()) << res().mErrorText;
    EXPECT_EQ(profileDirs(), (Strings{"audio/speaker1", "audio/speakerA", "audio/speakerC"}));
    EXPECT_EQ(res().mNoises, (Strings{"CARD", "SHUFFLE", "TRICK1"}));
    EXPECT_EQ(res().mNoiseDir, "audio/noises");
    EXPECT_EQ(res().mZipUrl, "");
    EXPECT_EQ(res().mResourceDir, wxString(rsrc.c_str()));
}

TEST_F(ResourceTest, ArchiveComesBeforeFolder) {
    writeMinimalTree(rsrc);
    // The same path gets different contents in the folder and in the archive, so the bytes read
    // back tell which source was used.
    writeFile(rsrc / "2d/both.png", "folder");
    writeFile(rsrc / "2d/folderOnly.png", "plain");
    // The archive brings no noises, so this folder file has to show up as CARD1. Noises fall back
    // to the folder on their own, even though the voices come from the archive.
    writeFile(rsrc / "audio/noises/CARD1.wav", "");
    // No folder entries at all: the voice folders come from the file paths. No noises inside.
    writeZip(rsrc / "rsrc.zip", {{"2d/both.png", "archive"},
                                 {"audio/speakerZ/profile.txt", "nickname=Z"},
                                 {"audio/speakerB/profile.txt", "nickname=B"},
                                 {"audio/speakerZ/pic.png", ""},
                                 {"texts/german.utf", "A=1\n"}});
    ASSERT_TRUE(init()) << res().mErrorText;
    const wxString zipPath = wxString((rsrc / "rsrc.zip").c_str());
    // This is the wxFileSystem form for a member of an archive: the path inside the zip is
    // appended after "#zip:".
    EXPECT_TRUE(res().mZipUrl.StartsWith("file:")) << res().mZipUrl;
    EXPECT_TRUE(res().mZipUrl.EndsWith("rsrc.zip#zip:")) << res().mZipUrl;
    // Voices from the archive, sorted by name; the plain speaker1 folder is not consulted.
    EXPECT_EQ(profileDirs(), (Strings{"audio/speakerB", "audio/speakerZ"}));
    EXPECT_EQ(res().mNoises, (Strings{"CARD1"}));
    EXPECT_EQ(bytesOf(res().open2d("both.png")), "archive");
    EXPECT_EQ(bytesOf(res().open2d("folderOnly.png")), "plain");
    EXPECT_EQ(bytesOf(res().openResource("2d\\both.png", false)), "archive");
    EXPECT_EQ(bytesOf(res().openResource("2d/none.png", false)), "<none>");
    // init() has already loaded the German table from the archive, turning the line A=1 into the
    // pair A and 1.
    EXPECT_EQ(res().mTexts, (std::map<std::string, std::string>{{"A", "1"}}));
}

TEST_F(ResourceTest, ArchiveFolderEntriesAndNoises) {
    writeMinimalTree(rsrc);
    // speakerQ appears both as a folder entry and through its profile.txt but must give one voice.
    // Of the noises, TRICK.x.y.wav is cut to TRICK, while the file in the deeper folder and the
    // txt file do not count.
    writeZip(rsrc / "rsrc.zip", {{"audio/", ""},
                                 {"audio/speakerQ/", ""},
                                 {"audio/speakerQ/profile.txt", "nickname=Q"},
                                 {"audio/noises/", ""},
                                 {"audio/noises/TRICK.x.y.wav", ""},
                                 {"audio/noises/CARD2.wav", ""},
                                 {"audio/noises/deeper/CARD3.wav", ""},
                                 {"audio/noises/notes.txt", ""}});
    ASSERT_TRUE(init()) << res().mErrorText;
    EXPECT_EQ(profileDirs(), (Strings{"audio/speakerQ"}));
    EXPECT_EQ(res().mNoises, (Strings{"CARD2", "TRICK"}));
}

TEST_F(ResourceTest, Redirection) {
    const std::filesystem::path other = root / "elsewhere";
    writeMinimalTree(other);
    struct Case {
        const char* name;
        std::string redir;
        std::filesystem::path expected;  // empty: init fails
    };
    // Just the first line of redir.txt decides. A carriage return at its end is dropped, and a
    // blank first line means no redirection, even when the second line names an existing folder.
    const Case cases[] = {
        {"first line names the folder", other.string() + "\nignored\n", other},
        {"CR LF ending", other.string() + "\r\n", other},
        {"blank first line", "   \n" + other.string() + "\n", rsrc},
        {"empty file", "", rsrc},
        {"missing folder", (root / "missing").string() + "\n", {}},
    };
    // The cases without a redirection fall back to this folder, so it has to be complete for
    // init() to succeed.
    writeMinimalTree(rsrc);
    for (const Case& c : cases) {
        // The cases run init() repeatedly in one process, so a folder taken over from the previous
        // case would show up in the next one.
        writeFile(rsrc / "redir.txt", c.redir);
        const bool ok = init();
        // The missing folder is the one case with an empty expected path, which is why the message
        // can be spelled out here.
        if (c.expected.empty()) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(res().mErrorText, "Directory " + wxString((root / "missing").c_str()) + " not found");
        } else {
            EXPECT_TRUE(ok) << c.name << ": " << res().mErrorText;
            EXPECT_EQ(res().mResourceDir, wxString(c.expected.c_str())) << c.name;
        }
    }
    // An unreadable file means no redirection (root reads everything: nothing to test then).
    writeFile(rsrc / "redir.txt", other.string() + "\n");
    chmod((rsrc / "redir.txt").c_str(), 0);
    if (access((rsrc / "redir.txt").c_str(), R_OK) != 0) {
        ASSERT_TRUE(init());
        EXPECT_EQ(res().mResourceDir, wxString(rsrc.c_str()));
    }
}

// The failures are provoked one after the other on the same tree: each stage supplies what the
// previous one lacked, so that init() gets as far as the next check.
TEST_F(ResourceTest, InitErrors) {
    std::filesystem::remove_all(rsrc);
    EXPECT_FALSE(init());
    EXPECT_EQ(res().mErrorText, "Directory " + wxString(rsrc.c_str()) + " not found");

    writeFile(rsrc / "texts/german.utf", "");
    writeFile(rsrc / "audio/noises/CARD.wav", "");
    EXPECT_FALSE(init());
    EXPECT_EQ(res().mErrorText, "No voice directories found");

    // A saved-game folder that cannot be made names itself and the reason.
    writeMinimalTree(rsrc);
    // A plain file in the place of a parent folder makes creating data/jass/schieber fail even for
    // root, which a mere permission change would not.
    writeFile(root / "data/jass", "a file where the folder belongs");
    EXPECT_FALSE(init());
    EXPECT_TRUE(res().mErrorText.StartsWith("Cannot create directory " + wxString((root / "data/jass/schieber").c_str()) + ": "))
        << res().mErrorText;
    // The fixed text and the path together are shorter than the message, so something must follow
    // the colon. The wording of the system's reason is left open.
    EXPECT_GT(res().mErrorText.length(), wxString("Cannot create directory : ").length() + (root / "data/jass/schieber").string().size());
}

TEST_F(ResourceTest, GameFoldersAndSaveNames) {
    writeMinimalTree(rsrc);
    ASSERT_TRUE(init());
    // Indexed by game type, so the order here has to follow the type numbers.
    const char* names[] = {"schieber", "differenzler", "coiffeur", "molotow"};
    EXPECT_EQ(res().mUserDataDir, wxString((root / "data/jass").c_str()));
    for (int t = 0; t < numGameTypes; ++t) {
        EXPECT_EQ(res().getGamePath(t), wxString((root / "data/jass" / names[t]).c_str()));
        EXPECT_TRUE(std::filesystem::is_directory((root / "data/jass" / names[t])));
    }
    const std::time_t before = std::time(nullptr);
    const wxString name = res().makeSaveFileName(2);
    const wxString again = res().makeSaveFileName(2);
    std::tm local{};
    localtime_r(&before, &local);
    const std::string file = name.AfterLast('/').utf8_string();
    // Asserted before the month is cut out at position 5, because stoi would throw on a name of
    // another shape.
    ASSERT_TRUE(std::regex_match(file, std::regex(R"(\d{4}-\d\d-\d\d--\d\d-\d\d-\d\d\.jss)"))) << file;
    EXPECT_EQ(std::stoi(file.substr(5, 2)), local.tm_mon + 1) << "months run 1..12";
    EXPECT_EQ(name.BeforeLast('/'), res().getGamePath(2));
    // No file was created between the two calls, so the names handed out must be remembered and
    // not just looked up on disk.
    EXPECT_NE(name, again);
    // A fixed clock: two names in one second and a name already on disk get suffixes.
    std::tm march{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March and has to appear as
    // 03 in the name.
    march.tm_year = 2027 - 1900;
    march.tm_mon = 2;
    march.tm_mday = 5;
    march.tm_hour = 14;
    // Lets mktime decide on daylight saving, so that hour 14 is still 14 when the time is
    // converted back.
    march.tm_isdst = -1;
    const std::time_t fixed = std::mktime(&march);
    res().saveClock = [fixed] { return fixed; };
    const wxString folder = res().getGamePath(0) + "/2027-03-05--14-00-00";
    EXPECT_EQ(res().makeSaveFileName(0), folder + ".jss");
    EXPECT_EQ(res().makeSaveFileName(0), folder + "-2.jss");
    // Occupies the next free suffix on disk. -2 came from a name merely handed out, -3 is now a
    // real file, so the following call has to go on to -4.
    std::FILE* taken = std::fopen((folder + "-3.jss").utf8_str(), "w");
    ASSERT_TRUE(taken);
    std::fclose(taken);
    EXPECT_EQ(res().makeSaveFileName(0), folder + "-4.jss");
    // Removes the fixed clock so that it does not outlive the checks that need it.
    res().saveClock = nullptr;
    // The upper bound is exclusive: 4 is one past the last of the four types.
    EXPECT_DEATH(res().getGamePath(4), "0 <= gameType && gameType < numGameTypes");
}

TEST_F(ResourceTest, SwitchesInAnyCaseAndPlace) {
    writeMinimalTree(rsrc);
    const std::filesystem::path data = root / "data/jass";
    // delCache removes files ending in .raw directly in the data folder, hidden ones included. A
    // .raw in the middle of a name or a file in a subfolder must survive.
    for (const char* f : {"a.raw", ".hidden.raw", "keep.raw.txt", "keep.png", "sub/deep.raw"}) writeFile(data / f, "x");
    ASSERT_TRUE(init({"jass", "--x", "DELcache"}));
    EXPECT_TRUE(res().hasArgument("delCache"));
    EXPECT_TRUE(res().hasArgument("DELCACHE"));
    EXPECT_FALSE(res().hasArgument("resetPreferences"));
    EXPECT_FALSE(std::filesystem::exists(data / "a.raw"));
    EXPECT_FALSE(std::filesystem::exists(data / ".hidden.raw"));
    for (const char* f : {"keep.raw.txt", "keep.png", "sub/deep.raw"}) EXPECT_TRUE(std::filesystem::exists(data / f)) << f;
    // The arguments are kept as typed; case is ignored in the comparison, not by changing the
    // list.
    EXPECT_EQ(res().mArguments, (Strings{"jass", "--x", "DELcache"}));

    // resetPreferences erases the store before the settings are read.
    wxConfigBase::Get(false)->Write("/Global/CardType", 1L);
    // The switch stands in first place, where the program name usually is, and must still be
    // found.
    ASSERT_TRUE(init({"RESETPREFERENCES", "jass"}));
    EXPECT_EQ(res().mCardType, 0);
    ASSERT_TRUE(init({"jass"}));

    // A wx default store made before start-up is replaced by the program's own.
    delete wxConfigBase::Set(new wxFileConfig("jass", "", wxString((root / "home/.jass").c_str())));
    EXPECT_FALSE(JassResources::hasOwnStore());
    ASSERT_TRUE(init({"jass"}));
    EXPECT_TRUE(JassResources::hasOwnStore());
    // Saving shows where the store really writes: the program's own file appears and the replaced
    // store leaves none behind.
    res().saveSettings();
    EXPECT_TRUE(std::filesystem::exists(root / "config/jass.conf"));
    EXPECT_FALSE(std::filesystem::exists(root / "home/.jass"));
}

TEST_F(ResourceTest, MissingTextTableNamesPathAndPlaces) {
    writeMinimalTree(rsrc);
    ASSERT_TRUE(init());
    try {
        res().loadTexts(1);
        ADD_FAILURE() << "no fatal report";
    } catch (const FatalResource& e) {
        // The message lists the folder, a blank and the archive URL. Without an archive the URL is
        // empty and the blank stays at the end.
        EXPECT_EQ(std::string(e.what()), "texts/english.txt not found in " + rsrc.string() + " ");
    }
    writeZip(rsrc / "rsrc.zip", {{"audio/speaker1/profile.txt", ""}});
    // The archive is noticed during init(), so a second start is needed before its URL can appear
    // in the message.
    ASSERT_TRUE(init());
    try {
        res().loadTexts(1);
        ADD_FAILURE() << "no fatal report";
    } catch (const FatalResource& e) {
        EXPECT_EQ(std::string(e.what()), "texts/english.txt not found in " + rsrc.string() + " " +
                                             res().mZipUrl.utf8_string());
    }
    // Italian and French read german.txt.
    writeFile(rsrc / "texts/german.txt", "X=\xE4\n");
    EXPECT_TRUE(res().loadTexts(3));
    EXPECT_EQ(res().mTexts.at("X"), "\xC3\xA4");
    EXPECT_EQ(res().mLanguage, 3);
}

TEST_F(ResourceTest, MissingRequiredResourceEndsWithFailureStatus) {
    writeMinimalTree(rsrc);
    ASSERT_TRUE(init());
    // Without a handler the report ends the process instead of throwing. EXPECT_EXIT runs the call
    // in a child process, checks status 1 and matches the message on its error output.
    JassResources::setFatalHandler(nullptr);
    EXPECT_EXIT(res().open2d("missing.png"), ::testing::ExitedWithCode(1),
                "2d/missing.png not found in " + rsrc.string());
}

TEST_F(ResourceTest, ResourceFolderBesideTheProgramOrInstalled) {
    std::filesystem::create_directories(root / "build/rsrc");
    std::filesystem::create_directories(root / "prefix/bin");
    EXPECT_EQ(JassResources::appResourcesDir(wxString((root / "build").c_str())), wxString((root / "build").c_str()));
    // No rsrc folder lies beside bin, so the path is derived from the prefix. share/jass is not
    // created here, which shows that the result does not depend on its existence.
    EXPECT_EQ(JassResources::appResourcesDir(wxString((root / "prefix/bin").c_str())),
              wxString((root / "prefix/share/jass").c_str()));
}

}  // namespace
