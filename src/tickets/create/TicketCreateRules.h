// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

/// A contact or customer organisation offered by the create form's pickers.
/// The contact records live with the customers; the form needs only this.
class TicketContactChoice {
public:
    TicketContactChoice() = default;
    TicketContactChoice(QString id, QString code, QString displayName, QString name)
        : id(std::move(id))
        , code(std::move(code))
        , displayName(std::move(displayName))
        , name(std::move(name))
    { }

    QString id;
    QString code;
    QString displayName;
    QString name;

    /// code (empty when none) + " - " + display name, else name.
    QString label() const;
};

/// The rules of the "Create Ticket" form that are not requests.
namespace TicketCreateRules {

/// What the file chooser accepts.
inline constexpr auto FileAccept = "image/*,video/*,audio/*,.pdf,.doc,.docx,.zip,.rar,.7z";

/// Whether a file called \a fileName matches FileAccept: its type, guessed
/// from the name, is an image, video or audio type, or its extension is one
/// of the listed ones (case-insensitive).
bool acceptsFile(const QString &fileName);
/// The chooser's name filter for FileAccept: one entry, "Attachments (*.png
/// *.jpg ... *.pdf ...)", with every glob pattern the system knows for the
/// accepted types.
QStringList chooserNameFilters();

/// "0 B" for a size that is not positive; else bytes with no decimals and
/// KB, MB, GB with one.
QString formatFileSize(qint64 bytes);

/// The first status whose name, lower-cased, is "open"; empty when none.
QString preselectedStatusId(const QList<TicketStatus> &statuses);

/// The create form's fields as the service takes them.
class Draft {
public:
    Draft() = default;
    QString title;
    QString description;
    int priority = -1; // none chosen
    QString statusId;
    QString contactId;
    QString customerId;
};
/// The body of the create request: `description`, `ticket_number` (empty),
/// `ticket_status_id`, `title`, `priority` (0 when none chosen), and
/// `contact_id` / `customer_id` only when chosen. Through a contact's own
/// endpoint the contact is in the path, so \a viaContact leaves it out.
QJsonObject createBody(const Draft &draft, bool viaContact);

/// What to show when the service refuses the ticket: its message, followed
/// by what it says about each field ("Validation failed: Title is required").
QString refusalText(const QString &message, const QJsonObject &fieldErrors);

/// The first conversation message's text: the trimmed description, else
/// "File Attachment"; empty when there is neither a description nor a file
/// (then no message is posted).
QString firstMessageText(const QString &description, bool hasFiles);

/// "Uploading " + the rounded percentage + "%".
QString uploadText(double fraction);

/// The error line after the ticket exists but its attachment did not go up.
QString attachmentFailureText(bool tooLarge, const QString &message);

/// The warning toast when the ticket was created but some of what the form
/// asked for was not stored: "Ticket created, but these were not saved: " +
/// the parts joined by ", ".
QString partialFailureText(const QStringList &failedParts);

} // namespace TicketCreateRules
