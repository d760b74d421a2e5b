// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http.h"

#include <QByteArray>
#include <QHash>

namespace ombrel::devserver {

/// A small world map for the client's map picker, so that the demo and the tests need no
/// tile server: GET /tiles/{z}/{x}/{y}.png draws a 256 px Web-Mercator tile (sea, rough
/// land masses, a 10° graticule) for zoom levels 0 to kMaxZoom; deeper levels and tiles
/// outside the world are 404, which the client draws grey.
class MapTiles {
public:
    static constexpr int kMaxZoom = 7;

    void registerRoutes(Router &router);
    /// The PNG of one tile; empty when there is none.
    QByteArray tile(int zoom, int x, int y);

private:
    QHash<quint64, QByteArray> m_cache;
};

} // namespace ombrel::devserver
