/*
 * Builds ready-made NetMessage values, so that a test names just the fields it cares about. Each
 * builder fills a fresh message through one of its setters, and some then set further fields by
 * hand, which has to come after the setter. The results are plain values: withChat takes one and
 * returns it extended, and lines() makes the lists that the two polls carry. Portraits come from
 * portraitHex, which yields a header without image data.
 */
#pragma once

// Requests and portraits for the game server's tests.

#include "NetMessage.h"

#include <cstdint>
#include <string>

namespace server_requests {

// Upper-case hexadecimal text of a PNG header of the given size.
inline std::string portraitHex(std::uint32_t width = 64, std::uint32_t height = 64) {
    // The length is passed along with these bytes and with the five below, because a zero byte
    // would otherwise end the string early.
    const unsigned char fixed[16] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    std::string bytes(reinterpret_cast<const char*>(fixed), 16);
    // Each number goes in with its highest byte first: 300 becomes 00 00 01 2C.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    bytes += std::string("\x08\x06\x00\x00\x00", 5);
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Read as unsigned, so that a byte from 0x80 up shifts to an index of 8 to 15 and not to a
    // negative one. The 29 bytes give 58 digits.
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The key follows from the name, so two calls with the same name give the same key, and the
// instance alone can tell them apart.
inline NetUser user(const std::string& name, int instance = 7) { return {name, "key-of-" + name, instance}; }

inline NetMessage createTable(int gameType = 0, const NetUser& host = user("Hans")) {
    NetMessage m;
    m.setCreateTable(gameType, host, portraitHex(), "Schieber to 1000");
    return m;
}

inline NetMessage askToJoin(int table, const NetUser& who, const std::string& portrait = portraitHex()) {
    NetMessage m;
    m.setTableStateRequest(table, who, portrait, "may I join?");
    return m;
}

inline NetMessage addRequester(int table, int seat, int newState = tableStateOpen) {
    NetMessage m;
    m.setAddRequester(table, seat, newState);
    return m;
}

// The seat and the first expected chat number are written straight into the message, as the setter
// takes just the table.
inline NetMessage tableInfo(int table, int seat = 0, int firstExpectedChat = 0) {
    NetMessage m;
    m.setGetTableInfo(table);
    m.playerNr = seat;
    m.firstExpectedMessageNr = firstExpectedChat;
    return m;
}

// The line is signed with the seat already in the message, so set that first:
// withChat(tableInfo(3, 2), "hi") speaks for seat 2. The message is taken by value and the
// caller's own stays as it was.
inline NetMessage withChat(NetMessage m, const std::string& text) {
    m.chatMessages.push_back({m.playerNr, text});
    return m;
}

inline NetMessage portrait(int table, int seat) {
    NetMessage m;
    m.setGetPortrait(table, seat);
    return m;
}

// A refusal is sent as the table state open together with a reason.
inline NetMessage reject(int table, const std::string& reason = "sorry") {
    NetMessage m;
    m.setTableStateOpen(table, reason);
    return m;
}

inline NetMessage complete(int table) {
    NetMessage m;
    m.setTableStateComplete(table, "");
    return m;
}

inline NetMessage playerInfo(int table, int seat, const std::string& name) {
    NetMessage m;
    m.setPlayerInfo(table, seat, name, portraitHex(32, 32));
    return m;
}

inline NetMessage deleteTable(int table) {
    NetMessage m;
    m.setDeleteTable(table);
    return m;
}

inline NetMessage deletePlayer(int table, int seat) {
    NetMessage m;
    m.setDeletePlayer(table, seat);
    return m;
}

inline NetMessage openTables(int listState) {
    NetMessage m;
    m.setGetOpenTables(listState);
    return m;
}

// An empty list of texts still carries its first number.
inline MessageList lines(int first, std::initializer_list<const char*> texts) {
    MessageList list;
    list.firstMessageNr = first;
    for (const char* t : texts) list.messages.push_back(t);
    return list;
}

// The host's poll: lines for seat `seat`, and the four first expected numbers.
inline NetMessage hostPoll(int table, int seat, const MessageList& out, int e1 = -1, int e2 = -1, int e3 = -1) {
    NetMessage m;
    m.setExchangeTableMessages(table);
    // Every seat's list starts at number 0; the one for the chosen seat is then replaced whole,
    // including its first number.
    for (int s = 0; s < 4; ++s) m.playerMessages[s].firstMessageNr = 0;
    // A negative seat sends no lines at all; otherwise it must be 0 to 3.
    if (seat >= 0) m.playerMessages[seat] = out;
    // Entry 0 has no parameter and keeps the value the message already holds.
    m.firstExpectedPlayerMessageNrs[1] = e1;
    m.firstExpectedPlayerMessageNrs[2] = e2;
    m.firstExpectedPlayerMessageNrs[3] = e3;
    return m;
}

// Unlike the host's poll, this carries a single list and a single expected number, both for the
// guest's own seat.
inline NetMessage guestPoll(int table, int seat, const MessageList& out, int firstExpected = -1) {
    NetMessage m;
    m.setExchangePlayerMessages(table, seat);
    m.messages = out;
    m.firstExpectedMessageNr = firstExpected;
    return m;
}

} // namespace server_requests
