// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/HttpTransport.h"

#include "core/Logging.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <qcoronetworkreply.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace Headers {

// Sends one HTTP request and turns whatever happens into an ApiResponse, with helpers for editing
// header lists by case-insensitive name. send() builds the request, starts it, suspends until the
// reply finishes, then sorts the outcome into aborted, no answer, or an HTTP answer of any status.
// Its parameters are taken by value because they are still needed after the suspension. URLs are
// redacted before they reach the log or an error text.
void set(QList<RequestOptions::Header> &headers, const QByteArray &name, const QByteArray &value)
{
    remove(headers, name);
    headers.append({ name, value });
}

void remove(QList<RequestOptions::Header> &headers, const QByteArray &name)
{
    headers.removeIf([&name](const RequestOptions::Header &h) {
        return h.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool has(const QList<RequestOptions::Header> &headers, const QByteArray &name)
{
    return std::any_of(headers.cbegin(), headers.cend(), [&name](const RequestOptions::Header &h) {
        return h.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QByteArray bearer(const QString &token)
{
    return "Bearer " + token.toUtf8();
}

} // namespace Headers

// A negative timeout becomes 0, which turns Qt's transfer timeout off.
HttpTransport::HttpTransport(QNetworkAccessManager &nam, int transferTimeoutMs)
    : m_nam(nam)
    , m_transferTimeoutMs(qMax(0, transferTimeoutMs))
{ }

QCoro::Task<ApiResponse> HttpTransport::send(
    QUrl url, QList<RequestOptions::Header> headers, RequestOptions options)
{
    if (options.abort.isAborted()) co_return ApiResponse::abortedResponse();

    QNetworkRequest request(url);
    // setRawHeader() replaces an earlier value, so of two entries with the same name the last is
    // sent.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(m_transferTimeoutMs);
    // A bearer token must not follow a redirect to another origin.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply *reply = nullptr;
    if (options.multipart) {
        QHttpMultiPart *form = options.multipart();
        if (!form) co_return ApiResponse::localFailure(u"Could not build the upload"_s);
        reply = m_nam.sendCustomRequest(request, options.method, form);
        // The access manager doesn't take ownership of the form, which must live as long as the
        // upload reads from it; as a child of the reply it is deleted along with it.
        form->setParent(reply);
    } else if (options.method == "GET" && options.body.isEmpty()) {
        reply = m_nam.get(request);
    } else {
        reply = m_nam.sendCustomRequest(request, options.method, options.body);
    }
    // Uses deleteLater() because the coroutine may resume from within one of the reply's own
    // signals, where a direct delete is not allowed.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(
        reply, [](QNetworkReply *r) { r->deleteLater(); });

    if (AbortSignal *signal = options.abort.signal()) {
        // With the reply as context object, Qt drops this connection when the reply is destroyed.
        // abort() makes the reply finish, which resumes the wait below.
        QObject::connect(signal, &AbortSignal::aborted, reply, [reply] {
            if (reply->isRunning()) reply->abort();
        });
    }

    const QPointer<QNetworkReply> guard(reply);
    co_await reply;
    if (!guard) co_return ApiResponse::localFailure(u"The request was dropped"_s);

    // Checked before the status, so an answer that arrived despite the abort is still dropped.
    if (options.abort.isAborted()) {
        qCDebug(lcApi).noquote() << "[API]" << options.method << UrlTools::redacted(url)
                                 << "aborted";
        co_return ApiResponse::abortedResponse();
    }

    ApiResponse response;
    // Without an HTTP answer the attribute is an invalid QVariant and toInt() gives 0, the value
    // that marks a network error.
    response.m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.m_headers = reply->rawHeaderPairs();
    response.m_body = reply->readAll();
    if (response.m_status == 0) {
        // Keeps a response with status 0 from reporting NoError.
        response.m_networkError = reply->error() == QNetworkReply::NoError
            ? QNetworkReply::UnknownNetworkError
            : reply->error();
        // Qt's error texts may quote the URL, query and all.
        QString text = reply->errorString();
        const QString clean = UrlTools::redacted(url);
        // The same URL can be spelled decoded, for display or fully encoded, so each form is
        // replaced.
        for (const QString &form :
            { url.toString(), url.toDisplayString(), url.toString(QUrl::FullyEncoded) })
            text.replace(form, clean);
        response.m_transportError = text;
        qCWarning(lcApi).noquote()
            << "[API]" << options.method << UrlTools::redacted(url) << "failed:" << reply->error();
    } else {
        // Qt sets an error for HTTP failures too, for example ContentNotFoundError on 404. The
        // transport text stays empty here because an answer did arrive.
        response.m_networkError = reply->error();
        qCDebug(lcApi).noquote() << "[API]" << options.method << UrlTools::redacted(url) << "->"
                                 << response.m_status;
    }
    co_return response;
}
