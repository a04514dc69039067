// The rating page's weighted mean, texts and layout, without the toolkit.
#include "RatingPage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rating::Colour;
using rating::Pair;

// Fixed measures instead of a real font, so the expected positions are plain arithmetic.
const rating::Metrics metrics{100, 17, 17, 14};

// Matches the exact position and gives null when no text starts there. The pointer refers into
// page.texts and is valid only as long as the page.
const rating::Text* find(const rating::Page& page, int x, int y) {
    for (const rating::Text& t : page.texts)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}

TEST(RatingPage, MeanAndRowsOfTheEdgeCases) {
    struct Case {
        const char* what;
        int gameType;
        std::vector<Pair> history;
        const char* mean;
        Colour meanColour;
        const char* firstDifference;
        Colour differenceColour;
    };
    // Pairs are {human, computer}. Type 0 shows human - computer, types 1 and 3 the reverse: {5,
    // 12} gives +7 in type 1. The newest entry comes first with weight 1.0, the next has 0.99, so
    // {10, 0}, {0, 10} gives (10 - 9.9) / 1.99 = +0.05. Zero is coloured differently by place: red
    // as the mean, green in a row.
    const Case cases[] = {
        {"Schieber 80/100", 0, {{80, 100}}, "-20.00", Colour::red, "-20", Colour::red},
        {"Differenzler 5/12", 1, {{5, 12}}, "+7.00", Colour::green, "+7", Colour::green},
        {"weights 1.0 and 0.99", 0, {{10, 0}, {0, 10}}, "+0.05", Colour::green, "+10", Colour::green},
        {"mean 0, row 0", 2, {{50, 50}}, "0.00", Colour::red, "0", Colour::green},
        {"Molotow turned", 3, {{20, 10}, {10, 20}}, "-0.05", Colour::red, "-10", Colour::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rating::Page page = rating::layoutPage(c.gameType, c.history, "Rating: ", metrics, 360, 600);
        ASSERT_TRUE(page.drawn);
        const rating::Text* mean = find(page, metrics.labelWidth + 40, 20);
        ASSERT_NE(mean, nullptr);
        EXPECT_EQ(mean->text, c.mean);
        EXPECT_EQ(mean->colour, c.meanColour);
        EXPECT_EQ(page.rows, int(c.history.size()));
        // Three equal columns between the margins: width 360 gives 100 each, with texts at x = 30,
        // 130 and 230.
        const int c3 = (360 - 60) / 3;
        const rating::Text* d = find(page, 2 * c3 + 30, metrics.labelHeight + 130);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->text, c.firstDifference);
        EXPECT_EQ(d->colour, c.differenceColour);
        EXPECT_EQ(find(page, 30, metrics.labelHeight + 130)->text, std::to_string(c.history[0].computer));
        EXPECT_EQ(find(page, c3 + 30, metrics.labelHeight + 130)->text, std::to_string(c.history[0].human));
    }
}

TEST(RatingPage, HeaderPortraitsAndDiffColumn) {
    const rating::Page page = rating::layoutPage(0, {{1, 0}}, "Rating: ", metrics, 361, 600);
    // Width 361 does not divide evenly; the integer division drops the rest and the columns stay
    // 100 wide.
    const int c3 = (361 - 60) / 3;
    ASSERT_EQ(page.portraits.size(), 2u);
    EXPECT_TRUE(page.portraits[0].computer);
    EXPECT_EQ(page.portraits[0].x, 15);
    EXPECT_EQ(page.portraits[1].x, c3 + 20);
    EXPECT_EQ(page.portraits[1].y, metrics.labelHeight + 30);
    EXPECT_EQ(page.portraits[1].width, 64);
    EXPECT_EQ(page.portraits[1].height, 80);
    const rating::Text* label = find(page, 30, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Rating: ");
    // The text ends level with the portraits, whose lower edge is labelHeight + 30 + 80.
    const rating::Text* diff = find(page, 2 * c3 + 30, metrics.labelHeight + 110 - metrics.headerCharHeight);
    ASSERT_NE(diff, nullptr);
    EXPECT_EQ(diff->text, "Diff");
    EXPECT_EQ(diff->font, rating::Font::header);
}

TEST(RatingPage, RowsStopAboveTheBottomButAllCountInTheMean) {
    std::vector<Pair> history(100, Pair{10, 0});
    // The oldest entry weighs only about 0.01, yet its -1000 takes about 10 off the sum and brings
    // the mean from 10 to about 9.8.
    history[99] = {0, 1000};
    // th + 130 + k * 17 < bh - 14 - 23: with bh 250, rows k = 0..3 fit (147, 164, 181, 198 < 213).
    const rating::Page shortPage = rating::layoutPage(0, history, "R: ", metrics, 360, 250);
    EXPECT_EQ(shortPage.rows, 4);
    float mean = 0.0f;
    ASSERT_TRUE(rating::weightedMean(0, history, mean));
    EXPECT_FLOAT_EQ(shortPage.mean, mean);
    EXPECT_LT(mean, 10.0f) << "the oldest entry counts";
    // No row at all when the first one does not fit.
    EXPECT_EQ(rating::layoutPage(0, history, "R: ", metrics, 360, 180).rows, 0);
    EXPECT_EQ(rating::layoutPage(0, history, "R: ", metrics, 360, 5000).rows, 100);
}

TEST(RatingPage, WeightsInSinglePrecision) {
    std::vector<Pair> history;
    for (int k = 0; k < 100; ++k) history.push_back({k, 0});
    // Repeats the sum in float and in the same order, because the result is compared exactly:
    // double, or weights computed as 1 - 0.01 * k, could round differently.
    float sum = 0.0f, total = 0.0f, w = 1.0f;
    for (const Pair& p : history) {
        sum = sum + float(p.human - p.computer) * w;
        total = total + w;
        w = std::max(0.0f, w - 0.01f);
    }
    float mean = 0.0f;
    ASSERT_TRUE(rating::weightedMean(0, history, mean));
    EXPECT_EQ(mean, sum / total);
    // With no entries the weights add up to 0, so there is no mean to divide out and the page is
    // not drawn.
    EXPECT_FALSE(rating::weightedMean(0, {}, mean));
    EXPECT_FALSE(rating::layoutPage(1, {}, "R: ", metrics, 360, 600).drawn);
}

TEST(RatingPage, Formats) {
    // The sign follows the value before rounding, so 0.004 keeps its plus.
    EXPECT_EQ(rating::meanText(0.004f), "+0.00");
    float mean = 1.0f;
    // Negating a float zero gives -0.0, which printf would write as "-0.00"; a turned type must
    // still show a plain zero.
    ASSERT_TRUE(rating::weightedMean(1, {{5, 5}}, mean));
    EXPECT_EQ(rating::meanText(mean), "0.00");
    EXPECT_EQ(rating::differenceText(1), "+1");
    EXPECT_EQ(rating::differenceText(0), "0");
    EXPECT_EQ(rating::differenceText(-3), "-3");
}

}  // namespace
