#pragma once

struct SchieberMessage;

// The one receiver of game messages: seats, referees, listeners, the advisor's
// table and the online table links. The message may be read only during the
// call. player: a table calling a seat passes that seat, a table calling a
// listener -1, a seat calling its table its own seat (the sender).
class SchieberMessageHandler {
public:
    virtual ~SchieberMessageHandler() = default;
    virtual void handleSchieberMessage(const SchieberMessage* msg, int player) = 0;
};
