// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profile/ProfileRules.h"
#include "profile/api/AccountApi.h"
#include "profile/records/AccountRecords.h"

#include <QObject>
#include <QStringList>
#include <qcorotask.h>
#include <qqmlintegration.h>

/// Edit profile (`/<nick>/profile/edit-profile`): names, username, e-mail and phone with
/// its country. The profile and the e-mail are two updates; the e-mail is sent only when it
/// changed.
class EditProfileViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(QString firstName MEMBER m_firstName NOTIFY changed)
    Q_PROPERTY(QString lastName MEMBER m_lastName NOTIFY changed)
    Q_PROPERTY(QString username MEMBER m_username NOTIFY changed)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY changed)
    Q_PROPERTY(QString phone MEMBER m_phone NOTIFY changed)
    Q_PROPERTY(QStringList countryNames READ countryNames NOTIFY changed)
    Q_PROPERTY(int countryIndex READ countryIndex WRITE setCountryIndex NOTIFY changed)
    Q_PROPERTY(QString dialCode READ dialCode NOTIFY changed)
    Q_PROPERTY(QString firstNameError READ firstNameError NOTIFY changed)
    Q_PROPERTY(QString lastNameError READ lastNameError NOTIFY changed)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY changed)
    Q_PROPERTY(QString formError READ formError NOTIFY changed)
    Q_PROPERTY(QString success READ success NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    explicit EditProfileViewModel(ApiClient &api, QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString loadError() const { return m_loadError; }
    QStringList countryNames() const;
    int countryIndex() const { return m_countryIndex; }
    void setCountryIndex(int index);
    QString dialCode() const;
    QString firstNameError() const { return m_errors.firstName; }
    QString lastNameError() const { return m_errors.lastName; }
    QString usernameError() const { return m_errors.username; }
    QString emailError() const { return m_errors.email; }
    QString phoneError() const { return m_errors.phone; }
    QString formError() const { return m_formError; }
    QString success() const { return m_success; }
    bool saving() const { return m_saving; }

    QCoro::Task<> load();
    Q_INVOKABLE void save() { saveTask(); }
    QCoro::Task<> saveTask();

Q_SIGNALS:
    void changed();

private:
    AccountApi m_api;
    bool m_loading = true;
    QString m_loadError;
    QString m_firstName;
    QString m_lastName;
    QString m_username;
    QString m_email;
    QString m_savedEmail;
    QString m_phone;
    QString m_phoneCountryId;
    QList<Country> m_countries;
    int m_countryIndex = -1;
    ProfileRules::ProfileErrors m_errors;
    QString m_formError;
    QString m_success;
    bool m_saving = false;
};
