// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/composer/ComposerText.h"

#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace ComposerText {

namespace {

// The order decides nesting when several formats start together: bold and italic "x" is written as
// "*_x_*".
constexpr int AllFormats[] = { Bold, Italic, Strike, Code };

// Takes a single format bit. A combination matches no case and falls through to the code marker,
// so callers pass one element at a time.
QLatin1StringView marker(int format)
{
    switch (format) {
    case Bold: return "*"_L1;
    case Italic: return "_"_L1;
    case Strike: return "~~"_L1;
    default: return "`"_L1;
    }
}

int nextSerial()
{
    static int serial = 0;
    return ++serial;
}

/// Writes markup while remembering which markers are open, innermost last.
class MarkupWriter {
public:
    // Keeps a reference to the target string, so that string must outlive the writer.
    explicit MarkupWriter(QString &out)
        : m_out(out)
    { }

    // Writes one piece of text after bringing the open markers in line with its formats. Bold "a",
    // bold and italic "b", then italic "c" gives "*a_b_*_c_": for "c" the outermost marker no
    // longer applies, so both close and italic is opened again.
    void text(const QString &text, int formats)
    {
        if (text.isEmpty()) return;
        // Keep the open markers that still apply, outermost first; close the rest.
        qsizetype keep = 0;
        while (keep < m_open.size() && (formats & m_open.at(keep))) ++keep;
        // Closes innermost first to keep the markers properly nested. Markers inside one that ends
        // are closed too, even if they still apply; the loop below reopens those.
        while (m_open.size() > keep) {
            m_out += marker(m_open.last());
            m_open.removeLast();
        }
        for (const int f : AllFormats) {
            if ((formats & f) && !m_open.contains(f)) {
                m_out += marker(f);
                m_open.append(f);
            }
        }
        m_out += text;
    }
    void newline()
    {
        closeAll();
        m_out += u'\n';
    }
    void closeAll()
    {
        while (!m_open.isEmpty()) {
            m_out += marker(m_open.last());
            m_open.removeLast();
        }
    }

private:
    QString &m_out;
    QList<int> m_open;
};

/// Calls \a onText(text, format) for every piece of a fragment between line
/// breaks, and \a onBreak() for every line break and block end (none after
/// the last block).
template<typename OnText, typename OnBreak>
void walk(const QTextDocument &document, OnText onText, OnBreak onBreak)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) continue;
            const QString text = fragment.text();
            qsizetype from = 0;
            // Runs one step past the last character so the piece after the final separator is
            // delivered too. "a", a line separator and "b" give text "a", a break, text "b"; two
            // separators in a row give two breaks with no text between them.
            for (qsizetype i = 0; i <= text.size(); ++i) {
                if (i < text.size() && text.at(i) != QChar::LineSeparator
                    && text.at(i) != QChar::ParagraphSeparator && text.at(i) != u'\n')
                    continue;
                QString piece = text.mid(from, i - from);
                piece.remove(QChar::ObjectReplacementCharacter);
                if (!piece.isEmpty()) onText(piece, format);
                if (i < text.size()) onBreak();
                from = i + 1;
            }
        }
        if (block.next().isValid()) onBreak();
    }
}

QJsonObject runObject(const QString &text, const QTextCharFormat &format)
{
    QJsonObject run { { u"t"_s, text } };
    // A chip is written with its label and identity alone, without format keys, which is why this
    // returns before the formats are looked at.
    if (isMention(format)) {
        run.insert(u"m"_s,
            QJsonObject { { u"id"_s, format.stringProperty(MentionUserId) },
                { u"name"_s, format.stringProperty(MentionName) } });
        return run;
    }
    const int formats = formatsOf(format);
    if (formats & Bold) run.insert(u"b"_s, true);
    if (formats & Italic) run.insert(u"i"_s, true);
    if (formats & Strike) run.insert(u"s"_s, true);
    if (formats & Code) run.insert(u"c"_s, true);
    return run;
}

// Reverses the flags written by runObject(). A missing key, or a value that is not a boolean,
// reads as the format being off.
int formatsOfRun(const QJsonObject &run)
{
    int formats = 0;
    if (run.value(u"b").toBool()) formats |= Bold;
    if (run.value(u"i").toBool()) formats |= Italic;
    if (run.value(u"s").toBool()) formats |= Strike;
    if (run.value(u"c").toBool()) formats |= Code;
    return formats;
}

