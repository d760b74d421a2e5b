// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ShellServices.h"

#include "core/Clock.h"
#include "core/KeyValueStore.h"
#include "service/Foundation.h"
#include "service/Request.h"
#include "session/SessionServices.h"
#include "shell/layout/GlobalSearchViewModel.h"
#include "shell/layout/ShellViewModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Connects the shell's services to the route and to the stored organisation records. Route changes
// tell the live work which organisation to follow, with an empty nickname outside the shell, and
// its output goes to the toasts, bell and availability members. inShell() makes that decision from
// the route and the store. The view model factories draw on the same base and session objects.
LiveServices::Outputs liveOutputs(ToastService &toasts, NotificationBell &bell, AvailabilityHook &availability)
{
    LiveServices::Outputs out;
    out.toasts = &toasts;
    out.bell = &bell;
    out.availability = &availability;
    return out;
}
} // namespace

// m_live receives pointers to m_toasts, m_bell and m_availability, so it must stay declared after
// them: members are built in that order and destroyed in reverse.
ShellServices::ShellServices(Foundation &base, HostBridge &bridge, SessionServices &session, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_session(session)
    , m_toasts(Clock::system())
    , m_live(base, bridge, *session.controller(), liveOutputs(m_toasts, m_bell, m_availability))
{
    // The live work runs for the organisation the shell shows, and starts
    // again for another one.
    connect(&base.router, &Router::changed, this,
        [this] { m_live.follow(inShell() ? m_base.router.currentNickname() : QString()); });
    // The store reports changes of other keys as well; only those with the organisation suffix can
    // alter inShell().
    connect(&base.persisted, &KeyValueStore::changed, this, [this](const QString &key) {
        if (key.endsWith(QLatin1String(StoreKeys::OrganisationSuffix)))
            Q_EMIT organisationsChanged();
    });
    // A toast with a ticket opens that ticket's conversation, afresh.
    connect(&m_toasts, &ToastService::ticketActivated, this, [this](const QString &ticketId) {
        // Without a nickname there is no route to build, so the click is ignored. Nickname "acme"
        // and ticket "42" give "/acme/tickets/42".
        const QString nickname = m_base.router.currentNickname();
        if (!nickname.isEmpty())
            m_base.router.navigate(u'/' + nickname + u"/tickets/"_s + UrlTools::segment(ticketId));
    });
}

bool ShellServices::inShell() const
{
    const QString nickname = m_base.router.currentNickname();
    // These routes begin with a word that reads like a nickname, as in "/organization/create", so
    // they are ruled out before the lookup.
    if (nickname == u"login" || nickname == u"organization")
        return false;
    return !nickname.isEmpty() && m_base.state.organisation(nickname).has_value();
}

ShellViewModel *ShellServices::shellViewModel(QObject *shell)
{
    // The shell item is passed as the parent, so Qt deletes the view model with it.
    auto *vm = new ShellViewModel(m_base.state, m_base.users, m_session.organisations(),
        *m_session.controller(), shell);
    vm->loadOrganisations();
    return vm;
}

GlobalSearchViewModel *ShellServices::globalSearchViewModel(QObject *shell)
{
    auto *vm = new GlobalSearchViewModel(m_base.api, m_base.router, 300, shell);
    // Hands over the search held at this moment, so setContactSearch() has to be called earlier.
    vm->setContactSearch(m_contactSearch);
    return vm;
}

QString ShellServices::organisationName(const QString &nickname) const
{
    const auto org = m_base.state.organisation(nickname);
    // The nickname serves both when no record is stored and when its name is empty.
    return org && !org->name.isEmpty() ? org->name : nickname;
}
