// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/Endpoint.h"

using namespace Qt::Literals::StringLiterals;

namespace Endpoint {

// Turns a nickname, a path template and a list of ids into one organisation request. send() looks
// up the organisation, url() fills in the template, and ApiClient does the sending; a failed
// lookup or an unusable id becomes a finished local failure instead. send() is not itself a
// coroutine, so its reference and view parameters are used only before it returns the task.
QString invalidIdText()
{
    return u"Invalid identifier"_s;
}

bool isPathId(const QString &id)
{
    // Encoding keeps "." and "..", which the server would resolve as a step up.
    return !id.isEmpty() && id != "."_L1 && id != ".."_L1;
}

std::optional<QUrl> url(const Organisation &organisation, QStringView pathTemplate,
    const QStringList &ids, Scope scope, const QueryItems &query)
{
    QString path;
    path.reserve(pathTemplate.size() + 64);
    qsizetype next = 0;
    for (qsizetype i = 0; i < pathTemplate.size(); ++i) {
        if (pathTemplate.mid(i).startsWith(u"{org}")) {
            if (!isPathId(organisation.id)) return std::nullopt;
            path += UrlTools::segment(organisation.id);
            // Together with the loop's own step this skips the five characters of "{org}".
            i += 4;
        } else if (pathTemplate.mid(i).startsWith(u"{}")) {
            // Ids are used up from left to right: "/a/{}/b/{}" with a single id fails at the
            // second placeholder. Ids left over at the end are ignored.
            if (next >= ids.size() || !isPathId(ids.at(next))) return std::nullopt;
            path += UrlTools::segment(ids.at(next++));
            i += 1;
        } else {
            path += pathTemplate.at(i);
        }
    }
    return ApiClient::orgUrl(organisation, path, query, scope == Scope::OrganisationQuery);
}

QCoro::Task<ApiResponse> failure(QString text)
{
    co_return ApiResponse::localFailure(text);
}

QCoro::Task<ApiResponse> send(ApiClient &api, const QString &nickname, QStringView pathTemplate,
    const QStringList &ids, Scope scope, const QueryItems &query, RequestOptions options)
{
    const std::optional<Organisation> organisation = api.organisation(nickname);
    if (!organisation) return failure(ApiClient::organisationNotFound());
    const std::optional<QUrl> target = url(*organisation, pathTemplate, ids, scope, query);
    if (!target) return failure(invalidIdText());
    return api.orgRequest(*target, std::move(options));
}

} // namespace Endpoint
