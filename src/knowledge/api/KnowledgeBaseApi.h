// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"
#include "service/ApiResponse.h"
#include "service/Request.h"

#include <QJsonObject>
#include <QString>
#include <qcorotask.h>

class ApiClient;

/// The list's filters; the product filter's sentinel asks for articles without a product.
class KbListQuery {
public:
    KbListQuery() = default;
    static constexpr auto NeedsProduct = "__needs_product__";

    int page = 1;
    int limit = 10;
    QString q;
    QString visibility;
    QString product;
};

/// Options of the service's semantic search.
class KbSearchOptions {
public:
    KbSearchOptions() = default;
    double threshold = 0.5;
    int limit = 5;
};

/// The knowledge-base operations of an organisation's service. Every operation takes the
/// nickname first and fails with "Organization not found", sending nothing, when it has no
/// stored record; ids go into the path as one encoded segment.
class KnowledgeBaseApi {
public:
    explicit KnowledgeBaseApi(ApiClient &api)
        : m_api(api)
    { }

    /// GET /api/knowledge-base: `q` only when the trimmed text is not blank, `visibility` when
    /// set, `needs_product=true` for the sentinel, else `product` when set.
    QCoro::Task<ApiResponse> list(QString nickname, KbListQuery query, AbortToken abort = {});
    QCoro::Task<ApiResponse> products(QString nickname, AbortToken abort = {});
    QCoro::Task<ApiResponse> get(QString nickname, QString id, AbortToken abort = {});
    QCoro::Task<ApiResponse> create(QString nickname, QJsonObject body);
    QCoro::Task<ApiResponse> update(QString nickname, QString id, QJsonObject body);
    QCoro::Task<ApiResponse> remove(QString nickname, QString id);
    QCoro::Task<ApiResponse> search(QString nickname, QString query, KbSearchOptions options = {});

    /// The query items of list(), in the order they are sent.
    static QueryItems listQuery(const KbListQuery &query);

private:
    QCoro::Task<ApiResponse> call(QString nickname, QString path, QueryItems query,
        RequestOptions options, QString id = {});

    ApiClient &m_api;
};
