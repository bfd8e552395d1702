#include "platform/PictureReader.h"

#include "platform/PictureChecks.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <utility>

namespace platform {

namespace {

const char* FormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp: return "bmp";
        case PictureFormat::Gif: return "gif";
        case PictureFormat::Jpeg: return "jpeg";
        case PictureFormat::Png: return "png";
    }
    return "";
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// Qt's decoders refuse an image over a process-wide allocation limit (128 MB
// by default, which turns away a 48-megapixel photograph). Each read sets it
// from the picture's own checked size and puts back what it found.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : m_Saved(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_Saved); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int m_Saved;
};

// A picture of up to this many pixels is scaled as Qt's decoders scale it,
// through a whole 32-bit copy: 16 MB at most.
constexpr int64_t kConvertedWhole = 4 << 20;

// A picture averaged over squares of k x k pixels, in 32-bit pixels. Only a
// band of rows at a time is converted to 32 bits, so a picture of 1 or
// 8-bit pixels, 64-bit ones or unpremultiplied alpha is never copied whole
// into a picture of its own size (as Qt's smooth scaling and the surface's
// conversion would): for a large picture that copy is the bulk of the cost.
// The squares at the right and bottom edges may be cut short; each is the
// mean of the pixels it holds.
// Colours are averaged as the file stores them, apart from their alpha (not
// premultiplied by it): the game shows a picture opaque, in the colours its
// pixels store, as it shows a small one, and a transparent white ground
// stays white instead of turning black.
QImage Averaged(const QImage& image, int k) {
    constexpr int64_t kBandBytes = 4 << 20;
    const int w = image.width(), h = image.height();
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const int outW = (w + k - 1) / k;
    QImage reduced(outW, (h + k - 1) / k, format);
    if (reduced.isNull()) return QImage();
    std::vector<uint64_t> sums(size_t(outW) * 4);
    const int bandRows = static_cast<int>(std::max<int64_t>(1, kBandBytes / (int64_t(w) * 4)));
    for (int y0 = 0; y0 < h; y0 += bandRows) {
        const QImage band = image.copy(0, y0, w, std::min(bandRows, h - y0)).convertToFormat(format);
        if (band.isNull()) return QImage();
        for (int r = 0; r < band.height(); ++r) {
            const int y = y0 + r;
            const auto* line = reinterpret_cast<const QRgb*>(band.constScanLine(r));
            for (int ox = 0, x = 0; ox < outW; ++ox) {
                uint64_t* sum = &sums[size_t(ox) * 4];
                for (const int end = std::min(w, x + k); x < end; ++x) {
                    sum[0] += qAlpha(line[x]);
                    sum[1] += qRed(line[x]);
                    sum[2] += qGreen(line[x]);
                    sum[3] += qBlue(line[x]);
                }
            }
            if ((y + 1) % k != 0 && y + 1 != h) continue;
            // A row of squares is complete: each gives its mean.
            const uint64_t rows = uint64_t(y % k) + 1;
            auto* out = reinterpret_cast<QRgb*>(reduced.scanLine(y / k));
            for (int ox = 0; ox < outW; ++ox) {
                uint64_t* sum = &sums[size_t(ox) * 4];
                const uint64_t n = rows * uint64_t(std::min(k, w - ox * k));
                auto mean = [&](int c) { return static_cast<int>((sum[c] + n / 2) / n); };
                out[ox] = qRgba(mean(1), mean(2), mean(3), mean(0));
                std::fill_n(sum, 4, 0);
            }
        }
    }
    return reduced;
}

// A picture scaled to `size` with Qt's smooth scaling; a large one that the
// scaling would first copy whole is averaged down to no less than twice the
// size first.
QImage ScaledSmooth(const QImage& image, QSize size) {
    const int k = std::min(image.width() / (2 * size.width()), image.height() / (2 * size.height()));
    const bool copied = image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied;
    if (k < 2 || !copied || int64_t(image.width()) * image.height() <= kConvertedWhole)
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage reduced = Averaged(image, k);
    return reduced.isNull() ? QImage() : reduced.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

PictureFile::PictureFile(const QString& path) : m_File(path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        m_Error = LoadError::NotFound;
        return;
    }
    // Only a regular file is opened: a FIFO would block the open for ever,
    // and a device could be read without end.
    if (!info.isFile() || !m_File.open(QIODevice::ReadOnly)) {
        m_Error = LoadError::NotAPicture;
        return;
    }
    const PictureHeader header = CheckPictureHeader(m_File);
    m_Error = header.Error;
    m_Format = header.Format;
    m_BytesPerPixel = header.BytesPerPixel;
    m_Decoded = header.Decoded;
    if (header.Error != LoadError::None || !m_File.seek(0)) return;
    m_Stored = QSize(static_cast<int>(header.W), static_cast<int>(header.H));
    // The orientation as the decoder reads it from the header (a JPEG's
    // EXIF data).
    QImageReader reader(&m_File, FormatName(m_Format));
    reader.setAutoDetectImageFormat(false);
    m_Turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    m_Size = m_Turned ? m_Stored.transposed() : m_Stored;
}

void PictureFile::KeepStoredOrientation() {
    m_Upright = false;
    m_Size = m_Stored;
}

