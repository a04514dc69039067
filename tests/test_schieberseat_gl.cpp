// The Schieber seat's sheets, its Coiffeur board and the statistics page on the real renderer
// (under Xvfb): colours read back from the board picture, picking of the board buttons, and
// pictures kept in the build tree.
#include "BadSchieberMessages.h"
#include "GLTestWindow.h"
#include "GLView.h"
#include "JassGLCanvas.h"
#include "JassGLRenderer.h"
#include "RenderResources.h"
#include "SchieberSeatFixture.h"
#include "TestRenderer.h"

#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <filesystem>
#include <vector>

namespace {

// Puts a real seat object in front of a real OpenGL renderer and judges it by what it draws. A
// test builds the seat with makeSeat, feeds it a finished record, messages or stored counters, and
// calls settle so that the animations end before a picture is read. Checks then go three ways:
// colours in the board's own bitmap, states and picks asked of the renderer, and messages the seat
// sent to the recording table. The seat works through plain pointers to the renderer, table and
// sound kept here, so these must outlive it.
class SeatOnTheBoard : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        JassResources& r = JassResources::getInstance();
        setViewSettings(r);
        // The tests search the sheet for finished strings such as "Total: %i" filled in or
        // "Striche: 6", so a changed format here has to be changed there as well.
        r.mTexts.insert({{"LOG_STRIKES", "Striche: %i"},
                         {"LOG_SCHIEBER_POINTS", "Stiche:"},
                         {"LOG_SCHIEBER_SUITS_AND_FACTOR", "Weis: %i x %i = %i"},
                         {"LOG_TOTAL_POINTS", "Total: %i"},
                         {"SCHIEBER_INFO", "Schieber, Runde %i: %i zu %i"},
                         {"COIFFEUR_INFO", "Coiffeur, Runde %i: %i zu %i"},
                         {"LOG_CHOOSE_TRUMP", "Bitte Trumpf wählen."}});
        JassResources::installStore();
        RenderResources::setInstance(&folder);
        renderer = openTestRenderer(window);
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which therefore has to cope with an empty renderer and seat.
        ASSERT_NE(renderer, nullptr) << "no display for OpenGL";
        renderer->setMyPlayer(0);
        std::filesystem::create_directories(shots);
    }
    // Takes things down in the reverse order of their use: the seat holds a pointer to the
    // renderer, so it goes first, and the renderer goes before the resources are unset.
    // wxConfigBase::Set hands back the previous config and gives up its ownership, hence the
    // delete.
    void TearDown() override {
        seat.reset();
        renderer.reset();
        RenderResources::setInstance(nullptr);
        delete wxConfigBase::Set(nullptr);
        TempHomeTest::TearDown();
    }
    TestSeat& makeSeat(int* strikes) {
        seat = std::make_unique<TestSeat>(strikes);
        seat->setTable(&table, 0);
        seat->setRenderer(renderer.get());
        seat->setSound(&sound);
        return *seat;
    }
    // Renders until nothing moves, at most 400 frames so that an endless animation cannot hang the
    // test. The extra frame draws the resting state, and also gives one frame when nothing was
    // animating.
    void settle() {
        for (int i = 0; i < 400 && renderer->isAnimating(); i++) renderer->renderFrame();
        renderer->renderFrame();
    }
    // The board's picture as the last sheet drew it.
    wxImage boardPicture() {
        Sprite* board = renderer->getObjectInfo({jrBoard, 0})->sprite;
        EXPECT_TRUE(board->textDC && board->textBitmap);
        // wxWidgets wants a bitmap out of its device context before it is read elsewhere. It is
        // selected again afterwards, so that the next sheet can be drawn into it.
        board->textDC->SelectObject(wxNullBitmap);
        wxImage image = board->textBitmap->ConvertToImage();
        board->textDC->SelectObject(*board->textBitmap);
        return image;
    }
    // Pixels of the colour in a rectangle of the picture.
    static int count(const wxImage& image, const wxRect& area, bool (*is)(int r, int g, int b)) {
        int n = 0;
        for (int y = std::max(0, area.y); y < std::min(image.GetHeight(), area.GetBottom()); y++)
            for (int x = std::max(0, area.x); x < std::min(image.GetWidth(), area.GetRight()); x++)
                if (is(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) n++;
        return n;
    }
    // The limits leave a wide gap between the colours, so that blended edge pixels count for
    // neither. A yellow pixel such as 200, 200, 0 is not greenish, as its red is too high, nor
    // reddish, as its green is.
    static bool greenish(int r, int g, int b) { return g > 180 && r < 90 && b < 90; }
    static bool reddish(int r, int g, int b) { return r > 180 && g < 90 && b < 90; }
    void screenshot(const std::string& name) {
        const int w = window->width(), h = window->height();
        std::vector<unsigned char> rgb(size_t(w) * h * 3);
        glReadBuffer(GL_BACK);
        // OpenGL pads rows to four bytes by default. A window 101 pixels wide has rows of 303
        // bytes, which would be written as 304 and run past the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        wxImage image(w, h);
        // OpenGL delivers the bottom row first and wxImage wants the top row first, so row y comes
        // from row h - 1 - y.
        for (int y = 0; y < h; y++) std::copy_n(&rgb[size_t(h - 1 - y) * w * 3], w * 3, image.GetData() + size_t(y) * w * 3);
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
        image.SaveFile((shots / name).string(), wxBITMAP_TYPE_PNG);
    }
    // Finds the first text command whose string is exactly the given one. It gives nullptr when
    // the sheet has none, so callers assert the result before they use its position.
    const DrawCommand* sheetText(const wxString& text) const {
        for (const DrawCommand& c : seat->lastSheet())
            if (c.kind == DrawCommand::text && c.string == text) return &c;
        return nullptr;
    }

    FolderResources folder{JASS_RSRC_DIR};
    const std::filesystem::path shots{JASS_SHOT_DIR};
    GLTestWindow* window = nullptr;
    std::unique_ptr<JassGLRenderer> renderer;
    RecordingSound sound;
    RecordingListener table;
    // Declared after the objects it points to, so that it would also be destroyed before them
    // without TearDown.
    std::unique_ptr<TestSeat> seat;
};

