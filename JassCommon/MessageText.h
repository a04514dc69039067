#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct SchieberMessage;

// Game messages and chat lines as short texts for online play. Texts carry
// seats in the table's numbering; each side converts with its seat offset
// (0 for the host, the guest's table seat for a guest).

// The longest chat line written or read.
constexpr std::size_t maxChatLineLength = 1031;

// The text of a message of types 1..22 (a message of type 0 has none).
void toText(const SchieberMessage& message, std::string& text, int seatOffset);
// A new message from a text, or none when the text is no valid game message.
std::unique_ptr<SchieberMessage> fromText(const std::string& text, int seatOffset);

// The chat line of a text by a local seat. The text loses its apostrophes and
// is cut at a character boundary to keep the line within maxChatLineLength.
void writeChatMessage(const std::string& chat, int seat, std::string& line, int seatOffset);
// True when the line is a chat line; seat is the author's local seat.
bool readChatMessage(const std::string& line, std::string& chat, int& seat, int seatOffset);

// The table seat of local seat a for a guest at table seat b.
int rotateSeat(int a, int b);
