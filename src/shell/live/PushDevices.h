// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>
#include <qcorotask.h>

#include <functional>

class ApiClient;
class ClientState;

/// The device registration with the organisation's service for push
/// notifications. The desktop program has no push channel: registration and
/// tap routing do nothing here, but the sign-out clean-up runs, and the
/// registration request is the one the other builds send.
class PushDevices : public QObject {
    Q_OBJECT
public:
    /// \a platform: "ios", "android", "web", or empty (this desktop program).
    PushDevices(
        ApiClient &api, ClientState &state, QString platform = {}, QObject *parent = nullptr);

    /// Called whenever the route's organisation changes; true when registered.
    /// Without a push platform it answers false and sends nothing.
    QCoro::Task<bool> registerDevice(QString nickname);
    /// Registers \a token for \a nickname on \a platform (POST /api/devices).
    QCoro::Task<bool> registerToken(QString nickname, QString platform, QString token);
    /// The sign-out step: forgets the stored device and unregisters it.
    void unregisterDevice();
    /// Tap routing; this program has none. Returns the function that stops it.
    std::function<void()> startTapRouting()
    {
        return [] {};
    }
    bool isWebPushDevice() const;
    QSet<QString> registered() const { return m_registered; }

private:
    ApiClient &m_api;
    ClientState &m_state;
    QString m_platform;
    QSet<QString> m_registered;
};
