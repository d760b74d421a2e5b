// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>
#include <QUrl>

/// Web-Mercator arithmetic of the map view: the world at zoom z is a square of
/// 256 * 2^z pixels, x growing east from the antimeridian, y growing south
/// from the top edge (about 85.05° north). Longitudes wrap, latitudes clamp.
namespace MapProjection {

constexpr int kTileSize = 256;
constexpr int kMinZoom = 0;
constexpr int kMaxZoom = 19;
/// The latitude at which the Mercator square ends.
constexpr double kMaxLatitude = 85.0511287798066;

struct Coordinate {
    double latitude = 0;
    double longitude = 0;
};

/// Edge length of the world in pixels at \a zoom.
double worldSize(int zoom);

/// Where \a latitude, \a longitude lies in the world at \a zoom. Latitudes
/// beyond the square are clamped to its edge; longitudes are taken modulo 360.
QPointF worldPixel(double latitude, double longitude, int zoom);

/// The coordinate at a world pixel: x wraps around the world (past the right
/// edge is the left edge again), y is clamped to the square.
Coordinate coordinateAt(QPointF pixel, int zoom);

/// \a value modulo \a n, in [0, n).
int wrapIndex(qint64 value, int n);
/// A longitude taken into [-180, 180).
double wrapLongitude(double longitude);

/// A latitude or longitude as the forms store it: six decimals, with "-0.000000" as "0.000000".
QString coordinateText(double value);

/// The centre's y kept so that the view does not show past the top or bottom
/// edge; a world smaller than the view is centred.
double clampCentreY(double y, double viewHeight, int zoom);

/// The address of one tile: {z}, {x} and {y} of \a urlTemplate replaced by the
/// tile's numbers ({s} by "a"), x wrapped around the world. Empty when y is
/// outside the world, the zoom outside 0..19 or the template not an http(s)
/// address.
QUrl tileUrl(const QString &urlTemplate, int zoom, qint64 x, qint64 y);

} // namespace MapProjection
