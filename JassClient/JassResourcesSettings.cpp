// The settings of JassResources and their configuration store, and the text table.
#include "JassResources.h"

#include "JassAssert.h"
#include "NumberText.h"
#include "TextTable.h"

#include <wx/buffer.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

// The constructor runs this, and transferSettings and checkSettings build a fresh RuleSettings to
// get their defaults. A value changed here therefore changes both what a missing key gives and
// what an out-of-range value falls back to.
void RuleSettings::setDefaults() {
    useWinPoints = 1;
    winPoints = 2500;
    numRounds = 12;
    velmora = 1;
    suitMode = 0;
    schieberAutoSuit = 0;
    matchBonus = 100;
    lastBonus = 5;
    const int factors[numTrumpFactors] = {1, 1, 2, 2, 3, 3};
    for (int i = 0; i < numTrumpFactors; ++i) trumpFactor[i] = factors[i];
    diffNumRounds = 8;
    diffOpen = 0;
    diffExactBonus = 0;
    diffNoTrickBonus = 0;
    diffCallBonus = 0;
    coiffeurNumRounds = 10;
    molotowNumRounds = 8;
    molotowAutoSuit = 0;
}

// One pass over every stored setting with its key and default; loading and saving share it.
class JassResources::SettingsTransfer {
public:
    // Keeps only a reference, so the store must outlive the transfer object.
    explicit SettingsTransfer(wxConfigBase& store) : store(store) {}
    virtual ~SettingsTransfer() = default;
    // The field is a plain reference because the loader writes it and the saver reads it. Only the
    // loader uses def.
    virtual void number(const wxString& key, int& field, int def) = 0;
    // "/Global/" booleans: true above 0.
    virtual void globalFlag(const wxString& key, bool& field, bool def) = 0;
    // Other booleans: true when not 0.
    virtual void flag(const wxString& key, int& field, int def) = 0;
    // The type of the field selects the overload: int fields receive 0 or 1.
    virtual void flag(const wxString& key, bool& field, bool def) = 0;
    virtual void decimal(const wxString& key, double& field, double def) = 0;
    // Takes no default: a missing text loads as empty.
    virtual void text(const wxString& key, wxString& field) = 0;

protected:
    wxConfigBase& store;
};

namespace {

// Assigns every field it is handed, falling back to the default when the key is missing or
// unreadable, so no earlier value survives a load. Whether a number makes sense is left to
// checkSettings.
class SettingsLoader : public JassResources::SettingsTransfer {
public:
    using SettingsTransfer::SettingsTransfer;
    void number(const wxString& key, int& field, int def) override {
        long v;
        // v has a value only after a successful Read, so the range test must come second. A stored
        // 3000000000 gives the default instead of a wrapped int.
        field = (store.Read(key, &v) && v >= INT_MIN && v <= INT_MAX) ? int(v) : def;
    }
    void globalFlag(const wxString& key, bool& field, bool def) override {
        long v;
        // Differs from flag for negative numbers: a stored -1 is false here and true there.
        field = store.Read(key, &v) ? v > 0 : def;
    }
    void flag(const wxString& key, int& field, int def) override {
        long v;
        field = store.Read(key, &v) ? (v != 0 ? 1 : 0) : def;
    }
    void flag(const wxString& key, bool& field, bool def) override {
        long v;
        field = store.Read(key, &v) ? v != 0 : def;
    }
    void decimal(const wxString& key, double& field, double def) override {
        // Our own number text: wx would read and write in the process locale ("0,5").
        wxString s;
        float v;
        // Goes through float because the saver writes the text of a float.
        field = (store.Read(key, &s) && scanFloat(s.utf8_str(), v)) ? double(v) : def;
    }
    void text(const wxString& key, wxString& field) override { field = store.Read(key, wxString()); }
};

// Changes only the store in memory; saveSettings flushes it to disk after the pass.
class SettingsSaver : public JassResources::SettingsTransfer {
public:
    using SettingsTransfer::SettingsTransfer;
    void number(const wxString& key, int& field, int) override { store.Write(key, long(field)); }
    void globalFlag(const wxString& key, bool& field, bool) override { store.Write(key, field); }
    void flag(const wxString& key, int& field, int) override { store.Write(key, long(field != 0 ? 1 : 0)); }
    void flag(const wxString& key, bool& field, bool) override { store.Write(key, long(field ? 1 : 0)); }
    void decimal(const wxString& key, double& field, double) override {
        store.Write(key, wxString(floatText(float(field))));
    }
    void text(const wxString& key, wxString& field) override { store.Write(key, field); }
};

wxString indexed(const char* format, int i) { return wxString::Format(format, i); }

bool inRange(int v, int lo, int hi) { return lo <= v && v <= hi; }

// Sets a value its users cannot handle back to its default.
void keepInRange(int& v, int lo, int hi, int def) {
    // Out of range means the default, not the nearest limit: an animation speed of 50 becomes 5,
    // not 10.
    if (!inRange(v, lo, hi)) v = def;
}

// Indexed by language number, for 0 and 1 only; loadTexts picks the file for other numbers itself.
const char* const textTableFiles[] = {"german.utf", "english.txt"};

}  // namespace

