// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrlQuery>
#include <QVariantMap>
#include <qqmlintegration.h>

/// Where the user is: the current route path and query, with a history.
/// View models ask it to go somewhere; Main.qml follows it. Deep links and
/// second starts take the same path.
class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QString path READ path NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(QVariantMap query READ queryMap NOTIFY changed)
    Q_PROPERTY(QString nickname READ currentNickname NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
public:
    explicit Router(QObject *parent = nullptr);

    QString path() const { return m_path; }
    QUrlQuery query() const { return m_query; }
    QVariantMap queryMap() const;
    /// path plus "?query" when there is one
    QString location() const;
    QStringList history() const { return m_history; }
    bool canGoBack() const { return !m_history.isEmpty(); }

    /// The first non-empty segment of the current path, or empty.
    QString currentNickname() const;
    static QString nicknameOf(const QString &path);

    /// Goes to \a location ("/acme/tickets?status=open"); the current one goes
    /// into the history. Relative or odd input is normalised to an absolute path.
    Q_INVOKABLE void navigate(const QString &location);
    /// Like navigate, without a history entry.
    Q_INVOKABLE void replace(const QString &location);
    /// Goes to the previous location; nothing when there is none.
    Q_INVOKABLE void back();

Q_SIGNALS:
    /// The location changed (path or query).
    void changed();
    void navigated(const QString &location);

private:
    void setLocation(const QString &location);

    QString m_path = QStringLiteral("/");
    QUrlQuery m_query;
    QStringList m_history;
};
