// SPDX-License-Identifier: GPL-3.0-or-later
#include "seed/Media.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <cmath>

namespace ombrel::devserver::seed {

// Computes small pictures and tones in memory from a variant number alone, so a variant always
// gives the same pixels and samples. Qt encodes the images through a buffer, while the WAV file is
// put together field by field with two little-endian helpers.
QByteArray makePng(int variant)
{
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The variant shifts the ramp and % 256 wraps it: x = 95 in variant 1 gives 252 + 40 =
            // 292, hence 36.
            const int r = (x * 255 / image.width() + variant * 40) % 256;
            const int g = (y * 255 / image.height() + variant * 70) % 256;
            const int b = ((x / 8 + y / 8) % 2) ? 200 : 90;
            image.setPixel(x, y, qRgb(r, g, b));
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

QByteArray makeLogoPng(int variant)
{
    static const QRgb colours[] = { qRgb(37, 99, 235), qRgb(22, 163, 74), qRgb(234, 88, 12),
        qRgb(147, 51, 234), qRgb(219, 39, 119), qRgb(13, 148, 136) };
    // Entries three apart in a table of six never coincide, so ring and disc differ. variant must
    // not be negative, or the index would be too.
    const QRgb main = colours[variant % 6];
    const QRgb second = colours[(variant + 3) % 6];
    const int size = 128;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half pixel puts the centre at 63.5, between the two middle pixels.
            const double d = std::hypot(x - size / 2.0 + 0.5, y - size / 2.0 + 0.5);
            if (d < 60 && d >= 50) image.setPixel(x, y, main);
            else if (d < 38 && (variant % 2 == 0 || std::abs(x - y) > 10)) image.setPixel(x, y, second);
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

static void put16(QByteArray &b, quint16 v)
{
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}

static void put32(QByteArray &b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}

QByteArray makeWav(int variant)
{
    const int rate = 8000;
    const int samples = rate / 4; // 250 ms
    const double freq = 440.0 + 110.0 * (variant % 4);
    QByteArray pcm;
    pcm.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // Fades in and out over 400 samples (50 ms) to avoid clicks; i = 200 gives 0.5.
        const double env = std::min(1.0, std::min(i, samples - i) / 400.0);
        // Goes through qint16 because converting a negative double straight to an unsigned type is
        // undefined.
        put16(pcm, quint16(qint16(std::sin(2 * M_PI * freq * i / rate) * 12000 * env)));
    }
    QByteArray wav("RIFF");
    // Counts what follows this field: 4 + 24 + 8 header bytes plus the samples, here 4036.
    put32(wav, quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, rate);
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav.append("data");
    put32(wav, quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

} // namespace ombrel::devserver::seed
