// Picture files checked before any decoder sees them: what a header claims
// against the bytes the file holds, and what a read of a truthful file may
// cost beside a genuine photograph's.
#include "bench/Memory.h"
#include "platform/PictureReader.h"
#include "platform/Surface.h"
#include "support/DamagedPictures.h"
#include "tools/SamplePictures.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <sys/stat.h>

using platform::Surface;

namespace {

TEST(LoadPicture, ReadsPicturesAndRefusesWhatIsNot) {
    QTemporaryDir dir;
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    const QString bmp = dir.filePath("p.bmp");
    ASSERT_TRUE(image.save(bmp));
    const auto loaded = platform::LoadPicture(bmp);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.Pixels.Width(), 5);
    EXPECT_EQ(loaded.Pixels.Pixel(4, 2), 0xFF0A141Eu);

    EXPECT_EQ(platform::LoadPicture(dir.filePath("missing.jpg")).Error, platform::LoadError::NotFound);
    QFile junk(dir.filePath("junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a picture at all");
    junk.close();
    EXPECT_FALSE(platform::LoadPicture(junk.fileName()));
    QFile empty(dir.filePath("empty.gif"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(platform::LoadPicture(empty.fileName()));
}

TEST(LoadPicture, HeadersAreCheckedAgainstTheFileBeforeAnyDecoder) {
    QTemporaryDir dir;
    auto file = [&](const QString& name, const QByteArray& bytes) { return damaged::Write(dir.filePath(name), bytes); };
    auto saved = [&](const QString& name, const QImage& image, const char* format, bool progressive = false) {
        QImageWriter writer(dir.filePath(name), format);
        writer.setProgressiveScanWrite(progressive);
        writer.setOptimizedWrite(progressive);
        EXPECT_TRUE(writer.write(image)) << name.toStdString();
        return dir.filePath(name);
    };
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QImage grey(4000, 3000, QImage::Format_Grayscale8);
    grey.fill(128);
    QImage mono(4000, 3000, QImage::Format_Mono);
    mono.fill(0);
    QImage widest(32767, 1, QImage::Format_Mono);
    widest.fill(0);
    QImage flat(4000, 3000, QImage::Format_Indexed8);
    flat.setColorTable({qRgb(40, 90, 160)});
    flat.fill(0);
    ASSERT_TRUE(tools::WriteGif(flat, dir.filePath("flat.gif")));
    ASSERT_TRUE(tools::WriteGif(dot, dir.filePath("dot.gif")));
    const QByteArray jpeg = damaged::JpegClaiming(16, 16);
    QByteArray arithmetic = damaged::JpegClaiming(30000, 30000);
    arithmetic[arithmetic.indexOf("\xFF\xC0") + 1] = char(0xC9);
    QByteArray cutGif = damaged::GifClaiming(1, 1);
    cutGif.insert(19, QByteArray("\x21\xFE\x40", 3));  // a comment block before the image runs past the end
    const QString fifo = dir.filePath("fifo.jpg");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    using platform::LoadError;
    const struct {
        const char* Name;
        QString Path;
        LoadError Error;
        QSize Size;
    } cases[] = {
        {"png text chunk of 2^31 - 1 bytes", file("text.png", damaged::PngWithHugeTextChunk(false)),
         LoadError::NotAPicture},
        {"png text chunk of 2^31 - 1 bytes after the pixels", file("late.png", damaged::PngWithHugeTextChunk(true)),
         LoadError::NotAPicture},
        {"png 20000 x 20000 over 10 bytes", file("rows.png", damaged::PngClaiming(20000, 20000)),
         LoadError::NotAPicture},
        {"png 40000 wide", file("wide.png", damaged::PngClaiming(40000, 1)), LoadError::TooLarge},
        {"jpeg 30000 x 30000", file("huge.jpg", damaged::JpegClaiming(30000, 30000)), LoadError::NotAPicture},
        {"jpeg 4000 x 3000", file("claims.jpg", damaged::JpegClaiming(4000, 3000)), LoadError::NotAPicture},
        {"arithmetic-coded jpeg 30000 x 30000", file("arithmetic.jpg", arithmetic), LoadError::NotAPicture},
        {"jpeg cut inside its frame header", file("cut.jpg", jpeg.left(jpeg.indexOf("\xFF\xC0") + 10)),
         LoadError::NotAPicture},
        {"gif 30000 x 30000", file("huge.gif", damaged::GifClaiming(30000, 30000)), LoadError::NotAPicture},
        {"gif block before the image past the end", file("cut.gif", cutGif), LoadError::NotAPicture},
        {"bmp 30000 x 30000", file("huge.bmp", damaged::BmpClaiming(30000, 30000)), LoadError::NotAPicture},
        {"rle8 bmp of 17 KB claiming 16384 x 16384", file("rle.bmp", damaged::Rle8Claiming(16384, 16384, 4096)),
         LoadError::NotAPicture},
        {"tiff named .jpg", saved("tiff.jpg", dot, "TIFF"), LoadError::NotAPicture},
        {"fifo", fifo, LoadError::NotAPicture},
        {"folder", dir.path(), LoadError::NotAPicture},
        // Honest pictures at the edges of the bounds.
        {"uniform grey progressive jpeg", saved("grey.jpg", grey, "JPEG", true), LoadError::None, {4000, 3000}},
        {"uniform 1-bit png", saved("mono.png", mono, "PNG"), LoadError::None, {4000, 3000}},
        {"1-bit bmp", saved("mono.bmp", mono.copy(0, 0, 33, 7), "BMP"), LoadError::None, {33, 7}},
        {"uniform gif", dir.filePath("flat.gif"), LoadError::None, {4000, 3000}},
        {"1 x 1 jpeg", saved("dot.jpg", dot, "JPEG"), LoadError::None, {1, 1}},
        {"1 x 1 bmp", saved("dot.bmp", dot, "BMP"), LoadError::None, {1, 1}},
        {"1 x 1 gif", dir.filePath("dot.gif"), LoadError::None, {1, 1}},
        {"png named .jpg", saved("png.jpg", dot, "PNG"), LoadError::None, {1, 1}},
        {"png 32767 wide", saved("widest.png", widest, "PNG"), LoadError::None, {32767, 1}},
    };
    // A decoder may allocate what the picture needs, whatever limit the
    // process has otherwise (Qt's default, 128 MB, turns away 48-megapixel
    // photographs), and the limit is left as it was.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::PictureFile picture(c.Path);
        EXPECT_EQ(picture.Error(), c.Error);
        EXPECT_EQ(picture.Size(), c.Size);
        EXPECT_EQ(picture.Scaled(QSize(8, 6)).isNull(), c.Error != LoadError::None);
        if (c.Error == LoadError::None) continue;
        EXPECT_FALSE(platform::LoadPicture(c.Path));
        EXPECT_FALSE(platform::LoadPictureCovering(c.Path, QSize(10, 10)));
    }
    EXPECT_EQ(QImageReader::allocationLimit(), 3);
    QImageReader::setAllocationLimit(limit);

    // Each bound at its edge: the most a file can honestly hold passes, one
    // step past it is refused. Only what codes the picture shown counts:
    // not a PNG's text, a JPEG's comments, a GIF's comment or later frames.
    const QByteArray rows = qCompress(QByteArray(4, '\0')).mid(4);
    const int pngWidth = static_cast<int>((rows.size() * 1100 - 1) / 3);  // 1 + 3w bytes a row
    QByteArray pngText = damaged::PngClaiming(pngWidth + 1, 1);
    pngText.insert(33, damaged::PngChunk("tEXt", "Comment" + QByteArray(1000, '\0')));
    const QByteArray baseline = damaged::JpegWith(16, 16, false);
    const qsizetype scan = baseline.lastIndexOf("\xFF\xD9") - baseline.indexOf("\xFF\xDA") - 14;  // 3 components
    const auto jpegWidth = static_cast<uint16_t>(scan * 1024);
    QByteArray gifComment = damaged::GifClaiming(8193, 1);
    gifComment.insert(19, "\x21\xFE" + damaged::GifData(255));
    const QByteArray greyScans = damaged::JpegWith(64, 64, true, 0, 0, 0, true);
    const int ownScans = static_cast<int>(greyScans.count("\xFF\xDA"));
    const struct {
        const char* Name;
        QByteArray Bytes;
        LoadError Error;
    } edges[] = {
        {"png at its deflate bound", damaged::PngClaiming(pngWidth, 1), LoadError::None},
        {"png a pixel past it with a text chunk", pngText, LoadError::NotAPicture},
        {"png 32768 wide", damaged::BlankPng(32768, 1, 1, false), LoadError::TooLarge},
        {"baseline jpeg at its bound", damaged::JpegWith(jpegWidth, 1, false), LoadError::None},
        {"baseline jpeg a pixel past it, padded with comments",
         damaged::JpegWith(static_cast<uint16_t>(jpegWidth + 1), 1, false, 0, 0, 70000), LoadError::NotAPicture},
        {"rle8 bmp at 255 pixels for 2 bytes", damaged::Rle8Claiming(510, 4096, 4096), LoadError::None},
        {"rle8 bmp a row past it", damaged::Rle8Claiming(510, 4097, 4096), LoadError::NotAPicture},
        {"bmp holding half its rows", damaged::MonoBitmapRows(64, 64, 32), LoadError::None},
        {"bmp holding a row less", damaged::MonoBitmapRows(64, 64, 31), LoadError::NotAPicture},
        {"bmp holding a quarter of its rows", damaged::MonoBitmapRows(64, 64, 16), LoadError::NotAPicture},
        {"gif at its bound", damaged::GifClaiming(8192, 1), LoadError::None},
        {"gif a pixel past it with a comment", gifComment, LoadError::NotAPicture},
        {"gif a pixel past it with a later frame", damaged::GifFrames(8193, 1, 1, 1, 2, 4096), LoadError::NotAPicture},
        // What a whole decode may hold: 200 megapixels and 651 MB.
        {"1-bit png of 200 megapixels", damaged::BlankPng(16320, 12240, 1, false), LoadError::None},
        {"1-bit png a row over", damaged::BlankPng(16320, 12241, 1, false), LoadError::TooLarge},
        {"16-bit grey png of 651 MB", damaged::BlankPng(6000, 13572, 16, false), LoadError::None},
        {"16-bit grey png a row over", damaged::BlankPng(6000, 13573, 16, false), LoadError::TooLarge},
        {"gif of 651 MB", damaged::GifFrames(10000, 16286, 10000, 16286, 39761, 0), LoadError::None},
        {"gif a row over", damaged::GifFrames(10000, 16287, 10000, 16287, 39764, 0), LoadError::TooLarge},
        // A progressive JPEG holds 2 bytes a coefficient for every block:
        // 921 x 921 blocks of 16 x 16 pixels at 4:2:0 are 651 MB.
        {"progressive jpeg of 651 MB of coefficients", damaged::JpegWith(14736, 14736, true, 212100),
         LoadError::None},
        {"progressive jpeg a row of blocks over", damaged::JpegWith(14752, 14752, true, 212600), LoadError::TooLarge},
        {"grey progressive jpeg visiting each block 16 times", damaged::JpegWith(64, 64, true, 0, 16 - ownScans, 0, true),
         LoadError::None},
        {"grey progressive jpeg visiting each block 17 times", damaged::JpegWith(64, 64, true, 0, 17 - ownScans, 0, true),
         LoadError::NotAPicture},
    };
    for (const auto& c : edges) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(platform::PictureFile(file("edge", c.Bytes)).Error(), c.Error);
    }
}

// Files whose headers tell the truth, each a few hundred kilobytes at most,
// of pictures no photograph comes near: decoded, each would take seconds and
// gigabytes. Every read of them (the probe, a thumbnail, a new game's) costs
// no more than the same reads of a genuine photograph in this test: a
// generous multiple of its time, and its peak memory + 150 MB.
TEST(LoadPicture, TruthfulPicturesCostNoMoreThanAPhotograph) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.png");
    ASSERT_TRUE(damaged::Drawing(3000, 2000).save(photo, "PNG"));
    struct Cost {
        double Seconds, Megabytes;
        platform::LoadError Error;
    };
    // AddressSanitizer holds freed memory back for a while: what a process
    // keeps resident then tells nothing of what a read needs at once.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kMemory = false;
#else
    constexpr bool kMemory = true;
#endif
    // The chooser's read (its thumbnail), then a new game's, or the
    // thumbnail's alone.
    auto read = [](const QString& path, bool game = true) {
        const double base = bench::ResetPeak();
        const auto start = std::chrono::steady_clock::now();
        platform::PictureFile picture(path);
        const QImage thumb = picture.Scaled(QSize(120, 80));
        if (game) picture.Covering(QSize(900, 600));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return Cost{took.count(), bench::PeakMegabytes() - base, picture.Error()};
    };
    Cost genuine = read(photo);
    ASSERT_EQ(genuine.Error, platform::LoadError::None);
    for (int i = 0; i < 2; ++i) {
        const Cost again = read(photo);
        genuine.Seconds = std::min(genuine.Seconds, again.Seconds);
        genuine.Megabytes = std::max(genuine.Megabytes, again.Megabytes);
    }
    // The blank rows are honest: they decode.
    const QImage blank = QImage::fromData(damaged::BlankPng(300, 200, 8, true));
    ASSERT_EQ(blank.size(), QSize(300, 200));
    EXPECT_EQ(blank.pixel(299, 199), qRgb(0x20, 0x40, 0x60));

