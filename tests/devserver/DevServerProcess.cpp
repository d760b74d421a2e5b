// SPDX-License-Identifier: GPL-3.0-or-later
#include "DevServerProcess.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

// Stops the server here too, so a test that returns early does not leave one running.
DevServerProcess::~DevServerProcess()
{
    stop();
}

// Returns true once the server has announced its address, which means it is ready for requests.
// Returns false if it cannot be started, exits early or stays silent for a minute.
bool DevServerProcess::start(const QString &dataDir, const QStringList &extra)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral(OMBREL_DEVSERVER_BIN));
    // Port 0 lets the system choose a free port, so servers can run side by side. The real port is
    // known only from the line that the server prints.
    m_process->setArguments(QStringList { u"--port"_s, u"0"_s, u"--data"_s, dataDir } + extra);
    m_process->start();
    if (!m_process->waitForStarted(10000)) return false;
    static const QRegularExpression line(u"^ombrel-devserver listening on (http://\\S+)$"_s);
    QByteArray buffer;
    // One limit for the whole wait: each read below gets only the time that remains, so chatty
    // output cannot extend it.
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        // Lines already buffered are checked first, because waitForReadyRead() waits for new data
        // and could block while the answer is at hand.
        if (!m_process->canReadLine()
            && !m_process->waitForReadyRead(int(deadline.remainingTime()))) {
            // Tells a dead server from a slow one. If it has exited, waiting is pointless;
            // otherwise the loop condition decides whether time is left.
            if (m_process->state() != QProcess::Running) return false;
            continue;
        }
        while (m_process->canReadLine()) {
            // readLine() keeps the line ending, and trimming it lets the pattern match to the end.
            // Lines that do not match are dropped.
            const QString text = QString::fromUtf8(m_process->readLine()).trimmed();
            const auto match = line.match(text);
            if (match.hasMatch()) {
                m_baseUrl = match.captured(1);
                return true;
            }
        }
    }
    return false;
}

// Asks the server to finish and waits ten seconds before killing it. The process object is then
// released, so a second call returns at once.
void DevServerProcess::stop()
{
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

// Reading empties the buffer, so a second call returns just what arrived since the first. After
// stop() the result is empty, so read it before stopping.
QString DevServerProcess::errorOutput() const
{
    return m_process ? QString::fromUtf8(m_process->readAllStandardError()) : QString();
}

// Header names are compared without regard to case. The first match wins, and a missing header
// gives an empty value.
QByteArray HttpResult::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    }
    return {};
}

// A body that is not a JSON object, such as an array or an HTML page, gives an empty object.
QJsonObject HttpResult::json() const
{
    return QJsonDocument::fromJson(body).object();
}

// Turns an asynchronous request into a blocking one by running a local event loop until the reply
// finishes or 30 seconds pass. If no response arrived, the status is 0.
HttpResult TestHttp::send(const QByteArray &method, const QUrl &url, const QByteArray &body,
    const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(url);
    // Redirects are returned, not followed, because signIn() reads the code from the Location
    // header of one.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[k, v] : headers)
        request.setRawHeader(k, v);
    QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a late timer does nothing once the loop is gone.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return result;
}

// An empty token or content type adds no header, which lets the same helpers send anonymous
// requests.
static QList<std::pair<QByteArray, QByteArray>> auth(
    const QString &token, QByteArray contentType = {})
{
    QList<std::pair<QByteArray, QByteArray>> h;
    if (!token.isEmpty()) h.append({ "Authorization", "Bearer " + token.toLatin1() });
    if (!contentType.isEmpty()) h.append({ "Content-Type", contentType });
    return h;
}

HttpResult TestHttp::get(const QUrl &url, const QString &token)
{
    return send("GET", url, {}, auth(token));
}

HttpResult TestHttp::postJson(const QUrl &url, const QJsonObject &body, const QString &token)
{
    return send("POST", url, QJsonDocument(body).toJson(QJsonDocument::Compact),
        auth(token, "application/json"));
}

HttpResult TestHttp::putJson(const QUrl &url, const QJsonObject &body, const QString &token)
{
    return send("PUT", url, QJsonDocument(body).toJson(QJsonDocument::Compact),
        auth(token, "application/json"));
}

