// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <qcorotask.h>
#include <qqmlintegration.h>

// Backs the form for creating an organisation and its address. QML writes most inputs straight
// into their fields through MEMBER properties, while the country goes through setCountryId().
// Three signals split the updates: formChanged covers the inputs and the values shown beside them,
// listsChanged the two choice lists, and stateChanged the errors and the busy flag. load() and
// submit() are the entry points for QML and start the coroutines loadTask() and submitTask().
class ApiClient;
class OrganisationService;
class Router;
class SessionController;
class UserStore;

/// The "/organization/create" screen: a new organisation with its contact
/// address. Only the form's own rules are checked here; the identity server
/// decides the rest.
class CreateOrganisationViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString nickName MEMBER m_nickName NOTIFY formChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY formChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY formChanged)
    Q_PROPERTY(QString countryId READ countryId WRITE setCountryId NOTIFY formChanged)
    Q_PROPERTY(QString phoneNumber MEMBER m_phone NOTIFY formChanged)
    Q_PROPERTY(QString line1 MEMBER m_line1 NOTIFY formChanged)
    Q_PROPERTY(QString line2 MEMBER m_line2 NOTIFY formChanged)
    Q_PROPERTY(QString city MEMBER m_city NOTIFY formChanged)
    Q_PROPERTY(QString region MEMBER m_region NOTIFY formChanged)
    Q_PROPERTY(QString postalCode MEMBER m_postalCode NOTIFY formChanged)
    Q_PROPERTY(QString addressTypeId MEMBER m_addressTypeId NOTIFY formChanged)
    Q_PROPERTY(QString phoneCode READ phoneCode NOTIFY formChanged)
    Q_PROPERTY(QString regionLabel READ regionLabel NOTIFY formChanged)
    Q_PROPERTY(bool showRegion READ showRegion NOTIFY formChanged)
    Q_PROPERTY(QString phonePlaceholder READ phonePlaceholder NOTIFY formChanged)
    Q_PROPERTY(QVariantList countries READ countries NOTIFY listsChanged)
    Q_PROPERTY(QVariantList addressTypes READ addressTypes NOTIFY listsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString errorDetails READ errorDetails NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
public:
    CreateOrganisationViewModel(ApiClient &api, OrganisationService &organisations,
        SessionController &session, UserStore &users, Router &router, QString appId,
        QObject *parent = nullptr);

    QString countryId() const { return m_countryId; }
    // moc adds neither a comparison nor a signal for a WRITE function, unlike for the MEMBER
    // properties, so bindings on the country depend on this setter for formChanged.
    void setCountryId(const QString &id);
    QString phoneCode() const { return m_phoneCode; }
    QString regionLabel() const { return m_regionLabel; }
    bool showRegion() const;
    QString phonePlaceholder() const;
    QVariantList countries() const { return m_countries; }
    QVariantList addressTypes() const { return m_addressTypes; }
    QString errorText() const { return m_errorText; }
    QString errorDetails() const { return m_errorDetails; }
    QVariantMap fieldErrors() const { return m_fieldErrors; }
    bool busy() const { return m_busy; }

    /// Pre-fills the e-mail and loads countries and address types.
    Q_INVOKABLE void load() { loadTask(); }
    // A QCoro task starts at the call and runs on even when its Task object is dropped, as load()
    // does. Call this one directly to await the end.
    QCoro::Task<> loadTask();
    /// Checks the form; false (with fieldErrors) when it is not ready to send.
    Q_INVOKABLE bool validate();
    Q_INVOKABLE void submit() { submitTask(); }
    // submit() drops this task too, so QML learns the outcome through properties and their
    // signals, not from a return value.
    QCoro::Task<> submitTask();
    /// "Back": a user without an organisation has nowhere else to go.
    Q_INVOKABLE void back();

Q_SIGNALS:
    // Also the notifier of phoneCode, regionLabel, showRegion and phonePlaceholder, so one
    // emission makes QML read those again as well. For MEMBER properties moc emits it only when
    // the written value differs.
    void formChanged();
    void listsChanged();
    void stateChanged();

private:
    // The references are not owned: the services must outlive this object.
    ApiClient &m_api;
    OrganisationService &m_organisations;
    SessionController &m_session;
    UserStore &m_users;
    Router &m_router;
    QString m_appId;

    QString m_nickName, m_name, m_email, m_countryId, m_phone, m_line1, m_line2, m_city, m_region,
        m_postalCode, m_addressTypeId;
    // The getters return these as stored, so they have to be up to date before formChanged is
    // emitted.
    QString m_phoneCode, m_regionLabel;
    int m_digitCount = 0;
    // QML receives these lists by value, so a changed entry reaches it only after listsChanged.
    QVariantList m_countries, m_addressTypes;
    QString m_errorText, m_errorDetails;
    QVariantMap m_fieldErrors;
    bool m_busy = false;
};
