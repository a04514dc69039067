#pragma once

#include "Conventions.h"
#include "Game.h"

#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TextFileReader;
class TextFileWriter;

// Game types as the saved-game files know them; 5 is no game.
namespace savedgame {
constexpr int typeSchieber = 0;
constexpr int typeDifferenzler = 1;
constexpr int typeCoiffeur = 2;
constexpr int typeMolotow = 3;
constexpr int typeNone = 5;
// Longest comment text in bytes; the reader keeps as much.
constexpr std::size_t maxCommentBytes = 1023;
} // namespace savedgame

// A comment on a trick of a game; -1, -1 in a fresh record.
struct Comment {
    int roundNr = -1;
    int trickNr = -1;
    std::string text; // UTF-8
};

// The comments of one game, in the order they were added. A position has at
// most one comment when set here; a list read from a file may hold several,
// and then the first counts.
class CommentList {
public:
    // The first comment at the position gets the text, else one is appended.
    void set(int roundNr, int trickNr, const std::string& text);
    // False (out unchanged) when the position has no comment.
    bool get(int roundNr, int trickNr, std::string& out) const;
    void clear() { items.clear(); }
    const std::vector<Comment>& all() const { return items; }

    // The "Comments {" block at indent tabs.
    void write(TextFileWriter& writer, int indent) const;
    // After the block name: "{", "Comment" blocks (other tokens passed over), "}".
    bool read(TextFileReader& reader);
    // After "Comment": appends a comment, which stays with what was read when
    // the block ends early.
    bool readComment(TextFileReader& reader);

private:
    std::vector<Comment> items;
};

// Cuts a UTF-8 text to at most max bytes without splitting a character.
std::string cutUtf8(const std::string& text, std::size_t max);

// Everything a saved-game file holds.
struct SavedGameData {
    int startSeed = 0;
    int currentSeed = 0;
    int firstPlayer = 0;
    int strikes[2] = {0, 0};
    Conventions conventions;
    int gameType = savedgame::typeNone;
    std::unique_ptr<Game> game; // the record as displayed; required to write
    CommentList comments;
};

// Writes the whole file onto an open writer.
void writeSavedGame(TextFileWriter& writer, const SavedGameData& data);
// Writes the file at path through a temporary file in its folder that is
// flushed to disk and renamed over it; on failure the old file stays and
// error holds the reason.
bool saveGameFile(const std::string& path, const SavedGameData& data, std::string& error);
// Reads a whole file; false with the reason in error. Fails without a game
// block, on a block that does not read, a first player outside 0..3, negative
// strikes or Sidi rules.
bool readSavedGame(TextFileReader& reader, SavedGameData& data, std::string& error);
bool loadGameFile(const std::string& path, SavedGameData& data, std::string& error);
// The game type of a file without loading it; typeNone for anything else.
int peekSavedGameType(const std::string& path);

// Replaces target by what fill writes into the temporary path given to it
// (same folder), flushed to disk before the rename. False with the reason
// when fill or any step fails; the target is then unchanged.
bool writeFileAtomic(const std::string& target,
                     const std::function<bool(const std::string& tempPath, std::string& error)>& fill,
                     std::string& error);
// Replaces target by the bytes, atomically as above.
bool writeBytesAtomic(const std::string& target, const std::string& bytes, std::string& error);
// Copies source byte for byte over target, atomically as above.
bool copyFileAtomic(const std::string& source, const std::string& target, std::string& error);

// A saved-game name in folder from the local time: "%i-%02i-%02i--%02i-%02i-%02i.jss"
// (month 1..12). When that name is on disk or in issued, "-2", "-3", ... go before
// ".jss". The name returned is added to issued.
std::string uniqueSaveFileName(const std::string& folder, const std::tm& local,
                               std::set<std::string>& issued);

// "comments.txt" of a saved-game folder: file name -> comment, as text (UTF-8).
namespace browsercomments {
// Lines end at LF, CR LF or CR; a UTF-8 byte-order mark is dropped; each line
// splits at its first ':' and both parts are trimmed; lines without ':' are
// ignored; the first line of a name counts. A UTF-16 or UTF-32 byte-order mark
// selects that encoding.
void parse(const std::string& bytes, std::vector<std::pair<std::string, std::string>>& out);
// One "name:comment\n" line per entry with a comment; line breaks and control
// characters in a comment become blanks.
std::string format(const std::vector<std::pair<std::string, std::string>>& entries);
} // namespace browsercomments

// Reads a whole file; false with the reason when it cannot be read (a missing
// file included: check existence first).
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Tells when the shown record has gained a trick (or a round) since the last
// call: the moments at which a game in play is written to disk.
class ShownTrickWatch {
public:
    // True once per new end position of whole tricks; false for the first look.
    bool advanced(const Game& shown);
    void restart() { last = -1; }

private:
    long last = -1;
};
