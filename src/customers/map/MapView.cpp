// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/map/MapView.h"

#include "customers/map/MapProjection.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>

#include <cmath>

using namespace MapProjection;

namespace {
// Draws the map and turns mouse, wheel and key input into view moves and marker picks. m_centre is
// a world pixel that only means something at m_zoom, so the two have to change together. Panning,
// zooming, recentring and resizing all end in changed(), which normalises the centre, requests the
// visible tiles, schedules a repaint and emits viewChanged(). paint() itself requests nothing; it
// looks tiles up, and the source's tileChanged() signal triggers the next repaint.
const QColor kBackground(0xdd, 0xe3, 0xea);
const QColor kLoading(0xe8, 0xe8, 0xe8);
const QColor kFailed(0xc4, 0xc4, 0xc4);
const QColor kMarker(0xdc, 0x26, 0x26);
} // namespace

MapView::MapView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(ItemAcceptsInputMethod, false);
    setActiveFocusOnTab(true);
    setFillColor(kBackground);
    m_centre = worldPixel(0, 0, m_zoom);
}

void MapView::setTiles(MapTileSource *tiles)
{
    if (m_tiles == tiles) return;
    // Without this the old source would go on repainting the view. changed() below then requests
    // the visible tiles from the new one.
    if (m_tiles) disconnect(m_tiles, nullptr, this, nullptr);
    m_tiles = tiles;
    if (m_tiles) connect(m_tiles, &MapTileSource::tileChanged, this, [this] { update(); });
    Q_EMIT tilesChanged();
    changed();
}

void MapView::setZoom(int zoom)
{
    // Turns the absolute zoom into steps, so the centre is rescaled in one place, zoomBy().
    zoomBy(std::clamp(zoom, kMinZoom, kMaxZoom) - m_zoom, viewCentre());
}

double MapView::centerLatitude() const
{
    return MapProjection::coordinateAt(m_centre, m_zoom).latitude;
}

double MapView::centerLongitude() const
{
    return MapProjection::coordinateAt(m_centre, m_zoom).longitude;
}

void MapView::setCenter(double latitude, double longitude)
{
    m_centre = worldPixel(latitude, longitude, m_zoom);
    m_centreSet = true;
    changed();
}

// May lie outside the world, for example with a negative x near the antimeridian; users of the
// result wrap or clamp it.
QPointF MapView::topLeft() const
{
    return m_centre - viewCentre();
}

QPointF MapView::coordinateAt(QPointF at) const
{
    const Coordinate c = MapProjection::coordinateAt(topLeft() + at, m_zoom);
    return { c.longitude, c.latitude };
}

void MapView::zoomBy(int steps, QPointF at)
{
    const int zoom = std::clamp(m_zoom + steps, kMinZoom, kMaxZoom);
    // At either zoom limit nothing changes and no signal is sent.
    if (zoom == m_zoom) return;
    // The world point under `at` stays under it.
    const QPointF offset = at - viewCentre();
    const QPointF under = m_centre + offset;
    const double factor = std::ldexp(1.0, zoom - m_zoom);
    m_zoom = zoom;
    // From zoom 5 to 6 the factor is 2: with the centre at x = 1000 and an offset of 100, the
    // point 1100 becomes 2200 and the centre 2100, again 100 to its left. Near the top or bottom
    // edge normalise() may still shift y.
    m_centre = under * factor - offset;
    changed();
}

void MapView::panBy(double dx, double dy)
{
    // Subtracted because the arguments say how far the picture moves: dragging it right takes the
    // centre west.
    m_centre -= QPointF(dx, dy);
    changed();
}

void MapView::pickAt(QPointF at)
{
    // Kept as a coordinate, not a pixel, so the marker stays valid when the zoom changes.
    m_marker = MapProjection::coordinateAt(topLeft() + at, m_zoom);
    m_hasMarker = true;
    // Sent before picked(), after the marker fields are set, so handlers of either signal read the
    // new position.
    Q_EMIT markerChanged();
    update();
    Q_EMIT picked(coordinateText(m_marker.latitude), coordinateText(m_marker.longitude));
}

// Brings x into [0, size), so repeated panning around the world does not let it grow: at zoom 5,
// where size is 8192, -10 becomes 8182. Needs the current height for the y limit, hence the call
// on every resize.
void MapView::normalise()
{
    const double size = worldSize(m_zoom);
    double x = std::fmod(m_centre.x(), size);
    if (x < 0) x += size;
    m_centre = { x, clampCentreY(m_centre.y(), height(), m_zoom) };
}

void MapView::changed()
{
    normalise();
    requestVisible();
    update();
    Q_EMIT viewChanged();
}

void MapView::requestVisible()
{
    if (!m_tiles || width() <= 0 || height() <= 0) return;
    const int n = 1 << m_zoom;
    const QPointF tl = topLeft();
    // floor, not a cast, because the left edge can be negative: -10 / 256 must give column -1, not
    // 0.
    const qint64 tx0 = qint64(std::floor(tl.x() / kTileSize));
    // The -1 addresses the last visible pixel: from x = 0 a 512 px view covers columns 0 and 1,
    // not 2. paint() uses the same ranges, so keep both in step.
    const qint64 tx1 = qint64(std::floor((tl.x() + width() - 1) / kTileSize));
    const qint64 ty0 = std::max<qint64>(0, qint64(std::floor(tl.y() / kTileSize)));
    const qint64 ty1 = std::min<qint64>(n - 1, qint64(std::floor((tl.y() + height() - 1) / kTileSize)));
    // From the centre outwards: the source serves the newest wish first.
    const QPointF c = m_centre / kTileSize;
    QList<std::pair<double, QPoint>> wanted;
    for (qint64 ty = ty0; ty <= ty1; ++ty) {
        for (qint64 tx = tx0; tx <= tx1; ++tx) {
            const double d = std::hypot(tx + 0.5 - c.x(), ty + 0.5 - c.y());
            wanted.append({ d, QPoint(wrapIndex(tx, n), int(ty)) });
        }
    }
    // Farthest first, so that the nearest tile is requested last and sits at the end of the queue.
    std::sort(wanted.begin(), wanted.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[d, tile] : wanted)
        m_tiles->request(m_zoom, tile.x(), tile.y());
}

