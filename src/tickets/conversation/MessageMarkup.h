// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

/// The light markup of conversation messages, rendered to the small HTML
/// subset that Qt's rich text understands. Everything that comes from the
/// message is escaped; the only markup in the output is what this renderer
/// writes itself (b, i, s, code, pre, a, br), and it never writes an image.
/// Only http, https and www. addresses become links.
namespace MessageMarkup {

struct Block {
    Block() = default;
    enum Kind { Paragraph, Quote, Code } kind = Paragraph;
    QString html; // rich text of the block
    QString text; // the block's own text, unrendered (quotes: without "> ")
};

/// Splits \a content into code blocks, quotes and paragraphs, each rendered.
QList<Block> parse(const QString &content);
/// One line's inline markup: bold italic, bold, italic, strike-through,
/// inline code and web addresses.
QString renderInline(const QString &text);
/// The whole content as one rich text.
QString toHtml(const QString &content);

/// The link target of an address found in text: "www." gets "https://".
QString linkTarget(const QString &address);

} // namespace MessageMarkup
