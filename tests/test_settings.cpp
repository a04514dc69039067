// Settings: defaults, the stored keys, round trips, values out of range, the store's file and the
// statistics counters.
#include "ResourceFixture.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include <clocale>
#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace {

// Gives each test a resource folder with one small text file and three profiles, so that
// loadSettings can run against files under the fixture's own directories.
class SettingsTest : public ResourceTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, as the lines below use its rsrc folder and the
        // JassResources object.
        ResourceTest::SetUp();
        writeFile(rsrc / "texts/german.utf", "APPLICATION_NAME=Jass\n");
        JassResources& r = res();
        r.mResourceDir = wxString(rsrc.c_str());
        r.mZipUrl.clear();
        // Three profiles make 2 the highest valid profile number. The defaults for persons 3 to 5
        // in goldenDefaults and the clamping checks below depend on this count.
        r.mProfiles.assign(3, Profile());
    }
    // Looks the store up on every call instead of keeping a reference, since reopenStore can put
    // another object in place. Get(false) creates nothing and returns null when no store is set,
    // so a store must be installed before this is called.
    wxConfigBase& store() { return *wxConfigBase::Get(false); }
    std::filesystem::path storeFile() const { return root / "config/jass.conf"; }
    // Reopens the store from its file, as the next program start would.
    void reopenStore() { JassResources::installStore(); }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string fileText(const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Every key saveSettings writes, with its default; the rating keys are checked apart.
const char* const goldenDefaults[] = {
    "/Conventions/MayStartWithWeakColor=0", "/Conventions/OpeningShiftedTrump=1",
    "/Conventions/ShiftBias=0.000000", "/Conventions/ShiftedStartWithBock=0",
    "/Conventions/unshiftedStartWithBock=0", "/Global/AnimationSpeed=5", "/Global/AutoClickDelay=0",
    "/Global/BubbleDuration=1", "/Global/CardType=0", "/Global/GameWindowHeight=300",
    "/Global/GameWindowLeft=10", "/Global/GameWindowTop=20", "/Global/GameWindowWidth=400",
    "/Global/Language=0", "/Global/PersonProfileNr0=0", "/Global/PersonProfileNr1=1",
    "/Global/PersonProfileNr2=2", "/Global/PersonProfileNr3=2", "/Global/PersonProfileNr4=2",
    "/Global/PersonProfileNr5=2", "/Global/PlayAudio=1", "/Global/PlayNoises=1", "/Global/PlayPerson0=1",
    "/Global/PlayPerson1=1", "/Global/PlayPerson2=1", "/Global/PlayPerson3=1", "/Global/PlayPerson4=1",
    "/Global/PlayPerson5=1", "/Global/RatingWindowLeft=10", "/Global/RatingWindowTop=10",
    "/Global/RenderDarkenIllegalCards=1", "/Global/RenderHandCurved=1", "/Global/RenderMode=0",
    "/Global/RenderShadows=1", "/Global/ShowCarpet=0", "/Global/WindowHeight=650", "/Global/WindowLeft=10",
    "/Global/WindowTop=20", "/Global/WindowWidth=800", "/Identity/DisplayName=", "/Identity/OnlineUserKey=",
    "/Identity/OnlineUserName=", "/Rules/CoiffeurNumRounds=10", "/Rules/DiffCallBonus=0",
    "/Rules/DiffExactBonus=0", "/Rules/DiffNoTrickBonus=0", "/Rules/DiffNumRounds=8", "/Rules/DiffOpen=0",
    "/Rules/MolotowAutoSuit=0", "/Rules/MolotowNumRounds=8", "/Rules/SchieberAutoSuit=0",
    "/Rules/SchieberLastBonus=5", "/Rules/SchieberMatchBonus=100", "/Rules/SchieberNumRounds=12",
    "/Rules/SchieberUseWinPoints=1", "/Rules/SchieberWinPoints=2500", "/Rules/SchiebernschieberTrumpFactor0=1",
    "/Rules/SchiebernschieberTrumpFactor1=1", "/Rules/SchiebernschieberTrumpFactor2=2",
    "/Rules/SchiebernschieberTrumpFactor3=2", "/Rules/SchiebernschieberTrumpFactor4=3",
    "/Rules/SchiebernschieberTrumpFactor5=3", "/Rules/SuitMode=0", "/Rules/VLM=1", "/Strikes/CounterMatch=2",
    "/Strikes/Match=1", "/Strikes/MountainPrize=1", "/Strikes/Win=2", "/Strikes/WinNoMountainPrize=4",
};

// Appends each entry below group as path=value, for example /Global/CardType=0, and descends into
// the subgroups. The root is treated apart so that paths do not begin with two slashes. Group
// paths must be absolute, as the recursion passes them straight to SetPath.
void listEntries(wxConfigBase& c, const wxString& group, std::vector<std::string>& out) {
    c.SetPath(group);
    wxString name;
    long i;
    std::vector<wxString> groups;
    for (bool more = c.GetFirstEntry(name, i); more; more = c.GetNextEntry(name, i))
        out.push_back((group == "/" ? "/" : group + "/").utf8_string() + name.utf8_string() + "=" +
                      c.Read(name, wxString()).utf8_string());
    // The names are collected before descending, because the enumeration works on the current path
    // and the recursive calls change that path.
    for (bool more = c.GetFirstGroup(name, i); more; more = c.GetNextGroup(name, i)) groups.push_back(name);
    for (const wxString& g : groups) listEntries(c, (group == "/" ? "/" : group + "/") + g, out);
    c.SetPath(group);
}

TEST_F(SettingsTest, EmptyStoreGivesDefaultsAndSavesEveryKey) {
    JassResources& r = res();
    // These values differ from the defaults, so the checks after loading show that an empty store
    // overwrites the fields instead of leaving them as they were.
    r.mCardType = 1;
    r.mRules.winPoints = 1000;
    r.mStrikes.win = 9;
    r.mConventions.shiftBias = 0.5;
    r.mIdentity.displayName = "old";
    r.loadSettings(false);
    EXPECT_EQ(r.mCardType, 0);
    EXPECT_EQ(r.mRules.winPoints, 2500);
    EXPECT_EQ(r.mStrikes.win, 2);
    EXPECT_EQ(r.mConventions.shiftBias, 0.0);
    EXPECT_EQ(r.mIdentity.displayName, "");
    EXPECT_EQ(r.mTexts.at("APPLICATION_NAME"), "Jass");
    r.saveSettings();

    std::vector<std::string> entries;
    listEntries(store(), "/", entries);
    // The store's own order does not matter. goldenDefaults must be in byte order, where capitals
    // come before small letters: unshiftedStartWithBock follows ShiftedStartWithBock. A new key
    // has to be inserted at its sorted place or the comparison fails.
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> ratings, others;
    for (const std::string& e : entries) (e.rfind("/Rating/", 0) == 0 ? ratings : others).push_back(e);
    EXPECT_EQ(others, std::vector<std::string>(std::begin(goldenDefaults), std::end(goldenDefaults)));
    // 800 is 2 sides (Human and Computer) times 4 lists times 100 entries. The last key is
    // therefore Computer-3-99.
    ASSERT_EQ(ratings.size(), 800u);
    // -1 marks an entry without a rating, so a real rating of -1 needs another stored form;
    // StoredFormsOfBooleansAndRatings checks it.
    for (const std::string& e : ratings) EXPECT_EQ(e.substr(e.size() - 3), "=-1") << e;
    EXPECT_NE(std::find(ratings.begin(), ratings.end(), "/Rating/Computer-3-99=-1"), ratings.end());
    EXPECT_NE(std::find(ratings.begin(), ratings.end(), "/Rating/Human-0-0=-1"), ratings.end());
}

TEST_F(SettingsTest, ChangedValuesSurviveTheStore) {
    JassResources& r = res();
    r.loadSettings(false);
    r.mWindowLeft = -30;
    r.mCardType = 1;
    r.mPersonProfileNr[4] = 1;
    r.mPlayPerson[3] = false;
    r.mPlayNoises = false;
    r.mShowCarpet = true;
    r.mAnimationSpeed = 9;
    RuleSettings rules;
    rules.useWinPoints = 0;
    rules.numRounds = 7;
    rules.trumpFactor[5] = 0;
    rules.diffOpen = 1;
    rules.molotowNumRounds = 12;
    r.setRules(rules);
    // The values are positional: the checks below expect the second, 0, in match and the third, 5,
    // in counterMatch. Reordering the members of the struct would break this line silently until
    // those checks run.
    r.setStrikes({3, 0, 5, 2, 6});
    Conventions c;
    c.openingShiftedTrump = 2;
    c.unshiftedStartWithBock = true;
    c.shiftBias = -1.0;
    r.setConventions(c);
    // Holds characters with a meaning in a config file: outer spaces, quotes, an equals sign, a
    // backslash before n, and $HOME, which wxConfigBase expands on reading by default. The key
    // adds # and ; to these. All must come back unchanged.
    const UserIdentity id{wxString::FromUTF8("  Hans \"Housi\" = Müller $HOME \\n "), "hans_m", "k3y=\"#;secret"};
    r.setUserIdentity(id);
    r.addRating(1, -5, 7);
    r.saveSettings();

    reopenStore();
    // Clears what the object still remembers, so that the card type and the identity checked below
    // can only come from the reopened file.
    r.mCardType = 0;
    r.mIdentity = UserIdentity();
    r.loadSettings(false);
    EXPECT_EQ(r.mWindowLeft, -30);
    EXPECT_EQ(r.mCardType, 1);
    EXPECT_EQ(r.mPersonProfileNr[4], 1);
    EXPECT_FALSE(r.mPlayPerson[3]);
    EXPECT_FALSE(r.mPlayNoises);
    EXPECT_TRUE(r.mShowCarpet);
    EXPECT_EQ(r.mAnimationSpeed, 9);
    EXPECT_EQ(r.mRules.useWinPoints, 0);
    EXPECT_EQ(r.mRules.numRounds, 7);
    EXPECT_EQ(r.mRules.trumpFactor[5], 0);
    EXPECT_EQ(r.mRules.diffOpen, 1);
    EXPECT_EQ(r.mRules.molotowNumRounds, 12);
    EXPECT_EQ(r.mStrikes.counterMatch, 5);
    EXPECT_EQ(r.mStrikes.match, 0);
    EXPECT_EQ(r.mConventions.openingShiftedTrump, 2);
    EXPECT_TRUE(r.mConventions.unshiftedStartWithBock);
    EXPECT_EQ(r.mConventions.shiftBias, -1.0);
    EXPECT_EQ(r.mIdentity.displayName, id.displayName);
    EXPECT_EQ(r.mIdentity.onlineUserName, id.onlineUserName);
    EXPECT_EQ(r.mIdentity.onlineUserKey, id.onlineUserKey);
    int h, k;
    // Index 0 is the newest rating. The pair -5 and 7 shows that negative ratings survive the file
    // too.
    ASSERT_TRUE(r.getRating(1, 0, h, k));
    EXPECT_EQ(h, -5);
    EXPECT_EQ(k, 7);
}

TEST_F(SettingsTest, StoredFormsOfBooleansAndRatings) {
    JassResources& r = res();
    // The person flags count as true only above zero: 2 is true, while -1 is false although the
    // default is 1. DiffOpen follows another rule and turns -1 into 1. Text that is no number, as
    // for WindowTop, gives the default 20.
    store().Write("/Global/PlayPerson0", 2L);
    store().Write("/Global/PlayPerson1", 0L);
    store().Write("/Global/PlayPerson2", -1L);
    store().Write("/Rules/DiffOpen", -1L);
    store().Write("/Global/WindowTop", wxString("abc"));
    r.loadSettings(false);
    EXPECT_TRUE(r.mPlayPerson[0]);
    EXPECT_FALSE(r.mPlayPerson[1]);
    EXPECT_FALSE(r.mPlayPerson[2]);
    EXPECT_EQ(r.mRules.diffOpen, 1);
    EXPECT_EQ(r.mWindowTop, 20);

    int h = 99, c = 99;
    EXPECT_FALSE(r.getRating(0, 0, h, c));
    r.addRating(0, -1, 0);
    // A rating of -1 is held as -2, because -1 already means that there is none. getRating undoes
    // the shift and reports -1 again, while 0 is held unchanged.
    EXPECT_EQ(r.mRatings[0][0].human, -2);
    EXPECT_EQ(r.mRatings[0][0].computer, 0);
    ASSERT_TRUE(r.getRating(0, 0, h, c));
    EXPECT_EQ(h, -1);
    EXPECT_EQ(c, 0);
    // The new rating of 0 takes index 0. It must be reported as present, since 0 is a valid rating
    // and not a sign of a missing one.
    r.addRating(0, 0, 0);
    ASSERT_TRUE(r.getRating(0, 0, h, c));
    EXPECT_EQ(h, 0);
    // Valid indices are 0 to 99 for the entry and 0 to 3 for the list. Anything outside gives
    // false instead of reading beyond the array.
    EXPECT_FALSE(r.getRating(0, 100, h, c));
    EXPECT_FALSE(r.getRating(4, 0, h, c));
    EXPECT_FALSE(r.getRating(-1, 0, h, c));
    r.addRating(4, 1, 1);  // ignored

    // Fills list 2 completely: the last value added, 99, is at index 0 and the first, 0, at index
    // 99. One more rating pushes the oldest out, so index 99 then holds 1 and index 0 holds 500.
    for (int i = 0; i < numRatingEntries; ++i) r.addRating(2, i, 1000 + i);
    ASSERT_TRUE(r.getRating(2, 99, h, c));
    EXPECT_EQ(h, 0);
    r.addRating(2, 500, 500);
    ASSERT_TRUE(r.getRating(2, 99, h, c));
    EXPECT_EQ(h, 1);
    ASSERT_TRUE(r.getRating(2, 0, h, c));
    EXPECT_EQ(h, 500);
}

TEST_F(SettingsTest, ValuesTheirUsersCannotHandleTakeTheirDefaults) {
    JassResources& r = res();
    // One stored value and the field it is loaded into. The field pointers refer to the members of
    // r, so the table is valid only for that object.
    struct Case {
        const char* key;
        long stored;
        int* field;
        int expected;
    };
    // Cases lie on both sides of a limit where there is one: an animation speed of 0 or 11 falls
    // back to 5, while 10 is kept. Zero is a legal bonus and must not be taken for a missing
    // value. The large WindowLeft fits a 64-bit long but not an int, and must give the default,
    // not a truncated number.
    const Case cases[] = {
        {"/Global/CardType", 2, &r.mCardType, 0},
        {"/Global/CardType", 1, &r.mCardType, 1},
        {"/Global/Language", 4, &r.mLanguage, 0},
        {"/Global/Language", -1, &r.mLanguage, 0},
        {"/Global/RenderMode", 2, &r.mRenderMode, 0},
        {"/Global/RenderMode", 1, &r.mRenderMode, 1},
        {"/Global/BubbleDuration", 3, &r.mBubbleDuration, 1},
        {"/Global/BubbleDuration", 0, &r.mBubbleDuration, 0},
        {"/Global/AnimationSpeed", 0, &r.mAnimationSpeed, 5},
        {"/Global/AnimationSpeed", 11, &r.mAnimationSpeed, 5},
        {"/Global/AnimationSpeed", 10, &r.mAnimationSpeed, 10},
        {"/Global/AutoClickDelay", -5, &r.mAutoClickDelay, 0},
        {"/Global/AutoClickDelay", 10, &r.mAutoClickDelay, 10},
        {"/Global/WindowLeft", 99999999999L, &r.mWindowLeft, 10},
        {"/Rules/SchieberNumRounds", -1, &r.mRules.numRounds, 12},
        {"/Rules/DiffNumRounds", -3, &r.mRules.diffNumRounds, 8},
        {"/Rules/MolotowNumRounds", -8, &r.mRules.molotowNumRounds, 8},
        {"/Rules/CoiffeurNumRounds", -10, &r.mRules.coiffeurNumRounds, 10},
        {"/Rules/SchieberMatchBonus", -100, &r.mRules.matchBonus, 100},
        {"/Rules/SchieberMatchBonus", 0, &r.mRules.matchBonus, 0},
        {"/Rules/SchieberLastBonus", -5, &r.mRules.lastBonus, 5},
        {"/Rules/DiffExactBonus", -1, &r.mRules.diffExactBonus, 0},
        {"/Rules/DiffNoTrickBonus", -1, &r.mRules.diffNoTrickBonus, 0},
        {"/Rules/DiffNoTrickBonus", 20, &r.mRules.diffNoTrickBonus, 20},
        {"/Strikes/Win", -1, &r.mStrikes.win, 2},
        {"/Strikes/Match", -1, &r.mStrikes.match, 1},
        {"/Strikes/CounterMatch", -1, &r.mStrikes.counterMatch, 2},
        {"/Strikes/MountainPrize", -1, &r.mStrikes.mountainPrize, 1},
        {"/Strikes/WinNoMountainPrize", -1, &r.mStrikes.winNoMountainPrize, 4},
    };
    for (const Case& c : cases) {
        // Empties the store so that each case sees its own key alone. Otherwise a value from an
        // earlier case could still be loaded.
        store().DeleteAll();
        store().Write(c.key, c.stored);
        r.loadSettings(false);
        EXPECT_EQ(*c.field, c.expected) << c.key << "=" << c.stored;
    }

    // Trump factors: each outside 0..10 alone, and all six 0 together.
    store().DeleteAll();
    store().Write("/Rules/SchiebernschieberTrumpFactor2", 11L);
    store().Write("/Rules/SchiebernschieberTrumpFactor3", -1L);
    store().Write("/Rules/SchiebernschieberTrumpFactor4", 10L);
    store().Write("/Rules/SchiebernschieberTrumpFactor5", 0L);
    r.loadSettings(false);
    // 11 and -1 fall back to the default 2 each, whereas 10 and a single 0 are kept. The first two
    // keys are missing and give 1.
    EXPECT_EQ(std::vector<int>(r.mRules.trumpFactor, r.mRules.trumpFactor + 6), (std::vector<int>{1, 1, 2, 2, 10, 0}));
    // Overwrites all six keys, so nothing of the previous step remains. As all factors are 0
    // together, the whole set returns to 1, 1, 2, 2, 3, 3.
    for (int i = 0; i < 6; ++i) store().Write(wxString::Format("/Rules/SchiebernschieberTrumpFactor%i", i), 0L);
    r.loadSettings(false);
    EXPECT_EQ(std::vector<int>(r.mRules.trumpFactor, r.mRules.trumpFactor + 6), (std::vector<int>{1, 1, 2, 2, 3, 3}));

    // Profiles: above the last takes the last, negative takes the person's own number, at most the last.
    store().DeleteAll();
    store().Write("/Global/PersonProfileNr0", 7L);
    store().Write("/Global/PersonProfileNr1", -1L);
    store().Write("/Global/PersonProfileNr5", -4L);
    store().Write("/Global/PersonProfileNr2", 1L);
    r.loadSettings(false);
    // With 2 as the last profile, 7 becomes 2. Person 1 with -1 gets its own number 1, but person
    // 5 with -4 gets 2, as 5 is too high. Person 2 keeps the stored 1, and persons 3 and 4 have no
    // key and take 2.
    EXPECT_EQ(std::vector<int>(r.mPersonProfileNr, r.mPersonProfileNr + 6), (std::vector<int>{2, 1, 1, 2, 2, 2}));

    // The shift bias: not a number, not finite or outside -1..1.
    for (const char* bad : {"abc", "nan", "inf", "1.5", "-2", ""}) {
        store().DeleteAll();
        store().Write("/Conventions/ShiftBias", wxString(bad));
        // 0.25 is neither a stored value nor the default. If loading left the field untouched, the
        // check for 0.0 would notice it.
        r.mConventions.shiftBias = 0.25;
        r.loadSettings(false);
        EXPECT_EQ(r.mConventions.shiftBias, 0.0) << bad;
    }
    store().Write("/Conventions/ShiftBias", wxString("-0.5"));
    r.loadSettings(false);
    EXPECT_EQ(r.mConventions.shiftBias, -0.5);
}

TEST_F(SettingsTest, ShiftBiasIgnoresTheLocale) {
    JassResources& r = res();
    r.loadSettings(false);
    const char* chosen = nullptr;
    // Locale names differ between systems, so several are tried. setlocale returns null for one
    // that is not installed and changes nothing then.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_CH.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no German locale installed";
    // Proves that the locale is really in force. With a decimal point here the rest of the test
    // would pass without testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << chosen << " has a decimal comma";
    r.mConventions.shiftBias = 0.5;
    r.saveSettings();
    EXPECT_NE(fileText(storeFile()).find("ShiftBias=0.500000"), std::string::npos) << fileText(storeFile());
    // Reading happens under the comma locale as well, so both directions are covered: a
    // locale-dependent parser would stop at the point in 0.500000 and return 0.
    reopenStore();
    r.mConventions.shiftBias = 0.0;
    r.loadSettings(false);
    // The locale belongs to the whole process and would affect later tests. The checks before this
    // line are EXPECTs, which go on after a failure, so the reset is still reached.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(r.mConventions.shiftBias, 0.5);
}

TEST_F(SettingsTest, StoreFileIsPrivateAndReplacedWhole) {
    // A fresh config folder: made by installStore, readable by the user only.
    std::filesystem::remove_all(root / "config");
    // Neither this folder nor its parent exists now, so installStore has to create both levels.
    setenv("XDG_CONFIG_HOME", (root / "config/deeper").c_str(), 1);
    // With this mask a plain mkdir would give 0755 and a plain new file 0644. The modes 0700 and
    // 0600 expected below therefore have to be set on purpose.
    const mode_t oldMask = umask(022);
    reopenStore();
    struct stat st{};
    ASSERT_EQ(stat((root / "config/deeper").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Installing the store makes the folder only; the file appears with the first save.
    EXPECT_FALSE(std::filesystem::exists(root / "config/deeper/jass.conf"));
    JassResources& r = res();
    r.loadSettings(false);
    r.mIdentity.onlineUserKey = "secret";
    r.saveSettings();
    const std::filesystem::path file = root / "config/deeper/jass.conf";
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A flush writes a new file and renames it over the old one.
    const ino_t first = st.st_ino;
    // A changed value gives the second save something to write.
    r.mWindowLeft = 77;
    r.saveSettings();
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The old file still exists while its successor is written, so the two cannot share an inode
    // number. An equal number would mean that the file was rewritten in place.
    EXPECT_NE(st.st_ino, first);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    umask(oldMask);
}

TEST_F(SettingsTest, ResetErasesTheWholeStore) {
    JassResources& r = res();
    store().Write("/Global/CardType", 1L);
    store().Write("/Identity/DisplayName", wxString("Vreni"));
    store().Write("/Stats/schieberplayed", wxString("12"));
    // Writes the entries to disk, so that the reset has a real file to remove.
    store().Flush();
    ASSERT_TRUE(std::filesystem::exists(storeFile()));
    r.loadSettings(true);
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    EXPECT_EQ(r.mCardType, 0);
    EXPECT_EQ(r.mIdentity.displayName, "");
    // The statistics are not among the settings keys, yet they go too: the reset clears the store
    // as a whole, not key by key.
    EXPECT_FALSE(store().HasEntry("/Stats/schieberplayed"));
    // The preferences' reset keeps the identity in memory.
    const UserIdentity kept{"Vreni", "vreni", "key"};
    r.setUserIdentity(kept);
    // This must be a copy, not a reference, because loadSettings(true) blanks mIdentity. It is put
    // back only after the reset.
    const UserIdentity copy = r.mIdentity;
    r.loadSettings(true);
    r.setUserIdentity(copy);
    EXPECT_EQ(r.mIdentity.displayName, "Vreni");
    EXPECT_EQ(r.mIdentity.onlineUserKey, "key");
}

TEST_F(SettingsTest, CounterHelper) {
    struct Case {
        const char* stored;  // nullptr: missing
        const char* expected;
    };
    // Whatever is not entirely a number counts as 0 and gives 1, so 7x does not become 8. The
    // largest int stays as it is instead of overflowing.
    const Case cases[] = {{nullptr, "1"}, {"", "1"}, {"abc", "1"}, {"41", "42"}, {"7x", "1"}, {"2147483647", "2147483647"}};
    for (const Case& c : cases) {
        store().DeleteAll();
        if (c.stored != nullptr) store().Write("/Stats/Player2/CALL_50", wxString(c.stored));
        JassResources::incrementCounter("/Stats/Player2/CALL_50");
        // Flushed at once: a fresh reader of the file sees it.
        wxFileConfig reader(wxString(), wxString(), wxString(storeFile().c_str()), wxString(), wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(reader.Read("/Stats/Player2/CALL_50", wxString()), c.expected) << (c.stored ? c.stored : "missing");
    }
}

TEST_F(SettingsTest, WithoutStoreTheFieldsStayAndTextsLoad) {
    JassResources& r = res();
    // Set returns the previous store and hands its ownership to the caller, hence the delete. From
    // here on store() must not be called, as it would dereference null.
    delete wxConfigBase::Set(nullptr);
    r.mCardType = 1;
    r.mTexts.clear();
    r.loadSettings(false);
    // Unlike an empty store, which would give 0, a missing store leaves the field alone. The texts
    // come from the resource folder and are loaded all the same.
    EXPECT_EQ(r.mCardType, 1);
    EXPECT_EQ(r.mTexts.at("APPLICATION_NAME"), "Jass");
    r.saveSettings();
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    // There is no result to check: the call only has to return without a store.
    JassResources::incrementCounter("/Stats/schieberplayed");
}

}  // namespace
