/*
 * Turns a history of score pairs into positioned, coloured texts and portrait rectangles, without
 * drawing anything itself. layoutPage first asks weightedMean for the headline figure and returns
 * an undrawn page if there is none; otherwise it adds the header, the portraits and the rows. The
 * mean and the row differences get the same turn of sign, so they agree in direction.
 */
#include "RatingPage.h"

#include <algorithm>
#include <cstdio>

namespace rating {

namespace {

bool turned(int gameType) { return gameType == 1 || gameType == 3; }

std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string integer(const char* pattern, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

}  // namespace

bool weightedMean(int gameType, const std::vector<Pair>& history, float& mean) {
    float sum = 0.0f;
    float total = 0.0f;
    float w = 1.0f;
    for (const Pair& pair : history) {
        sum = sum + float(pair.human - pair.computer) * w;
        total = total + w;
        // Differences of 10, then 20, give (10 + 19.8) / 1.99, about 14.97. The clamp keeps very
        // old pairs from counting negatively.
        w = std::max(0.0f, w - 0.01f);
    }
    if (total == 0.0f) return false;
    mean = sum / total;
    if (turned(gameType)) mean = -mean;
    // A turned zero reads 0.00, not -0.00.
    if (mean == 0.0f) mean = 0.0f;
    return true;
}

std::string meanText(float mean) { return mean > 0.0f ? format("+%.2f", mean) : format("%.2f", mean); }

std::string differenceText(int d) { return d >= 1 ? integer("+%i", d) : integer("%i", d); }

Page layoutPage(int gameType, const std::vector<Pair>& history, const std::string& label, const Metrics& m, int bw,
                int bh) {
    Page page;
    if (!weightedMean(gameType, history, page.mean)) return page;
    page.drawn = true;
    const int th = m.labelHeight;
    page.texts.push_back({label, 30, 20, Colour::white, Font::header});
    page.texts.push_back({meanText(page.mean), m.labelWidth + 40, 20,
                          page.mean > 0.0f ? Colour::green : Colour::red, Font::header});
    // Three equal columns: bw 360 gives c3 = 100, so the row texts start at x 30, 130 and 230.
    const int c3 = (bw - 60) / 3;
    page.portraits.push_back({true, 15, th + 30, 64, 80});
    page.portraits.push_back({false, c3 + 20, th + 30, 64, 80});
    page.texts.push_back({"Diff", 2 * c3 + 30, th + 110 - m.headerCharHeight, Colour::white, Font::header});
    const int limit = bh - m.rowCharHeight - 23;
    for (size_t k = 0; k < history.size(); ++k) {
        const int y = th + 130 + int(k) * (m.rowCharHeight + 3);
        // Pairs that no longer fit get no row but still count in the mean.
        if (y >= limit) break;
        const Pair& pair = history[k];
        const int d = turned(gameType) ? -(pair.human - pair.computer) : pair.human - pair.computer;
        page.texts.push_back({integer("%i", pair.computer), 30, y, Colour::white, Font::row});
        page.texts.push_back({integer("%i", pair.human), c3 + 30, y, Colour::white, Font::row});
        page.texts.push_back({differenceText(d), 2 * c3 + 30, y, d >= 0 ? Colour::green : Colour::red, Font::row});
        ++page.rows;
    }
    return page;
}

}  // namespace rating
