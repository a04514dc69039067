#pragma once

#include "Conventions.h"
#include "JassTypes.h"

#include <wx/arrstr.h>
#include <wx/buffer.h>
#include <wx/image.h>
#include <wx/string.h>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class wxConfigBase;


constexpr int numPersons = 6;
constexpr int numRatingEntries = 100;
constexpr int numTrumpFactors = 6;

// The rules of the four games as the settings keep them; booleans are 0 or 1.
struct RuleSettings {
    int useWinPoints;
    int winPoints;
    int numRounds;
    int velmora;
    int suitMode;
    int schieberAutoSuit;
    int matchBonus;
    int lastBonus;
    int trumpFactor[numTrumpFactors];
    int diffNumRounds;
    int diffOpen;
    int diffExactBonus;
    int diffNoTrickBonus;
    int diffCallBonus;
    int coiffeurNumRounds;
    int molotowNumRounds;
    int molotowAutoSuit;

    RuleSettings() { setDefaults(); }
    void setDefaults();
};

// Strikes written on the Schieber board.
struct StrikeSettings {
    int win = 2;
    int match = 1;
    int counterMatch = 2;
    int mountainPrize = 1;
    int winNoMountainPrize = 4;
};

// The user's name and online identity. The key is a secret: never logged or shown.
struct UserIdentity {
    wxString displayName;
    wxString onlineUserName;
    wxString onlineUserKey;
};

// One stored rating: the user's points difference and that of the computer players on the same deal.
struct RatingPair {
    int human = -1;
    int computer = -1;
};

// One voice folder with what its "profile.txt" says.
struct Profile {
    wxString nickname = "nobody";
    wxString realname;
    wxImage image;
    int language = 0;
    wxString description;
    bool female = false;
    wxString dir;
};

// A remote player at one seat of an online table.
struct OnlinePlayer {
    wxString name;
    wxString key;
    wxImage portrait;
};

// The process-wide resources and settings: folders, the resource archive, voice profiles,
// pictures, every persistent setting and the text table. The fields are plain members so
// that their users (and tests) read and write them directly.
class JassResources {
public:
    static JassResources& getInstance();

    // Start-up with the command line. False when the program cannot run; mErrorText says why.
    bool init(int argc, const char* const* argv);
    // The same with the application's own arguments (the toolkit's list).
    bool init(const wxArrayString& args);
    // As init, with the folder that holds "rsrc" given instead of the executable's.
    bool initFrom(const wxString& appResourcesDir, int argc, const char* const* argv);

    // The folder that holds "rsrc": the executable's own in a build tree, else ../share/jass.
    static wxString appResourcesDir(const wxString& exeDir);

    bool hasArgument(const wxString& arg) const;

    // The whole file, from the archive when it holds it, else from the resource folder. A missing
    // required file ends the program through the fatal handler; otherwise nullptr.
    std::unique_ptr<wxMemoryBuffer> openResource(const wxString& path, bool required);
    std::unique_ptr<wxMemoryBuffer> open2d(const wxString& name);
    std::unique_ptr<wxMemoryBuffer> open3d(const wxString& name);
    std::unique_ptr<wxMemoryBuffer> openText(const wxString& name);

    const wxString& getResourceFolder() const { return mResourceDir; }
    const wxString& getGamePath(int gameType) const;
    // A name from the local time that no file on disk and no earlier call of
    // this run has: "-2", "-3", ... before ".jss" when the plain one is taken.
    wxString makeSaveFileName(int gameType) const;
    // The clock of makeSaveFileName; none is the system clock (tests set one).
    std::function<std::time_t()> saveClock;

    // Called with the message when a required resource is missing; the process then ends with
    // status 1. The default shows a message box in a GUI program and writes to stderr otherwise.
    using FatalHandler = std::function<void(const wxString& message)>;
    static void setFatalHandler(FatalHandler handler);
    [[noreturn]] static void fatal(const wxString& message);

    // Settings.
    // The configuration store: $XDG_CONFIG_HOME/jass.conf, made the current wx configuration.
    static wxConfigBase* installStore();
    // The current wx configuration is the one installStore made.
    static bool hasOwnStore();
    void loadSettings(bool reset);
    void saveSettings();
    void save() { saveSettings(); }
    void setRules(const RuleSettings& rules) { mRules = rules; }
    void setStrikes(const StrikeSettings& strikes) { mStrikes = strikes; }
    void setConventions(const Conventions& conventions) { mConventions = conventions; }
    void setUserIdentity(const UserIdentity& identity) { mIdentity = identity; }
    bool getRating(int gameType, int entry, int& human, int& computer) const;
    void addRating(int gameType, int human, int computer);
    // Adds one to a statistics counter kept as decimal text in the store, written at once.
    static void incrementCounter(const wxString& key);
    // A counter's value; missing, not a number or outside int: 0.
    static int readCounter(const wxString& key);

