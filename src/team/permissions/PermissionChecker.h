// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/AbortToken.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ApiClient;
class Router;

/// Asks the organisation's service what the signed-in user may do, for the
/// screens that decide what to show. Nothing is cached: every call asks
/// anew (each guarded screen checks every time it is opened). A check that
/// cannot be completed denies, also for owners.
///
/// C++ (a screen with an inline check):
///
///     const bool mayFilter = co_await m_checker.allows(nick, u"insights"_s, u"read"_s);
///     if (!self) co_return;
///
/// QML: made by TeamServices (`team.permissions`) and handed to
/// PermissionGate / PermissionGuard / SettingsGuard.
class PermissionChecker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by TeamServices")
public:
    PermissionChecker(ApiClient &api, Router &router, QObject *parent = nullptr);

    ApiClient &api() { return m_api; }
    Router &router() { return m_router; }

    /// Owner, or holder of exactly \a resource / \a action, in the
    /// organisation of \a nickname.
    QCoro::Task<bool> allows(
        QString nickname, QString resource, QString action, AbortToken abort = {});
    /// The organisation-wide inbox filters ("Organization · Active" and
    /// "Organization · All"): owner, or `insights`/read.
    QCoro::Task<bool> organisationFiltersAllowed(QString nickname, AbortToken abort = {});
    /// Owner of the organisation of \a nickname; a failed check is not owner.
    QCoro::Task<bool> isOwner(QString nickname, AbortToken abort = {});

private:
    ApiClient &m_api;
    Router &m_router;
};