void MapView::paint(QPainter *painter)
{
    const int n = 1 << m_zoom;
    const double size = worldSize(m_zoom);
    const QPointF tl = topLeft();
    const qint64 tx0 = qint64(std::floor(tl.x() / kTileSize));
    const qint64 tx1 = qint64(std::floor((tl.x() + width() - 1) / kTileSize));
    const qint64 ty0 = std::max<qint64>(0, qint64(std::floor(tl.y() / kTileSize)));
    const qint64 ty1 = std::min<qint64>(n - 1, qint64(std::floor((tl.y() + height() - 1) / kTileSize)));
    for (qint64 ty = ty0; ty <= ty1; ++ty) {
        for (qint64 tx = tx0; tx <= tx1; ++tx) {
            // The position uses the unwrapped tx and the lookup the wrapped one, so a world
            // narrower than the view is drawn repeatedly side by side.
            const QRectF target(tx * kTileSize - tl.x(), ty * kTileSize - tl.y(), kTileSize, kTileSize);
            // Stays Failed when there is no source, so the map is then drawn in the darker grey.
            MapTileSource::State state = MapTileSource::State::Failed;
            const QImage *image = m_tiles ? m_tiles->lookup(m_zoom, wrapIndex(tx, n), int(ty), &state) : nullptr;
            if (image)
                painter->drawImage(target, *image);
            else
                painter->fillRect(target, state == MapTileSource::State::Failed ? kFailed : kLoading);
        }
    }
    if (!m_hasMarker) return;
    // The marker in every copy of the world that shows.
    const QPointF at = worldPixel(m_marker.latitude, m_marker.longitude, m_zoom) - tl;
    painter->setRenderHint(QPainter::Antialiasing);
    // Starts at or left of -16 and steps one world width at a time. With size 256 and the marker
    // at 300, ceil(316 / 256) = 2 gives -212, which is skipped, then 44, 300 and so on. The 16 px
    // margin keeps pins that are partly off the side.
    for (double x = at.x() - std::ceil((at.x() + 16) / size) * size; x < width() + 16; x += size) {
        if (x < -16) continue;
        const QPointF tip(x, at.y());
        QPainterPath pin;
        pin.moveTo(tip);
        pin.cubicTo(tip + QPointF(-4, -8), tip + QPointF(-11, -14), tip + QPointF(-11, -22));
        // Half a circle of radius 11 over the top, from the end of the left curve to the start of
        // the right one.
        pin.arcTo(QRectF(tip.x() - 11, tip.y() - 33, 22, 22), 180, -180);
        pin.cubicTo(tip + QPointF(11, -14), tip + QPointF(4, -8), tip);
        painter->setPen(QPen(Qt::white, 2));
        painter->setBrush(kMarker);
        painter->drawPath(pin);
        painter->setBrush(Qt::white);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(tip + QPointF(0, -22), 4, 4);
    }
}

void MapView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) changed();
}

void MapView::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Has to precede changed(), because request() ignores tiles still marked failed.
    if (m_tiles) m_tiles->retryFailed();
    changed();
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = m_lastAt = event->position();
    m_pressed = true;
    m_dragging = false;
    forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) return;
    const QPointF at = event->position();
    // Small movements below the platform's drag distance still count as a click. m_lastAt stays at
    // the press point until then, so the first pan makes up for the distance already moved.
    if (!m_dragging
        && (at - m_pressAt).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance())
        m_dragging = true;
    if (m_dragging) {
        panBy(at.x() - m_lastAt.x(), at.y() - m_lastAt.y());
        m_lastAt = at;
    }
    event->accept();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed && !m_dragging) pickAt(event->position());
    m_pressed = m_dragging = false;
    event->accept();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    m_wheel += event->angleDelta().y();
    // 120 units are one wheel notch. Finer devices add up: three events of 50 make 150, which is
    // one step with 30 left over. Division truncates towards zero, so scrolling back works alike.
    const int steps = m_wheel / 120;
    if (steps != 0) {
        m_wheel -= steps * 120;
        zoomBy(steps, event->position());
    }
    event->accept();
}

void MapView::keyPressEvent(QKeyEvent *event)
{
    constexpr double step = 64;
    switch (event->key()) {
    // The arrow names the direction the view travels, so the picture moves the opposite way.
    case Qt::Key_Left: panBy(step, 0); break;
    case Qt::Key_Right: panBy(-step, 0); break;
    case Qt::Key_Up: panBy(0, step); break;
    case Qt::Key_Down: panBy(0, -step); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomIn(); break;
    case Qt::Key_Minus: zoomOut(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: pickCentre(); break;
    // Returns without the accept() below, leaving the event to the base class.
    default: QQuickPaintedItem::keyPressEvent(event); return;
    }
    event->accept();
}
