// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Records.h"

#include <QObject>
#include <QVariantMap>
#include <qqmlintegration.h>

class KeyValueStore;

/// The current user, observable. Starts from the stored "user" record; every
/// change is written back, and no user removes the key.
class UserStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY userChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY userChanged)
    Q_PROPERTY(QString initial READ initial NOTIFY userChanged)
    Q_PROPERTY(QString email READ email NOTIFY userChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY userChanged)
public:
    explicit UserStore(KeyValueStore &persisted, QObject *parent = nullptr);

    bool hasUser() const { return m_user.has_value(); }
    std::optional<User> user() const { return m_user; }
    QString displayName() const;
    QString initial() const;
    QString email() const { return m_user ? m_user->email : QString(); }
    QString avatarUrl() const { return m_user ? m_user->avatarUrl : QString(); }

    /// Stores the whole record as given.
    void setUser(const QJsonObject &record);
    void clear();

Q_SIGNALS:
    void userChanged();

private:
    void reload();

    KeyValueStore &m_persisted;
    std::optional<User> m_user;
};
