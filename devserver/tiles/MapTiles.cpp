// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiles/MapTiles.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Draws Web-Mercator map tiles as PNG images on demand and keeps them in memory. The route handler
// parses the three numbers, tile() checks their range and looks in m_cache, and drawTile() paints
// what is not there yet. Drawing works in pixels of the whole world, which project() computes, and
// the painter is shifted so that the wanted tile lands on the image. m_cache has no lock, so calls
// to tile() must not run at the same time.
constexpr int kTile = 256;
// At this latitude the projection is as high as it is wide, which makes the world a square: north
// maps to y = 0, south to y = worldSize.
constexpr double kMaxLatitude = 85.0511287798066;

// Degrees, with east and north positive.
struct LonLat {
    double lon;
    double lat;
};

// Very rough outlines (longitude, latitude): enough to tell land from sea.
const std::vector<std::vector<LonLat>> &landMasses()
{
    // Built on the first call and shared afterwards. An outline needs at least one point, because
    // drawTile() calls front() on it; the first point need not be repeated, as the path is closed
    // there.
    static const std::vector<std::vector<LonLat>> land = {
        // North America
        { { -168, 65 }, { -162, 70 }, { -140, 70 }, { -125, 70 }, { -95, 72 }, { -80, 68 },
            { -62, 60 }, { -55, 52 }, { -66, 45 }, { -70, 42 }, { -76, 35 }, { -81, 31 },
            { -80, 25 }, { -82, 29 }, { -90, 30 }, { -97, 27 }, { -97, 22 }, { -90, 21 },
            { -87, 21 }, { -84, 15 }, { -78, 8 }, { -83, 8 }, { -92, 14 }, { -105, 20 },
            { -110, 24 }, { -115, 30 }, { -118, 34 }, { -124, 40 }, { -124, 48 }, { -132, 55 },
            { -140, 60 }, { -152, 58 }, { -165, 60 } },
        // South America
        { { -78, 8 }, { -72, 12 }, { -62, 10 }, { -52, 5 }, { -35, -5 }, { -39, -15 },
            { -48, -26 }, { -58, -35 }, { -65, -42 }, { -68, -55 }, { -75, -50 }, { -73, -38 },
            { -71, -18 }, { -81, -5 }, { -80, 1 } },
        // Africa
        { { -17, 21 }, { -10, 30 }, { -6, 36 }, { 10, 37 }, { 20, 32 }, { 32, 31 }, { 34, 28 },
            { 43, 12 }, { 51, 12 }, { 40, -3 }, { 40, -15 }, { 35, -24 }, { 32, -29 },
            { 20, -35 }, { 17, -29 }, { 12, -17 }, { 13, -6 }, { 9, 4 }, { 5, 6 }, { -8, 4 },
            { -13, 8 }, { -17, 14 } },
        // Eurasia
        { { -10, 36 }, { -9, 43 }, { -2, 44 }, { -5, 48 }, { 2, 51 }, { 8, 54 }, { 5, 58 },
            { 10, 63 }, { 20, 70 }, { 30, 71 }, { 45, 68 }, { 60, 70 }, { 80, 73 }, { 100, 77 },
            { 120, 73 }, { 140, 72 }, { 160, 70 }, { 180, 68 }, { 180, 62 }, { 163, 60 },
            { 157, 51 }, { 142, 59 }, { 135, 54 }, { 140, 46 }, { 130, 42 }, { 127, 35 },
            { 122, 40 }, { 117, 38 }, { 122, 30 }, { 117, 23 }, { 108, 21 }, { 109, 12 },
            { 105, 9 }, { 100, 13 }, { 103, 1 }, { 98, 8 }, { 98, 16 }, { 94, 17 }, { 92, 22 },
            { 87, 21 }, { 80, 15 }, { 77, 8 }, { 73, 17 }, { 70, 22 }, { 66, 25 }, { 57, 25 },
            { 56, 27 }, { 51, 24 }, { 55, 17 }, { 45, 13 }, { 43, 15 }, { 35, 28 }, { 34, 31 },
            { 36, 36 }, { 27, 37 }, { 26, 40 }, { 24, 38 }, { 22, 37 }, { 19, 40 }, { 13, 45 },
            { 12, 44 }, { 16, 40 }, { 18, 40 }, { 8, 44 }, { 3, 43 }, { -1, 37 }, { -6, 36 } },
        // Australia
        { { 114, -22 }, { 122, -18 }, { 130, -12 }, { 137, -12 }, { 142, -11 }, { 146, -19 },
            { 153, -26 }, { 150, -37 }, { 141, -38 }, { 135, -35 }, { 129, -32 }, { 115, -34 } },
        // Greenland
        { { -55, 60 }, { -44, 60 }, { -20, 70 }, { -18, 80 }, { -40, 83 }, { -62, 82 },
            { -70, 77 }, { -55, 68 } },
        // Antarctica
        { { -180, -70 }, { -90, -72 }, { -60, -64 }, { 0, -70 }, { 90, -66 }, { 180, -70 },
            { 180, -kMaxLatitude }, { -180, -kMaxLatitude } },
        // Great Britain
        { { -5, 50 }, { 1, 51 }, { 0, 53 }, { -2, 56 }, { -5, 58 }, { -6, 55 }, { -3, 54 },
            { -5, 52 } },
        // Japan
        { { 130, 31 }, { 135, 34 }, { 140, 35 }, { 142, 40 }, { 141, 45 }, { 144, 44 },
            { 140, 38 }, { 135, 35 }, { 130, 34 } },
        // Madagascar
        { { 44, -25 }, { 47, -25 }, { 50, -15 }, { 49, -12 }, { 44, -16 } },
    };
    return land;
}

