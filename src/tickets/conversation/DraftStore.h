// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class Clock;
class KeyValueStore;

/// What an agent had typed into one ticket's composer in one mode: the
/// formatted runs of the box (text with bold, italic, strike-through, code
/// and mention chips as data, never markup that could load anything), and
/// the message it answers.
struct ComposerDraft {
    QString organisationId;
    QString ticketId;
    QString mode; // "reply" or "note"
    /// Who typed it: another agent signing in on this computer does not get it.
    QString userId;
    /// [{ "t": text, "b"/"i"/"s"/"c": true, "m": { "id", "name" } }, ...]
    QJsonArray runs;
    /// The quoted message, kept whole so the reply survives even when that
    /// message is no longer on the first page of the history.
    QString quotedId;
    QString quotedSender;
    QString quotedContent;
    qint64 updatedAtMs = 0;
    /// The message this draft went out as, until the service echoes it:
    /// kept so that a program killed in between still finds it done.
    QString sentContent;

    /// The text of the runs, without formatting.
    QString plainText() const;
    /// Nothing typed and nothing quoted: not worth keeping.
    bool isEmpty() const;

    static QJsonArray runsFromPlainText(const QString &text);
    /// Keeps only what a run may hold: a text, the four format flags, a
    /// mention's id and name. Anything else (or a run without text) is left out.
    static QJsonArray cleanRuns(const QJsonArray &runs);
};

/// The composer drafts of every ticket, kept in the persisted client state
/// under one key (StoreKeys::ComposerDrafts) as
/// { organisation id: { ticket id: { mode: draft } } }. Each save goes to
/// disk at once; the composer debounces its keystrokes before saving.
class DraftStore : public QObject {
    Q_OBJECT
public:
    /// Drafts untouched this long are checked against the service, and
    /// dropped when their ticket is gone.
    static constexpr qint64 StaleAfterMs = 30LL * 24 * 60 * 60 * 1000;

    DraftStore(KeyValueStore &store, Clock &clock, QObject *parent = nullptr);

    /// The draft of \a userId, if any.
    std::optional<ComposerDraft> draft(const QString &organisationId, const QString &ticketId,
        const QString &mode, const QString &userId) const;
    /// Stores \a draft stamped with the current time; an empty draft removes
    /// the one stored. Returns the stamp (0 when nothing is stored or the
    /// store could not write).
    qint64 save(ComposerDraft draft);
    bool remove(const QString &organisationId, const QString &ticketId, const QString &mode);
    /// Notes that the stored draft went out as \a content. A later save
    /// (the agent typing on) clears the note.
    bool markSent(const QString &organisationId, const QString &ticketId, const QString &mode,
        const QString &content);
    /// Removes the drafts of both modes of a ticket.
    bool removeTicket(const QString &organisationId, const QString &ticketId);

    /// Drafts of \a organisationId not written for StaleAfterMs.
    QList<ComposerDraft> stale(const QString &organisationId) const;
    /// Whether the stale drafts of \a organisationId were looked at in this
    /// run already (once per run is enough); marks them as looked at.
    bool takeSweep(const QString &organisationId);

private:
    QJsonObject all() const;
    std::optional<ComposerDraft> stored(
        const QString &organisationId, const QString &ticketId, const QString &mode) const;
    bool write(const QJsonObject &all);

    KeyValueStore &m_store;
    Clock &m_clock;
    QSet<QString> m_swept;
};
