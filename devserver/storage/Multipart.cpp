// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/Multipart.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Splits a multipart/form-data body into its parts, taking the boundary from the content type and
// each part's names from its headers. One helper reads parameters for both; it lower-cases the
// keys it finds, so callers must pass lower-case names. Malformed or truncated input gives nullopt
// and drops the parts already read.
static QByteArray parameter(const QByteArray &header, const QByteArray &name)
{
    // name="value" or name=value; also RFC 5987 name*=UTF-8''value
    const QList<QByteArray> pieces = header.split(';');
    for (QByteArray piece : pieces) {
        piece = piece.trimmed();
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = piece.left(eq).trimmed().toLower();
        QByteArray value = piece.mid(eq + 1).trimmed();
        if (key == name + '*') {
            // The charset before the two quotes is skipped: UTF-8''a%20b.txt yields "a b.txt".
            const qsizetype quote = value.indexOf("''");
            if (quote >= 0) return QByteArray::fromPercentEncoding(value.mid(quote + 2));
        }
        if (key != name) continue;
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).replace("\\\"", "\"");
        return value;
    }
    return {};
}

std::optional<QList<MultipartPart>> parseMultipart(
    const QByteArray &contentType, const QByteArray &body)
{
    if (!contentType.toLower().startsWith("multipart/form-data")) return std::nullopt;
    const QByteArray boundary = parameter(contentType, "boundary");
    // An empty boundary would reduce the delimiter to a bare "--".
    if (boundary.isEmpty() || boundary.size() > 200) return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    QList<MultipartPart> parts;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0) return std::nullopt;
    while (true) {
        // On each pass pos stands at the start of a delimiter. A body that ends here matches
        // neither check below and is refused.
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") return parts; // closing delimiter
        if (body.mid(pos, 2) != "\r\n") return std::nullopt;
        pos += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0) return std::nullopt;
        MultipartPart part;
        for (const QByteArray &line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QByteArray l = line.trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = QString::fromUtf8(parameter(value, "name"));
                part.fileName = QString::fromUtf8(parameter(value, "filename"));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headerEnd + 4;
        // The line break before a delimiter belongs to the delimiter, not to the data. Searching
        // from dataStart lets an empty part match at once.
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0) return std::nullopt;
        part.data = body.mid(dataStart, next - dataStart);
        parts.append(part);
        // Skips only the line break, so pos is at the "--" again.
        pos = next + 2;
    }
}

} // namespace ombrel::devserver
