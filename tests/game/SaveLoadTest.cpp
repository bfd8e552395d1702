// Saving a running game and loading it back; files and pictures that must
// not replace the game on the board.
#include "game/Levels.h"
#include "game/PuzzleModule.h"
#include "game/SavedGame.h"
#include "game/SaveLoadBoard.h"
#include "support/DamagedPictures.h"
#include "support/WriteCases.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using saveload::SaveLoadBoard;

TEST(SaveLoad, ALoadedGameHasEveryPieceWhereAndHowItWasSaved) {
    SaveLoadBoard b;
    ASSERT_TRUE(b.Start(b.Picture("p.png", {600, 400}), game::Easy));
    b.state.ElapsedSecs = 321;
    // Shuffle the stacking order and turn a piece, as play would.
    std::swap(b.state.Pieces.front(), b.state.Pieces.back());
    game::PuzzleModule::RotatePiece(b.state, b.surfaces, 1);
    const int16_t turned = b.state.Pieces[1].PicIndex;
    const int16_t turnedTo = b.state.Pieces[1].Rotation;
    std::vector<game::PieceRec> before = b.state.Pieces;
    game::SortHomeOrder(before);

    const QString file = b.dir.filePath("jogo.pzl");
    ASSERT_TRUE(b.puzzle.SaveGame(file));
    // The live game is now stacked in home order; nothing else moved.
    EXPECT_EQ(b.state.Pieces, before);

    SaveLoadBoard other;
    ASSERT_TRUE(other.puzzle.LoadGame(file));
    EXPECT_TRUE(other.state.GameRunning);
    EXPECT_TRUE(other.window.Timer);
    EXPECT_EQ(other.state.SelectedPiece, -1);
    EXPECT_EQ(other.state.ElapsedSecs, 321);
    EXPECT_EQ(other.state.GameLevel, game::Easy);
    EXPECT_EQ(other.state.ChosenLevel, game::Easy);
    EXPECT_EQ(other.state.PieceStep, b.state.PieceStep);
    EXPECT_EQ(other.state.Cols, b.state.Cols);
    EXPECT_EQ(other.state.Rows, b.state.Rows);
    ASSERT_EQ(other.state.Pieces.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
        const game::PieceRec& p = other.state.Pieces[k];
        EXPECT_EQ(p.PicIndex, static_cast<int16_t>(k));
        EXPECT_EQ(p.Left, before[k].Left);
        EXPECT_EQ(p.Top, before[k].Top);
        EXPECT_EQ(p.Rotation, before[k].Rotation);
        EXPECT_EQ(p.Shape, before[k].Shape);
        EXPECT_FALSE(p.InGroup);
    }
    EXPECT_EQ(other.state.Pieces[turned].Rotation, turnedTo);
    EXPECT_EQ(other.surfaces.picPat.size(), before.size());
    // Saving the loaded game writes the same pieces again.
    const QString again = other.dir.filePath("again.pzl");
    ASSERT_TRUE(other.puzzle.SaveGame(again));
    const QList<QByteArray> a = b.Read(file).split('\n'), c = other.Read(again).split('\n');
    ASSERT_EQ(a.size(), c.size());
    for (int i = 10; i < a.size(); ++i) EXPECT_EQ(a[i], c[i]);
}

// Every file but its clock line.
QList<QByteArray> WithoutClock(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty()) lines.removeFirst();
    return lines;
}

