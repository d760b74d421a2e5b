// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class MainWindow;
class QAction;
class QIcon;
class QMenu;
class QSystemTrayIcon;

/// The tray icon "main" with its two-item menu. Keeps the program reachable
/// while the window is hidden. Without a system tray the program still runs;
/// a warning says so once.
class Tray : public QObject {
    Q_OBJECT
public:
    Tray(MainWindow *window, const QIcon &icon, QObject *parent = nullptr);
    ~Tray() override;

    bool isAvailable() const { return m_available; }
    QSystemTrayIcon *icon() const { return m_icon; }
    /// "Open Ombrel Desk", "Quit Ombrel Desk", in that order.
    QMenu *menu() const { return m_menu; }
    QAction *openAction() const { return m_open; }
    QAction *quitAction() const { return m_quit; }

Q_SIGNALS:
    /// "Quit Ombrel Desk" was chosen: the program should end with code 0.
    void quitRequested();

private:
    void showWindow();

    QPointer<MainWindow> m_window;
    QMenu *m_menu = nullptr;
    QAction *m_open = nullptr;
    QAction *m_quit = nullptr;
    QSystemTrayIcon *m_icon = nullptr;
    bool m_available = false;
};
