// The manual page of each text table is a page of the resource folder; names that
// are no plain file name find nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "HelpPage.h"
#include "TextTable.h"

namespace {

// Binary mode keeps line endings as they are in the file. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(Help, EveryLanguageFindsItsPage) {
    const std::filesystem::path texts = std::filesystem::path(JASS_RSRC_DIR) / "texts";
    for (const char* table : {"english.txt", "german.txt"}) {
        std::map<std::string, std::string> t;
        parseTextTable(readFile(texts / table), t);
        // Has to come before the lookups below: `operator[]` would insert an empty value for a
        // missing key, and every address ends with an empty string.
        ASSERT_TRUE(t.count("HELP_FILE")) << table;
        const wxString address = helpPageAddress(JASS_RSRC_DIR, wxString::FromUTF8(t["HELP_FILE"]));
        EXPECT_TRUE(address.StartsWith("file:")) << table << " " << address;
        EXPECT_TRUE(address.EndsWith(wxString::FromUTF8(t["HELP_FILE"]))) << address;
    }
}

// An empty address is the refusal, the same for a name with a path, a leading dot, a space or a
// query as for a page that does not exist.
TEST(Help, OnlyPlainNamesInTheHelpFolder) {
    for (const char* name : {"", "../texts/english.txt", "help/manual.html", ".hidden", "missing.html",
                             "/etc/passwd", "a b.html", "manual.html?x=1"})
        EXPECT_TRUE(helpPageAddress(JASS_RSRC_DIR, name).empty()) << name;
}

} // namespace
