// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http.h"

#include <QTcpServer>

#include <functional>
#include <optional>

namespace ombrel::devserver {

/// Limits the guard enforces on every connection before Qt's HTTP parser sees a byte.
namespace limits {
/// Request line plus headers. Qt's parser drops a header block over its own limit (80 KiB)
/// and then reads the body as a new request, so the guard stops well before that.
inline constexpr qint64 kMaxHeaderBytes = 32 * 1024;
} // namespace limits

/// A TCP server whose connections are watched by a request guard: each socket's bytes are
/// framed (request line, headers, Content-Length body) as they arrive and before
/// QAbstractHttpServer parses them. The guard
/// - answers 431 to a header block over limits::kMaxHeaderBytes,
/// - answers 400 to a malformed head and 411 to a chunked body (only Content-Length framing
///   is accepted, so the guard and the parser always agree where a request ends),
/// - hands every complete head to `check` (before any of the body is buffered) and sends the
///   answer it returns (413 for a body over the route's limit, 401/403 for a refused token),
/// and then closes the connection. WebSocket upgrades pass through after their head.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    /// Returns an answer to refuse the request with, or nothing to let it through.
    using HeadCheck = std::function<std::optional<Response>(Request &head, qint64 bodyBytes)>;

    explicit GuardedTcpServer(HeadCheck check, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr handle) override;

private:
    HeadCheck m_check;
};

/// The raw bytes of an answer sent by the guard itself (always with "Connection: close").
QByteArray serializeClosingResponse(const Response &response);

} // namespace ombrel::devserver
