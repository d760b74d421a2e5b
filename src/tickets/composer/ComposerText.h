// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tickets/records/TicketRecords.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QTextCharFormat>

#include <optional>

class QTextDocument;

/// The composer's document and the light markup it is sent as. The document
/// holds only what the composer itself puts there: bold, italic,
/// strike-through and code runs, line breaks, blocks and mention chips.
/// Everything here works on a plain QTextDocument, without any screen.
namespace ComposerText {

enum Format : int {
    Bold = 1,
    Italic = 2,
    Strike = 4,
    Code = 8,
};

/// The character format properties a mention chip carries.
enum MentionProperty : int {
    MentionUserId = QTextFormat::UserProperty + 40,
    MentionName,
    MentionSerial, // keeps two chips of one person from merging into one fragment
};

/// The formats (a combination of Format) a character format shows.
int formatsOf(const QTextCharFormat &format);
/// A fresh character format with exactly \a formats and nothing else.
QTextCharFormat charFormat(int formats);
QTextCharFormat mentionFormat(const QString &userId, const QString &name);
bool isMention(const QTextCharFormat &format);
QString mentionLabel(const QString &name);

/// The document as the light markup the conversation renders: "*bold*",
/// "_italic_", "~~struck~~", "`code`", every line break and block as "\n", a
/// chip as its text, and one trailing newline removed. Markers are written
/// only where the format changes, and all of them are closed at the end of a
/// line (the conversation renders line by line).
QString serialise(const QTextDocument &document);

/// The document as formatted runs, each {"t", and "b", "i", "s", "c" when
/// set, "m": {"id", "name"} for a chip}; breaks are "\n" inside "t".
QJsonArray runs(const QTextDocument &document);
/// Replaces the document's content by \a runs. Anything that is not a run
/// of text is skipped; the undo history is cleared.
void setRuns(QTextDocument &document, const QJsonArray &runs);

/// What the text before the caret turns into when Space is pressed.
struct SpaceShortcut {
    int start = 0; // where the marked-up text starts in the text given
    QString inner; // the text that stays, formatted
    int formats = 0;
};
/// The first matching ending of \a beforeCaret (the caret's line up to the
/// caret): ***x***, **x**, *x*, _x_, ~~x~~, `x`; the inner text starts and
/// ends with a non-space and holds no marker character.
std::optional<SpaceShortcut> spaceShortcut(const QString &beforeCaret);

/// The query of a mention being typed: \a beforeCaret holds an "@" after
/// the line's start, a space or a newline, and no space follows it. \a at
/// gets the "@"'s index.
std::optional<QString> mentionQuery(const QString &beforeCaret, int *at = nullptr);

/// Participants whose name (else e-mail) contains \a query, ignoring case,
/// in their order, at most \a limit.
QList<TicketParticipant> mentionCandidates(
    const QList<TicketParticipant> &participants, const QString &query, int limit = 6);
/// A participant's name in a chip: user_name, else user_email.
QString mentionName(const TicketParticipant &participant);

} // namespace ComposerText
