// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/organizations/OrganizationListViewModel.h"

#include "core/Router.h"
#include "customers/api/ContactApis.h"
#include "customers/contacts/ContactListViewModel.h"
#include "customers/records/ContactRecords.h"
#include "shell/live/LiveSources.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
// Feeds the customer organisation list to the view and builds the links and actions around it. The
// base model asks for a page through fetch(), fetchPage() picks the request and normalises a
// successful answer, and readRow() turns each item into the roles named in roleKeys(). Links,
// deletion and import all work on the current nickname(). Because an import waits on the network,
// it checks that the model still exists before it reloads.
PagedListModel::Options withDefaults(PagedListModel::Options o)
{
    o.pageSize = 10;
    o.searchDelayMs = 0; // every keystroke searches
    o.failureText = u"Fetch failed"_s;
    return o;
}

QString encoded(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}
} // namespace

OrganizationListViewModel::OrganizationListViewModel(ContactApi &api, ErpSyncApi &erp,
    Options options, ReachabilitySource *reachability, QObject *parent)
    : PagedListModel(withDefaults(options), parent)
    , m_api(api)
    , m_erp(erp)
    , m_router(*options.router)
    , m_reachability(reachability)
{
    // The source may be null; erpMenuShown() then counts the network as reachable and nothing ever
    // signals a change.
    if (m_reachability)
        connect(m_reachability, &ReachabilitySource::onlineChanged, this,
            &OrganizationListViewModel::erpMenuShownChanged);
}

QString OrganizationListViewModel::totalText() const
{
    return QString::number(total()) + u" total"_s;
}

QString OrganizationListViewModel::createHref() const
{
    return u'/' + nickname() + u"/organizations/new"_s;
}

bool OrganizationListViewModel::erpMenuFor(const QString &nickname, bool online)
{
    // Upper and lower case do not matter here: "Ombrel" matches as well as "ombrel".
    return online && nickname.toLower() == u"ombrel"_s;
}

bool OrganizationListViewModel::erpMenuShown() const
{
    return erpMenuFor(nickname(), !m_reachability || m_reachability->isOnline());
}

QString OrganizationListViewModel::viewHref(const QString &id) const
{
    // The current location is percent-encoded so that its own "?" and "&" cannot split this
    // address: "/a?page=2" travels as "%2Fa%3Fpage%3D2".
    return u'/' + nickname() + u"/organizations/view?id="_s + encoded(id) + u"&from="_s
        + encoded(m_router.location());
}

QString OrganizationListViewModel::editHref(const QString &id) const
{
    return u'/' + nickname() + u"/organizations/"_s + encoded(id);
}

void OrganizationListViewModel::deleteOrganization(const QString &id)
{
    Removal r;
    const QString nick = nickname();
    // The nickname and id are copied into the closure, so the request names the record asked about
    // whenever remove() runs it.
    r.send = [this, nick, id] { return m_api.remove(nick, id); };
    r.confirm.message = u"Are you sure you want to delete this contact?"_s;
    r.confirm.destructive = true;
    r.confirm.confirmText = u"Delete"_s;
    r.failureText = u"Delete failed"_s;
    remove(std::move(r));
}

void OrganizationListViewModel::sync(const QString &source)
{
    // The returned task is dropped on purpose; dropping a QCoro task does not cancel it.
    syncTask(source);
}

QCoro::Task<> OrganizationListViewModel::syncTask(QString source)
{
    // The model can be destroyed during the wait, so no member may be touched after it until this
    // pointer is checked.
    QPointer<OrganizationListViewModel> self(this);
    const QString nick = nickname();
    // The answer is not read: the list shows what the import brought.
    if (source == u"ob-contacts"_s)
        co_await m_erp.syncObContacts(nick);
    else
        co_await m_erp.syncContacts(nick);
    if (!self) co_return;
    // The text is cleared before page 1 loads, or an earlier search could hide the records just
    // imported.
    setQuery(QString());
    co_await load(1);
}

QString OrganizationListViewModel::listName(const QJsonObject &item)
{
    for (const char *key : { "name", "company_name", "display_name" }) {
        // A value that is not a string reads as empty here, so the next key gets its turn.
        const QString v = item.value(QLatin1String(key)).toString().trimmed();
        if (!v.isEmpty()) return v;
    }
    return u"—"_s;
}

QCoro::Task<ApiResponse> OrganizationListViewModel::fetch(PageRequest request)
{
    return fetchPage(std::move(request));
}

QCoro::Task<ApiResponse> OrganizationListViewModel::fetchPage(PageRequest request)
{
    const QString nick = nickname();
    ApiResponse answer;
    // Only the test trims: a text of spaces goes to the filter request, and either request
    // receives the text as typed.
    if (request.query.trimmed().isEmpty()) {
        answer = co_await m_api.filter(
            nick, request.query, request.page, request.limit, ContactType::Customer, request.abort);
    } else {
        answer = co_await m_api.search(
            nick, request.query, request.page, request.limit, ContactType::Customer, request.abort);
    }
    // A failed or aborted answer goes back untouched, so the caller still sees its state; only a
    // success has a page to normalise.
    if (answer.isAborted() || !answer.isSuccess()) co_return answer;
    co_return ContactListViewModel::normalisedPage(answer, request.page, request.limit);
}

QStringList OrganizationListViewModel::roleKeys() const
{
    return { u"id"_s, u"name"_s, u"initial"_s, u"logoUrl"_s, u"code"_s };
}

QVariantMap OrganizationListViewModel::readRow(const QJsonObject &item) const
{
    const Contact c = Contact::fromJson(item);
    const QString name = listName(item);
    // The placeholder dash gets no initial, while "acme" gives "A".
    return { { u"id"_s, c.id }, { u"name"_s, name },
        { u"initial"_s, name == u"—"_s ? QString() : name.left(1).toUpper() },
        { u"logoUrl"_s, c.logoUrl }, { u"code"_s, c.code } };
}
