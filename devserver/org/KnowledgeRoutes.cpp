// SPDX-License-Identifier: GPL-3.0-or-later
// Knowledge base: articles with products, filters, writes and a relevance search.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/OrgRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

// Serves an organisation's knowledge base: list, single read, create, update, delete and search.
// Each route first checks the caller's permission on this resource name, then works on rows bound
// to the caller's org_id. Writes pass through readWrite, which turns the JSON body into column
// values or throws with the errors it collected; the stored row is then read back with
// requireEntry and shaped by entryJson. Search loads the organisation's entries and scores them in
// memory with terms and relevance, while the list filters in SQL.
const QString kResource = u"knowledge_base"_s;

// The text is cut to 200 characters before escaping, so the cut can't split an escape pair. The
// backslash must be replaced first, or the backslashes added for % and _ would be doubled.
// Searching for 50% gives %50\%%, where just the outer signs are wildcards; the query has to name
// the same character in its ESCAPE clause.
QString likePattern(const QString &text)
{
    QString like = text.trimmed().left(200);
    like.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return u'%' + like + u'%';
}

// Tags are kept as JSON text in one column. Text that is empty or doesn't parse as an array gives
// an empty array, so callers need no error path.
QJsonArray tagsOf(const QVariant &stored)
{
    return QJsonDocument::fromJson(stored.toString().toUtf8()).array();
}

struct Product {
    QString value;
    QString label;
    bool general = false;
};

// The order matters beyond display: suggestedProduct takes the first match, so a lower
// order_number wins when two products fit the same tag.
QList<Product> products(Database &db, const QString &orgId)
{
    QList<Product> out;
    for (const QVariantMap &p :
        db.all(
            u"SELECT value, label, general FROM kb_products WHERE org_id = ? ORDER BY order_number, label"_s,
            { orgId }))
        out.append({ p.value(u"value"_s).toString(), p.value(u"label"_s).toString(),
            p.value(u"general"_s).toBool() });
    return out;
}

/// The product whose value or label appears among the tags; general products are never a
/// suggestion.
QString suggestedProduct(const QJsonArray &tags, const QList<Product> &known)
{
    // Tags form the outer loop, so the entry's first matching tag decides, whatever the order of
    // the products. A match on the label still returns the product's value, which is what the
    // product column holds.
    for (const QJsonValue &tag : tags) {
        const QString t = tag.toString().trimmed();
        for (const Product &p : known) {
            if (p.general) continue;
            if (t.compare(p.value, Qt::CaseInsensitive) == 0
                || t.compare(p.label, Qt::CaseInsensitive) == 0)
                return p.value;
        }
    }
    return {};
}

QJsonObject entryJson(const QVariantMap &row, const QList<Product> &known)
{
    const QJsonArray tags = tagsOf(row.value(u"tags"_s));
    const QString product = row.value(u"product"_s).toString();
    // An entry without a product is flagged and gets a suggestion worked out on each read; the
    // suggestion isn't stored. When no tag matches, suggested_product is still present, as an
    // empty string.
    const bool needsProduct = product.isEmpty();
    QJsonObject o { { u"id"_s, row.value(u"id"_s).toString() },
        { u"question"_s, row.value(u"question"_s).toString() },
        { u"answer"_s, row.value(u"answer"_s).toString() },
        { u"link"_s, row.value(u"link"_s).toString() }, { u"tags"_s, tags },
        { u"visibility"_s, row.value(u"visibility"_s).toString() }, { u"product"_s, product },
        { u"needs_product"_s, needsProduct },
        { u"created_at"_s, row.value(u"created_at"_s).toString() },
        { u"updated_at"_s, row.value(u"updated_at"_s).toString() } };
    if (needsProduct) o.insert(u"suggested_product"_s, suggestedProduct(tags, known));
    return o;
}