    // Texts.
    bool loadTexts(int language);
    // The value of the key, or the key followed by " not found".
    wxString getText(const std::string& key) const;

    // Voice profiles, pictures and online seats.
    void readProfile(const wxString& dir, Profile& profile);
    const Profile& getProfile(int profileNr) const;
    const Profile& getProfileOfPerson(int person) const;
    int getProfileNrOfPerson(int person) const;
    void setProfileNrOfPerson(int person, int profileNr);
    wxString getPlayerName(int seat) const;
    const wxImage& getOwnPicture() const { return mOwnImage; }
    const OnlinePlayer& getOnlinePlayer(int seat) const;
    void clearOnlinePlayers();
    // A non-empty portrait text is decoded with imageFromHex; one that does not decode
    // leaves the seat without portrait.
    void setOnlinePlayer(int seat, const wxString& name, const wxString& key, const std::string& portraitHex);
    // Imports a PNG or JPEG as the own picture (128 x 160, centred); false leaves the old one.
    bool setOwnImage(const wxString& path);
    // "humanface.png" becomes the own picture again.
    void resetOwnImage();
    // A random noise sample whose name begins with the prefix (any case), "audio/noises/<name>".
    bool pickNoise(const wxString& prefix, wxString& path) const;

    // Folders and resources.
    std::vector<wxString> mArguments;
    wxString mResourceDir;
    wxString mZipUrl;
    wxString mUserDataDir;
    wxString mGamePaths[numGameTypes];
    wxString mNoiseDir;
    std::vector<wxString> mNoises;
    wxString mErrorText;
    float contentScale = 1.0f;

    // Voice profiles and pictures.
    std::vector<Profile> mProfiles;
    wxString mOwnImagePath;
    wxImage mOwnImage;
    wxImage mComputerPortrait;
    OnlinePlayer mOnlinePlayers[4];

    // Settings, with the defaults a missing key gives.
    int mWindowLeft = 10;
    int mWindowTop = 20;
    int mWindowWidth = 800;
    int mWindowHeight = 650;
    int mGameWindowLeft = 10;
    int mGameWindowTop = 20;
    int mGameWindowWidth = 400;
    int mGameWindowHeight = 300;
    int mRatingWindowLeft = 10;
    int mRatingWindowTop = 10;
    int mCardType = 0;
    int mLanguage = 0;
    int mPersonProfileNr[numPersons] = {0, 1, 2, 3, 4, 5};
    bool mPlayPerson[numPersons] = {true, true, true, true, true, true};
    bool mPlayAudio = true;
    bool mPlayNoises = true;
    int mRenderMode = 0;
    bool mHandCurved = true;
    bool mShadows = true;
    bool mDarkenIllegalCards = true;
    bool mShowCarpet = false;
    int mAutoClickDelay = 0;
    int mBubbleDuration = 1;
    int mAnimationSpeed = 5;
    RuleSettings mRules;
    StrikeSettings mStrikes;
    Conventions mConventions;
    UserIdentity mIdentity;
    // Per game type, newest first, in the stored form (negative values one lower, -1/-1 empty).
    RatingPair mRatings[numGameTypes][numRatingEntries];

    // Key to value, keys compared exactly; UTF-8.
    std::map<std::string, std::string> mTexts;

    // The pass over every stored key that loadSettings and saveSettings share.
    class SettingsTransfer;

private:
    mutable std::set<std::string> mIssuedSaveNames;
    JassResources();
    void transferSettings(SettingsTransfer& io);
    void checkSettings();
    void findVoicesInArchive();
    void findVoicesInFolder();
    void addProfiles(const std::vector<wxString>& folders);
    bool makeGameFolders();
    // Own picture, computer portrait and the name on the picture.
    void setupPictures();
    void drawUserNameOnPicture();
    // Writes through a temporary file that is renamed; false keeps the old file.
    bool saveOwnImage(const wxImage& image) const;
};

// A picture as the bytes of a PNG in upper-case hexadecimal; no picture gives the empty text.
std::string imageToHex(const wxImage& image);
// Reads what imageToHex writes: hex digits of a PNG of at most 512 x 512 in at most 256 KiB of
// text. Anything else gives false and no picture.
bool imageFromHex(const std::string& text, wxImage& image);
