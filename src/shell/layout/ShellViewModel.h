// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QObject>
#include <QVariantList>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ClientState;
class KeyValueStore;
class OrganisationService;
class Router;
class SessionController;
class UserStore;

/// The frame around every in-organisation screen: rail, header, bottom bar,
/// switcher and account menu. Made when the shell appears and destroyed with
/// it; follows the router and the user store.
class ShellViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString nickname READ nickname NOTIFY routeChanged)
    /// Each {key, label, target, highlighted}.
    Q_PROPERTY(QVariantList railItems READ railItems NOTIFY routeChanged)
    Q_PROPERTY(QVariantList bottomBarItems READ bottomBarItems NOTIFY routeChanged)
    /// Each {label, href, last}.
    Q_PROPERTY(QVariantList crumbs READ crumbs NOTIFY routeChanged)
    Q_PROPERTY(bool showBack READ showBack NOTIFY routeChanged)
    Q_PROPERTY(bool showBottomBar READ showBottomBar NOTIFY layoutChanged)
    Q_PROPERTY(QString createTarget READ createTarget NOTIFY routeChanged)
    Q_PROPERTY(bool showNarrowSearch READ showNarrowSearch NOTIFY routeChanged)
    /// The content width the shell is laid out in; narrow follows it.
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool narrow READ narrow NOTIFY layoutChanged)

    Q_PROPERTY(QString displayName READ displayName NOTIFY identityChanged)
    Q_PROPERTY(QString email READ email NOTIFY identityChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY identityChanged)
    Q_PROPERTY(QString initial READ initial NOTIFY identityChanged)

    /// The switcher's list: each {name, nickName, logoUrl, current}.
    Q_PROPERTY(QVariantList organisations READ organisations NOTIFY organisationsChanged)
    Q_PROPERTY(QString currentLogoUrl READ currentLogoUrl NOTIFY organisationsChanged)
    Q_PROPERTY(bool darkMode READ darkMode WRITE setDarkMode NOTIFY darkModeChanged)
public:
    ShellViewModel(ClientState &state, UserStore &users, OrganisationService &organisations,
        SessionController &session, QObject *parent = nullptr);

    QString nickname() const;
    QVariantList railItems() const;
    QVariantList bottomBarItems() const;
    QVariantList crumbs() const;
    bool showBack() const;
    bool showBottomBar() const;
    QString createTarget() const;
    bool showNarrowSearch() const;
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    bool narrow() const;

    QString displayName() const { return m_name; }
    QString email() const { return m_email; }
    QString avatarUrl() const { return m_avatar; }
    QString initial() const;

    QVariantList organisations() const;
    QString currentLogoUrl() const;
    bool darkMode() const;
    void setDarkMode(bool dark);

    /// Fetches the switcher's list; failures leave it empty.
    QCoro::Task<> loadOrganisations();

    Q_INVOKABLE void navigate(const QString &target);
    Q_INVOKABLE void back();
    /// Switches to the switcher's \a index-th organisation.
    Q_INVOKABLE void switchTo(int index);
    Q_INVOKABLE void addOrganisation();
    /// The account menu's "Account": the user's profile.
    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void signOut();

    /// The persisted key of the colour mode ("light", "dark" or "system").
    static QString colourModeKey();

Q_SIGNALS:
    void routeChanged();
    void layoutChanged();
    void identityChanged();
    void organisationsChanged();
    void darkModeChanged();

private:
    void recomputeIdentity();

    ClientState &m_state;
    UserStore &m_users;
    OrganisationService &m_organisationService;
    SessionController &m_session;
    qreal m_width = 1440;
    QString m_name;
    QString m_email;
    QString m_avatar;
    QJsonArray m_organisations;
};
