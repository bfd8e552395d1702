// What a picture file's header declares, once checked against the file.
#pragma once

#include "platform/Surface.h"

#include <QIODevice>
#include <QImage>

#include <cstdint>

namespace platform {

enum class PictureFormat { Bmp, Gif, Jpeg, Png };

struct PictureHeader {
    LoadError Error = LoadError::NotAPicture;
    PictureFormat Format = PictureFormat::Bmp;
    int64_t W = 0, H = 0;
    int BytesPerPixel = 4;
    QImage::Format Decoded = QImage::Format_Invalid;  // a bitmap's, as its decoder makes it
};

// Reads a picture file's header and walks its chunks, segments or blocks,
// from the start of `device`. The format comes from the content. Refused:
// a file in any format but BMP, GIF, JPEG and PNG, a header that claims more
// than the file can hold (NotAPicture), a side over kMaxPictureSide, and a
// picture whose decode would cost more than the caps allow (TooLarge).
PictureHeader CheckPictureHeader(QIODevice& device);

}  // namespace platform
