// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/menu/AccountMenus.h"

#include "core/ClientState.h"
#include "core/KeyValueStore.h"
#include "core/Router.h"
#include "core/TokenClaims.h"
#include "host/bridge/HostBridge.h"
#include "host/updater/UpdateFlow.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

WorkspaceMenuViewModel::WorkspaceMenuViewModel(
    ClientState &state, QString nickname, std::function<void()> signOut, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_nick(std::move(nickname))
    , m_signOut(std::move(signOut))
{
    const QString token = m_state.accessToken();
    m_name = ProfileRules::displayName(token);
    m_role = ProfileRules::roleText(token);
    m_orgName = m_nick;
    if (const auto org = m_state.organisation(m_nick)) {
        if (!org->name.isEmpty()) m_orgName = org->name;
        m_logo = org->logoUrl;
    }
    m_groups = ProfileRules::readOpenGroups(
        m_state.persisted().text(QString::fromLatin1(ProfileRules::OpenGroupsKey)));
}

void WorkspaceMenuViewModel::toggle(const QString &group)
{
    if (group == u"reports")
        m_groups.reports = !m_groups.reports;
    else if (group == u"settings")
        m_groups.settings = !m_groups.settings;
    else
        return;
    // A store that cannot write only forgets the state at the next start.
    m_state.persisted().setValue(QString::fromLatin1(ProfileRules::OpenGroupsKey),
        ProfileRules::writeOpenGroups(m_groups));
    Q_EMIT groupsChanged();
}

void WorkspaceMenuViewModel::open(const QString &href)
{
    // Only the menu's own addresses, inside this organisation.
    if (!href.startsWith(u'/' + m_nick + u'/')) return;
    m_state.router().navigate(href);
}

void WorkspaceMenuViewModel::signOut()
{
    if (m_signOut) m_signOut();
}

ProfileMenuViewModel::ProfileMenuViewModel(Router &router, HostBridge &bridge, Context context,
    UpdateCheckViewModel *updateCheck, QObject *parent)
    : QObject(parent)
    , m_router(router)
    , m_bridge(bridge)
    , m_context(std::move(context))
    , m_updateCheck(updateCheck)
{
    if (m_updateCheck) m_updateCheck->setParent(this);
    m_name = ProfileRules::displayName(m_context.accessToken);
    m_email = TokenClaims::email(m_context.accessToken);
}

namespace {
QVariantMap row(const QString &key, const QString &title, const QString &subtitle = {},
    const QString &value = {}, bool danger = false, bool chevron = true)
{
    return { { u"key"_s, key }, { u"title"_s, title }, { u"subtitle"_s, subtitle },
        { u"value"_s, value }, { u"danger"_s, danger }, { u"chevron"_s, chevron } };
}
QVariantMap group(const QString &title, const QVariantList &rows)
{
    return { { u"title"_s, title }, { u"rows"_s, rows } };
}
} // namespace

QVariantList ProfileMenuViewModel::groups() const
{
    return {
        group(u"Profile"_s,
            { row(u"edit-profile"_s, u"Edit Profile"_s, u"Name, email, phone"_s),
                row(u"change-avatar"_s, u"Change Avatar"_s, u"Update your photo"_s) }),
        group(u"Security"_s,
            { row(u"change-password"_s, u"Change Password"_s, u"Update your password"_s),
                row(u"delete-account"_s, u"Delete Account"_s,
                    u"Permanently close your Ombrel account"_s, {}, true) }),
        group(u"Preferences"_s,
            { row(u"notifications"_s, u"Notification Preferences"_s,
                  u"Managed in your device settings"_s),
                row(u"language"_s, u"Language"_s, {}, m_context.language) }),
        group(u"Support & Legal"_s,
            { row(u"help-support"_s, u"Help & Support"_s), row(u"contact-us"_s, u"Contact Us"_s),
                row(u"privacy"_s, u"Privacy Policy"_s), row(u"terms"_s, u"Terms of Service"_s),
                row(u"rate"_s, u"Rate the App"_s), row(u"share"_s, u"Share App"_s) }),
        group(u"About"_s,
            { row(u"version"_s, u"App Version"_s, {}, m_version, false, false),
                row(u"installed-as"_s, u"Installed as"_s, {}, installedAs(), false, false) }),
    };
}

QCoro::Task<> ProfileMenuViewModel::loadVersion()
{
    QPointer<ProfileMenuViewModel> self(this);
    const BridgeResult answer = co_await m_bridge.invoke(u"plugin:app|version"_s);
    if (!self) co_return;
    m_version = ProfileRules::versionText(answer);
    Q_EMIT aboutChanged();
}

void ProfileMenuViewModel::activate(const QString &key)
{
    const QString base = u'/' + m_context.nickname + u'/';
    static const QStringList screens { u"edit-profile"_s, u"change-avatar"_s,
        u"change-password"_s, u"delete-account"_s, u"notifications"_s, u"language"_s };
    if (screens.contains(key)) {
        m_router.navigate(base + u"profile/"_s + key);
        return;
    }
    if (key == u"help-support" || key == u"contact-us") {
        m_router.navigate(base + key);
        return;
    }
    QString url;
    if (key == u"privacy") url = m_context.links.privacyPolicy;
    if (key == u"terms") url = m_context.links.termsOfService;
    if (key == u"rate") url = m_context.links.storeReview;
    // The desktop has no share sheet: sharing opens the product's page.
    if (key == u"share") url = m_context.links.productPage;
    if (!url.isEmpty() && m_context.openUrl) m_context.openUrl(url);
}
