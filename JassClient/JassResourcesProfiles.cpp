// Profile lookups, seat names and the online seats of JassResources (the profiles and
// pictures themselves: JassResourcesPictures.cpp).
#include "JassResources.h"

#include "JassAssert.h"

const Profile& JassResources::getProfile(int profileNr) const {
    JASS_ASSERT(0 <= profileNr && profileNr < (int)mProfiles.size());
    return mProfiles[profileNr];
}

const Profile& JassResources::getProfileOfPerson(int person) const { return getProfile(getProfileNrOfPerson(person)); }

// Only the person is checked here; whether the number names a loaded profile is asserted in
// getProfile.
int JassResources::getProfileNrOfPerson(int person) const {
    JASS_ASSERT(0 <= person && person < numPersons);
    return mPersonProfileNr[person];
}

void JassResources::setProfileNrOfPerson(int person, int profileNr) {
    JASS_ASSERT(0 <= person && person < numPersons);
    mPersonProfileNr[person] = profileNr;
}

// Seat 0 is the user. Another seat shows its online name only when it has both name and portrait;
// otherwise the seat number serves as person number and the voice profile gives the nickname.
wxString JassResources::getPlayerName(int seat) const {
    JASS_ASSERT(0 <= seat && seat < 4);
    if (seat == 0) return mIdentity.displayName;
    const OnlinePlayer& online = mOnlinePlayers[seat];
    if (!online.name.empty() && online.portrait.IsOk()) return online.name;
    return getProfileOfPerson(seat).nickname;
}

const OnlinePlayer& JassResources::getOnlinePlayer(int seat) const {
    JASS_ASSERT(0 <= seat && seat < 4);
    return mOnlinePlayers[seat];
}

// Afterwards getPlayerName gives profile nicknames for seats 1 to 3 again.
void JassResources::clearOnlinePlayers() {
    for (OnlinePlayer& p : mOnlinePlayers) p = OnlinePlayer();
}
