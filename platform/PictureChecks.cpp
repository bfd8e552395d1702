// The checks a picture file passes before any decoder sees it: what its
// header claims against the bytes the file holds, and what decoding it
// whole would cost. A file that fails is refused at once, as damaged or as
// too large to play.
#include "platform/PictureChecks.h"

#include "platform/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

using Header = PictureHeader;

// Bounds on how many pixels a file of a given size can honestly hold. Each
// sits above the most a format's coding can compress, so that every picture
// a program writes passes (photographs, uniform colours, 1-bit and tiny
// pictures); a header that claims more is damaged and is refused before a
// decoder reserves memory or time for it.

// Deflate codes its longest match, 258 bytes, in no less than 2 bits (1-bit
// length and distance codes): at most 1032 bytes of raw rows (filter bytes
// and pixel bytes) per compressed byte. A uniform 1-bit PNG comes close.
constexpr int64_t kDeflateMaxRatio = 1100;

// A Huffman-coded JPEG spends at least a bit on every 8 x 8 block of its most
// finely sampled component: a baseline block needs a DC code and an end code,
// and a progressive file codes every block's DC in its first DC scan (only
// its AC scans can skip runs of empty blocks). That is 512 pixels a byte at
// most; a uniform progressive grey picture reaches about 256.
constexpr int64_t kJpegPixelsPerByte = 1024;
// Arithmetic coding needs almost nothing for a uniform picture (some 200
// bytes for 8000 x 6000), so its size cannot tell such a file from a damaged
// header. This bound passes any arithmetic-coded picture with real content,
// drawings on a plain ground included, and keeps what a file of a few hundred
// bytes can claim to a few megapixels; only large, nearly uniform pictures in
// a coding that hardly any program writes are refused.
constexpr int64_t kArithmeticJpegPixelsPerByte = 16384;

// LZW codes are at most 12 bits and a code stands for at most 4096 pixels:
// about 2731 pixels per byte of image data at best.
constexpr int64_t kGifPixelsPerByte = 4096;

// An RLE bitmap draws at most 255 pixels with the 2 bytes of a run; a file
// as encoders write it, every pixel drawn, stays under 127.5 pixels a byte.
// Its escapes draw nothing: an end of line, a jump or an end of picture skips
// as many pixels as the header likes for 2 or 4 bytes, and the decoder does
// not touch them. So a header is held to the pixels its runs can draw; else
// a file of 17 KB could claim a quarter of a gigapixel.
constexpr int64_t kRlePixelsPerTwoBytes = 255;

// What a decode may cost where it cannot be reduced: a BMP, GIF or PNG is
// decoded whole, and a JPEG of several scans keeps every coefficient of the
// whole picture until its last scan. A header that tells the truth can still
// claim a picture no photograph comes near (a 1-bit PNG of 32767 x 32767 is
// 130 KB), and decoding it would take seconds and gigabytes. So such a
// decode is held to what the largest photographs players have cost, and
// anything larger is refused as too large to play:
// - the most pixels: a 200-megapixel phone photograph (16320 x 12240);
// - the most held by the decoder: a 108-megapixel phone photograph
//   (12032 x 9024) saved progressively at full colour resolution, as image
//   editors export by default, keeps 2 bytes for each of the 64
//   coefficients of its 1504 x 1128 blocks in each of its 3 components,
//   651 MB. A 200-megapixel one progressive at 4:2:0 keeps 599 MB, a
//   48-megapixel CMYK one 384 MB; whole, 163 megapixels of 32-bit pixels
//   take as much.
constexpr int64_t kMaxWholePixels = int64_t(16320) * 12240;
constexpr int64_t kMaxDecodeBytes = int64_t(1504) * 1128 * 3 * 64 * 2;

// A JPEG of several scans goes over the coefficients of its blocks once a
// scan (an empty scan too): encoders visit each block up to 6 times (DC,
// AC bands, refinements), so 16 visits a block leave room for any of them
// while thousands of empty scans are refused.
constexpr int64_t kMaxJpegBlockVisits = 16;

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Big16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint16_t Little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Little32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A picture its decoder must hold whole (decodeBytes: what that takes) is
// refused over the caps above, as too large to play.
Header Capped(Header header, int64_t pixels, int64_t decodeBytes) {
    if (header.Error == LoadError::None && (pixels > kMaxWholePixels || decodeBytes > kMaxDecodeBytes)) {
        header.Error = LoadError::TooLarge;
        header.W = header.H = 0;
    }
    return header;
}

