// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcorotask.h>
#include <qqmlintegration.h>

class ApiClient;

/// A ticket's links to records in other applications and the dialog with
/// one link's live details ("(last known)" when the other app does not
/// answer them).
class LinkedWorkViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the ticket detail panel")
    Q_PROPERTY(QVariantList links READ linkList NOTIFY linksChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QVariantMap shownLink READ shownLink NOTIFY shownChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY shownChanged)
    Q_PROPERTY(QString note READ note NOTIFY shownChanged)
    Q_PROPERTY(QVariantList details READ details NOTIFY shownChanged)
    Q_PROPERTY(QString description READ description NOTIFY shownChanged)
public:
    explicit LinkedWorkViewModel(ApiClient &api, QObject *parent = nullptr);

    /// A new ticket: no links until loaded, the dialog closed.
    void setTicket(const QString &nickname, const QString &ticketId);
    /// Reloads the links; a failure leaves the list empty.
    QCoro::Task<> load();

    Q_INVOKABLE void openLink(const QString &linkId) { openTask(linkId); }
    Q_INVOKABLE void close();

    QList<TicketLink> links() const { return m_links; }
    QVariantList linkList() const;
    bool shown() const { return m_shown.has_value(); }
    QVariantMap shownLink() const;
    bool loading() const { return m_loading; }
    QString note() const { return m_note; }
    /// The dialog's lines (`label`, `value`), each only when known.
    QVariantList details() const;
    QString description() const { return m_remote ? m_remote->description : QString(); }

Q_SIGNALS:
    void linksChanged();
    void shownChanged();

private:
    QCoro::Task<> openTask(QString linkId);
    static QVariantMap linkMap(const TicketLink &link);

    ApiClient &m_api;
    QString m_nickname;
    QString m_ticketId;
    quint64 m_seq = 0; // the ticket
    quint64 m_openSeq = 0; // the link asked for last
    QList<TicketLink> m_links;
    std::optional<TicketLink> m_shown;
    std::optional<TicketLinkDetails> m_remote;
    bool m_loading = false;
    QString m_note;
};
