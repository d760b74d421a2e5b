// SPDX-License-Identifier: GPL-3.0-or-later
// Customer organisations against a fake organisation service: the list's
// requests and ERP menu, the page's dialogs, the logo picker, and the create
// and edit forms' save order and bodies.
#include "customers/api/ContactApis.h"
#include "customers/contacts/ContactPageViewModel.h"
#include "customers/contacts/form/ContactFormServices.h"
#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/organizations/OrganizationFormViewModels.h"
#include "customers/organizations/OrganizationListViewModel.h"
#include "customers/picker/ContactPickerModel.h"
#include "core/Clock.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"
#include "support/ServiceHarness.h"
#include "ui/LogoUploader.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {

// Makes a solid picture of the exact size asked for, so the logo tests can check scaling without
// picture files on disk. The buffer writes straight into the returned byte array.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// Joins path and query into one string, so a test compares the whole request at once, including
// the order of its parameters. Percent codes are decoded first, and a request without a query gets
// no trailing question mark.
QString sentPath(const FakeService::Received &r)
{
    const QString q = r.query.toString(QUrl::FullyDecoded);
    return r.path + (q.isEmpty() ? QString() : u'?' + q);
}

// Builds a refusal in the service's own body shape. The message key is left out when no text is
// given, which lets a test tell the client's fallback wording, such as "Failed (422)", from a
// message that the service sent.
Answer failing(int status, const QString &message = {})
{
    QJsonObject body { { u"success"_s, false } };
    if (!message.isEmpty()) body.insert(u"message"_s, message);
    return Answer::json(status, body);
}

/// The client against a fake service that answers what the forms load.
struct OrgRig : ServiceHarness {
    // Adds the organisation before signing in and opens the address afterwards. The id org-1 given
    // here is the organization_id that the expected requests and bodies carry. The address decides
    // what a view model built on this router starts from, such as page and search text.
    explicit OrgRig(const QString &address = u"/acme/organizations"_s)
    {
        addOrganisation(u"acme"_s, u"org-1"_s);
        signIn();
        router.navigate(address);
        // These defaults keep answering however often a path is asked, so a test replaces just the
        // ones it cares about. Empty lists are enough for the forms to finish loading.
        org.setDefault("GET", u"/api/attribute/type"_s, Answer::ok(QJsonArray {}));
        org.setDefault("GET", u"/api/country/address_phone_filter"_s, Answer::ok(QJsonArray {}));
        org.setDefault("GET", u"/api/custom-fields/active"_s, Answer::ok(QJsonArray {}));
        // The create form picks this code up in load(), and the create test expects it again in
        // the posted body.
        org.setDefault("GET", u"/api/contacts/code"_s, Answer::ok(QJsonObject { { u"code"_s, u"CUST-00017"_s } }));
        org.setDefault("GET", u"/api/contacts"_s, Answer::ok(QJsonObject { { u"items"_s, QJsonArray {} } }));
        org.setDefault("GET", u"/api/contacts/filter"_s, Answer::ok(QJsonObject { { u"items"_s, QJsonArray {} } }));
        org.setDefault("GET", u"/api/contacts/search"_s, Answer::ok(QJsonObject { { u"items"_s, QJsonArray {} } }));
    }
    // Members are initialised in the order they are declared, after the base class and before the
    // constructor body runs. The base must therefore have set api by then, and each object has to
    // stand below the ones it is built from.
    ContactApi contacts { *api };
    AssociatedContactApi associations { *api };
    CountryApi countries { *api };
    CurrencyApi currencies { *api };
    AttributeTypeApi attributeTypes { *api };
    CustomFieldApi fields { *api };
    CustomFieldValueApi fieldValues { *api };
    ErpSyncApi erp { *api };
    // Built from the API members above, so it has to stay below them; moved up, it would be handed
    // objects that are not constructed yet.
    ContactFormServices services { *api, router, contacts, countries, currencies, attributeTypes, fields,
        fieldValues };
};

} // namespace