// The keys are the stored format: renaming one loses the value users have saved under it. A
// setting added here is both loaded and saved. The literal defaults repeat the member initialisers
// of the class, so change the two together.
void JassResources::transferSettings(SettingsTransfer& io) {
    io.number("/Global/WindowLeft", mWindowLeft, 10);
    io.number("/Global/WindowTop", mWindowTop, 20);
    io.number("/Global/WindowWidth", mWindowWidth, 800);
    io.number("/Global/WindowHeight", mWindowHeight, 650);
    io.number("/Global/GameWindowLeft", mGameWindowLeft, 10);
    io.number("/Global/GameWindowTop", mGameWindowTop, 20);
    io.number("/Global/GameWindowWidth", mGameWindowWidth, 400);
    io.number("/Global/GameWindowHeight", mGameWindowHeight, 300);
    io.number("/Global/RatingWindowLeft", mRatingWindowLeft, 10);
    io.number("/Global/RatingWindowTop", mRatingWindowTop, 10);
    io.number("/Global/CardType", mCardType, 0);
    io.number("/Global/Language", mLanguage, 0);
    // Person i has profile i by default.
    for (int i = 0; i < numPersons; ++i) io.number(indexed("/Global/PersonProfileNr%i", i), mPersonProfileNr[i], i);
    for (int i = 0; i < numPersons; ++i) io.globalFlag(indexed("/Global/PlayPerson%i", i), mPlayPerson[i], true);
    io.globalFlag("/Global/PlayAudio", mPlayAudio, true);
    io.globalFlag("/Global/PlayNoises", mPlayNoises, true);
    io.number("/Global/RenderMode", mRenderMode, 0);
    io.globalFlag("/Global/RenderHandCurved", mHandCurved, true);
    io.globalFlag("/Global/RenderShadows", mShadows, true);
    io.globalFlag("/Global/RenderDarkenIllegalCards", mDarkenIllegalCards, true);
    io.globalFlag("/Global/ShowCarpet", mShowCarpet, false);
    io.number("/Global/AutoClickDelay", mAutoClickDelay, 0);
    io.number("/Global/BubbleDuration", mBubbleDuration, 1);
    io.number("/Global/AnimationSpeed", mAnimationSpeed, 5);

    const RuleSettings rd;
    RuleSettings& r = mRules;
    io.flag("/Rules/SchieberUseWinPoints", r.useWinPoints, rd.useWinPoints);
    io.number("/Rules/SchieberWinPoints", r.winPoints, rd.winPoints);
    io.number("/Rules/SchieberNumRounds", r.numRounds, rd.numRounds);
    io.flag("/Rules/VLM", r.velmora, rd.velmora);
    io.number("/Rules/SuitMode", r.suitMode, rd.suitMode);
    io.flag("/Rules/SchieberAutoSuit", r.schieberAutoSuit, rd.schieberAutoSuit);
    io.number("/Rules/SchieberMatchBonus", r.matchBonus, rd.matchBonus);
    io.number("/Rules/SchieberLastBonus", r.lastBonus, rd.lastBonus);
    for (int i = 0; i < numTrumpFactors; ++i)
        io.number(indexed("/Rules/SchiebernschieberTrumpFactor%i", i), r.trumpFactor[i], rd.trumpFactor[i]);
    io.number("/Rules/DiffNumRounds", r.diffNumRounds, rd.diffNumRounds);
    io.flag("/Rules/DiffOpen", r.diffOpen, rd.diffOpen);
    io.number("/Rules/DiffExactBonus", r.diffExactBonus, rd.diffExactBonus);
    io.number("/Rules/DiffNoTrickBonus", r.diffNoTrickBonus, rd.diffNoTrickBonus);
    io.flag("/Rules/DiffCallBonus", r.diffCallBonus, rd.diffCallBonus);
    io.number("/Rules/CoiffeurNumRounds", r.coiffeurNumRounds, rd.coiffeurNumRounds);
    io.number("/Rules/MolotowNumRounds", r.molotowNumRounds, rd.molotowNumRounds);
    io.flag("/Rules/MolotowAutoSuit", r.molotowAutoSuit, rd.molotowAutoSuit);

    Conventions& c = mConventions;
    io.number("/Conventions/OpeningShiftedTrump", c.openingShiftedTrump, 1);
    io.flag("/Conventions/unshiftedStartWithBock", c.unshiftedStartWithBock, false);
    io.flag("/Conventions/ShiftedStartWithBock", c.shiftedStartWithBock, false);
    io.flag("/Conventions/MayStartWithWeakColor", c.mayStartWithWeakColor, false);
    io.decimal("/Conventions/ShiftBias", c.shiftBias, 0.0);

    // Ratings pass through in their stored form, not as the plain differences. The default of -1
    // for both halves makes a missing entry the same as an empty one for getRating.
    for (int t = 0; t < numGameTypes; ++t) {
        for (int e = 0; e < numRatingEntries; ++e) {
            io.number(wxString::Format("/Rating/Human-%i-%i", t, e), mRatings[t][e].human, -1);
            io.number(wxString::Format("/Rating/Computer-%i-%i", t, e), mRatings[t][e].computer, -1);
        }
    }

    const StrikeSettings sd;
    io.number("/Strikes/Win", mStrikes.win, sd.win);
    io.number("/Strikes/Match", mStrikes.match, sd.match);
    io.number("/Strikes/CounterMatch", mStrikes.counterMatch, sd.counterMatch);
    io.number("/Strikes/MountainPrize", mStrikes.mountainPrize, sd.mountainPrize);
    io.number("/Strikes/WinNoMountainPrize", mStrikes.winNoMountainPrize, sd.winNoMountainPrize);

    io.text("/Identity/DisplayName", mIdentity.displayName);
    io.text("/Identity/OnlineUserName", mIdentity.onlineUserName);
    io.text("/Identity/OnlineUserKey", mIdentity.onlineUserKey);
}

