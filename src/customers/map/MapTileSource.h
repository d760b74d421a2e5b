// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <qqmlintegration.h>

class QNetworkAccessManager;
class QNetworkReply;

/// The raster tiles every map view draws: fetched from the tile server's URL
/// template through the program's network manager, decoded once and kept in a
/// small memory cache shared by all views. A tile that could not be fetched
/// or decoded is remembered as failed (views draw it grey) until
/// retryFailed(). Requests are capped; the newest wish is served first, so
/// tiles that scrolled out of view while waiting make way.
class MapTileSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    /// The tile server's credit line, plain text.
    Q_PROPERTY(QString attribution READ attribution CONSTANT)
public:
    enum class State { Missing, Loading, Ready, Failed };

    MapTileSource(QNetworkAccessManager &network, QString urlTemplate, QString userAgent,
        QString attribution, QObject *parent = nullptr);
    ~MapTileSource() override;

    QString attribution() const { return m_attribution; }
    QString urlTemplate() const { return m_template; }

    /// The tile if it is in the cache; else null and its state. Never requests.
    const QImage *lookup(int zoom, int x, int y, State *state = nullptr);
    /// Asks for the tile unless it is cached, on its way or failed.
    void request(int zoom, int x, int y);
    /// Lets failed tiles be fetched again (a map opened afresh).
    Q_INVOKABLE void retryFailed();

    static constexpr int kMaxInFlight = 6;
    static constexpr int kMaxQueued = 64;
    static constexpr qint64 kMaxTileBytes = 1024 * 1024;

Q_SIGNALS:
    /// A tile arrived or failed: views repaint.
    void tileChanged();

private:
    static quint64 keyOf(int zoom, int x, int y);
    void pump();
    void finished(QNetworkReply *reply, quint64 key);

    QNetworkAccessManager &m_network;
    QString m_template;
    QByteArray m_userAgent;
    QString m_attribution;
    QCache<quint64, QImage> m_cache; // cost in KiB
    QHash<quint64, QNetworkReply *> m_inFlight;
    QList<quint64> m_queue; // newest last
    QSet<quint64> m_failed;
};
