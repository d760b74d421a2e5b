// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Tray.h"

#include "core/Logging.h"
#include "host/MainWindow.h"

#include <QMenu>
#include <QSystemTrayIcon>

Tray::Tray(MainWindow *window, const QIcon &icon, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_menu(new QMenu)
{
    m_open = m_menu->addAction(tr("Open Ombrel Desk"));
    m_open->setObjectName(QStringLiteral("open"));
    m_quit = m_menu->addAction(tr("Quit Ombrel Desk"));
    m_quit->setObjectName(QStringLiteral("quit"));
    connect(m_open, &QAction::triggered, this, &Tray::showWindow);
    connect(m_quit, &QAction::triggered, this, &Tray::quitRequested);

    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setObjectName(QStringLiteral("main"));
    m_icon->setToolTip(tr("Ombrel Desk"));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A left click, reported on release. The context menu opens by itself.
        if (r == QSystemTrayIcon::Trigger) showWindow();
    });

    m_available = QSystemTrayIcon::isSystemTrayAvailable();
    if (!m_available)
        qCWarning(lcHost) << "[host] no system tray on this desktop: a closed window comes back"
                             " when the program is started again";
    // Shown even without a tray now: Qt places it once one appears.
    m_icon->show();
}

Tray::~Tray()
{
    // The icon goes first: it refers to the menu.
    delete m_icon;
    delete m_menu;
}

void Tray::showWindow()
{
    if (m_window) m_window->showFromTray();
}