TEST(SaveLoad, ALoadedGameSavedAgainIsTheSameFile) {
    // Narrow, tall, tiny and exact-multiple pictures among ordinary ones: the
    // new game's framed picture may end within a cell of its grid's edge,
    // and a picture grown by a load may reach the edge exactly.
    const QSize sizes[] = {{173, 653}, {100, 138}, {66, 262}, {33, 65}, {44, 52},
                           {55, 163}, {12, 40}, {88, 88}, {300, 200}, {1000, 90}};
    const int16_t levels[] = {game::KidsA, game::KidsB, game::Easy, game::Medium, game::Hard};
    for (const QSize screen : {QSize(1280, 1024), QSize(800, 600)}) {
        SaveLoadBoard b;
        b.host.Screen = screen;
        b.state.ScreenW = static_cast<int16_t>(screen.width());
        b.state.ScreenH = static_cast<int16_t>(screen.height());
        for (const QSize size : sizes) {
            const QString picture = b.Picture("p.png", size);
            for (const int16_t level : levels) {
                SCOPED_TRACE(QStringLiteral("%1x%2 level %3 screen %4")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(level)
                                 .arg(screen.width())
                                 .toStdString());
                if (!b.Start(picture, level)) continue;  // too small for a new game
                b.host.Messages.clear();
                // A loaded game writes the file it came from, so every later
                // load and save repeats this one.
                const QString first = b.dir.filePath("1.pzl"), second = b.dir.filePath("2.pzl");
                ASSERT_TRUE(b.puzzle.SaveGame(first));
                ASSERT_TRUE(b.puzzle.LoadGame(first));
                ASSERT_TRUE(b.puzzle.SaveGame(second));
                EXPECT_EQ(WithoutClock(b.Read(second)), WithoutClock(b.Read(first)));

                // A file saved after a load by earlier versions holds the
                // picture size the load painted; it loads and saves as it is.
                const game::LoadFit grown = game::FitSavedGame(game::ParseSavedGame(b.Read(first)).value()).value();
                QList<QByteArray> lines = b.Read(first).split('\n');
                lines[3] = game::FormatNumber(grown.PicW) + "\r";
                lines[4] = game::FormatNumber(grown.PicH) + "\r";
                const QByteArray older = lines.join('\n');
                QFile f(b.dir.filePath("older.pzl"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(older);
                f.close();
                ASSERT_TRUE(b.puzzle.LoadGame(f.fileName()));
                ASSERT_TRUE(b.puzzle.SaveGame(second));
                EXPECT_EQ(WithoutClock(b.Read(second)), WithoutClock(older));
                EXPECT_TRUE(b.host.Messages.empty()) << b.host.Messages.back().Text.toStdString();
            }
        }
    }
}

TEST(SaveLoad, RefusedFilesLeaveTheGameOnTheBoard) {
    SaveLoadBoard b;
    ASSERT_TRUE(b.Start(b.Picture("p.png", {600, 400}), game::KidsB));
    const QString file = b.dir.filePath("jogo.pzl");
    ASSERT_TRUE(b.puzzle.SaveGame(file));
    const QByteArray good = b.Read(file);
    const game::GameState before = b.state;

    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(b.dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    auto withLine = [&](int index, const QByteArray& text) {
        QList<QByteArray> lines = good.split('\n');
        lines[index] = text + "\r";
        return lines.join('\n');
    };
    const QString fifo = b.dir.filePath("fifo");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString folder = b.dir.filePath("pasta.pzl");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A megabyte that claims the most pieces a 16-bit count can.
    QByteArray huge = withLine(9, " 32766 ");
    huge = huge.left(huge.indexOf("\r\n", huge.indexOf(" 32766 ")) + 2);
    for (int k = 0; k < 32767; ++k) huge += " 0  0  0  0  0  0  0 \r\n";
    // A good game, then more blank lines than any saved game is long.
    const QByteArray padded = good + QByteArray("\r\n").repeated(game::kMaxSavedGameBytes / 2);

    const QString damaged = " está danificado e não pode ser aberto";
    struct Case {
        QString file;
        QString message;  // after "O arquivo " and the file's name
    };
    const QString gone = b.dir.filePath("gone.png");
    const std::vector<Case> cases{
        {b.dir.filePath("nosuchfile.pzl"), b.dir.filePath("nosuchfile.pzl") + " não foi encontrado"},
        {folder, folder + " não foi encontrado"},
        {fifo, fifo + " não foi encontrado"},
        {write("garbage.pzl", "\x01\x02 not a saved game"), b.dir.filePath("garbage.pzl") + damaged},
        {write("cut.pzl", good.left(good.size() / 2)), b.dir.filePath("cut.pzl") + damaged},
        {write("fewer.pzl", withLine(9, " 2 ")), b.dir.filePath("fewer.pzl") + damaged},
        {write("huge.pzl", huge), b.dir.filePath("huge.pzl") + damaged},
        {write("padded.pzl", padded), b.dir.filePath("padded.pzl") + damaged},
        {write("far.pzl", withLine(10, " 32768  110  0  0  0  0  1 ")), b.dir.filePath("far.pzl") + damaged},
        {write("narrow.pzl", withLine(3, " 60 ")), b.dir.filePath("narrow.pzl") + damaged},
        {write("missing.pzl", withLine(1, gone.toUtf8())), gone + " não foi encontrado"},
        {write("picfolder.pzl", withLine(1, b.dir.path().toUtf8())), b.dir.path() + " não foi encontrado"},
        {write("picfifo.pzl", withLine(1, fifo.toUtf8())), fifo + " não foi encontrado"},
    };
    bool clockStood = true;
    b.host.OnMessage = [&](const platform::MessageBox&) { clockStood = clockStood && !b.window.Timer; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        b.host.Messages.clear();
        b.window.Timer = true;
        EXPECT_FALSE(b.puzzle.LoadGame(c.file));
        ASSERT_EQ(b.host.Messages.size(), 1u);
        EXPECT_EQ(b.host.Messages[0].Text, "O arquivo " + c.message);
        EXPECT_TRUE(clockStood);
        EXPECT_TRUE(b.window.Timer);
        EXPECT_EQ(b.state.Pieces, before.Pieces);
        EXPECT_EQ(b.state.PicFile, before.PicFile);
        EXPECT_EQ(b.state.PicW, before.PicW);
        EXPECT_EQ(b.state.GameLevel, before.GameLevel);
    }
    // The picture's own messages stay as they were.
    b.host.Messages.clear();
    EXPECT_FALSE(b.puzzle.LoadGame(write("missing.pzl", withLine(1, gone.toUtf8()))));
    ASSERT_EQ(b.host.Messages.size(), 1u);
    EXPECT_EQ(b.host.Messages[0].Icon, platform::MsgIcon::None);
    EXPECT_FALSE(b.puzzle.LoadGame(write("notapicture.pzl", withLine(1, write("notapicture.png", "nothing").toUtf8()))));
    ASSERT_EQ(b.host.Messages.size(), 2u);
    EXPECT_EQ(b.host.Messages[1].Text, "A imagem " + b.dir.filePath("notapicture.png") + " não pôde ser aberta");
    // A picture whose header claims more than its bytes hold is never decoded.
    const QString claims = write("claims.jpg", damaged::JpegClaiming(4000, 3000));
    EXPECT_FALSE(b.puzzle.LoadGame(write("claims.pzl", withLine(1, claims.toUtf8()))));
    ASSERT_EQ(b.host.Messages.size(), 3u);
    EXPECT_EQ(b.host.Messages[2].Text, "A imagem " + claims + " não pôde ser aberta");
    EXPECT_EQ(b.state.Pieces, before.Pieces);
}

TEST(SaveLoad, AFileThatCannotBeReadIsNotCalledDamaged) {
    SaveLoadBoard b;
    ASSERT_TRUE(b.Start(b.Picture("p.png", {600, 400}), game::KidsB));
    const QString file = b.dir.filePath("jogo.pzl");
    ASSERT_TRUE(b.puzzle.SaveGame(file));
    // Nobody may read the file, though anyone may reach it. Root reads it all
    // the same, so the load runs in a child process that is nobody (65534).
    ASSERT_EQ(chmod(b.dir.path().toLocal8Bit().constData(), 0711), 0);
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), 0), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        b.host.Messages.clear();
        const bool loaded = b.puzzle.LoadGame(file);
        const bool told = b.host.Messages.size() == 1 &&
                          b.host.Messages[0].Text == "O arquivo " + file + " não pôde ser aberto" &&
                          b.host.Messages[0].Icon == platform::MsgIcon::Critical;
        _exit(!loaded && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not told that the file cannot be opened; 2: could not become nobody";
}

TEST(SaveLoad, AFailedWriteIsToldAndKeepsTheEarlierFile) {
    SaveLoadBoard b;
    ASSERT_TRUE(b.Start(b.Picture("p.png", {600, 400}), game::KidsA));
    writetest::Writer writer;
    writer.Shorter = "x\r\n";
    writer.Longer = QByteArray(100000, 'x');
    writer.Write = [&](const QString& path) {
        b.host.Messages.clear();
        const bool written = b.puzzle.SaveGame(path);
        EXPECT_EQ(b.host.Messages.size(), written ? 0u : 1u);
        if (!written && !b.host.Messages.empty())
            EXPECT_EQ(b.host.Messages[0].Text, "O arquivo " + path + " não pôde ser gravado");
        EXPECT_FALSE(b.host.Busy);
        return written;
    };
    writetest::RunCases(writer);

    // A picture whose name holds a line break or a CR: its path would not
    // read back from its line, so the file is not written.
    const QString file = b.dir.filePath("jogo.pzl");
    ASSERT_TRUE(b.puzzle.SaveGame(file));
    const QByteArray first = b.Read(file);
    for (const char* name : {"a\nb.png", "a\rb.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(b.Start(b.Picture(name, {600, 400}), game::KidsA));
        b.host.Messages.clear();
        EXPECT_FALSE(b.puzzle.SaveGame(file));
        ASSERT_EQ(b.host.Messages.size(), 1u);
        EXPECT_EQ(b.host.Messages[0].Text, "O arquivo " + file + " não pôde ser gravado");
        EXPECT_EQ(b.Read(file), first);
    }
}

}  // namespace
