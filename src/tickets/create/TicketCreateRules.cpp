// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/create/TicketCreateRules.h"

#include <QJsonArray>
#include <QMimeDatabase>
#include <QSet>

#include <algorithm>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Supplies the create form's texts, file checks and request body as functions that keep no form
// state of their own. The one shared value is the parsed FileAccept list, built on first use and
// read by both acceptsFile and chooserNameFilters, so the chooser and the later check follow the
// same list. The remaining functions work from their arguments alone.
QString TicketContactChoice::label() const
{
    return code + u" - "_s + (displayName.isEmpty() ? name : displayName);
}

namespace TicketCreateRules {
namespace {
struct Accept {
    QStringList typePrefixes; // "image/"
    QStringList extensions; // "pdf"
};

const Accept &accept()
{
    static const Accept a = [] {
        Accept out;
        for (const QString &part : QString::fromLatin1(FileAccept).split(u',')) {
            const QString p = part.trimmed().toLower();
            if (p.startsWith(u'.')) out.extensions.append(p.mid(1));
            else if (p.endsWith(u"/*"_s)) out.typePrefixes.append(p.chopped(1));
        }
        return out;
    }();
    return a;
}
} // namespace

bool acceptsFile(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // The listed extensions are stored in lower case without the dot, so "Scan.PDF" is looked up
    // as "pdf".
    if (dot >= 0 && accept().extensions.contains(fileName.mid(dot + 1).toLower())) return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // The default type is what the database answers when no pattern fits the name, so it counts as
    // unknown.
    if (!type.isValid() || type.isDefault()) return false;
    for (const QString &prefix : accept().typePrefixes)
        if (type.name().startsWith(prefix)) return true;
    return false;
}

QStringList chooserNameFilters()
{
    QStringList globs;
    QSet<QString> seen;
    // Several types can share a pattern; the set finds repeats while the list keeps the order.
    const auto add = [&](const QString &glob) {
        if (!seen.contains(glob)) {
            seen.insert(glob);
            globs.append(glob);
        }
    };
    const QList<QMimeType> all = QMimeDatabase().allMimeTypes();
    for (const QString &prefix : accept().typePrefixes)
        for (const QMimeType &t : all)
            if (t.name().startsWith(prefix))
                for (const QString &g : t.globPatterns()) add(g);
    for (const QString &ext : accept().extensions) add(u"*."_s + ext);
    return { u"Attachments ("_s + globs.join(u' ') + u')' };
}

QString formatFileSize(qint64 bytes)
{
    if (bytes <= 0) return u"0 B"_s;
    static const char *const units[] = { "B", "KB", "MB", "GB" };
    double size = double(bytes);
    int unit = 0;
    // 1536 bytes become "1.5 KB". The unit stops at GB, so larger sizes just get a larger number.
    while (size >= 1024 && unit < 3) {
        size /= 1024;
        ++unit;
    }
    return QString::number(size, 'f', unit == 0 ? 0 : 1) + u' ' + QLatin1String(units[unit]);
}

QString preselectedStatusId(const QList<TicketStatus> &statuses)
{
    for (const TicketStatus &s : statuses)
        if (s.name.toLower() == u"open"_s) return s.id;
    return {};
}

QJsonObject createBody(const Draft &draft, bool viaContact)
{
    QJsonObject body { { u"description"_s, draft.description }, { u"ticket_number"_s, QString() },
        { u"ticket_status_id"_s, draft.statusId }, { u"title"_s, draft.title },
        { u"priority"_s, draft.priority < 0 ? 0 : draft.priority } };
    if (!viaContact && !draft.contactId.isEmpty()) body.insert(u"contact_id"_s, draft.contactId);
    if (!draft.customerId.isEmpty()) body.insert(u"customer_id"_s, draft.customerId);
    return body;
}

QString refusalText(const QString &message, const QJsonObject &fieldErrors)
{
    QStringList reasons;
    // Takes one reason per field, the first if there are several, and drops blanks and repeats.
    // "Validation failed" with contact_id "Unknown contact" and title ["Title is required", "Too
    // short"] gives "Validation failed: Unknown contact; Title is required".
    for (auto it = fieldErrors.begin(); it != fieldErrors.end(); ++it) {
        const QString why = it.value().isArray() ? it.value().toArray().first().toString()
                                                 : it.value().toString();
        if (!why.trimmed().isEmpty() && !reasons.contains(why)) reasons.append(why);
    }
    if (reasons.isEmpty()) return message;
    return message + u": "_s + reasons.join(u"; "_s);
}

QString firstMessageText(const QString &description, bool hasFiles)
{
    const QString text = description.trimmed();
    if (!text.isEmpty()) return text;
    return hasFiles ? u"File Attachment"_s : QString();
}

QString uploadText(double fraction)
{
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // Adding 0.5 before floor rounds to the nearest percent: 0.126 gives 13.
    return u"Uploading "_s + QString::number(qint64(std::floor(clamped * 100 + 0.5))) + u'%';
}

QString attachmentFailureText(bool tooLarge, const QString &message)
{
    if (tooLarge) return u"The ticket was created, but the attachment is too large to upload."_s;
    return u"The ticket was created, but the attachment failed to upload: "_s + message;
}

QString partialFailureText(const QStringList &failedParts)
{
    return u"Ticket created, but these were not saved: "_s + failedParts.join(u", "_s);
}

} // namespace TicketCreateRules
