// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/contacts/ContactListViewModel.h"

#include "core/Router.h"
#include "customers/api/ContactApis.h"
#include "customers/records/ContactRecords.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLocale>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
// Feeds the contact list to PagedListModel: the base asks fetch() for a page and readRow() for the
// values of an item, and this class supplies the requests and texts. fetchPage() picks the list or
// the search endpoint, then normalisedPage() brings the answer into one shape before the base
// reads it. withDefaults() sets page size, search delay and failure text over whatever the caller
// chose, and deleteContact() hands a prepared removal to the base.
PagedListModel::Options withDefaults(PagedListModel::Options o)
{
    o.pageSize = 10;
    o.searchDelayMs = 350;
    o.failureText = u"Failed to fetch contacts"_s;
    return o;
}

QString dash(const QString &text)
{
    return text.trimmed().isEmpty() ? u"—"_s : text;
}
} // namespace

/// A local date-time string of an ISO time stamp; the text itself when it does not parse.
static QString localDateTime(const QString &iso)
{
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // An empty stamp does not parse either, but gets the dash; other unreadable text is shown as
    // sent.
    if (!t.isValid()) return iso.isEmpty() ? u"—"_s : iso;
    return QLocale().toString(t.toLocalTime(), QLocale::ShortFormat);
}

// withDefaults() changes a copy, so `options` is still whole when the router is read from it. That
// pointer must not be null, as it is dereferenced here.
ContactListViewModel::ContactListViewModel(ContactApi &api, Options options, QObject *parent)
    : PagedListModel(withDefaults(options), parent)
    , m_api(api)
    , m_router(*options.router)
{
}

QString ContactListViewModel::totalText() const
{
    return u"Total: "_s + QString::number(total());
}

QString ContactListViewModel::pageText() const
{
    return u"Page %1 of %2"_s.arg(page()).arg(totalPages());
}

QString ContactListViewModel::createHref() const
{
    return u'/' + nickname() + u"/contacts/new"_s;
}

QString ContactListViewModel::viewHref(const QString &id) const
{
    // The whole location is escaped, so /acme/contacts?page=2 travels as
    // %2Facme%2Fcontacts%3Fpage%3D2 and its own `?` and `&` cannot split the new query.
    const QString back = QString::fromLatin1(QUrl::toPercentEncoding(m_router.location()));
    return u'/' + nickname() + u"/contacts/view?id="_s
        + QString::fromLatin1(QUrl::toPercentEncoding(id)) + u"&from="_s + back;
}

QString ContactListViewModel::editHref(const QString &id) const
{
    return u'/' + nickname() + u"/contacts/"_s + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

void ContactListViewModel::deleteContact(const QString &id)
{
    Removal r;
    // Copied into the lambda, so the request goes to the organisation in which the user was asked,
    // even if the address changes meanwhile.
    const QString nick = nickname();
    r.send = [this, nick, id] { return m_api.remove(nick, id); };
    r.confirm.message = u"Are you sure you want to delete this contact?"_s;
    r.confirm.destructive = true;
    r.confirm.confirmText = u"Delete"_s;
    r.failureText = u"Delete failed"_s;
    remove(std::move(r));
}

ApiResponse ContactListViewModel::normalisedPage(const ApiResponse &answer, int page, int pageSize)
{
    if (answer.isAborted()) return answer;
    // Tested before the success check, which would pass a 404 on as a failure. One total page, not
    // zero, lets pageText() read "Page 1 of 1".
    if (answer.status() == 404) {
        return ApiResponse::fromParts(200,
            QJsonDocument(QJsonObject { { u"success"_s, true },
                              { u"data"_s,
                                  QJsonObject { { u"items"_s, QJsonArray() },
                                      { u"pagination"_s,
                                          QJsonObject { { u"page"_s, 1 }, { u"limit"_s, pageSize },
                                              { u"total"_s, 0 }, { u"totalPages"_s, 1 } } } } } })
                .toJson(QJsonDocument::Compact));
    }
    if (answer.isNetworkError()) return ApiResponse::localFailure(u"Network error"_s);
    if (!answer.isSuccess()) return answer;
    // `page` comes from the request, not from the answer; items, total and totalPages are what is
    // read from the service.
    const ContactListPage read = ContactListPage::fromBody(answer.json(), pageSize);
    const QJsonObject body { { u"success"_s, true },
        { u"data"_s,
            QJsonObject { { u"items"_s, read.items },
                { u"pagination"_s,
                    QJsonObject { { u"page"_s, page }, { u"limit"_s, pageSize },
                        { u"total"_s, read.total }, { u"totalPages"_s, read.totalPages } } } } } };
    return ApiResponse::fromParts(answer.status(), QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QCoro::Task<ApiResponse> ContactListViewModel::fetch(PageRequest request)
{
    return fetchPage(std::move(request));
}

QCoro::Task<ApiResponse> ContactListViewModel::fetchPage(PageRequest request)
{
    const QString nick = nickname();
    ApiResponse answer;
    // Blankness is tested on the trimmed text, but search() gets the query as typed.
    if (request.query.trimmed().isEmpty()) {
        answer = co_await m_api.list(nick, request.page, request.limit, ContactType::Person, request.abort);
    } else {
        answer = co_await m_api.search(
            nick, request.query, request.page, request.limit, ContactType::Person, request.abort);
    }
    co_return normalisedPage(answer, request.page, request.limit);
}

// Keep these names in step with the keys readRow() fills.
QStringList ContactListViewModel::roleKeys() const
{
    return { u"id"_s, u"name"_s, u"initials"_s, u"companyName"_s, u"displayName"_s, u"code"_s,
        u"createdBy"_s, u"createdAt"_s, u"hasCode"_s };
}

// hasCode is a flag of its own because `code` already carries the dash when there is none.
QVariantMap ContactListViewModel::readRow(const QJsonObject &item) const
{
    const Contact c = Contact::fromJson(item);
    const QString name = c.name.isEmpty() ? c.shownName() : c.name;
    return { { u"id"_s, c.id }, { u"name"_s, name }, { u"initials"_s, contactInitials(name) },
        { u"companyName"_s, dash(c.companyName) }, { u"displayName"_s, dash(c.displayName) },
        { u"code"_s, dash(c.code) }, { u"hasCode"_s, !c.code.isEmpty() },
        { u"createdBy"_s, dash(c.createdBy) }, { u"createdAt"_s, localDateTime(c.createdAt) } };
}
