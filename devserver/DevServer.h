// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http.h"
#include "Options.h"

#include <QObject>

#include <memory>
#include <optional>

class QTimer;

namespace ombrel::devserver {

class Auth;
class CustomerSimulator;
class Database;
class Events;
class FaultSwitches;
class LoginThrottle;
class MapTiles;
class SlaMonitor;
class Sockets;
class Storage;
class UpdateFeed;

/// What route handlers need, handed to every area's registration function.
struct Services {
    Options options;
    QString publicUrl; // scheme://host:port, no trailing slash
    Database *db = nullptr;
    Auth *auth = nullptr;
    Storage *storage = nullptr;
    Sockets *sockets = nullptr;
    Events *events = nullptr;
    SlaMonitor *sla = nullptr;
    LoginThrottle *throttle = nullptr;
    QByteArray csrfKey; // signs the sign-in form's CSRF tokens; new at every start

    QString orgServerUrl(const QString &nick) const
    {
        return publicUrl + QStringLiteral("/o/") + nick;
    }
};

/// The whole service: opens the data directory, seeds it, routes requests and listens.
class DevServer : public QObject {
    Q_OBJECT
public:
    explicit DevServer(Options options, QObject *parent = nullptr);
    ~DevServer() override;

    /// Opens storage, seeds, binds. Returns false with *error set on failure.
    bool start(QString *error);
    quint16 port() const { return m_port; }
    QString listenUrl() const;
    Services &services() { return m_services; }

private:
    void dispatch(Request &request, HttpServer::Reply reply);
    Response handle(Request &request);
    std::optional<Response> checkHead(Request &head, qint64 bodyBytes) const;
    void registerRoutes();

    Options m_options;
    Services m_services;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Auth> m_auth;
    std::unique_ptr<LoginThrottle> m_throttle;
    std::unique_ptr<Storage> m_storage;
    std::unique_ptr<Sockets> m_sockets;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<SlaMonitor> m_sla;
    std::unique_ptr<FaultSwitches> m_faults;
    std::unique_ptr<UpdateFeed> m_updates;
    std::unique_ptr<CustomerSimulator> m_simulator;
    std::unique_ptr<MapTiles> m_tiles;
    std::unique_ptr<HttpServer> m_http;
    Router m_router;
    quint16 m_port = 0;
};

} // namespace ombrel::devserver
