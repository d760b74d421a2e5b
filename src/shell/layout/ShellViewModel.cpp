// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/ShellViewModel.h"

#include "core/ClientState.h"
#include "core/KeyValueStore.h"
#include "core/Router.h"
#include "core/TokenClaims.h"
#include "core/UserStore.h"
#include "session/SessionController.h"
#include "session/organisations/OrganisationService.h"
#include "shell/layout/ShellRules.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {
// Turns the router's address, the user store, the persisted colour mode and a fetched organisation
// list into the values QML binds to. What depends on the route is worked out from the router at
// each read, so bindings are refreshed only by the signals the constructor's handlers emit. The
// identity is different: recomputeIdentity() merges it into members and signals only a real
// change. Actions run the other way and are passed on to the router, the organisation service or
// the session.
QVariantList navList(const QList<ShellRules::NavItem> &items, const std::function<bool(const QString &)> &lit)
{
    QVariantList out;
    for (const auto &i : items)
        out.append(QVariantMap { { u"key"_s, i.key }, { u"label"_s, i.label },
            { u"target"_s, i.target }, { u"highlighted"_s, lit(i.key) } });
    return out;
}
} // namespace

ShellViewModel::ShellViewModel(ClientState &state, UserStore &users,
    OrganisationService &organisations, SessionController &session, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_users(users)
    , m_organisationService(organisations)
    , m_session(session)
{
    Router &router = m_state.router();
    connect(&router, &Router::changed, this, [this] {
        Q_EMIT routeChanged();
        // showBottomBar depends on the path as well as the width but notifies through
        // layoutChanged alone, so a route change must emit this too.
        Q_EMIT layoutChanged();
        Q_EMIT organisationsChanged(); // the check mark follows the nickname
        // Without a stored user the name and email come from the access token, whose changes are
        // not connected here; each route change reads it again.
        recomputeIdentity();
    });
    connect(&users, &UserStore::userChanged, this, &ShellViewModel::recomputeIdentity);
    connect(&m_state.persisted(), &KeyValueStore::changed, this, [this](const QString &key) {
        if (key == colourModeKey())
            Q_EMIT darkModeChanged();
    });
    recomputeIdentity();
}

QString ShellViewModel::nickname() const
{
    return m_state.router().currentNickname();
}

QVariantList ShellViewModel::railItems() const
{
    // One key is chosen for the whole rail, and each item is compared with it.
    const QString lit = ShellRules::highlightedRailKey(m_state.router().path());
    return navList(ShellRules::railItems(nickname()), [&](const QString &key) { return key == lit; });
}

QVariantList ShellViewModel::bottomBarItems() const
{
    const QString path = m_state.router().path();
    // Each item is tested against the path by itself, so two can be lit at once when the path
    // holds both keys.
    return navList(ShellRules::bottomBarItems(nickname()),
        [&](const QString &key) { return ShellRules::bottomBarItemLit(path, key); });
}

QVariantList ShellViewModel::crumbs() const
{
    const auto list = ShellRules::breadcrumbs(m_state.router().path(), m_state.router().query());
    QVariantList out;
    // The last flag goes by position: of three crumbs only index 2 has it, and a single crumb is
    // its own last.
    for (qsizetype i = 0; i < list.size(); ++i)
        out.append(QVariantMap { { u"label"_s, list.at(i).label }, { u"href"_s, list.at(i).href },
            { u"last"_s, i == list.size() - 1 } });
    return out;
}

bool ShellViewModel::showBack() const
{
    return ShellRules::showBack(m_state.router().path());
}

bool ShellViewModel::showBottomBar() const
{
    // The width decides first: at the initial 1440 the bar is hidden on every path.
    return narrow() && ShellRules::showBottomBar(m_state.router().path());
}

QString ShellViewModel::createTarget() const
{
    return ShellRules::createTarget(m_state.router().path());
}

bool ShellViewModel::showNarrowSearch() const
{
    return ShellRules::showNarrowSearch(m_state.router().path());
}

void ShellViewModel::setWidth(qreal width)
{
    // The comparison is relative, so rounding noise in a width emits nothing, while a change from
    // 0 to a real width passes.
    if (qFuzzyCompare(width, m_width))
        return;
    m_width = width;
    Q_EMIT layoutChanged();
}

bool ShellViewModel::narrow() const
{
    return ShellRules::isNarrow(m_width);
}

// Takes candidates from the stored user, or from the token's claims when there is none, and merges
// them field by field. An empty email or avatar overwrites nothing, so a value once shown stays
// until a different one arrives.
void ShellViewModel::recomputeIdentity()
{
    QString name;
    QString email;
    QString avatar;
    if (const auto user = m_users.user()) {
        name = user->displayName();
        email = user->email;
        avatar = user->avatarUrl;
    } else {
        const QString token = m_state.accessToken();
        name = TokenClaims::username(token);
        email = TokenClaims::email(token);
    }
    if (name.isEmpty())
        name = u"User"_s;
    // Only better values replace what is shown.
    bool changed = false;
    // The first run accepts even the fallback, so the name is not empty after construction. Later
    // "Ada" replaces "User", but "User" does not replace "Ada".
    if (m_name.isEmpty() || (name != u"User" && name != m_name)) {
        changed |= m_name != name;
        m_name = name;
    }
    if (!email.isEmpty() && email != m_email) {
        m_email = email;
        changed = true;
    }
    if (!avatar.isEmpty() && avatar != m_avatar) {
        m_avatar = avatar;
        changed = true;
    }
    if (changed)
        Q_EMIT identityChanged();
}

QString ShellViewModel::initial() const
{
    return m_name.isEmpty() ? QString() : m_name.left(1).toUpper();
}

QVariantList ShellViewModel::organisations() const
{
    const QString current = nickname();
    QVariantList out;
    // Entries come out in the order of m_organisations, one for one; switchTo() relies on this
    // when it takes an index back.
    for (const QJsonValue &v : m_organisations) {
        const Organisation o = Organisation::fromJson(v.toObject());
        out.append(QVariantMap { { u"name"_s, o.name }, { u"nickName"_s, o.nickName },
            { u"logoUrl"_s, o.logoUrl }, { u"current"_s, o.nickName == current } });
    }
    return out;
}

QString ShellViewModel::currentLogoUrl() const
{
    // Looked up in the client state by the address's nickname, not in the switcher's list; empty
    // when no organisation is found.
    if (const auto org = m_state.organisation(nickname()))
        return org->logoUrl;
    return {};
}

bool ShellViewModel::darkMode() const
{
    // Any value but "dark", "system" included, reads as false.
    return m_state.persisted().text(colourModeKey()) == u"dark";
}

void ShellViewModel::setDarkMode(bool dark)
{
    // Compares the effective flag, not the stored text: with "system" stored, passing false
    // returns here and "system" stays.
    if (dark == darkMode())
        return;
    m_state.persisted().setValue(colourModeKey(), dark ? u"dark"_s : u"light"_s);
    Q_EMIT darkModeChanged();
}

QString ShellViewModel::colourModeKey()
{
    return u"desk:colour-mode"_s;
}

QCoro::Task<> ShellViewModel::loadOrganisations()
{
    // The shell can be destroyed while the request is out. The pointer then turns null, and it
    // must be checked before any member is used.
    QPointer<ShellViewModel> self(this);
    const QJsonArray list = co_await m_organisationService.listMine();
    if (!self)
        co_return;
    m_organisations = list;
    Q_EMIT organisationsChanged();
}

void ShellViewModel::navigate(const QString &target)
{
    // An empty target means there is nowhere to go, as createTarget() reports for paths without
    // one.
    if (!target.isEmpty())
        m_state.router().navigate(target);
}

void ShellViewModel::back()
{
    m_state.router().back();
}

void ShellViewModel::switchTo(int index)
{
    // An index of -1, or one past the end of a list that has since been replaced, is ignored.
    if (index < 0 || index >= m_organisations.size())
        return;
    m_organisationService.switchTo(m_organisations.at(index).toObject());
}

void ShellViewModel::addOrganisation()
{
    m_state.router().navigate(u"/organization/create"_s);
}

void ShellViewModel::openProfile()
{
    // The profile lies under the organisation in the address: "acme" gives "/acme/profile".
    m_state.router().navigate(u'/' + nickname() + u"/profile"_s);
}

void ShellViewModel::signOut()
{
    m_session.signOut();
}
