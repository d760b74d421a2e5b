// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "knowledge/records/KnowledgeRecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

/// What the knowledge-base dialog holds while an entry is written.
class KbDraft {
public:
    KbDraft() = default; // not an aggregate: it is passed into a coroutine
    QString id; // empty for a new entry
    QString question;
    QString answer;
    QString link;
    QString tagsText;
    QString visibility = QStringLiteral("internal");
    bool includeVisibility = true;
    QString product;
    QString suggestedProduct;

    /// The draft of an entry being edited: tags joined with ", ", visibility "internal" and
    /// left out of the body when the stored one is not valid, no product while it needs one.
    static KbDraft fromEntry(const KbEntry &entry);
};

/// The knowledge base's texts and checks, apart from the screen.
namespace KbRules {

constexpr int PageSize = 10;

/// The tags text split at commas, each part trimmed, empty parts dropped.
QStringList splitTags(const QString &text);
/// `question`, `answer`, `link` trimmed; `tags`; `visibility` only when included; `product`
/// only when chosen.
QJsonObject writeBody(const KbDraft &draft);
/// "Entry created" / "Entry updated", with " and published to customer-facing search" or
/// " as internal only" when the body carried a visibility.
QString savedMessage(bool editing, const QJsonObject &body);
/// The first reason the draft cannot be saved; empty when it can.
QString validate(const KbDraft &draft, bool productsExist);

/// Whether \a link may be opened: an absolute http or https address with a host. Everything
/// else (file:, javascript:, custom schemes, relative paths) is shown as text only.
bool isOpenableLink(const QString &link);

/// The label of the product with \a value, else the value itself.
QString productLabel(const QList<KbProduct> &products, const QString &value);
/// A product's name in the picker: its label, with " (all products)" for a general one.
QString pickerLabel(const KbProduct &product);
/// The note under the product picker.
QString productNote(const KbDraft &draft, const QList<KbProduct> &products);
/// The hint under the visibility picker.
QString visibilityHint(const QString &visibility);

/// The empty list's heading and explanation for the filters in force.
QString emptyHeading(const QString &visibility, const QString &product);
QString emptyText(
    const QString &visibility, const QString &product, const QList<KbProduct> &products);

} // namespace KbRules