TEST_F(SeatOnTheBoard, TheSchieberSheetShowsTheLeadingTotalGreen) {
    const PlayedGame g = playGame(jsRules(), 3);
    jsGame record = g.record;
    int strikes[2] = {3, 6};
    makeSeat(strikes);
    GamePosition end;
    end.setToEnd(&record);
    seat->showGamePosition(false, &record, end, "");
    seat->showScoreboard(0);
    settle();
    for (int i = 0; i < 100; i++) renderer->renderFrame();
    screenshot("schieber_sheet.png");
    const wxImage picture = boardPicture();
    picture.SaveFile((shots / "schieber_board.png").string(), wxBITMAP_TYPE_PNG);

    const SheetTotals totals = gameTotals(record, end);
    // With equal totals there would be no leader and the colours below would prove nothing.
    ASSERT_NE(totals.total[0], totals.total[1]);
    const int leader = totals.total[0] > totals.total[1] ? 0 : 1;
    EXPECT_EQ(seat->mSheetLeader, leader);
    const DrawCommand* lead = sheetText(wxString::Format("Total: %i", totals.total[leader]));
    const DrawCommand* trail = sheetText(wxString::Format("Total: %i", totals.total[1 - leader]));
    ASSERT_TRUE(lead && trail);
    // The commands' coordinates are pixels of the board picture, so they can mark the area to
    // count in directly.
    const wxRect leadArea(lead->x, lead->y, 260, 30), trailArea(trail->x, trail->y, 260, 30);
    EXPECT_GT(count(picture, leadArea, greenish), 40);
    // The leader's line may hold no red at all, which catches a line drawn twice in different
    // colours.
    EXPECT_EQ(count(picture, leadArea, reddish), 0);
    EXPECT_GT(count(picture, trailArea, reddish), 40);
    const DrawCommand* strike = sheetText("Striche: 6");
    ASSERT_TRUE(strike);
    EXPECT_GT(count(picture, wxRect(strike->x, strike->y, 120, 18),
                    [](int r, int g, int b) { return r > 180 && g > 180 && b < 90; }),
              20);
}