// Repairs what the loader accepted as a number but the program cannot use. The voice profiles must
// be loaded before this runs, as their count limits the profile numbers.
void JassResources::checkSettings() {
    keepInRange(mCardType, 0, 1, 0);
    keepInRange(mLanguage, 0, 3, 0);
    keepInRange(mRenderMode, 0, 1, 0);
    keepInRange(mBubbleDuration, 0, 2, 1);
    keepInRange(mAnimationSpeed, 1, 10, 5);
    // With INT_MAX as upper limit, here and below, only negative values are replaced.
    keepInRange(mAutoClickDelay, 0, INT_MAX, 0);
    // Without any profile the last index would be -1; max keeps it at 0.
    const int lastProfile = std::max(0, int(mProfiles.size()) - 1);
    for (int i = 0; i < numPersons; ++i) {
        // The order matters, since the default i may itself be too high. With three profiles, a
        // stored -1 for person 5 first becomes 5 and then 2.
        if (mPersonProfileNr[i] < 0) mPersonProfileNr[i] = i;
        if (mPersonProfileNr[i] > lastProfile) mPersonProfileNr[i] = lastProfile;
    }

    const RuleSettings rd;
    RuleSettings& r = mRules;
    keepInRange(r.numRounds, 0, INT_MAX, rd.numRounds);
    keepInRange(r.diffNumRounds, 0, INT_MAX, rd.diffNumRounds);
    keepInRange(r.coiffeurNumRounds, 0, INT_MAX, rd.coiffeurNumRounds);
    keepInRange(r.molotowNumRounds, 0, INT_MAX, rd.molotowNumRounds);
    keepInRange(r.matchBonus, 0, INT_MAX, rd.matchBonus);
    keepInRange(r.lastBonus, 0, INT_MAX, rd.lastBonus);
    keepInRange(r.diffExactBonus, 0, INT_MAX, rd.diffExactBonus);
    keepInRange(r.diffNoTrickBonus, 0, INT_MAX, rd.diffNoTrickBonus);
    bool anyFactor = false;
    for (int i = 0; i < numTrumpFactors; ++i) {
        keepInRange(r.trumpFactor[i], 0, 10, rd.trumpFactor[i]);
        anyFactor = anyFactor || r.trumpFactor[i] != 0;
    }
    // Single factors may be 0, but when all six are, the whole default set 1, 1, 2, 2, 3, 3 comes
    // back.
    if (!anyFactor)
        for (int i = 0; i < numTrumpFactors; ++i) r.trumpFactor[i] = rd.trumpFactor[i];

    const StrikeSettings sd;
    keepInRange(mStrikes.win, 0, INT_MAX, sd.win);
    keepInRange(mStrikes.match, 0, INT_MAX, sd.match);
    keepInRange(mStrikes.counterMatch, 0, INT_MAX, sd.counterMatch);
    keepInRange(mStrikes.mountainPrize, 0, INT_MAX, sd.mountainPrize);
    keepInRange(mStrikes.winNoMountainPrize, 0, INT_MAX, sd.winNoMountainPrize);

    double& bias = mConventions.shiftBias;
    // The test for finite numbers is needed because NaN fails both comparisons and would otherwise
    // be kept.
    if (!std::isfinite(bias) || bias < -1.0 || bias > 1.0) bias = 0.0;
}

