// SPDX-License-Identifier: GPL-3.0-or-later
// The knowledge base: its tolerant records, the write body and saved messages, which links
// may be opened, and the screen's view model against an in-process service (late answers,
// a delete that empties the last page, an edit that keeps an unknown visibility out).
#include "core/Clock.h"
#include "knowledge/api/KnowledgeBaseApi.h"
#include "knowledge/knowledgebase/KbRules.h"
#include "knowledge/knowledgebase/KnowledgeBaseViewModel.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "support/ServiceHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {

const QString ListPath = u"/api/knowledge-base"_s;

// An entry as the service would send it. Its visibility is internal, so a test that needs another
// one overwrites the key.
QJsonObject entry(const QString &id, const QString &question = u"How do I reset my password?"_s)
{
    return { { u"id"_s, id }, { u"question"_s, question }, { u"answer"_s, u"Use the link."_s },
        { u"tags"_s, QJsonArray { u"account"_s } }, { u"visibility"_s, u"internal"_s } };
}

// The totals are given apart from the rows, so a test can announce 11 entries on 2 pages while
// sending a single row. The view model has to believe the numbers, not the count of rows.
Answer page(const QJsonArray &items, int total, int pages)
{
    return Answer::ok(QJsonObject { { u"items"_s, items },
        { u"pagination"_s, QJsonObject { { u"total"_s, total }, { u"total_pages"_s, pages } } } });
}

// The view model with its services, against the in-process service with one organisation and a
// signed-in user. Tests queue an answer for each request they care about and then drive vm.
struct Rig : ServiceHarness {
    Rig()
    {
        addOrganisation(u"acme"_s, u"org-1"_s);
        signIn();
        // A standing answer for the product list, so a request for it needs no queued answer in
        // the tests.
        org.setDefault("GET", u"/api/knowledge-base/products"_s, Answer::ok(QJsonArray {}));
        // The user confirms every question.
        QObject::connect(&confirm, &ConfirmDialogService::changed, &confirm, [this] {
            // The answer is given on the next turn of the event loop and not inside the signal, so
            // the code that opened the question can first get to the point where it waits for the
            // reply.
            if (confirm.isOpen()) QTimer::singleShot(0, &confirm, [this] { confirm.accept(); });
        });
    }
    // The order of these members matters: the toasts need the clock, and the view model holds on
    // to the toasts, the dialog and the list of opened links. Declared last, it is built last and
    // destroyed first.
    ManualClock clock;
    ToastService toasts { clock };
    ConfirmDialogService confirm;
    QStringList opened;
    // The opener only notes the address, so no browser starts and a test can see exactly what
    // would have been opened.
    KnowledgeBaseViewModel vm { *api, router, toasts, confirm,
        [this](const QString &url) { opened << url; }, u"acme"_s };

    // Empty when no toast was shown, so that a missing toast fails the comparison instead of
    // reading past an empty list.
    QString lastToast() const
    {
        return toasts.toasts().isEmpty() ? QString() : toasts.toasts().last().title;
    }
};

} // namespace

