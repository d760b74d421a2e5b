// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

/// What one live ticket event asks of the shell: the texts of its toast and
/// notification entry, and when a desktop notification goes out. Built from
/// the event alone, so the texts can be checked without a channel.
struct HubAlert {
    enum class Desktop {
        WhenHidden, // only while the main window cannot be seen
        Always,
    };
    HubAlert() = default;

    bool known = false; // one of the eight kinds the shell reacts to
    bool skip = false; // a known kind that is not for this user
    QString title;
    QString body;
    QString type; // "info", "warning" or "error"
    QString ticketId;
    bool toast = true; // false: only the notification entry
    Desktop desktop = Desktop::Always;
    QString tag; // desktop notification tag
};

namespace HubEvents {
/// \a ownUserId is the signed-in user; \a currentPath the route's path
/// (a new message on the ticket already open shows no toast).
HubAlert describe(
    const QJsonObject &message, const QString &ownUserId, const QString &currentPath = {});
/// \a message with data.is_own_message set for the in-page re-broadcast.
QJsonObject withOwnFlag(const QJsonObject &message, const QString &ownUserId);
/// The ticket id in "/<nick>/tickets/<id>[/...]", else empty.
QString ticketOfPath(const QString &path);
/// At most \a count characters (code points), never half a surrogate pair.
QString firstCharacters(const QString &text, int count);
} // namespace HubEvents
