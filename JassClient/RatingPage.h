#pragma once

#include <string>
#include <vector>

// One page of the rating window as drawing commands, free of the toolkit.
namespace rating {

struct Pair {
    int human;
    int computer;
};

enum class Colour { white, green, red };
enum class Font { header, row };

struct Text {
    std::string text;
    int x;
    int y;
    Colour colour;
    Font font;
};

struct Portrait {
    bool computer;
    int x;
    int y;
    int width;
    int height;
};

// What the page needs of its fonts: the header label's extent and the character heights.
struct Metrics {
    int labelWidth;
    int labelHeight;
    int headerCharHeight;
    int rowCharHeight;
};

struct Page {
    bool drawn = false;
    float mean = 0.0f;
    std::vector<Text> texts;
    std::vector<Portrait> portraits;
    int rows = 0;
};

// Newest pair weighs 1.0, each older one 0.01 less; single precision. The sign is turned for
// Differenzler and Molotow (game types 1 and 3), so positive means the user did better.
// False when the history is empty.
bool weightedMean(int gameType, const std::vector<Pair>& history, float& mean);

// The page of a game type on a background of bw x bh; label is "<RATING text>: ".
Page layoutPage(int gameType, const std::vector<Pair>& history, const std::string& label, const Metrics& metrics,
                int bw, int bh);

// "+%.2f" above 0, else "%.2f"; "+%i" from 1, else "%i".
std::string meanText(float mean);
std::string differenceText(int d);

}  // namespace rating