class TestKnowledgeBase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entryReadsTolerantly()
    {
        // The number 7 becomes the text "7". Tags given as one text are split at the commas and
        // trimmed, and the blank pieces are dropped, which leaves two. Visibility is trimmed and
        // put in lower case.
        const KbEntry a = KbEntry::fromJson(QJsonObject { { u"id"_s, 7 },
            { u"tags"_s, u" billing, ,login , "_s }, { u"visibility"_s, u"  Public "_s } });
        QCOMPARE(a.id, u"7"_s);
        QCOMPARE(a.tags, (QStringList { u"billing"_s, u"login"_s }));
        QCOMPARE(a.visibility, u"public"_s);
        QVERIFY(a.hasValidVisibility());
        QCOMPARE(KbVisibility::badgeLabel(a.visibility), u"Public"_s);

        // In an array the empty tag goes and the number 3 becomes a text. The unknown visibility
        // is kept as read but shown as internal, so an entry is not presented as public by
        // mistake.
        const KbEntry b = KbEntry::fromJson(QJsonObject {
            { u"tags"_s, QJsonArray { u" a "_s, u""_s, 3 } }, { u"visibility"_s, u"secret"_s } });
        QCOMPARE(b.tags, (QStringList { u"a"_s, u"3"_s }));
        QVERIFY(!b.hasValidVisibility());
        QCOMPARE(b.displayVisibility(), u"internal"_s);
        QCOMPARE(KbVisibility::badgeLabel(b.visibility), u"Internal only"_s);

        // Two of the four survive: the value 3 is not a text and "plain" is not an object. "All"
        // therefore moves up to index 1.
        const auto products = KbProduct::listFromJson(QJsonArray {
            QJsonObject { { u"value"_s, u"desk"_s }, { u"label"_s, u"Desk"_s } },
            QJsonObject { { u"value"_s, 3 }, { u"label"_s, u"Number"_s } },
            QJsonObject { { u"value"_s, u"all"_s }, { u"label"_s, u"All"_s }, { u"general"_s, true } },
            u"plain"_s });
        QCOMPARE(products.size(), 2);
        QVERIFY(products.at(1).general);
        QCOMPARE(KbRules::pickerLabel(products.at(1)), u"All (all products)"_s);
        QCOMPARE(KbRules::productLabel(products, u"desk"_s), u"Desk"_s);
        // A product that is no longer in the list is shown by its bare value.
        QCOMPARE(KbRules::productLabel(products, u"gone"_s), u"gone"_s);
    }

    void listPageShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        // The numbers come from the pagination object, although only one row is in the body.
        QTest::newRow("items with pagination")
            << R"({"data":{"items":[{"id":"1"}],"pagination":{"total":31,"total_pages":4}}})"_ba
            << 1 << 31 << 4;
        QTest::newRow("nested data, totalPages")
            << R"({"data":{"data":{"items":[{"id":"1"},{"id":"2"}],"pagination":{"total":2,"totalPages":1}}}})"_ba
            << 2 << 2 << 1;
        // No page count is given, so it follows from the total and the page size of 10 passed
        // below: 21 entries need 3 pages.
        QTest::newRow("bare array, body total") << R"({"data":[{"id":"1"}],"total":21})"_ba << 1
                                                << 21 << 3;
        // With no total at all, the rows themselves are counted.
        QTest::newRow("bare array only") << R"({"data":[{"id":"1"},{"id":"2"}]})"_ba << 2 << 2
                                         << 1;
        // Even an empty list has one page, so the page number stays within range.
        QTest::newRow("nothing") << R"({"data":null})"_ba << 0 << 0 << 1;
    }
    void listPageShapes()
    {
        QFETCH(QByteArray, body);
        const KbListPage p = KbListPage::fromBody(QJsonDocument::fromJson(body).object(), 10);
        QTEST(int(p.entries.size()), "entries");
        QTEST(p.total, "total");
        QTEST(p.totalPages, "pages");
    }

    void writeBody()
    {
        KbDraft d;
        d.question = u"  Reset?  "_s;
        d.answer = u" Use the link. "_s;
        d.link = u" https://help.example.com/reset "_s;
        // Five pieces between the commas, of which two are blank. The other three are sent in the
        // order they were typed.
        d.tagsText = u"  billing , , account,login ,"_s;
        QJsonObject body = KbRules::writeBody(d);
        QCOMPARE(body.value(u"question"_s).toString(), u"Reset?"_s);
        QCOMPARE(body.value(u"answer"_s).toString(), u"Use the link."_s);
        QCOMPARE(body.value(u"link"_s).toString(), u"https://help.example.com/reset"_s);
        QCOMPARE(body.value(u"tags"_s).toArray(),
            (QJsonArray { u"billing"_s, u"account"_s, u"login"_s }));
        // The draft was not given a visibility: internal is the default, and publishing has to be
        // chosen.
        QCOMPARE(body.value(u"visibility"_s).toString(), u"internal"_s);
        QVERIFY(!body.contains(u"product"_s)); // none chosen
        QCOMPARE(KbRules::savedMessage(false, body), u"Entry created as internal only"_s);

        d.visibility = u"public"_s;
        d.product = u"desk"_s;
        body = KbRules::writeBody(d);
        QCOMPARE(body.value(u"product"_s).toString(), u"desk"_s);
        // The message is made from the body that is sent, so it can only claim a publication the
        // request really asked for.
        QCOMPARE(KbRules::savedMessage(true, body),
            u"Entry updated and published to customer-facing search"_s);

        // The draft still says public, but the key is left out, and the message then says nothing
        // about visibility.
        d.includeVisibility = false;
        body = KbRules::writeBody(d);
        QVERIFY(!body.contains(u"visibility"_s));
        QCOMPARE(KbRules::savedMessage(true, body), u"Entry updated"_s);
    }

    void draftOfAnEntry()
    {
        KbEntry e;
        e.id = u"k1"_s;
        e.tags = { u"a"_s, u"b"_s };
        // An unknown visibility appears as internal in the form but is marked to stay out of the
        // request, so saving another field does not overwrite the stored value.
        e.visibility = u"bogus"_s;
        e.product = u"desk"_s;
        // An entry that needs a product starts with none chosen, even though one is stored. The
        // stored guess is only passed on as a suggestion, so that a person has to confirm it.
        e.needsProduct = true;
        e.suggestedProduct = u"desk"_s;
        const KbDraft d = KbDraft::fromEntry(e);
        QCOMPARE(d.tagsText, u"a, b"_s);
        QCOMPARE(d.visibility, u"internal"_s);
        QVERIFY(!d.includeVisibility);
        QVERIFY(d.product.isEmpty());
        QCOMPARE(d.suggestedProduct, u"desk"_s);
        const QList<KbProduct> products
            = KbProduct::listFromJson(QJsonArray { QJsonObject { { u"value"_s, u"desk"_s },
                { u"label"_s, u"Ombrel Desk"_s } } });
        // The note names the product by its label from the list, not by the value "desk".
        QCOMPARE(KbRules::productNote(d, products),
            u"This article has no product yet. Its tags suggest Ombrel Desk — check and choose before saving."_s);
    }

    void linkRule_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("openable");
        QTest::newRow("http") << u"http://help.example.com/a"_s << true;
        QTest::newRow("https, spaces around") << u"  https://help.example.com/a?b=c  "_s << true;
        // Schemes do not depend on case, so capitals must neither block a web link nor, as in the
        // JavaScript row, let another scheme through.
        QTest::newRow("scheme in capitals") << u"HTTPS://help.example.com"_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        // Written with slashes it has the shape of a web address, so the scheme alone has to rule
        // it out.
        QTest::newRow("javascript, mixed case") << u"JavaScript://%0aalert(1)"_s << false;
        QTest::newRow("custom scheme") << u"io.ombrel.ombreldesk://callback?code=1"_s << false;
        QTest::newRow("mailto") << u"mailto:help@example.com"_s << false;
        QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << false;
        // The right scheme is not enough; a host is needed as well.
        QTest::newRow("no host") << u"https://"_s << false;
        QTest::newRow("relative") << u"/docs/reset"_s << false;
        QTest::newRow("bare host") << u"help.example.com"_s << false;
        QTest::newRow("empty") << u""_s << false;
    }
    void linkRule()
    {
        QFETCH(QString, link);
        QFETCH(bool, openable);
        QCOMPARE(KbRules::isOpenableLink(link), openable);

        Rig rig;
        // The view model must follow the same rule as KbRules and hand over the trimmed link, or
        // nothing at all when it refuses.
        QCOMPARE(rig.vm.openLink(link), openable);
        QCOMPARE(rig.opened, openable ? QStringList { link.trimmed() } : QStringList());
        // Saving such a link is refused before anything is sent.
        KbDraft d;
        d.question = u"q"_s;
        d.answer = u"a"_s;
        d.link = link;
        // An empty link cannot be opened but can be saved, because the link is optional.
        QCOMPARE(KbRules::validate(d, false).isEmpty(), openable || link.isEmpty());
    }

    void listQuery()
    {
        KbListQuery q;
        q.page = 2;
        q.q = u"  reset  "_s;
        q.visibility = u"public"_s;
        // This filter shares the product field with real products but is sent under a name of its
        // own, as the fifth item shows.
        q.product = QString::fromLatin1(KbListQuery::NeedsProduct);
        QueryItems items = KnowledgeBaseApi::listQuery(q);
        QCOMPARE(items.size(), 5);
        QCOMPARE(items.at(2).second.toString(), u"reset"_s);
        QCOMPARE(items.at(4).first, u"needs_product"_s);
        // A search of blanks only is left out instead of being sent empty, so four items remain
        // and the product moves up to index 3.
        q.q = u"   "_s;
        q.product = u"desk"_s;
        items = KnowledgeBaseApi::listQuery(q);
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(3).first, u"product"_s);
    }

    void emptyTexts()
    {
        const auto products = KbProduct::listFromJson(QJsonArray {
            QJsonObject { { u"value"_s, u"desk"_s }, { u"label"_s, u"Ombrel Desk"_s } } });
        const QString needs = QString::fromLatin1(KbListQuery::NeedsProduct);
        QCOMPARE(KbRules::emptyHeading({}, {}), u"No Knowledge Base Entries Yet"_s);
        // One active filter is enough to change the heading, so that a filtered list does not
        // claim the whole base is empty.
        QCOMPARE(KbRules::emptyHeading(u"public"_s, {}), u"No Matching Entries"_s);
        // With both filters set, the one for missing products decides the text. An empty result is
        // good news there.
        QCOMPARE(KbRules::emptyText(u"public"_s, needs, products), u"Every article has a product."_s);
        QCOMPARE(KbRules::emptyText({}, u"desk"_s, products), u"No Ombrel Desk articles match."_s);
        QVERIFY(KbRules::emptyText(u"public"_s, {}, products).startsWith(u"No article has been published"_s));
        QVERIFY(KbRules::emptyText(u"internal"_s, {}, products).startsWith(u"No internal-only articles."_s));
        QVERIFY(KbRules::emptyText({}, {}, products).startsWith(u"Add questions and answers"_s));
    }

    void olderSearchArrivingLateIsDropped()
    {
        Rig rig;
        // Answers are handed out in the order they were queued, so the first request gets the one
        // that is held back and the second is answered at once.
        rig.org.enqueue("GET", ListPath, page({ entry(u"old"_s) }, 1, 1).held());
        rig.org.enqueue("GET", ListPath, page({ entry(u"new"_s) }, 1, 1));
        rig.vm.setSearchText(u"pass"_s);
        QCOMPARE(rig.org.count("GET", ListPath), 0); // typing alone does not fetch
        rig.vm.submitSearch();
        // The first request must have reached the service before the second starts, or the second
        // could take the held answer.
        QTRY_COMPARE(rig.org.heldCount(), 1);
        rig.vm.setSearchText(u"password"_s);
        ServiceHarness::wait(rig.vm.fetch());
        QCOMPARE(rig.vm.entryList().first().id, u"new"_s);
        // The older request was aborted (its connection is gone, so the held answer is never
        // written); whatever it would have brought must not reach the list.
        QTest::qWait(200);
        QCOMPARE(rig.vm.entryList().size(), 1);
        QCOMPARE(rig.vm.entryList().first().id, u"new"_s);
        // The dropped request must not leave the list marked as loading either.
        QVERIFY(!rig.vm.loading());
        const auto sent = rig.org.received("GET", ListPath);
        QCOMPARE(sent.last().query.queryItemValue(u"q"_s), u"password"_s);
    }

    void failuresAndNotFound()
    {
        Rig rig;
        // A 404 for the list means that nothing is there yet, so it shows as an empty list. The
        // 500 below is a real error and gets a message.
        rig.org.enqueue("GET", ListPath, Answer::json(404, QJsonObject {}));
        ServiceHarness::wait(rig.vm.fetch());
        QVERIFY(rig.vm.error().isEmpty());
        QCOMPARE(rig.vm.total(), 0);
        QCOMPARE(rig.vm.emptyHeading(), u"No Knowledge Base Entries Yet"_s);
        rig.org.enqueue("GET", ListPath, Answer::json(500, QJsonObject {}));
        ServiceHarness::wait(rig.vm.fetch());
        QCOMPARE(rig.vm.error(), u"Failed to fetch knowledge base"_s);
    }

    void deletingTheLastEntryOfTheLastPageStepsBack()
    {
        Rig rig;
        // With 10 entries to a page, 11 make a second page that holds a single entry, the one
        // deleted below.
        rig.org.enqueue("GET", ListPath, page({ entry(u"a"_s) }, 11, 2));
        rig.org.enqueue("GET", ListPath, page({ entry(u"b"_s) }, 11, 2));
        ServiceHarness::wait(rig.vm.fetch());
        rig.vm.nextPage();
        // nextPage() only starts the fetch, so the page number and the end of loading are both
        // waited for.
        QTRY_COMPARE(rig.vm.page(), 2);
        QTRY_VERIFY(!rig.vm.loading());
        QCOMPARE(rig.vm.entryList().first().id, u"b"_s);

        rig.org.enqueue("DELETE", ListPath + u"/b"_s, Answer::ok());
        QJsonArray ten;
        for (int i = 0; i < 10; ++i)
            ten.append(entry(QString::number(i)));
        // A default and not a queued answer, so the reload is served however many times the list
        // is asked for.
        rig.org.setDefault("GET", ListPath, page(ten, 10, 1));
        ServiceHarness::wait(rig.vm.deleteEntry(u"b"_s));
        QTRY_VERIFY(!rig.vm.loading());
        QCOMPARE(rig.vm.page(), 1);
        QCOMPARE(rig.vm.entryList().size(), 10);
        // Page 2 no longer exists after the deletion, so the last request must have asked for page
        // 1.
        QCOMPARE(rig.org.received("GET", ListPath).last().query.queryItemValue(u"page"_s), u"1"_s);
        // Shows that the deletion went through the dialog, which the Rig accepted.
        QCOMPARE(rig.confirm.message(), u"Are you sure you want to delete this entry?"_s);

    }

    void aPageThatRanEmptyStepsBack()
    {
        // Someone else deleted the rows meanwhile: the list goes to the last page with rows.
        Rig rig;
        for (const QString &id : { u"a"_s, u"b"_s, u"c"_s })
            rig.org.enqueue("GET", ListPath, page({ entry(id) }, 21, 3));
        ServiceHarness::wait(rig.vm.fetch());
        rig.vm.nextPage();
        // Each page has to be loaded before the next step, so that the answers a, b and c go to
        // pages 1, 2 and 3.
        QTRY_VERIFY(!rig.vm.loading());
        rig.vm.nextPage();
        QTRY_VERIFY(!rig.vm.loading());
        QCOMPARE(rig.vm.page(), 3);
        QCOMPARE(rig.vm.entryList().first().id, u"c"_s);

        // Page 3 comes back without rows but reports 2 pages. That sends the view model to page 2,
        // which takes the second answer, so one fetch() here leads to two requests.
        rig.org.enqueue("GET", ListPath, page({}, 12, 2));
        rig.org.enqueue("GET", ListPath, page({ entry(u"x"_s) }, 12, 2));
        ServiceHarness::wait(rig.vm.fetch());
        QTRY_VERIFY(!rig.vm.loading());
        QCOMPARE(rig.vm.page(), 2);
        QCOMPARE(rig.vm.entryList().first().id, u"x"_s);
        QCOMPARE(rig.org.received("GET", ListPath).last().query.queryItemValue(u"page"_s), u"2"_s);
    }

    void editKeepsAnUnknownVisibilityOut()
    {
        Rig rig;
        QJsonObject stored = entry(u"k1"_s);
        // A value this program does not know, such as a newer service might store.
        stored.insert(u"visibility"_s, u"archived"_s);
        rig.org.enqueue("GET", ListPath + u"/k1"_s, Answer::ok(stored));
        ServiceHarness::wait(rig.vm.edit(u"k1"_s));
        QVERIFY(rig.vm.dialogOpen());
        QVERIFY(rig.vm.editing());
        QCOMPARE(rig.vm.dialogTitle(), u"Edit Knowledge Base Entry"_s);
        // The form shows internal, which is not what is stored. Sending it would change the entry
        // without the user having asked for it.
        QCOMPARE(rig.vm.visibility(), u"internal"_s);
        rig.org.enqueue("PUT", ListPath + u"/k1"_s, Answer::ok(stored));
        // The list is read again after a save, and the default serves that request.
        rig.org.setDefault("GET", ListPath, page({ stored }, 1, 1));
        QVERIFY(ServiceHarness::wait(rig.vm.saveDraft()));
        const QJsonObject sent = rig.org.received("PUT", ListPath + u"/k1"_s).first().json().toObject();
        QVERIFY(!sent.contains(u"visibility"_s));
        QCOMPARE(rig.lastToast(), u"Entry updated"_s);
        QVERIFY(!rig.vm.dialogOpen());
    }

    void saveChecksAndFailures()
    {
        Rig rig;
        rig.vm.openCreate();
        QCOMPARE(rig.vm.dialogTitle(), u"Create Knowledge Base Entry"_s);
        // The checks run one after another and each toast names the first thing missing, so
        // filling in the question brings up the answer next.
        QVERIFY(!ServiceHarness::wait(rig.vm.saveDraft()));
        QCOMPARE(rig.lastToast(), u"Question is required"_s);
        rig.vm.setQuestion(u"Q"_s);
        QVERIFY(!ServiceHarness::wait(rig.vm.saveDraft()));
        QCOMPARE(rig.lastToast(), u"Answer is required"_s);
        rig.vm.setAnswer(u"A"_s);
        rig.vm.setLink(u"javascript:alert(1)"_s);
        QVERIFY(!ServiceHarness::wait(rig.vm.saveDraft()));
        // None of the three refused attempts reached the service.
        QCOMPARE(rig.org.count("POST", ListPath + u"/create"_s), 0);

        rig.vm.setLink({});
        // The status is 200, yet the body says the save failed. The body decides, and its text is
        // what the user sees.
        rig.org.enqueue("POST", ListPath + u"/create"_s,
            Answer::json(200, QJsonObject { { u"success"_s, false }, { u"errors"_s, u"Duplicate question"_s } }));
        QVERIFY(!ServiceHarness::wait(rig.vm.saveDraft()));
        QCOMPARE(rig.lastToast(), u"Duplicate question"_s);
        QVERIFY(rig.vm.dialogOpen()); // what was typed stays
        QCOMPARE(rig.vm.question(), u"Q"_s);

        // Blanks and capitals are evened out as they are when an entry is read, so this counts as
        // public in the request and in the message.
        rig.vm.setVisibility(u" PUBLIC "_s);
        rig.org.enqueue("POST", ListPath + u"/create"_s, Answer::json(201, QJsonObject { { u"success"_s, true } }));
        rig.org.setDefault("GET", ListPath, page({}, 0, 1));
        // The same dialog is saved again after the failure, with the question and answer typed
        // before still in place.
        QVERIFY(ServiceHarness::wait(rig.vm.saveDraft()));
        QCOMPARE(rig.lastToast(), u"Entry created and published to customer-facing search"_s);
    }
};

QTEST_GUILESS_MAIN(TestKnowledgeBase)
#include "tst_knowledge_base.moc"