// Keys and values are encoded separately, so an & or = inside a value cannot split a field: "a&b"
// is sent as a%26b.
HttpResult TestHttp::postForm(const QUrl &url, const QList<std::pair<QString, QString>> &fields)
{
    QByteArray form;
    for (const auto &[k, v] : fields) {
        if (!form.isEmpty()) form += '&';
        form += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    }
    return send("POST", url, form, { { "Content-Type", "application/x-www-form-urlencoded" } });
}

// The verifier is random text and the challenge is its SHA-256 hash. The hash covers the encoded
// text, not the raw bytes, since the text is what signIn() sends later.
Pkce Pkce::create()
{
    QByteArray random(32, Qt::Uninitialized);
    // Eight 32-bit numbers fill the 32 bytes exactly. The two sizes must change together, or bytes
    // stay unset or are written past the end.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), 8);
    const auto enc = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    Pkce p;
    p.verifier = QString::fromLatin1(random.toBase64(enc));
    p.challenge = QString::fromLatin1(
        QCryptographicHash::hash(p.verifier.toLatin1(), QCryptographicHash::Sha256).toBase64(enc));
    return p;
}

QUrl authorizeUrl(const QString &baseUrl, const Pkce &pkce, const QString &state)
{
    QUrl url(baseUrl + u"/oauth/authorize"_s);
    QUrlQuery q;
    q.addQueryItem(u"response_type"_s, u"code"_s);
    q.addQueryItem(u"client_id"_s, u"ombrelesk-front"_s);
    q.addQueryItem(u"redirect_uri"_s, u"io.ombrel.ombreldesk://oauth/callback"_s);
    q.addQueryItem(u"state"_s, state);
    q.addQueryItem(u"scope"_s, u"openid profile"_s);
    q.addQueryItem(u"code_challenge"_s, pkce.challenge);
    q.addQueryItem(u"code_challenge_method"_s, u"S256"_s);
    url.setQuery(q);
    return url;
}

// Collects the hidden fields of the sign-in page so they can be posted back unchanged. The pattern
// relies on this exact attribute order and on double quotes.
QList<std::pair<QString, QString>> TestHttp::signInForm(const QUrl &authorizeUrl)
{
    const HttpResult page = get(authorizeUrl);
    static const QRegularExpression hidden(
        u"<input type=\"hidden\" name=\"([^\"]+)\" value=\"([^\"]*)\">"_s);
    QList<std::pair<QString, QString>> fields;
    for (const auto &match : hidden.globalMatch(QString::fromUtf8(page.body))) {
        QString value = match.captured(2);
        // The ampersand is decoded last. Done first, &amp;lt; would become &lt; and then <,
        // although the page meant the text &lt;.
        value.replace(u"&quot;"_s, u"\""_s)
            .replace(u"&#39;"_s, u"'"_s)
            .replace(u"&lt;"_s, u"<"_s)
            .replace(u"&gt;"_s, u">"_s)
            .replace(u"&amp;"_s, u"&"_s);
        fields.append({ match.captured(1), value });
    }
    return fields;
}

// Plays the browser's part: open the page, post its fields with the credentials, take the code
// from the redirect and trade it for tokens. The verifier has to belong to the challenge sent
// first. A step that fails does not stop the rest, so callers should check for empty tokens.
TestHttp::Tokens TestHttp::signIn(
    const QString &baseUrl, const QString &email, const QString &password)
{
    const Pkce pkce = Pkce::create();
    QList<std::pair<QString, QString>> form = signInForm(authorizeUrl(baseUrl, pkce, u"s1"_s));
    form += { { u"email"_s, email }, { u"password"_s, password } };
    const HttpResult login = postForm(QUrl(baseUrl + u"/oauth/authorize"_s), form);
    const QString code
        = QUrlQuery(QUrl::fromEncoded(login.header("Location")).query()).queryItemValue(u"code"_s);
    // The client id and redirect address repeat those in authorizeUrl(), so change them in both
    // places.
    const HttpResult token = postForm(QUrl(baseUrl + u"/oauth/token"_s),
        { { u"grant_type"_s, u"authorization_code"_s }, { u"code"_s, code },
            { u"code_verifier"_s, pkce.verifier }, { u"client_id"_s, u"ombrelesk-front"_s },
            { u"redirect_uri"_s, u"io.ombrel.ombreldesk://oauth/callback"_s } });
    const QJsonObject o = token.json();
    return { o.value(u"access_token"_s).toString(), o.value(u"refresh_token"_s).toString() };
}