TEST_F(SeatOnTheBoard, TheCoiffeurBoardInSelectionModeTakesClicksOnOpenRowsOnly) {
    makeSeat(nullptr);
    auto send = [this](const SchieberMessage& m) { seat->handleSchieberMessage(&m, 0); };
    jsRules rules;
    rules.initCoiffeur8();
    // The two earlier rounds are replayed in immediate mode, which is switched off again before
    // the position is shown and animated.
    seat->setImmediate(true);
    send(SchieberMessageNotifyNewGame(2, rules));
    // Seat 2 (the own team) plays variant 1, seat 3 variant 2; then seat 0 chooses.
    const int variants[2] = {1, 2};
    for (int r = 0; r < 2; r++) {
        send(SchieberMessageNotifyNewRound());
        for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
        const int first = seat->record().getRound().getFirstPlayer();
        send(SchieberMessageNotifyTrump(first, variants[r], variants[r], -1));
        seatcases::SeatScenes<TestSeat>{*seat, &table, send}.playRound();
        send(SchieberMessageNotifyEndRound(-1));
    }
    send(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
    // The game starts with seat 2 and the first player moves on by one a round: 2, 3, then 0, the
    // seat under test.
    ASSERT_EQ(seat->record().getRound().getFirstPlayer(), 0);
    send(SchieberMessageRequestTrump());
    seat->setImmediate(false);
    GamePosition end;
    end.setToEnd(&seat->record());
    seat->showGamePosition(false, &seat->record(), end, "");
    settle();
    screenshot("coiffeur_selection.png");
    boardPicture().SaveFile((shots / "coiffeur_board.png").string(), wxBITMAP_TYPE_PNG);

    const Sprite* board = renderer->getObjectInfo({jrBoard, 0})->sprite;
    // A point of the button's picture that picks it (the symbols have transparent parts).
    auto pickButton = [&](int i, RenderObject& o) {
        const Sprite* s = renderer->getObjectInfo({jrBoardButton, i})->sprite;
        const Pose2d pose = s->worldPose(board);
        o = RenderObject{};
        // Tries 49 points in a grid around the middle, in steps of 0.12 of the button's size, so
        // up to 0.36 of it to each side. The pose turns each offset into world coordinates. The
        // first point that hits this very button ends the search.
        for (int gy = -3; gy <= 3; gy++)
            for (int gx = -3; gx <= 3; gx++) {
                const float lx = gx * 0.12f * s->width * pose.scale, ly = gy * 0.12f * s->height * pose.scale;
                int x, y;
                float depth;
                worldToWindow(renderer->orthoCamera(),
                              Vec3(pose.x + pose.m00 * lx + pose.m01 * ly, pose.y + pose.m10 * lx + pose.m11 * ly, 0),
                              x, y, depth);
                RenderObject hit;
                if (renderer->pick(x, y, hit) && hit == (RenderObject{jrBoardButton, i})) {
                    o = hit;
                    return true;
                }
            }
        return false;
    };
    // The middle bubble lies over the rows until it fades.
    renderer->setAnimationStep(1.0f);
    for (int i = 0; i < 200; i++) renderer->renderFrame();
    ASSERT_EQ(renderer->getState({jrBubble, -1}), jrHidden);
    screenshot("coiffeur_selection_open.png");
    auto clickable = [&](int i) {
        const int state = renderer->getState({jrBoardButton, i});
        return state == jrActive || state == jrHighlighted;
    };
    // A closed row can still be picked; its state alone tells it from an open one. Variant v has
    // button v + 1, so button 2 is closed because the own team played variant 1, while button 3
    // stays open although the other team played variant 2.
    for (int i = 1; i <= 9; i++) {
        RenderObject o;
        EXPECT_TRUE(pickButton(i, o)) << "button " << i;
        EXPECT_EQ(o, (RenderObject{jrBoardButton, i})) << "button " << i;
        EXPECT_EQ(clickable(i), i != variants[0] + 1) << "button " << i;
    }
    EXPECT_FALSE(clickable(0));
    // A click on the disabled row does nothing.
    seat->boardButtonClicked(variants[0] + 1);
    EXPECT_EQ(table.size(), 0u);
    // A click on the open row of the other team's variant answers with it.
    seat->boardButtonClicked(variants[1] + 1);
    ASSERT_EQ(table.size(), 1u);
    // The cast is not checked at run time; the assertion before it makes sure that there is a
    // message to look at.
    const auto* answer = static_cast<const SchieberMessageNotifyTrump*>(table.message(0));
    EXPECT_EQ(answer->trump, 2);
    EXPECT_EQ(answer->variant, 2);
}

TEST_F(SeatOnTheBoard, TheStatisticsPage) {
    // Get(false) returns the config already set and creates none. The counters are written before
    // the seat exists, so that the page finds them.
    wxConfigBase* store = wxConfigBase::Get(false);
    store->Write("/Stats/Player0/CALL_20", "3");
    store->Write("/Stats/Player2/CALL_50", "2");
    store->Write("/Stats/Player1/CALL_100", "1");
    store->Write("/Stats/Player3/FOUR_UNDER", "1");
    store->Write("/Stats/schieberplayed", "12");
    store->Write("/Stats/schieberwon", "7");
    store->Write("/Stats/coiffeurplayed", "4");
    store->Write("/Stats/coiffeurwon", "1");
    makeSeat(nullptr);
    seat->toggleStatistics();
    settle();
    screenshot("statistics_page.png");
    EXPECT_EQ(renderer->getState({jrStatistics, 0}), jrActive);
    Sprite* page = renderer->getObjectInfo({jrStatistics, 0})->sprite;
    ASSERT_TRUE(page->textDC && page->textBitmap);
    page->textDC->SelectObject(wxNullBitmap);
    const wxImage image = page->textBitmap->ConvertToImage();
    page->textDC->SelectObject(*page->textBitmap);
    image.SaveFile((shots / "statistics_board.png").string(), wxBITMAP_TYPE_PNG);
    int white = 0;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++)
            if (image.GetRed(x, y) > 240 && image.GetGreen(x, y) > 240 && image.GetBlue(x, y) > 240) white++;
    EXPECT_GT(white, 2000);
}

} // namespace
