// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppServices.h"

#include "core/Clock.h"
#include "core/Logging.h"
#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/customfields/records/CustomFieldRecords.h"
#include "customers/customfields/settings/CustomerSettingsRules.h"
#include "session/SessionRules.h"
#include "team/permissions/PermissionChecker.h"

#include <QPointer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {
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
    ticketsOutside.ticketFields = [this](QString nickname) {
        return activeTicketFields(m_base.api, std::move(nickname));
    };
    m_tickets.setOutside(std::move(ticketsOutside));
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
    if (s.size() == 3 && s.at(1) == u"tickets")
        return u"ticket"_s;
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
    if (s.size() == 2 && s.at(1) == u"account")
        return u"workspace"_s;
    if (s.size() == 2 && s.at(1) == u"knowledge-base")
        return u"knowledgeBase"_s;
    return u"section"_s;
}
