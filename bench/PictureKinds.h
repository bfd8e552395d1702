// The picture files whose reads the benchmarks cost: genuine photographs up
// to 200 megapixels, the largest of them the yardstick (108 megapixels,
// progressive at full colour resolution, as image editors export), beside
// files whose headers tell the truth about pictures no photograph comes
// near, and the largest pictures of each kind that are still read. Written
// once, to a folder of their own.
#pragma once

#include "tests/support/DamagedPictures.h"
#include "tests/support/JpegCoding.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

struct PictureKind {
    const char* Name;
    QString Path;
};

// One pixel of a photograph-like picture: smooth gradients with fine detail,
// as hard to compress and decode as a real photograph of its size.
inline QRgb PhotographPixel(int x, int y, int w, int h) {
    const int b = static_cast<int>(128 + 100 * std::sin(x * 0.013) * std::cos(y * 0.017)) ^ ((x ^ y) & 15);
    return qRgb(static_cast<int>(int64_t(x) * 255 / w), static_cast<int>(int64_t(y) * 255 / h), b & 255);
}

inline QImage Photograph(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = PhotographPixel(x, y, w, h);
    }
    return image;
}

// A w x h photograph written as a camera, phone or editor codes it, row by
// row (CMYK as print programs write it, inverted, no black ink).
inline bool WritePhotograph(const QString& path, int w, int h, const damaged::JpegCoding& coding) {
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file) return false;
    damaged::EncodeJpeg(w, h, coding, [&](int y, unsigned char* row) {
        for (int x = 0; x < w; ++x) damaged::PutPixel(coding, row, x, PhotographPixel(x, y, w, h));
    }, file);
    return std::fclose(file) == 0;
}

// How many there are; the benchmarks take each by its number.
constexpr int kPictureKinds = 26;

inline const std::vector<PictureKind>& PictureKinds() {
    static std::unique_ptr<QTemporaryDir> temporary;
    static std::vector<PictureKind> kinds;
    if (!kinds.empty()) return kinds;
    // ZELVANO_BENCH_PICTURES names a folder that keeps the files from run to
    // run (the photographs take a minute to write), for running each kind
    // in a process of its own; a file already there is not written again.
    QString folder = qEnvironmentVariable("ZELVANO_BENCH_PICTURES");
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
    }
    const QDir dir(folder);
    auto kept = [&](const QString& name) { return QFileInfo(dir.filePath(name)).size() > 0; };
    auto file = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::number(kinds.size()));
        kinds.push_back({name, kept(path) ? path : damaged::Write(path, bytes)});
    };
    // The yardstick first, then the other genuine photographs.
    auto photo = [&](const char* name, int w, int h, const damaged::JpegCoding& coding) {
        const QString path = dir.filePath(QString::number(kinds.size()) + QStringLiteral(".jpg"));
        if (!kept(path)) WritePhotograph(path, w, h, coding);
        kinds.push_back({name, path});
    };
    using damaged::Sampling;
    photo("photo 108 MP 12032 x 9024 jpeg progressive 4:4:4", 12032, 9024,
          {.Progressive = true, .Colour = Sampling::Full});
    photo("photo 60 MP 9504 x 6336 jpeg progressive 4:4:4", 9504, 6336,
          {.Progressive = true, .Colour = Sampling::Full});
    photo("photo 200 MP 16320 x 12240 jpeg baseline 4:2:0", 16320, 12240, {});
    photo("photo 200 MP 16320 x 12240 jpeg progressive 4:2:0", 16320, 12240, {.Progressive = true});
    photo("photo 48 MP 8000 x 6000 jpeg progressive cmyk", 8000, 6000, {.Progressive = true, .Cmyk = true});
    QImage image;
    for (const char* format : {"PNG", "JPEG"}) {
        const QString path = dir.filePath(QStringLiteral("photo.") + format);
        if (!kept(path)) {
            if (image.isNull()) image = Photograph(8000, 6000);
            QImageWriter writer(path, format);
            writer.setQuality(format[0] == 'J' ? 90 : 50);
            writer.write(image);
        }
        kinds.push_back({format[0] == 'J' ? "photo 8000 x 6000 jpeg" : "photo 8000 x 6000 png", path});
    }
    QByteArray arithmetic = damaged::JpegWith(32767, 32767, true, 66000);
    arithmetic[arithmetic.indexOf("\xFF\xC2") + 1] = char(0xCA);
    file("png 1-bit 20000 x 20000", damaged::BlankPng(20000, 20000, 1, false));
    file("png 1-bit 32767 x 32767", damaged::BlankPng(32767, 32767, 1, false));
    file("png 8-bit palette 16000 x 16000", damaged::BlankPng(16000, 16000, 8, true));
    file("bmp rle8 16383 x 16383", damaged::RleRuns(16383, 16383, 8));
    file("bmp rle4 16383 x 16383", damaged::RleRuns(16383, 16383, 4));
    file("bmp 1-bit 16383 x 16383, half its rows", damaged::MonoBitmapRows(16383, 16383, 8192));
    file("gif 16000 x 16000, first frame paid by a later one", damaged::GifFrames(16000, 16000, 1, 1, 2, 62500));
    file("gif 16000 x 16000", damaged::GifFrames(16000, 16000, 16000, 16000, 62500, 0));
    file("jpeg progressive 32767 x 32767, comment padding", damaged::JpegWith(32767, 32767, true, 0, 0, 1000000));
    file("jpeg progressive 32767 x 32767, 1 MB of data", damaged::JpegWith(32767, 32767, true, 1050000));
    file("jpeg arithmetic progressive 32767 x 32767", arithmetic);
    file("jpeg 8000 x 8000, 6500 empty scans", damaged::JpegWith(8000, 8000, true, 62500, 6500));
    // The largest still read.
    file("png 1-bit 16320 x 12240 (cap)", damaged::BlankPng(16320, 12240, 1, false));
    file("png 8-bit palette 16320 x 12240 (cap)", damaged::BlankPng(16320, 12240, 8, true));
    file("bmp rle8 16320 x 12240 (cap)", damaged::RleRuns(16320, 12240, 8));
    file("gif 10000 x 16286 (cap)", damaged::GifFrames(10000, 16286, 10000, 16286, 39761, 0));
    file("jpeg progressive 14736 x 14736 (cap)", damaged::JpegWith(14736, 14736, true, 212100));
    file("jpeg progressive 8000 x 8000, 10 empty scans", damaged::JpegWith(8000, 8000, true, 62500, 10));
    file("jpeg baseline 32767 x 32767, 1 MB of data", damaged::JpegWith(32767, 32767, false, 1050000));
    return kinds;
}

}  // namespace bench
