// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

/// A knowledge-base article as the service sends it.
struct KbEntry {
    KbEntry() = default; // not an aggregate: see RequestOptions
    QString id;
    QString question;
    QString answer;
    QString link;
    QStringList tags; // from an array, or a comma-separated text, trimmed, blanks dropped
    QString visibility; // trimmed and lower-cased as sent; may be invalid or empty
    QString product;
    bool needsProduct = false;
    QString suggestedProduct;

    /// "internal" or "public"; anything else reads as "internal".
    QString displayVisibility() const;
    /// Whether the stored visibility is one of the two valid values.
    bool hasValidVisibility() const;

    static KbEntry fromJson(const QJsonObject &o);
};

/// A product articles can be about; `general` stands for all products.
struct KbProduct {
    KbProduct() = default;
    QString value;
    QString label;
    bool general = false;

    /// The products of an answer's array; elements without a string value and label are
    /// dropped.
    static QList<KbProduct> listFromJson(const QJsonValue &data);
};

/// One page of the list answer.
struct KbListPage {
    KbListPage() = default;
    QList<KbEntry> entries;
    int total = 0;
    int totalPages = 1;

    /// The page object is `data.data`, else `data`; its `items`, else itself when an array;
    /// total from `pagination.total`, else the body's `total`, else the item count; pages from
    /// `pagination.total_pages`, else `totalPages`, else ceil(total / \a pageSize), at least 1.
    static KbListPage fromBody(const QJsonValue &body, int pageSize);
};

namespace KbVisibility {
/// Trimmed and lower-cased.
QString normalise(const QString &text);
bool isValid(const QString &normalised);
/// "Public" for "public", "Internal only" for everything else.
QString badgeLabel(const QString &visibility);
} // namespace KbVisibility

/// Tags from an array, or from a comma-separated text.
QStringList kbTags(const QJsonValue &value);
