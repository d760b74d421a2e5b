// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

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
/// from outside; SystemReachability follows QNetworkInformation and counts as
/// online when the platform has no reachability backend.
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

class SystemReachability : public ReachabilitySource {
    Q_OBJECT
public:
    explicit SystemReachability(QObject *parent = nullptr);
    /// Starts following the system's reachability (loading its backend, on
    /// Linux NetworkManager over D-Bus); online until then. Only the live
    /// part needs it, so the program does not pay for it before then.
    void watch();

private:
    bool m_watching = false;
};
