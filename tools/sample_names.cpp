// Writes every voice sample name, one a line, for the voice generator: to the
// file given (left untouched when it already holds the list) or to stdout.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "SoundWords.h"

int main(int argc, char** argv) {
    std::ostringstream list;
    for (const std::string& name : soundwords::allVoiceSampleNames()) list << name << '\n';
    if (argc < 2) {
        std::fputs(list.str().c_str(), stdout);
        return 0;
    }
    std::ifstream old(argv[1], std::ios::binary);
    const std::string current((std::istreambuf_iterator<char>(old)), {});
    if (old && current == list.str()) return 0;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << list.str();
    return out ? 0 : 1;
}
