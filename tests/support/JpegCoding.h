// JPEGs in the codings cameras, phones and image editors write, made with
// libjpeg itself: Qt's writer offers only its own (colour at half
// resolution, Huffman coding). Rows come from a function, so that a
// photograph of 200 megapixels is written without holding its pixels.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace damaged {

enum class Sampling { Full, Half, Quarter };  // colour at 4:4:4, 4:2:2, 4:2:0

struct JpegCoding {
    bool Progressive = false;
    Sampling Colour = Sampling::Quarter;
    bool Arithmetic = false;
    bool Grey = false;
    bool Cmyk = false;  // inverted CMYK with an Adobe marker, as print programs write it
    int Quality = 90;
};

// Fills one row: 3 bytes a pixel (RGB), 1 for grey, 4 for CMYK.
using JpegRow = std::function<void(int y, unsigned char* row)>;

// A w x h JPEG in `coding`, written to `file` (a memory buffer when null,
// returned); empty when libjpeg fails.
inline QByteArray EncodeJpeg(int w, int h, const JpegCoding& coding, const JpegRow& fill, FILE* file = nullptr) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (file)
        jpeg_stdio_dest(&c, file);
    else
        jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = coding.Grey ? 1 : coding.Cmyk ? 4 : 3;
    c.in_color_space = coding.Grey ? JCS_GRAYSCALE : coding.Cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    if (coding.Cmyk) jpeg_set_colorspace(&c, JCS_CMYK);
    jpeg_set_quality(&c, coding.Quality, TRUE);
    if (!coding.Grey) {
        const int h0 = coding.Colour == Sampling::Full ? 1 : 2, v0 = coding.Colour == Sampling::Quarter ? 2 : 1;
        c.comp_info[0].h_samp_factor = coding.Cmyk ? 1 : h0;
        c.comp_info[0].v_samp_factor = coding.Cmyk ? 1 : v0;
        for (int i = 1; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    }
    c.arith_code = coding.Arithmetic ? TRUE : FALSE;
    if (coding.Progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * static_cast<size_t>(c.input_components));
    while (c.next_scanline < c.image_height) {
        fill(static_cast<int>(c.next_scanline), row.data());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return bytes;
}

// Puts a colour at pixel x of a row in `coding`: grey, inverted CMYK (the
// colour as 255 less each ink, no black ink) or RGB.
inline void PutPixel(const JpegCoding& coding, unsigned char* row, int x, QRgb colour) {
    if (coding.Grey) {
        row[x] = static_cast<unsigned char>(qGray(colour));
        return;
    }
    const int n = coding.Cmyk ? 4 : 3;
    unsigned char* p = row + n * x;
    p[0] = static_cast<unsigned char>(qRed(colour));
    p[1] = static_cast<unsigned char>(qGreen(colour));
    p[2] = static_cast<unsigned char>(qBlue(colour));
    if (n == 4) p[3] = 255;
}

// An image's pixels in `coding`.
inline QByteArray EncodeJpeg(const QImage& image, const JpegCoding& coding) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return EncodeJpeg(rgb.width(), rgb.height(), coding, [&](int y, unsigned char* row) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) PutPixel(coding, row, x, line[x]);
    });
}

// The same file with its frame header saying w x h, and `data` zero bytes
// at the start of its first scan's data (as much as a real picture that
// size holds, for the bounds on what a file can hold).
inline QByteArray ClaimingSize(QByteArray jpeg, int w, int h, qsizetype data) {
    for (qsizetype at = 2; at + 9 < jpeg.size(); ++at) {
        const uchar m = static_cast<uchar>(jpeg[at + 1]);
        if (static_cast<uchar>(jpeg[at]) != 0xFF || m < 0xC0 || m > 0xCF || m == 0xC4 || m == 0xC8 || m == 0xCC)
            continue;
        jpeg[at + 5] = char(h >> 8);
        jpeg[at + 6] = char(h);
        jpeg[at + 7] = char(w >> 8);
        jpeg[at + 8] = char(w);
        break;
    }
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    return jpeg.insert(sos + 2 + (uchar(jpeg[sos + 2]) << 8 | uchar(jpeg[sos + 3])), QByteArray(data, '\0'));
}

}  // namespace damaged
