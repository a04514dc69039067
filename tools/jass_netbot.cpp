// A headless participant of online play: hosts a table with computer seats and
// plays it, or joins the first open table with a computer seat.
//
//   jass_netbot [--server NAME] [--port N] [--address A] [--name NAME] [--rounds N] [--poll MS]
//               [--portrait PNG]   (else the computer portrait of the resources beside it)
//               host GAMETYPE [--guests K]     (0 Schieber, 1 Differenzler, 2 Coiffeur, 3 Molotow)
//   jass_netbot ... join
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CommSettings.h"
#include "DiffJasserAdapter.h"
#include "DiffTableManager.h"
#include "JassLocalNetTable.h"
#include "JassRemoteNetTable.h"
#include "MoComputerPlayer.h"
#include "MoTableManager.h"
#include "OnlineLobby.h"
#include "PictureHeader.h"
#include "SchieberJasserAdapter.h"
#include "SchieberTableManager.h"

namespace {

// Answers the lobby's questions itself: every requester gets the first free
// seat; the host starts once `guests` are seated.
class BotUser : public OnlineUser, public SeatTextView {
public:
    // Set after the lobby is built, because the lobby's constructor already needs this user. While
    // it is null, waitChoice answers -1.
    const OnlineLobby* lobby = nullptr;
    int guests = 3;
    std::string text(const std::string& key) override { return key; }
    void notice(const std::string& key, const std::string& arg) override {
        std::fprintf(stderr, "notice: %s %s\n", key.c_str(), arg.c_str());
    }
    bool askIdle(const std::string& name) override {
        std::fprintf(stderr, "%s keeps the table waiting: the computer plays on\n", name.c_str());
        return true;
    }
    std::string askJoinMessage() override { return "a bot asks to join"; }
    // Returns the lowest free seat from 1 to 3, or 0 when none is free. With seats 2 and 3 free
    // the answer is 2. Seat 0 is not looked at, since the host itself plays there.
    int placeRequester(const std::string& name, const std::string&, const std::string&,
                       const bool freeSeats[4], std::string&) override {
        for (int s = 1; s < 4; ++s)
            if (freeSeats[s]) {
                std::fprintf(stderr, "%s takes seat %d\n", name.c_str(), s);
                return s;
            }
        return 0;
    }
    void openWait(const std::string&, const std::string&, const std::string&,
                  const std::string& line3, const std::vector<std::string>& choices) override {
        // waitChoice answers with index 1, which exists only if the open dialog offers at least
        // two choices, so their number is kept here.
        mChoices = choices.size();
        std::fprintf(stderr, "%s\n", line3.c_str());
    }
    void setWaitTexts(const std::string&, const std::string&, const std::string&) override {}
    void appendWaitChat(const std::string& name, const std::string& t) override {
        std::fprintf(stderr, "%s : %s\n", name.c_str(), t.c_str());
    }
    bool nextPendingChat(std::string&) override { return false; }
    // Polled answer of the wait dialog: -1 means nothing chosen yet. It adds up the remote flags
    // of seats 1 to 3 from the lobby itself, so it needs no bookkeeping in placeRequester. With
    // guests = 2, one remote seat gives -1 and two give 1. A joining bot gets -1 because its lobby
    // is not creating.
    int waitChoice() override {
        if (!lobby || !lobby->creating || mChoices < 2) return -1;
        int seated = 0;
        for (int s = 1; s < 4; ++s) seated += lobby->seat(s).remote;
        return seated >= guests ? 1 : -1; // START_GAME
    }
    void closeWait() override {}
    void processEvents() override {}
    void waitRound(int pause_ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    void showPlayerText(int seat, const std::string& t) override {
        std::fprintf(stderr, "seat %d says: %s\n", seat, t.c_str());
    }

private:
    std::size_t mChoices = 0;
};

// Hides the concrete referee and seat types, so that main runs one loop for all game types. The
// virtual destructor is needed because games are deleted through this base.
struct BotGame {
    virtual ~BotGame() = default;
    virtual TableManager& referee() = 0;
    virtual Player& seat(int s) = 0;
    virtual void start() = 0;
};

// Holds referee, seats and rules in one heap object that is not moved after makeGame, so the seat
// pointers given to the referee stay valid for the whole game.
template <class Referee, class Seat, class Rules> struct BotGameOf : BotGame {
    Referee ref;
    Seat seats[4];
    Rules rules;
    TableManager& referee() override { return ref; }
    Player& seat(int s) override { return seats[s]; }
    void start() override { ref.startGame(rules, 0); }
};

// Types 1 and 3 have their own branches; any other number gets the Schieber referee, with type 2
// switching its rules to Coiffeur. A guest calls this too, with the type of the table it joined,
// but uses just seat 0 of the result.
std::unique_ptr<BotGame> makeGame(int gameType, int rounds) {
    if (gameType == 1) {
        auto g = std::make_unique<BotGameOf<DiffTableManager, DiffJasserAdapter, diffRules>>();
        g->rules.init();
        g->rules.numRounds = rounds;
        g->rules.validateAndNormalise();
        return g;
    }
    if (gameType == 3) {
        auto g = std::make_unique<BotGameOf<MoTableManager, MoComputerPlayer, MoRules>>();
        g->rules.init();
        g->rules.numRounds = rounds;
        return g;
    }
    auto g = std::make_unique<BotGameOf<SchieberTableManager, SchieberJasserAdapter, jsRules>>();
    if (gameType == 2) g->rules.initCoiffeur8();
    // Without a points target the length of the game rests on numRounds. Both are set before
    // validateAndNormalise, so that it sees the final values.
    g->rules.winPoints = 0;
    g->rules.numRounds = rounds;
    g->rules.validateAndNormalise();
    return g;
}

// A small grey PNG: the server takes no request without a portrait.
const char* const botPortrait =
    "89504E470D0A1A0A0000000D49484452000000040000000408020000002693092900000006624B474400FF"
    "00FF00FFA0BDA7930000000C4944415408996360201D000000340001234383750000000049454E44AE4260"
    "82";

// The portrait as the protocol carries it, read from a PNG file; empty when
// the file is missing or no portrait.
std::string portraitFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Hex text takes two characters a byte, so the byte limit is half of the text limit. Testing
    // it first avoids encoding an oversized file.
    if (raw.size() > maxPortraitHexLength / 2) return {};
    std::string text;
    encodeHex(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size(), text);
    // The text is decoded again just for the verdict; the decoded bytes are dropped. A file that
    // is no acceptable portrait gives an empty result, and main then falls back to botPortrait.
    std::vector<std::uint8_t> check;
    return decodePortraitHex(text, check) ? text : std::string();
}

// Resolves the path from the running executable, not from the working directory, so the bot finds
// its resources wherever it is started. It relies on the Linux /proc link; if that cannot be read
// the result is empty.
std::string besideTheProgram(const char* relative) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (exe.parent_path() / relative).string();
}

