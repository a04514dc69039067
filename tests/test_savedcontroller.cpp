// The controller's saved games headless: a seat that plays like autoplay and
// can show an older record than the referee has reached, saved and loaded games
// that play on with the original deals, comments and titles.
#include <gtest/gtest.h>

#include <memory>

#include "CommonGame.h"
#include "DiffJasserAdapter.h"
#include "MoComputerPlayer.h"
#include "SchieberJasserAdapter.h"
#include "BlockText.h"
#include "TempDir.h"
#include "diffGame.h"
#include "jsGame.h"

namespace {

// Autoplay's seat; `shown` stands for a view that is behind the referee.
template <class Computer> class LaggingSeat : public HumanSeat, public Computer {
public:
    Player& seatPlayer() override { return *this; }
    // Follows the live game while shown is empty and switches to the frozen record once one is
    // set. Saving through this seat can thus be tested with a view that lags behind the referee.
    const Game& shownGame() const override {
        if (shown) return *shown;
        return this->getGame();
    }
    void setImmediate(bool) override {}
    void setController(CommonGame*) override {}
    std::string title() const override { return "Runde 1"; }
    // Owned by the seat and null until freeze() fills it.
    std::unique_ptr<Game> shown;
};

// Set by makeSeat and not owned here. The next seat created replaces it, so it has to be used
// before another controller starts or loads a game.
HumanSeat* lastSeat = nullptr;

// Picks the computer player that fits the game type. setShown repeats this choice and must stay in
// step with it.
std::unique_ptr<HumanSeat> makeSeat(int gameType, int*) {
    std::unique_ptr<HumanSeat> seat;
    if (gameType == gtSchieber || gameType == gtCoiffeur)
        seat = std::make_unique<LaggingSeat<SchieberJasserAdapter>>();
    else if (gameType == gtDifferenzler)
        seat = std::make_unique<LaggingSeat<DiffJasserAdapter>>();
    else
        seat = std::make_unique<LaggingSeat<MoComputerPlayer>>();
    lastSeat = seat.get();
    return seat;
}

// Casting to a reference throws std::bad_cast if the seat is of another type, so a mismatch
// between makeSeat and setShown cannot pass silently.
template <class T> void freeze(HumanSeat* seat, std::unique_ptr<Game> record) {
    dynamic_cast<T&>(*seat).shown = std::move(record);
}

void setShown(int gameType, HumanSeat* seat, std::unique_ptr<Game> record) {
    if (gameType == gtSchieber || gameType == gtCoiffeur)
        freeze<LaggingSeat<SchieberJasserAdapter>>(seat, std::move(record));
    else if (gameType == gtDifferenzler)
        freeze<LaggingSeat<DiffJasserAdapter>>(seat, std::move(record));
    else
        freeze<LaggingSeat<MoComputerPlayer>>(seat, std::move(record));
}

// The step limit turns a game that never ends into a failure instead of a hang. ASSERT_TRUE needs
// a void function and leaves only this one when it fails.
void playToEnd(CommonGame& game) {
    for (int steps = 0; !game.mTableManager->isFinished() && steps < 200000; steps++) game.processMessages();
    ASSERT_TRUE(game.mTableManager->isFinished());
}

// One bit per card makes the result independent of the order in the hand, and slots without a card
// are skipped. Cards numbered 5 and 2 give 32 + 4 = 36 either way round.
uint64_t cardSet(const jsHand& hand) {
    uint64_t bits = 0;
    for (int c : hand.cards)
        if (jsIsCard(c)) bits |= uint64_t{1} << c;
    return bits;
}

struct ControllerFixture : ::testing::Test {
    TempDir dir{"savedcontroller"};
    // Shared by the controllers of one test, so two of them never get the same path, even for the
    // same game type.
    int serial = 0;
    // Has to run before a game is started or loaded, because that is when the seat factory is
    // needed.
    void prepare(CommonGame& game) {
        game.setSeatFactory(makeSeat);
        // Captures the fixture, which outlives the controllers because they are locals of the test
        // body.
        game.mMakeSavePath = [this](int t) {
            return dir.str() + "/" + std::to_string(t) + "-" + std::to_string(serial++) + ".jss";
        };
        game.mSchieberRules.winPoints = 2500;
        game.mDiffRules.numRounds = 4;
        game.mMoRules.numRounds = 4;
        game.mCoiffeurRules.initCoiffeur8();
    }
};

struct SeedCase {
    const char* name;
    int gameType;
};

class SeedAtSaving : public ControllerFixture, public ::testing::WithParamInterface<SeedCase> {};

// The referee has dealt the next round while the view still shows the last
// one: the loaded game plays on with the original game's deals.
TEST_P(SeedAtSaving, LoadedGamePlaysOnWithTheOriginalDeals) {
    const int type = GetParam().gameType;
    CommonGame original;
    prepare(original);
    original.startInteractiveGame(type, 4242, 0);
    playToEnd(original);
    // Cloned at once, because the controllers created below replace lastSeat.
    std::unique_ptr<Game> whole = lastSeat->shownGame().clone();
    ASSERT_GT(whole->getNumRounds(), 2);

    CommonGame game;
    prepare(game);
    // Same type and seed as the finished game, so both get the same deals and the first can serve
    // as the reference.
    HumanSeat* seat = game.startInteractiveGame(type, 4242, 0);
    std::unique_ptr<Game> oneRound;
    // The clone is renewed on each step while one round is shown, so oneRound ends as the last
    // state before round 2 appears.
    for (int steps = 0; steps < 200000 && seat->shownGame().getNumRounds() < 2; steps++) {
        if (seat->shownGame().getNumRounds() == 1) oneRound = seat->shownGame().clone();
        game.processMessages();
    }
    ASSERT_TRUE(oneRound);
    ASSERT_EQ(seat->shownGame().getNumRounds(), 2) << "the referee has dealt round 2";
    // From here the seat shows one round while the referee has two, which is the state the save
    // has to cope with.
    setShown(type, seat, std::move(oneRound));
    ASSERT_TRUE(game.saveGame()) << game.mSaveError;
    const std::string savedPath = game.mSavePath;

    CommonGame loaded;
    prepare(loaded);
    HumanSeat* view = loaded.loadGame(savedPath);
    ASSERT_NE(view, nullptr) << loaded.mLoadError;
    EXPECT_NE(loaded.mSavePath, savedPath);
    playToEnd(loaded);
    const Game& after = view->shownGame();
    // Must hold before the loop, which uses the reference's round numbers on the loaded game. The
    // rounds after the first were not in the saved record, so equal hands there mean that the
    // deals were continued correctly.
    ASSERT_EQ(after.getNumRounds(), whole->getNumRounds());
    for (int r = 0; r < whole->getNumRounds(); r++)
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(cardSet(after.getRound(r).getDealtHand(p)), cardSet(whole->getRound(r).getDealtHand(p)))
                << "round " << r << " seat " << p;
}

// The name of each case becomes the suffix of its test name, so it may contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, SeedAtSaving,
                         ::testing::Values(SeedCase{"Schieber", gtSchieber}, SeedCase{"Coiffeur", gtCoiffeur},
                                           SeedCase{"Differenzler", gtDifferenzler},
                                           SeedCase{"Molotow", gtMolotow}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string recordText(const Game& game) {
    return writtenText([&](TextFileWriter& w) { game.write(w, 1); });
}

std::string fileBytes(const std::string& path) {
    std::string bytes, error;
    readWholeFile(path, bytes, error);
    return bytes;
}

TEST_F(ControllerFixture, LoadKeepsRulesCommentsAndTheOpenedFile) {
    CommonGame game;
    prepare(game);
    EXPECT_FALSE(game.saveGame()) << "no game";
    // Starts non-empty to show that gameTitle clears the string when there is no game.
    std::string title = "x";
    game.gameTitle(title);
    EXPECT_EQ(title, "");
    game.mCoiffeurRules.skipLastRound = true;
    game.mStrikes[0] = 4;
    game.startInteractiveGame(gtCoiffeur, 77, 0);
    for (int i = 0; i < 30; i++) game.processMessages();
    game.setComment(0, 0, "erster");
    // A second comment at the same place replaces the first, and only the replacement may turn up
    // after loading.
    game.setComment(0, 0, "ersetzt");
    game.gameTitle(title);
    EXPECT_EQ(title, "Runde 1");
    ASSERT_TRUE(game.saveGame()) << game.mSaveError;
    const std::string first = game.mSavePath;
    EXPECT_EQ(CommonGame::peekGameType(first), gtCoiffeur);
    const std::string firstBytes = fileBytes(first);

    // Another controller with comments of its own game loads it.
    CommonGame other;
    prepare(other);
    other.startInteractiveGame(gtSchieber, 5, 0);
    // Belongs to the game about to be replaced, so loading has to remove it.
    other.setComment(3, 3, "alt");
    // Leaves skipLastRound false, so the true expected after loading can only come from the file.
    other.mCoiffeurRules.initCoiffeur8();
    ASSERT_NE(other.loadGame(first), nullptr) << other.mLoadError;
    std::string text;
    EXPECT_FALSE(other.getComment(3, 3, text));
    ASSERT_TRUE(other.getComment(0, 0, text));
    EXPECT_EQ(text, "ersetzt");
    EXPECT_EQ(other.mGameType, gtCoiffeur);
    EXPECT_TRUE(other.mCoiffeurRules.skipLastRound);
    EXPECT_EQ(other.mStrikes[0], 4);
    // Leaving it writes a second file; the opened one is unchanged.
    ASSERT_TRUE(other.saveGame()) << other.mSaveError;
    EXPECT_NE(other.mSavePath, first);
    EXPECT_EQ(fileBytes(first), firstBytes);
    EXPECT_EQ(CommonGame::peekGameType(other.mSavePath), gtCoiffeur);

    // A file that cannot be read: none, the reason names the file, the game stays.
    const std::string bad = dir.str() + "/bad.jss";
    { std::FILE* f = std::fopen(bad.c_str(), "w"); std::fputs("Jass {\n}\n", f); std::fclose(f); }
    EXPECT_EQ(other.loadGame(bad), nullptr);
    EXPECT_NE(other.mLoadError.find("bad.jss"), std::string::npos);
    EXPECT_NE(other.mLoadError.find("no game block"), std::string::npos);
    EXPECT_EQ(other.mGameType, gtCoiffeur);
    EXPECT_EQ(fileBytes(bad), "Jass {\n}\n");
}

// A failing write keeps the old file and says so.
TEST_F(ControllerFixture, AFailedSaveKeepsTheOldFile) {
    CommonGame game;
    prepare(game);
    game.startInteractiveGame(gtMolotow, 3, 0);
    for (int i = 0; i < 20; i++) game.processMessages();
    ASSERT_TRUE(game.saveGame());
    const std::string before = fileBytes(game.mSavePath);
    const std::string path = game.mSavePath;
    // The folder does not exist, so the file cannot be created there. The earlier save has to keep
    // its bytes, and the error has to name the path.
    game.mSavePath = dir.str() + "/missing/folder.jss";
    EXPECT_FALSE(game.saveGame());
    EXPECT_NE(game.mSaveError.find("missing"), std::string::npos);
    EXPECT_EQ(fileBytes(path), before);
}

} // namespace

namespace {

// Autosave with autoplay: the file holds each trick once it is shown.
TEST_F(ControllerFixture, EveryShownTrickReachesTheFile) {
    CommonGame game;
    prepare(game);
    HumanSeat* seat = game.startInteractiveGame(gtSchieber, 91, 0);
    ShownTrickWatch watch;
    // The first call only records the starting point; later calls return true when a further trick
    // is shown.
    EXPECT_FALSE(watch.advanced(seat->shownGame()));
    int saves = 0;
    for (int steps = 0; steps < 200000 && !game.mTableManager->isFinished(); steps++) {
        game.processMessages();
        if (!watch.advanced(seat->shownGame())) continue;
        ASSERT_TRUE(game.saveGame()) << game.mSaveError;
        ++saves;
        // A fresh record per save, so nothing from an earlier load can make the comparison
        // succeed.
        SavedGameData back;
        std::string error;
        ASSERT_TRUE(loadGameFile(game.mSavePath, back, error)) << error;
        // The record read back writes the same block as the shown one.
        EXPECT_EQ(recordText(*back.game), recordText(seat->shownGame()));
    }
    const Game& whole = seat->shownGame();
    // A round has nine tricks, and one round's worth of saves may be missing: ten rounds need at
    // least 10 * 9 - 9 = 81.
    EXPECT_GE(saves, whole.getNumRounds() * 9 - 9) << "a save per trick";
}

} // namespace
