// SPDX-License-Identifier: GPL-3.0-or-later
#include "knowledge/api/KnowledgeBaseApi.h"

#include "service/ApiClient.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace {
// Builds the knowledge-base requests and sends them through ApiClient::orgCall(). The public
// operations only choose path, query and options; call() then fills in the id and sends. An id
// that is empty or a dot segment fails locally, before any request is made.
bool isPathId(const QString &id)
{
    // Encoding keeps "." and "..", which the server would resolve as a step up.
    return !id.isEmpty() && id != "."_L1 && id != ".."_L1;
}
} // namespace

QueryItems KnowledgeBaseApi::listQuery(const KbListQuery &query)
{
    // Page and limit are sent every time, and the filters follow only when set. Defaults with q "
    // vat " give page=1, limit=10, q=vat.
    QueryItems items { { u"page"_s, query.page }, { u"limit"_s, query.limit } };
    if (!query.q.trimmed().isEmpty()) items.append({ u"q"_s, query.q.trimmed() });
    if (!query.visibility.isEmpty()) items.append({ u"visibility"_s, query.visibility });
    // The sentinel has to be tested before the ordinary product, or it would be sent as a
    // product's name.
    if (query.product == QLatin1StringView(KbListQuery::NeedsProduct))
        items.append({ u"needs_product"_s, u"true"_s });
    else if (!query.product.isEmpty())
        items.append({ u"product"_s, query.product });
    return items;
}

// The arguments are taken by value because this is a coroutine: they must outlive the operation
// that called it, which returns the task at once.
QCoro::Task<ApiResponse> KnowledgeBaseApi::call(
    QString nickname, QString path, QueryItems query, RequestOptions options, QString id)
{
    // Only paths with the "{}" placeholder need an id, so list, create and search leave it empty
    // without failing the check.
    if (path.contains(u"{}"_s)) {
        if (!isPathId(id)) co_return ApiResponse::localFailure(u"Invalid identifier"_s);
        path.replace(u"{}"_s, UrlTools::segment(id));
    }
    auto task = m_api.orgCall(nickname, path, std::move(query), std::move(options));
    co_return co_await task;
}

QCoro::Task<ApiResponse> KnowledgeBaseApi::list(
    QString nickname, KbListQuery query, AbortToken abort)
{
    return call(nickname, u"/api/knowledge-base"_s, listQuery(query),
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> KnowledgeBaseApi::products(QString nickname, AbortToken abort)
{
    return call(nickname, u"/api/knowledge-base/products"_s, {},
        RequestOptions::get(std::move(abort)));
}

QCoro::Task<ApiResponse> KnowledgeBaseApi::get(QString nickname, QString id, AbortToken abort)
{
    return call(nickname, u"/api/knowledge-base/{}"_s, {}, RequestOptions::get(std::move(abort)),
        id);
}

QCoro::Task<ApiResponse> KnowledgeBaseApi::create(QString nickname, QJsonObject body)
{
    return call(nickname, u"/api/knowledge-base/create"_s, {}, RequestOptions::json("POST", body));
}

QCoro::Task<ApiResponse> KnowledgeBaseApi::update(QString nickname, QString id, QJsonObject body)
{
    return call(
        nickname, u"/api/knowledge-base/{}"_s, {}, RequestOptions::json("PUT", body), id);
}

QCoro::Task<ApiResponse> KnowledgeBaseApi::remove(QString nickname, QString id)
{
    return call(nickname, u"/api/knowledge-base/{}"_s, {}, RequestOptions::bare("DELETE"), id);
}

QCoro::Task<ApiResponse> KnowledgeBaseApi::search(
    QString nickname, QString query, KbSearchOptions options)
{
    // The text goes out as typed, unlike the trimmed q of list(). With default options the body
    // holds threshold 0.5 and limit 5.
    const QJsonObject body { { u"query"_s, query }, { u"threshold"_s, options.threshold },
        { u"limit"_s, options.limit } };
    return call(nickname, u"/api/knowledge-base/search"_s, {}, RequestOptions::json("POST", body));
}
