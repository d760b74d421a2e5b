// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profile/ProfileRules.h"

#include <QObject>
#include <QVariantList>
#include <functional>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ClientState;
class HostBridge;
class KeyValueStore;
class Router;
class UpdateCheckViewModel;

/// The workspace menu (`/<nick>/account`): who is signed in, with what role in which
/// organisation, the way to every administration screen, two groups that open and close
/// (remembered in the persisted store) and "Log out".
class WorkspaceMenuViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString initial READ initial CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString roleText READ roleText CONSTANT)
    Q_PROPERTY(QString organisationName READ organisationName CONSTANT)
    Q_PROPERTY(QString logoUrl READ logoUrl CONSTANT)
    /// Each {label, href}.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    Q_PROPERTY(QVariantList reportEntries READ reportEntries CONSTANT)
    Q_PROPERTY(QVariantList settingsEntries READ settingsEntries CONSTANT)
    Q_PROPERTY(bool reportsOpen READ reportsOpen NOTIFY groupsChanged)
    Q_PROPERTY(bool settingsOpen READ settingsOpen NOTIFY groupsChanged)
public:
    WorkspaceMenuViewModel(ClientState &state, QString nickname, std::function<void()> signOut,
        QObject *parent = nullptr);

    QString initial() const { return ProfileRules::initialOf(m_name); }
    QString displayName() const { return m_name; }
    QString roleText() const { return m_role; }
    QString organisationName() const { return m_orgName; }
    QString logoUrl() const { return m_logo; }
    QVariantList entries() const { return ProfileRules::workspaceEntries(m_nick); }
    QVariantList reportEntries() const { return ProfileRules::groupEntries(QStringLiteral("reports"), m_nick); }
    QVariantList settingsEntries() const
    {
        return ProfileRules::groupEntries(QStringLiteral("settings"), m_nick);
    }
    bool reportsOpen() const { return m_groups.reports; }
    bool settingsOpen() const { return m_groups.settings; }

    /// Opens or closes "reports" or "settings" and stores the state.
    Q_INVOKABLE void toggle(const QString &group);
    Q_INVOKABLE void open(const QString &href);
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void groupsChanged();

private:
    ClientState &m_state;
    QString m_nick;
    std::function<void()> m_signOut;
    QString m_name;
    QString m_role;
    QString m_orgName;
    QString m_logo;
    ProfileRules::OpenGroups m_groups;
};

/// Addresses the profile menu opens outside the program.
struct ProfileLinks {
    ProfileLinks() = default;
    QString privacyPolicy = QStringLiteral("https://ombrel.io/privacy");
    QString termsOfService = QStringLiteral("https://ombrel.io/terms");
    QString productPage = QStringLiteral("https://ombrel.io/desk");
    QString storeReview = QStringLiteral("https://ombrel.io/desk/review");
    QString dataDeletion = QStringLiteral("https://ombrel.io/data-deletion");
};

/// The profile menu (`/<nick>/profile`): the account's screens, preferences, support and
/// legal pages, and "About" with the version, the platform and the update check.
class ProfileMenuViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_MOC_INCLUDE("host/updater/UpdateFlow.h")
    Q_PROPERTY(QString initial READ initial CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    /// Each {title, rows: [{key, title, subtitle, value, danger, chevron}]}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY aboutChanged)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY aboutChanged)
    Q_PROPERTY(QString installedAs READ installedAs CONSTANT)
    /// The "Check for updates" row; null on builds without the updater.
    Q_PROPERTY(UpdateCheckViewModel *updateCheck READ updateCheck CONSTANT)
public:
    struct Context {
        Context() = default;
        QString nickname;
        QString accessToken;
        QString platform; // empty while unknown
        QString language; // the name of the current language
        ProfileLinks links;
        std::function<void(const QString &)> openUrl;
    };

    ProfileMenuViewModel(Router &router, HostBridge &bridge, Context context,
        UpdateCheckViewModel *updateCheck, QObject *parent = nullptr);

    QString initial() const { return ProfileRules::initialOf(m_name); }
    QString displayName() const { return m_name; }
    QString email() const { return m_email; }
    QVariantList groups() const;
    QString appVersion() const { return m_version; }
    QString installedAs() const { return m_context.platform.isEmpty() ? QStringLiteral("—") : m_context.platform; }
    UpdateCheckViewModel *updateCheck() const { return m_updateCheck; }

    /// Asks the host for the version.
    QCoro::Task<> loadVersion();
    /// Presses the row named \a key (see groups()).
    Q_INVOKABLE void activate(const QString &key);

Q_SIGNALS:
    void aboutChanged();

private:
    Router &m_router;
    HostBridge &m_bridge;
    Context m_context;
    UpdateCheckViewModel *m_updateCheck;
    QString m_name;
    QString m_email;
    QString m_version = QStringLiteral("—");
};
