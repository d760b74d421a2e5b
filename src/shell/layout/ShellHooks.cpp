// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/ShellHooks.h"

#include "shell/layout/ShellRules.h"

using namespace Qt::Literals::StringLiterals;

// Holds the state of the header's bell and of the availability row, and signals changes to whoever
// draws them. Most setters compare first and stay silent when nothing changes. The hooks decide
// nothing themselves: requests leave as signals, and the owner of the data answers through the
// setters.
NotificationBell::NotificationBell(QObject *parent)
    : QObject(parent)
{
}

void NotificationBell::setUnreadCount(int count)
{
    // Clamped before the comparison, so -3 on a count of 0 emits nothing.
    count = std::max(count, 0);
    if (count == m_unread)
        return;
    m_unread = count;
    Q_EMIT unreadCountChanged();
}

QString NotificationBell::badgeText() const
{
    return ShellRules::badgeText(m_unread);
}

void NotificationBell::setPanel(const QUrl &source, QObject *model)
{
    // Both are stored before the one signal they share. It is emitted even for an unchanged
    // source, since the model may differ.
    m_panelModel = model;
    m_panelSource = source;
    Q_EMIT panelSourceChanged();
}

void NotificationBell::setPanelSource(const QUrl &source)
{
    if (source == m_panelSource)
        return;
    m_panelSource = source;
    Q_EMIT panelSourceChanged();
}

void NotificationBell::openPanel()
{
    if (m_panelOpen)
        return;
    // Set before the signals, so panelRequested() is emitted once per opening and its slots
    // already see the panel as open.
    m_panelOpen = true;
    Q_EMIT panelOpenChanged();
    Q_EMIT panelRequested();
}

void NotificationBell::closePanel()
{
    if (!m_panelOpen)
        return;
    m_panelOpen = false;
    Q_EMIT panelOpenChanged();
}

AvailabilityHook::AvailabilityHook(QObject *parent)
    : QObject(parent)
{
}

void AvailabilityHook::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT changed();
}

void AvailabilityHook::setAvailable(bool available)
{
    if (available == m_available)
        return;
    m_available = available;
    Q_EMIT changed();
}

QString AvailabilityHook::title() const
{
    return m_available ? u"Checked in"_s : u"Away"_s;
}

void AvailabilityHook::setDetail(const QString &detail)
{
    if (detail == m_detail)
        return;
    m_detail = detail;
    Q_EMIT changed();
}
