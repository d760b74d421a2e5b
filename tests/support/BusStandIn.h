// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QString>
#include <QTest>
#include <QThread>

#include <memory>

/// A stand-in for a desktop service (a notification server, a tray watcher,
/// NetworkManager) on the test's private session bus. The object lives in a
/// thread of its own, on a connection of its own, as the real service's
/// process would, so that the program's calls are answered while the test
/// waits. start() puts it on the bus under its name, stop() takes it off;
/// both wait until the session bus has seen the change. Header-only.
template<typename T>
class BusStandIn {
public:
    BusStandIn(QString service, QString path)
        : m_service(std::move(service))
        , m_path(std::move(path))
    { }
    ~BusStandIn() { close(); }
    BusStandIn(const BusStandIn &) = delete;
    BusStandIn &operator=(const BusStandIn &) = delete;

    /// Connects to the session bus and makes the object in its thread; false
    /// without a session bus.
    [[nodiscard]] bool open()
    {
        const QString address = QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("stand-in ") + m_service));
        if (!m_bus->isConnected()) return false;
        m_object = new T;
        m_object->moveToThread(&m_thread);
        m_thread.start();
        return true;
    }
    void close()
    {
        if (!m_object) return;
        if (isUp()) (void)stop();
        m_bus->unregisterObject(m_path);
        m_thread.quit();
        m_thread.wait();
        delete m_object;
        m_object = nullptr;
        const QString name = m_bus->name();
        m_bus.reset();
        QDBusConnection::disconnectFromBus(name);
    }

    T *object() const { return m_object; }
    QDBusConnection &bus() const { return *m_bus; }

    bool isUp() const
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(m_service);
    }
    /// On the bus, with what \a exports names of the object (its slots, and
    /// its properties unless left out).
    [[nodiscard]] bool start(QDBusConnection::RegisterOptions exports
        = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
    {
        return m_bus->registerObject(m_path, m_object, exports) && m_bus->registerService(m_service)
            && QTest::qWaitFor([this] { return isUp(); });
    }
    [[nodiscard]] bool stop()
    {
        m_bus->unregisterService(m_service);
        m_bus->unregisterObject(m_path);
        return QTest::qWaitFor([this] { return !isUp(); });
    }

private:
    QString m_service;
    QString m_path;
    QThread m_thread;
    T *m_object = nullptr;
    std::unique_ptr<QDBusConnection> m_bus;
};
