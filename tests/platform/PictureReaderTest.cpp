// Decoding picture files for the game and the chooser: photographs of every
// coding, turned upright, pictures as players have them decoded as Qt
// decodes them, and large pictures averaged down.
#include "platform/PictureReader.h"
#include "platform/Surface.h"
#include "support/DamagedPictures.h"
#include "support/JpegCoding.h"
#include "tools/SamplePictures.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

using platform::Surface;

namespace {

// Photographs in every coding that cameras, phones and image editors write
// play: each decoded at a small size as Qt decodes it, and each at its full
// size as far as the checks go (its header claiming its sides, its data as
// much as such a photograph holds), up to a file one row of blocks past the
// largest. Hostile files at the same bound are in the edges of
// HeadersAreCheckedAgainstTheFileBeforeAnyDecoder.
TEST(LoadPicture, PhotographsOfEveryCodingPlay) {
    QTemporaryDir dir;
    int files = 0;
    auto file = [&](const QByteArray& bytes) { return damaged::Write(dir.filePath(QString::number(++files)), bytes); };
    using damaged::Sampling;
    using platform::LoadError;
    const struct {
        const char* Name;
        damaged::JpegCoding Coding;
        int W, H;
        LoadError Error;
    } cases[] = {
        {"60 MP progressive 4:4:4", {.Progressive = true, .Colour = Sampling::Full}, 9504, 6336, LoadError::None},
        {"108 MP progressive 4:4:4", {.Progressive = true, .Colour = Sampling::Full}, 12032, 9024, LoadError::None},
        {"108 MP progressive 4:4:4, a row of blocks more", {.Progressive = true, .Colour = Sampling::Full}, 12032,
         9032, LoadError::TooLarge},
        {"108 MP progressive 4:2:2", {.Progressive = true, .Colour = Sampling::Half}, 12032, 9024, LoadError::None},
        {"108 MP baseline 4:4:4", {.Colour = Sampling::Full}, 12032, 9024, LoadError::None},
        {"108 MP progressive grey", {.Progressive = true, .Grey = true}, 12032, 9024, LoadError::None},
        {"200 MP baseline 4:2:0", {}, 16320, 12240, LoadError::None},
        {"200 MP progressive 4:2:0", {.Progressive = true}, 16320, 12240, LoadError::None},
        {"48 MP progressive CMYK", {.Progressive = true, .Cmyk = true}, 8000, 6000, LoadError::None},
        {"48 MP baseline CMYK", {.Cmyk = true}, 8000, 6000, LoadError::None},
    };
    const QImage drawing = damaged::Drawing(96, 64);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray jpeg = damaged::EncodeJpeg(drawing, c.Coding);
        const QString path = file(jpeg);
        const QImage qt = damaged::QtDecode(path);
        ASSERT_EQ(qt.size(), drawing.size());
        platform::PictureFile picture(path);
        EXPECT_EQ(picture.Error(), LoadError::None);
        EXPECT_TRUE(picture.Covering(QSize()).Pixels == Surface::FromImage(qt));
        EXPECT_EQ(platform::PictureFile(file(damaged::ClaimingSize(jpeg, c.W, c.H, int64_t(c.W) * c.H / 1024)))
                      .Error(),
                  c.Error);
    }
}

