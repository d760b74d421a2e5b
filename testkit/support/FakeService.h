// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <memory>

class QHttpServer;
class QHttpServerResponder;

/// A real HTTP server inside the test process, on a free loopback port, that
/// plays an identity server or an organisation service: answers are scripted
/// per method and path, and every request it received is logged. Tests talk
/// to it over real sockets, so the client under test runs its real network
/// code.
class FakeService : public QObject {
    Q_OBJECT
public:
    using Header = std::pair<QByteArray, QByteArray>;

    struct Answer {
        enum class Timing {
            Now, // answered at once
            Held, // answered when the test calls releaseHeld()
            Never, // never answered (a stalled connection)
        };
        int status = 200;
        QByteArray body;
        QList<Header> headers; // Content-Type defaults to application/json when there is a body
        Timing timing = Timing::Now;

        static Answer json(int status, const QJsonValue &body);
        static Answer empty(int status);
        /// `{ "success": true, "data": <data> }` with status 200.
        static Answer ok(const QJsonValue &data = {});
        Answer held() const;
        Answer never() const;
    };

    struct Received {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QList<Header> headers;
        QByteArray body;

        /// Header value, name compared case-insensitively; empty when absent.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        /// The token of "Authorization: Bearer <token>", else empty.
        QString bearer() const;
        QJsonValue json() const;
    };

    using Handler = std::function<Answer(const Received &)>;

    explicit FakeService(QObject *parent = nullptr);
    ~FakeService() override;

    /// Listens on 127.0.0.1 on a free port; false when it could not.
    bool start();
    quint16 port() const { return m_port; }
    /// "http://127.0.0.1:<port>", no trailing slash.
    QString baseUrl() const;
    QUrl url(const QString &pathAndQuery) const;

    /// Queues answers for METHOD path; each request takes the next one.
    void enqueue(const QByteArray &method, const QString &path, const Answer &answer);
    /// Computes the answer when the queue for METHOD path is empty.
    void setHandler(const QByteArray &method, const QString &path, Handler handler);
    /// Answers METHOD path when neither queue nor handler does.
    void setDefault(const QByteArray &method, const QString &path, const Answer &answer);
    /// Answers anything not scripted (404 with an empty object unless set).
    void setFallback(const Answer &answer) { m_fallback = answer; }

    QList<Received> received() const { return m_log; }
    QList<Received> received(const QByteArray &method, const QString &path) const;
    int count(const QByteArray &method, const QString &path) const;
    void clearLog() { m_log.clear(); }

    int heldCount() const { return int(m_held.size()); }
    /// Answers every held request, oldest first.
    void releaseHeld();

    /// An unsigned JWT carrying \a claims, the shape the services issue.
    static QString jwt(const QJsonObject &claims);

Q_SIGNALS:
    void requestReceived(const FakeService::Received &request);

private:
    struct Route {
        std::deque<Answer> queue;
        Handler handler;
        std::optional<Answer> fallback;
    };
    struct Pending {
        std::shared_ptr<QHttpServerResponder> responder;
        Answer answer;
    };

    static QString routeKey(const QByteArray &method, const QString &path);
    Answer answerFor(const Received &request);
    static void respond(QHttpServerResponder &responder, const Answer &answer);

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QHash<QString, Route> m_routes;
    std::optional<Answer> m_fallback;
    QList<Received> m_log;
    std::deque<Pending> m_held;
    std::vector<std::shared_ptr<QHttpServerResponder>> m_stalled;
};