// Sides first (a side over the limit is a picture too large to play, not a
// damaged file), then the pixels against what the file can hold.
Header Sized(PictureFormat format, int64_t w, int64_t h, bool plausible, int bytesPerPixel = 4) {
    Header out;
    out.Format = format;
    if (w < 1 || h < 1) return out;
    if (w > kMaxPictureSide || h > kMaxPictureSide) {
        out.Error = LoadError::TooLarge;
        return out;
    }
    if (!plausible) return out;
    out.Error = LoadError::None;
    out.W = w;
    out.H = h;
    out.BytesPerPixel = bytesPerPixel;
    return out;
}

Header CheckPng(ByteSource& in) {
    // The signature is checked; every chunk must fit in what is left of the
    // file, IHDR first.
    in.Skip(8);
    bool haveHeader = false;
    uint8_t ihdr[13] = {};
    int64_t idat = 0;
    bool transparent = false;
    while (in.Left() > 0) {
        uint8_t head[8];
        if (!in.Read(head, 8)) return {};
        const uint32_t length = Big32(head);
        const QByteArray type(reinterpret_cast<const char*>(head + 4), 4);
        // The end chunk holds nothing, and the decoder does not read its
        // checksum: a copy cut inside it still decodes.
        if (haveHeader && type == "IEND") break;
        if (length > 0x7FFFFFFFu || length + qint64(4) > in.Left()) return {};
        if (!haveHeader) {
            if (type != "IHDR" || length != 13 || !in.Read(ihdr, 13) || !in.Skip(4)) return {};
            haveHeader = true;
            continue;
        }
        if (type == "IDAT") idat += length;
        if (type == "tRNS") transparent = true;
        in.Skip(length + qint64(4));
    }
    if (!haveHeader) return {};
    const int64_t w = Big32(ihdr), h = Big32(ihdr + 4);
    const int depth = ihdr[8], colour = ihdr[9];
    int channels = 0;
    switch (colour) {
        case 0: channels = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0; break;
        case 2: channels = depth == 8 || depth == 16 ? 3 : 0; break;
        case 3: channels = depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0; break;
        case 4: channels = depth == 8 || depth == 16 ? 2 : 0; break;
        case 6: channels = depth == 8 || depth == 16 ? 4 : 0; break;
        default: break;
    }
    if (channels == 0 || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1) return {};
    const bool sides = w <= kMaxPictureSide && h <= kMaxPictureSide;  // no overflow below
    const bool plausible = sides && h * (1 + (w * channels * depth + 7) / 8) <= idat * kDeflateMaxRatio;
    // Sixteen bits a channel decode to 64-bit pixels; a 1-bit picture to
    // bits, one of palette or opaque grey colours to bytes, any other to
    // 32-bit pixels.
    const int bytesPerPixel = depth == 16 ? 8 : 4;
    const bool indexed = colour == 3 || (colour == 0 && !transparent);
    const int64_t rowBytes = depth == 16 ? 8 * w : !indexed ? 4 * w : depth == 1 ? (w + 31) / 32 * 4 : w;
    return Capped(Sized(PictureFormat::Png, w, h, plausible, bytesPerPixel), w * h, rowBytes * h);
}

// The data of a JPEG scan run from its header to the next marker but a
// restart marker, as the decoder reads them: a 0xFF byte followed by 0x00
// is a stuffed data byte, fill bytes (0xFF) stand before a marker. Adds up
// the bytes the scan holds; gives the marker that ends it, or -1 at the end
// of the file (a copy cut short decodes as far as it goes).
int JpegScanData(ByteSource& in, int64_t* bytes) {
    for (;;) {
        *bytes += in.SkipToFF();
        int b = in.Byte();
        while (b == 0xFF) b = in.Byte();
        if (b < 0) return -1;
        if (b != 0x00 && (b < 0xD0 || b > 0xD7)) return b;
        *bytes += 2;
    }
}