// A slot ending in _data supplies rows to the slot of the same name, which reads them with QFETCH.
// Tests that use the service set its answers first, then run the view model's coroutine or wait
// for its signal, and finally check both the visible state and the log of received requests.
class TestOrganizations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs an address with the full request it must cause. A blank search goes to the
    // filter endpoint and real text goes to the search endpoint.
    void listAsksForCustomerOrganisations_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // The search text is a single encoded space, which counts as no search: q is dropped from
        // the request. The address names no page, so page 1 is asked for.
        QTest::newRow("blank search filters")
            << u"/acme/organizations?q=%20"_s
            << u"/api/contacts/filter?organization_id=org-1&page=1&limit=10&types=1"_s;
        // Page 2 and the text both come from the address, and q follows the fixed parameters.
        QTest::newRow("text searches")
            << u"/acme/organizations?page=2&q=cobalt"_s
            << u"/api/contacts/search?organization_id=org-1&page=2&limit=10&types=1&q=cobalt"_s;
    }
    void listAsksForCustomerOrganisations()
    {
        QFETCH(QString, address);
        OrgRig h(address);
        QVERIFY(h.isReady());
        OrganizationListViewModel list(h.contacts, h.erp, PagedListModel::Options(h.router), nullptr);
        // The spy has to exist before reload(), because a signal sent before it is attached would
        // not be recorded.
        QSignalSpy settled(&list, &PagedListModel::settled);
        list.reload();
        QVERIFY(settled.wait());
        QFETCH(QString, expected);
        QCOMPARE(sentPath(h.org.received().last()), expected);
    }

    // Rows hold raw bodies and a status. A row with an error text expects a failure; the others
    // expect one list entry with the given name and initial.
    void listRowsAndFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("error");
        // The name is only spaces, so it is skipped and company_name wins over display_name. "
        // cobalt Medical " is trimmed to "cobalt Medical", and its initial is shown as a capital
        // C.
        QTest::newRow("list name first")
            << QByteArray(R"({"success":true,"data":{"items":[{"id":"o1","name":"  ","company_name":" cobalt Medical ","display_name":"CM","logo_url":"http:\/\/x\/l.png"}]}})")
            << 200 << u"cobalt Medical"_s << u"C"_s << QString();
        // An entry with no usable name still gets a visible dash, but its initial stays empty.
        QTest::newRow("no name at all")
            << QByteArray(R"({"success":true,"data":{"items":[{"id":"o1"}]}})") << 200 << u"—"_s << QString() << QString();
        // A 404 must not pass for an empty list. With no message in the body, the list falls back
        // to its own wording.
        QTest::newRow("not found is a failure here")
            << QByteArray(R"({"success":false})") << 404 << QString() << QString() << u"Fetch failed"_s;
        QTest::newRow("the service's message")
            << QByteArray(R"({"success":false,"message":"Database down"})") << 500 << QString() << QString()
            << u"Database down"_s;
    }
    void listRowsAndFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        OrgRig h;
        QVERIFY(h.isReady());
        Answer answer;
        answer.status = status;
        answer.body = body;
        // Replaces the rig's empty answer before the list is built. The rig's default address has
        // no search text, so the list asks this filter path.
        h.org.setDefault("GET", u"/api/contacts/filter"_s, answer);
        OrganizationListViewModel list(h.contacts, h.erp, PagedListModel::Options(h.router), nullptr);
        QSignalSpy settled(&list, &PagedListModel::settled);
        list.reload();
        QVERIFY(settled.wait());
        QFETCH(QString, error);
        QCOMPARE(list.error(), error);
        // Failure rows end here, since there is no entry to read. For success rows the comparison
        // above has already shown that the error is empty.
        if (!error.isEmpty()) return;
        QFETCH(QString, name);
        QCOMPARE(list.get(0).value(u"name"_s).toString(), name);
        QFETCH(QString, initial);
        QCOMPARE(list.get(0).value(u"initial"_s).toString(), initial);
        // The body carries no total of its own, so this count has to come from the one item
        // received.
        QCOMPARE(list.totalText(), u"1 total"_s);
    }

    // The menu needs both conditions: the nickname equals "ombrel" in any letter case, and the
    // client is online.
    void erpMenuOnlyForOmbrelWhileOnline_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("shown");
        QTest::newRow("ombrel online") << u"ombrel"_s << true << true;
        QTest::newRow("any case") << u"OmBrel"_s << true << true;
        QTest::newRow("offline") << u"ombrel"_s << false << false;
        QTest::newRow("another organisation") << u"acme"_s << true << false;
        // Guards against a prefix or substring match, since "ombrel2" begins with the accepted
        // nickname.
        QTest::newRow("only the nickname itself") << u"ombrel2"_s << true << false;
    }
    void erpMenuOnlyForOmbrelWhileOnline()
    {
        QFETCH(QString, nickname);
        QFETCH(bool, online);
        QFETCH(bool, shown);
        QCOMPARE(OrganizationListViewModel::erpMenuFor(nickname, online), shown);
    }

    // Starts on page 3 with a search, so the test can see that a sync resets both. The sync is
    // made to fail, which shows that the list is fetched again whatever the outcome.
    void erpSyncWaitsThenListsTheFirstPageAgain()
    {
        OrgRig h(u"/acme/organizations?page=3&q=cobalt"_s);
        QVERIFY(h.isReady());
        h.org.setDefault("POST", u"/api/erp/sync/ob-contacts"_s, failing(500, u"ERP down"_s));
        OrganizationListViewModel list(h.contacts, h.erp, PagedListModel::Options(h.router), nullptr);
        ServiceHarness::wait(list.syncTask(u"ob-contacts"_s));
        const auto log = h.org.received();
        // The sync has to be the request just before the list's. The other order would show
        // contacts from before the sync.
        QCOMPARE(sentPath(log.at(log.size() - 2)), u"/api/erp/sync/ob-contacts?organization_id=org-1"_s);
        // The filter path with page 1, rather than search with page 3, proves that the old page
        // and text were dropped before the reload.
        QCOMPARE(sentPath(log.last()), u"/api/contacts/filter?organization_id=org-1&page=1&limit=10&types=1"_s);
        QCOMPARE(list.query(), QString());
        // The service answered "ERP down", yet the list's own error stays empty because the reload
        // after it succeeded.
        QCOMPARE(list.error(), QString());
    }

    // Walks one organisation page through loading, a new ticket and a new association. In both
    // dialogs the page's own id and the picked contact's id must land in the right fields.
    void pageDialogsSpeakForTheOrganisation()
    {
        OrgRig h(u"/acme/organizations/view?id=org9&tab=tickets"_s);
        QVERIFY(h.isReady());
        h.org.setDefault("GET", u"/api/contacts/overview/org9"_s,
            Answer::ok(QJsonObject { { u"display_name"_s, u"CM"_s }, { u"company_name"_s, u"Cobalt Medical"_s },
                { u"logo_url"_s, u"http://x/logo.png"_s } }));
        h.org.setDefault("GET", u"/api/associated-contacts/contact/org9"_s, Answer::ok(QJsonArray {}));
        h.org.setDefault("POST", u"/api/associated-contacts"_s, Answer::ok(QJsonObject {}));
        ConfirmDialogService confirm;
        QList<QJsonObject> tickets;
        int organisationLoads = 0;
        int limit = 0;
        // Ticket calls go through these two functions instead of the fake service. They capture
        // local counters by reference, so those locals are declared before the page and outlive
        // it.
        ContactPageViewModel::Tickets t;
        t.ofOrganization = [&organisationLoads, &limit](QString, QString, int, int asked) -> QCoro::Task<ApiResponse> {
            ++organisationLoads;
            limit = asked;
            co_return ApiResponse::fromParts(200, R"({"success":true,"data":{"items":[]}})");
        };
        t.createTicket = [&tickets](QString, QJsonObject body) -> QCoro::Task<ApiResponse> {
            tickets.append(body);
            co_return ApiResponse::fromParts(201, R"({"success":true,"data":{"id":"t1"}})");
        };
        ContactPageViewModel page(h.contacts, h.associations, t, h.router, confirm, nullptr,
            ContactPageViewModel::Kind::Organization, u"org-1"_s);
        page.start();
        QCOMPARE(page.tab(), u"overview"_s); // never from the address
        // start() returns before its answers are in, so the test polls until the name arrives. The
        // name is company_name, although the answer also holds the display_name "CM".
        QVERIFY(QTest::qWaitFor([&] { return page.name() == u"Cobalt Medical"_s; }));
        QCOMPARE(page.logoUrl(), u"http://x/logo.png"_s);
        // Recorded by the ofOrganization function above: the page asks for up to 50 tickets in one
        // go.
        QCOMPARE(limit, 50);
        QCOMPARE(page.backHref(), u"/acme/organizations"_s);
        // Both pickers look for contacts of type 0, unlike the organisation list, which asks with
        // types=1.
        QCOMPARE(page.organizationPicker()->type(), 0);
        QCOMPARE(page.associationPicker()->type(), 0);
        page.setTab(u"tickets"_s);
        QCOMPARE(h.router.location(), u"/acme/organizations/view?id=org9&tab=tickets"_s);

        page.openNewTicket();
        page.setTicketNumber(u"TKT-9"_s);
        page.setTicketTitle(u"Printer"_s);
        page.organizationPicker()->select(u"p4"_s, u"CONT-4 - Ann"_s);
        // Taken after the page's first load, so the later comparison counts only the reload caused
        // by saving.
        const int loadsBefore = organisationLoads;
        QVERIFY(ServiceHarness::wait(page.saveTicketAsync()));
        QCOMPARE(tickets.size(), 1);
        // The page's organisation is the customer and the picked entry is the contact.
        QCOMPARE(tickets.first().value(u"customer_id"_s).toString(), u"org9"_s);
        QCOMPARE(tickets.first().value(u"contact_id"_s).toString(), u"p4"_s);
        QCOMPARE(tickets.first().value(u"ticket_number"_s).toString(), u"TKT-9"_s);
        // The test sets no priority, so this is the value a fresh dialog sends.
        QCOMPARE(tickets.first().value(u"priority"_s).toInt(), 0);
        QVERIFY(!page.ticketDialogOpen());
        QCOMPARE(page.ticketNumber(), QString()); // cleared for the next one
        QCOMPARE(organisationLoads, loadsBefore + 1);

        page.openAddAssociation();
        page.associationPicker()->select(u"p4"_s, u"CONT-4 - Ann"_s);
        page.setRelationship(u"Buyer"_s);
        QVERIFY(ServiceHarness::wait(page.saveAssociationAsync()));
        // Comparing the whole object also rules out extra keys. contact_id is the page's
        // organisation and associated_id the picked contact; swapping them would turn the
        // association round.
        const QJsonObject sent = h.org.received("POST", u"/api/associated-contacts"_s).last().json().toObject();
        QCOMPARE(sent, (QJsonObject { { u"contact_id"_s, u"org9"_s }, { u"associated_id"_s, u"p4"_s },
                           { u"related_name"_s, u"Buyer"_s }, { u"organization_id"_s, u"org-1"_s } }));
    }

    // The first row has no upload action, so the picture waits for the form. The other two upload
    // at once, and neither leaves a picture pending: success takes the new address, refusal keeps
    // the old one and shows the reason.
    void logoUploaderPicksAndRemoves_data()
    {
        QTest::addColumn<bool>("withUpload");
        QTest::addColumn<bool>("uploadFails");
        QTest::addColumn<QString>("logoAfterPick");
        QTest::addColumn<bool>("pendingAfterPick");
        QTest::addColumn<QString>("errorAfterPick");
        QTest::newRow("kept until the form saves") << false << false << u"http://x/old.png"_s << true << QString();
        QTest::newRow("uploaded at once") << true << false << u"http://x/new.jpg"_s << false << QString();
        QTest::newRow("upload refused") << true << true << u"http://x/old.png"_s << false << u"Too big"_s;
    }
    void logoUploaderPicksAndRemoves()
    {
        QFETCH(bool, withUpload);
        QFETCH(bool, uploadFails);
        LogoUploader logo;
        logo.setLogoUrl(u"http://x/old.png"_s);
        QSize uploaded;
        // Whether an upload action is set is what switches the uploader between sending at once
        // and keeping the file. The action notes the size it was given, so the shrinking can be
        // checked in both modes.
        if (withUpload)
            logo.setUploadAction([&uploaded, uploadFails](ImageFile file) -> QCoro::Task<LogoActionResult> {
                uploaded = QImage::fromData(file.data).size();
                co_return uploadFails ? LogoActionResult::failed(u"Too big"_s)
                                      : LogoActionResult::done(u"http://x/new.jpg"_s);
            });
        ServiceHarness::wait(logo.pick(ImageFile(png(1024, 256), u"wide.png"_s, u"image/png"_s)));
        QFETCH(QString, logoAfterPick);
        QCOMPARE(logo.logoUrl(), logoAfterPick);
        QFETCH(bool, pendingAfterPick);
        QCOMPARE(logo.hasPending(), pendingAfterPick);
        QFETCH(QString, errorAfterPick);
        QCOMPARE(logo.error(), errorAfterPick);
        QVERIFY(!logo.busy());
        // What goes up is the shrunk picture.
        const QSize shrunk = withUpload ? uploaded : QImage::fromData(logo.pendingFile()->data).size();
        // The 1024 by 256 picture is halved to 512 by 128, so its 4:1 shape is kept.
        QCOMPARE(shrunk, QSize(512, 128));
        QCOMPARE(logo.buttonText(), u"Change"_s);

        // "Remove" drops a pending picture and the saved logo with it.
        int removed = 0;
        // Fails without a message, so the uploader has to supply its own wording.
        logo.setRemoveAction([&removed]() -> QCoro::Task<LogoActionResult> {
            ++removed;
            co_return LogoActionResult::failed(QString());
        });
        ServiceHarness::wait(logo.removeTask());
        QVERIFY(!logo.hasPending());
        // One call in every row: a saved logo address is present each time, with or without a
        // pending picture.
        QCOMPARE(removed, 1);
        QCOMPARE(logo.error(), u"The logo could not be removed."_s);
        QVERIFY(!logo.logoUrl().isEmpty()); // kept while the service still has it
    }

    // No logo address is set here, so there is nothing on the service to delete. Removing just
    // forgets the picked file, and the button goes back from offering a change to offering an
    // upload.
    void removingOnlyAPendingPictureSendsNothing()
    {
        LogoUploader logo;
        int removed = 0;
        logo.setRemoveAction([&removed]() -> QCoro::Task<LogoActionResult> {
            ++removed;
            co_return LogoActionResult::done();
        });
        ServiceHarness::wait(logo.pick(ImageFile(png(64, 64), u"small.png"_s, u"image/png"_s)));
        QVERIFY(logo.hasPending());
        ServiceHarness::wait(logo.removeTask());
        QVERIFY(!logo.hasPending());
        QCOMPARE(removed, 0);
        QCOMPARE(logo.buttonText(), u"Upload"_s);
    }

    // Saving takes two requests: create the contact, then send the logo to the id that came back.
    // The first logo request fails, and the second save must repeat that step alone.
    void createSavesInOrderAndRetriesOnlyWhatFailed()
    {
        OrgRig h(u"/acme/organizations/new"_s);
        QVERIFY(h.isReady());
        h.org.setDefault("POST", u"/api/contacts"_s,
            Answer::json(201, QJsonObject { { u"success"_s, true }, { u"data"_s, QJsonObject { { u"id"_s, u"new1"_s } } } }));
        // A queued answer is used up before the default, so the first logo request gets 413 and
        // the next one succeeds.
        h.org.enqueue("POST", u"/api/contacts/new1/logo"_s, failing(413));
        h.org.setDefault("POST", u"/api/contacts/new1/logo"_s,
            Answer::ok(QJsonObject { { u"logo_url"_s, u"http://x/new1.jpg"_s } }));
        OrganizationCreateViewModel form(h.services, u"acme"_s);
        ToastService toasts(Clock::system());
        form.setToasts(&toasts);
        // Has to finish before saving, because the code in the posted body comes from this load.
        ServiceHarness::wait(form.load());
        QCOMPARE(form.code(), u"CUST-00017"_s);
        form.setCompanyName(u"Cobalt Medical"_s);
        ServiceHarness::wait(form.logo()->pick(ImageFile(png(800, 800), u"cobalt.png"_s, u"image/png"_s)));
        // Unlike a saved contact, a new one has no id to upload to yet, so the form keeps the
        // picture until the save.
        QVERIFY(form.logo()->hasPending());

        ServiceHarness::wait(form.saveFlow());
        // The refusal carried no message, so the status stands in for it. The form stays open,
        // because leaving would lose the pending logo.
        QCOMPARE(form.error(), u"Organization created, but the logo was not saved: 413"_s);
        QCOMPARE(h.router.path(), u"/acme/organizations/new"_s);
        const QJsonObject body = h.org.received("POST", u"/api/contacts"_s).first().json().toObject();
        QCOMPARE(body.value(u"code"_s).toString(), u"CUST-00017"_s);
        QCOMPARE(body.value(u"company_name"_s).toString(), u"Cobalt Medical"_s);
        QCOMPARE(body.value(u"organization_id"_s).toString(), u"org-1"_s);
        QCOMPARE(body.value(u"type"_s).toInt(), 1);
        QCOMPARE(body.value(u"emails"_s).toArray(), QJsonArray()); // the blank row is left out
        QCOMPARE(body.value(u"phone_numbers"_s).toArray().size(), 1); // every phone row
        QVERIFY(body.value(u"addresses"_s).toArray().first().toObject().value(u"is_primary"_s).toBool());
        const auto logo = h.org.received("POST", u"/api/contacts/new1/logo"_s).first();
        // The upload uses a fixed file name and not the picked one, which was cobalt.png.
        QVERIFY(logo.body.contains("filename=\"logo.jpg\""));

        // The form still knows the id new1 from the first save, so it goes straight to the logo.
        ServiceHarness::wait(form.saveFlow());
        QCOMPARE(h.org.count("POST", u"/api/contacts"_s), 1); // not created twice
        QCOMPARE(h.org.count("POST", u"/api/contacts/new1/logo"_s), 2);
        QCOMPARE(form.success(), u"Organization created"_s);
        QCOMPARE(h.router.path(), u"/acme/organizations"_s);
        // The form is gone at once: the outcome shows as a toast.
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.toasts().first().title, u"Organization created"_s);
    }

    // Saves without load() and without a logo. The refusal has no message, so the text is built
    // from the status, and no logo request may follow a contact that was not created.
    void createRefusedShowsTheReason()
    {
        OrgRig h(u"/acme/organizations/new"_s);
        QVERIFY(h.isReady());
        h.org.setDefault("POST", u"/api/contacts"_s, failing(422));
        OrganizationCreateViewModel form(h.services, u"acme"_s);
        ServiceHarness::wait(form.saveFlow());
        QCOMPARE(form.error(), u"Failed (422)"_s);
        QCOMPARE(h.org.count("POST", u"/api/contacts/new1/logo"_s), 0);
    }

    // The loaded record has an email and two phones with the first one primary. The test then
    // fails a logo removal, moves the primary mark and saves, and the failed removal must not
    // block the save.
    void editSendsTheChosenPrimaryAndNoEmails()
    {
        OrgRig h(u"/acme/organizations/o7"_s);
        QVERIFY(h.isReady());
        h.org.setDefault("GET", u"/api/contacts/o7"_s,
            Answer::ok(QJsonObject { { u"id"_s, u"o7"_s }, { u"type"_s, 1 }, { u"code"_s, u"CUST-7"_s },
                { u"company_name"_s, u"Cobalt"_s }, { u"logo_url"_s, u"http://x/o7.png"_s },
                { u"emails"_s, QJsonArray { QJsonObject { { u"email"_s, u"a@b.example"_s } } } },
                { u"phone_numbers"_s,
                    QJsonArray { QJsonObject { { u"number"_s, u"+49 1"_s }, { u"is_primary"_s, true } },
                        QJsonObject { { u"number"_s, u"+49 2"_s }, { u"is_primary"_s, false } } } } }));
        h.org.setDefault("PUT", u"/api/contacts/o7"_s, Answer::ok(QJsonObject {}));
        // On the edit form, removing the logo sends its request at once instead of waiting for the
        // save.
        h.org.setDefault("DELETE", u"/api/contacts/o7/logo"_s, failing(500));
        OrganizationEditViewModel form(h.services, u"acme"_s, u"o7"_s);
        ServiceHarness::wait(form.load());
        QVERIFY(form.loaded());
        QCOMPARE(form.logo()->logoUrl(), u"http://x/o7.png"_s);
        ServiceHarness::wait(form.logo()->removeTask());
        QCOMPARE(form.logo()->error(), u"Remove failed (500)"_s);

        // Index 1 is the second phone, as rows count from zero. Marking it must also clear the
        // first, so the body goes from true, false to false, true.
        form.details()->setPrimary(ContactDetails::Phone, 1);
        ServiceHarness::wait(form.saveFlow());
        const QJsonObject body = h.org.received("PUT", u"/api/contacts/o7"_s).first().json().toObject();
        // The key is absent altogether, although the record came with an email. The create form
        // differs: it sends an empty list.
        QVERIFY(!body.contains(u"emails"_s));
        const QJsonArray phones = body.value(u"phone_numbers"_s).toArray();
        QCOMPARE(phones.size(), 2);
        QCOMPARE(phones.at(0).toObject().value(u"is_primary"_s).toBool(), false);
        QCOMPARE(phones.at(1).toObject().value(u"is_primary"_s).toBool(), true);
        // An untouched field is still sent with its loaded value.
        QCOMPARE(body.value(u"company_name"_s).toString(), u"Cobalt"_s);
        QCOMPARE(form.success(), u"Organization updated"_s);
        QCOMPARE(h.router.path(), u"/acme/organizations"_s);
    }

    // After a failed load the form holds no real data, and saving it would overwrite the record
    // with blanks.
    void editOfARecordThatDidNotLoadCannotSave()
    {
        OrgRig h(u"/acme/organizations/o8"_s);
        QVERIFY(h.isReady());
        h.org.setDefault("GET", u"/api/contacts/o8"_s, failing(404));
        OrganizationEditViewModel form(h.services, u"acme"_s, u"o8"_s);
        ServiceHarness::wait(form.load());
        QCOMPARE(form.error(), u"Failed to load contact"_s);
        QVERIFY(!form.canSave());
        // Called although canSave() is false, so this checks that save() itself refuses and does
        // not rely on a disabled button.
        form.save();
        QCOMPARE(h.org.count("PUT", u"/api/contacts/o8"_s), 0);
    }
};

// Runs the tests under QCoreApplication, which supplies the event loop that the waits need without
// requiring a display.
QTEST_GUILESS_MAIN(TestOrganizations)
#include "tst_customers_organizations.moc"
