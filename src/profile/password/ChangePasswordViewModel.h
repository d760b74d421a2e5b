// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profile/ProfileRules.h"
#include "profile/api/AccountApi.h"

#include <QObject>
#include <qcorotask.h>
#include <qqmlintegration.h>

class Router;

/// Change password (`/<nick>/profile/change-password`): three fields checked here first,
/// then the identity server's answer, its message put under the field it speaks of.
class ChangePasswordViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString current MEMBER m_current NOTIFY changed)
    Q_PROPERTY(QString next MEMBER m_next NOTIFY changed)
    Q_PROPERTY(QString confirm MEMBER m_confirm NOTIFY changed)
    Q_PROPERTY(QString currentError READ currentError NOTIFY changed)
    Q_PROPERTY(QString nextError READ nextError NOTIFY changed)
    Q_PROPERTY(QString confirmError READ confirmError NOTIFY changed)
    Q_PROPERTY(QString formError READ formError NOTIFY changed)
    Q_PROPERTY(QString success READ success NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    ChangePasswordViewModel(ApiClient &api, Router &router, QString nickname, QObject *parent = nullptr);

    QString currentError() const { return m_errors.current; }
    QString nextError() const { return m_errors.next; }
    QString confirmError() const { return m_errors.confirm; }
    QString formError() const { return m_formError; }
    QString success() const { return m_success; }
    bool saving() const { return m_saving; }

    void setFields(const QString &current, const QString &next, const QString &confirm);
    Q_INVOKABLE void submit() { submitTask(); }
    QCoro::Task<> submitTask();
    /// Back to the profile menu.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

private:
    AccountApi m_api;
    Router &m_router;
    QString m_nick;
    QString m_current;
    QString m_next;
    QString m_confirm;
    ProfileRules::PasswordErrors m_errors;
    QString m_formError;
    QString m_success;
    bool m_saving = false;
};
