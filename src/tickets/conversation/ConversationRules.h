// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

class RandomSource;

/// The conversation's rules that do not need a screen: texts built from
/// data, limits, the reconnect wait and the read receipts.
namespace ConversationRules {

inline constexpr qint64 MaxTextBytes = 16384;
inline constexpr qint64 MaxFileBytes = 524288000; // 500 MB
inline constexpr int HistoryPageSize = 50;

/// True when \a text fits one message frame (16384 bytes of UTF-8).
bool fitsInMessage(const QString &text);

/// Wait before reconnect number \a attempt + 1, when \a attempt retries were
/// made already: d/2 plus a random part of d/2, d = min(1000 * 2^attempt, 30000).
qint64 reconnectDelayMs(int attempt, RandomSource &random);

/// The text sent for a reply: the quote line of \a quotedSender and
/// \a quotedContent, an empty line, then the trimmed \a text.
QString composeWithQuote(
    const QString &text, const QString &quotedSender, const QString &quotedContent);

/// "ticket-message-YYYY-MM-DD-HH-MM-SS.txt" for the UTC time \a now.
QString textFileName(const QDateTime &now);

/// "\"name\" is too large (12.5 MB). Maximum allowed size is 500 MB."
QString tooLargeMessage(const QString &fileName, qint64 bytes);
/// 512 B, 1.5 KB, 12.5 MB
QString formatSize(qint64 bytes);

/// "Voice Message", "Image", "Video" or "File Attachment" by MIME type.
QString attachmentLabel(const QString &mimeType);

/// A system line as rich text with its bold parts; everything else escaped.
QString systemLineHtml(const QString &content, const QString &senderName);

/// "Today", "Yesterday" or the date of \a when, as the day separator.
QString daySeparator(const QDateTime &when, const QDateTime &now, const QLocale &locale);
/// True when \a a and \a b fall on different local calendar days.
bool differentDay(const QDateTime &a, const QDateTime &b);

struct Reader {
    Reader() = default;
    QString userId;
    QString name;
    QDateTime lastReadAt;
};
/// The participants other than \a currentUserId who read a message sent at
/// \a sentAt, in order of reading; \a others gets those who did not.
QList<Reader> readersOf(const QDateTime &sentAt, const QList<Reader> &participants,
    const QString &currentUserId, QList<Reader> *others = nullptr);

/// user_name, else user_email, else user_id, else "Unknown".
QString participantName(const QString &userName, const QString &email, const QString &userId);

} // namespace ConversationRules
