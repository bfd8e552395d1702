// Saved games of the largest boards and pictures: joined lines carried to
// the 16-bit edge, a give-up on a wide board, and photographs.
#include "game/Completion.h"
#include "game/Levels.h"
#include "game/PuzzleModule.h"
#include "game/SaveLoadBoard.h"
#include "support/DamagedPictures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using saveload::SaveLoadBoard;

// Wide rows and tall columns joined and carried as far as the pointer goes:
// the group stops where its last piece would leave the snap grid's range,
// lands in line, and the save loads with every piece where it was.
TEST(SaveLoad, AJoinedRowCarriedToTheFarEdgeSavesAndLoadsInLine) {
    struct Case {
        QSize screen;
        QSize picture;
        int16_t pieces;  // in the line carried
        bool down;       // a column carried down, not a row across
    };
    for (const Case& c : {Case{{2560, 1440}, {18600, 44}, 423, false}, Case{{3840, 2160}, {32000, 44}, 728, false},
                          Case{{3840, 2160}, {44, 32000}, 728, true}}) {
        SCOPED_TRACE(c.picture.width());
        SaveLoadBoard b;
        b.OnScreen(c.screen);
        ASSERT_TRUE(b.Start(b.Picture("line.png", c.picture), game::Hard));
        ASSERT_EQ(c.down ? b.state.Rows : b.state.Cols, c.pieces);
        // The first row (or column) joined and upright near the board's
        // corner, its first piece on top.
        const int16_t step = b.state.PieceStep;
        const auto along = [&](const game::PieceRec& p) { return c.down ? p.Row : p.Col; };
        const auto inLine = [&](const game::PieceRec& p) { return (c.down ? p.Col : p.Row) == 0; };
        for (size_t k = 0; k < b.state.Pieces.size(); ++k) {
            game::PieceRec& p = b.state.Pieces[k];
            if (!inLine(p)) continue;
            while (p.Rotation != 0) game::PuzzleModule::RotatePiece(b.state, b.surfaces, static_cast<int16_t>(k));
            p.Left = static_cast<int16_t>(22 + (c.down ? 0 : along(p) * step));
            p.Top = static_cast<int16_t>(22 + (c.down ? along(p) * step : 0));
        }
        const auto first = std::find_if(b.state.Pieces.begin(), b.state.Pieces.end(),
                                        [](const game::PieceRec& p) { return p.Row == 0 && p.Col == 0; });
        std::rotate(b.state.Pieces.begin(), first, first + 1);

        const float at = 22 + b.state.PieceBox / 2.0f;
        b.puzzle.picScreen_MouseDown(game::LeftButton, 0, at, at);
        ASSERT_EQ(b.state.SelectedPiece, 0);
        if (c.down) {
            b.puzzle.picScreen_MouseMove(game::LeftButton, 0, at, b.view.Height);
            b.puzzle.picScreen_MouseMove(game::LeftButton, 0, at, 40000);
            b.puzzle.picScreen_MouseUp(game::LeftButton, 0, at, 40000);
        } else {
            b.puzzle.picScreen_MouseMove(game::LeftButton, 0, b.view.Width, at);
            b.puzzle.picScreen_MouseMove(game::LeftButton, 0, 40000, at);
            b.puzzle.picScreen_MouseUp(game::LeftButton, 0, 40000, at);
        }
        EXPECT_TRUE(b.host.Messages.empty());

        auto expectInLine = [&](const game::GameState& s) {
            std::vector<game::PieceRec> line(static_cast<size_t>(c.pieces));
            for (const game::PieceRec& p : s.Pieces)
                if (inLine(p)) line[static_cast<size_t>(along(p))] = p;
            EXPECT_EQ(c.down ? line.back().Top : line.back().Left, game::SnapRange(11).Hi);
            for (const game::PieceRec& p : line) {
                EXPECT_EQ(c.down ? p.Left : p.Top, 22) << along(p);
                EXPECT_EQ(c.down ? p.Top : p.Left, (c.down ? line[0].Top : line[0].Left) + along(p) * step)
                    << along(p);
            }
        };
        expectInLine(b.state);
        const QString file = b.dir.filePath("line.pzl");
        ASSERT_TRUE(b.puzzle.SaveGame(file));
        SaveLoadBoard other;
        other.OnScreen(c.screen);
        ASSERT_TRUE(other.puzzle.LoadGame(file));
        EXPECT_TRUE(other.host.Messages.empty());
        expectInLine(other.state);
    }
}

// The give-up lays a wide picture out from the visible corner, or inward
// from it where its last column would leave 16 bits; the solved game saves
// and loads solved.
TEST(SaveLoad, AGiveUpOnAWideBoardSavesAndLoadsSolved) {
    struct Case {
        QSize picture;
        int16_t level;
        bool scrolledRight;  // the board scrolled as far right as it goes
    };
    for (const Case& c : {Case{{20700, 89}, game::KidsA, false}, Case{{32000, 44}, game::Hard, true}}) {
        SCOPED_TRACE(c.picture.width());
        SaveLoadBoard b;
        b.OnScreen({3840, 2160});
        ASSERT_TRUE(b.Start(b.Picture("wide.png", c.picture), c.level));
        if (c.scrolledRight) b.window.MoveBoard(static_cast<int16_t>(b.view.ScaleWidth - b.view.Width + 1), b.view.Top);
        b.puzzle.MnDesistir_Click();
        EXPECT_TRUE(b.host.Messages.empty());
        const auto ref = game::FindReference(b.state);
        ASSERT_TRUE(ref.has_value());
        EXPECT_TRUE(game::IsComplete(b.state, ref->X0, ref->Y0));

        const QString file = b.dir.filePath("solved.pzl");
        ASSERT_TRUE(b.puzzle.SaveGame(file));
        SaveLoadBoard other;
        other.OnScreen({3840, 2160});
        ASSERT_TRUE(other.puzzle.LoadGame(file));
        EXPECT_TRUE(other.host.Messages.empty());
        EXPECT_TRUE(game::IsComplete(other.state, ref->X0, ref->Y0));
    }
}

