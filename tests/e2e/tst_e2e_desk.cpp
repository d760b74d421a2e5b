// SPDX-License-Identifier: GPL-3.0-or-later
// The dashboard and the knowledge base against the dev server: closing a ticket moves the
// dashboard's figures; an article is created, found by the search and deleted.
#include "DevServerProcess.h"
#include "analytics/dashboard/DashboardViewModel.h"
#include "core/ClientState.h"
#include "core/Clock.h"
#include "core/PersistedStore.h"
#include "core/Router.h"
#include "core/SecretStore.h"
#include "knowledge/knowledgebase/KnowledgeBaseViewModel.h"
#include "service/ApiClient.h"
#include "session/organisations/OrganisationService.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "tickets/api/TicketApi.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

// Builds one signed-in client in initTestCase and lets both slots share it, so they also share the
// server's data: the ticket closed by the first slot stays closed, while the second removes the
// article it adds. View models are created per slot on top of the shared ApiClient. Their work
// finishes asynchronously, so results are read only after a coroutine has been awaited or the
// loading flag has dropped.
class TestE2eDesk : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    DevServerProcess m_server;
    TestHttp m_http;
    // These are pointers because they are built only once the server is up and the tokens are
    // known. Each takes references to earlier members, so the declaration order matters:
    // destruction runs backwards, with the ApiClient going before the state, network manager and
    // router it depends on.
    std::unique_ptr<PersistedStore> m_persisted;
    std::unique_ptr<SecretStore> m_secrets;
    Router m_router;
    std::unique_ptr<ClientState> m_state;
    QNetworkAccessManager m_network;
    std::unique_ptr<ApiClient> m_api;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
        const auto tokens = m_http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        QVERIFY(!tokens.access.isEmpty());
        m_persisted = std::make_unique<PersistedStore>(m_root.filePath(u"state.json"_s));
        m_secrets = std::make_unique<SecretStore>(*m_persisted);
        m_state = std::make_unique<ClientState>(*m_persisted, *m_secrets, m_router);
        m_state->storeTokens(tokens.access, tokens.refresh);
        const HttpResult orgs
            = m_http.get(QUrl(m_server.baseUrl()
                             + u"/api/organization/app/6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s),
                tokens.access);
        for (const QJsonValue &v : orgs.json().value(u"data").toArray())
            if (v.toObject().value(u"nick_name").toString() == u"acme")
                QVERIFY(m_state->saveOrganisation(v.toObject()));
        m_router.navigate(u"/acme/dashboard"_s);
        m_api = std::make_unique<ApiClient>(m_network, *m_state, ApiClient::Settings { m_server.baseUrl() });
    }

    void closingATicketMovesTheDashboard()
    {
        OrganisationService organisations(*m_api, *m_state, u"app"_s);
        DashboardViewModel dashboard(*m_api, *m_state, organisations, Clock::system(), u"acme"_s);
        QCoro::waitFor(dashboard.load());
        QVERIFY2(dashboard.error().isEmpty(), qPrintable(dashboard.error()));
        // A copy, so the refresh further down cannot alter the baseline; the summary is
        // dereferenced only after the error check has passed.
        const DashboardSummary before = *dashboard.summary();
        // The slot needs an open ticket to close, and taking the first item of the open list below
        // leans on this.
        QVERIFY(before.stats.open > 0);
        QVERIFY(dashboard.greeting().contains(u", "_s)); // the demo user's name from the token
        QVERIFY(!dashboard.ringSlices().isEmpty());
        QCOMPARE(dashboard.monthly().size(), 6);
        QVERIFY(!dashboard.decision().isEmpty());

        // Close one open ticket through the client's own ticket operations.
        TicketApi tickets(*m_api);
        const ApiResponse open
            = QCoro::waitFor(tickets.list(u"acme"_s, u"open_status"_s, 1, 1));
        QVERIFY(open.isSuccess());
        // Going through a variant accepts a numeric id as well as a text one; toString() directly
        // on a JSON number would give an empty string.
        const QString ticketId = open.items().first().toObject().value(u"id").toVariant().toString();
        const ApiResponse statuses = QCoro::waitFor(m_api->orgCall(u"acme"_s,
            u"/api/ticket-status"_s, { { u"page"_s, 1 }, { u"limit"_s, 100 } }, RequestOptions::get()));
        QString closedId;
        // The status is found by its system value 4, but what updateStatus receives is that
        // status's own id.
        for (const QJsonValue &s : statuses.items())
            if (s.toObject().value(u"system_status_value").toInt() == 4)
                closedId = s.toObject().value(u"id").toVariant().toString();
        QVERIFY(!ticketId.isEmpty() && !closedId.isEmpty());
        QVERIFY(QCoro::waitFor(tickets.updateStatus(u"acme"_s, ticketId, closedId)).isSuccess());

        dashboard.refresh();
        // refresh() is not awaited, so this polls while events are processed. It relies on loading
        // being raised before refresh() returns; otherwise the old summary would be read.
        QTRY_VERIFY(!dashboard.loading());
        const DashboardSummary after = *dashboard.summary();
        // Closing moves one ticket between two figures: 12 open, 30 closed and 50 in total must
        // become 11, 31 and 50.
        QCOMPARE(after.stats.open, before.stats.open - 1);
        QCOMPARE(after.stats.closed, before.stats.closed + 1);
        QCOMPARE(after.stats.total, before.stats.total);
    }

    void createFindAndDeleteAnArticle()
    {
        ManualClock clock;
        ToastService toasts(clock);
        ConfirmDialogService confirm;
        // Stands in for the user by accepting any dialog that opens. The zero timer delays the
        // answer until control is back in the event loop, so accept() does not run inside the
        // signal that announced the dialog. The isOpen() test ignores changes that leave the
        // dialog closed.
        connect(&confirm, &ConfirmDialogService::changed, &confirm, [&] {
            if (confirm.isOpen()) QTimer::singleShot(0, &confirm, [&] { confirm.accept(); });
        });
        // Receives links instead of a browser. It is declared before kb because the callback holds
        // a reference to it.
        QStringList opened;
        KnowledgeBaseViewModel kb(*m_api, m_router, toasts, confirm,
            [&](const QString &url) { opened << url; }, u"acme"_s);
        kb.start();
        QTRY_VERIFY(!kb.loading());
        // The products are waited for separately from the entries, as the create step below takes
        // the first one.
        QTRY_VERIFY(kb.hasProducts());
        QVERIFY2(kb.error().isEmpty(), qPrintable(kb.error()));
        QCOMPARE(kb.total(), 40);
        // 40 entries at 10 to a page make 4 pages; total() counts every match while entryList()
        // holds one page.
        QCOMPARE(kb.totalPages(), 4);
        QCOMPARE(kb.entryList().size(), 10);

        kb.setVisibilityFilter(u"public"_s);
        QTRY_VERIFY(!kb.loading());
        const int publicCount = kb.total();
        QVERIFY(publicCount > 0 && publicCount < 40);
        for (const KbEntry &e : kb.entryList())
            QCOMPARE(e.visibility, u"public"_s);
        kb.setVisibilityFilter({});
        // Set right after the visibility filter is cleared, with one wait for both. The constant
        // travels in the product filter's place and selects entries whose needsProduct flag is
        // set.
        kb.setProductFilter(QString::fromLatin1(KbListQuery::NeedsProduct));
        QTRY_VERIFY(!kb.loading());
        QVERIFY(kb.total() > 0);
        for (const KbEntry &e : kb.entryList())
            QVERIFY(e.needsProduct);
        // Both filters must be off again, or the count of 41 after creation would cover only part
        // of the entries.
        kb.setProductFilter({});
        QTRY_VERIFY(!kb.loading());

        // Create
        kb.openCreate();
        kb.setProduct(kb.products().first().value);
        kb.setQuestion(u"How do I rotate the zebra printer's ribbon?"_s);
        kb.setAnswer(u"Open the lid, lift the spindle and turn it twice."_s);
        // The text is split at commas, trimmed, and the empty piece after the last comma dropped,
        // leaving printer and zebra as checked below.
        kb.setTagsText(u"printer, zebra ,"_s);
        kb.setLink(u"https://help.example.com/zebra"_s);
        kb.setVisibility(u"public"_s);
        QVERIFY(QCoro::waitFor(kb.saveDraft()));
        QCOMPARE(toasts.toasts().last().title, u"Entry created and published to customer-facing search"_s);
        // The saved draft is followed by a list reload of its own, so the new total is read only
        // after this second wait.
        QTRY_VERIFY(!kb.loading());
        QCOMPARE(kb.total(), 41);

        // Find
        kb.setSearchText(u"  Zebra Printer "_s);
        // The search still matches despite the outer spaces and the capitals, which the stored
        // question does not have.
        kb.submitSearch();
        QTRY_VERIFY(!kb.loading());
        QVERIFY(!kb.entryList().isEmpty());
        // Copied, because its id is compared again after the deletion has changed the list.
        const KbEntry found = kb.entryList().first();
        QCOMPARE(found.question, u"How do I rotate the zebra printer's ribbon?"_s);
        QCOMPARE(found.tags, (QStringList { u"printer"_s, u"zebra"_s }));
        QVERIFY(kb.openLink(found.link));
        QCOMPARE(opened, QStringList { u"https://help.example.com/zebra"_s });

        // Delete
        QCoro::waitFor(kb.deleteEntry(found.id));
        QTRY_VERIFY(!kb.loading());
        for (const KbEntry &e : kb.entryList())
            QVERIFY(e.id != found.id);
        // The search is still in force after the deletion, so it is cleared before the total is
        // compared with the starting 40.
        kb.setSearchText({});
        kb.submitSearch();
        QTRY_VERIFY(!kb.loading());
        QCOMPARE(kb.total(), 40);
    }
};

QTEST_GUILESS_MAIN(TestE2eDesk)
#include "tst_e2e_desk.moc"
