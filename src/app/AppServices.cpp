// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppServices.h"

#include "core/Clock.h"
#include "core/Logging.h"
#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/customfields/records/CustomFieldRecords.h"
#include "customers/customfields/settings/CustomerSettingsRules.h"
#include "customers/picker/ContactPickerModel.h"
#include "session/SessionRules.h"
#include "tickets/api/TicketApi.h"
#include "tickets/api/TicketConfigApis.h"
#include "team/permissions/PermissionChecker.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <QWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
/// How long after the route changes, or the window is hidden or shown, the
/// engine's component cache is trimmed: the page that was left is gone by then.
constexpr int TrimComponentCacheDelayMs = 2000;

HostServices::Options hostOptions(DeepLinkDispatcher *deepLinks, const AppOptions &options)
{
    HostServices::Options out;
    out.deepLinks = deepLinks;
    out.openUrl = options.openUrl;
    out.restart = options.restart;
    return out;
}
// The ticket custom fields of the detail panel's edit form.
QCoro::Task<QVariantList> ticketFieldDefinitions(ApiClient &api, QString nickname)
{
    const ApiResponse res = co_await CustomFieldApi(api).active(nickname, u"ticket"_s);
    QVariantList out;
    if (!res.isSuccess()) {
        qCWarning(lcHost) << "[host] ticket custom fields failed:" << res.errorText();
        co_return out;
    }
    for (const CustomFieldDefinition &d : CustomFieldDefinition::listFromData(res.data()))
        out.append(d.toVariantMap());
    co_return out;
}

QCoro::Task<QList<CustomFieldValueEntry>> ticketFieldValues(
    ApiClient &api, QString nickname, QString ticketId)
{
    const ApiResponse res = co_await CustomFieldValueApi(api).get(nickname, u"ticket"_s, ticketId);
    if (!res.isSuccess()) {
        qCWarning(lcHost) << "[host] ticket custom field values failed:" << res.errorText();
        co_return {};
    }
    co_return CustomFieldValueEntry::listFromData(res.data());
}

/// The create form's contact and customer choices: the same search as the
/// contacts' own picker.
QCoro::Task<QList<TicketContactChoice>> findContacts(
    ContactApi &contacts, QString nickname, int type, QString text)
{
    const QList<Contact> found
        = co_await ContactPickerModel::find(contacts, std::move(nickname), type, std::move(text));
    QList<TicketContactChoice> out;
    for (const Contact &c : found)
        if (!c.id.isEmpty()) out.append(TicketContactChoice(c.id, c.code, c.displayName, c.name));
    co_return out;
}

/// The inbox filters by the organisation's active ticket custom fields.
QCoro::Task<QList<InboxChoice>> activeTicketFields(ApiClient &api, QString nickname)
{
    CustomFieldApi fields(api);
    const ApiResponse res = co_await fields.active(nickname, u"ticket"_s);
    QList<InboxChoice> out;
    if (!res.isSuccess()) co_return out;
    for (const CustomFieldDefinition &d : CustomFieldDefinition::listFromData(res.data())) {
        QVariantList options;
        for (const CustomFieldOption &o : d.options) {
            if (o.isActive)
                options.append(QVariantMap { { u"value"_s, o.value }, { u"label"_s, o.label }, { u"color"_s, o.color } });
        }
        out.append({ d.id, d.label, d.fieldType, {}, options });
    }
    co_return out;
}
} // namespace

