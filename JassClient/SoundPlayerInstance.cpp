// The program's sound player: settings and profiles from JassResources, the system's sink.
#include "JassAssert.h"
#include "JassResources.h"
#include "SoundPlayer.h"

namespace {

// Reads the resources anew on each call and keeps no copy, so a changed setting counts from the
// next announcement on.
class ResourcesSoundContext : public SoundContext {
public:
    explicit ResourcesSoundContext(JassResources& resources) : mResources(resources) {}

    bool playAudio() const override { return mResources.mPlayAudio; }
    bool playNoises() const override { return mResources.mPlayNoises; }
    bool playPerson(int person) const override {
        // The person indexes mPlayPerson directly, so it must lie in 0..numPersons - 1.
        JASS_ASSERT(0 <= person && person < numPersons);
        return mResources.mPlayPerson[person];
    }
    int cardType() const override { return mResources.mCardType; }
    std::string voiceFolderOfPerson(int person) const override {
        return mResources.getProfileOfPerson(person).dir.utf8_string();
    }
    std::string voiceFolderOfProfile(int profileNr) const override {
        return mResources.getProfile(profileNr).dir.utf8_string();
    }
    bool pickNoise(const std::string& prefix, std::string& path) override {
        wxString chosen;
        const bool found = mResources.pickNoise(wxString::FromUTF8(prefix), chosen);
        // The path is overwritten whatever the result, so callers must go by the return value.
        path = chosen.utf8_string();
        return found;
    }

private:
    JassResources& mResources;
};

}  // namespace

// Both objects are built on the first call and never deleted, so no destructor ends the playback
// thread at exit; shutdown() does that. The context comes first because the player keeps a
// reference to it.
SoundPlayer& SoundPlayer::getInstance() {
    static ResourcesSoundContext* context = new ResourcesSoundContext(JassResources::getInstance());
    static SoundPlayer* player = new SoundPlayer(
        *context,
        std::make_unique<PlayThread>(JassResources::getInstance().mResourceDir.utf8_string(), makeSystemSoundSink()));
    return *player;
}
