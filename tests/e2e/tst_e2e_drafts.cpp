// SPDX-License-Identifier: GPL-3.0-or-later
// Composer drafts against the dev server: typed and on disk before any clean
// shutdown, back on the right ticket with the message it quotes after a
// restart, gone once the service echoed the sent message, and dropped for
// tickets the service no longer has after thirty days.

#include "DevServerProcess.h"
#include "core/Clock.h"
#include "shell/layout/ConfirmDialogService.h"
#include "support/DevServerClient.h"
#include "tickets/conversation/ChatViewModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr qint64 Day = 24LL * 60 * 60 * 1000;

QJsonArray typedRuns()
{
    return QJsonArray { QJsonObject { { u"t"_s, u"Checking the "_s } },
        QJsonObject { { u"t"_s, u"router"_s }, { u"b"_s, true } },
        QJsonObject { { u"t"_s, u" now"_s } } };
}
} // namespace

class TestE2eDrafts : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    DevServerProcess m_server;
    TestHttp m_http;

    QString newTicket()
    {
        const HttpResult step
            = m_http.postJson(QUrl(m_server.baseUrl() + u"/__dev/simulate-customer"_s),
                { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s } });
        return step.json().value(u"data").toObject().value(u"ticket_id").toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void draftSurvivesAKillAndGoesWithTheEcho()
    {
        const QString folder = m_root.filePath(u"client"_s);
        const QString ticket = newTicket();
        const QString other = newTicket();
        QVERIFY(!ticket.isEmpty() && !other.isEmpty());
        ManualClock clock;
        ConfirmDialogService confirm;
        QString quotedId;
        QString orgId;

        {
            // The first run: typed, quoting the customer, and never shut down
            // cleanly (its objects are still alive when the second run reads).
            auto *first = new DevServerClient(m_server.baseUrl(), folder);
            QVERIFY(first->signIn(m_http, m_server.baseUrl(), u"demo@ombrel.test"_s));
            first->router.navigate(u"/acme/tickets"_s);
            orgId = first->state.currentOrganisationId();
            auto *drafts = new DraftStore(first->persisted, clock);
            auto *chat = new ChatViewModel(first->api, first->state, confirm, RandomSource::system());
            chat->setDrafts(drafts);
            QCoro::waitFor(chat->open(u"acme"_s, ticket));
            QVERIFY(chat->messages()->rowCount() > 0);
            quotedId = chat->messages()->messages().first().id;
            chat->replyTo(quotedId);
            chat->draftEdited(typedRuns());
            // On disk within a second of the last keystroke, with nothing flushed.
            QTRY_VERIFY_WITH_TIMEOUT(
                PersistedStore(folder + u"/state.json"_s)
                    .contains(QString::fromLatin1(StoreKeys::ComposerDrafts)),
                1000);
            // Its channel closes without writing anything more; the objects
            // are left alive, as a killed program runs no destructors.
            chat->stop();
            Q_UNUSED(drafts);
        }

        DevServerClient second(m_server.baseUrl(), folder);
        second.router.navigate(u"/acme/tickets"_s);
        DraftStore drafts(second.persisted, clock);
        ChatViewModel chat(second.api, second.state, confirm, RandomSource::system());
        chat.setDrafts(&drafts);
        QSignalSpy restored(&chat, &ChatViewModel::draftRestored);

        QCoro::waitFor(chat.open(u"acme"_s, ticket));
        QCOMPARE(chat.draftRuns(), typedRuns());
        QCOMPARE(restored.last().first().toJsonArray(), typedRuns());
        QCOMPARE(chat.mode(), u"reply"_s);
        QVERIFY(chat.replyingTo().startsWith(u" Replying to "_s));

        // Another ticket has nothing of it, and the way back finds it again.
        QCoro::waitFor(chat.open(u"acme"_s, other));
        QVERIFY(chat.draftRuns().isEmpty());
        QVERIFY(chat.replyingTo().isEmpty());
        QCoro::waitFor(chat.open(u"acme"_s, ticket));
        QCOMPARE(chat.draftRuns(), typedRuns());
        QVERIFY(!chat.replyingTo().isEmpty());
        QTRY_VERIFY(chat.connected());

        // Sent: the draft stays until the service echoes the message.
        const int before = chat.messages()->rowCount();
        QVERIFY(QCoro::waitFor(chat.sendComposedTask(u"Checking the *router* now"_s)));
        const QString me = chat.messages()->currentUserId();
        const auto waiting = drafts.draft(orgId, ticket, u"reply"_s, me);
        QVERIFY(waiting);
        QVERIFY(waiting->sentContent.endsWith(u"Checking the *router* now"_s));
        QTRY_COMPARE(chat.messages()->rowCount(), before + 1);
        QVERIFY(chat.messages()->messages().last().content.endsWith(u"Checking the *router* now"_s));
        QTRY_VERIFY(!drafts.draft(orgId, ticket, u"reply"_s, me));
        QVERIFY(!PersistedStore(folder + u"/state.json"_s)
                     .contains(QString::fromLatin1(StoreKeys::ComposerDrafts)));
    }

    // After thirty days a draft's ticket is asked for: gone, its drafts go;
    // still there, they stay.
    void draftsOfMissingTicketsAreDropped()
    {
        DevServerClient client(m_server.baseUrl(), m_root.filePath(u"sweep"_s));
        QVERIFY(client.signIn(m_http, m_server.baseUrl(), u"demo@ombrel.test"_s));
        client.router.navigate(u"/acme/tickets"_s);
        const QString orgId = client.state.currentOrganisationId();
        const QString ticket = newTicket();
        ManualClock clock;
        DraftStore drafts(client.persisted, clock);
        ConfirmDialogService confirm;
        ChatViewModel chat(client.api, client.state, confirm, RandomSource::system());
        chat.setDrafts(&drafts);
        QCoro::waitFor(chat.open(u"acme"_s, ticket));
        const QString me = chat.messages()->currentUserId();
        QVERIFY(!me.isEmpty());

        const auto keep = [&](const QString &ticketId, const QString &mode) {
            ComposerDraft d;
            d.organisationId = orgId;
            d.ticketId = ticketId;
            d.mode = mode;
            d.userId = me;
            d.runs = typedRuns();
            return drafts.save(d) > 0;
        };
        QVERIFY(keep(ticket, u"note"_s));
        QVERIFY(keep(u"no-such-ticket"_s, u"reply"_s));
        QVERIFY(keep(u"no-such-ticket"_s, u"note"_s));
        clock.advance(30 * Day);

        DraftStore later(client.persisted, clock);
        ChatViewModel reopened(client.api, client.state, confirm, RandomSource::system());
        reopened.setDrafts(&later);
        QCoro::waitFor(reopened.open(u"acme"_s, ticket));
        QTRY_VERIFY(!later.draft(orgId, u"no-such-ticket"_s, u"reply"_s, me));
        QVERIFY(!later.draft(orgId, u"no-such-ticket"_s, u"note"_s, me));
        QVERIFY(later.draft(orgId, ticket, u"note"_s, me));
        // The ticket opened in the mode that holds its draft.
        QCOMPARE(reopened.mode(), u"note"_s);
    }
};

QTEST_GUILESS_MAIN(TestE2eDrafts)
#include "tst_e2e_drafts.moc"