namespace {
// Does not own the object: the store belongs to wx as its current configuration. It serves
// hasOwnStore for comparison.
wxConfigBase* ownStore = nullptr;
}

// The argument false keeps wx from creating a default configuration just because it was asked. If
// other code has since made another store current, the pointers differ and the answer is false.
bool JassResources::hasOwnStore() { return ownStore != nullptr && wxConfigBase::Get(false) == ownStore; }

wxConfigBase* JassResources::installStore() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path counts; an unset, empty or relative variable leads to ".config" in the
    // home folder.
    const wxString folder = (xdg != nullptr && xdg[0] == '/') ? wxString(xdg, *wxConvFileName)
                                                               : wxGetHomeDir() + "/.config";
    // wx does not make a missing folder; the store holds the online key, so only the user reads it.
    if (!wxDirExists(folder)) wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    auto* store = new wxFileConfig("jass", "quenral", folder + "/jass.conf", wxString(), wxCONFIG_USE_LOCAL_FILE);
    // A file created with this mask gives group and others no access.
    store->SetUmask(0077);
    // Values are taken as written: no "$NAME" expansion.
    store->SetExpandEnvVars(false);
    // Set hands back the previous configuration, which the caller must delete. Pointers to it are
    // invalid from here on, so code should fetch the current store again instead of keeping one.
    delete wxConfigBase::Set(store);
    ownStore = store;
    return store;
}

