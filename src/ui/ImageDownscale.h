// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/// An image file held in memory: what is uploaded as a logo or an avatar.
struct ImageFile {
    ImageFile() = default;
    ImageFile(QByteArray data, QString fileName, QString mimeType)
        : data(std::move(data))
        , fileName(std::move(fileName))
        , mimeType(std::move(mimeType))
    { }
    QByteArray data;
    QString fileName;
    QString mimeType;
};

struct DownscaleOptions {
    DownscaleOptions() = default;
    int maxDimension = 512;
    qint64 maxBytes = 409'600;
    /// JPEG quality in percent: the first try, the step down and the lowest allowed.
    int firstQuality = 85;
    int qualityStep = 15;
    int minQuality = 50;
};

/// Shrinks a picture before it is uploaded (organisation logos, avatars): at
/// most maxDimension pixels on its longer side and, where re-encoding can get
/// it there, at most maxBytes, as a JPEG on white. The orientation tag is
/// honoured. A file that cannot be decoded, or that is already small enough,
/// or that re-encoding would only make larger, comes back as it was given.
ImageFile downscaleImage(const ImageFile &input, const DownscaleOptions &options = {});