bool PictureFile::Decode(QSize scaledSize, QImage* image) {
    if (m_Error != LoadError::None || !m_File.seek(0)) return false;
    QImageReader reader(&m_File, FormatName(m_Format));
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(m_Upright);
    // A reduced decode needs less; the whole picture is the most a decoder
    // of this file may allocate. Sides are at most kMaxPictureSide, so this
    // is at most 8 GB, well within an int of megabytes.
    const int64_t bytes = int64_t(m_Stored.width()) * m_Stored.height() * m_BytesPerPixel;
    const AllocationLimit limit(static_cast<int>((bytes >> 20) + 1));
    // A JPEG decoder reduces as it decodes. Others decode whole and then
    // scale, which is left to them for a small picture; a large one is
    // scaled here without a whole 32-bit copy.
    const bool small = int64_t(m_Stored.width()) * m_Stored.height() <= kConvertedWhole;
    if (m_Format == PictureFormat::Jpeg || (m_Format != PictureFormat::Bmp && small)) {
        // The picture is reduced as it is stored, before it is turned.
        if (scaledSize.isValid()) reader.setScaledSize(m_Turned && m_Upright ? scaledSize.transposed() : scaledSize);
        return reader.read(image) && !image->isNull();
    }
    QImage whole;
    if (m_Format == PictureFormat::Bmp) {
        // The bitmap decoder writes only the pixels that the file draws:
        // those that a file cut short lacks, or that an RLE escape skips,
        // keep what the image held. So it decodes into a cleared image of
        // its own format (which it keeps), and they show as colour 0, black
        // or the first of the file's colours, never as stale memory.
        whole = QImage(m_Stored, m_Decoded);
        if (whole.isNull()) return false;
        whole.fill(0);
    }
    if (!reader.read(&whole) || whole.isNull()) return false;
    *image = scaledSize.isValid() ? ScaledSmooth(whole, scaledSize) : std::move(whole);
    return !image->isNull();
}

CoveringPicture PictureFile::Covering(QSize need) {
    CoveringPicture result;
    result.Error = m_Error;
    if (m_Error != LoadError::None) return result;
    // Only JPEG reduces inside its decoder; asking another format for a
    // smaller size would decode it whole and then scale it.
    const int k = need.isValid() && m_Format == PictureFormat::Jpeg ? ReductionFor(m_Size, need) : 1;
    // Qt's decoder picks its reduction from the sides over the size asked
    // for: asked for the rounded-up share of a side that k does not divide,
    // it would decode at twice that size and scale it down, holding four
    // times the pixels. It is asked for the rounded-down share instead (a
    // pixel short of covering `need` at most), and scales to it from there.
    const QSize target = k > 1 ? QSize(std::max(1, m_Size.width() / k), std::max(1, m_Size.height() / k)) : m_Size;
    // A colour JPEG shown as stored, reduced by a factor that divides its
    // sides, decodes into pixels laid out as a surface's: it is read straight
    // into the surface, so a large photograph is not held twice. Any other
    // picture comes in the decoder's own image and is converted.
    const bool exact = target * k == m_Size;
    if (m_Format == PictureFormat::Jpeg && exact && !(m_Turned && m_Upright))
        result.Pixels.Resize(target.width(), target.height());
    QImage image = result.Pixels.Image();
    const uchar* const own = image.constBits();
    bool decoded = Decode(k > 1 ? target : QSize(), &image);
    // Another format came whole: a large picture is averaged down to what
    // covers `need` before it becomes a surface, which would otherwise be
    // a second copy of it, 32 bits a pixel.
    bool averaged = false;
    if (decoded && need.isValid() && m_Format != PictureFormat::Jpeg &&
        int64_t(image.width()) * image.height() > kConvertedWhole) {
        const int n = std::min(image.width() / need.width(), image.height() / need.height());
        if (n > 1) {
            image = Averaged(image, n);
            averaged = decoded = !image.isNull();
        }
    }
    if (!decoded) {
        result.Pixels = Surface();
        result.Error = LoadError::NotAPicture;
        return result;
    }
    result.FileSize = k > 1 || averaged ? m_Size : image.size();
    if (result.FileSize.width() > kMaxPictureSide || result.FileSize.height() > kMaxPictureSide) {
        result.Pixels = Surface();
        result.Error = LoadError::TooLarge;
        return result;
    }
    if (own == nullptr || image.constBits() != own) result.Pixels = Surface::FromImage(image);
    return result;
}

QImage PictureFile::Scaled(QSize size) {
    QImage image;
    if (!Decode(size, &image)) return QImage();
    return image;
}

int ReductionFor(QSize fileSize, QSize need) {
    for (int k : {8, 4, 2})
        if (CeilDiv(fileSize.width(), k) >= need.width() && CeilDiv(fileSize.height(), k) >= need.height()) return k;
    return 1;
}

CoveringPicture LoadPictureCovering(const QString& path, QSize need) { return PictureFile(path).Covering(need); }

LoadedPicture LoadPicture(const QString& path) {
    CoveringPicture full = LoadPictureCovering(path, QSize());
    LoadedPicture result;
    result.Pixels = std::move(full.Pixels);
    result.Error = full.Error;
    return result;
}

}  // namespace platform