// Builds a pattern anchored at the end of the text. With "**" it finds "say **hi there**" at index
// 4 and captures "hi there". The optional group lets a single character such as "x" count as inner
// text.
QRegularExpression ending(const QString &open, QChar markerChar)
{
    const QString m = QRegularExpression::escape(QString(markerChar));
    const QString inner = u"([^%1\\s](?:[^%1]*[^%1\\s])?)"_s.arg(m);
    return QRegularExpression(QRegularExpression::escape(open) + inner
        + QRegularExpression::escape(open) + u"$"_s);
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

int formatsOf(const QTextCharFormat &format)
{
    int formats = 0;
    // Reads a range of weights as bold, whereas charFormat() writes exactly QFont::Bold.
    if (format.fontWeight() >= QFont::DemiBold) formats |= Bold;
    if (format.fontItalic()) formats |= Italic;
    if (format.fontStrikeOut()) formats |= Strike;
    if (format.fontFixedPitch()) formats |= Code;
    return formats;
}

QTextCharFormat charFormat(int formats)
{
    QTextCharFormat format;
    // Formats that are off are set explicitly rather than left unset, so merging the result into
    // existing text also switches them off.
    format.setFontWeight(formats & Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(formats & Italic);
    format.setFontStrikeOut(formats & Strike);
    format.setFontFixedPitch(formats & Code);
    if (formats & Code) {
        format.setFontFamilies(QStringList { u"monospace"_s });
        format.setBackground(QColor(0xee, 0xf0, 0xf3));
    }
    return format;
}

// Starts from charFormat(0), so formatsOf() gives 0 for a chip and serialise() puts no markers
// around its label.
QTextCharFormat mentionFormat(const QString &userId, const QString &name)
{
    QTextCharFormat format = charFormat(0);
    format.setProperty(MentionUserId, userId);
    format.setProperty(MentionName, name);
    format.setProperty(MentionSerial, nextSerial());
    format.setBackground(QColor(0xe4, 0xed, 0xff));
    format.setForeground(QColor(0x1d, 0x4e, 0xd8));
    return format;
}

bool isMention(const QTextCharFormat &format)
{
    // Tests that the property exists, not its value, so a chip with an empty user id still counts
    // as a chip.
    return format.hasProperty(MentionUserId);
}

QString mentionLabel(const QString &name)
{
    return u"@"_s + name;
}

QString serialise(const QTextDocument &document)
{
    QString out;
    MarkupWriter writer(out);
    walk(
        document,
        [&](const QString &text, const QTextCharFormat &format) {
            writer.text(text, formatsOf(format));
        },
        [&] { writer.newline(); });
    // The last block ends without a break, so markers still open there have to be closed here.
    writer.closeAll();
    // Drops one newline at most: text ending in two breaks keeps the first.
    if (out.endsWith(u'\n')) out.chop(1);
    return out;
}

QJsonArray runs(const QTextDocument &document)
{
    QJsonArray result;
    QString text;
    QTextCharFormat current;
    bool open = false;
    const auto flush = [&] {
        if (open && !text.isEmpty()) result.append(runObject(text, current));
        text.clear();
        open = false;
    };
    walk(
        document,
        [&](const QString &piece, const QTextCharFormat &format) {
            // Neighbouring pieces join when formatsOf() agrees, even if other properties differ.
            // Chips are excluded on both sides, so two adjacent chips stay separate runs.
            const bool same = open && !isMention(format) && !isMention(current)
                && formatsOf(format) == formatsOf(current);
            if (!same) {
                flush();
                current = format;
                open = true;
            }
            text += piece;
        },
        [&] {
            // A break belongs to a plain run, so a formatted run never spans lines.
            if (open && (isMention(current) || formatsOf(current) != 0)) flush();
            // With nothing open, the break starts a plain run that following plain text can join.
            // Bold "a", a break and plain "b" become a bold run "a" and a plain run "\nb".
            if (!open) {
                current = charFormat(0);
                open = true;
            }
            text += u'\n';
        });
    flush();
    return result;
}

void setRuns(QTextDocument &document, const QJsonArray &runs)
{
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Gives the first, still empty block a plain character format; the text inserted below brings
    // its own.
    cursor.setBlockCharFormat(charFormat(0));
    for (const QJsonValue &value : runs) {
        const QJsonObject run = value.toObject();
        const QString text = run.value(u"t").toString();
        const QJsonObject mention = run.value(u"m").toObject();
        if (!mention.isEmpty()) {
            const QString name = mention.value(u"name").toString();
            // A chip run without text gets its label from the name. One without a name, or whose
            // label would span lines, is dropped whole by the next check.
            const QString label = text.isEmpty() ? mentionLabel(name) : text;
            if (name.isEmpty() || label.contains(u'\n')) continue;
            cursor.insertText(label, mentionFormat(mention.value(u"id").toString(), name));
            continue;
        }
        const QTextCharFormat format = charFormat(formatsOfRun(run));
        // Newlines become blocks, since insertText() gets one line at a time. "a\n\nb" splits into
        // "a", "" and "b": two new blocks, the first of them left empty.
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Passing both formats explicitly keeps the new block from inheriting those of the
            // block before it.
            if (i > 0) cursor.insertBlock(QTextBlockFormat(), charFormat(0));
            if (!lines.at(i).isEmpty()) cursor.insertText(lines.at(i), format);
        }
    }
    cursor.endEditBlock();
    document.clearUndoRedoStacks();
}

// The inner text cannot hold the marker character, so the number of closing markers picks the
// rule: "**x**" fails the single-star rule because two stars follow "x". Extra opening markers
// stay outside the match, so "**x*" gives bold "x" with start 1.
std::optional<SpaceShortcut> spaceShortcut(const QString &beforeCaret)
{
    struct Rule {
        QRegularExpression pattern;
        int formats;
    };
    // Static, so the patterns are built on the first call and reused afterwards.
    static const Rule rules[] = {
        { ending(u"***"_s, u'*'), Bold | Italic },
        { ending(u"**"_s, u'*'), Bold },
        { ending(u"*"_s, u'*'), Bold },
        { ending(u"_"_s, u'_'), Italic },
        { ending(u"~~"_s, u'~'), Strike },
        { ending(u"`"_s, u'`'), Code },
    };
    for (const Rule &rule : rules) {
        const QRegularExpressionMatch match = rule.pattern.match(beforeCaret);
        if (!match.hasMatch()) continue;
        return SpaceShortcut { int(match.capturedStart()), match.captured(1), rule.formats };
    }
    return std::nullopt;
}

// Looks at the last "@" alone. "hi @an" gives the query "an" with index 3, while "a@b" gives
// nothing because a letter precedes the sign. A bare "@" gives an empty query, which differs from
// no query. The index is left untouched when nothing is returned.
std::optional<QString> mentionQuery(const QString &beforeCaret, int *at)
{
    const qsizetype sign = beforeCaret.lastIndexOf(u'@');
    if (sign < 0) return std::nullopt;
    if (sign > 0) {
        const QChar before = beforeCaret.at(sign - 1);
        if (before != u' ' && !isLineBreak(before) && before != QChar::Nbsp) return std::nullopt;
    }
    const QString query = beforeCaret.mid(sign + 1);
    for (const QChar c : query)
        if (c.isSpace()) return std::nullopt;
    if (at) *at = int(sign);
    return query;
}

QString mentionName(const TicketParticipant &participant)
{
    return participant.userName.isEmpty() ? participant.userEmail : participant.userName;
}

// An empty query is contained in every name, so typing just "@" lists the first participants up to
// the limit. Those with neither name nor e-mail are passed over and do not count towards it.
QList<TicketParticipant> mentionCandidates(
    const QList<TicketParticipant> &participants, const QString &query, int limit)
{
    QList<TicketParticipant> found;
    for (const TicketParticipant &p : participants) {
        if (found.size() >= limit) break;
        const QString name = mentionName(p);
        if (name.isEmpty()) continue;
        if (name.contains(query, Qt::CaseInsensitive)) found << p;
    }
    return found;
}

} // namespace ComposerText
