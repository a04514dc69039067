#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The text files of the resource tree (text tables, "profile.txt", "redir.txt").

// The text as UTF-8. A byte-order mark selects UTF-8, UTF-16 or UTF-32 in its byte order;
// without one the bytes are UTF-8 when valid, else ISO-8859-1. Broken sequences become U+FFFD.
std::string decodeText(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);
// Lines ending at LF, CR LF or CR; a last line without an end counts.
std::vector<std::string> splitLines(std::string_view text);
std::string trimmed(std::string_view text);
// "key = value" lines: "//" at the very start is a comment, lines without "=" are ignored, key
// and value are trimmed, the first definition of a key wins.
void parseTextTable(std::string_view bytes, std::map<std::string, std::string>& table);
