// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>

class MainWindow;
class QDBusServiceWatcher;
class TrayItemObject;
class TrayMenuObject;

/// The tray icon "main" with its two-item menu. Keeps the program reachable
/// while the window is hidden.
///
/// The icon is a StatusNotifierItem on the session bus, shown by whichever
/// tray host the desktop runs (KDE, GNOME with the AppIndicator extension,
/// XFCE, Cinnamon, ...), with its menu as a dbusmenu: no widgets, and the
/// icon appears whenever a tray host does, also after the program started
/// (or after the host restarted). Without one the program still runs; a
/// warning says so once.
class Tray : public QObject {
    Q_OBJECT
public:
    /// What the user did to the icon.
    enum class Activation { Trigger, Context, DoubleClick, MiddleClick, Unknown };
    Q_ENUM(Activation)

    /// On the session bus.
    Tray(MainWindow *window, const QIcon &icon, QObject *parent = nullptr);
    /// On \a bus (a connection that is not connected: no tray at all).
    Tray(MainWindow *window, const QIcon &icon, const QDBusConnection &bus,
        QObject *parent = nullptr);
    ~Tray() override;

    /// Whether a tray host shows the icon.
    bool isAvailable() const { return m_available; }
    /// "Ombrel Desk".
    QString toolTip() const;
    /// "Open Ombrel Desk", "Quit Ombrel Desk", in that order.
    QStringList menuTexts() const;
    /// The bus name the icon is registered under (empty without a bus).
    QString serviceName() const { return m_serviceName; }

    /// The icon was clicked: a left click (reported on release) shows the
    /// window; anything else does nothing (the host opens the menu itself).
    void activate(Activation reason);
    /// The menu entry \a id ("open", "quit") was chosen; others do nothing.
    void choose(const QString &id);
    /// Shows the main window: visible, un-minimised, focused.
    void openFromTray();

Q_SIGNALS:
    /// "Quit Ombrel Desk" was chosen: the program should end with code 0.
    void quitRequested();
    void availableChanged(bool available);

private Q_SLOTS:
    void hostRegistered();

private:
    struct Entry {
        int dbusId;
        QString id;
        QString text;
    };

    void publish(const QIcon &icon);
    void registerWithWatcher();
    void askForHost();
    void setAvailable(bool available);

    QPointer<MainWindow> m_window;
    QDBusConnection m_bus;
    QList<Entry> m_entries;
    QString m_serviceName;
    TrayItemObject *m_item = nullptr;
    TrayMenuObject *m_menu = nullptr;
    QDBusServiceWatcher *m_watcher = nullptr;
    bool m_available = false;
    bool m_decided = false;
};
