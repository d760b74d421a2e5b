// SPDX-License-Identifier: GPL-3.0-or-later
#include "Http.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Turns Qt's HTTP requests into plain Request objects, finds their handlers and writes Response
// objects back. HttpServer::handleRequest() fills the Request and passes it to the dispatcher
// together with a reply function bound to the socket. Router compares the decoded path segments
// with its patterns, in bodyRule() for the body limits and in match() for the handler. Paths and
// queries stay percent-encoded until they are split, so an encoded separator does not split a
// value.
QString Request::queryValue(const QString &name) const
{
    QString raw = query.queryItemValue(name, QUrl::FullyEncoded);
    // Plus signs become spaces before percent-decoding, so "a+b%2Bc" gives "a b+c". The other
    // order would lose the real plus.
    raw.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(raw.toUtf8());
}

bool Request::isJsonBody() const
{
    // A prefix test, so that parameters such as "; charset=utf-8" are allowed.
    return header("content-type").toLower().startsWith("application/json");
}

namespace {

/// The text with every unpaired UTF-16 surrogate replaced by U+FFFD (the character after it
/// is kept).
QString withoutLoneSurrogates(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate()) continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // A valid pair is skipped as a whole; otherwise its low half would be taken for a lone
            // one.
            ++i;
            continue;
        }
        // The copy is made at the first replacement, so clean text is returned without one. Each
        // replacement is one UTF-16 unit for one, which keeps i valid in both strings.
        if (out.isNull()) out = text;
        out[i] = QChar::ReplacementCharacter;
    }
    return out.isNull() ? text : out;
}

// Walks arrays and objects recursively and cleans object keys as well as values. Numbers, booleans
// and null pass through unchanged.
QJsonValue withoutLoneSurrogates(const QJsonValue &value)
{
    if (value.isString()) return withoutLoneSurrogates(value.toString());
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &v : value.toArray())
            array.append(withoutLoneSurrogates(v));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            object.insert(withoutLoneSurrogates(it.key()), withoutLoneSurrogates(*it));
        return object;
    }
    return value;
}

} // namespace

QJsonObject parseJsonObject(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw ApiError { 400, u"Malformed JSON body: "_s + error.errorString() };
    if (!doc.isObject()) throw ApiError { 400, u"The body must be a JSON object"_s };
    // The parser keeps a lone surrogate from a "\\uD800" escape; written out again it would
    // take the next character with it.
    if (json.contains("\\u")) return withoutLoneSurrogates(doc.object()).toObject();
    return doc.object();
}

QJsonObject Request::jsonObject() const
{
    // An empty or blank body counts as an empty object rather than malformed JSON.
    if (body.trimmed().isEmpty()) return {};
    return parseJsonObject(body);
}

QHash<QString, QString> Request::formFields() const
{
    QHash<QString, QString> fields;
    const QByteArray type = header("content-type").toLower();
    // A body that starts with a brace is read as JSON whatever its content type says. Malformed
    // JSON then throws a 400 from parseJsonObject().
    if (type.startsWith("application/json") || body.trimmed().startsWith('{')) {
        const QJsonObject object = jsonObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Scalars become text so that callers see the same kind of value as from a form. Null,
            // arrays and nested objects are left out.
            if (it->isString())
                fields.insert(it.key(), it->toString());
            else if (it->isDouble())
                fields.insert(it.key(), QString::number(it->toDouble()));
            else if (it->isBool())
                fields.insert(it.key(), it->toBool() ? u"true"_s : u"false"_s);
        }
        return fields;
    }
    QByteArray raw = body;
    // As in queryValue(), plus signs are replaced before decoding.
    raw.replace('+', ' ');
    const QUrlQuery form(QString::fromLatin1(raw));
    // The pairs are split while still encoded, so "%26" inside a value does not start a new field.
    // For a repeated name the last value stays.
    for (const auto &[key, value] : form.queryItems(QUrl::FullyEncoded))
        fields.insert(
            QUrl::fromPercentEncoding(key.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8()));
    return fields;
}

Response Response::json(const QJsonObject &object, int status)
{
    Response r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    r.setHeader("Content-Type", "application/json");
    return r;
}

Response Response::html(const QString &html, int status)
{
    Response r;
    r.status = status;
    r.body = html.toUtf8();
    r.setHeader("Content-Type", "text/html; charset=utf-8");
    // The page may use inline styles and submit forms to its own origin; scripts, images and other
    // loads are blocked. A page that needs more has to extend this policy.
    r.setHeader("Content-Security-Policy",
        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    r.setHeader("X-Frame-Options", "DENY");
    return r;
}

Response Response::redirect(const QUrl &location)
{
    Response r;
    r.status = 302;
    r.setHeader("Location", location.toEncoded());
    r.setHeader("Cache-Control", "no-store");
    return r;
}

Response Response::bytes(const QByteArray &data, const QByteArray &contentType, int status)
{
    Response r;
    r.status = status;
    r.body = data;
    r.setHeader("Content-Type", contentType);
    return r;
}

// Header names compare without regard to case and an existing value is replaced, so a header set
// twice is sent once with the later value.
void Response::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append({ name, value });
}

