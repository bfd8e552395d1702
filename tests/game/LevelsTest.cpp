// The level table, the clock's level names, the menu enabling and the
// board's size and place on screens of every width.
#include "game/BoardLayout.h"
#include "game/Levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LevelCase {
    int16_t Index;
    int16_t ScreenW;
    game::LevelParams Expected;
};

class LevelTableCases : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTableCases, ChooseLevelSetsTheRow) {
    const LevelCase c = GetParam();
    game::GameState s;
    s.ScreenW = c.ScreenW;
    ASSERT_TRUE(game::ChooseLevel(s, c.Index));
    EXPECT_EQ(s.ChosenLevel, c.Index);
    EXPECT_EQ(s.PieceBox, c.Expected.PieceBox);
    EXPECT_EQ(s.PieceStep, c.Expected.PieceStep);
    EXPECT_EQ(s.SnapDiv, c.Expected.SnapDiv);
    EXPECT_EQ(s.GapUnits, c.Expected.GapUnits);
    EXPECT_EQ(s.PieceBox, 20 * s.SnapDiv);
    EXPECT_EQ(s.PieceStep, 11 * s.SnapDiv);
}

INSTANTIATE_TEST_SUITE_P(
    BothSets, LevelTableCases,
    ::testing::Values(LevelCase{0, 800, {120, 66, 6, 1}}, LevelCase{1, 640, {120, 66, 6, 1}},
                      LevelCase{3, 800, {100, 55, 5, 1}}, LevelCase{3, 801, {120, 66, 6, 3}},
                      LevelCase{4, 800, {80, 44, 4, 1}}, LevelCase{5, 800, {60, 33, 3, 1}},
                      LevelCase{0, 1920, {160, 88, 8, 2}}, LevelCase{1, 1024, {160, 88, 8, 2}},
                      LevelCase{4, 1280, {100, 55, 5, 3}}, LevelCase{5, 1920, {80, 44, 4, 3}}),
    [](const auto& info) {
        return "Level" + std::to_string(info.param.Index) + "Screen" + std::to_string(info.param.ScreenW);
    });

TEST(Levels, TheSeparatorAndUnknownIndexesAreNoLevel) {
    game::GameState s;
    s.ScreenW = 1024;
    s.PieceBox = 7;
    for (int16_t bad : {2, -1, 6, 100}) {
        EXPECT_FALSE(game::ChooseLevel(s, bad));
        EXPECT_EQ(s.PieceBox, 7);
    }
}

TEST(Levels, ClockNames) {
    EXPECT_EQ(game::LevelName(0), "Kids A");
    EXPECT_EQ(game::LevelName(1), "Kids B");
    EXPECT_EQ(game::LevelName(3), "Fácil");
    EXPECT_EQ(game::LevelName(4), "Medio");
    EXPECT_EQ(game::LevelName(5), "Dificil");
    EXPECT_EQ(game::LevelName(2), "");
}

TEST(Levels, MenuEnabling) {
    game::GameState s;
    EXPECT_FALSE(game::GameMenuEnabling(s, 1).SaveGame);
    EXPECT_FALSE(game::GameMenuEnabling(s, 1).Shuffle);
    EXPECT_FALSE(game::OptionsMenuEnabling(s).Hints);
    // A finished game: restart stays, saving goes.
    EXPECT_TRUE(game::GameMenuEnabling(s, 12).Shuffle);
    EXPECT_FALSE(game::GameMenuEnabling(s, 12).SaveGame);
    s.GameRunning = true;
    EXPECT_TRUE(game::GameMenuEnabling(s, 12).SaveGame);
    EXPECT_TRUE(game::OptionsMenuEnabling(s).GiveUp);
}

TEST(BoardLayout, FactorThresholds) {
    const std::pair<int16_t, double> cases[] = {{1920, 1.25}, {1280, 1.25}, {1279, 1.5}, {1024, 1.5},
                                                 {1023, 2.0},  {800, 2.0},   {640, 2.0}};
    for (auto [w, f] : cases) EXPECT_EQ(game::BoardFactor(w), f) << w;
}