Header CheckJpeg(ByteSource& in) {
    // Marker segments after SOI, each within the file. Between segments the
    // decoder skips whatever is not a marker (it warns of "extraneous
    // bytes"): some cameras and editors pad their segments with zeros, and
    // so does a stray byte. Fill bytes (0xFF) and a stuffed 0xFF 0x00 are
    // skipped too. Only the scans' data pay for the picture: segments of
    // comments, EXIF or other application data cost the decoder nothing
    // for the pixels they do not code.
    in.Skip(2);
    struct Component {
        int Id, H, V;
    };
    std::vector<Component> components;
    int64_t w = 0, h = 0, maxH = 1, maxV = 1;
    bool arithmetic = false, progressive = false;
    int64_t scanData = 0, scans = 0, visits = 0;
    bool wholeScan = true;  // every scan codes every component
    int pending = -1;        // a marker the walk over a scan's data ended at
    for (;;) {
        int b = pending;
        pending = -1;
        if (b < 0) {
            b = in.Byte();
            for (;;) {
                while (b >= 0 && b != 0xFF) b = in.Byte();
                while (b == 0xFF) b = in.Byte();
                if (b != 0x00) break;
                b = in.Byte();
            }
        }
        if (b < 0 || b == 0xD9) break;  // the end of the file or of the picture
        const int marker = b;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD8 || (marker == 0xDA && components.empty())) return {};  // no frame before the data
        uint8_t len[2];
        if (!in.Read(len, 2)) break;
        const int length = Big16(len);
        if (length < 2 || length - 2 > in.Left()) {
            if (components.empty()) return {};
            break;  // the decoder stops at a segment cut short
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && components.empty()) {
            uint8_t sof[6];
            if (length < 8 || !in.Read(sof, 6)) return {};
            const int count = sof[5];
            if (count < 1 || length < 8 + 3 * count) return {};
            h = Big16(sof + 1);
            w = Big16(sof + 3);
            for (int c = 0; c < count; ++c) {
                uint8_t comp[3];
                if (!in.Read(comp, 3)) return {};
                const int ch = std::max(1, comp[1] >> 4), cv = std::max(1, comp[1] & 15);
                components.push_back({comp[0], ch, cv});
                maxH = std::max<int64_t>(maxH, ch);
                maxV = std::max<int64_t>(maxV, cv);
            }
            in.Skip(length - 8 - 3 * count);
            arithmetic = marker >= 0xC9;
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            continue;
        }
        if (marker != 0xDA) {
            in.Skip(length - 2);
            continue;
        }
        // A scan: the blocks of its components, each visited once.
        uint8_t count = 0;
        if (length < 3 || !in.Read(&count, 1)) break;
        const int64_t mcusX = (w + 8 * maxH - 1) / (8 * maxH), mcusY = (h + 8 * maxV - 1) / (8 * maxV);
        for (int c = 0; c < count && 1 + 2 * c + 2 <= length - 2; ++c) {
            uint8_t comp[2];
            if (!in.Read(comp, 2)) return {};
            for (const Component& k : components)
                if (k.Id == comp[0]) visits += mcusX * k.H * mcusY * k.V;
        }
        in.Skip(length - 3 - 2 * qint64(count));
        ++scans;
        if (count < static_cast<int>(components.size())) wholeScan = false;
        pending = JpegScanData(in, &scanData);
    }
    if (components.empty()) return {};
    const int64_t perByte = arithmetic ? kArithmeticJpegPixelsPerByte : kJpegPixelsPerByte;
    const bool sides = w <= kMaxPictureSide && h <= kMaxPictureSide;  // no overflow below
    const Header header = Sized(PictureFormat::Jpeg, w, h, sides && w * h <= scanData * perByte);
    // A single scan is decoded straight at the reduced size, a few rows at a
    // time. Several scans are gathered first, every block's coefficients
    // (64 of 2 bytes) for the whole picture, and each scan goes over the
    // blocks it codes, however little it holds.
    if (!progressive && scans <= 1 && wholeScan) return header;
    int64_t blocks = 0;
    for (const Component& k : components)
        blocks += (w + 8 * maxH - 1) / (8 * maxH) * k.H * ((h + 8 * maxV - 1) / (8 * maxV)) * k.V;
    if (visits > kMaxJpegBlockVisits * blocks) return {};
    return Capped(header, 0, blocks * 128);
}

// Walks a run of GIF sub-blocks to its terminator, adding up their bytes;
// false where the file ends first, having added the bytes that are there.
bool GifSubBlocks(ByteSource& in, int64_t* bytes) {
    for (;;) {
        const int n = in.Byte();
        if (n < 0) return false;
        if (n == 0) return true;
        const int64_t there = std::min<int64_t>(n, in.Left());
        in.Skip(there);
        *bytes += there;
        if (there < n) return false;
    }
}

Header CheckGif(ByteSource& in) {
    uint8_t screen[13];
    if (!in.Read(screen, 13)) return {};
    if (screen[10] & 0x80) in.Skip(qint64(3) << ((screen[10] & 7) + 1));
    int64_t w = Little16(screen + 6), h = Little16(screen + 8);
    // The decoder shows the first image and reads no further. Up to that
    // image every block must be whole; its data may be cut short (the decoder
    // shows what there is). Only that image's data pay for the picture: the
    // data of later images and of extension blocks are never decoded into it.
    bool haveImage = false;
    int64_t data = 0;
    for (;;) {
        const int block = in.Byte();
        if (block == 0x3B) break;
        int64_t ignored = 0;
        uint8_t desc[9];
        if (block == 0x21) {
            if (in.Byte() < 0 || !GifSubBlocks(in, &ignored)) break;
        } else if (block == 0x2C && in.Read(desc, 9) &&
                   (!(desc[8] & 0x80) || in.Skip(qint64(3) << ((desc[8] & 7) + 1))) && in.Byte() >= 0) {
            // A logical screen side of 0 takes the first image's extent.
            if (w == 0) w = Little16(desc) + Little16(desc + 4);
            if (h == 0) h = Little16(desc + 2) + Little16(desc + 6);
            haveImage = true;
            GifSubBlocks(in, &data);
            break;
        } else {
            return {};
        }
    }
    if (!haveImage) return {};
    // Decoded whole, into 32-bit pixels of the logical screen's size.
    return Capped(Sized(PictureFormat::Gif, w, h, w * h <= data * kGifPixelsPerByte), w * h, 4 * w * h);
}