// The order is fixed: load, then check, then read the texts, because loadTexts needs a language
// number that has been checked.
void JassResources::loadSettings(bool reset) {
    wxConfigBase* store = wxConfigBase::Get(false);
    if (store != nullptr) {
        // Empties the whole store, so ratings, identity and statistics counters go as well; the
        // pass that follows then finds no key and sets the defaults.
        if (reset) store->DeleteAll();
        SettingsLoader loader(*store);
        transferSettings(loader);
        checkSettings();
    }
    // Without a store the fields keep their values; the texts are still needed.
    loadTexts(mLanguage);
}

// Without a store nothing is written and no error is reported.
void JassResources::saveSettings() {
    wxConfigBase* store = wxConfigBase::Get(false);
    if (store == nullptr) return;
    SettingsSaver saver(*store);
    transferSettings(saver);
    store->Flush();
}

// Leaves human and computer untouched when it returns false, which happens for an index out of
// range and for an empty entry.
bool JassResources::getRating(int gameType, int entry, int& human, int& computer) const {
    if (gameType < 0 || gameType >= numGameTypes || entry < 0 || entry >= numRatingEntries) return false;
    const RatingPair& p = mRatings[gameType][entry];
    if (p.human == -1 && p.computer == -1) return false;
    // Undoes the shift of addRating: a stored -31 is a difference of -30, while 0 and above are
    // stored as they are. The shift leaves -1 free to mark an empty entry.
    human = p.human < 0 ? p.human + 1 : p.human;
    computer = p.computer < 0 ? p.computer + 1 : p.computer;
    return true;
}

// Changes only memory; the entry reaches the store with the next saveSettings. A game type out of
// range is ignored.
void JassResources::addRating(int gameType, int human, int computer) {
    if (gameType < 0 || gameType >= numGameTypes) return;
    RatingPair* history = mRatings[gameType];
    // Runs from the old end to the front, so each entry is copied before it is overwritten. The
    // oldest of the 100 drops out.
    for (int e = numRatingEntries - 1; e > 0; --e) history[e] = history[e - 1];
    // INT_MIN has no stored form one lower; it is kept as the lowest value.
    const auto stored = [](int v) { return v < 0 && v > INT_MIN ? v - 1 : v; };
    history[0] = {stored(human), stored(computer)};
}

int JassResources::readCounter(const wxString& key) {
    wxConfigBase* store = wxConfigBase::Get(false);
    if (store == nullptr) return 0;
    long value = 0;
    // The whole text must be a number: "12x" counts as 0, like a missing key.
    if (!store->Read(key, wxString()).ToLong(&value) || value < INT_MIN || value > INT_MAX) return 0;
    return int(value);
}

void JassResources::incrementCounter(const wxString& key) {
    wxConfigBase* store = wxConfigBase::Get(false);
    if (store == nullptr) return;
    // Capped one below INT_MAX so that adding 1 cannot overflow; a full counter stays at INT_MAX.
    // An unreadable counter reads as 0 and so starts again at 1.
    const int value = std::min(readCounter(key), INT_MAX - 1);
    store->Write(key, wxString::Format("%i", value + 1));
    store->Flush();
}

// Replaces the whole table, so no text of the former language stays behind. Numbers other than 0
// and 1 read "german.txt", yet mLanguage still takes the number that was passed.
bool JassResources::loadTexts(int language) {
    mErrorText.clear();
    const char* file = (language == 0 || language == 1) ? textTableFiles[language] : "german.txt";
    const std::unique_ptr<wxMemoryBuffer> bytes = openText(file);
    mTexts.clear();
    if (bytes) parseTextTable(std::string_view(static_cast<const char*>(bytes->GetData()), bytes->GetDataLen()), mTexts);
    mLanguage = language;
    return true;
}

wxString JassResources::getText(const std::string& key) const {
    // Uses find because operator[] would insert the missing key, which a const method cannot do. A
    // missing text shows up on screen under its key instead of as a blank.
    const auto it = mTexts.find(key);
    if (it == mTexts.end()) return wxString::FromUTF8(key) + " not found";
    return wxString::FromUTF8(it->second);
}
