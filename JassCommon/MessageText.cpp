/*
 * Turns game messages and chat lines into one-line text and back, shifting seat numbers between
 * local and table numbering by an offset. toText picks the fields by message type and appends them
 * through a TextWriter. fromText goes the other way: it reads the type word, has newMessage build
 * the matching object, lets readFields fill it and then expects the closing brace. The reader asks
 * for keys in a fixed order, so a change to the fields on one side needs the same change on the
 * other. Text that fails a check yields a null pointer, or false for chat.
 */
#include "MessageText.h"

#include <climits>

#include "JassAssert.h"
#include "NumberText.h"
#include "SchieberMessage.h"
#include "TextTokenizer.h"
#include "DiffMessage.h"
#include "MoMessage.h"

namespace {

// Indexed by message type, so the order must follow the type constants. toText looks a word up by
// index and fromText searches for it. A missing entry at the end would leave a null pointer that
// the search then compares with.
constexpr const char* typeWords[schieberMessageTypeMax + 1] = {
    "",
    "notifyNewGame",
    "notifyNewRound",
    "notifyDeal",
    "requestTrump",
    "notifyTrump",
    "notifyShift",
    "requestCard",
    "notifyCard",
    "requestSuits",
    "notifySuitValue",
    "notifySuits",
    "notifyEndTrick",
    "notifyEndRound",
    "notifyWin",
    "notifyEndGame",
    "notifyDiffNewGame",
    "notifyDiffDeal",
    "requestCall",
    "notifyCall",
    "notifyDiffEndRound",
    "notifyMoNewGame",
    "notifyMoEndRound",
};

// Bounds the entries of the diff list on reading, in both directions.
constexpr int maxDiffPenalty = 1000;
// The highest value accepted in a notifySuitValue text: the maximum number of suits, each at its
// maximum value.
constexpr int maxAnnouncedSuitValue = jsMaxSuits * jsRules::maxSuitValue;

// Inside this namespace it hides the int64_t version of JassTypes.h; in the functions below the
// namespace it wins for int arguments as the exact match.
bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// Local seats and teams to the table's numbering and back; none stays none.
int seatOut(int seat, int offset) {
    // Local seat 3 with offset 2 becomes table seat 5 % 4 = 1.
    return jsIsPlayer(seat) ? (seat + offset) % 4 : seat;
}
int seatIn(int seat, int offset) {
    // Undoes seatOut: table seat 1 with offset 2 gives (1 - 2 + 4) % 4 = 3. Adding 4 keeps the
    // left side of % from going negative. There is no check for none, so callers must pass a seat
    // from 0 to 3.
    return (seat - offset + 4) % 4;
}
int teamOut(int team, int offset) {
    // Teams alternate round the table, so an odd offset swaps them and an even one leaves them as
    // they are.
    return inRange(team, 0, 1) ? (team + offset) % 2 : team;
}
int teamIn(int team, int offset) {
    return team == jsNoTeam ? team : (team - offset + 2) % 2;
}

// ---- writing ------------------------------------------------------------------

class TextWriter {
public:
    // Holds a reference and appends in place, so the string must outlive the writer. Clearing it
    // first drops whatever the caller had in it.
    explicit TextWriter(std::string& text) : mText(text) { mText.clear(); }

