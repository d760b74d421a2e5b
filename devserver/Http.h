// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractHttpServer>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <vector>

namespace ombrel::devserver {

/// A request as the route handlers see it: copied out of the transport so that handlers
/// can be tested and deferred without touching Qt's parser objects.
struct Request {
    QByteArray method;
    QString path; // percent-encoded, as received
    QStringList segments; // decoded path segments
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
    QHostAddress peer;
    QHash<QString, QString> params; // filled by the router

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QString param(const QString &name) const { return params.value(name); }
    /// Query value, fully decoded ('+' counts as a blank, as in forms).
    QString queryValue(const QString &name) const;
    bool hasQuery(const QString &name) const { return query.hasQueryItem(name); }
    /// Body as a JSON object; throws a 400 ApiError when it is not one.
    QJsonObject jsonObject() const;
    /// Form-encoded body, or JSON object body, as flat string fields.
    QHash<QString, QString> formFields() const;
    bool isJsonBody() const;
};

struct Response {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static Response json(const QJsonObject &object, int status = 200);
    static Response html(const QString &html, int status = 200);
    static Response redirect(const QUrl &location);
    static Response bytes(const QByteArray &data, const QByteArray &contentType, int status = 200);
    void setHeader(const QByteArray &name, const QByteArray &value);
};

/// Thrown by handlers to answer early with an error envelope.
struct ApiError {
    int status;
    QString message;
    QJsonValue errors = QJsonObject();
};

/// Parses a JSON object (throwing a 400 ApiError otherwise); unpaired UTF-16 surrogates in its
/// strings become U+FFFD.
QJsonObject parseJsonObject(const QByteArray &json);

using Handler = std::function<Response(Request &)>;

/// What a route accepts as a body. The request guard applies it as soon as a request's head
/// is complete: a Content-Length over `maxBytes` is answered 413, and a body over
/// kCheckFirstBytes is read only after `checkFirst` (run on the head alone, throwing
/// ApiError like a handler) let it through.
struct BodyRule {
    static constexpr qint64 kDefaultMaxBytes = 1024 * 1024;
    static constexpr qint64 kCheckFirstBytes = 64 * 1024;
    qint64 maxBytes = kDefaultMaxBytes;
    std::function<void(const Request &head)> checkFirst;
};

/// Method + path pattern routing. Patterns are '/'-separated; "{name}" captures one segment
/// and a final "{*name}" captures the rest. When several routes match, the one with the most
/// literal segments wins, so "/api/tickets/counts" beats "/api/tickets/{id}".
class Router {
public:
    void add(const QByteArray &method, const QString &pattern, Handler handler,
        BodyRule body = {});
    /// Returns a handler for the request (filling request.params), or a handler answering
    /// 404/405.
    Handler match(Request &request) const;
    /// The body rule of the route a head goes to (filling request.params); the default rule
    /// when no route takes it.
    BodyRule bodyRule(Request &head) const;

private:
    struct Route {
        QByteArray method;
        QStringList parts;
        Handler handler;
        BodyRule body;
    };
    /// The best route for the request, or nullptr; *pathMatched tells 405 from 404.
    const Route *find(Request &request, bool *pathMatched) const;
    std::vector<Route> m_routes;
};

/// The HTTP transport: converts Qt's request into a Request and hands it to the dispatcher,
/// which may answer at once or later (the fault switches delay answers).
class HttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Reply = std::function<void(const Response &)>;
    using Dispatcher = std::function<void(Request &, Reply)>;

    explicit HttpServer(Dispatcher dispatcher, QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Dispatcher m_dispatcher;
};

/// Splits an encoded path into decoded segments (an encoded '/' stays inside its segment).
QStringList splitPath(const QString &encodedPath);
QByteArray htmlEscape(const QString &text);

} // namespace ombrel::devserver