QPointF project(double lon, double lat, double worldSize)
{
    // The tangent grows without bound towards the poles; the clamp keeps y within the world.
    lat = std::clamp(lat, -kMaxLatitude, kMaxLatitude);
    const double x = (lon + 180.0) / 360.0 * worldSize;
    // y grows downwards. With worldSize 256, longitude 0 and latitude 0 give (128, 128), and
    // longitude -180 at kMaxLatitude gives (0, 0).
    const double y = (1.0 - std::asinh(std::tan(lat * std::numbers::pi / 180.0)) / std::numbers::pi)
        / 2.0 * worldSize;
    return { x, y };
}

QImage drawTile(int zoom, int x, int y)
{
    // The world's width doubles with each level: 256 pixels at zoom 0, 2048 at zoom 3.
    const double world = std::ldexp(double(kTile), zoom);
    QImage image(kTile, kTile, QImage::Format_RGB32);
    image.fill(QColor(0xaa, 0xd3, 0xdf));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the tile's top left corner to the image's origin: tile (1, 0) shifts everything 256
    // pixels to the left. What falls outside is clipped, and since neighbours draw the same
    // shapes, their edges meet. The painter is not scaled, so pen widths stay in pixels at every
    // zoom.
    p.translate(-x * double(kTile), -y * double(kTile));

    p.setPen(QPen(QColor(0x9c, 0x9c, 0x8c), 1));
    p.setBrush(QColor(0xf2, 0xef, 0xe9));
    for (const auto &outline : landMasses()) {
        QPainterPath path;
        path.moveTo(project(outline.front().lon, outline.front().lat, world));
        for (const LonLat &point : outline)
            path.lineTo(project(point.lon, point.lat, world));
        path.closeSubpath();
        p.drawPath(path);
    }

    // Graticule: every 10°, the equator and the prime meridian stronger.
    for (int lon = -180; lon <= 180; lon += 10) {
        p.setPen(QPen(lon == 0 ? QColor(0x5f, 0x7f, 0x9f) : QColor(0x8f, 0xa8, 0xbf), lon == 0 ? 1.5 : 0.6));
        p.drawLine(project(lon, kMaxLatitude, world), project(lon, -kMaxLatitude, world));
    }
    // Parallels stop at 80° because 90° lies outside the projection. Two points are enough for
    // each line, as Mercator keeps meridians and parallels straight.
    for (int lat = -80; lat <= 80; lat += 10) {
        p.setPen(QPen(lat == 0 ? QColor(0x5f, 0x7f, 0x9f) : QColor(0x8f, 0xa8, 0xbf), lat == 0 ? 1.5 : 0.6));
        p.drawLine(project(-180, lat, world), project(180, lat, world));
    }
    // Painting has to be finished before the image is handed on.
    p.end();
    return image;
}

} // namespace

QByteArray MapTiles::tile(int zoom, int x, int y)
{
    // Checked before the shift below, which is undefined for a negative count. The route turns an
    // empty result into a 404.
    if (zoom < 0 || zoom > kMaxZoom) return {};
    // Level 2 has 4 tiles each way, numbered 0 to 3.
    const int n = 1 << zoom;
    if (x < 0 || x >= n || y < 0 || y >= n) return {};
    // x and y get 20 bits each, with the zoom above them: zoom 2, x 3, y 1 gives 2199026401281. At
    // kMaxZoom the highest index is 127; past level 20 the fields would overlap.
    const quint64 key = (quint64(zoom) << 40) | (quint64(x) << 20) | quint64(y);
    if (const auto it = m_cache.constFind(key); it != m_cache.cend()) return *it;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    drawTile(zoom, x, y).save(&buffer, "PNG");
    // Levels 0 to 7 hold 21845 tiles, so the cache is bounded. It is emptied as a whole rather
    // than by age, and dropped tiles are simply drawn again.
    if (m_cache.size() >= 1024) m_cache.clear();
    m_cache.insert(key, png);
    return png;
}

void MapTiles::registerRoutes(Router &router)
{
    // The handler captures this, so the object must outlive the router.
    router.add("GET", u"/tiles/{z}/{x}/{y}"_s, [this](Request &r) {
        QString yText = r.param(u"y"_s);
        // The {y} segment arrives with its suffix, as in "5.png", and toInt() would reject it
        // uncut.
        if (!yText.endsWith(u".png"_s)) throw ApiError { 404, u"Not found"_s };
        yText.chop(4);
        bool okZ = false, okX = false, okY = false;
        const int zoom = r.param(u"z"_s).toInt(&okZ);
        const int x = r.param(u"x"_s).toInt(&okX);
        const int y = yText.toInt(&okY);
        // Text that is not a number is a 400; a number outside the world is a 404 below.
        if (!okZ || !okX || !okY) throw ApiError { 400, u"Tile numbers must be whole numbers"_s };
        const QByteArray png = tile(zoom, x, y);
        if (png.isEmpty()) throw ApiError { 404, u"No such tile"_s };
        Response response = Response::bytes(png, "image/png");
        // A tile depends on its three numbers alone, so clients may keep it for a day.
        response.setHeader("Cache-Control", "public, max-age=86400");
        return response;
    });
}

} // namespace ombrel::devserver