    TextWriter& raw(const char* s) {
        mText += s;
        return *this;
    }
    TextWriter& number(int n) {
        mText += intText(n);
        return *this;
    }
    // The key brings its own leading punctuation, such as ", player" or "rules:{winPoints"; a
    // brace opened this way has to be closed by a later raw call.
    TextWriter& field(const char* key, int n) { return raw(key).raw(":").number(n); }
    TextWriter& list(const int* values, int n, const char* separator = ",") {
        raw("[");
        for (int i = 0; i < n; i++) {
            if (i) raw(separator);
            number(values[i]);
        }
        return raw("]");
    }
    TextWriter& suitRules(const SuitRules& r) {
        // The order of these three entries is the order in which MessageReader::suitRules asks for
        // them.
        field("suitRules:{valueOfSuitStoeck", r.valueOfSuitStoeck);
        raw(",valueOfSuitRow:").list(r.valueOfSuitRow, 10);
        return raw(",valueOfSuitEquals:").list(r.valueOfSuitEquals, 9).raw("}");
    }
    TextWriter& rules(const jsRules& r) {
        field("rules:{winPoints", r.winPoints).field(",numRounds", r.numRounds);
        raw(",trumpFactor:").list(r.trumpFactor, jsNumTrumpKinds);
        // Flags travel as 0 or 1. The suit rules are nested inside the rules braces, between
        // velmora and lastTrickBonus, and are read back at that same place.
        field(",velmora", r.velmora ? 1 : 0).raw(",").suitRules(r);
        field(",lastTrickBonus", r.lastTrickBonus).field(",matchBonus", r.matchBonus);
        field(",skipLastRound", r.skipLastRound ? 1 : 0).field(",gameType", r.gameType);
        return raw("}");
    }
    TextWriter& rules(const diffRules& r) {
        field("rules:{numPlayers", r.numPlayers);
        raw(",prevPlayer:")
            .list(r.prev, jsNumPlayers)
            .raw(",nextPlayer:")
            .list(r.next, jsNumPlayers);
        field(",bonus", r.bonus).field(",bonusNullTrick", r.bonusNullTrick);
        field(",openCalls", r.openCalls ? 1 : 0).field(",callBonus", r.callBonus ? 1 : 0);
        return field(",numRounds", r.numRounds).raw("}");
    }
    TextWriter& rules(const MoRules& r) {
        return field("rules:{numRounds", r.numRounds).raw(",").suitRules(r).raw("}");
    }
    // The cards the hand holds, in slot order.
    TextWriter& hand(const jsHand& h) {
        // Empty slots are skipped, so slot positions do not travel: cards in slots 0, 4 and 11 are
        // read back into slots 0, 1 and 2. At most nine cards are written, the number the reading
        // side accepts.
        int cards[jsHandSlots];
        int n = 0;
        for (int c : h.cards)
            if (c != jsNoCard && n < jsNumHandCards) cards[n++] = c;
        return raw("hand:{cards:").list(cards, n).raw("}");
    }
    TextWriter& suits(const jsSuits& s) {
        // A count outside the array's range is written as zero suits, which keeps the loop from
        // reading past the array.
        const int n = inRange(s.numSuits, 0, jsMaxSuits) ? s.numSuits : 0;
        field("suits:{numSuits", n).raw(",suits:[");
        for (int i = 0; i < n; i++) {
            if (i) raw(",");
            field("{from", s.suits[i].from).field(",length", s.suits[i].length);
            field(",fourOf", s.suits[i].fourOf).raw("}");
        }
        return raw("]}");
    }

private:
    std::string& mText;
};

// ---- reading ------------------------------------------------------------------

// Every number must be one and in range: a damaged text gives no message.
class MessageReader : public TokenReader {
public:
    // The apostrophe is the quote character that writeChatMessage puts round the chat text.
    explicit MessageReader(const std::string& text) : TokenReader(text, '\'') {}

