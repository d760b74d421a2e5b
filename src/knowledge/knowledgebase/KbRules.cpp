// SPDX-License-Identifier: GPL-3.0-or-later
#include "knowledge/knowledgebase/KbRules.h"

#include "knowledge/api/KnowledgeBaseApi.h"

#include <QJsonArray>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

// Turns a stored entry into an editable draft, checks it, and builds the request body and the
// screen's texts from it. An edit goes from fromEntry() through validate() to writeBody(), and
// savedMessage() reads that body to word the result. The functions keep no state: each answer
// depends on the arguments alone.
KbDraft KbDraft::fromEntry(const KbEntry &entry)
{
    KbDraft d;
    d.id = entry.id;
    d.question = entry.question;
    d.answer = entry.answer;
    d.link = entry.link;
    d.tagsText = entry.tags.join(u", "_s);
    // An unrecognised stored visibility shows as "internal" in the draft, but the flag keeps that
    // substitute out of writeBody(), so saving does not send a value nobody chose.
    d.includeVisibility = entry.hasValidVisibility();
    d.visibility = d.includeVisibility ? entry.visibility : u"internal"_s;
    // Either product or suggestedProduct is filled, not both. A suggestion stays out of product so
    // that validate() still demands a choice and productNote() can mention it.
    d.product = entry.needsProduct ? QString() : entry.product;
    d.suggestedProduct = entry.needsProduct ? entry.suggestedProduct : QString();
    return d;
}

namespace KbRules {

QStringList splitTags(const QString &text)
{
    // "vat, ,tax," gives "vat" and "tax"; order and duplicates are kept.
    QStringList out;
    for (const QString &part : text.split(u','))
        if (!part.trimmed().isEmpty()) out.append(part.trimmed());
    return out;
}

QJsonObject writeBody(const KbDraft &draft)
{
    // These four members are present even when empty, so a cleared link is sent as "" and cleared
    // tags as an empty array.
    QJsonObject body { { u"question"_s, draft.question.trimmed() },
        { u"answer"_s, draft.answer.trimmed() }, { u"link"_s, draft.link.trimmed() },
        { u"tags"_s, QJsonArray::fromStringList(splitTags(draft.tagsText)) } };
    if (draft.includeVisibility) body.insert(u"visibility"_s, draft.visibility);
    if (!draft.product.isEmpty()) body.insert(u"product"_s, draft.product);
    return body;
}

QString savedMessage(bool editing, const QJsonObject &body)
{
    // The wording follows the body that was sent, not the draft: without a visibility it stays
    // "Entry updated", and any value other than "public" reads as internal.
    const QString base = editing ? u"Entry updated"_s : u"Entry created"_s;
    if (!body.contains(u"visibility")) return base;
    if (body.value(u"visibility").toString() == u"public"_s)
        return base + u" and published to customer-facing search"_s;
    return base + u" as internal only"_s;
}

QString validate(const KbDraft &draft, bool productsExist)
{
    if (draft.question.trimmed().isEmpty()) return u"Question is required"_s;
    if (draft.answer.trimmed().isEmpty()) return u"Answer is required"_s;
    // A product is required only when there are products to choose from; otherwise no entry could
    // be saved.
    if (productsExist && draft.product.isEmpty()) return u"Choose the product this article is about"_s;
    const QString link = draft.link.trimmed();
    if (!link.isEmpty() && !isOpenableLink(link))
        return u"The link must be a web address starting with http:// or https://"_s;
    return {};
}

bool isOpenableLink(const QString &link)
{
    // Strict mode rejects malformed text instead of repairing it. "example.com/help" parses as a
    // relative path without a host, so it is refused as well.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s;
}

QString productLabel(const QList<KbProduct> &products, const QString &value)
{
    for (const KbProduct &p : products)
        if (p.value == value) return p.label;
    // A value missing from the list, or an empty list, still gives readable text.
    return value;
}

QString pickerLabel(const KbProduct &product)
{
    return product.general ? product.label + u" (all products)"_s : product.label;
}

QString productNote(const KbDraft &draft, const QList<KbProduct> &products)
{
    // Only an existing entry is told that its product is missing; a new draft without one gets no
    // note.
    if (!draft.id.isEmpty() && draft.product.isEmpty()) {
        if (!draft.suggestedProduct.isEmpty())
            return u"This article has no product yet. Its tags suggest "_s
                + productLabel(products, draft.suggestedProduct)
                + u" — check and choose before saving."_s;
        return u"This article has no product yet. Choose the one it is about before saving."_s;
    }
    if (draft.product.isEmpty()) return {};
    // A chosen product that is not in the list gets the single-product wording below.
    for (const KbProduct &p : products)
        if (p.value == draft.product && p.general)
            return u"WhatsApp answers customers of every product from it."_s;
    return u"WhatsApp answers customers who chose this product from it, and only them."_s;
}

QString visibilityHint(const QString &visibility)
{
    if (visibility == u"public"_s)
        return u"Customers can see this: it may be returned by the help search in connected ERP apps."_s;
    return u"Staff only. Agents can find it here; customer-facing help search never returns it."_s;
}

QString emptyHeading(const QString &visibility, const QString &product)
{
    return visibility.isEmpty() && product.isEmpty() ? u"No Knowledge Base Entries Yet"_s
                                                     : u"No Matching Entries"_s;
}

QString emptyText(
    const QString &visibility, const QString &product, const QList<KbProduct> &products)
{
    // Tested first, since productLabel() would otherwise put the sentinel itself into the
    // sentence. After that a product filter takes precedence over visibility, so with both set the
    // text names the product.
    if (product == QLatin1StringView(KbListQuery::NeedsProduct)) return u"Every article has a product."_s;
    if (!product.isEmpty())
        return u"No "_s + productLabel(products, product) + u" articles match."_s;
    if (visibility == u"public"_s)
        return u"No article has been published to customer-facing search yet. Open an internal article and set its visibility to Public."_s;
    if (visibility == u"internal"_s)
        return u"No internal-only articles. Newly created articles start here until they are published."_s;
    return u"Add questions and answers to help your team and customers find information faster."_s;
}

} // namespace KbRules