TEST(BoardLayout, BoardOverhangsTheScreenOnEverySide) {
    const auto b1024 = game::BoardForScreen(1024, 768);
    EXPECT_EQ(b1024.Width, 1536);
    EXPECT_EQ(b1024.Height, 1152);
    EXPECT_EQ(b1024.Left, -256);
    EXPECT_EQ(b1024.Top, -192);
    const auto b800 = game::BoardForScreen(800, 600);
    EXPECT_EQ(b800.Width, 1600);
    EXPECT_EQ(b800.Left, -400);
    EXPECT_EQ(b800.Top, -300);
    const auto b1280 = game::BoardForScreen(1280, 1024);
    EXPECT_EQ(b1280.Left, -160);
    EXPECT_EQ(b1280.Top, -128);
    const auto b1920 = game::BoardForScreen(1920, 1080);
    EXPECT_EQ(b1920.Width, 2400);
    EXPECT_EQ(b1920.Height, 1350);
    EXPECT_EQ(b1920.Top, -135);
}

TEST(BoardLayout, ScrollRanges) {
    const auto h = game::ScrollFor(1536, 1011, -256);
    EXPECT_EQ(h.Maximum, 525);
    EXPECT_EQ(h.Value, 256);
    EXPECT_EQ(h.LargeChange, 350);
    EXPECT_TRUE(h.ValueFits);
    const auto tooFar = game::ScrollFor(1536, 1400, -256);
    EXPECT_FALSE(tooFar.ValueFits);
    // Large change rounds half to even: 3 / 1.5 = 2, 75 / 1.5 = 50, 1.5 / 1.5...
    EXPECT_EQ(game::ScrollFor(1003, 1000, 0).LargeChange, 2);
}

// Pieces of a Hard game on a 1280 screen (box 100, step 55, snap 11).
game::PieceRec At(int16_t col, int16_t row, int left, int top, int16_t rotation = 0) {
    game::PieceRec p;
    p.Col = col;
    p.Row = row;
    p.Left = static_cast<int16_t>(left);
    p.Top = static_cast<int16_t>(top);
    p.Rotation = rotation;
    return p;
}

game::BoardFit Fit(const std::vector<game::PieceRec>& pieces, game::BoardRect base, int16_t gridW = 550,
                   int16_t gridH = 440) {
    return game::FitBoardToLayout(pieces, 100, 55, 11, gridW, gridH, base);
}

TEST(BoardLayout, ABoardThatHoldsTheLayoutStaysAsItIs) {
    const game::BoardRect base = game::BoardForScreen(1280, 1024);  // 1600 x 1280
    // Squares may overhang an edge while their centres are on the board.
    const std::vector<game::PieceRec> pieces{At(0, 0, -49, -49), At(1, 0, 1549, 1229), At(2, 0, 700, 600, 3)};
    const game::BoardFit fit = Fit(pieces, base);
    EXPECT_EQ(fit.Width, 1600);
    EXPECT_EQ(fit.Height, 1280);
    EXPECT_EQ(fit.Pieces, pieces);
}

