// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace ombrel::devserver {

class Database;
class Storage;
struct OrgContext;

/// The SELECT list and joins that every ticket read uses; bind the caller's user id twice
/// (unread counter) before any WHERE binds.
QString ticketSelect();

QJsonObject ticketJson(const QVariantMap &row, const QDateTime &now);
/// The ticket of this organisation, or a 404 ApiError.
QVariantMap requireTicket(Database &db, const OrgContext &ctx, const QString &ticketId);
QJsonObject loadTicketJson(Database &db, const OrgContext &ctx, const QString &ticketId);

struct SlaClock {
    QString state = QStringLiteral("na"); // na, running, met, breached
    double elapsedMinutes = 0;
    int targetMinutes = 0;
    QDateTime due;
};
SlaClock slaClock(const QVariantMap &row, const QString &clock, const QDateTime &now);

QJsonObject messageJson(const QVariantMap &row, const QJsonArray &attachments);
QJsonArray attachmentsJson(Database &db, const Storage &storage, const QString &messageId);
QJsonObject loadMessageJson(Database &db, const Storage &storage, const QString &messageId);

QString systemStatusLabel(int systemStatus);
QString priorityLabel(int priority);

} // namespace ombrel::devserver
