/*
 * Turns one game into a text record and back, and holds the file helpers this needs. Saving goes
 * from SavedGameData through writeSavedGame into a temporary file, which writeFileAtomic syncs and
 * renames over the target; the byte writer and the copy share that step. Loading runs token by
 * token through readSavedGame, which picks the record class by the name of the block and checks
 * ranges once everything is read. The last part converts a plain list of names and comments from
 * and to text.
 */
#include "SavedGame.h"

#include "MoGame.h"
#include "TextFileReader.h"
#include "TextFileWriter.h"
#include "diffGame.h"
#include "jsGame.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace savedgame;

// ---- comments of a game -------------------------------------------------

void CommentList::set(int roundNr, int trickNr, const std::string& text) {
    // Cut on entry, so the list already holds the text that write will put out.
    const std::string cut = cutUtf8(text, maxCommentBytes);
    for (Comment& c : items)
        if (c.roundNr == roundNr && c.trickNr == trickNr) {
            c.text = cut;
            return;
        }
    items.push_back({roundNr, trickNr, cut});
}

bool CommentList::get(int roundNr, int trickNr, std::string& out) const {
    // Searched in list order like in set, so with several comments at one position the one
    // returned is also the one set would change.
    for (const Comment& c : items)
        if (c.roundNr == roundNr && c.trickNr == trickNr) {
            out = c.text;
            return true;
        }
    return false;
}

void CommentList::write(TextFileWriter& writer, int indent) const {
    writer.writeTabs(indent);
    writer.writeText("Comments {");
    writer.newLine();
    for (const Comment& c : items) {
        writer.writeTabs(indent + 1);
        writer.writeText("Comment {");
        writer.newLine();
        writer.writeIntEntry("roundNr", c.roundNr, indent + 2);
        writer.writeIntEntry("trickNr", c.trickNr, indent + 2);
        writer.writeStringEntry("text", cutUtf8(c.text, maxCommentBytes).c_str(), indent + 2);
        writer.endBlock(indent + 1);
    }
    writer.endBlock(indent);
}

bool CommentList::read(TextFileReader& reader) {
    if (!reader.expectToken("{")) return false;
    char token[TextFileReader::TOKEN_SIZE];
    for (;;) {
        reader.readToken(token);
        // The input ended before the closing brace: the list counts as unreadable, and the loop
        // has a way out of a file that was cut off.
        if (!token[0] && reader.eof()) return false;
        if (TextFileReader::tokenIs(token, "}")) return true;
        if (TextFileReader::tokenIs(token, "Comment") && !readComment(reader)) return false;
    }
}

bool CommentList::readComment(TextFileReader& reader) {
    // Appended before any field is read, so a field missing from the block keeps its default: -1
    // for a number, empty for the text.
    items.push_back({});
    if (!reader.expectToken("{")) return false;
    char token[TextFileReader::TOKEN_SIZE];
    for (;;) {
        reader.readToken(token);
        if (!token[0] && reader.eof()) return false;
        if (TextFileReader::tokenIs(token, "}")) return true;
        Comment& c = items.back();
        if (TextFileReader::tokenIs(token, "roundNr")) {
            if (!reader.readInt(c.roundNr)) return false;
        } else if (TextFileReader::tokenIs(token, "trickNr")) {
            if (!reader.readInt(c.trickNr)) return false;
        } else if (TextFileReader::tokenIs(token, "text")) {
            // One byte more than the longest comment, for the terminating zero.
            char text[maxCommentBytes + 1];
            reader.readString(text, sizeof text);
            c.text = cutUtf8(text, maxCommentBytes);
        }
    }
}

