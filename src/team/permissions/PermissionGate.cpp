// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/permissions/PermissionGate.h"

#include "core/Router.h"
#include "team/permissions/PermissionChecker.h"
#include "team/permissions/PermissionRules.h"

using namespace Qt::Literals::StringLiterals;

// Keeps an access status for the current screen and redoes the check when an input, the path or
// the nickname changes. Setters and route changes lead to recheck(), which settles the simple
// cases itself and otherwise starts run() to ask the PermissionChecker. Requests may overlap, so
// each check takes a number from m_seq and run() applies an answer only if its number is still the
// latest.
PermissionGate::PermissionGate(QObject *parent)
    : QObject(parent)
{ }

PermissionGate::PermissionGate(
    PermissionChecker &checker, const QString &resource, const QString &action, QObject *parent)
    : QObject(parent)
    , m_resource(resource)
    , m_action(action)
{
    // Comes last because it calls recheck(), which needs the resource and action already set.
    setChecker(&checker);
}

PermissionGate::~PermissionGate()
{
    // Cancels requests still under way; run() then finds its `self` pointer null and stops.
    m_abort.abort();
}

void PermissionGate::setChecker(PermissionChecker *checker)
{
    if (m_checker == checker) return;
    // Drops the old router's signal first, so after a swap or a null checker it can no longer
    // trigger checks.
    disconnect(m_routeConnection);
    m_checker = checker;
    if (m_checker)
        m_routeConnection
            = connect(&m_checker->router(), &Router::changed, this, &PermissionGate::routeChanged);
    Q_EMIT inputsChanged();
    recheck();
}

void PermissionGate::setResource(const QString &resource)
{
    if (m_resource == resource) return;
    m_resource = resource;
    Q_EMIT inputsChanged();
    recheck();
}

void PermissionGate::setAction(const QString &action)
{
    if (m_action == action) return;
    m_action = action;
    Q_EMIT inputsChanged();
    recheck();
}

void PermissionGate::setOwnerOnly(bool ownerOnly)
{
    if (m_ownerOnly == ownerOnly) return;
    m_ownerOnly = ownerOnly;
    Q_EMIT inputsChanged();
    recheck();
}

void PermissionGate::setEnabled(bool enabled)
{
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Q_EMIT inputsChanged();
    recheck();
}

void PermissionGate::setSettingsArea(bool settingsArea)
{
    if (m_settingsArea == settingsArea) return;
    m_settingsArea = settingsArea;
    Q_EMIT inputsChanged();
    recheck();
}

void PermissionGate::classBegin()
{
    // Holds back recheck() while QML assigns the properties, so one check runs with the full set
    // instead of one per property.
    m_complete = false;
}

void PermissionGate::componentComplete()
{
    m_complete = true;
    recheck();
}

void PermissionGate::routeChanged()
{
    if (!m_checker) return;
    const Router &router = m_checker->router();
    // A new query on the same screen (a page number) is not a new screen.
    if (router.path() == m_path && router.currentNickname() == m_nickname) return;
    recheck();
}

void PermissionGate::recheck()
{
    if (!m_complete) return;
    // A superseded check is left to finish; its answer is dropped by number.
    const quint64 seq = ++m_seq;
    // Remembers the screen this check is for; routeChanged() and run() compare the router against
    // it.
    if (m_checker) {
        m_path = m_checker->router().path();
        const QString nickname = m_checker->router().currentNickname();
        // Signalled here because setStatus() stays silent when the status itself does not change.
        if (nickname != m_nickname) {
            m_nickname = nickname;
            Q_EMIT statusChanged();
        }
    }
    // Allowed without a request. The number was already raised above, so a check still running
    // cannot overwrite this.
    if (!m_enabled
        || (m_settingsArea && m_checker && !PermissionRules::settingsNeedsCheck(m_path))) {
        setStatus(Allowed);
        return;
    }
    // Without a checker the gate waits in Checking; with one, a missing nickname or resource
    // denies. Owner and settings checks need no resource of their own.
    if (!m_checker || (!m_ownerOnly && !m_settingsArea && m_resource.isEmpty())
        || m_nickname.isEmpty()) {
        // Nothing to ask about: no access.
        setStatus(m_checker ? Denied : Checking);
        return;
    }
    // Set before run(), which starts at once and may set the final status before it returns.
    setStatus(Checking);
    run(seq);
}

QCoro::Task<> PermissionGate::run(quint64 seq)
{
    QPointer<PermissionGate> self(this);
    QPointer<PermissionChecker> checker = m_checker;
    // Copied because the members can change while the request is waiting.
    const QString nickname = m_nickname;
    const QString resource = m_settingsArea ? u"organization"_s : m_resource;
    const QString action = m_settingsArea ? u"read"_s : m_action;
    const AbortToken abort = m_abort.token();
    bool ok = false;
    // Owner-only takes precedence, even in the settings area.
    if (m_ownerOnly)
        ok = co_await checker->isOwner(nickname, abort);
    else
        ok = co_await checker->allows(nickname, resource, action, abort);
    // `self` is tested first, since the members after it may be read only while the gate exists.
    if (!self || seq != m_seq || !m_checker) co_return; // left, superseded
    const Router &router = m_checker->router();
    // An answer for a screen the router has already left is dropped.
    if (router.path() != m_path || router.currentNickname() != nickname) co_return;
    setStatus(ok ? Allowed : Denied);
}

void PermissionGate::setStatus(Status status)
{
    if (m_status == status) return;
    m_status = status;
    Q_EMIT statusChanged();
}

void PermissionGate::goToDashboard()
{
    if (!m_checker) return;
    // Prefers the nickname last checked and falls back to the router's; for "acme" the target is
    // `/acme/dashboard`.
    const QString nick = m_nickname.isEmpty() ? m_checker->router().currentNickname() : m_nickname;
    if (nick.isEmpty()) return;
    m_checker->router().navigate(u'/' + nick + u"/dashboard"_s);
}

void PermissionGate::goBack()
{
    if (m_checker) m_checker->router().back();
}
