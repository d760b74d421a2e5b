// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QUrl>
#include <qqmlintegration.h>

/// What the header's bell shows and does. The frame only draws it; the
/// notification store fills it: it sets the unread count, listens for
/// panelRequested() (which reloads the list) and names the panel's QML
/// (panelSource), which the bell's pop-up and the narrow layout's side sheet
/// load.
class NotificationBell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(int unreadCount READ unreadCount WRITE setUnreadCount NOTIFY unreadCountChanged)
    /// "9+" above 9, empty at 0.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY unreadCountChanged)
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY panelOpenChanged)
    Q_PROPERTY(QUrl panelSource READ panelSource WRITE setPanelSource NOTIFY panelSourceChanged)
    /// Handed to the panel as its `bell` property.
    Q_PROPERTY(QObject *panelModel READ panelModel NOTIFY panelSourceChanged)
public:
    explicit NotificationBell(QObject *parent = nullptr);

    int unreadCount() const { return m_unread; }
    void setUnreadCount(int count);
    QString badgeText() const;
    bool panelOpen() const { return m_panelOpen; }
    QUrl panelSource() const { return m_panelSource; }
    void setPanelSource(const QUrl &source);
    QObject *panelModel() const { return m_panelModel; }
    /// The panel's QML and the model it shows.
    void setPanel(const QUrl &source, QObject *model);

    Q_INVOKABLE void openPanel();
    Q_INVOKABLE void closePanel();
    Q_INVOKABLE void togglePanel() { m_panelOpen ? closePanel() : openPanel(); }

Q_SIGNALS:
    void unreadCountChanged();
    void panelOpenChanged();
    void panelSourceChanged();
    /// The panel was opened: the list should be reloaded.
    void panelRequested();

private:
    int m_unread = 0;
    bool m_panelOpen = false;
    QUrl m_panelSource;
    QObject *m_panelModel = nullptr;
};

/// The account menu's availability row and the account button's dot. Off
/// until the availability part loads the agent's state and sets `shown`;
/// the switch only asks (toggleRequested), the availability part decides and
/// sets `available`.
class AvailabilityHook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    /// Loaded and supported: the row and the dot are shown.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    Q_PROPERTY(bool available READ available WRITE setAvailable NOTIFY changed)
    /// "Checked in" or "Away".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// The row's second line, set by the availability part.
    Q_PROPERTY(QString detail READ detail WRITE setDetail NOTIFY changed)
public:
    explicit AvailabilityHook(QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool available() const { return m_available; }
    void setAvailable(bool available);
    QString title() const;
    QString detail() const { return m_detail; }
    void setDetail(const QString &detail);

    /// The user flipped the switch.
    Q_INVOKABLE void requestToggle(bool available) { Q_EMIT toggleRequested(available); }

Q_SIGNALS:
    void changed();
    void toggleRequested(bool available);

private:
    bool m_shown = false;
    bool m_available = false;
    QString m_detail;
};
