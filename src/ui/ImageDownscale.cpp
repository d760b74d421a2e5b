// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ImageDownscale.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shrinks an image to a maximum side length and re-encodes it as JPEG, lowering the quality
// stepwise to approach a byte limit. downscaleImage decodes the input, draws it onto an opaque
// canvas, and passes that to encodeJpeg, where an empty result signals failure. Whenever decoding
// or encoding fails, or nothing would be gained, the input is returned unchanged.
QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) return {};
    return out;
}

// "pics/me.old.png" becomes "me.old.jpg"; ".png" has nothing before its dot and becomes
// "avatar.jpg".
QString jpegName(const QString &fileName)
{
    // Only the last part of a path, and without its extension.
    QString base = QFileInfo(fileName).fileName();
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot >= 0) base.truncate(dot);
    if (base.trimmed().isEmpty()) base = u"avatar"_s;
    return base + u".jpg"_s;
}

} // namespace

ImageFile downscaleImage(const ImageFile &input, const DownscaleOptions &options)
{
    QByteArray bytes = input.data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return input;
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file while decoding, so the size below is the upright
    // one; the new canvas does not carry that metadata.
    reader.setAutoTransform(true);
    const QImage decoded = reader.read();
    if (decoded.isNull() || decoded.width() <= 0 || decoded.height() <= 0) return input;

    const int longer = std::max(decoded.width(), decoded.height());
    // Capped at 1 so small images are not enlarged. With a limit of 512, 2048x1024 gives 0.25 and
    // thus 512x256.
    const double factor = std::min(1.0, double(options.maxDimension) / longer);
    const bool scaling = factor < 1.0;
    if (!scaling && input.data.size() <= options.maxBytes) return input;

    // Very narrow images could round to 0, which would make a null canvas.
    const int w = std::max(1, int(std::lround(decoded.width() * factor)));
    const int h = std::max(1, int(std::lround(decoded.height() * factor)));
    QImage canvas(w, h, QImage::Format_RGB32);
    // JPEG has no alpha channel, so transparent areas come out white.
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, w, h), decoded);
    }

    int quality = options.firstQuality;
    QByteArray encoded = encodeJpeg(canvas, quality);
    // With a first quality of 90, step 10 and minimum 60, it tries 90, 80, 70 and 60 at most. The
    // last result is kept even if still over maxBytes. The step must be positive for the loop to
    // end.
    while (!encoded.isEmpty() && encoded.size() > options.maxBytes
        && quality - options.qualityStep >= options.minQuality) {
        quality -= options.qualityStep;
        encoded = encodeJpeg(canvas, quality);
    }
    if (encoded.isEmpty()) return input;
    // At unchanged dimensions a re-encode is worth keeping only if smaller; a scaled image is
    // returned whatever its byte size, since the dimension limit matters too.
    if (encoded.size() >= input.data.size() && !scaling) return input;
    return ImageFile(encoded, jpegName(input.fileName), u"image/jpeg"_s);
}
