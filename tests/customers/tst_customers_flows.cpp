// SPDX-License-Identifier: GPL-3.0-or-later
// The save paths of custom fields and attributes against an in-process
// organisation service: saving a new record's values, the definition editor
// and the attribute screen, with their failures.
#include "core/Clock.h"
#include "customers/CustomerServices.h"
#include "customers/customfields/input/CustomFieldFormModel.h"
#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/customfields/api/SaveCustomFieldValues.h"
#include "customers/customfields/attributes/AttributeListViewModel.h"
#include "customers/customfields/editor/CustomFieldEditorViewModel.h"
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

// One signed-in organisation with the services that the view models need. Each test builds its own
// Rig, so queued answers, recorded requests and toasts do not carry over. The base class is
// constructed first, which is why the members can use api in their initialisers.
struct Rig : ServiceHarness {
    Rig()
    {
        addOrganisation(u"acme"_s, u"org-1"_s);
        signIn();
        // Every confirmation is answered yes.
        QObject::connect(&confirm, &ConfirmDialogService::changed, &confirm, [this] {
            // changed can also fire when nothing is open, hence the test. The accept is posted
            // with a zero timer so that it runs from the event loop, after the code that opened
            // the dialog has returned from its call, and not from inside the signal.
            if (confirm.isOpen())
                QTimer::singleShot(0, &confirm, &ConfirmDialogService::accept);
        });
    }
    // Each toast becomes "kind: title", for example "error: Name taken", so a test checks the
    // severity together with the text.
    QStringList toastTitles() const
    {
        QStringList out;
        for (const auto &t : toasts.toasts()) out.append(t.kind + u": "_s + t.title);
        return out;
    }
    // Must stay above toasts: members are built in the order they are declared, and toasts is
    // constructed from the clock.
    ManualClock clock;
    ToastService toasts { clock };
    ConfirmDialogService confirm;
    CustomFieldApi fields { *api };
    CustomFieldValueApi values { *api };
    AttributeApi attributes { *api };
};

// Sends exactly this status and these bytes, which allows answers that contradict themselves, such
// as 200 with success false, or that are not JSON at all.
Answer raw(int status, const QByteArray &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    return a;
}

// The name is the label in lower case, so "Tier" is stored as "tier". The options go in as given,
// so a test can include inactive ones or values that do not match their labels.
QJsonObject definition(const QString &id, const QString &label, const QString &type,
    const QJsonArray &options = {}, int status = 1)
{
    return { { u"id"_s, id }, { u"name"_s, label.toLower() }, { u"label"_s, label },
        { u"field_type"_s, type }, { u"options"_s, options }, { u"entry_status"_s, status } };
}

// Number 11 gives id "a11" and name "Attr 11", so a test can tell from an id which row was used.
// Type, entry type and status are sent as names, which makes the editor map them back to numbers
// before it saves.
QJsonObject attribute(int i, const QString &type = u"Tag"_s)
{
    return { { u"id"_s, u"a%1"_s.arg(i) }, { u"name"_s, u"Attr %1"_s.arg(i) },
        { u"attribute_type"_s, type }, { u"entry_type"_s, u"Custom"_s },
        { u"entry_status"_s, u"Active"_s }, { u"created_at"_s, u"2026-01-02T03:04:05Z"_s } };
}

// total and pages are passed in and not counted from ids, because a page holds just part of the
// list: page 2 of eleven rows has one item and a total of 11.
QJsonObject attributePage(const QList<int> &ids, int total, int pages)
{
    QJsonArray items;
    for (int i : ids) items.append(attribute(i));
    return { { u"success"_s, true },
        { u"data"_s,
            QJsonObject { { u"items"_s, items },
                { u"pagination"_s,
                    QJsonObject { { u"total"_s, total }, { u"totalPages"_s, pages } } } } } };
}

} // namespace