// A photograph whose EXIF orientation says how to turn it is read turned,
// in size and pixels, whole, reduced and as a thumbnail; kept as stored
// when asked.
TEST(LoadPicture, TaggedPhotographsAreReadUpright) {
    QTemporaryDir dir;
    const QRgb red = qRgb(220, 30, 30), green = qRgb(30, 200, 30), blue = qRgb(30, 30, 220),
               yellow = qRgb(230, 220, 40);
    const QByteArray jpeg = damaged::Written(damaged::Quarters(400, 200, {red, green, blue, yellow}), "JPEG");
    auto near = [](QRgb px, QRgb want) {
        return std::abs(qRed(px) - qRed(want)) < 40 && std::abs(qGreen(px) - qGreen(want)) < 40 &&
               std::abs(qBlue(px) - qBlue(want)) < 40;
    };
    // The colours at the centres of the quarters, left to right, top to bottom.
    auto quarters = [&](const QImage& image, const std::array<QRgb, 4>& want) {
        const int w = image.width(), h = image.height();
        return near(image.pixel(w / 4, h / 4), want[0]) && near(image.pixel(3 * w / 4, h / 4), want[1]) &&
               near(image.pixel(w / 4, 3 * h / 4), want[2]) && near(image.pixel(3 * w / 4, 3 * h / 4), want[3]);
    };
    const struct {
        int Tag;
        QSize Shown;
        std::array<QRgb, 4> Quarters;
    } cases[] = {
        {1, {400, 200}, {red, green, blue, yellow}},
        {3, {400, 200}, {yellow, blue, green, red}},   // turned half round
        {6, {200, 400}, {blue, red, yellow, green}},   // a quarter clockwise
        {8, {200, 400}, {green, yellow, red, blue}},   // a quarter anticlockwise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tag);
        const QString path = damaged::Write(dir.filePath(QString("tag%1.jpg").arg(c.Tag)),
                                            damaged::WithOrientation(jpeg, c.Tag));
        platform::PictureFile picture(path);
        EXPECT_EQ(picture.Size(), c.Shown);
        EXPECT_EQ(picture.StoredSize(), QSize(400, 200));
        const platform::CoveringPicture decoded = picture.Covering(QSize());
        const QImage whole = decoded.Pixels.Image();
        EXPECT_EQ(whole.size(), c.Shown);
        EXPECT_TRUE(quarters(whole, c.Quarters));
        const platform::CoveringPicture reduced = picture.Covering(c.Shown / 4);
        EXPECT_EQ(reduced.FileSize, c.Shown);
        EXPECT_EQ(reduced.Pixels.Image().size(), c.Shown / 4);
        EXPECT_TRUE(quarters(reduced.Pixels.Image(), c.Quarters));
        const QImage thumb = picture.Scaled(c.Shown / 10);
        EXPECT_EQ(thumb.size(), c.Shown / 10);
        EXPECT_TRUE(quarters(thumb, c.Quarters));
        picture.KeepStoredOrientation();
        EXPECT_EQ(picture.Size(), QSize(400, 200));
        EXPECT_TRUE(quarters(picture.Covering(QSize(100, 50)).Pixels.Image(), {red, green, blue, yellow}));
    }
}

// Leaves freed blocks the size of a w x h picture's pixels (1, 8 or 32 bits
// a pixel) full of 0xA5, so that an image that a decoder allocates and does
// not wholly draw shows it. Under AddressSanitizer a new block is filled
// with 0xBE anyway.
void SoilHeap(QSize size) {
    const size_t w = static_cast<size_t>(size.width()), h = static_cast<size_t>(size.height());
    std::vector<void*> blocks;
    for (const size_t bytes : {(w + 31) / 32 * 4 * h, (w + 3) / 4 * 4 * h, 4 * w * h})
        for (int i = 0; i < 8; ++i) {
            blocks.push_back(std::malloc(bytes));
            std::memset(blocks.back(), 0xA5, bytes);
        }
    for (void* block : blocks) std::free(block);
}

// A picture with its top `rows` rows cleared to colour 0: black, or the
// first of its colours.
QImage Blank(QImage image, int rows) {
    for (int y = 0; y < rows; ++y) std::memset(image.scanLine(y), 0, static_cast<size_t>(image.bytesPerLine()));
    return image;
}

// 32-bit pixels with an alpha mask in a version 5 header, as GIMP writes
// a picture with transparency; `alpha` replaces the picture's own where it
// is given.
QByteArray AlphaBitmap(const QImage& image, int alpha = -1) {
    const int w = image.width(), h = image.height();
    QByteArray bmp = damaged::Bitmap(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 32, 3, {}, QByteArray());
    bmp.replace(10, 8, damaged::Little(14 + 124, 4) + damaged::Little(124, 4));
    bmp += damaged::Little(0xFF0000, 4) + damaged::Little(0xFF00, 4) + damaged::Little(0xFF, 4) +
           damaged::Little(0xFF000000u, 4) + QByteArray(124 - 56, '\0');
    bmp.reserve(bmp.size() + 4 * qsizetype(w) * h);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            bmp += damaged::Little(alpha < 0 ? line[x] : (line[x] & 0xFFFFFFu) | uint32_t(alpha) << 24, 4);
    }
    return bmp;
}

