#pragma once

// Participants of online play seated through the lobby's flows on the game
// server: each with its own settings (poll 5 ms, short time-outs) and
// loopback address, a scripted user side and a recording view.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommSettings.h"
#include "OnlineBots.h"
#include "OnlineLobby.h"

struct Participant {
    std::unique_ptr<CommSettings> settings;
    ScriptedUser user;
    RecordingView view;
    std::unique_ptr<OnlineLobby> lobby;
    std::string name;
};

inline std::unique_ptr<Participant> makeParticipant(int port, int k, const std::string& name,
                                                    int playerTimeout_s = 2) {
    auto p = std::make_unique<Participant>();
    p->name = name;
    p->settings = std::make_unique<CommSettings>("127.0.0.1", port, 2, playerTimeout_s, 5,
                                                 "127.0.0." + std::to_string(k));
    LobbySetup setup;
    setup.user = {name, "key-" + name, 1000 + k};
    setup.ownPortrait = testPortrait;
    setup.rulesText = [](int t) { return "rules of " + std::to_string(t); };
    const char* persons[4] = {"", "Anna", "Beat", "Cleo"};
    for (int s = 1; s < 4; ++s) {
        setup.personName[s] = persons[s];
        setup.personPortrait[s] = testPortrait;
    }
    p->lobby = std::make_unique<OnlineLobby>(*p->settings, p->user, std::move(setup));
    p->lobby->queryInterval_ms = 40;
    p->lobby->waitPause_ms = 5;
    return p;
}

// The row of the host's table in a guest's lobby, -1 while not listed.
inline int rowOf(const OnlineLobby& lobby, const std::string& hostName) {
    const auto& rows = lobby.rows();
    for (int r = 4; r < static_cast<int>(rows.size()); ++r)
        if (rows[r].players[0].userName == hostName) return r;
    return -1;
}

// A host and three guests through the lobby: the host places requests on
// seats 3, 1, 2 after rejecting the first one.
struct OnlineTable {
    std::unique_ptr<Participant> host;
    std::unique_ptr<Participant> guests[3];
    bool joined[3] = {false, false, false};
    bool hosted = false;

    std::atomic<int> settled{0}; // guests seated, one after another
    int hostPlayerTimeout_s = 2;

    // Guests ask at once, or one after another (the table keeps one reason
    // for a rejection, which the next request replaces).
    void seat(int port, int gameType, std::vector<int> placements = {0, 3, 1, 2},
              bool oneAfterAnother = false) {
        host = makeParticipant(port, 1, "Host", hostPlayerTimeout_s);
        for (int k = 0; k < 3; ++k)
            guests[k] = makeParticipant(port, k + 2, "Guest" + std::to_string(k + 2));
        host->user.placements.assign(placements.begin(), placements.end());
        host->user.rejectReason = "later please";
        host->user.chatToType = {"hello lobby"};
        std::thread hostThread([&] { hosted = host->lobby->createTable(gameType); });
        std::thread guestThreads[3];
        for (int k = 0; k < 3; ++k) {
            guestThreads[k] = std::thread([this, k, oneAfterAnother] {
                Participant& g = *guests[k];
                bool counted = false;
                g.user.onEvents = [this, &g, &counted] {
                    if (!counted && g.lobby->mySeat >= 0) {
                        counted = true;
                        ++settled;
                    }
                };
                while (oneAfterAnother && settled < k)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!joined[k] && std::chrono::steady_clock::now() < end) {
                    g.lobby->refreshTables();
                    const int row = rowOf(*g.lobby, "Host");
                    if (row >= 0) joined[k] = g.lobby->joinTable(row);
                    if (!joined[k])
                        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 20 * k));
                }
                g.user.onEvents = {};
            });
        }
        hostThread.join();
        for (auto& t : guestThreads) t.join();
    }
};

