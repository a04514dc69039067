// The statistics page from counters in a temporary store, and the counters' parse.
#include "JassResources.h"
#include "SheetFixtures.h"
#include "StatisticsPage.h"
#include "WxTestBase.h"

#include <wx/config.h>

#include <clocale>
#include <map>

namespace {

// Each case writes counters as text under /Stats, lays out the page into a recorded drawing and
// reads back its commands. Players 0 and 2 form the own side, 1 and 3 the opponents.
class StatisticsPage : public TempHomeTest {
protected:
    void SetUp() override {
        // The base class comes first, so that the store is installed after the temporary home is
        // in place; TearDown goes the opposite way.
        TempHomeTest::SetUp();
        JassResources::installStore();
    }
    void TearDown() override {
        // Set() returns the previous config object and leaves it to the caller, so it is deleted
        // here. This happens before the base class clears up.
        delete wxConfigBase::Set(nullptr);
        TempHomeTest::TearDown();
    }
    static void store(const wxString& key, const wxString& value) {
        // Get(false) returns the installed store without creating a default one.
        wxConfigBase::Get(false)->Write(key, value);
        wxConfigBase::Get(false)->Flush();
    }
    // The page's texts in drawing order.
    std::vector<wxString> texts() {
        // The layout runs anew on each call, so counters stored in between show up in the next
        // list.
        BoardDrawing d(measurer);
        layoutStatisticsPage(d, area, JassResources::readCounter);
        std::vector<wxString> out;
        for (const DrawCommand& c : d.commands())
            if (c.kind == DrawCommand::text) out.push_back(c.string);
        return out;
    }
    static int count(const std::vector<wxString>& texts, const wxString& text) {
        return int(std::count(texts.begin(), texts.end(), text));
    }
    FixedMeasurer measurer;
    const wxRect area{0, 0, 400, 440};
};

// Two rows of three for the own side make 40 points against 250: 40 / 290 is 13.8% and 250 / 290
// is 86.2%. The texts of a line follow each other, so the two entries after the label are the own
// count and the opponents'.
TEST_F(StatisticsPage, TheExampleOfTwoRowsOfThreeAgainstARowOfEight) {
    store("/Stats/Player0/CALL_20", "1");
    store("/Stats/Player2/CALL_20", "1");
    store("/Stats/Player1/CALL_250", "1");
    const std::vector<wxString> t = texts();
    const auto row = std::find(t.begin(), t.end(), "3 Blatt (20)");
    // Must stop the case here, since row[1] and row[2] would otherwise read past the end.
    ASSERT_NE(row, t.end());
    EXPECT_EQ(row[1], "2 x");
    EXPECT_EQ(row[2], "0 x");
    const auto eight = std::find(t.begin(), t.end(), "8 Blatt (250)");
    EXPECT_EQ(eight[1], "0 x");
    EXPECT_EQ(eight[2], "1 x");
    EXPECT_EQ(count(t, "13.8%"), 1);
    EXPECT_EQ(count(t, "86.2%"), 1);
}

// Ten lines with two sides give the twenty "0 x". Without any points there is no total to divide
// by, so both shares show a dash.
TEST_F(StatisticsPage, AllZero) {
    const std::vector<wxString> t = texts();
    EXPECT_EQ(count(t, "0 x"), 20);
    EXPECT_EQ(count(t, "-"), 2);
    EXPECT_EQ(count(t, "0 [0]"), 4);
    for (const char* label : {"Statistik", "Schieberweise", "Wir", "Gegner", "Aufteilung:", "Total Spiele",
                              "gespielt [gewonnen]", "Schieber", "Differenzler", "Coiffeur", "Molotow"})
        EXPECT_EQ(count(t, label), 1) << label;
}

// Four nines count 150, four Under 200 and the other fours used here 100. The first row gives 150
// / 450 = 33.3%, the third 100 / 120 = 83.3%.
TEST_F(StatisticsPage, PointsOfEachRowKind) {
    struct Case {
        const char* own;
        const char* opp;
        const char* ownShare;
    };
    // Own 150 or 200 or 100 against the opponents' 300 or 100.
    const Case cases[] = {
        {"/FOUR_9", "/CALL_300", "33.3%"},
        {"/FOUR_UNDER", "/FOUR_AS", "66.7%"},
        {"/FOUR_6", "/CALL_20", "83.3%"},
        {"/FOUR_OBER", "/CALL_300", "25.0%"},
    };
    for (const Case& c : cases) {
        // Counters of the previous case would add up: the second case would then show 350 / 750 =
        // 46.7% instead of 66.7%.
        wxConfigBase::Get(false)->DeleteAll();
        store(wxString("/Stats/Player2") + c.own, "1");
        store(wxString("/Stats/Player3") + c.opp, "1");
        EXPECT_EQ(count(texts(), c.ownShare), 1) << c.own << " " << c.opp;
    }
}

// Text without a number and a number too large for a 32-bit int both read as 0, while a negative
// number is kept as it is.
TEST_F(StatisticsPage, GameRowsAndTheCountersParse) {
    store("/Stats/schieberplayed", "12");
    store("/Stats/schieberwon", "5");
    store("/Stats/coiffeurplayed", "abc");
    store("/Stats/coiffeurwon", "99999999999");
    store("/Stats/moloplayed", "-3");
    const std::vector<wxString> t = texts();
    EXPECT_EQ(count(t, "12 [5]"), 1);
    EXPECT_EQ(count(t, "0 [0]"), 2); // Differenzler and the unreadable Coiffeur counters
    EXPECT_EQ(count(t, "-3 [0]"), 1);
    // Counting up from the unreadable value starts at 0 and overwrites it with 1; a key that does
    // not exist yet is created the same way.
    JassResources::incrementCounter("/Stats/coiffeurwon");
    EXPECT_EQ(JassResources::readCounter("/Stats/coiffeurwon"), 1);
    JassResources::incrementCounter("/Stats/new");
    EXPECT_EQ(wxConfigBase::Get(false)->Read("/Stats/new", ""), "1");
}

// The expected places are worked out by hand with a line height of 20. A heading is centred by
// half its text width and then moved 5 to the left: "Statistik" has 9 letters of 9 each, so x is
// 200 - 40 - 5 = 155. Columns are fractions of 399, the width less one, cut to whole numbers: A is
// 231 and B is 347.
TEST_F(StatisticsPage, Geometry) {
    BoardDrawing d(measurer);
    layoutStatisticsPage(d, area, JassResources::readCounter);
    const int v = 20, t = 2, A = int(0.58 * 399), B = int(0.87 * 399);
    const DrawCommand* title = d.findText("Statistik");
    EXPECT_EQ(title->x, 200 - 9 * 9 / 2 - 5);
    EXPECT_EQ(title->y, 2 * v - 18);
    EXPECT_EQ(title->size, 18);
    const DrawCommand* wir = d.findText("Wir");
    EXPECT_EQ(wir->x, A - 3 * 6 / 2 - 5);
    EXPECT_EQ(wir->y, 3 * v - 12 / 4);
    EXPECT_EQ(d.findText("Gegner")->x, B - 6 * 6 / 2 - 5);
    EXPECT_EQ(d.findText("9 Blatt (300)")->y, 10 * v);
    EXPECT_EQ(d.findText("4 Puure (200)")->y, 13 * v);
    EXPECT_EQ(d.findText("Molotow")->y, 20 * v);
    const DrawCommand* head = d.findText("gespielt [gewonnen]");
    EXPECT_EQ(head->x, int(0.74 * 399) - 19 * 5 / 2 - 5);
    EXPECT_EQ(head->y, 16 * v - 11 + 10);
    int thick = 0, rowLines = 0;
    for (const DrawCommand& c : d.commands()) {
        if (c.kind != DrawCommand::line) continue;
        EXPECT_EQ(c.colour, BoardDrawing::white);
        if (c.size == 2) {
            thick++;
            EXPECT_EQ(c.y, int(15.2 * v));
        }
        // Counts horizontal lines at 338, just above the seventeenth line; one drawn twice would
        // fail as well.
        if (c.y == c.y2 && c.y == 17 * v - t) rowLines++;
    }
    EXPECT_EQ(thick, 1);
    EXPECT_EQ(rowLines, 1);
}

// German number format writes a decimal comma, but the page must keep the point. The locale
// belongs to the whole process, so it is set back at the end for the cases that follow.
TEST(PercentText, IndependentOfTheLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(percentText(13.7931), "13.8%");
    EXPECT_EQ(percentText(100.0), "100.0%");
    std::setlocale(LC_ALL, "C");
}

} // namespace
