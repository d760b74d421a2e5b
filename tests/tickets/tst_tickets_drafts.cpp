// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ClientState.h"
#include "core/Clock.h"
#include "core/PersistedStore.h"
#include "tickets/conversation/DraftStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Checks how a DraftStore keeps composer drafts in a PersistedStore on a temporary JSON file:
// lookup by key, cleaning of runs, removal when empty, the sent mark and ageing. The tests that
// use a store build their own directory, clock and stores, so no state passes from one to the
// next. A draft goes in through save() and comes back through draft(), which needs organisation,
// ticket, mode and user to match. Time comes from a ManualClock and stands still until a test
// advances it.
constexpr qint64 Day = 24LL * 60 * 60 * 1000;

// The four texts join to "Hello @Ana see this". The spaces sit inside the plain runs, so the
// plainText() check depends on them being kept exactly.
QJsonArray formatted()
{
    return QJsonArray { QJsonObject { { u"t"_s, u"Hello "_s } },
        QJsonObject { { u"t"_s, u"@Ana"_s },
            { u"m"_s, QJsonObject { { u"id"_s, u"u-7"_s }, { u"name"_s, u"Ana"_s } } } },
        QJsonObject { { u"t"_s, u" see "_s } },
        QJsonObject { { u"t"_s, u"this"_s }, { u"b"_s, true }, { u"i"_s, true } } };
}

// Leaves updatedAtMs and sentContent unset: the first is checked as the store's own stamp, the
// second as empty after a new save. The user is fixed to "me", so lookups must ask for that user.
ComposerDraft typed(const QString &org, const QString &ticket, const QString &mode)
{
    ComposerDraft d;
    d.organisationId = org;
    d.ticketId = ticket;
    d.mode = mode;
    d.userId = u"me"_s;
    d.runs = formatted();
    d.quotedId = u"m-41"_s;
    d.quotedSender = u"Sam"_s;
    d.quotedContent = u"The printer is on fire"_s;
    return d;
}
} // namespace

