// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ProfileServices.h"

#include "core/TokenClaims.h"
#include "host/HostServices.h"
#include "profile/avatar/ChangeAvatarViewModel.h"
#include "profile/deletion/DeleteAccountViewModel.h"
#include "profile/edit/EditProfileViewModel.h"
#include "profile/password/ChangePasswordViewModel.h"
#include "service/Foundation.h"
#include "session/SessionController.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// The address the only owner of an organisation asks to close it.
constexpr auto SupportEmail = "support@ombrel.io";

} // namespace

// Stores references only, so all four services must outlive this object. The sign-out callbacks
// made below also reach the session through it.
ProfileServices::ProfileServices(Foundation &base, HostServices &host, SessionController &session,
    ConfirmDialogService &confirm, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_host(host)
    , m_session(session)
    , m_confirm(confirm)
{ }

// The first segment may be anything; only the rest decides. "/ann/account" gives "workspace", and
// "/ann/profile/change-password" has three segments and gives "change-password". Any other length
// or word gives an empty string.
QString ProfileServices::screenOf(const QString &path)
{
    // Empty parts are dropped so that the leading slash, or a trailing one, does not shift the
    // count that the tests below rely on.
    const QStringList s = path.split(u'/', Qt::SkipEmptyParts);
    if (s.size() == 2 && s.at(1) == u"account") return u"workspace"_s;
    if (s.size() == 2 && s.at(1) == u"profile") return u"profile"_s;
    // These words are both the path segment and the returned screen name, so a new account screen
    // under "profile" needs its word here.
    static const QStringList screens { u"edit-profile"_s, u"change-avatar"_s,
        u"change-password"_s, u"delete-account"_s };
    if (s.size() == 3 && s.at(1) == u"profile" && screens.contains(s.at(2))) return s.at(2);
    return {};
}

WorkspaceMenuViewModel *ProfileServices::workspaceMenuViewModel(QObject *page)
{
    return new WorkspaceMenuViewModel(m_base.state, m_base.router.currentNickname(),
        [this] { m_session.signOut(); }, page);
}

ProfileMenuViewModel *ProfileServices::profileMenuViewModel(QObject *page)
{
    // The values are read at this moment, so a later change of token, nickname or language is
    // picked up by the next view model made here.
    ProfileMenuViewModel::Context context;
    context.nickname = m_base.router.currentNickname();
    context.accessToken = m_base.state.accessToken();
    context.platform = m_base.platform.platform;
    context.language = ProfileRules::languageLabel(
        m_base.persisted.text(QString::fromLatin1(StoreKeys::AppLanguage)));
    context.links = m_links;
    context.openUrl = [this](const QString &url) { m_host.openLink(url); };
    // Off the desktop there is no update check and the menu is handed null in its place.
    UpdateCheckViewModel *check
        = m_base.platform.isDesktop() ? m_host.updateCheckViewModel(nullptr) : nullptr;
    auto *vm = new ProfileMenuViewModel(m_base.router, m_host.bridge(), context, check, page);
    vm->loadVersion();
    return vm;
}

EditProfileViewModel *ProfileServices::editProfileViewModel(QObject *page)
{
    auto *vm = new EditProfileViewModel(m_base.api, page);
    vm->load();
    return vm;
}

ChangeAvatarViewModel *ProfileServices::changeAvatarViewModel(QObject *page)
{
    // The initial is worked out once from the token: the username "ann" gives "A".
    const QString name = ProfileRules::displayName(m_base.state.accessToken());
    auto *vm = new ChangeAvatarViewModel(m_base.api, m_base.users, ProfileRules::initialOf(name), page);
    // The task is not awaited: the view model is returned while the request is still running, and
    // the avatar arrives later with its changed() signal.
    vm->load();
    return vm;
}

ChangePasswordViewModel *ProfileServices::changePasswordViewModel(QObject *page)
{
    return new ChangePasswordViewModel(
        m_base.api, m_base.router, m_base.router.currentNickname(), page);
}

DeleteAccountViewModel *ProfileServices::deleteAccountViewModel(QObject *page)
{
    // The address from the token is the one the user must type. The callback is the only way this
    // view model reaches the session, and it runs from its done().
    return new DeleteAccountViewModel(m_base.api, m_confirm,
        TokenClaims::email(m_base.state.accessToken()), QString::fromLatin1(SupportEmail),
        [this] { m_session.signOut(); }, page);
}

void ProfileServices::openDataDeletionPolicy()
{
    m_host.openLink(m_links.dataDeletion);
}
