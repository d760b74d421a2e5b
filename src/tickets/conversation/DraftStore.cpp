// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/conversation/DraftStore.h"

#include "core/ClientState.h"
#include "core/Clock.h"
#include "core/KeyValueStore.h"
#include "tickets/TicketsLogging.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {
QString storeKey()
{
    return QString::fromLatin1(StoreKeys::ComposerDrafts);
}

// Both save() and stored() check this, so save() cannot create a third key beside the two modes.
// The comparison is case-sensitive.
bool knownMode(const QString &mode)
{
    return mode == u"reply" || mode == u"note";
}

// Organisation, ticket and mode are left out because they are the keys leading to the record;
// fromJson() gets them back as arguments. Optional parts are omitted when empty, which fromJson()
// reads as empty again.
QJsonObject toJson(const ComposerDraft &d)
{
    QJsonObject o { { u"runs"_s, d.runs }, { u"user_id"_s, d.userId },
        { u"updated_at"_s, double(d.updatedAtMs) } };
    if (!d.sentContent.isEmpty()) o.insert(u"sent_content"_s, d.sentContent);
    if (!d.quotedId.isEmpty())
        o.insert(u"reply_to"_s,
            QJsonObject { { u"id"_s, d.quotedId }, { u"sender_name"_s, d.quotedSender },
                { u"content"_s, d.quotedContent } });
    return o;
}

// Does not fail on a damaged record: a missing or wrongly typed value becomes an empty string, an
// empty array or 0. Callers that need a usable draft must test isEmpty() themselves, as stored()
// does.
ComposerDraft fromJson(const QString &org, const QString &ticket, const QString &mode,
    const QJsonObject &o)
{
    ComposerDraft d;
    d.organisationId = org;
    d.ticketId = ticket;
    d.mode = mode;
    d.userId = o.value(u"user_id").toString();
    d.runs = ComposerDraft::cleanRuns(o.value(u"runs").toArray());
    const QJsonObject quote = o.value(u"reply_to").toObject();
    d.quotedId = quote.value(u"id").toString();
    if (!d.quotedId.isEmpty()) {
        d.quotedSender = quote.value(u"sender_name").toString();
        d.quotedContent = quote.value(u"content").toString();
    }
    d.updatedAtMs = qint64(o.value(u"updated_at").toDouble());
    d.sentContent = o.value(u"sent_content").toString();
    return d;
}
} // namespace

QString ComposerDraft::plainText() const
{
    QString text;
    for (const QJsonValue &run : runs)
        text += run.toObject().value(u"t").toString();
    return text;
}

bool ComposerDraft::isEmpty() const
{
    // Blanks alone do not count as typed text, but a chosen quote keeps the draft alive even with
    // an empty box.
    return plainText().trimmed().isEmpty() && quotedId.isEmpty();
}

QJsonArray ComposerDraft::runsFromPlainText(const QString &text)
{
    if (text.isEmpty()) return {};
    return { QJsonObject { { u"t"_s, text } } };
}

QJsonArray ComposerDraft::cleanRuns(const QJsonArray &runs)
{
    QJsonArray out;
    for (const QJsonValue &value : runs) {
        const QJsonObject run = value.toObject();
        const QString text = run.value(u"t").toString();
        // A run without text is dropped together with its flags and its mention.
        if (text.isEmpty()) continue;
        QJsonObject clean { { u"t"_s, text } };
        // A flag is written only when it is true, so an absent flag and a false one end up as the
        // same data.
        for (const QString &flag : { u"b"_s, u"i"_s, u"s"_s, u"c"_s })
            if (run.value(flag).toBool()) clean.insert(flag, true);
        const QJsonObject mention = run.value(u"m").toObject();
        // A mention without an id is removed while its text stays as an ordinary run.
        if (!mention.value(u"id").toString().isEmpty())
            clean.insert(u"m"_s,
                QJsonObject { { u"id"_s, mention.value(u"id").toString() },
                    { u"name"_s, mention.value(u"name").toString() } });
        out.append(clean);
    }
    return out;
}