AppServices::AppServices(BuildSettings settings, DeepLinkDispatcher *deepLinks, AppOptions options,
    QObject *parent)
    : QObject(parent)
    , m_base(std::move(settings), options.storePath)
    , m_host(m_base.settings, m_base.platform, m_base.network, m_base.sessionStore,
          hostOptions(deepLinks, options))
    , m_session(m_base, m_host.bridge())
    , m_shell(m_base, m_host.bridge(), m_session)
    , m_tickets(m_base, m_shell)
    , m_team(m_base.api, m_base.router, *m_shell.confirm(), *m_shell.toasts())
    , m_customers(m_base.api, m_base.router, *m_shell.toasts(), *m_shell.confirm())
    , m_analytics(m_base, m_session, Clock::system())
    , m_knowledge(m_base, m_shell, [this](const QString &url) { m_host.openLink(url); })
    , m_profile(m_base, m_host, *m_session.controller(), *m_shell.confirm())
    , m_tryKeychain(options.tryKeychain)
{
    connect(&m_base.router, &Router::changed, this, &AppServices::pageTitleChanged);
    TicketServices::Outside ticketsOutside;
    // The inbox's organisation-wide filters follow the team's permission rule.
    ticketsOutside.organisationWideAllowed = [this](QString nickname) {
        return m_team.permissions()->organisationFiltersAllowed(std::move(nickname));
    };
    ticketsOutside.ticketFieldDefinitions = [this](QString nickname) {
        return ticketFieldDefinitions(m_base.api, std::move(nickname));
    };
    ticketsOutside.ticketFieldValues = [this](QString nickname, QString ticketId) {
        return ticketFieldValues(m_base.api, std::move(nickname), std::move(ticketId));
    };
    ticketsOutside.saveTicketFieldValues
        = [this](QString nickname, QString ticketId, QList<CustomFieldValueEntry> entries) {
              return CustomFieldValueApi(m_base.api).update(
                  std::move(nickname), u"ticket"_s, std::move(ticketId), std::move(entries));
          };
    // The custom-field feature's own input control, shown by the edit form.
    ticketsOutside.customFieldInput
        = QUrl(u"qrc:/Ombrel/Customers/customfields/input/CustomFieldInput.qml"_s);
    // The contacts' search picker, for the edit form's customer and contact.
    ticketsOutside.contactPicker = [this](QObject *owner, int type) -> QObject * {
        return m_customers.contactPicker(owner, type);
    };
    ticketsOutside.contactPickerInput = QUrl(u"qrc:/Ombrel/Customers/picker/ContactSearchPicker.qml"_s);
    ticketsOutside.ticketFields = [this](QString nickname) {
        return activeTicketFields(m_base.api, std::move(nickname));
    };
    ticketsOutside.findContacts = [this](QString nickname, int type, QString text) {
        return findContacts(m_customers.contacts(), std::move(nickname), type, std::move(text));
    };
    m_tickets.setOutside(std::move(ticketsOutside));
    m_customers.setMapTileServer(m_base.settings.tileUrlTemplate,
        u"OmbrelDesk/"_s + m_base.settings.version);
    // The contact page lists, and raises, a person's tickets through the tickets' service objects.
    ContactPageViewModel::Tickets contactTickets;
    contactTickets.ofContact = [this](QString nickname, QString contactId, int page, int limit) {
        return TicketApi(m_base.api).contactTickets(std::move(nickname), std::move(contactId), page, limit);
    };
    contactTickets.statuses = [this](QString nickname, int page, int limit) {
        return TicketStatusApi(m_base.api).list(std::move(nickname), page, limit);
    };
    contactTickets.create = [this](QString nickname, QString contactId, QJsonObject body) {
        return TicketApi(m_base.api).createFromContact(
            std::move(nickname), std::move(contactId), std::move(body));
    };
    contactTickets.ofOrganization = [this](QString nickname, QString customerId, int page, int limit) {
        return TicketApi(m_base.api).organizationTickets(
            std::move(nickname), std::move(customerId), page, limit);
    };
    contactTickets.createTicket = [this](QString nickname, QJsonObject body) {
        return TicketApi(m_base.api).create(std::move(nickname), std::move(body));
    };
    m_customers.setTickets(std::move(contactTickets));
    m_customers.setReachability(&m_shell.live().reachability());
    // The global search finds people, customers and suppliers through the contacts' search.
    m_shell.setContactSearch([this](QString nickname, QString q, int page, int limit, int types) {
        return m_customers.contacts().search(std::move(nickname), std::move(q), page, limit, types);
    });
    m_team.setSessionCheck([this] { return m_base.state.readTokens().has_value(); });
    // An organisation stored or removed may move the route into the shell.
    connect(&m_shell, &ShellServices::organisationsChanged, this, &AppServices::pageTitleChanged);
}

AppServices::~AppServices() = default;

QCoro::Task<> AppServices::start()
{
    QPointer<AppServices> self(this);
    const SecretStore::Backend backend = co_await m_base.secrets.open(m_tryKeychain);
    if (!self)
        co_return;
    qCInfo(lcHost) << "[host] tokens are kept in"
                   << (backend == SecretStore::Backend::Keychain ? "the keychain" : "the user-only store file");
    m_host.start();
    co_await m_session.start();
}

