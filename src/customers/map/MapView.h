// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/map/MapProjection.h"
#include "customers/map/MapTileSource.h"

#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <qqmlintegration.h>

/// A slippy map of 256 px Web-Mercator raster tiles: drag to pan, the wheel
/// (or + and -) to zoom between 0 and 19, and a click that is not a drag
/// (or Enter, which picks the centre) puts the single marker there and
/// reports its latitude and longitude. The world wraps east-west and stops
/// at its top and bottom edges; a tile that failed is drawn grey.
class MapView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MapTileSource *tiles READ tiles WRITE setTiles NOTIFY tilesChanged)
    Q_PROPERTY(int zoom READ zoom WRITE setZoom NOTIFY viewChanged)
    Q_PROPERTY(double centerLatitude READ centerLatitude NOTIFY viewChanged)
    Q_PROPERTY(double centerLongitude READ centerLongitude NOTIFY viewChanged)
    Q_PROPERTY(bool hasMarker READ hasMarker NOTIFY markerChanged)
    Q_PROPERTY(double markerLatitude READ markerLatitude NOTIFY markerChanged)
    Q_PROPERTY(double markerLongitude READ markerLongitude NOTIFY markerChanged)
public:
    explicit MapView(QQuickItem *parent = nullptr);

    MapTileSource *tiles() const { return m_tiles; }
    void setTiles(MapTileSource *tiles);
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    double centerLatitude() const;
    double centerLongitude() const;
    bool hasMarker() const { return m_hasMarker; }
    double markerLatitude() const { return m_marker.latitude; }
    double markerLongitude() const { return m_marker.longitude; }

    Q_INVOKABLE void setCenter(double latitude, double longitude);
    /// Zooms by \a steps keeping the place under the view point \a at where it is.
    Q_INVOKABLE void zoomBy(int steps, QPointF at);
    Q_INVOKABLE void zoomIn() { zoomBy(1, viewCentre()); }
    Q_INVOKABLE void zoomOut() { zoomBy(-1, viewCentre()); }
    Q_INVOKABLE void panBy(double dx, double dy);
    /// Puts the marker at the view point \a at and reports it.
    Q_INVOKABLE void pickAt(QPointF at);
    Q_INVOKABLE void pickCentre() { pickAt(viewCentre()); }
    /// The coordinate under the view point \a at.
    Q_INVOKABLE QPointF coordinateAt(QPointF at) const; // x = longitude, y = latitude

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void tilesChanged();
    void viewChanged();
    void markerChanged();
    /// The marker was set: the coordinate with six decimals.
    void picked(const QString &latitude, const QString &longitude);

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointF viewCentre() const { return { width() / 2, height() / 2 }; }
    QPointF topLeft() const;
    void normalise();
    void changed();
    void requestVisible();

    QPointer<MapTileSource> m_tiles;
    int m_zoom = 5;
    QPointF m_centre; // world pixel of the view's centre at m_zoom
    bool m_centreSet = false;
    bool m_hasMarker = false;
    MapProjection::Coordinate m_marker;
    QPointF m_pressAt;
    QPointF m_lastAt;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_wheel = 0; // eighths of a degree not yet turned into a zoom step
};