Header CheckBmp(ByteSource& in) {
    uint8_t head[18];
    if (!in.Read(head, 18)) return {};
    const int64_t offBits = Little32(head + 10);
    const int64_t dibSize = Little32(head + 14);
    int64_t w = 0, h = 0;
    int bits = 0;
    uint32_t compression = 0;
    uint32_t alphaMask = 0;
    if (dibSize == 12) {
        uint8_t core[8];
        if (!in.Read(core, 8) || Little16(core + 4) != 1) return {};
        w = static_cast<int16_t>(Little16(core));
        h = static_cast<int16_t>(Little16(core + 2));
        bits = Little16(core + 6);
    } else if (dibSize == 40 || dibSize == 52 || dibSize == 56 || dibSize == 64 || dibSize == 108 || dibSize == 124) {
        uint8_t info[16];
        if (!in.Read(info, 16) || Little16(info + 8) != 1) return {};
        w = static_cast<int32_t>(Little32(info));
        h = static_cast<int32_t>(Little32(info + 4));
        bits = Little16(info + 10);
        compression = Little32(info + 12);
        uint8_t masks[16];
        if (dibSize >= 108 && in.Skip(20) && in.Read(masks, 16)) alphaMask = Little32(masks + 12);
    } else {
        return {};
    }
    h = h < 0 ? -h : h;  // top-down rows
    const bool depthKnown = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    const bool packed = compression == 0 || (compression == 3 && (bits == 16 || bits == 32));
    if (!depthKnown || !(rle || packed)) return {};
    // The pixel data start where the header says, or right after the header
    // where that offset is bogus (as the decoder takes it).
    const int64_t start = std::max<int64_t>(offBits, 14 + dibSize);
    if (start > in.Size()) return {};
    const int64_t data = in.Size() - start;
    const bool sides = w <= kMaxPictureSide && h <= kMaxPictureSide;  // no overflow below
    // Rows are padded to 4 bytes. A file cut short (an interrupted copy)
    // decodes as far as its whole rows go; one that holds less than half the
    // rows its header claims is damaged.
    const int64_t row = (w * bits + 31) / 32 * 4;
    const bool plausible = sides && (rle ? 2 * w * h <= data * kRlePixelsPerTwoBytes : h * row <= 2 * data);
    Header out = Sized(PictureFormat::Bmp, w, h, plausible);
    // The decoder's own pixel format: 32-bit pixels keep their alpha where
    // the header gives an alpha mask for bit fields, or the usual one for
    // plain 32-bit pixels.
    const bool alpha = alphaMask != 0 && (compression == 3 || (bits == 32 && alphaMask == 0xFF000000u));
    out.Decoded = bits == 1   ? QImage::Format_Mono
                  : bits <= 8 ? QImage::Format_Indexed8
                  : alpha     ? QImage::Format_ARGB32
                              : QImage::Format_RGB32;
    if (!sides) return out;
    const int64_t decodedRow = bits == 1 ? (w + 31) / 32 * 4 : bits <= 8 ? (w + 3) / 4 * 4 : 4 * w;
    return Capped(out, w * h, decodedRow * h);
}

}  // namespace

PictureHeader CheckPictureHeader(QIODevice& device) {
    ByteSource in(device);
    uint8_t magic[8] = {};
    if (!in.Read(magic, std::min<qint64>(8, in.Size()))) return {};
    in.Rewind();
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.Size() >= 8 && std::equal(png, png + 8, magic)) return CheckPng(in);
    if (in.Size() >= 2 && magic[0] == 0xFF && magic[1] == 0xD8) return CheckJpeg(in);
    if (in.Size() >= 6 && (std::equal(magic, magic + 6, "GIF87a") || std::equal(magic, magic + 6, "GIF89a")))
        return CheckGif(in);
    if (in.Size() >= 2 && magic[0] == 'B' && magic[1] == 'M') return CheckBmp(in);
    return {};
}

}  // namespace platform