std::string cutUtf8(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    // text[end] is the first byte to be dropped. With max 4 and "abc" followed by the bytes C3 A4,
    // text[4] is the continuation byte A4, so end moves back to 3 and "abc" is left. If text[end]
    // starts a character, nothing moves.
    std::size_t end = max;
    // Back over continuation bytes to the start of the character that is cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool ShownTrickWatch::advanced(const Game& shown) {
    const int rounds = shown.getNumRounds();
    // Rounds and whole tricks in one number: 3 rounds and 10 cards give 3 * 16 + 2 = 50, the 11th
    // card changes nothing and the 12th gives 51. The factor 16 keeps rounds apart as long as a
    // round has fewer than 16 tricks.
    const long now = rounds == 0 ? 0 : long(rounds) * 16 + shown.getNumCardsPlayed() / 4;
    // A negative last marks the first look after construction or restart: the position is stored
    // but not reported.
    const bool first = last < 0;
    // Any difference counts, so a record that went back to an earlier trick reports a change too.
    const bool changed = now != last;
    last = now;
    return changed && !first;
}

// ---- the file ------------------------------------------------------------

void writeSavedGame(TextFileWriter& writer, const SavedGameData& data) {
    // gameType is not written as a field: reading derives it from the name of the game block and,
    // for Schieber, from the rules inside.
    writer.writeText("Jass {");
    writer.newLine();
    writer.writeIntEntry("startSeed", data.startSeed, 1);
    writer.writeIntEntry("currentSeed", data.currentSeed, 1);
    writer.writeIntEntry("firstPlayer", data.firstPlayer, 1);
    writer.writeIntEntry("strikesTeam0", data.strikes[0], 1);
    writer.writeIntEntry("strikesTeam1", data.strikes[1], 1);
    data.conventions.write(writer, 1);
    writer.newLine();
    if (data.game) data.game->write(writer, 1);
    writer.newLine();
    data.comments.write(writer, 1);
    writer.writeText("}");
    writer.newLine();
}

bool saveGameFile(const std::string& path, const SavedGameData& data, std::string& error) {
    // Refused before any file is touched, because readSavedGame does not accept a file without a
    // game block.
    if (!data.game) {
        error = "no game record";
        return false;
    }
    return writeFileAtomic(
        path,
        [&](const std::string& temp, std::string& why) {
            TextFileWriter writer;
            if (!writer.open(temp.c_str())) {
                why = std::strerror(errno);
                return false;
            }
            writeSavedGame(writer, data);
            // The writer must be closed before writeFileAtomic syncs and renames the file. A
            // failed close counts as a failed save, so the temporary file is removed and the old
            // one stays.
            if (!writer.close()) {
                why = "write error";
                return false;
            }
            return true;
        },
        error);
}

namespace {

// Returns false in every case, so a caller can set the reason and leave in one statement. "bad
// strikes" with the reader text "no number\n" becomes "bad strikes: no number".
bool fail(TextFileReader& reader, std::string& error, const char* what) {
    error = what;
    if (reader.getErrorText()[0]) {
        error += ": ";
        error += reader.getErrorText();
    }
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return false;
}

// Passes over a block that opened with "{": to its matching "}" or the end.
void skipBlock(TextFileReader& reader) {
    char token[TextFileReader::TOKEN_SIZE];
    // The caller has already consumed the opening brace. The tokens "a { b } }" take the depth
    // from 1 to 2, back to 1 and then to 0.
    int depth = 1;
    while (depth > 0) {
        reader.readToken(token);
        // No error is raised here; the caller's own loop deals with the end of the file.
        if (!token[0] && reader.eof()) return;
        if (std::strcmp(token, "{") == 0) ++depth;
        if (std::strcmp(token, "}") == 0) --depth;
    }
}

// The Schieber record of a file: any rules but Sidi, which no seat can bid.
bool readSchieberGame(TextFileReader& reader, std::unique_ptr<Game>& game, int& type) {
    auto record = std::make_unique<jsGame>();
    // The rules are known only after the whole block is read, so the Sidi test has to come second.
    // On failure game and type keep their old values.
    if (!record->read(reader) || record->rules.isSidi()) return false;
    type = record->rules.isCoiffeur() ? typeCoiffeur : typeSchieber;
    game = std::move(record);
    return true;
}

} // namespace

