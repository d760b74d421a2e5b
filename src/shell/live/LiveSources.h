// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QDBusConnection;
class QWindow;
class WindowOcclusion;

/// Whether the main window can be seen: shown, not minimised and on screen.
/// The base class is set from outside; WindowVisibility follows a real
/// window.
class VisibilitySource : public QObject {
    Q_OBJECT
public:
    explicit VisibilitySource(bool visible = true, QObject *parent = nullptr)
        : QObject(parent)
        , m_visible(visible)
    { }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

Q_SIGNALS:
    void visibleChanged(bool visible);

private:
    bool m_visible;
};

/// Hidden to the tray, minimised, or reported by the window system as not
/// exposed (unmapped, or fully covered where the platform says so) is not
/// visible.
class WindowVisibility : public VisibilitySource {
    Q_OBJECT
public:
    explicit WindowVisibility(QWindow *window, QObject *parent = nullptr);

    /// Shown, exposed and not minimised. Visible also needs the window not to
    /// be wholly covered by others, where the window system tells.
    static bool canBeSeen(const QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    QPointer<QWindow> m_window;
    WindowOcclusion *m_occlusion = nullptr;
};

/// Whether the system reports the network as reachable. The base class is set
/// from outside; SystemReachability follows NetworkManager and counts as
/// online when there is none to ask.
class ReachabilitySource : public QObject {
    Q_OBJECT
public:
    explicit ReachabilitySource(bool online = true, QObject *parent = nullptr)
        : QObject(parent)
        , m_online(online)
    { }
    bool isOnline() const { return m_online; }
    void setOnline(bool online);

Q_SIGNALS:
    void onlineChanged(bool online);

private:
    bool m_online;
};

/// NetworkManager's overall state over D-Bus: its `State` read when it is (or
/// comes) on the bus, then followed through `StateChanged`. Only a definite
/// "asleep" or "disconnected" counts as offline; no bus, no NetworkManager or
/// an error answer leave the network counted as reachable.
class SystemReachability : public ReachabilitySource {
    Q_OBJECT
public:
    explicit SystemReachability(QObject *parent = nullptr);
    ~SystemReachability() override;
    /// Starts following NetworkManager on the system bus; online until then.
    /// Only the live part needs it, so the program does not pay for it before.
    void watch();
    /// The same on \a bus (a test's own bus). Only the first call counts.
    void watch(const QDBusConnection &bus);

    /// Whether NetworkManager's state \a state (NMState) counts as online.
    static bool isOnlineState(uint state);

private Q_SLOTS:
    void applyState(uint state);

private:
    void readState();

    std::unique_ptr<QDBusConnection> m_bus;
    quint64 m_owner = 0; // counts owners of the service: older answers are dropped
    bool m_watching = false;
};
