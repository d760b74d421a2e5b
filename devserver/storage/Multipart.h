// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace ombrel::devserver {

struct MultipartPart {
    QString name;
    QString fileName; // empty for plain fields
    QByteArray contentType;
    QByteArray data;
    bool isFile() const { return !fileName.isEmpty(); }
};

/// Parses a multipart/form-data body; nullopt when the content type has no boundary or the
/// body is not well formed.
std::optional<QList<MultipartPart>> parseMultipart(
    const QByteArray &contentType, const QByteArray &body);

} // namespace ombrel::devserver
