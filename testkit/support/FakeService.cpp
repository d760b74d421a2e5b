// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeService.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs a scripted HTTP server: tests queue answers or set handlers and defaults for a method and
// path, and one catch-all handler logs each request, picks its answer and sends, holds or
// withholds it. An answer is looked up in the order queue, handler, default of the route, then the
// general fallback. Call start() before baseUrl() or url(), as the port is known only then. Held
// requests stay parked until releaseHeld(), and stalled ones until the service is destroyed.
QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "UNKNOWN";
    }
}

QByteArray toJson(const QJsonValue &v)
{
    if (v.isObject()) return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    if (v.isUndefined()) return {};
    // QJsonDocument takes only objects and arrays, so a plain value is wrapped in an array and the
    // brackets are cut off again: 5 becomes [5], then 5.
    return QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}

} // namespace

FakeService::Answer FakeService::Answer::json(int status, const QJsonValue &body)
{
    Answer a;
    a.status = status;
    a.body = toJson(body);
    return a;
}

FakeService::Answer FakeService::Answer::empty(int status)
{
    Answer a;
    a.status = status;
    return a;
}

FakeService::Answer FakeService::Answer::ok(const QJsonValue &data)
{
    QJsonObject envelope { { u"success"_s, true } };
    // The default argument is a null value, so ok() sends just {"success":true}; an explicit null
    // is left out as well.
    if (!data.isUndefined() && !data.isNull()) envelope.insert(u"data"_s, data);
    return json(200, envelope);
}

FakeService::Answer FakeService::Answer::held() const
{
    Answer a = *this;
    a.timing = Timing::Held;
    return a;
}

FakeService::Answer FakeService::Answer::never() const
{
    Answer a = *this;
    a.timing = Timing::Never;
    return a;
}

QByteArray FakeService::Received::header(const QByteArray &name) const
{
    // With a repeated header the first one wins.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

bool FakeService::Received::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(),
        [&name](const Header &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QString FakeService::Received::bearer() const
{
    const QByteArray value = header("Authorization");
    if (!value.startsWith("Bearer ")) return {};
    // Seven is the length of "Bearer ", which must match in case: "Bearer abc" gives "abc",
    // "bearer abc" nothing.
    return QString::fromUtf8(value.mid(7));
}

QJsonValue FakeService::Received::json() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject()) return doc.object();
    if (doc.isArray()) return doc.array();
    // An empty or malformed body gives undefined, which tells it apart from an empty object.
    return QJsonValue(QJsonValue::Undefined);
}

FakeService::FakeService(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
{
    // No routes are registered with the server, so every request ends up here.
    m_server->setMissingHandler(
        [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            Received r;
            r.method = methodName(request.method());
            r.path = request.url().path();
            r.query = request.query();
            r.headers = request.headers();
            r.body = request.body();
            m_log.append(r);
            // The answer is chosen before the signal goes out, so a slot that scripts new answers
            // affects later requests, not this one.
            const Answer answer = answerFor(r);
            Q_EMIT requestReceived(r);
            switch (answer.timing) {
            case Answer::Timing::Now:
                respond(responder, answer);
                break;
            case Answer::Timing::Held:
                m_held.push_back(
                    { std::make_shared<QHttpServerResponder>(std::move(responder)), answer });
                break;
            case Answer::Timing::Never:
                // Keeping the responder alive leaves the request open without an answer.
                m_stalled.push_back(std::make_shared<QHttpServerResponder>(std::move(responder)));
                break;
            }
        });
}

FakeService::~FakeService()
{
    // Drop the parked responders before the server and its sockets go.
    m_held.clear();
    m_stalled.clear();
}

bool FakeService::start()
{
    // Port 0 lets the system choose a free port.
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

QString FakeService::baseUrl() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

QUrl FakeService::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl() + pathAndQuery);
}

// Builds the lookup key, such as "GET /api/x" from "get" and "/api/x"; the query is not part of
// it, so requests that differ only there share a route.
QString FakeService::routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + u' ' + path;
}

void FakeService::enqueue(const QByteArray &method, const QString &path, const Answer &answer)
{
    m_routes[routeKey(method, path)].queue.push_back(answer);
}

void FakeService::setHandler(const QByteArray &method, const QString &path, Handler handler)
{
    m_routes[routeKey(method, path)].handler = std::move(handler);
}

void FakeService::setDefault(const QByteArray &method, const QString &path, const Answer &answer)
{
    m_routes[routeKey(method, path)].fallback = answer;
}

FakeService::Answer FakeService::answerFor(const Received &request)
{
    const auto it = m_routes.find(routeKey(request.method, request.path));
    if (it != m_routes.end()) {
        Route &route = it.value();
        if (!route.queue.empty()) {
            Answer a = route.queue.front();
            route.queue.pop_front();
            return a;
        }
        if (route.handler) return route.handler(request);
        if (route.fallback) return *route.fallback;
    }
    // With no fallback set, the client gets a 404 whose body carries the message "Not found".
    return m_fallback.value_or(Answer::json(404, QJsonObject { { u"message"_s, u"Not found"_s } }));
}

void FakeService::respond(QHttpServerResponder &responder, const Answer &answer)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
    bool hasType = false;
    for (const auto &[name, value] : answer.headers) {
        hasType = hasType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        responder.writeHeader(name, value);
    }
    if (!hasType && !answer.body.isEmpty())
        responder.writeHeader("Content-Type", "application/json");
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    responder.writeBody(answer.body);
}

void FakeService::releaseHeld()
{
    // Emptying the member first makes heldCount() zero before the answers go out, and a request
    // held from then on waits for the next call.
    auto held = std::exchange(m_held, {});
    for (Pending &p : held)
        respond(*p.responder, p.answer);
}

QList<FakeService::Received> FakeService::received(
    const QByteArray &method, const QString &path) const
{
    QList<Received> out;
    for (const Received &r : m_log) {
        // The log holds upper-case method names, so the argument is raised to match.
        if (r.method == method.toUpper() && r.path == path) out.append(r);
    }
    return out;
}

int FakeService::count(const QByteArray &method, const QString &path) const
{
    return int(received(method, path).size());
}

QString FakeService::jwt(const QJsonObject &claims)
{
    // Base64url without padding is the encoding JWTs use; the last part of the token is the fixed
    // text "sig", so only readers that skip the signature check accept it.
    const auto part = [](const QByteArray &b) {
        return QString::fromLatin1(
            b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256","typ":"JWT"})") + u'.'
        + part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + u".sig"_s;
}