int usage() {
    std::fprintf(stderr, "usage: jass_netbot [--server NAME] [--port N] [--address A] [--name NAME] "
                         "[--rounds N] [--poll MS] [--portrait PNG] host GAMETYPE [--guests K] | join\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string server = "127.0.0.1";
    std::string address;
    std::string name = "Bot";
    int port = 8765;
    int rounds = 2;
    int poll = 200;
    std::string portraitFile = besideTheProgram("rsrc/2d/computerPortrait.png");
    int gameType = -1;
    int guests = 1;
    bool hosting = false;
    bool joining = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option without its value fails this test in its branch and so ends in usage() like an
        // unknown word.
        const bool more = i + 1 < argc;
        if (a == "--server" && more) server = argv[++i];
        else if (a == "--port" && more) port = std::atoi(argv[++i]);
        else if (a == "--address" && more) address = argv[++i];
        else if (a == "--name" && more) name = argv[++i];
        else if (a == "--rounds" && more) rounds = std::atoi(argv[++i]);
        else if (a == "--poll" && more) poll = std::atoi(argv[++i]);
        else if (a == "--portrait" && more) portraitFile = argv[++i];
        else if (a == "--guests" && more) guests = std::atoi(argv[++i]);
        else if (a == "host" && more) { hosting = true; gameType = std::atoi(argv[++i]); }
        else if (a == "join") joining = true;
        else return usage();
    }
    // The first comparison rejects both "host" and "join" given together and neither of them
    // given. A port that is no number reads as 0 through atoi and is caught here as well.
    if (hosting == joining || (hosting && (gameType < 0 || gameType > 3)) || port <= 0 ||
        rounds < 1 || rounds > 50 || guests < 1 || guests > 3 || poll < 1 || poll > 10000)
        return usage();

    CommSettings settings(server, port, 10, 60, poll, address);
    BotUser user;
    user.guests = guests;
    LobbySetup setup;
    // The mask clears the top bit, so the cast to int cannot give a negative id: 0xFFFFFFFF
    // becomes 2147483647.
    setup.user = {name, "netbot-" + name, static_cast<int>(std::random_device()() & 0x7FFFFFFF)};
    std::string portrait = portraitFromFile(portraitFile);
    if (portrait.empty()) portrait = botPortrait;
    setup.ownPortrait = portrait;
    // Names and portraits for the seats other than the bot's own, which is seat 0.
    for (int s = 1; s < 4; ++s) {
        setup.personName[s] = "Computer " + std::to_string(s);
        setup.personPortrait[s] = portrait;
    }
    setup.rulesText = [](int t) { return "netbot table, game type " + std::to_string(t); };
    OnlineLobby lobby(settings, user, setup);
    user.lobby = &lobby;
    lobby.queryInterval_ms = 1001;

    bool seated = false;
    if (hosting) {
        seated = lobby.createTable(gameType);
    } else {
        // One try a second, up to 600 times: about ten minutes plus the time the requests take.
        // The list is fetched anew before each try, since tables come and go.
        for (int attempt = 0; attempt < 600 && !seated; ++attempt) {
            lobby.refreshTables();
            // Rows 0 to 3 are not tried. With six rows the bot asks for rows 4 and 5, and the
            // first success ends both loops. The cast keeps the comparison signed, so a short list
            // just skips the loop.
            for (int r = 4; r < static_cast<int>(lobby.rows().size()) && !seated; ++r)
                seated = lobby.joinTable(r);
            if (!seated) std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    if (!seated) {
        std::fprintf(stderr, "no table\n");
        return 1;
    }
    // The type comes from the lobby and not from the command line, because a guest learns it only
    // from the table it joined.
    std::unique_ptr<BotGame> game = makeGame(lobby.gameType, rounds);
    if (hosting) {
        JassLocalNetTable link(game->referee(), lobby.tableNr, user, user,
                               LinkSetup::fromSettings(settings));
        // Seat 0 is the host's own. A remote seat goes to the link along with the local player of
        // that number; the others are tied to the referee in both directions: it gets the player,
        // and the player gets its table and seat number.
        for (int s = 0; s < 4; ++s) {
            if (s > 0 && lobby.seat(s).remote) {
                link.addRemoteSeat(s, game->seat(s), lobby.seat(s).name);
            } else {
                game->referee().setPlayer(s, &game->seat(s), true);
                game->seat(s).setTable(&game->referee(), s);
            }
        }
        game->start();
        // Network messages are taken in first, then idle seats are replaced, then the referee
        // moves on, so it works with the latest state. The short sleep keeps the loop from using a
        // full processor core.
        while (!game->referee().isFinished()) {
            link.exchangeMessages();
            const int idle = link.checkTimeouts();
            // A negative index means that nobody is overdue. BotUser agrees at once, so a silent
            // guest is replaced without a further question.
            if (idle >= 0 && user.askIdle(link.seatName(idle))) link.replaceByComputer(idle);
            game->referee().processMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Let the last lines reach the guests.
        for (int i = 0; i < 300; ++i) {
            // 300 passes of 10 ms keep the link running for about three seconds after the end.
            link.exchangeMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::fprintf(stderr, "game over\n");
        return 0;
    }
    // As a guest the bot plays with one local player. The local referee is not started; the link
    // takes its place as the player's table.
    Player& own = game->seat(0);
    JassRemoteNetTable link(own, lobby.tableNr, lobby.mySeat, user, user,
                            LinkSetup::fromSettings(settings));
    // The player sits at seat 0 of the link, while its place at the host's table went into the
    // link as lobby.mySeat.
    own.setTable(&link, 0);
    // The loop ends with the deletion of the table and not with the end of a game, so the guest
    // stays while the host keeps the table.
    while (!link.tableDeleted()) {
        link.exchangeMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fprintf(stderr, "the table is gone\n");
    return 0;
}
