// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/conversation/ConversationRules.h"

#include "core/Clock.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ConversationRules {

bool fitsInMessage(const QString &text)
{
    // The limit counts UTF-8 bytes, not the UTF-16 units that QString::size() gives: 16384 ASCII
    // letters fit, while 8193 letters of two bytes each need 16386 bytes and do not.
    return text.toUtf8().size() <= MaxTextBytes;
}

qint64 reconnectDelayMs(int attempt, RandomSource &random)
{
    // The cap is reached at attempt 5, where 1000 << 5 is 32000. From 15 on the shift is skipped
    // altogether, so a count that keeps growing cannot shift the value out of its 64 bits. Attempt
    // 2 gives d = 4000: a fixed 2000 ms plus uniform() times 2000.
    const qint64 d = attempt >= 15 ? 30000 : qMin<qint64>(1000LL << attempt, 30000);
    return d / 2 + qint64(random.uniform() * double(d / 2));
}

QString composeWithQuote(
    const QString &text, const QString &quotedSender, const QString &quotedContent)
{
    const QString body = text.trimmed();
    // Null and empty differ here: only two null strings mean "no quote". An empty but non-null
    // sender still produces a quote line, under the name "Unknown".
    if (quotedSender.isNull() && quotedContent.isNull()) return body;
    const QString sender = quotedSender.isEmpty() ? u"Unknown"_s : quotedSender;
    // The quote has to stay one line, so later lines of the quoted message are dropped and the
    // first is cut at 120 characters without an ellipsis.
    const QString firstLine = quotedContent.section(u'\n', 0, 0).left(120);
    const QString quote = u"> "_s + sender + u": "_s + firstLine;
    // Text " ok " answering "Hi" from Ann becomes "> Ann: Hi", an empty line and "ok". With
    // nothing typed the quote goes out alone.
    return body.isEmpty() ? quote : quote + u"\n\n"_s + body;
}

QString textFileName(const QDateTime &now)
{
    // Hyphens stand in the time as well, because a colon is not allowed in file names on Windows.
    // The name is only exact to the second.
    return u"ticket-message-"_s + now.toUTC().toString(u"yyyy-MM-dd-HH-mm-ss"_s) + u".txt"_s;
}

QString formatSize(qint64 bytes)
{
    // The steps are powers of 1024: 1536 bytes read "1.5 KB". There is no unit above MB, so
    // 524288000 bytes read "500.0 MB".
    if (bytes < 1024) return QString::number(bytes) + u" B"_s;
    if (bytes < 1024 * 1024) return QString::number(double(bytes) / 1024.0, 'f', 1) + u" KB"_s;
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
}

QString tooLargeMessage(const QString &fileName, qint64 bytes)
{
    return u"\""_s + fileName + u"\" is too large ("_s + formatSize(bytes)
        + u"). Maximum allowed size is 500 MB."_s;
}

QString attachmentLabel(const QString &mimeType)
{
    if (mimeType.startsWith(u"audio/")) return u"Voice Message"_s;
    if (mimeType.startsWith(u"image/")) return u"Image"_s;
    if (mimeType.startsWith(u"video/")) return u"Video"_s;
    return u"File Attachment"_s;
}

QString systemLineHtml(const QString &content, const QString &senderName)
{
    // Escapes first and adds the tags afterwards, so a name or status holding "<" is shown as
    // typed.
    const auto bold = [](const QString &s) { return u"<b>"_s + s.toHtmlEscaped() + u"</b>"_s; };
    // A and B are as long as possible on the left: A runs to the last " to ".
    static const QRegularExpression status(
        u"^Status changed from (.*) to (.*)$"_s, QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression reassigned(
        u"^Ticket reassigned from (.*) to (.*)$"_s, QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression greeting(u"^Hello (.*),\\n(.*)\\nBest regards,\\n(.*)$"_s,
        QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = status.match(content); m.hasMatch()) {
        // With sender Ann, "Status changed from Open to Closed" reads "Ann changed status from
        // Open to Closed". Without a sender name the wording of the content stays.
        if (!senderName.isEmpty())
            return bold(senderName) + u" changed status from "_s + bold(m.captured(1)) + u" to "_s
                + bold(m.captured(2));
        return u"Status changed from "_s + bold(m.captured(1)) + u" to "_s + bold(m.captured(2));
    }
    if (const auto m = reassigned.match(content); m.hasMatch())
        return u"Ticket reassigned from "_s + bold(m.captured(1)) + u" to "_s + bold(m.captured(2));
    if (const auto m = greeting.match(content); m.hasMatch()) {
        QString body = m.captured(2);
        // The greeting is shown as one running line, so the line breaks inside its body become
        // spaces before the body is escaped.
        body.replace(u'\n', u' ');
        return u"Hello "_s + bold(m.captured(1)) + u", "_s + body.toHtmlEscaped()
            + u" Best regards, "_s + bold(m.captured(3));
    }
    return content.toHtmlEscaped();
}

bool differentDay(const QDateTime &a, const QDateTime &b)
{
    // The days are compared after conversion to local time: 23:30 UTC and 00:30 UTC an hour later
    // are the same day for a user at UTC+2.
    return a.toLocalTime().date() != b.toLocalTime().date();
}

QString daySeparator(const QDateTime &when, const QDateTime &now, const QLocale &locale)
{
    const QDate day = when.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today) return u"Today"_s;
    if (day == today.addDays(-1)) return u"Yesterday"_s;
    return locale.toString(day, u"d MMM yyyy"_s);
}

QList<Reader> readersOf(const QDateTime &sentAt, const QList<Reader> &participants,
    const QString &currentUserId, QList<Reader> *others)
{
    QList<Reader> readers;
    for (const Reader &p : participants) {
        // A participant without an id cannot be told apart from the current user, so such an entry
        // goes into neither list.
        if (p.userId.isEmpty() || p.userId == currentUserId) continue;
        // A read time equal to the sending time counts as read. If either time is invalid, the
        // participant counts as not having read. The others list is appended to and not cleared
        // first.
        if (p.lastReadAt.isValid() && sentAt.isValid() && p.lastReadAt >= sentAt)
            readers << p;
        else if (others)
            others->append(p);
    }
    // Stable, so participants with the same read time keep the order in which they were passed.
    std::stable_sort(readers.begin(), readers.end(),
        [](const Reader &a, const Reader &b) { return a.lastReadAt < b.lastReadAt; });
    return readers;
}

QString participantName(const QString &userName, const QString &email, const QString &userId)
{
    if (!userName.isEmpty()) return userName;
    if (!email.isEmpty()) return email;
    if (!userId.isEmpty()) return userId;
    return u"Unknown"_s;
}

} // namespace ConversationRules