// Each test sets or queues the answers first, then runs the call through ServiceHarness::wait and
// looks at the result, the toasts and the requests received. Steps within a test build on each
// other, since the view model keeps its state between them.
class TestCustomerFlows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- saving a new record's values ---------------------------------------

    void saveValues_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("error");
        // The text starts with the noun that the caller passes, here "Contact", and tells the user
        // that the record itself was created.
        const QString prefix = u"Contact created, but the custom fields were not saved: "_s;
        QTest::newRow("2xx") << 200 << QByteArray(R"({"success":true})") << true << QString();
        // An empty body counts as saved: a 2xx fails when it says success is false, not when it
        // says nothing.
        QTest::newRow("2xx without an envelope") << 204 << QByteArray() << true << QString();
        QTest::newRow("2xx whose success is false")
            << 200 << QByteArray(R"({"success":false,"message":"Locked"})") << false
            << prefix + u"Locked"_s;
        QTest::newRow("refused with a message")
            << 422 << QByteArray(R"({"success":false,"message":"Must be a number"})") << false
            << prefix + u"Must be a number"_s;
        // A message that is not a string cannot be shown, so the status code takes its place.
        QTest::newRow("message not a string")
            << 500 << QByteArray(R"({"message":{"x":1}})") << false << prefix + u"500"_s;
        // A body that cannot be parsed falls back to the status code as well.
        QTest::newRow("not JSON") << 502 << QByteArray("<html>") << false << prefix + u"502"_s;
    }

    void saveValues()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, saved);
        QFETCH(QString, error);
        Rig rig;
        QVERIFY(rig.isReady());
        const QString path = u"/api/custom-field-values/contact/c-1"_s;
        // The default answer holds for every PUT to this path, so a repeated request would be
        // answered too and would show up in the count below.
        rig.org.setDefault("PUT", path, raw(status, body));
        // The save function does the filtering and the error text; the request itself is the
        // callable passed in, which binds organisation, entity type and record id. The lambda
        // captures by reference, which works because wait returns before the locals go out of
        // scope.
        const CustomFieldSaveResult result = ServiceHarness::wait(saveCustomFieldValues(
            [&](QList<CustomFieldValueEntry> e) {
                return rig.values.update(u"acme"_s, u"contact"_s, u"c-1"_s, e);
            },
            { { u"d1"_s, u"  "_s }, { u"d2"_s, u"Gold"_s }, { u"d3"_s, QString() },
                { u"d4"_s, u"a,b"_s } },
            u"Contact"_s));
        QCOMPARE(result.saved, saved);
        QCOMPARE(result.error, error);
        const auto sent = rig.org.received("PUT", path);
        // A single request carries all values. The check also keeps first() below from running on
        // an empty list.
        QCOMPARE(sent.size(), 1);
        // Blank values are left out; the rest go as text.
        QCOMPARE(sent.first().json().toArray(),
            QJsonArray({ QJsonObject { { u"field_definition_id"_s, u"d2"_s }, { u"value"_s, u"Gold"_s } },
                QJsonObject { { u"field_definition_id"_s, u"d4"_s }, { u"value"_s, u"a,b"_s } } }));
    }

    void saveValuesWithNothingToSendOrNoAnswer()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        int calls = 0;
        // Counts the calls, so the test can tell "never asked to send" from "sent and answered".
        auto save = [&](QList<CustomFieldValueEntry> e) {
            ++calls;
            return rig.values.update(u"acme"_s, u"contact"_s, u"c-1"_s, e);
        };
        CustomFieldSaveResult r = ServiceHarness::wait(saveCustomFieldValues(
            save, { { u"d1"_s, u" \t"_s }, { u"d2"_s, QString() } }, u"Contact"_s));
        // Nothing to send counts as saved, so a new record without custom values shows no error.
        QVERIFY(r.saved);
        QCOMPARE(calls, 0);
        // Without a method and path, received() is not narrowed to one address, so this covers
        // requests to other paths as well.
        QCOMPARE(rig.org.received().size(), 0);

        // Unknown organisation: the request fails before sending, with its own text.
        r = ServiceHarness::wait(saveCustomFieldValues(
            [&](QList<CustomFieldValueEntry> e) {
                // "nowhere" is not the organisation that Rig added, so it cannot be resolved.
                return rig.values.update(u"nowhere"_s, u"contact"_s, u"c-1"_s, e);
            },
            { { u"d1"_s, u"x"_s } }, u"Organization"_s));
        QVERIFY(!r.saved);
        // The failure has no HTTP status, so the request's own text follows the prefix, which now
        // starts with "Organization".
        QCOMPARE(r.error,
            u"Organization created, but the custom fields were not saved: Organization not found"_s);
    }

    void formsFillFromDefaultsOrStoredValues()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        CustomerServices customers(*rig.api, rig.router, rig.toasts, rig.confirm);
        QJsonObject tier = definition(u"f1"_s, u"Tier"_s, u"select"_s,
            { QJsonObject { { u"label"_s, u"Gold"_s }, { u"value"_s, u"gold"_s } } });
        // Both definitions have a default, so an empty f1 on the edit form further down cannot be
        // explained by a missing default.
        tier.insert(u"default_value"_s, u"gold"_s);
        QJsonObject notes = definition(u"f2"_s, u"Notes"_s, u"text"_s);
        notes.insert(u"default_value"_s, u"none yet"_s);
        rig.org.setDefault("GET", u"/api/custom-fields/active"_s, Answer::ok(QJsonArray { tier, notes }));
        // A value is stored for f2 and none for f1. The entry names its field with field_id, not
        // the field_definition_id used when saving.
        rig.org.setDefault("GET", u"/api/custom-field-values/contact/c-9"_s,
            Answer::ok(QJsonArray { QJsonObject { { u"field_id"_s, u"f2"_s }, { u"value"_s, u"stored"_s } } }));

        CustomFieldFormModel create;
        // An empty record id means a new record: the fields start from their defaults.
        QVERIFY(ServiceHarness::wait(
            customers.loadCustomFieldForm(&create, u"acme"_s, u"contact"_s, QString())));
        QCOMPARE(create.rowCount(), 2);
        QCOMPARE(create.valueOf(u"f1"_s), u"gold"_s);
        QCOMPARE(create.valueOf(u"f2"_s), u"none yet"_s);
        QCOMPARE(rig.org.received("GET", u"/api/custom-fields/active"_s).last().query.queryItemValue(
                     u"entity_type"_s),
            u"contact"_s);
        // A new record has no stored values, so none are asked for.
        QCOMPARE(rig.org.count("GET", u"/api/custom-field-values/contact/c-9"_s), 0);

        CustomFieldFormModel edit;
        // With a record id the stored values are loaded, and the defaults stay out. Otherwise
        // opening and saving an old record would write values that nobody chose.
        QVERIFY(ServiceHarness::wait(
            customers.loadCustomFieldForm(&edit, u"acme"_s, u"contact"_s, u"c-9"_s)));
        QCOMPARE(edit.valueOf(u"f1"_s), QString()); // no default on an edit form
        QCOMPARE(edit.valueOf(u"f2"_s), u"stored"_s);
    }

    // --- the definition editor -----------------------------------------------

    void editorSavesAndChecksEveryAnswer()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        const QString list = u"/api/custom-fields"_s;
        // The label "Gold Plus" would derive gold_plus, not the stored "gold", and the option is
        // inactive. If saving derived the value again or reset the state, the checks on
        // sentOptions[0] would fail.
        const QJsonArray stored { QJsonObject { { u"label"_s, u"Gold Plus"_s },
            { u"value"_s, u"gold"_s }, { u"color"_s, u"#ffd700"_s }, { u"is_active"_s, false } } };
        rig.org.setDefault("GET", list,
            Answer::ok(QJsonArray { definition(u"f1"_s, u"Tier"_s, u"select"_s, stored, 1),
                definition(u"f2"_s, u"Notes"_s, u"text"_s, {}, 0) }));
        // The entity type decides both the query of the list request and the wording of the
        // subtitle.
        CustomFieldEditorViewModel vm(
            rig.fields, rig.toasts, rig.confirm, u"acme"_s, u"ticket"_s);
        ServiceHarness::wait(vm.load());
        QCOMPARE(vm.fields().size(), 2);
        QCOMPARE(vm.subtitle(), u"Manage custom fields for tickets"_s);
        QCOMPARE(rig.org.received("GET", list).first().query.queryItemValue(u"entity_type"_s),
            u"ticket"_s);

        // Editing keeps the stored option's value and state; a new one gets a derived value.
        vm.openEdit(0);
        // Derives new_tier, the same value as "new tier" below, so the second add is refused
        // although the typed texts differ.
        vm.setOptionLabel(u"New   Tier"_s);
        vm.addOption();
        vm.setOptionLabel(u"new tier"_s); // the same value again
        vm.addOption();
        QCOMPARE(vm.dialogError(), u"An option with this label already exists."_s);
        vm.setOptionLabel(u"A, B"_s);
        vm.addOption();
        QCOMPARE(vm.dialogError(), u"An option label cannot contain a comma."_s);
        // The stored option and "New   Tier"; neither refused label was added.
        QCOMPARE(vm.options().size(), 2);

        // A 2xx that says it failed: the toast shows the message, the dialog stays.
        rig.org.enqueue("PUT", u"/api/custom-fields/f1"_s,
            raw(200, R"({"success":false,"message":"Name taken"})"));
        // A 200 is not enough: the flow reads success from the body. Keeping the dialog open
        // preserves the user's edits for the second attempt below.
        QVERIFY(!ServiceHarness::wait(vm.saveFlow()));
        QVERIFY(vm.dialogOpen());
        QVERIFY(rig.toastTitles().contains(u"error: Name taken"_s));

        rig.org.enqueue("PUT", u"/api/custom-fields/f1"_s, Answer::ok(QJsonObject()));
        QVERIFY(ServiceHarness::wait(vm.saveFlow()));
        QVERIFY(!vm.dialogOpen());
        // last() picks the accepted request, because the refused attempt sent a PUT to the same
        // path before it.
        const QJsonArray sentOptions = rig.org.received("PUT", u"/api/custom-fields/f1"_s)
                                           .last()
                                           .json()[u"options"_s]
                                           .toArray();
        QCOMPARE(sentOptions.size(), 2);
        // The stored option keeps value and state, so records that already hold "gold" still match
        // it.
        QCOMPARE(sentOptions[0][u"value"_s].toString(), u"gold"_s);
        QCOMPARE(sentOptions[0][u"is_active"_s].toBool(), false);
        QCOMPARE(sentOptions[1][u"value"_s].toString(), u"new_tier"_s);
        QCOMPARE(sentOptions[1][u"is_active"_s].toBool(), true);

        // Create refused with no message: the fallback text.
        vm.openCreate();
        vm.setName(u"order"_s);
        vm.setLabel(u"Order"_s);
        // The answer has no body and so no message to show.
        rig.org.enqueue("POST", list, Answer::empty(500));
        QVERIFY(!ServiceHarness::wait(vm.saveFlow()));
        QVERIFY(vm.dialogOpen());
        QVERIFY(rig.toastTitles().contains(u"error: Failed to save field."_s));

        // Toggle refused: a toast, and the list is read again.
        const int reads = rig.org.count("GET", list);
        rig.org.enqueue("PUT", u"/api/custom-fields/f2/toggle-active"_s,
            raw(403, R"({"success":false,"message":"Forbidden"})"));
        // Index 1 is f2. The list is read again after the refusal so that the screen shows the
        // state held by the service.
        QVERIFY(!ServiceHarness::wait(vm.toggleFlow(1)));
        QVERIFY(rig.toastTitles().contains(u"error: Forbidden"_s));
        QCOMPARE(rig.org.count("GET", list), reads + 1);

        // Delete: confirmed, then checked.
        rig.org.enqueue("DELETE", u"/api/custom-fields/f2"_s,
            raw(200, R"({"success":false,"message":"In use"})"));
        // The flow asks for confirmation first, and Rig accepts it. A refusal in the body of a 200
        // counts as a failure here too.
        QVERIFY(!ServiceHarness::wait(vm.removeFlow(1)));
        QVERIFY(rig.toastTitles().contains(u"error: In use"_s));
        rig.org.enqueue("DELETE", u"/api/custom-fields/f2"_s, Answer::ok());
        QVERIFY(ServiceHarness::wait(vm.removeFlow(1)));
    }

    // --- the attribute screen --------------------------------------------------

    void attributeListAsksForTheChosenTypes()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        const QString list = u"/api/attribute/list"_s;
        rig.org.setDefault("GET", list, Answer::json(200, attributePage({ 1, 2 }, 2, 1)));
        AttributeListViewModel vm(rig.attributes, rig.toasts, rig.confirm, u"acme"_s);
        ServiceHarness::wait(vm.load());
        const QUrlQuery all = rig.org.received("GET", list).last().query;
        // Without a filter, all six types are sent, as one repeated query item each and not as a
        // joined list.
        QCOMPARE(all.allQueryItemValues(u"types"_s),
            QStringList({ u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s }));
        QCOMPARE(all.queryItemValue(u"limit"_s), u"10"_s);
        QCOMPARE(vm.totalText(), u"Total: 2"_s);

        vm.setTypeFilter(AttributeType::Unit);
        // setTypeFilter starts the reload itself and gives the test nothing to wait on, so the
        // event loop is run until the second request arrives.
        QTRY_COMPARE(rig.org.count("GET", list), 2);
        QCOMPARE(rig.org.received("GET", list).last().query.allQueryItemValues(u"types"_s),
            QStringList { u"4"_s });

        // Local search looks at name, description and the three names.
        vm.setSearch(u"ATTR 2"_s);
        // The search works on the rows already loaded and ignores case: "ATTR 2" finds "Attr 2".
        QCOMPARE(vm.rows().size(), 1);
        vm.setSearch(u"custom"_s);
        // "custom" is in neither name; both rows match through their entry type.
        QCOMPARE(vm.rows().size(), 2);

        // Create starts from the filter's type; a blank name is refused locally.
        vm.openCreate();
        QCOMPARE(vm.attributeType(), int(AttributeType::Unit));
        QCOMPARE(vm.dialogTitle(), u"Create Attribute"_s);
        vm.setName(u"   "_s);
        // The name is blank once trimmed, so the flow stops with a warning before a request is
        // made.
        QVERIFY(!ServiceHarness::wait(vm.saveFlow()));
        QVERIFY(rig.toastTitles().contains(u"warning: Name is required"_s));
        QCOMPARE(rig.org.count("POST", u"/api/attribute"_s), 0);

        // The spaces around the name must be gone in the body that is sent, which is compared
        // further down.
        vm.setName(u" Hour "_s);
        rig.org.enqueue("POST", u"/api/attribute"_s,
            raw(201, R"({"success":false,"message":"Duplicate"})"));
        // Even a 201 is refused when its body says success is false, and the dialog stays open
        // with its input, so the next attempt needs no new entry.
        QVERIFY(!ServiceHarness::wait(vm.saveFlow()));
        QVERIFY(vm.dialogOpen());
        QVERIFY(rig.toastTitles().contains(u"error: Duplicate"_s));
        rig.org.enqueue("POST", u"/api/attribute"_s, Answer::ok());
        QVERIFY(ServiceHarness::wait(vm.saveFlow()));
        // The body carries numbers, not names: 4 for Unit, 1 for Custom, 0 for Active. A
        // description left blank is sent as an empty string.
        QCOMPARE(rig.org.received("POST", u"/api/attribute"_s).last().json().toObject(),
            QJsonObject({ { u"name"_s, u"Hour"_s }, { u"description"_s, QString() },
                { u"attribute_type"_s, 4 }, { u"entry_type"_s, 1 }, { u"entry_status"_s, 0 } }));

        // Edit maps the names back to numbers and sends the record's id and type.
        vm.setSearch(QString());
        // The argument is a row index, so the search is cleared first; row 1 is then the second
        // item of the list, a2.
        vm.openEdit(1);
        QCOMPARE(vm.dialogTitle(), u"Edit Attribute"_s);
        // The type comes from the record, not from the Unit filter, which is still set.
        QCOMPARE(vm.attributeType(), int(AttributeType::Tag));
        rig.org.enqueue("PUT", u"/api/attribute"_s, Answer::ok());
        QVERIFY(ServiceHarness::wait(vm.saveFlow()));
        // For an update, the id and the type of the record travel in the query string; 3 is Tag.
        const auto put = rig.org.received("PUT", u"/api/attribute"_s).last().query;
        QCOMPARE(put.queryItemValue(u"id"_s), u"a2"_s);
        QCOMPARE(put.queryItemValue(u"attribute_type"_s), u"3"_s);
    }

    void attributeLoadFailures()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        const QString list = u"/api/attribute/list"_s;
        AttributeListViewModel vm(rig.attributes, rig.toasts, rig.confirm, u"acme"_s);
        // A 404 on the list is read as "no attributes": the rows are empty and its message is not
        // shown as an error.
        rig.org.enqueue("GET", list, Answer::json(404, QJsonObject { { u"message"_s, u"none"_s } }));
        ServiceHarness::wait(vm.load());
        QCOMPARE(vm.error(), QString());
        QCOMPARE(vm.rows().size(), 0);
        // With no body to take a message from, the view model uses its own text.
        rig.org.enqueue("GET", list, Answer::empty(500));
        ServiceHarness::wait(vm.load());
        QCOMPARE(vm.error(), u"Failed to fetch attributes"_s);
        // A message from the service wins over that text. The same view model is used throughout,
        // so each load must replace the error of the one before.
        rig.org.enqueue("GET", list, Answer::json(403, QJsonObject { { u"message"_s, u"No access"_s } }));
        ServiceHarness::wait(vm.load());
        QCOMPARE(vm.error(), u"No access"_s);
    }

    void deletingTheLastRowOfTheLastPageStepsBack()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        const QString list = u"/api/attribute/list"_s;
        // Eleven rows on two pages; the delete takes the one on page 2.
        auto deleted = std::make_shared<bool>(false);
        // Both handlers capture the shared pointer by value, so they look at one flag that lives
        // as long as either of them. The answer depends on the page asked for: before the delete
        // there are 11 rows on 2 pages, afterwards 10 on 1, and page 2 is then empty.
        rig.org.setHandler("GET", list, [deleted](const FakeService::Received &r) {
            const int page = r.query.queryItemValue(u"page"_s).toInt();
            if (page == 1)
                return Answer::json(200,
                    attributePage({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, *deleted ? 10 : 11, *deleted ? 1 : 2));
            return Answer::json(200, *deleted ? attributePage({}, 10, 1) : attributePage({ 11 }, 11, 2));
        });
        // Sets the flag before answering, so any list request made after the delete sees the
        // shorter list.
        rig.org.setHandler("DELETE", u"/api/attribute"_s, [deleted](const FakeService::Received &) {
            *deleted = true;
            return Answer::ok();
        });
        AttributeListViewModel vm(rig.attributes, rig.toasts, rig.confirm, u"acme"_s);
        ServiceHarness::wait(vm.load());
        vm.next();
        // next() is not awaited, so the event loop is run until the load has ended.
        QTRY_VERIFY(!vm.loading());
        QCOMPARE(vm.pageText(), u"Page 2 / 2"_s);
        QCOMPARE(vm.rows().size(), 1);

        // Row 0 of page 2 is a11, the single row there. Reading page 2 again would give no rows,
        // so the flow has to end on page 1.
        QVERIFY(ServiceHarness::wait(vm.removeFlow(0)));
        // The message can still be read here, after the dialog has been accepted.
        QCOMPARE(rig.confirm.message(), u"Are you sure you want to delete this attribute?"_s);
        const auto del = rig.org.received("DELETE", u"/api/attribute"_s).last().query;
        QCOMPARE(del.queryItemValue(u"id"_s), u"a11"_s);
        QCOMPARE(del.queryItemValue(u"attribute_type"_s), u"3"_s);
        // Not an empty page 2: back on page 1 with its rows.
        QCOMPARE(vm.page(), 1);
        // The rows belong to page 1 as well, so the page number was not just changed without a new
        // load.
        QCOMPARE(vm.rows().size(), 10);
        QCOMPARE(vm.pageText(), u"Page 1 / 1"_s);
        // The page count dropped from 2 to 1, so there is no next page to offer.
        QVERIFY(!vm.canNext());
    }
};

// A QCoreApplication is enough: it provides the event loop that the zero timer in Rig and the QTRY
// checks depend on.
QTEST_GUILESS_MAIN(TestCustomerFlows)
#include "tst_customers_flows.moc"
