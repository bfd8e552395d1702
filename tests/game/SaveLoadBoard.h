// A simulated main window's board for the save and load tests: a game, its
// surfaces and the board of a simulated screen.
#pragma once

#include "game/BoardLayout.h"
#include "game/Levels.h"
#include "game/Puzzle.h"
#include "support/FakeHost.h"
#include "support/FakeWindow.h"
#include "tools/MaskStrip.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace saveload {

// Member order matters: puzzle is built from state, surfaces, view, window, host and random, and
// window from view, so each must be declared above the member that takes it.
struct SaveLoadBoard {
    game::GameState state;
    game::BoardSurfaces surfaces;
    game::BoardView view;
    FakeWindow window{view};
    FakeHost host;
    platform::Random random{11};
    game::Puzzle puzzle{state, surfaces, view, window, host, random};
    QTemporaryDir dir;

    // The defaults equal OnScreen({1280, 1024}): BoardForScreen gives factor 1.25, so 1600 x 1280
    // placed at -160, -128, and the scale height is 1024 - 64 = 960.
    SaveLoadBoard() {
        host.Screen = {1280, 1024};
        state.ScreenW = 1280;
        state.ScreenH = 1024;
        view.Width = 1600;
        view.Height = 1280;
        view.ScaleWidth = 1280;
        view.ScaleHeight = 960;
        window.CentreLeft = -160;
        window.CentreTop = -128;
        surfaces.picScreen.Resize(view.Width, view.Height);
        surfaces.picBG.Resize(view.Width, view.Height, platform::PixelFromColor(surfaces.BackColor));
        surfaces.picMasks[0] = tools::MaskStrip();
    }

    // The board of a simulated screen, centred as the main window makes it.
    void OnScreen(QSize screen) {
        // For example, 800 x 600 has factor 2.0, giving a 1600 x 1200 board at -400, -300 with
        // scale 800 x 536.
        host.Screen = screen;
        state.ScreenW = static_cast<int16_t>(screen.width());
        state.ScreenH = static_cast<int16_t>(screen.height());
        const game::BoardRect board = game::BoardForScreen(state.ScreenW, state.ScreenH);
        view.Width = board.Width;
        view.Height = board.Height;
        view.ScaleWidth = state.ScreenW;
        view.ScaleHeight = static_cast<int16_t>(state.ScreenH - 64);
        window.CentreLeft = board.Left;
        window.CentreTop = board.Top;
        surfaces.picScreen.Resize(view.Width, view.Height);
        surfaces.picBG.Resize(view.Width, view.Height, platform::PixelFromColor(surfaces.BackColor));
    }

    // Writes a blue PNG whose top-left half-width, third-height block is yellow, so tests can tell
    // where the picture's corner ended up; a failed save fails the test but still returns the
    // path.
    QString Picture(const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        p.fillRect(image.rect(), QColor(30, 90, 160));
        p.fillRect(QRect(0, 0, size.width() / 2, size.height() / 3), QColor(230, 180, 40));
        // Painting is ended before saving so the image is complete when written.
        p.end();
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    bool Start(const QString& picture, int16_t level) {
        // ChooseLevel's result is ignored: an index with no level leaves the previous level's
        // sizes in state.
        game::ChooseLevel(state, level);
        return puzzle.NewGameSetup(picture);
    }

    // A file that cannot be opened reads as an empty array.
    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace saveload