TEST(SaveLoad, AGameOfA48MegapixelPhotographLoads) {
    // Decoded whole, 8000 x 6000 pixels take 192 MB, more than a decoder may
    // allocate by default; the load decodes the picture reduced, as the new
    // game did.
    SaveLoadBoard b;
    QImage photo(8000, 6000, QImage::Format_RGB32);
    photo.fill(QColor(30, 90, 160));
    QPainter(&photo).fillRect(0, 0, 4000, 3000, QColor(230, 180, 40));
    const QString picture = b.dir.filePath("foto.jpg");
    ASSERT_TRUE(photo.save(picture, "JPEG"));
    photo = QImage();
    ASSERT_TRUE(b.Start(picture, game::Hard));
    const QString file = b.dir.filePath("foto.pzl");
    ASSERT_TRUE(b.puzzle.SaveGame(file));

    SaveLoadBoard other;
    ASSERT_TRUE(other.puzzle.LoadGame(file));
    EXPECT_TRUE(other.host.Messages.empty());
    EXPECT_EQ(other.state.Pieces.size(), b.state.Pieces.size());
    EXPECT_LT(other.window.MiniaturePictureSize.width(), 8000);
    EXPECT_FLOAT_EQ(other.window.MiniatureWidth, b.window.MiniatureWidth);
    EXPECT_FLOAT_EQ(other.window.MiniatureHeight, b.window.MiniatureHeight);
    const platform::Surface& m = other.surfaces.picMaster;
    const QColor topLeft = QColor::fromRgb(m.Pixel(m.Width() / 4, m.Height() / 4));
    const QColor bottomRight = QColor::fromRgb(m.Pixel(m.Width() * 3 / 4, m.Height() * 3 / 4));
    EXPECT_NEAR(topLeft.red(), 230, 20);
    EXPECT_NEAR(bottomRight.blue(), 160, 20);
}

// A phone photograph stored on its side with a tag to turn it: a game saved
// before the tag was read cut the picture as stored, one saved since cuts
// it upright, and each loads as it was cut.
TEST(SaveLoad, AGameOfATaggedPhotographLoadsAsItWasCut) {
    QImage stored(800, 400, QImage::Format_RGB32);
    stored.fill(QColor(30, 90, 160));
    QPainter(&stored).fillRect(0, 0, 400, 200, QColor(230, 180, 40));
    const QByteArray jpeg = damaged::Written(stored, "JPEG");
    SaveLoadBoard b;
    const QString picture = damaged::Write(b.dir.filePath("foto.jpg"), jpeg);
    ASSERT_TRUE(b.Start(picture, game::Hard));  // as the tag was not read: the file as stored
    const QString before = b.dir.filePath("antes.pzl");
    ASSERT_TRUE(b.puzzle.SaveGame(before));
    SaveLoadBoard asStored;
    ASSERT_TRUE(asStored.puzzle.LoadGame(before));

    damaged::Write(picture, damaged::WithOrientation(jpeg, 6));
    SaveLoadBoard old;
    ASSERT_TRUE(old.puzzle.LoadGame(before));
    EXPECT_TRUE(old.surfaces.picMaster == asStored.surfaces.picMaster);
    EXPECT_EQ(old.window.MiniaturePictureSize, asStored.window.MiniaturePictureSize);
    EXPECT_FLOAT_EQ(old.window.MiniatureWidth, asStored.window.MiniatureWidth);
    EXPECT_FLOAT_EQ(old.window.MiniatureHeight, asStored.window.MiniatureHeight);

    ASSERT_TRUE(b.Start(picture, game::Hard));
    EXPECT_GT(b.state.PicH, b.state.PicW);
    const QString since = b.dir.filePath("agora.pzl");
    ASSERT_TRUE(b.puzzle.SaveGame(since));
    SaveLoadBoard upright;
    ASSERT_TRUE(upright.puzzle.LoadGame(since));
    const platform::Surface& m = upright.surfaces.picMaster;
    EXPECT_GT(m.Height(), m.Width());
    EXPECT_GT(upright.window.MiniatureHeight, upright.window.MiniatureWidth);
    // The stored picture's top left quarter is the upright one's top right.
    EXPECT_NEAR(QColor::fromRgb(m.Pixel(m.Width() * 3 / 4, m.Height() / 4)).red(), 230, 20);
    EXPECT_NEAR(QColor::fromRgb(m.Pixel(m.Width() / 4, m.Height() / 4)).blue(), 160, 20);
}

}  // namespace