// Files as players have them: made by programs other than Qt, or cut short
// or padded on the way. Each is played as Qt decodes it, whole and as a
// thumbnail. Where Qt's bitmap decoder leaves pixels undrawn (a short file,
// RLE escapes) they are colour 0, not what memory held.
TEST(LoadPicture, PicturesAsPlayersHaveThemLoadAsQtDecodesThem) {
    QTemporaryDir dir;
    int files = 0;
    auto file = [&](const QByteArray& bytes) { return damaged::Write(dir.filePath(QString::number(++files)), bytes); };
    const QImage drawing = damaged::Drawing(40, 24);
    const QByteArray jpeg = damaged::Written(drawing, "JPEG");
    const qsizetype afterApp0 = 4 + (uchar(jpeg[4]) << 8 | uchar(jpeg[5]));
    const QByteArray exif("\xFF\xE1\0\x16" "Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0", 24);
    const QByteArray png = damaged::Written(drawing, "PNG");
    const QByteArray bmp = damaged::Written(drawing, "BMP");

    // Qt writes no GIF: one of a single frame, and one of two.
    ASSERT_TRUE(tools::WriteGif(drawing, dir.filePath("one.gif")));
    QFile gifFile(dir.filePath("one.gif"));
    ASSERT_TRUE(gifFile.open(QIODevice::ReadOnly));
    const QByteArray gif = gifFile.readAll();
    const qsizetype frameAt = 13 + 3 * 256;  // after the colours
    const QByteArray frame = gif.mid(frameAt, gif.size() - 1 - frameAt);
    const QByteArray twoFrames = gif.left(gif.size() - 1) + frame + ";";

    // A bitmap written top row first says so with a negative height.
    QByteArray topDown = bmp.left(54).replace(22, 4, damaged::Little(static_cast<uint32_t>(-24), 4));
    for (int y = 23; y >= 0; --y) topDown += bmp.mid(54 + y * 120, 120);

    // Each row of its own colour, in runs of 255 pixels: 120 pixels a byte.
    QImage stripes(4080, 16, QImage::Format_Indexed8);
    for (int i = 0; i < 16; ++i) stripes.setColor(i, qRgb(i * 16, 255 - i * 16, i * 5));
    for (int y = 0; y < 16; ++y) std::memset(stripes.scanLine(y), y, 4080);

    // Rows of 100 pixels ended early in rows of 160, a jump over 5 rows and
    // an early end: what the escapes skip is the first colour.
    QImage skipping(160, 40, QImage::Format_Indexed8);
    skipping.setColorTable({qRgb(20, 40, 60), qRgb(200, 100, 0)});
    skipping.fill(0);
    QByteArray skips;
    for (int y = 39; y >= 10; --y) {
        std::memset(skipping.scanLine(y), 1, 100);
        skips += QByteArray("\x64\x01\0\0", 4);
    }
    std::memset(skipping.scanLine(4), 1, 10);
    skips += QByteArray("\0\x02\0\x05\x0A\x01\0\x01", 8);

    const QByteArray alpha = AlphaBitmap(drawing, 0x7F);

    // Blocks of colour on a plain ground, on the 8-pixel grid: arithmetic
    // coding spends next to nothing on a plain 8 x 8 block, and this file
    // holds some 1600 pixels a byte, more than Huffman coding can.
    QImage blocks(1024, 768, QImage::Format_RGB32);
    blocks.fill(QColor(240, 236, 220));
    {
        QPainter painter(&blocks);
        painter.fillRect(128, 128, 256, 192, QColor(200, 40, 40));
        painter.fillRect(512, 256, 320, 64, QColor(30, 90, 160));
        painter.fillRect(64, 512, 640, 128, QColor(40, 150, 60));
    }

    const struct {
        const char* Name;
        QByteArray Bytes;
        QImage Shown;  // where Qt's own decode leaves pixels undrawn
    } cases[] = {
        {"greyscale jpeg", damaged::Written(damaged::Drawing(40, 24, QImage::Format_Grayscale8), "JPEG")},
        {"jpeg with a zero byte after its start marker", QByteArray(jpeg).insert(2, '\0')},
        {"jpeg with a zero byte after its APP0 segment", QByteArray(jpeg).insert(afterApp0, '\0')},
        {"jpeg with two pad bytes after its EXIF segment",
         QByteArray(jpeg).insert(afterApp0, exif + QByteArray(2, '\0'))},
        {"jpeg with 16 zero bytes before its quantisation table",
         QByteArray(jpeg).insert(jpeg.indexOf("\xFF\xDB"), QByteArray(16, '\0'))},
        {"arithmetic-coded blocks of colour on a plain ground", damaged::EncodeJpeg(blocks, {.Arithmetic = true})},
        {"16-bit png", damaged::Written(damaged::Drawing(600, 500, QImage::Format_RGBX64), "PNG")},
        {"png with bytes after its end chunk", png + "trailing bytes"},
        {"png missing its end chunk's checksum", png.left(png.size() - 4)},
        {"gif with zero bytes before its trailer", gif.left(gif.size() - 1) + QByteArray(4, '\0') + ";"},
        {"gif without trailer", gif.left(gif.size() - 1)},
        {"gif whose second frame is cut", twoFrames.left(gif.size() + frame.size() / 2)},
        {"gif whose only frame is cut", gif.left(frameAt + frame.size() / 2)},
        {"top-down bmp", topDown},
        {"bmp missing its last 10 bytes", bmp.left(bmp.size() - 10), Blank(damaged::QtDecode(file(bmp)), 1)},
        {"32-bit bmp with alpha missing its last 10 bytes", alpha.left(alpha.size() - 10),
         Blank(damaged::QtDecode(file(alpha)), 1)},
        {"rle8 bmp", damaged::RleBitmap(stripes, 8)},
        {"rle4 bmp", damaged::RleBitmap(stripes, 4)},
        {"rle8 bmp whose escapes skip pixels", damaged::Bitmap(160, 40, 8, 1, skipping.colorTable(), skips),
         skipping},
    };
    const QSize thumb(13, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = file(c.Bytes);
        const QImage qt = c.Shown.isNull() ? damaged::QtDecode(path) : c.Shown;
        ASSERT_FALSE(qt.isNull());
        platform::PictureFile picture(path);
        EXPECT_EQ(picture.Error(), platform::LoadError::None);
        EXPECT_EQ(picture.Size(), qt.size());
        SoilHeap(qt.size());
        EXPECT_TRUE(picture.Covering(QSize()).Pixels == Surface::FromImage(qt));
        const QImage qtThumb = c.Shown.isNull()
                                   ? damaged::QtDecode(path, thumb)
                                   : c.Shown.scaled(thumb, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        SoilHeap(qt.size());
        EXPECT_TRUE(Surface::FromImage(picture.Scaled(thumb)) == Surface::FromImage(qtThumb));
    }
}

// A large picture that is not a JPEG is averaged down for the game in
// squares, and shows what it shows at a small size: the mean of the colours
// Qt decodes, opaque, whatever their alpha (a transparent white ground stays
// white), and the squares cut short at the right and bottom edges are the
// means of the pixels they hold.
TEST(LoadPicture, LargePicturesAreAveragedFromTheColoursQtDecodes) {
    QTemporaryDir dir;
    // 3001 x 2003: neither side divides into squares of 4. The left half is
    // transparent white, a band below it half transparent, the rest opaque.
    const int w = 3001, h = 2003, k = 4;
    QImage argb(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = x < w / 2   ? qRgba(255, 255, 255, 0)
                      : y < h / 2 ? qRgba(40 + x % 200, 30 + y % 150, 200, y % 3 ? 255 : 128)
                                  : qRgba(x % 256, y % 256, (x + y) % 256, 255);
    }
    // The same in 256 colours, the first of them transparent white.
    QImage indexed(w, h, QImage::Format_Indexed8);
    QList<QRgb> colours{qRgb(255, 255, 255)};
    for (int i = 1; i < 256; ++i) colours.push_back(qRgb(i, 255 - i, (i * 7) & 255));
    indexed.setColorTable(colours);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) indexed.scanLine(y)[x] = x < w / 2 ? 0 : static_cast<uchar>(1 + (x + 3 * y) % 255);
    const QString gif = dir.filePath("t.gif");
    ASSERT_TRUE(tools::WriteGif(indexed, gif));
    {
        // Colour 0 made transparent by a control block before the picture.
        QFile file(gif);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        bytes.insert(13 + 3 * 256, QByteArray("\x21\xF9\x04\x01\0\0\0\0", 8));
        file.resize(0);
        file.seek(0);
        file.write(bytes);
    }
    const struct {
        const char* Name;
        QString Path;
    } cases[] = {
        {"png with alpha", damaged::Write(dir.filePath("t.png"), damaged::Written(argb, "PNG"))},
        {"gif with a transparent colour", gif},
        {"32-bit bmp with alpha", damaged::Write(dir.filePath("t.bmp"), AlphaBitmap(argb))},
        {"opaque png", damaged::Write(dir.filePath("o.png"),
                                      damaged::Written(argb.convertToFormat(QImage::Format_RGB32), "PNG"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // What the game shows of a small picture: Qt's decode made opaque.
        const QImage qt = damaged::QtDecode(c.Path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(qt.size(), QSize(w, h));
        const int ow = (w + k - 1) / k, oh = (h + k - 1) / k;
        QImage want(ow, oh, QImage::Format_RGB32);
        for (int oy = 0; oy < oh; ++oy)
            for (int ox = 0; ox < ow; ++ox) {
                uint64_t sum[3] = {}, n = 0;
                for (int y = oy * k; y < std::min(h, oy * k + k); ++y)
                    for (int x = ox * k; x < std::min(w, ox * k + k); ++x, ++n) {
                        const QRgb px = qt.pixel(x, y);
                        sum[0] += qRed(px);
                        sum[1] += qGreen(px);
                        sum[2] += qBlue(px);
                    }
                want.setPixel(ox, oy, qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n)));
            }
        platform::PictureFile picture(c.Path);
        const platform::CoveringPicture game = picture.Covering(QSize(w / k, h / k));
        ASSERT_TRUE(game);
        EXPECT_EQ(game.FileSize, QSize(w, h));
        EXPECT_TRUE(game.Pixels == Surface::FromImage(want));
        EXPECT_EQ(game.Pixels.Pixel(10, 10), 0xFFFFFFFFu);
    }
}

}  // namespace
