/*
 * Checks the adapter that passes the table views' sound calls on to a sound player, and the shared
 * instance through which the views reach it. Each call is made once through the adapter and once
 * directly on a second, identically built player, and the paths recorded by the two queues must
 * match. A second test swaps the shared instance in and out and restores the silent default at the
 * end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SoundDoubles.h"
#include "SoundPlayer.h"
#include "SoundPlayerSound.h"
#include "jsSuit.h"

namespace {

// One sound player with its recording queue and a random source that always draws 0.
struct RecordedPlayer {
    FakeSoundContext context;
    // Not owned: the queue belongs to player after the move, so this pointer is valid only as long
    // as player lives.
    RecordingQueue* queue = nullptr;
    std::unique_ptr<SoundPlayer> player;

    RecordedPlayer() {
        auto recording = std::make_unique<RecordingQueue>();
        // The raw pointer has to be taken before the move below empties the unique_ptr.
        queue = recording.get();
        context.random = [] { return 0; };
        player = std::make_unique<SoundPlayer>(context, std::move(recording), [] { return 0; });
    }
};

// Every call of the table views reaches the sound player as the same call.
TEST(TableSoundOverSoundPlayer, ForwardsEveryCall) {
    jsSuits weis;
    weis.suits[weis.numSuits++] = jsSuit{8, 4, jsNoRank};
    SuitRules rules;
    rules.init(true);
    struct Case {
        const char* name;
        std::function<void(TableSound&)> viaTable;
        std::function<void(SoundPlayer&)> direct;
    };
    // Both lambdas of a case must pass the same arguments, or the comparison means nothing. The
    // Weis case captures weis and rules by reference, so they must outlive the loop.
    const Case cases[] = {
        {"effect", [](TableSound& s) { s.playEffect("CARD", false); }, [](SoundPlayer& p) { p.playEffect("CARD", false); }},
        {"trump", [](TableSound& s) { s.announceTrump(1, 2); }, [](SoundPlayer& p) { p.announceTrump(1, 2); }},
        {"shift", [](TableSound& s) { s.announceShift(3); }, [](SoundPlayer& p) { p.announceShift(3); }},
        {"call", [](TableSound& s) { s.announceCall(2, 50); }, [](SoundPlayer& p) { p.announceCall(2, 50); }},
        {"weis", [&](TableSound& s) { s.announceWeis(1, weis, rules, 0); },
         [&](SoundPlayer& p) { p.announceWeis(1, weis, rules, 0); }},
        {"diff call", [](TableSound& s) { s.announceDiffCall(2, 42); }, [](SoundPlayer& p) { p.announceDiffCall(2, 42); }},
        {"new game", [](TableSound& s) { s.announceNewGame(1); }, [](SoundPlayer& p) { p.announceNewGame(1); }},
        {"referee trump", [](TableSound& s) { s.announceRefereeTrump(4); }, [](SoundPlayer& p) { p.announceRefereeTrump(4); }},
        {"match", [](TableSound& s) { s.announceMatch(0, true); }, [](SoundPlayer& p) { p.announceMatch(0, true); }},
        {"mountain prize", [](TableSound& s) { s.announceMountainPrize(1); },
         [](SoundPlayer& p) { p.announceMountainPrize(1); }},
        {"win", [](TableSound& s) { s.announceWin(1); }, [](SoundPlayer& p) { p.announceWin(1); }},
        {"position", [](TableSound& s) { s.announcePosition(2); }, [](SoundPlayer& p) { p.announcePosition(2); }},
        {"trainer trump", [](TableSound& s) { s.trainerTrump(5); }, [](SoundPlayer& p) { p.trainerTrump(5); }},
        {"trainer shift", [](TableSound& s) { s.trainerShift(); }, [](SoundPlayer& p) { p.trainerShift(); }},
        {"trainer card", [](TableSound& s) { s.trainerCard(17, 1); }, [](SoundPlayer& p) { p.trainerCard(17, 1); }},
        {"trainer diff call", [](TableSound& s) { s.trainerDiffCall(77); }, [](SoundPlayer& p) { p.trainerDiffCall(77); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh players for each case keep earlier paths out of the comparison and start both
        // sides from the same state; the fixed random draw keeps their choices equal.
        RecordedPlayer viaTable;
        RecordedPlayer direct;
        SoundPlayerSound sound(*viaTable.player);
        c.viaTable(sound);
        c.direct(*direct.player);
        // Without this check, a call that queues nothing on either side would pass as a match.
        EXPECT_FALSE(direct.queue->paths.empty());
        EXPECT_EQ(viaTable.queue->paths, direct.queue->paths);
    }
}

TEST(TableSound, SilentUntilOneIsInstalled) {
    RecordedPlayer recorded;
    SoundPlayerSound sound(*recorded.player);
    // Taken before anything is installed, so the end of the test can verify that this same object
    // comes back.
    TableSound& silent = TableSound::getInstance();
    silent.playEffect("CARD", false);
    silent.announceWin(0);
    TableSound::setInstance(&sound);
    EXPECT_EQ(&TableSound::getInstance(), &sound);
    TableSound::getInstance().announceWin(0);
    // Exactly one path: the win announced after the install. The two calls on the silent instance
    // left nothing in the queue.
    EXPECT_EQ(recorded.queue->paths.size(), 1u);
    // The instance is shared across tests and sound is a local, so leaving it installed would
    // leave a dangling pointer behind.
    TableSound::setInstance(nullptr);
    EXPECT_EQ(&TableSound::getInstance(), &silent);
}

}  // namespace