class TestTicketsDrafts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Written at once and read back by a fresh store on the same file, as a
    // program started after being killed would: the first store is never
    // closed. Only the one ticket of the one organisation, mode and user gets it.
    void savedDraftIsOnDiskForItsTicketOnly_data()
    {
        QTest::addColumn<QString>("org");
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("found");
        // Each row after this one changes a single part of the key, so a lookup that ignored that
        // part would fail in its own row.
        QTest::newRow("its ticket") << u"org-a"_s << u"t-1"_s << u"reply"_s << u"me"_s << true;
        QTest::newRow("another ticket") << u"org-a"_s << u"t-2"_s << u"reply"_s << u"me"_s << false;
        QTest::newRow("same ticket id elsewhere")
            << u"org-b"_s << u"t-1"_s << u"reply"_s << u"me"_s << false;
        QTest::newRow("the other mode") << u"org-a"_s << u"t-1"_s << u"note"_s << u"me"_s << false;
        QTest::newRow("another agent")
            << u"org-a"_s << u"t-1"_s << u"reply"_s << u"someone"_s << false;
    }
    void savedDraftIsOnDiskForItsTicketOnly()
    {
        QFETCH(QString, org);
        QFETCH(QString, ticket);
        QFETCH(QString, mode);
        QFETCH(QString, user);
        QFETCH(bool, found);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"state.json"_s);
        ManualClock clock;
        PersistedStore first(path);
        DraftStore drafts(first, clock);
        // The result is positive for a stored draft and 0 for an empty one, as
        // emptyDraftIsRemoved() checks.
        QVERIFY(drafts.save(typed(u"org-a"_s, u"t-1"_s, u"reply"_s)) > 0);

        PersistedStore afterKill(path);
        DraftStore restored(afterKill, clock);
        const auto draft = restored.draft(org, ticket, mode, user);
        QCOMPARE(draft.has_value(), found);
        // An absent draft ends the test here, because the lines below dereference the optional.
        if (!found) return;
        QCOMPARE(draft->runs, formatted());
        QCOMPARE(draft->plainText(), u"Hello @Ana see this"_s);
        QCOMPARE(draft->quotedId, u"m-41"_s);
        QCOMPARE(draft->quotedSender, u"Sam"_s);
        QCOMPARE(draft->quotedContent, u"The printer is on fire"_s);
        // The clock was not moved, so the time stamped by save() still equals now.
        QCOMPARE(draft->updatedAtMs, clock.nowMs());
        QVERIFY(afterKill.contains(QString::fromLatin1(StoreKeys::ComposerDrafts)));
    }

    // Runs hold text and flags only: whatever else a damaged or hand-made file
    // carries is not taken in, and text that looks like HTML stays text.
    void runsKeepOnlyTextFlagsAndMentions()
    {
        // Four entries go in and two come out. "html" is dropped, "b" is dropped because "yes" is
        // not a boolean, and the mention without an id loses its "m" object but keeps its text.
        const QJsonArray dirty {
            QJsonObject { { u"t"_s, u"<img src=\"https://x.example/p.png\">"_s },
                { u"html"_s, u"<b>x</b>"_s }, { u"b"_s, u"yes"_s }, { u"s"_s, true } },
            QJsonObject { { u"b"_s, true } }, // no text
            u"loose string"_s,
            QJsonObject { { u"t"_s, u"@x"_s }, { u"m"_s, QJsonObject { { u"name"_s, u"x"_s } } } },
        };
        const QJsonArray clean {
            QJsonObject { { u"t"_s, u"<img src=\"https://x.example/p.png\">"_s }, { u"s"_s, true } },
            QJsonObject { { u"t"_s, u"@x"_s } },
        };
        QCOMPARE(ComposerDraft::cleanRuns(dirty), clean);
    }

    void emptyDraftIsRemoved()
    {
        QTemporaryDir dir;
        ManualClock clock;
        PersistedStore store(dir.filePath(u"state.json"_s));
        DraftStore drafts(store, clock);
        drafts.save(typed(u"org-a"_s, u"t-1"_s, u"reply"_s));
        ComposerDraft blank = typed(u"org-a"_s, u"t-1"_s, u"reply"_s);
        // Whitespace alone counts as no text. The quoted id has to be cleared as well, while the
        // quoted sender and content stay set and do not keep the draft alive.
        blank.runs = ComposerDraft::runsFromPlainText(u"  \n"_s);
        blank.quotedId.clear();
        QCOMPARE(drafts.save(blank), 0);
        QVERIFY(!drafts.draft(u"org-a"_s, u"t-1"_s, u"reply"_s, u"me"_s));
        // With the last draft gone the whole key leaves the store, rather than an empty container
        // staying behind.
        QVERIFY(!store.contains(QString::fromLatin1(StoreKeys::ComposerDrafts)));
    }

    // Marked as sent, a draft waits for the echo; typing on makes it a new
    // draft that the echo of the old text must not take away.
    void typingAfterSendClearsTheSentMark()
    {
        QTemporaryDir dir;
        ManualClock clock;
        PersistedStore store(dir.filePath(u"state.json"_s));
        DraftStore drafts(store, clock);
        drafts.save(typed(u"org-a"_s, u"t-1"_s, u"reply"_s));
        QVERIFY(drafts.markSent(u"org-a"_s, u"t-1"_s, u"reply"_s, u"Hello @Ana see *_this_*"_s));
        QCOMPARE(drafts.draft(u"org-a"_s, u"t-1"_s, u"reply"_s, u"me"_s)->sentContent,
            u"Hello @Ana see *_this_*"_s);
        // The text is the same as before; saving again is enough to clear the mark.
        drafts.save(typed(u"org-a"_s, u"t-1"_s, u"reply"_s));
        QVERIFY(drafts.draft(u"org-a"_s, u"t-1"_s, u"reply"_s, u"me"_s)->sentContent.isEmpty());
    }

    void staleAfterThirtyDays()
    {
        QTemporaryDir dir;
        ManualClock clock;
        PersistedStore store(dir.filePath(u"state.json"_s));
        DraftStore drafts(store, clock);
        drafts.save(typed(u"org-a"_s, u"old"_s, u"reply"_s));
        drafts.save(typed(u"org-a"_s, u"old"_s, u"note"_s));
        drafts.save(typed(u"org-b"_s, u"old"_s, u"reply"_s));
        clock.advance(10 * Day);
        drafts.save(typed(u"org-a"_s, u"recent"_s, u"reply"_s));
        // The "old" drafts are now 10 + 20 days less one millisecond of age, just short of the
        // limit.
        clock.advance(20 * Day - 1);
        QVERIFY(drafts.stale(u"org-a"_s).isEmpty());
        // Exactly thirty days counts as stale, while "recent" is only twenty days old.
        clock.advance(1);
        const QList<ComposerDraft> stale = drafts.stale(u"org-a"_s);
        // The reply and the note of org-a. The draft of org-b is just as old but belongs to
        // another organisation.
        QCOMPARE(stale.size(), 2);
        for (const ComposerDraft &d : stale)
            QCOMPARE(d.ticketId, u"old"_s);
        // The ticket is gone: both of its drafts go, nothing else.
        QVERIFY(drafts.removeTicket(u"org-a"_s, u"old"_s));
        QVERIFY(!drafts.draft(u"org-a"_s, u"old"_s, u"note"_s, u"me"_s));
        QVERIFY(drafts.draft(u"org-a"_s, u"recent"_s, u"reply"_s, u"me"_s));
        QVERIFY(drafts.draft(u"org-b"_s, u"old"_s, u"reply"_s, u"me"_s));
        // Once per run.
        QVERIFY(drafts.takeSweep(u"org-a"_s));
        QVERIFY(!drafts.takeSweep(u"org-a"_s));
    }
};

QTEST_GUILESS_MAIN(TestTicketsDrafts)
#include "tst_tickets_drafts.moc"
