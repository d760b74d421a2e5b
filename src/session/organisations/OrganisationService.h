// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Records.h"

#include <QJsonArray>
#include <QObject>
#include <qcorotask.h>

class ApiClient;
class ClientState;

/// The organisations the user belongs to, and which one is current. The
/// current one is simply the one whose nickname leads the route; its record
/// is stored so that every request can find its service.
class OrganisationService : public QObject {
    Q_OBJECT
public:
    OrganisationService(
        ApiClient &api, ClientState &state, QString appId, QObject *parent = nullptr);

    /// The user's organisations for this application; empty on any failure.
    QCoro::Task<QJsonArray> listMine();
    /// Stores the record under "<nick_name>_organization".
    bool makeCurrent(const QJsonObject &record);
    /// Makes \a record current, validates the user there (failures ignored)
    /// and opens its dashboard. Nothing when it has no nickname or is current.
    QCoro::Task<> switchTo(QJsonObject record);

private:
    ApiClient &m_api;
    ClientState &m_state;
    QString m_appId;
};
