// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/ApiClient.h"

#include <QStringList>

/// The request plumbing every organisation service object shares: look up the
/// organisation, put ids into the path safely, send through ApiClient.
namespace Endpoint {

enum class Scope {
    OrganisationQuery, // organization_id=<id> first in the query
    NoOrganisationQuery,
};

/// The failure for an id that would not name one path segment (empty, "." or "..").
QString invalidIdText();
/// True when \a id can stand as one path segment.
bool isPathId(const QString &id);

/// <server_url><path>?<query> for \a organisation, where "{org}" in \a pathTemplate
/// is the organisation's id and each "{}" the next of \a ids, percent-encoded.
/// No value when an id is not a usable path segment.
std::optional<QUrl> url(const Organisation &organisation, QStringView pathTemplate,
    const QStringList &ids, Scope scope, const QueryItems &query);

/// One organisation request. Fails at once, sending nothing, with
/// "Organization not found" when \a nickname has no record, or with
/// invalidIdText() for an unusable id.
QCoro::Task<ApiResponse> send(ApiClient &api, const QString &nickname, QStringView pathTemplate,
    const QStringList &ids, Scope scope, const QueryItems &query, RequestOptions options);

/// A task that answers a local failure with \a text.
QCoro::Task<ApiResponse> failure(QString text);

} // namespace Endpoint
