// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/conversation/MessageMarkup.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace MessageMarkup {
namespace {

// Turns a message's light markup into rich text with the message's own text escaped. parse splits
// the content into blocks and passes the text of quotes and paragraphs to renderInline, which
// scans from left to right for addresses and delimiter pairs and calls itself on the inside of a
// span; toHtml then adds the outer elements. Message text reaches the output through
// toHtmlEscaped, so a new output path has to escape too.
QString escape(QStringView text)
{
    return text.toString().toHtmlEscaped();
}

struct Delimited {
    QStringView open;
    const char *tag; // "b", "i", "s", "code", "bi"
};

// In the order they are tried at one position: the longer delimiters first.
const Delimited kDelimiters[] = {
    { u"***", "bi" },
    { u"**", "b" },
    { u"__", "b" },
    { u"~~", "s" },
    { u"_", "i" },
    { u"*", "i" },
    { u"`", "code" },
};

bool startsAddress(QStringView rest)
{
    return rest.startsWith(u"http://") || rest.startsWith(u"https://") || rest.startsWith(u"www.");
}

QString wrap(const char *tag, const QString &inner)
{
    const QString t = QString::fromLatin1(tag);
    if (t == u"bi") return u"<b><i>"_s + inner + u"</i></b>"_s;
    return u'<' + t + u'>' + inner + u"</"_s + t + u'>';
}

} // namespace

QString linkTarget(const QString &address)
{
    return address.startsWith(u"www.") ? u"https://"_s + address : address;
}

QString renderInline(const QString &text)
{
    QString out;
    const QStringView all(text);
    qsizetype plainStart = 0;
    qsizetype i = 0;
    // Writes the pending plain text up to end but does not move plainStart; the caller sets that
    // once its own piece is written.
    const auto flushPlain = [&](qsizetype end) {
        if (end > plainStart) out += escape(all.mid(plainStart, end - plainStart));
    };
    while (i < all.size()) {
        const QStringView rest = all.mid(i);
        // Addresses are taken whole before delimiters are tried, so underscores inside a path do
        // not start italics.
        if (startsAddress(rest)) {
            qsizetype end = i;
            while (end < all.size() && !all.at(end).isSpace() && all.at(end) != u'<')
                ++end;
            const QString address = all.mid(i, end - i).toString();
            flushPlain(i);
            out += u"<a href=\""_s + linkTarget(address).toHtmlEscaped() + u"\">"_s
                + address.toHtmlEscaped() + u"</a>"_s;
            i = plainStart = end;
            continue;
        }
        bool matched = false;
        for (const Delimited &d : kDelimiters) {
            if (!rest.startsWith(d.open)) continue;
            // Non-greedy: the nearest closing delimiter, with something between.
            const qsizetype close = all.indexOf(d.open, i + d.open.size());
            // An unclosed or empty span falls through to the shorter delimiters: in "**a*" the
            // first asterisk stays plain and the second opens an italic "a".
            if (close < 0 || close == i + d.open.size()) continue;
            // In "a **b** c", i is 2 and close is 5, so inner is the one character at 4 and
            // scanning resumes at 7.
            const QStringView inner = all.mid(i + d.open.size(), close - i - d.open.size());
            flushPlain(i);
            // Inline code shows its text as it is; the other spans may nest.
            const QString rendered = QString::fromLatin1(d.tag) == u"code"
                ? escape(inner)
                : renderInline(inner.toString());
            out += wrap(d.tag, rendered);
            i = plainStart = close + d.open.size();
            matched = true;
            break;
        }
        if (!matched) ++i;
    }
    flushPlain(all.size());
    return out;
}

QList<Block> parse(const QString &content)
{
    QList<Block> blocks;
    const QStringList lines = content.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(u'\r')) line.chop(1);
        // Fences may be indented, and whatever follows the opening backticks on that line is
        // dropped.
        if (line.trimmed().startsWith(u"```")) {
            QStringList code;
            qsizetype m = n + 1;
            for (; m < lines.size() && !lines.at(m).trimmed().startsWith(u"```"); ++m)
                code << lines.at(m);
            Block block;
            block.kind = Block::Code;
            block.text = code.join(u'\n');
            block.html = u"<pre>"_s + block.text.toHtmlEscaped() + u"</pre>"_s;
            blocks << block;
            n = m; // the closing fence, or past the end
            continue;
        }
        Block block;
        if (line.startsWith(u"> ")) {
            block.kind = Block::Quote;
            block.text = line.mid(2);
        } else {
            block.text = line;
        }
        // The entity gives an empty line some content, so that it keeps its height.
        block.html = block.text.isEmpty() ? u"&nbsp;"_s : renderInline(block.text);
        blocks << block;
    }
    return blocks;
}

// Code blocks arrive from parse with their outer element; quotes and paragraphs get theirs here.
QString toHtml(const QString &content)
{
    QStringList parts;
    for (const Block &b : parse(content)) {
        switch (b.kind) {
        case Block::Code:
            parts << b.html;
            break;
        case Block::Quote:
            parts << u"<blockquote>"_s + b.html + u"</blockquote>"_s;
            break;
        case Block::Paragraph:
            parts << u"<div>"_s + b.html + u"</div>"_s;
            break;
        }
    }
    return parts.join(QString());
}

} // namespace MessageMarkup