bool readSavedGame(TextFileReader& reader, SavedGameData& data, std::string& error) {
    // Starts from defaults, so nothing of an earlier load survives and a number missing from the
    // file stays 0.
    data = SavedGameData();
    if (!reader.expectToken("Jass") || !reader.expectToken("{"))
        return fail(reader, error, "not a saved game");
    char token[TextFileReader::TOKEN_SIZE];
    for (;;) {
        reader.readToken(token);
        // The end of the file is taken like the closing brace: what was read still counts if it
        // passes the checks below.
        if (!token[0] && reader.eof()) break;
        if (std::strcmp(token, "}") == 0) break;
        if (TextFileReader::tokenIs(token, "startSeed")) {
            if (!reader.readInt(data.startSeed)) return fail(reader, error, "bad startSeed");
        } else if (TextFileReader::tokenIs(token, "currentSeed")) {
            if (!reader.readInt(data.currentSeed)) return fail(reader, error, "bad currentSeed");
        } else if (TextFileReader::tokenIs(token, "firstPlayer")) {
            if (!reader.readInt(data.firstPlayer)) return fail(reader, error, "bad firstPlayer");
        } else if (TextFileReader::tokenIs(token, "strikesTeam0")) {
            if (!reader.readInt(data.strikes[0])) return fail(reader, error, "bad strikes");
        } else if (TextFileReader::tokenIs(token, "strikesTeam1")) {
            if (!reader.readInt(data.strikes[1])) return fail(reader, error, "bad strikes");
        } else if (TextFileReader::tokenIs(token, "Comments")) {
            if (!data.comments.read(reader)) return fail(reader, error, "bad comments");
        } else if (TextFileReader::tokenIs(token, "Conventions")) {
            if (!data.conventions.read(reader)) return fail(reader, error, "bad conventions");
        } else if (TextFileReader::tokenIs(token, "SchieberGame")) {
            if (!readSchieberGame(reader, data.game, data.gameType))
                return fail(reader, error, "bad SchieberGame block");
        } else if (TextFileReader::tokenIs(token, "DiffGame")) {
            auto record = std::make_unique<diffGame>();
            if (!record->read(reader)) return fail(reader, error, "bad DiffGame block");
            // The record and its type are set together and only after a successful read. If a file
            // has several game blocks, the last one counts.
            data.game = std::move(record);
            data.gameType = typeDifferenzler;
        } else if (TextFileReader::tokenIs(token, "MolotowGame")) {
            auto record = std::make_unique<MoGame>();
            if (!record->read(reader)) return fail(reader, error, "bad MolotowGame block");
            data.game = std::move(record);
            data.gameType = typeMolotow;
        } else if (std::strcmp(token, "{") == 0) {
            // An unknown block: its closing brace does not end the file's block.
            skipBlock(reader);
        }
    }
    // Checked after the loop, because the entries may come in any order.
    if (!data.game) {
        error = "no game block";
        return false;
    }
    if (data.firstPlayer < 0 || data.firstPlayer > 3) {
        error = "first player out of range";
        return false;
    }
    if (data.strikes[0] < 0 || data.strikes[1] < 0) {
        error = "negative strikes";
        return false;
    }
    return true;
}

bool loadGameFile(const std::string& path, SavedGameData& data, std::string& error) {
    TextFileReader reader;
    if (!reader.open(path.c_str())) {
        // data is left as it was here, while a failed read below resets it to defaults.
        error = std::strerror(errno);
        return false;
    }
    const bool ok = readSavedGame(reader, data, error);
    reader.close();
    // A failed read may have filled some of the fields; the caller gets an empty record instead of
    // half a game.
    if (!ok) data = SavedGameData();
    return ok;
}

int peekSavedGameType(const std::string& path) {
    TextFileReader reader;
    if (!reader.open(path.c_str())) return typeNone;
    if (!reader.expectToken("Jass")) return typeNone;
    char token[TextFileReader::TOKEN_SIZE];
    for (;;) {
        reader.readToken(token);
        if (!token[0] && reader.eof()) return typeNone;
        // Schieber and Coiffeur share this block name and differ only in their rules, so the block
        // has to be read in full to tell them apart.
        if (TextFileReader::tokenIs(token, "SchieberGame")) {
            std::unique_ptr<Game> game;
            int type = typeNone;
            return readSchieberGame(reader, game, type) ? type : typeNone;
        }
        // The name alone decides here. The block is not read, so a type returned does not promise
        // that loadGameFile will accept the file.
        if (TextFileReader::tokenIs(token, "DiffGame")) return typeDifferenzler;
        if (TextFileReader::tokenIs(token, "MolotowGame")) return typeMolotow;
    }
}

