// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UserStore.h"

#include "core/ClientState.h"
#include "core/KeyValueStore.h"

namespace {
// Keeps the current user in step with the persisted record. setUser() and clear() touch only
// m_persisted; its changed() signal leads back to reload(), the one place where m_user is replaced
// and userChanged() goes out.
QString userKey()
{
    return QString::fromLatin1(StoreKeys::User);
}
} // namespace

UserStore::UserStore(KeyValueStore &persisted, QObject *parent)
    : QObject(parent)
    , m_persisted(persisted)
{
    reload();
    // Sign-out removes the key behind our back; follow it.
    connect(&m_persisted, &KeyValueStore::changed, this, [this](const QString &key) {
        if (key == userKey()) reload();
    });
}

void UserStore::reload()
{
    const auto record = m_persisted.jsonObject(userKey());
    const bool had = m_user.has_value();
    if (record)
        m_user = User::fromJson(*record);
    else
        m_user.reset();
    // Silent only when there was no user before and there is none now; a reloaded record signals
    // even if its fields are the same.
    if (had || m_user) Q_EMIT userChanged();
}

QString UserStore::displayName() const
{
    return m_user ? m_user->displayName() : QString();
}

QString UserStore::initial() const
{
    return m_user ? m_user->initial() : QString();
}

void UserStore::setUser(const QJsonObject &record)
{
    m_persisted.setJson(userKey(), record); // reload() follows through changed()
}

void UserStore::clear()
{
    m_persisted.remove(userKey());
}