    QByteArray arithmetic = damaged::JpegWith(32767, 32767, true, 66000);
    arithmetic[arithmetic.indexOf("\xFF\xC2") + 1] = char(0xCA);
    const struct {
        const char* Name;
        QByteArray Bytes;
    } bombs[] = {
        {"1-bit png 20000 x 20000", damaged::BlankPng(20000, 20000, 1, false)},
        {"1-bit png 32767 x 32767", damaged::BlankPng(32767, 32767, 1, false)},
        {"8-bit palette png 16000 x 16000", damaged::BlankPng(16000, 16000, 8, true)},
        {"rle8 bmp 16383 x 16383", damaged::RleRuns(16383, 16383, 8)},
        {"rle4 bmp 16383 x 16383", damaged::RleRuns(16383, 16383, 4)},
        {"1-bit bmp 16383 x 16383 holding half its rows", damaged::MonoBitmapRows(16383, 16383, 8192)},
        {"gif 16000 x 16000", damaged::GifFrames(16000, 16000, 16000, 16000, 62500, 0)},
        {"gif 16000 x 16000 whose first frame a later one pays for", damaged::GifFrames(16000, 16000, 1, 1, 2, 62500)},
        {"progressive jpeg 32767 x 32767 padded with comments", damaged::JpegWith(32767, 32767, true, 0, 0, 1000000)},
        {"progressive jpeg 32767 x 32767", damaged::JpegWith(32767, 32767, true, 1050000)},
        {"arithmetic progressive jpeg 32767 x 32767", arithmetic},
        {"jpeg 8000 x 8000 of 6500 empty scans", damaged::JpegWith(8000, 8000, true, 62500, 6500)},
    };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.Name);
        const Cost cost = read(damaged::Write(dir.filePath("bomb"), bomb.Bytes));
        EXPECT_LT(cost.Seconds, 3 * genuine.Seconds);
        if (kMemory) EXPECT_LT(cost.Megabytes, genuine.Megabytes + 150);
        EXPECT_NE(cost.Error, platform::LoadError::None);
    }
    // Neither the thumbnail nor the game of a large 1-bit picture is made
    // through a whole copy in 32 bits a pixel (192 MB here).
    const QString mono = damaged::Write(dir.filePath("mono.png"), damaged::BlankPng(8000, 6000, 1, false));
    for (const bool game : {false, true}) {
        SCOPED_TRACE(game ? "game" : "thumbnail");
        const Cost cost = read(mono, game);
        EXPECT_EQ(cost.Error, platform::LoadError::None);
        if (kMemory) EXPECT_LT(cost.Megabytes, read(photo, game).Megabytes + 100);
    }
}

}  // namespace
