// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <qcorotask.h>
#include <qqmlintegration.h>

class PermissionChecker;

/// One permission check for one screen or control, as a QML object:
///
///     PermissionGate {
///         id: gate
///         checker: team.permissions   // PermissionChecker from TeamServices
///         resource: "insights"        // required (unless ownerOnly)
///         action: "read"              // default "read"
///     }
///     // gate.checking / gate.allowed / gate.denied, gate.status
///
/// It asks when it is complete and again whenever its inputs change or the
/// route moves to another path or organisation; nothing is cached. An answer
/// that arrives after the route, the organisation or the inputs changed is
/// dropped. `ownerOnly` asks only whether the user owns the organisation (a
/// failed check is not owner). With `enabled: false` it lets everything
/// through without asking (the WhatsApp page inside the settings area).
/// `settingsArea: true` is the settings area's gate: `organization`/read,
/// asked anew on entering every route under `/<nick>/settings`, except the
/// WhatsApp page, which passes without asking. The organisation is always
/// the current route's.
class PermissionGate : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(PermissionChecker *checker READ checker WRITE setChecker NOTIFY inputsChanged)
    Q_PROPERTY(QString resource READ resource WRITE setResource NOTIFY inputsChanged)
    Q_PROPERTY(QString action READ action WRITE setAction NOTIFY inputsChanged)
    Q_PROPERTY(bool ownerOnly READ ownerOnly WRITE setOwnerOnly NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool settingsArea READ settingsArea WRITE setSettingsArea NOTIFY inputsChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool checking READ isChecking NOTIFY statusChanged)
    Q_PROPERTY(bool allowed READ isAllowed NOTIFY statusChanged)
    Q_PROPERTY(bool denied READ isDenied NOTIFY statusChanged)
    /// The nickname the last check was made for (the dashboard link's).
    Q_PROPERTY(QString nickname READ nickname NOTIFY statusChanged)
public:
    enum Status { Checking, Allowed, Denied };
    Q_ENUM(Status)

    explicit PermissionGate(QObject *parent = nullptr);
    /// A gate that checks at once (C++ callers and tests).
    PermissionGate(PermissionChecker &checker, const QString &resource,
        const QString &action = QStringLiteral("read"), QObject *parent = nullptr);
    ~PermissionGate() override;

    PermissionChecker *checker() const { return m_checker; }
    void setChecker(PermissionChecker *checker);
    QString resource() const { return m_resource; }
    void setResource(const QString &resource);
    QString action() const { return m_action; }
    void setAction(const QString &action);
    bool ownerOnly() const { return m_ownerOnly; }
    void setOwnerOnly(bool ownerOnly);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool settingsArea() const { return m_settingsArea; }
    void setSettingsArea(bool settingsArea);

    Status status() const { return m_status; }
    bool isChecking() const { return m_status == Checking; }
    bool isAllowed() const { return m_status == Allowed; }
    bool isDenied() const { return m_status == Denied; }
    QString nickname() const { return m_nickname; }

    /// Asks again now (a superseded check's answer is dropped).
    Q_INVOKABLE void recheck();
    /// The Access Denied view's actions: `/<nick>/dashboard`, one step back.
    Q_INVOKABLE void goToDashboard();
    Q_INVOKABLE void goBack();

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void statusChanged();

private:
    void routeChanged();
    QCoro::Task<> run(quint64 seq);
    void setStatus(Status status);

    QPointer<PermissionChecker> m_checker;
    QMetaObject::Connection m_routeConnection;
    QString m_resource;
    QString m_action = QStringLiteral("read");
    bool m_ownerOnly = false;
    bool m_enabled = true;
    bool m_settingsArea = false;
    bool m_complete = true;
    Status m_status = Checking;
    QString m_nickname;
    QString m_path; // the route path the current check belongs to
    quint64 m_seq = 0;
    AbortController m_abort;
};