DraftStore::DraftStore(KeyValueStore &store, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
{
}

QJsonObject DraftStore::all() const
{
    // Read from the store on each call, with no copy kept here. Changing one draft therefore means
    // reading the whole tree, editing it and handing it to write(), which replaces everything
    // under the key.
    return m_store.jsonObject(storeKey()).value_or(QJsonObject());
}

bool DraftStore::write(const QJsonObject &all)
{
    // An empty tree removes the key instead of storing an empty object; all() gives the same
    // result for both.
    const bool ok = all.isEmpty() ? m_store.remove(storeKey()) : m_store.setJson(storeKey(), all);
    if (!ok) qCWarning(lcTickets) << "[tickets] a composer draft could not be stored";
    return ok;
}

std::optional<ComposerDraft> DraftStore::draft(const QString &organisationId,
    const QString &ticketId, const QString &mode, const QString &userId) const
{
    auto d = stored(organisationId, ticketId, mode);
    // Another user's draft is reported as absent but stays stored. There is one slot per ticket
    // and mode, and save() does not compare users, so the next save replaces it.
    if (!d || d->userId != userId) return std::nullopt;
    return d;
}

std::optional<ComposerDraft> DraftStore::stored(
    const QString &organisationId, const QString &ticketId, const QString &mode) const
{
    if (organisationId.isEmpty() || ticketId.isEmpty() || !knownMode(mode)) return std::nullopt;
    const QJsonValue value
        = all().value(organisationId).toObject().value(ticketId).toObject().value(mode);
    if (!value.isObject()) return std::nullopt;
    ComposerDraft d = fromJson(organisationId, ticketId, mode, value.toObject());
    if (d.isEmpty()) return std::nullopt;
    return d;
}

qint64 DraftStore::save(ComposerDraft draft)
{
    if (draft.organisationId.isEmpty() || draft.ticketId.isEmpty() || !knownMode(draft.mode))
        return 0;
    // Cleaning comes before the emptiness test, so runs that shrink to nothing remove the stored
    // draft instead of leaving an empty record.
    draft.runs = ComposerDraft::cleanRuns(draft.runs);
    draft.sentContent.clear();
    if (draft.isEmpty()) {
        remove(draft.organisationId, draft.ticketId, draft.mode);
        return 0;
    }
    // Two saves within the same millisecond still differ, so a send can tell
    // whether the draft changed after it.
    const auto previous = stored(draft.organisationId, draft.ticketId, draft.mode);
    // This also holds when the clock was set back: with a stored stamp of 5000 and a clock at 4000
    // the new stamp is 5001.
    draft.updatedAtMs = std::max(m_clock.nowMs(), previous ? previous->updatedAtMs + 1 : 0);
    // The nested objects are copies. Each changed level has to be inserted into its parent again,
    // from the inside out, or the change never reaches the tree that is written.
    QJsonObject everything = all();
    QJsonObject org = everything.value(draft.organisationId).toObject();
    QJsonObject ticket = org.value(draft.ticketId).toObject();
    ticket.insert(draft.mode, toJson(draft));
    org.insert(draft.ticketId, ticket);
    everything.insert(draft.organisationId, org);
    return write(everything) ? draft.updatedAtMs : 0;
}

bool DraftStore::remove(const QString &organisationId, const QString &ticketId, const QString &mode)
{
    QJsonObject everything = all();
    QJsonObject org = everything.value(organisationId).toObject();
    QJsonObject ticket = org.value(ticketId).toObject();
    // Nothing to remove counts as success and saves a write.
    if (!ticket.contains(mode)) return true;
    ticket.remove(mode);
    // Emptied levels are pruned upwards: removing the last draft of the last ticket leaves an
    // empty tree, and write() then drops the key.
    if (ticket.isEmpty())
        org.remove(ticketId);
    else
        org.insert(ticketId, ticket);
    if (org.isEmpty())
        everything.remove(organisationId);
    else
        everything.insert(organisationId, org);
    return write(everything);
}

bool DraftStore::markSent(const QString &organisationId, const QString &ticketId,
    const QString &mode, const QString &content)
{
    // Serves only as a check that a usable draft exists. The edit below works on the raw record,
    // so updated_at keeps its value and a stamp returned by save() still matches the draft.
    auto d = stored(organisationId, ticketId, mode);
    if (!d) return false;
    QJsonObject everything = all();
    QJsonObject org = everything.value(organisationId).toObject();
    QJsonObject ticket = org.value(ticketId).toObject();
    QJsonObject record = ticket.value(mode).toObject();
    record.insert(u"sent_content"_s, content);
    ticket.insert(mode, record);
    org.insert(ticketId, ticket);
    everything.insert(organisationId, org);
    return write(everything);
}

bool DraftStore::removeTicket(const QString &organisationId, const QString &ticketId)
{
    QJsonObject everything = all();
    QJsonObject org = everything.value(organisationId).toObject();
    // An unknown organisation reads as an empty object, so it also ends here, successfully and
    // without a write.
    if (!org.contains(ticketId)) return true;
    org.remove(ticketId);
    if (org.isEmpty())
        everything.remove(organisationId);
    else
        everything.insert(organisationId, org);
    return write(everything);
}

QList<ComposerDraft> DraftStore::stale(const QString &organisationId) const
{
    QList<ComposerDraft> out;
    const qint64 now = m_clock.nowMs();
    const QJsonObject org = all().value(organisationId).toObject();
    for (auto t = org.begin(); t != org.end(); ++t) {
        const QJsonObject modes = t->toObject();
        for (auto m = modes.begin(); m != modes.end(); ++m) {
            // Uses fromJson() instead of stored(), so empty records and records under an unknown
            // mode are listed too. The user is not compared either: the drafts of all users are
            // covered.
            const ComposerDraft d = fromJson(organisationId, t.key(), m.key(), m->toObject());
            // A draft exactly 30 days old is already stale. A record without a stamp reads as 0,
            // and so counts as stale under any present-day clock.
            if (now - d.updatedAtMs >= StaleAfterMs) out << d;
        }
    }
    return out;
}

bool DraftStore::takeSweep(const QString &organisationId)
{
    // True on the first call for an organisation and false afterwards. The mark is set here,
    // before the caller has done any work, and lives only as long as this object, so an
    // interrupted sweep is not repeated by it.
    if (m_swept.contains(organisationId)) return false;
    m_swept.insert(organisationId);
    return true;
}