// ---- files ---------------------------------------------------------------

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "a.jss" gives ".", "/a.jss" gives "/" and "x/a.jss" gives "x", so the result can always be
    // opened as a folder name or prefixed to a file.
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Call it right after the failing step, before another call can change errno.
std::string errnoText(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

// Flushes a written file to disk.
bool syncPath(const std::string& path, bool directory) {
    // Reading access is enough, and a directory allows no other. fsync works on the file itself,
    // so it also covers data written through a descriptor that is closed by now.
    const int fd = ::open(path.c_str(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool writeFileAtomic(const std::string& target,
                     const std::function<bool(const std::string&, std::string&)>& fill,
                     std::string& error) {
    const std::string folder = folderOf(target);
    std::string name = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    // In the target's folder, since rename cannot cross file systems. "x/a.jss" gives
    // "x/.a.jss.XXXXXX", and mkstemp replaces the X characters in place, so temp then holds the
    // real name.
    std::string temp = folder + "/." + name + ".XXXXXX";
    // mkstemp grants access to the user alone, hence the change of mode below: with a umask of 022
    // the file gets 0644. The descriptor is closed again because fill opens the file by its name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = errnoText(target.c_str());
        return false;
    }
    // Like a file the program makes: rw for the user and as the umask allows.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    std::string why;
    if (!fill(temp, why)) {
        ::unlink(temp.c_str());
        error = target + ": " + (why.empty() ? std::string("write error") : why);
        return false;
    }
    // Must come before the rename: otherwise a crash could leave the target's name on a file whose
    // contents never reached the disk.
    if (!syncPath(temp, false)) {
        // Taken before unlink, which may set errno itself.
        error = errnoText(target.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename swaps the file in one step, so another program opening the target finds either
    // the old contents or the new, not a mixture.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = errnoText(target.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    // Makes the new directory entry durable. The result is ignored because the target is already
    // replaced, and false would tell the caller that it is unchanged.
    syncPath(folder, true);
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = errnoText(path.c_str());
        return false;
    }
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    // After an error bytes keeps the part read so far.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) error = path + ": read error";
    return ok;
}

bool writeBytesAtomic(const std::string& target, const std::string& bytes, std::string& error) {
    return writeFileAtomic(
        target,
        [&](const std::string& temp, std::string& why) {
            std::FILE* file = std::fopen(temp.c_str(), "wb");
            if (!file) {
                why = std::strerror(errno);
                return false;
            }
            const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            // Closed even when the write fell short, so the handle is not leaked. Buffered bytes
            // may reach the disk only now, so a full disk can show up here first.
            const bool closed = std::fclose(file) == 0;
            if (!written || !closed) why = "write error";
            return written && closed;
        },
        error);
}

bool copyFileAtomic(const std::string& source, const std::string& target, std::string& error) {
    std::string bytes;
    // The source is in memory in full before the target is touched, so a failed read leaves the
    // target alone.
    return readWholeFile(source, bytes, error) && writeBytesAtomic(target, bytes, error);
}

std::string uniqueSaveFileName(const std::string& folder, const std::tm& local,
                               std::set<std::string>& issued) {
    char stem[64];
    // std::tm counts years from 1900 and months from 0: tm_mon 11 is written as 12.
    std::snprintf(stem, sizeof stem, "%i-%02i-%02i--%02i-%02i-%02i", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    for (int n = 1;; ++n) {
        std::string path = folder + "/" + stem;
        if (n > 1) path += "-" + std::to_string(n);
        path += ".jss";
        struct stat st;
        // issued covers names handed out but not yet written to disk. lstat does not follow links,
        // so a link with a missing destination still occupies its name.
        if (issued.count(path) || ::lstat(path.c_str(), &st) == 0) continue;
        issued.insert(path);
        return path;
    }
}

// ---- comments.txt --------------------------------------------------------

namespace browsercomments {

namespace {

// A fixed ASCII set, independent of the locale, so no byte of a multi-byte UTF-8 character is
// taken for a blank.
bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && isBlank(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && isBlank(static_cast<unsigned char>(s[b - 1]))) --b;
    // For a text of blanks only, a has reached b and the result is empty.
    return s.substr(a, b - a);
}

// Picks the length by the size of cp: 0xE4 needs two bytes, 0xC0 | 3 and 0x80 | 0x24, which is C3
// A4. Values from 0x110000 on append nothing.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// UTF-16 or UTF-32 units after a byte-order mark, as UTF-8.
std::string wideToUtf8(const std::string& bytes, std::size_t start, int unit, bool big) {
    std::string out;
    // Assembles one unit from its bytes: 00 E4 in big order and E4 00 in little order both give
    // 0xE4. The caller makes sure that all bytes of the unit exist.
    auto at = [&](std::size_t i) {
        uint32_t v = 0;
        for (int k = 0; k < unit; ++k) {
            const uint32_t b = static_cast<unsigned char>(bytes[i + k]);
            v |= big ? b << (8 * (unit - 1 - k)) : b << (8 * k);
        }
        return v;
    };
    // An incomplete unit at the end of the bytes is dropped.
    for (std::size_t i = start; i + unit <= bytes.size(); i += unit) {
        uint32_t cp = at(i);
        if (unit == 2 && cp >= 0xD800 && cp < 0xDC00 && i + 2 * unit <= bytes.size()) {
            const uint32_t low = at(i + unit);
            if (low >= 0xDC00 && low < 0xE000) {
                // Joins a surrogate pair: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra step of i passes over the second half.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += unit;
            }
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::string asUtf8(const std::string& bytes) {
    auto starts = [&](const char* mark, std::size_t n) {
        // The length is given explicitly because some marks contain zero bytes, which would end a
        // C string.
        return bytes.size() >= n && std::memcmp(bytes.data(), mark, n) == 0;
    };
    if (starts("\xEF\xBB\xBF", 3)) return bytes.substr(3);
    // Tested before the two-byte mark FF FE, which is the beginning of this one; the other way
    // round UTF-32 text would be read as UTF-16.
    if (starts("\xFF\xFE\x00\x00", 4)) return wideToUtf8(bytes, 4, 4, false);
    if (starts("\x00\x00\xFE\xFF", 4)) return wideToUtf8(bytes, 4, 4, true);
    if (starts("\xFF\xFE", 2)) return wideToUtf8(bytes, 2, 2, false);
    if (starts("\xFE\xFF", 2)) return wideToUtf8(bytes, 2, 2, true);
    return bytes;
}

} // namespace

void parse(const std::string& bytes, std::vector<std::pair<std::string, std::string>>& out) {
    out.clear();
    const std::string text = asUtf8(bytes);
    std::set<std::string> seen;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end < text.size() ? end + 1 : end;
        // CR LF is one line end, so the LF after a CR is skipped as well.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = trim(line.substr(0, colon));
        // Names are compared after trimming. A first line with an empty comment also takes the
        // name, so later lines for it are ignored.
        if (!seen.insert(name).second) continue;
        // Only the first colon splits, so a comment may contain more: "a.jss: 3:2" gives "a.jss"
        // and "3:2".
        out.emplace_back(std::move(name), trim(line.substr(colon + 1)));
    }
}

std::string format(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out;
    for (const auto& [name, comment] : entries) {
        // An entry without a comment gets no line, so emptying a comment removes its name from the
        // text.
        if (comment.empty()) continue;
        std::string line = comment;
        // A line break left in a comment would end the line for parse. The cast in the test keeps
        // UTF-8 bytes from 0x80 up intact: as signed chars they would be negative and turn into
        // blanks.
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        out += name + ":" + line + "\n";
    }
    return out;
}

} // namespace browsercomments