    bool number(int& value, int low, int high) {
        bool isNumber = false;
        int n = 0;
        // value is set after all the checks have passed, so a failed read leaves the caller's
        // variable as it was.
        if (!TokenReader::number(n, isNumber) || !isNumber || !inRange(n, low, high)) return false;
        value = n;
        return true;
    }
    bool number(int& value) { return number(value, INT_MIN, INT_MAX); }
    // Both bounds are inclusive. The key has to be the next one in the text; fields are not
    // searched for.
    bool field(const char* name, int& value, int low = INT_MIN, int high = INT_MAX) {
        return key(name) && number(value, low, high);
    }
    bool flag(const char* name, bool& value) {
        int n = 0;
        if (!field(name, n)) return false;
        // Any nonzero number counts as true, although the writer puts 1.
        value = n != 0;
        return true;
    }
    bool seat(const char* name, int& value, int offset) {
        int n = 0;
        // The range is checked on the table number, before the shift, because seatIn relies on a
        // seat from 0 to 3.
        if (!field(name, n, jsMinPlayer, jsMaxPlayer)) return false;
        value = seatIn(n, offset);
        return true;
    }
    // Up to capacity numbers; count is how many came.
    bool list(const char* name, int* values, int capacity, int& count, int low = INT_MIN,
              int high = INT_MAX) {
        // Reads until the closing bracket. Fewer numbers than capacity are accepted and reported
        // in count; one more than capacity fails the list. On failure, values may already hold the
        // numbers read so far.
        if (!key(name) || !punct('[')) return false;
        count = 0;
        for (;;) {
            TextToken t;
            if (!token(t)) return false;
            // Tested before the capacity check, so that a list with exactly capacity numbers can
            // still close.
            if (t.isPunct(']')) return true;
            if (t.isAnyPunct() || count == capacity) return false;
            bool overflow = false;
            int n = 0;
            if (!scanInt(t.text.c_str(), n, overflow) || overflow || !inRange(n, low, high))
                return false;
            values[count++] = n;
        }
    }
    // For callers that don't need the count. A short list leaves the remaining values untouched,
    // so they must be set beforehand, as the rules readers do with init.
    bool list(const char* name, int* values, int capacity, int low = INT_MIN, int high = INT_MAX) {
        int count = 0;
        return list(name, values, capacity, count, low, high);
    }
    bool suitRules(SuitRules& r) {
        return key("suitRules") && punct('{') && field("valueOfSuitStoeck", r.valueOfSuitStoeck) &&
               list("valueOfSuitRow", r.valueOfSuitRow, 10) &&
               list("valueOfSuitEquals", r.valueOfSuitEquals, 9) && punct('}');
    }
    bool rules(jsRules& r) {
        // Sets starting values first, since a trumpFactor or suit list may come shorter than its
        // array.
        r.init();
        if (!key("rules") || !punct('{') || !field("winPoints", r.winPoints) ||
            !field("numRounds", r.numRounds) ||
            !list("trumpFactor", r.trumpFactor, jsNumTrumpKinds) || !flag("velmora", r.velmora) ||
            !suitRules(r) || !field("lastTrickBonus", r.lastTrickBonus) ||
            !field("matchBonus", r.matchBonus) || !flag("skipLastRound", r.skipLastRound) ||
            !field("gameType", r.gameType) || !punct('}'))
            return false;
        // Sidi is not played online.
        return !r.isSidi() && r.validateAndNormalise();
    }
    bool rules(diffRules& r) {
        r.init(jsNumPlayers);
        // The && chain stops at the first mismatch, so validateAndNormalise runs on a completely
        // read set of rules.
        return key("rules") && punct('{') && field("numPlayers", r.numPlayers) &&
               list("prevPlayer", r.prev, jsNumPlayers) &&
               list("nextPlayer", r.next, jsNumPlayers) && field("bonus", r.bonus) &&
               field("bonusNullTrick", r.bonusNullTrick) && flag("openCalls", r.openCalls) &&
               flag("callBonus", r.callBonus) && field("numRounds", r.numRounds) && punct('}') &&
               r.validateAndNormalise();
    }
    bool rules(MoRules& r) {
        r.init();
        return key("rules") && punct('{') && field("numRounds", r.numRounds) && suitRules(r) &&
               punct('}') && r.validate();
    }
    bool hand(jsHand& h) {
        h.clear();
        int count = 0;
        // The numbers go straight into the slots from the first one on. The range admits jsNoCard
        // as well as real cards.
        if (!key("hand") || !punct('{') ||
            !list("cards", h.cards, jsNumHandCards, count, jsNoCard, jsMaxCard) || !punct('}'))
            return false;
        // Refuses a card that occurs twice: [5,5] fails, while repeated jsNoCard entries pass. The
        // range check of the list and the skip below keep the index within 0 to 35.
        bool seen[jsNumCards] = {};
        for (int i = 0; i < count; i++) {
            const int c = h.cards[i];
            if (c == jsNoCard) continue;
            if (seen[c]) return false;
            seen[c] = true;
        }
        return true;
    }
    bool suits(jsSuits& s) {
        s.clear();
        int n = 0;
        // The key "suits" is asked for twice because the writer uses it for the outer braces and
        // again for the array inside.
        if (!key("suits") || !punct('{') || !field("numSuits", n, 0, jsMaxSuits) || !key("suits") ||
            !punct('['))
            return false;
        // The announced count decides how many entries are read. A further entry fails at the
        // closing bracket, a missing one at its opening brace. Each suit must pass isValidSuit
        // before it is added.
        for (int i = 0; i < n; i++) {
            jsSuit suit;
            if (!punct('{') || !field("from", suit.from) || !field("length", suit.length) ||
                !field("fourOf", suit.fourOf) || !punct('}') || !isValidSuit(suit))
                return false;
            s.add(suit);
        }
        return punct(']') && punct('}');
    }

