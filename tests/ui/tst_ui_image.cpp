// SPDX-License-Identifier: GPL-3.0-or-later
// Shrinking pictures before upload: what is kept as it was, what is scaled and re-encoded,
// the orientation tag, the white background and the file name.
#include "ui/ImageDownscale.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return out;
}

QImage filled(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

/// Noise compresses badly: a picture that needs lower qualities to fit.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return image;
}

QImage decode(const QByteArray &data)
{
    return QImage::fromData(data);
}

} // namespace

class TestUiImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void downscale_data();
    void downscale();
    void orientationIsHonoured();
    void transparencyBecomesWhite();
    void lowestQualityIsUsedWhenStillTooLarge();
};

void TestUiImage::downscale_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept"); // the input comes back as it was
    QTest::addColumn<QSize>("size"); // of the result
    QTest::addColumn<QString>("resultName");

    const QByteArray small = encode(filled(200, 100, Qt::red), "PNG");
    QTest::newRow("small enough") << small << u"logo.png"_s << true << QSize(200, 100) << u"logo.png"_s;
    QTest::newRow("not a picture") << QByteArray("%PDF-1.7 not an image") << u"scan.png"_s << true
                                   << QSize() << u"scan.png"_s;
    QTest::newRow("empty") << QByteArray() << u"nothing.jpg"_s << true << QSize() << u"nothing.jpg"_s;
    QTest::newRow("wide") << encode(filled(2000, 1000, Qt::blue), "PNG") << u"banner.final.PNG"_s
                          << false << QSize(512, 256) << u"banner.final.jpg"_s;
    QTest::newRow("tall, odd sides round") << encode(filled(333, 1001, Qt::green), "PNG") << u"tall.png"_s
                                           << false << QSize(170, 512) << u"tall.jpg"_s;
    QTest::newRow("thin line keeps a pixel") << encode(filled(4000, 2, Qt::black), "PNG") << u"line.png"_s
                                             << false << QSize(512, 1) << u"line.jpg"_s;
    QTest::newRow("no name left") << encode(filled(1024, 1024, Qt::gray), "PNG") << u".png"_s << false
                                  << QSize(512, 512) << u"avatar.jpg"_s;
    // At most 512 px but over the byte limit: re-encoded at the same size.
    QTest::newRow("big file, small picture") << encode(noise(500, 500), "PNG") << u"noise.png"_s << false
                                             << QSize(500, 500) << u"noise.jpg"_s;
}

void TestUiImage::downscale()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QFETCH(QSize, size);
    QFETCH(QString, resultName);
    const ImageFile input(data, name, u"image/png"_s);
    const ImageFile out = downscaleImage(input);
    QCOMPARE(out.fileName, resultName);
    if (kept) {
        QCOMPARE(out.data, data);
        QCOMPARE(out.mimeType, u"image/png"_s);
    } else {
        QCOMPARE(out.mimeType, u"image/jpeg"_s);
        QVERIFY(out.data.startsWith("\xff\xd8\xff"));
        QVERIFY(out.data.size() <= 409'600);
        QCOMPARE(decode(out.data).size(), size);
    }
}

/// \a jpeg with an Exif block whose orientation tag is \a orientation (6: turn a quarter
/// clockwise to show it).
static QByteArray withOrientation(const QByteArray &jpeg, quint8 orientation)
{
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("II\x2a\0\x08\0\0\0", 8); // little-endian TIFF, first directory at 8
    exif += QByteArray("\x01\0", 2); // one entry
    exif += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8); // Orientation, SHORT, one value
    exif += char(orientation);
    exif += QByteArray("\0\0\0", 3);
    exif += QByteArray("\0\0\0\0", 4); // no further directory
    QByteArray segment("\xff\xe1", 2);
    const int length = int(exif.size()) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xff);
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

void TestUiImage::orientationIsHonoured()
{
    // Stored 1000 x 600 with a tag saying "turn a quarter": shown 600 x 1000.
    const QByteArray tagged = withOrientation(encode(filled(1000, 600, Qt::red), "JPEG", 90), 6);
    const ImageFile out = downscaleImage(ImageFile(tagged, u"photo.jpg"_s, u"image/jpeg"_s));
    QCOMPARE(QImage::fromData(out.data).size(), QSize(307, 512));
}

void TestUiImage::transparencyBecomesWhite()
{
    const QByteArray clear = encode(filled(1024, 1024, Qt::transparent, QImage::Format_ARGB32), "PNG");
    const ImageFile out = downscaleImage(ImageFile(clear, u"clear.png"_s, u"image/png"_s));
    const QImage image = decode(out.data);
    QCOMPARE(image.size(), QSize(512, 512));
    const QColor corner = image.pixelColor(0, 0);
    QVERIFY2(corner.red() > 250 && corner.green() > 250 && corner.blue() > 250,
        qPrintable(corner.name()));
}

void TestUiImage::lowestQualityIsUsedWhenStillTooLarge()
{
    // A limit no quality reaches: the picture is scaled and encoded at the lowest quality
    // (55), and used all the same.
    DownscaleOptions tight;
    tight.maxBytes = 2'000;
    const QByteArray big = encode(noise(1000, 1000), "PNG");
    const ImageFile out = downscaleImage(ImageFile(big, u"noise.png"_s, u"image/png"_s), tight);
    QCOMPARE(out.mimeType, u"image/jpeg"_s);
    QCOMPARE(decode(out.data).size(), QSize(512, 512));
    QVERIFY(out.data.size() > tight.maxBytes);
    QCOMPARE(out.data, [&] {
        // What the same picture is at quality 55.
        QImage scaled(512, 512, QImage::Format_RGB32);
        scaled.fill(Qt::white);
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 512, 512), decode(big));
        painter.end();
        return encode(scaled, "jpeg", 55);
    }());
}

QTEST_MAIN(TestUiImage)
#include "tst_ui_image.moc"
