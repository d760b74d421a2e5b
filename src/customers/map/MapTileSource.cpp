// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/map/MapTileSource.h"

#include "customers/CustomersLogging.h"
#include "customers/map/MapProjection.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Downloads tiles and tracks each by a packed key that moves from m_queue to m_inFlight and then
// to m_cache or m_failed. request() queues a key and pump() starts downloads up to the cap;
// finished() files the result and calls pump() again, so the queue drains by itself. A tile
// evicted from the cache counts as Missing and has to be requested again.
constexpr int kCacheKiB = 24 * 1024; // about 96 decoded tiles
}

MapTileSource::MapTileSource(QNetworkAccessManager &network, QString urlTemplate,
    QString userAgent, QString attribution, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_template(std::move(urlTemplate))
    , m_userAgent(userAgent.toUtf8())
    , m_attribution(std::move(attribution))
    , m_cache(kCacheKiB)
{
}

// abort() makes a reply emit finished at once, so each reply is disconnected first; otherwise
// finished() would run on this half-destroyed object and pump() could start new downloads.
MapTileSource::~MapTileSource()
{
    const auto replies = m_inFlight;
    m_inFlight.clear();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// Packs zoom from bit 48, x into bits 24 to 47 and y into bits 0 to 23; pump() unpacks the same
// layout, so change both together. Tile numbers at zoom 19 stay below 2^19 and fit.
quint64 MapTileSource::keyOf(int zoom, int x, int y)
{
    return (quint64(quint32(zoom)) << 48) | (quint64(quint32(x) & 0xffffff) << 24)
        | quint64(quint32(y) & 0xffffff);
}

const QImage *MapTileSource::lookup(int zoom, int x, int y, State *state)
{
    const quint64 key = keyOf(zoom, x, y);
    // The cache owns the image and may delete it on a later insert, so callers must not keep the
    // pointer.
    const QImage *image = m_cache.object(key);
    if (state) {
        if (image) *state = State::Ready;
        else if (m_failed.contains(key)) *state = State::Failed;
        else if (m_inFlight.contains(key) || m_queue.contains(key)) *state = State::Loading;
        else *state = State::Missing;
    }
    return image;
}

void MapTileSource::request(int zoom, int x, int y)
{
    const quint64 key = keyOf(zoom, x, y);
    if (m_cache.contains(key) || m_failed.contains(key) || m_inFlight.contains(key)) return;
    // A tile without a valid address fails here, so pump() can build the URL again without
    // checking it.
    if (MapProjection::tileUrl(m_template, zoom, x, y).isEmpty()) {
        m_failed.insert(key);
        return;
    }
    // Asking again for a waiting tile moves it to the end, where pump() takes from. Beyond
    // kMaxQueued the oldest wishes drop out and become Missing again.
    m_queue.removeOne(key);
    m_queue.append(key);
    while (m_queue.size() > kMaxQueued)
        m_queue.removeFirst();
    pump();
}

void MapTileSource::retryFailed()
{
    m_failed.clear();
}

void MapTileSource::pump()
{
    while (m_inFlight.size() < kMaxInFlight && !m_queue.isEmpty()) {
        const quint64 key = m_queue.takeLast();
        const int zoom = int(key >> 48);
        const int x = int((key >> 24) & 0xffffff);
        const int y = int(key & 0xffffff);
        QNetworkRequest request(MapProjection::tileUrl(m_template, zoom, x, y));
        // Tile servers ask every client to name itself.
        request.setRawHeader("User-Agent", m_userAgent);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
            QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(20000);
        QNetworkReply *reply = m_network.get(request);
        m_inFlight.insert(key, reply);
        // An aborted reply still emits finished, with an error, so the tile ends up in m_failed.
        // An unknown total is -1 and passes.
        connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
            if (received > kMaxTileBytes || total > kMaxTileBytes) reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
    }
}

void MapTileSource::finished(QNetworkReply *reply, quint64 key)
{
    reply->deleteLater();
    if (m_inFlight.value(key) != reply) return;
    m_inFlight.remove(key);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QImage image;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        // The one extra byte tells a body that is too large from one exactly at the limit.
        const QByteArray bytes = reply->read(kMaxTileBytes + 1);
        if (bytes.size() <= kMaxTileBytes) image = QImage::fromData(bytes);
    }
    if (image.isNull()) {
        qCDebug(lcCustomers) << "[map] tile failed:" << reply->url().toDisplayString() << status
                             << reply->errorString();
        m_failed.insert(key);
    } else {
        if (image.size() != QSize(MapProjection::kTileSize, MapProjection::kTileSize))
            image = image.scaled(MapProjection::kTileSize, MapProjection::kTileSize);
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A 256 x 256 tile at 4 bytes per pixel costs 256 KiB.
        const int cost = int(image.sizeInBytes() / 1024);
        m_cache.insert(key, new QImage(std::move(image)), std::max(cost, 1));
    }
    pump();
    Q_EMIT tileChanged();
}
