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
// lands in line, and the save loads in line: where it was, or moved whole
// by snap steps onto the board where the board can hold it.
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

        auto expectInLine = [&](const game::GameState& s, const game::BoardView& view) {
            std::vector<game::PieceRec> line(static_cast<size_t>(c.pieces));
            for (const game::PieceRec& p : s.Pieces)
                if (inLine(p)) line[static_cast<size_t>(along(p))] = p;
            const int last = c.down ? line.back().Top : line.back().Left;
            const int side = c.down ? view.Height : view.Width;
            if (c.pieces * step > side) {
                EXPECT_EQ(last, game::SnapRange(11).Hi);
            } else {
                EXPECT_EQ((game::SnapRange(11).Hi - last) % 11, 0);
                EXPECT_LE(last + s.PieceBox, side);
                EXPECT_GT(last + s.PieceBox + 11, side);
            }
            for (const game::PieceRec& p : line) {
                EXPECT_EQ(c.down ? p.Left : p.Top, 22) << along(p);
                EXPECT_EQ(c.down ? p.Top : p.Left, (c.down ? line[0].Top : line[0].Left) + along(p) * step)
                    << along(p);
            }
        };
        expectInLine(b.state, b.view);
        const QString file = b.dir.filePath("line.pzl");
        ASSERT_TRUE(b.puzzle.SaveGame(file));
        SaveLoadBoard other;
        other.OnScreen(c.screen);
        ASSERT_TRUE(other.puzzle.LoadGame(file));
        EXPECT_TRUE(other.host.Messages.empty());
        expectInLine(other.state, other.view);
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