TEST(BoardLayout, ABoardGrowsToHoldFarPiecesAndTheSolvedPicture) {
    const game::BoardRect base = game::BoardForScreen(1366, 768);  // 1708 x 960
    // A joined pair beyond the right edge, a piece whose centre lies above
    // the top: the layout moves down by whole snap steps, the board grows
    // right and down to the last whole square.
    const std::vector<game::PieceRec> pieces{At(0, 0, 2013, 900), At(1, 0, 2068, 900), At(0, 1, 300, -60, 1)};
    const game::BoardFit fit = Fit(pieces, base);
    EXPECT_EQ(fit.Width, 2168);
    EXPECT_EQ(fit.Height, 900 + 66 + 100);
    ASSERT_EQ(fit.Pieces.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(fit.Pieces[k].Left, pieces[k].Left) << k;
        EXPECT_EQ(fit.Pieces[k].Top, pieces[k].Top + 66) << k;
    }
    // Only the picture too large: the board holds it, nothing moves.
    const game::BoardFit picture = Fit({At(0, 0, 10, 10)}, base, 2000, 900);
    EXPECT_EQ(picture.Width, 2100);
    EXPECT_EQ(picture.Height, 1000);
    EXPECT_EQ(picture.Pieces[0].Left, 10);
    // A centre left of the board: the layout moves right until every square is on it.
    const game::BoardFit left = Fit({At(0, 0, -60, 10), At(1, 0, -5, 10), At(3, 3, -40, 500)}, base);
    EXPECT_EQ(left.Width, 1708);
    EXPECT_EQ(left.Pieces[0].Left, 6);
    EXPECT_EQ(left.Pieces[1].Left, 61);
    EXPECT_EQ(left.Pieces[2].Left, 26);
    EXPECT_EQ(left.Pieces[2].Top, 500);
}

TEST(BoardLayout, ALayoutBeyondTheLargestBoardMovesItsGroupsOntoIt) {
    const game::BoardRect base = game::BoardForScreen(800, 600);  // 1600 x 1200
    // A joined pair at the far corner of the 16-bit range, a turned piece
    // in line with it (not joined), a piece already on the board, and a
    // joined row wider than any board.
    std::vector<game::PieceRec> pieces{At(0, 0, 32600, -32768), At(1, 0, 32655, -32768),
                                       At(2, 0, 32710, -32768, 2), At(3, 0, 400, 400)};
    for (int16_t c = 0; c < 590; ++c) pieces.push_back(At(c, 5, 22 + c * 55, 1000));
    // The board is the one that holds the solved picture, here the screen's.
    const game::BoardFit fit = Fit(pieces, base);
    EXPECT_EQ(fit.Width, 1600);
    EXPECT_EQ(fit.Height, 1200);
    for (size_t k = 0; k < 4; ++k) {
        const game::PieceRec& p = fit.Pieces[k];
        EXPECT_GE(p.Left, 0) << k;
        EXPECT_GE(p.Top, 0) << k;
        EXPECT_LE(p.Left + 100, fit.Width) << k;
        EXPECT_LE(p.Top + 100, fit.Height) << k;
    }
    // Each group moved whole, by snap steps, to the nearest place on the board.
    EXPECT_EQ(fit.Pieces[1].Left - fit.Pieces[0].Left, 55);
    EXPECT_EQ(fit.Pieces[1].Top, fit.Pieces[0].Top);
    EXPECT_EQ((fit.Pieces[0].Left - 32600) % 11, 0);
    EXPECT_LT(fit.Width - (fit.Pieces[1].Left + 100), 11);
    EXPECT_LT(fit.Width - (fit.Pieces[2].Left + 100), 11);
    EXPECT_EQ(fit.Pieces[0].Top, 1);
    EXPECT_EQ(fit.Pieces[3].Left, 400);
    EXPECT_EQ(fit.Pieces[3].Top, 400);
    for (size_t k = 4; k < pieces.size(); ++k) EXPECT_EQ(fit.Pieces[k], pieces[k]) << k;
    // A solved picture as long as the row: the board holds it, and the row.
    const game::BoardFit line = Fit(pieces, base, 32450, 44);
    EXPECT_EQ(line.Width, 32550);
    EXPECT_EQ(line.Height, 1200);
    for (size_t k = 4; k < pieces.size(); ++k) EXPECT_EQ(line.Pieces[k], pieces[k]) << k;
    // One larger than the limits allow: as much of it as they do.
    const game::BoardFit huge = Fit(pieces, base, 32000, 3000);
    EXPECT_LE(int64_t{huge.Width} * huge.Height, game::kMaxBoardPixels);
    EXPECT_GT(int64_t{huge.Width} * huge.Height, game::kMaxBoardPixels - 2 * 32767);
}

}  // namespace
