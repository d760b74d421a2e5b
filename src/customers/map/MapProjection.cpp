// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/map/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace MapProjection {

// Converts between coordinates, world pixels and tile addresses, without keeping any state.
// worldPixel() and coordinateAt() are inverses that both scale by worldSize(), apart from wrapping
// longitudes and clamping latitudes. worldSize() clamps an out-of-range zoom, while tileUrl()
// answers it with an empty address.
double worldSize(int zoom)
{
    return std::ldexp(double(kTileSize), std::clamp(zoom, kMinZoom, kMaxZoom));
}

// fmod keeps the sign of its dividend, hence the correction: -190 gives -10, then 350, and so 170.
// 180 itself becomes -180.
double wrapLongitude(double longitude)
{
    if (!std::isfinite(longitude)) return 0;
    double l = std::fmod(longitude + 180.0, 360.0);
    if (l < 0) l += 360.0;
    return l - 180.0;
}

int wrapIndex(qint64 value, int n)
{
    if (n <= 0) return 0;
    // % can be negative too: for n = 8, -1 becomes 7.
    const qint64 r = value % n;
    return int(r < 0 ? r + n : r);
}

QPointF worldPixel(double latitude, double longitude, int zoom)
{
    const double size = worldSize(zoom);
    const double lat = std::isfinite(latitude) ? std::clamp(latitude, -kMaxLatitude, kMaxLatitude) : 0.0;
    const double x = (wrapLongitude(longitude) + 180.0) / 360.0 * size;
    const double phi = lat * std::numbers::pi / 180.0;
    // The equator gives asinh(0) = 0 and so the middle row, y = 128 at zoom 0.
    const double y = (1.0 - std::asinh(std::tan(phi)) / std::numbers::pi) / 2.0 * size;
    return { x, std::clamp(y, 0.0, size) };
}

Coordinate coordinateAt(QPointF pixel, int zoom)
{
    const double size = worldSize(zoom);
    double x = std::isfinite(pixel.x()) ? std::fmod(pixel.x(), size) : 0.0;
    if (x < 0) x += size;
    const double y = std::isfinite(pixel.y()) ? std::clamp(pixel.y(), 0.0, size) : size / 2;
    Coordinate c;
    c.longitude = wrapLongitude(x / size * 360.0 - 180.0);
    const double n = std::numbers::pi * (1.0 - 2.0 * y / size);
    c.latitude = std::clamp(std::atan(std::sinh(n)) * 180.0 / std::numbers::pi, -kMaxLatitude, kMaxLatitude);
    return c;
}

QString coordinateText(double value)
{
    if (!std::isfinite(value)) return {};
    QString text = QString::number(value, 'f', 6);
    // Tiny negative values such as -0.0000001 round to this text.
    if (text == u"-0.000000"_s) text = u"0.000000"_s;
    return text;
}

double clampCentreY(double y, double viewHeight, int zoom)
{
    const double size = worldSize(zoom);
    const double half = viewHeight / 2;
    // Must come first: for a smaller world half would exceed size - half, which std::clamp does
    // not allow. A 512 px world in a 400 px view keeps y in 200..312.
    if (size <= viewHeight) return size / 2;
    return std::clamp(y, half, size - half);
}

QUrl tileUrl(const QString &urlTemplate, int zoom, qint64 x, qint64 y)
{
    if (zoom < kMinZoom || zoom > kMaxZoom) return {};
    const qint64 n = qint64(1) << zoom;
    if (y < 0 || y >= n) return {};
    QString text = urlTemplate.trimmed();
    text.replace(u"{z}"_s, QString::number(zoom))
        .replace(u"{x}"_s, QString::number(wrapIndex(x, int(n))))
        .replace(u"{y}"_s, QString::number(y))
        .replace(u"{s}"_s, u"a"_s);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != u"https"_s && scheme != u"http"_s) return {};
    return url;
}

} // namespace MapProjection