// A game saved on a larger screen and loaded on a smaller one: the board
// grows to hold every piece and the solved picture, joined pieces stay
// joined, and the file is not touched. A game loaded on the screen it was
// saved on, and a new game, keep the screen's board.
TEST(SaveLoad, AGameFromALargerScreenLoadsWithEveryPieceOnTheBoard) {
    struct Case {
        QSize saved;
        int16_t level;
        bool nearOff;  // a piece lies beyond the board's left edge
    };
    for (const Case& c : {Case{{1920, 1080}, game::Hard, false}, Case{{3840, 2160}, game::KidsA, true}}) {
        SaveLoadBoard b;
        b.OnScreen(c.saved);
        ASSERT_TRUE(b.Start(b.Picture("foto.png", {4000, 3000}), c.level));
        const int16_t box = b.state.PieceBox, step = b.state.PieceStep;
        // A joined pair upright in the far corner of the large board.
        for (size_t k = 0; k < b.state.Pieces.size(); ++k) {
            game::PieceRec& p = b.state.Pieces[k];
            if (p.Row != 0 || p.Col > 2) continue;
            while (p.Rotation != 0) game::PuzzleModule::RotatePiece(b.state, b.surfaces, static_cast<int16_t>(k));
            p.Left = static_cast<int16_t>(b.view.Width - box - step - 10 + p.Col * step);
            p.Top = static_cast<int16_t>(b.view.Height - box - 10);
            if (p.Col == 2) p.Left = static_cast<int16_t>(c.nearOff ? -box : 300);
        }
        const QString file = b.dir.filePath("grande.pzl");
        ASSERT_TRUE(b.puzzle.SaveGame(file));
        const QByteArray bytes = b.Read(file);
        const std::vector<game::PieceRec> saved = b.state.Pieces;

        if (!c.nearOff) {
            SaveLoadBoard same;
            same.OnScreen(c.saved);
            ASSERT_TRUE(same.puzzle.LoadGame(file));
            EXPECT_EQ(same.window.BoardResizes, 0);
            EXPECT_EQ(same.view.Width, b.view.Width);
            EXPECT_EQ(same.view.Height, b.view.Height);
            EXPECT_EQ(same.state.Pieces, saved);
        }

        for (const QSize small : {QSize(1366, 768), QSize(800, 600)}) {
            SCOPED_TRACE(QStringLiteral("%1 on %2").arg(c.saved.width()).arg(small.width()).toStdString());
            SaveLoadBoard other;
            other.OnScreen(small);
            ASSERT_TRUE(other.puzzle.LoadGame(file));
            EXPECT_TRUE(other.host.Messages.empty());
            EXPECT_EQ(b.Read(file), bytes);
            const game::BoardView& v = other.view;
            EXPECT_EQ(other.window.BoardResizes, 1);
            EXPECT_EQ(other.surfaces.picScreen.Width(), v.Width);
            EXPECT_EQ(other.surfaces.picScreen.Height(), v.Height);
            EXPECT_EQ(other.surfaces.picBG.Width(), v.Width);
            EXPECT_EQ(other.surfaces.picBG.Height(), v.Height);
            EXPECT_LE(other.surfaces.picMaster.Width() + box, v.Width);
            EXPECT_LE(other.surfaces.picMaster.Height() + box, v.Height);
            auto everyPieceOnTheBoard = [&] {
                for (const game::PieceRec& p : other.state.Pieces) {
                    EXPECT_GE(p.Left, 0);
                    EXPECT_GE(p.Top, 0);
                    EXPECT_LE(p.Left + box, v.Width);
                    EXPECT_LE(p.Top + box, v.Height);
                }
            };
            everyPieceOnTheBoard();
            // Every piece where the file has it, or all moved right together
            // by whole snap steps.
            const int dx = other.state.Pieces[0].Left - saved[0].Left;
            EXPECT_EQ(dx > 0, c.nearOff);
            EXPECT_EQ(dx % 11, 0);
            for (size_t k = 0; k < saved.size(); ++k) {
                EXPECT_EQ(other.state.Pieces[k].Left, saved[k].Left + dx) << k;
                EXPECT_EQ(other.state.Pieces[k].Top, saved[k].Top) << k;
            }
            const game::PieceRec &first = other.state.Pieces[0], &second = other.state.Pieces[1];
            EXPECT_EQ(first.Rotation, 0);
            EXPECT_EQ(second.Rotation, 0);
            EXPECT_EQ(second.Left - first.Left, step);
            EXPECT_EQ(second.Top, first.Top);

            // A restart lays the pieces out on the board it has.
            other.host.Answers.push_back(platform::MsgAnswer::Yes);
            other.puzzle.mnuShuffle_Click();
            everyPieceOnTheBoard();
            EXPECT_EQ(other.surfaces.picScreen.Width(), v.Width);
            EXPECT_EQ(other.surfaces.picScreen.Height(), v.Height);

            // A new game that fails once laid out (no snap unit to scatter
            // by) gives the loaded game its board back; one that starts has
            // the screen's board again.
            const QString picture = other.Picture("p.png", {600, 400});
            const game::BoardView grown = v;
            other.state.SnapDiv = 0;
            EXPECT_FALSE(other.puzzle.NewGameSetup(picture));
            EXPECT_EQ(v.Width, grown.Width);
            EXPECT_EQ(v.Height, grown.Height);
            EXPECT_EQ(v.Left, grown.Left);
            EXPECT_EQ(other.surfaces.picScreen.Width(), grown.Width);
            EXPECT_EQ(other.surfaces.picBG.Height(), grown.Height);
            ASSERT_TRUE(other.Start(picture, game::Easy));
            const game::BoardRect board = game::BoardForScreen(other.state.ScreenW, other.state.ScreenH);
            EXPECT_EQ(v.Width, board.Width);
            EXPECT_EQ(v.Height, board.Height);
            EXPECT_EQ(other.surfaces.picScreen.Width(), board.Width);
            EXPECT_EQ(other.surfaces.picBG.Height(), board.Height);
            EXPECT_EQ(v.Left, board.Left);
        }
    }
}

}  // namespace