void AppServices::attachWindow(QWindow *window)
{
    // The title follows the route.
    window->setTitle(pageTitle());
    connect(this, &AppServices::pageTitleChanged, window, [this, window] { window->setTitle(pageTitle()); });
    // A page that was left keeps its component types (and those of everything
    // it imported) in the engine's cache for as long as the program runs:
    // the landing page's once signed in, the inbox's and the conversation's
    // once back on the dashboard. Trim what no living object uses.
    if (auto *view = qobject_cast<QQuickView *>(window)) {
        auto *trim = new QTimer(view);
        trim->setSingleShot(true);
        trim->setInterval(TrimComponentCacheDelayMs);
        connect(trim, &QTimer::timeout, view, [view] {
            view->engine()->trimComponentCache();
#if defined(__GLIBC__)
            // Hand the pages freed by the page that was left (and by the
            // start-up's passing work) back to the system: glibc keeps them
            // otherwise, in every thread's arena.
            malloc_trim(0);
#endif
        });
        connect(&m_base.router, &Router::changed, trim, qOverload<>(&QTimer::start));
        connect(view, &QWindow::visibleChanged, trim, qOverload<>(&QTimer::start));
    }
    m_shell.attachWindow(window);
}

QString AppServices::pageTitle() const
{
    return SessionRules::pageTitle(m_base.router.path());
}

QString AppServices::page() const
{
    const QStringList s = m_base.router.path().split(u'/', Qt::SkipEmptyParts);
    if (s.isEmpty())
        return u"landing"_s;
    if (s.size() == 1 && s.first() == u"login")
        return u"login"_s;
    if (s == QStringList { u"organization"_s, u"create"_s })
        return u"createOrganisation"_s;
    if (!inShell())
        return u"notFound"_s;
    if (s.size() == 2 && s.at(1) == u"dashboard")
        return u"dashboard"_s;
    if (s.size() == 2 && s.at(1) == u"tickets")
        return u"inbox"_s;
    // Before the ticket: "create" is not a ticket id.
    if (s.size() == 3 && s.at(1) == u"tickets" && s.at(2) == u"create")
        return u"createTicket"_s;
    if (s.size() == 3 && s.at(1) == u"tickets")
        return u"ticket"_s;
    if (s.size() == 2 && s.at(1) == u"contacts")
        return u"contacts"_s;
    if (s.size() == 3 && s.at(1) == u"contacts" && s.at(2) == u"view")
        return u"contact"_s;
    if (s.size() == 3 && s.at(1) == u"contacts" && s.at(2) == u"new")
        return u"contactNew"_s;
    if (s.size() == 3 && s.at(1) == u"contacts")
        return u"contactEdit"_s;
    if (s.size() == 2 && s.at(1) == u"organizations")
        return u"organizations"_s;
    if (s.size() == 3 && s.at(1) == u"organizations" && s.at(2) == u"view")
        return u"organization"_s;
    if (s.size() == 3 && s.at(1) == u"organizations" && s.at(2) == u"new")
        return u"organizationNew"_s;
    if (s.size() == 3 && s.at(1) == u"organizations")
        return u"organizationEdit"_s;
    if (!CustomerSettingsRules::screenOf(m_base.router.path()).isEmpty())
        return u"customerSettings"_s;
    if (s.size() == 2 && s.at(1) == u"roles")
        return u"roles"_s;
    if (s.size() == 3 && s.at(1) == u"roles")
        return u"roleEditor"_s;
    if (s.size() == 2 && s.at(1) == u"agents")
        return u"agents"_s;
    if (s.size() == 2 && s.at(1) == u"ticket-status")
        return u"ticketStatus"_s;
    if (s.size() == 3 && s.at(1) == u"ticket-status")
        return u"ticketStatusEditor"_s;
    if (s.size() == 2 && s.at(1) == u"sla-policies")
        return u"slaPolicies"_s;
    if (s.size() >= 2 && s.at(1) == u"settings")
        return u"settings"_s;
    const QString account = ProfileServices::screenOf(m_base.router.path());
    if (account == u"workspace" || account == u"profile")
        return account;
    if (!account.isEmpty())
        return u"profileScreen"_s;
    if (s.size() == 2 && s.at(1) == u"knowledge-base")
        return u"knowledgeBase"_s;
    return u"section"_s;
}