    // Leaves the reader just behind the type word, at the first field. Game messages and chat
    // lines share this start.
    bool header(std::string& type) { return punct('{') && key("type") && word(type); }
};

bool readFields(MessageReader& r, SchieberMessage& message, int offset) {
    // The casts rely on message.type naming the object's real class. The closing brace of the
    // message is left for fromText to read.
    switch (message.type) {
    case notifyNewGame: {
        auto& m = static_cast<SchieberMessageNotifyNewGame&>(message);
        return r.seat("firstPlayer", m.firstPlayer, offset) && r.rules(m.rules);
    }
    case notifyDeal: {
        auto& m = static_cast<SchieberMessageNotifyDeal&>(message);
        return r.seat("player", m.player, offset) && r.hand(m.hand);
    }
    case notifyTrump: {
        auto& m = static_cast<SchieberMessageNotifyTrump&>(message);
        m.points = 0; // Sidi bids do not travel
        return r.seat("player", m.player, offset) &&
               r.field("trump", m.trump, jsNoTrump, jsMaxTrumpPlus) &&
               r.field("variant", m.variant, -1, jsMaxTrumpPlus);
    }
    case notifyShift:
        return r.seat("player", static_cast<SchieberMessageNotifyShift&>(message).player, offset);
    case notifyCard: {
        auto& m = static_cast<SchieberMessageNotifyCard&>(message);
        return r.seat("player", m.player, offset) && r.field("card", m.card, jsMinCard, jsMaxCard);
    }
    case notifySuitValue: {
        auto& m = static_cast<SchieberMessageNotifySuitValue&>(message);
        return r.seat("player", m.player, offset) &&
               r.field("value", m.value, 0, maxAnnouncedSuitValue);
    }
    case notifySuits: {
        auto& m = static_cast<SchieberMessageNotifySuits&>(message);
        return r.seat("player", m.player, offset) && r.suits(m.suits);
    }
    case notifyEndRound: {
        auto& m = static_cast<SchieberMessageNotifyEndRound&>(message);
        if (!r.field("matchTeam", m.matchTeam, jsNoTeam, jsMaxTeam)) return false;
        m.matchTeam = teamIn(m.matchTeam, offset);
        return true;
    }
    case notifyWin: {
        auto& m = static_cast<SchieberMessageNotifyWin&>(message);
        if (!r.field("team", m.team, jsMinTeam, jsMaxTeam)) return false;
        m.team = teamIn(m.team, offset);
        return true;
    }
    case notifyDiffNewGame: {
        auto& m = static_cast<SchieberMessageNotifyDiffNewGame&>(message);
        return r.seat("firstPlayer", m.firstPlayer, offset) && r.rules(m.rules);
    }
    case notifyDiffDeal: {
        auto& m = static_cast<SchieberMessageNotifyDiffDeal&>(message);
        return r.seat("player", m.player, offset) && r.hand(m.hand) &&
               r.field("trump", m.trump, jsMinColor, jsMaxColor);
    }
    case notifyCall: {
        auto& m = static_cast<SchieberMessageNotifyCall&>(message);
        // A call may lie between 0 and 157, the points of a whole round.
        return r.seat("player", m.player, offset) && r.field("call", m.call, 0, jsPointsPerRound);
    }
    case notifyDiffEndRound: {
        auto& m = static_cast<SchieberMessageNotifyDiffEndRound&>(message);
        // Read into local arrays first, because the text is in table order. The zeros stand in for
        // entries that a short list leaves out.
        int call[jsNumPlayers] = {0, 0, 0, 0};
        int diff[jsNumPlayers] = {0, 0, 0, 0};
        // Unlike in notifyCall, -1 is accepted here as a call.
        if (!r.list("call", call, jsNumPlayers, -1, jsPointsPerRound) ||
            !r.list("diff", diff, jsNumPlayers, -maxDiffPenalty, maxDiffPenalty))
            return false;
        // Local seat l sits at table seat l + offset: with offset 1, local seat 3 takes entry 0.
        // This reverses the loop in toText.
        for (int l = 0; l < jsNumPlayers; l++) {
            m.call[l] = call[(l + offset) % 4];
            m.diff[l] = diff[(l + offset) % 4];
        }
        return true;
    }
    case notifyMoNewGame: {
        auto& m = static_cast<SchieberMessageNotifyMoNewGame&>(message);
        return r.seat("firstPlayer", m.firstPlayer, offset) && r.rules(m.rules);
    }
    default:
        return true; // no fields
    }
}

// The caller owns the object. Null is the answer for a number without a message class, which is
// how fromText recognises an unknown type word. A new message type needs a case here, a word in
// typeWords and, if it has fields, cases in readFields and toText.
std::unique_ptr<SchieberMessage> newMessage(int type) {
    switch (type) {
    case notifyNewGame:
        return std::make_unique<SchieberMessageNotifyNewGame>();
    case notifyNewRound:
        return std::make_unique<SchieberMessageNotifyNewRound>();
    case notifyDeal:
        return std::make_unique<SchieberMessageNotifyDeal>();
    case requestTrump:
        return std::make_unique<SchieberMessageRequestTrump>();
    case notifyTrump:
        return std::make_unique<SchieberMessageNotifyTrump>();
    case notifyShift:
        return std::make_unique<SchieberMessageNotifyShift>();
    case requestCard:
        return std::make_unique<SchieberMessageRequestCard>();
    case notifyCard:
        return std::make_unique<SchieberMessageNotifyCard>();
    case requestSuits:
        return std::make_unique<SchieberMessageRequestSuits>();
    case notifySuitValue:
        return std::make_unique<SchieberMessageNotifySuitValue>();
    case notifySuits:
        return std::make_unique<SchieberMessageNotifySuits>();
    case notifyEndTrick:
        return std::make_unique<SchieberMessageNotifyEndTrick>();
    case notifyEndRound:
        return std::make_unique<SchieberMessageNotifyEndRound>();
    case notifyWin:
        return std::make_unique<SchieberMessageNotifyWin>();
    case notifyEndGame:
        return std::make_unique<SchieberMessageNotifyEndGame>();
    case notifyDiffNewGame:
        return std::make_unique<SchieberMessageNotifyDiffNewGame>();
    case notifyDiffDeal:
        return std::make_unique<SchieberMessageNotifyDiffDeal>();
    case requestCall:
        return std::make_unique<SchieberMessageRequestCall>();
    case notifyCall:
        return std::make_unique<SchieberMessageNotifyCall>();
    case notifyDiffEndRound:
        return std::make_unique<SchieberMessageNotifyDiffEndRound>();
    case notifyMoNewGame:
        return std::make_unique<SchieberMessageNotifyMoNewGame>();
    case notifyMoEndRound:
        return std::make_unique<SchieberMessageNotifyMoEndRound>();
    default:
        return nullptr;
    }
}

// The longest prefix of s within n bytes that does not split a UTF-8 character.
std::size_t utf8Prefix(const std::string& s, std::size_t n) {
    // Returning here also keeps s[n] inside the string. Bytes of the form 10xxxxxx continue a
    // character, so the loop steps back until n is at the start of one. For the bytes 61 C3 A9 and
    // n = 2, s[2] is a continuation byte, n drops to 1 and the first byte is kept.
    if (n >= s.size()) return s.size();
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

} // namespace

int rotateSeat(int a, int b) {
    JASS_ASSERT(jsIsPlayer(a) && jsIsPlayer(b));
    // Seats 3 and 2 give 1. Unlike seatOut, this takes no "none" value; both arguments must be
    // real seats.
    return (a + b) % 4;
}

void toText(const SchieberMessage& message, std::string& text, int offset) {
    JASS_ASSERT(jsIsPlayer(offset));
    TextWriter w(text);
    const int type = message.type;
    // Guards the index into typeWords. A type out of range ends with an empty text.
    if (!inRange(type, schieberMessageTypeMin, schieberMessageTypeMax)) {
        text.clear();
        return;
    }
    w.raw("{ type:").raw(typeWords[type]);
    switch (message.type) {
    case notifyNewGame: {
        const auto& m = as<SchieberMessageNotifyNewGame>(message);
        w.field(", firstPlayer", seatOut(m.firstPlayer, offset)).raw(", ").rules(m.rules);
        break;
    }
    case notifyDeal: {
        const auto& m = as<SchieberMessageNotifyDeal>(message);
        w.field(", player", seatOut(m.player, offset)).raw(", ").hand(m.hand);
        break;
    }
    case notifyTrump: {
        const auto& m = as<SchieberMessageNotifyTrump>(message);
        w.field(", player", seatOut(m.player, offset)).field(", trump", m.trump);
        w.field(", variant", m.variant);
        break;
    }
    case notifyShift:
        w.field(", player", seatOut(as<SchieberMessageNotifyShift>(message).player, offset));
        break;
    case notifyCard: {
        const auto& m = as<SchieberMessageNotifyCard>(message);
        w.field(", player", seatOut(m.player, offset)).field(", card", m.card);
        break;
    }
    case notifySuitValue: {
        const auto& m = as<SchieberMessageNotifySuitValue>(message);
        w.field(", player", seatOut(m.player, offset)).field(", value", m.value);
        break;
    }
    case notifySuits: {
        const auto& m = as<SchieberMessageNotifySuits>(message);
        w.field(", player", seatOut(m.player, offset)).raw(", ").suits(m.suits);
        break;
    }
    case notifyEndRound:
        w.field(", matchTeam",
                teamOut(as<SchieberMessageNotifyEndRound>(message).matchTeam, offset));
        break;
    case notifyWin:
        w.field(", team", teamOut(as<SchieberMessageNotifyWin>(message).team, offset));
        break;
    case notifyDiffNewGame: {
        const auto& m = as<SchieberMessageNotifyDiffNewGame>(message);
        w.field(", firstPlayer", seatOut(m.firstPlayer, offset)).raw(", ").rules(m.rules);
        break;
    }
    case notifyDiffDeal: {
        const auto& m = as<SchieberMessageNotifyDiffDeal>(message);
        w.field(", player", seatOut(m.player, offset)).raw(", ").hand(m.hand);
        w.field(", trump", m.trump);
        break;
    }
    case notifyCall: {
        const auto& m = as<SchieberMessageNotifyCall>(message);
        w.field(", player", seatOut(m.player, offset)).field(", call", m.call);
        break;
    }
    case notifyDiffEndRound: {
        const auto& m = as<SchieberMessageNotifyDiffEndRound>(message);
        // By table seat: table seat t is local seat t - offset.
        int call[jsNumPlayers];
        int diff[jsNumPlayers];
        for (int t = 0; t < jsNumPlayers; t++) {
            call[t] = m.call[(t - offset + 4) % 4];
            diff[t] = m.diff[(t - offset + 4) % 4];
        }
        // The two lists use different separators; the list loop of MessageReader names none.
        w.raw(", call:")
            .list(call, jsNumPlayers, ", ")
            .raw(", diff:")
            .list(diff, jsNumPlayers, " ");
        break;
    }
    case notifyMoNewGame: {
        const auto& m = as<SchieberMessageNotifyMoNewGame>(message);
        w.field(", firstPlayer", seatOut(m.firstPlayer, offset)).raw(", ").rules(m.rules);
        break;
    }
    default:
        // Types without fields consist of the type word alone, as in "{ type:requestCard }".
        break;
    }
    w.raw(" }");
}

std::unique_ptr<SchieberMessage> fromText(const std::string& text, int offset) {
    JASS_ASSERT(jsIsPlayer(offset));
    MessageReader r(text);
    std::string word;
    if (!r.header(word)) return nullptr;
    // An unknown word leaves type one past the maximum, where newMessage returns null. The bound
    // is tested before the index, so typeWords is not read beyond its end.
    int type = schieberMessageTypeMin;
    while (type <= schieberMessageTypeMax && word != typeWords[type]) ++type;
    std::unique_ptr<SchieberMessage> message = newMessage(type);
    // The null test must come first, since readFields gets the dereferenced pointer. A message
    // that fails halfway is destroyed with its partly filled fields.
    if (!message || !readFields(r, *message, offset) || !r.punct('}')) return nullptr;
    return message;
}

void writeChatMessage(const std::string& chat, int seat, std::string& line, int offset) {
    JASS_ASSERT(jsIsPlayer(seat) && jsIsPlayer(offset));
    // Apostrophes are dropped from the chat text, because one inside it would end the quoted part
    // early on reading.
    std::string kept;
    for (char c : chat)
        if (c != '\'') kept += c;
    // Built before the text is cut, since its length counts towards the limit.
    const std::string tail = "', playerNr:" + intText(seatOut(seat, offset)) + " }";
    const std::string head = "{ type:chat, text:'";
    // The frame takes 34 bytes, 19 for the head and 15 for the tail with a one-digit seat; the
    // chat text gets the rest of maxChatLineLength. The subtraction is unsigned, so the limit must
    // not be smaller than the frame. Cutting through utf8Prefix keeps a multi-byte character from
    // being split.
    kept.resize(utf8Prefix(kept, maxChatLineLength - head.size() - tail.size()));
    line = head + kept + tail;
}

bool readChatMessage(const std::string& line, std::string& chat, int& seat, int offset) {
    JASS_ASSERT(jsIsPlayer(offset));
    // The same limit the writer keeps to, checked before any parsing.
    if (line.size() > maxChatLineLength) return false;
    MessageReader r(line);
    std::string type;
    std::string text;
    int author = 0;
    if (!r.header(type) || type != "chat" || !r.key("text") || !r.word(text) ||
        !r.field("playerNr", author, jsMinPlayer, jsMaxPlayer) || !r.punct('}'))
        return false;
    // The outputs are set once the whole line has been accepted, so chat and seat keep their old
    // values on failure.
    chat = std::move(text);
    // The author's number is a table seat: 1 with offset 3 becomes local seat (1 - 3 + 4) % 4 = 2.
    seat = seatIn(author, offset);
    return true;
}