// Binding the organisation as well as the id makes another organisation's entry look exactly like
// a missing one: both are a 404. The write routes use it as a guard before changing a row and to
// read the result back.
QVariantMap requireEntry(Database &db, const OrgContext &ctx, const QString &id)
{
    const auto row
        = db.one(u"SELECT * FROM kb_entries WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId });
    if (!row) throw ApiError { 404, u"Knowledge base entry not found"_s };
    return *row;
}

/// A link is stored only when it is an absolute http or https address.
bool isWebLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

/// The stored columns from a write body. On create every field is read; on update only the
/// fields present change.
QVariantMap readWrite(Database &db, const OrgContext &ctx, const QJsonObject &in, bool creating)
{
    FieldErrors errors;
    QVariantMap out;
    // The length limit applies to the text as sent, while the trimmed text is stored. A key that
    // is absent or null leaves no trace in the result, which is how an update knows to keep the
    // old column.
    auto text = [&](const QString &key, int max) {
        const std::optional<QString> v = body::string(in, key, max, &errors);
        if (v) out.insert(key, v->trimmed());
        return v;
    };
    const auto question = text(u"question"_s, 1000);
    const auto answer = text(u"answer"_s, 20000);
    const auto link = text(u"link"_s, 2000);
    // Creating needs the field; an update may leave it out but may not blank it. So a PUT with
    // just an answer passes, and one with a question of two spaces is refused.
    if ((creating || question) && (!question || question->trimmed().isEmpty()))
        errors.add(u"question"_s, u"Question is required"_s);
    if ((creating || answer) && (!answer || answer->trimmed().isEmpty()))
        errors.add(u"answer"_s, u"Answer is required"_s);
    // A blank link is accepted, so an update can clear a stored one.
    if (link && !link->trimmed().isEmpty() && !isWebLink(link->trimmed()))
        errors.add(u"link"_s, u"Link must be an http or https address"_s);

    const QJsonValue tags = in.value(u"tags"_s);
    // A null counts as absent and keeps the stored tags, whereas an empty array is stored as []
    // and clears them.
    if (!tags.isUndefined() && !tags.isNull()) {
        QJsonArray clean;
        if (!tags.isArray()) {
            errors.add(u"tags"_s, u"tags must be an array of strings"_s);
        } else {
            for (const QJsonValue &t : tags.toArray()) {
                if (!t.isString() || t.toString().size() > 100) {
                    errors.add(u"tags"_s, u"tags must be strings of at most 100 characters"_s);
                    // One bad tag is enough to refuse the list, so the rest aren't examined.
                    break;
                }
                if (!t.toString().trimmed().isEmpty()) clean.append(t.toString().trimmed());
            }
            // Blank tags were dropped above and don't count: 55 tags of which 10 are blank pass as
            // 45. Duplicates are kept and do count.
            if (clean.size() > 50) errors.add(u"tags"_s, u"At most 50 tags"_s);
        }
        // This also runs after a tag error, but throwIfAny below keeps such a value from reaching
        // the caller.
        out.insert(
            u"tags"_s, QString::fromUtf8(QJsonDocument(clean).toJson(QJsonDocument::Compact)));
    }
    if (const auto visibility = body::string(in, u"visibility"_s, 20, &errors)) {
        // Case and outer spaces are forgiven, so " Public " is stored as public, the form the list
        // filter compares with. A blank value is refused.
        const QString v = visibility->trimmed().toLower();
        if (v != u"internal"_s && v != u"public"_s)
            errors.add(u"visibility"_s, u"visibility must be internal or public"_s);
        out.insert(u"visibility"_s, v);
    }
    if (const auto product = body::string(in, u"product"_s, 200, &errors)) {
        // An empty product is allowed and puts the entry back among those that need one. Otherwise
        // it must equal the value of one of this organisation's products; a label isn't accepted
        // here.
        const QString p = product->trimmed();
        if (!p.isEmpty()
            && !db.one(
                u"SELECT 1 FROM kb_products WHERE org_id = ? AND value = ?"_s, { ctx.orgId, p }))
            errors.add(u"product"_s, u"Unknown product"_s);
        out.insert(u"product"_s, p);
    }
    // Thrown after the last field so that one response can report several bad fields, and before
    // anything is written.
    errors.throwIfAny();
    return out;
}

/// Lower-case words of two letters or more, without the commonest fillers.
QSet<QString> terms(const QString &text)
{
    static const QRegularExpression split(u"[^\\p{L}\\p{N}]+"_s);
    static const QSet<QString> stop { u"the"_s, u"a"_s, u"an"_s, u"and"_s, u"or"_s, u"to"_s,
        u"of"_s, u"in"_s, u"on"_s, u"for"_s, u"is"_s, u"do"_s, u"does"_s, u"how"_s, u"what"_s,
        u"can"_s, u"my"_s, u"i"_s, u"it"_s, u"with"_s, u"be"_s, u"are"_s };
    QSet<QString> out;
    for (const QString &w : text.toLower().split(split, Qt::SkipEmptyParts))
        if (w.size() >= 2 && !stop.contains(w)) out.insert(w);
    return out;
}

/// The share of the query's terms the entry covers: a term in the question or the tags counts
/// fully, one only in the answer half. 0 to 1, so the caller's threshold reads as "how much of
/// what was asked is answered here".
double relevance(const QSet<QString> &query, const QVariantMap &row)
{
    // A query made up of fillers has no terms; returning here avoids dividing by zero.
    if (query.isEmpty()) return 0;
    QString tagText;
    for (const QJsonValue &t : tagsOf(row.value(u"tags"_s)))
        tagText += t.toString() + u' ';
    const QSet<QString> head = terms(row.value(u"question"_s).toString() + u' ' + tagText);
    const QSet<QString> body = terms(row.value(u"answer"_s).toString());
    double score = 0;
    // For the terms reset, printer and password, an entry with the question "Reset password" and
    // printer in its answer scores (1 + 1 + 0.5) / 3, about 0.83. A term found in both places
    // counts once, as 1.
    for (const QString &t : query)
        score += head.contains(t) ? 1.0 : body.contains(t) ? 0.5 : 0.0;
    return score / double(query.size());
}

} // namespace

void registerKnowledgeRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "GET", u"/knowledge-base"_s, [&s](Request &r, const OrgContext &ctx) {
        s.auth->requirePermission(ctx, kResource, u"read"_s);
        const Paging p = paging(r, 10, 100);
        // Conditions and bound values grow side by side and must stay in the same order, since the
        // placeholders are positional. With a text and a visibility filter the values are the
        // organisation, the pattern three times, then the visibility.
        QStringList where { u"org_id = ?"_s };
        QVariantList binds { ctx.orgId };
        const QString q = r.queryValue(u"q"_s).trimmed();
        if (!q.isEmpty()) {
            where.append(u"(question LIKE ? ESCAPE '\\' OR answer LIKE ? ESCAPE '\\' "
                         "OR tags LIKE ? ESCAPE '\\')"_s);
            const QString like = likePattern(q);
            binds << like << like << like;
        }
        const QString visibility = r.queryValue(u"visibility"_s).trimmed().toLower();
        if (!visibility.isEmpty()) {
            if (visibility != u"internal"_s && visibility != u"public"_s)
                throw ApiError { 400, u"visibility must be internal or public"_s };
            where.append(u"visibility = ?"_s);
            binds << visibility;
        }
        // needs_product=true takes precedence, and a product filter sent with it is ignored.
        if (r.queryValue(u"needs_product"_s) == u"true"_s) {
            where.append(u"product = ''"_s);
        } else if (const QString product = r.queryValue(u"product"_s).trimmed();
                   !product.isEmpty()) {
            where.append(u"product = ?"_s);
            binds << product;
        }
        const QString clause = u" WHERE "_s + where.join(u" AND "_s);
        // The count uses the same clause and values as the page query, so the total follows the
        // filters. Limit and offset go into a copy because this statement has no placeholders for
        // them.
        const qint64 total
            = s.db->scalar(u"SELECT COUNT(*) FROM kb_entries"_s + clause, binds).toLongLong();
        QVariantList pageBinds = binds;
        pageBinds << p.limit << p.offset();
        const QList<Product> known = products(*s.db, ctx.orgId);
        QJsonArray items;
        // The id settles the order of entries with equal updated_at, so paging doesn't repeat or
        // skip them.
        for (const QVariantMap &row : s.db->all(u"SELECT * FROM kb_entries"_s + clause
                     + u" ORDER BY updated_at DESC, id LIMIT ? OFFSET ?"_s,
                 pageBinds))
            items.append(entryJson(row, known));
        return listResponse(items, p.page, p.limit, total);
    });

    addOrgRoute(
        router, s, "GET", u"/knowledge-base/products"_s, [&s](Request &, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, kResource, u"read"_s);
            QJsonArray out;
            for (const Product &p : products(*s.db, ctx.orgId))
                out.append(QJsonObject { { u"value"_s, p.value }, { u"label"_s, p.label },
                    { u"general"_s, p.general } });
            return ok(out);
        });

    addOrgRoute(
        router, s, "GET", u"/knowledge-base/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, kResource, u"read"_s);
            return ok(
                entryJson(requireEntry(*s.db, ctx, r.param(u"id"_s)), products(*s.db, ctx.orgId)));
        });

    addOrgRoute(
        router, s, "POST", u"/knowledge-base/create"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, kResource, u"create"_s);
            // Validation comes first, so a refused body creates no row.
            const QVariantMap v = readWrite(*s.db, ctx, r.jsonObject(), true);
            const QString id = newId();
            const QString now = isoNow();
            // Fields missing from the body get their defaults here; question and answer need none
            // because readWrite insists on them when creating. The values must follow the column
            // order.
            s.db->exec(u"INSERT INTO kb_entries(id, org_id, question, answer, link, tags, "
                       "visibility, product, created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?)"_s,
                { id, ctx.orgId, v.value(u"question"_s), v.value(u"answer"_s),
                    v.value(u"link"_s, u""_s), v.value(u"tags"_s, u"[]"_s),
                    v.value(u"visibility"_s, u"internal"_s), v.value(u"product"_s, u""_s), now,
                    now });
            return created(entryJson(requireEntry(*s.db, ctx, id), products(*s.db, ctx.orgId)),
                u"Entry created"_s);
        });

    addOrgRoute(
        router, s, "PUT", u"/knowledge-base/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, kResource, u"update"_s);
            const QString id = r.param(u"id"_s);
            // Called for its 404 alone: an unknown id is reported before the body is looked at.
            requireEntry(*s.db, ctx, id);
            const QVariantMap v = readWrite(*s.db, ctx, r.jsonObject(), false);
            // Column names come from our own list, never from the body.
            static const QStringList columns { u"question"_s, u"answer"_s, u"link"_s, u"tags"_s,
                u"visibility"_s, u"product"_s };
            // Starting with updated_at keeps the SET list from being empty, so a body without
            // known fields is still valid SQL and just renews the timestamp. That also moves the
            // entry up in the list.
            QStringList sets { u"updated_at = ?"_s };
            QVariantList binds { isoNow() };
            for (const QString &c : columns) {
                if (!v.contains(c)) continue;
                sets.append(c + u" = ?"_s);
                binds.append(v.value(c));
            }
            // The WHERE placeholders come after those of SET, so these two values must be added
            // last.
            binds << id << ctx.orgId;
            s.db->exec(u"UPDATE kb_entries SET "_s + sets.join(u", "_s)
                    + u" WHERE id = ? AND org_id = ?"_s,
                binds);
            return ok(entryJson(requireEntry(*s.db, ctx, id), products(*s.db, ctx.orgId)),
                u"Entry updated"_s);
        });

    addOrgRoute(
        router, s, "DELETE", u"/knowledge-base/{id}"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, kResource, u"delete"_s);
            const QString id = r.param(u"id"_s);
            requireEntry(*s.db, ctx, id);
            s.db->exec(u"DELETE FROM kb_entries WHERE id = ? AND org_id = ?"_s, { id, ctx.orgId });
            return ok(QJsonValue(), u"Entry deleted"_s);
        });

    addOrgRoute(
        router, s, "POST", u"/knowledge-base/search"_s, [&s](Request &r, const OrgContext &ctx) {
            s.auth->requirePermission(ctx, kResource, u"read"_s);
            const QJsonObject in = r.jsonObject();
            FieldErrors errors;
            const QString query = body::string(in, u"query"_s, 2000, &errors).value_or(QString());
            if (query.trimmed().isEmpty()) errors.add(u"query"_s, u"query is required"_s);
            // An entry whose answer alone contains every term scores exactly 0.5 and so still
            // passes this default.
            double threshold = 0.5;
            const QJsonValue t = in.value(u"threshold"_s);
            if (!t.isUndefined() && !t.isNull()) {
                // The threshold must be a JSON number; the string "0.7" is refused.
                if (!t.isDouble() || t.toDouble() < 0 || t.toDouble() > 1)
                    errors.add(u"threshold"_s, u"threshold must be a number from 0 to 1"_s);
                else
                    threshold = t.toDouble();
            }
            const int limit = body::integer(in, u"limit"_s, 1, 50, &errors).value_or(5);
            errors.throwIfAny();

            const QSet<QString> wanted = terms(query);
            const QList<Product> known = products(*s.db, ctx.orgId);
            QList<std::pair<double, QJsonObject>> hits;
            for (const QVariantMap &row :
                s.db->all(u"SELECT * FROM kb_entries WHERE org_id = ?"_s, { ctx.orgId })) {
                const double score = relevance(wanted, row);
                // The second test matters for a threshold of 0, which would otherwise return
                // entries that share no term with the query.
                if (score < threshold || score <= 0) continue;
                QJsonObject o = entryJson(row, known);
                o.insert(u"similarity"_s, score);
                hits.append({ score, o });
            }
            // A stable sort leaves entries with equal scores in the order the query returned them.
            std::stable_sort(hits.begin(), hits.end(),
                [](const auto &a, const auto &b) { return a.first > b.first; });
            QJsonArray out;
            for (qsizetype i = 0; i < std::min<qsizetype>(limit, hits.size()); ++i)
                out.append(hits.at(i).second);
            return ok(out);
        });
}

} // namespace ombrel::devserver