QStringList splitPath(const QString &encodedPath)
{
    QStringList out;
    const QStringList raw = encodedPath.split(u'/', Qt::SkipEmptyParts);
    out.reserve(raw.size());
    // Decoding after the split keeps "a%2Fb" as the single segment "a/b". Empty parts are gone, so
    // "/x//y/" equals "/x/y".
    for (const QString &s : raw)
        out.append(QUrl::fromPercentEncoding(s.toUtf8()));
    return out;
}

QByteArray htmlEscape(const QString &text)
{
    // toHtmlEscaped() leaves the single quote alone. It is replaced afterwards, since the
    // ampersand of "&#39;" would otherwise be escaped again.
    return text.toHtmlEscaped().replace(u"'"_s, u"&#39;"_s).toUtf8();
}

void Router::add(const QByteArray &method, const QString &pattern, Handler handler, BodyRule body)
{
    m_routes.push_back(
        { method, pattern.split(u'/', Qt::SkipEmptyParts), std::move(handler), std::move(body) });
}

// Chooses, among routes that fit path and method, the one with the most literal parts, so "/a/b"
// prefers "a/b" to "a/{x}". On a tie the route added first wins. *pathMatchedOut also turns true
// when only the path fits, and request.params changes only when a route is found.
const Router::Route *Router::find(Request &request, bool *pathMatchedOut) const
{
    const Route *best = nullptr;
    // Starts below zero so that a route without literal parts can still win.
    int bestScore = -1;
    QHash<QString, QString> bestParams;
    bool pathMatched = false;
    for (const Route &route : m_routes) {
        QHash<QString, QString> params;
        int literals = 0;
        bool ok = true;
        const qsizetype n = route.parts.size();
        const bool rest = n > 0 && route.parts.last().startsWith(u"{*");
        // A trailing "{*name}" part takes one or more segments; other patterns need exactly as
        // many segments as parts.
        if (rest ? request.segments.size() < n : request.segments.size() != n) continue;
        for (qsizetype i = 0; i < n && ok; ++i) {
            const QString &part = route.parts.at(i);
            if (rest && i == n - 1) {
                // Cuts "{*" and "}" off the name, so "{*file}" gives "file", and joins the
                // remaining segments with slashes.
                params.insert(part.mid(2, part.size() - 3), request.segments.mid(i).join(u'/'));
            } else if (part.startsWith(u'{')) {
                if (request.segments.at(i).isEmpty()) ok = false;
                params.insert(part.mid(1, part.size() - 2), request.segments.at(i));
            } else if (part == request.segments.at(i)) {
                ++literals;
            } else {
                ok = false;
            }
        }
        if (!ok) continue;
        pathMatched = true;
        if (route.method != request.method) continue;
        if (literals > bestScore) {
            best = &route;
            bestScore = literals;
            bestParams = params;
        }
    }
    if (best) request.params = bestParams;
    *pathMatchedOut = pathMatched;
    return best;
}

// With no matching route the default rule applies; the 404 or 405 comes later from match().
BodyRule Router::bodyRule(Request &head) const
{
    bool pathMatched = false;
    const Route *route = find(head, &pathMatched);
    return route ? route->body : BodyRule();
}

// A miss is returned as a handler that throws, so the caller handles it like any other ApiError:
// 405 when the path exists under another method, 404 otherwise.
Handler Router::match(Request &request) const
{
    bool pathMatched = false;
    if (const Route *route = find(request, &pathMatched)) return route->handler;
    if (pathMatched)
        return [](Request &) -> Response { throw ApiError { 405, u"Method not allowed"_s }; };
    return [](Request &) -> Response { throw ApiError { 404, u"Not found"_s }; };
}

HttpServer::HttpServer(Dispatcher dispatcher, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_dispatcher(std::move(dispatcher))
{ }

// The names are compared exactly with those given to Router::add(), so both must be upper case.
static QByteArray methodName(QHttpServerRequest::Method m)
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
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

bool HttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Claiming an upgrade request without answering it lets QAbstractHttpServer hand the socket
    // to its WebSocket server; the token is checked once the socket is accepted.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) return true;
    Request r;
    r.method = methodName(request.method());
    const QUrl url = request.url();
    r.path = url.path(QUrl::FullyEncoded);
    r.segments = splitPath(r.path);
    r.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    // Names are stored in lower case, so lookups such as "content-type" work however the client
    // wrote them.
    for (const auto &[name, value] : request.headers())
        r.headers.insert(name.toLower(), value);
    r.body = request.body();
    r.peer = request.remoteAddress();

    // QHttpServerResponder can be moved but not copied. The shared pointer makes the reply
    // function copyable and keeps the responder alive for a delayed answer.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // The client may disconnect before a delayed reply. QPointer becomes null when the socket is
    // deleted, and the reply is then dropped.
    QPointer<QTcpSocket> guard(socket);
    // The request is a local variable, so the dispatcher must not keep a reference to it for after
    // this call.
    m_dispatcher(r, [responder, guard](const Response &response) {
        if (!guard || !guard->isOpen()) return;
        responder->writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
        for (const auto &[name, value] : response.headers)
            responder->writeHeader(name, value);
        responder->writeHeader("Content-Length", QByteArray::number(response.body.size()));
        responder->writeBody(response.body);
    });
    return true;
}

// Left empty because handleRequest() returns true on both its paths and so claims each request
// itself.
void HttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *) { }

} // namespace ombrel::devserver
