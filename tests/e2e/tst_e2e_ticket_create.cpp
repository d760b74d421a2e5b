// SPDX-License-Identifier: GPL-3.0-or-later
// "Create Ticket" as the program shows it, against the dev server: the form
// is filled through its named controls, saved, and the new ticket opens; the
// service then holds the ticket with its assignee, participant, custom field
// value and the first message with its attachment. A person made on the spot
// (phone, an address picked on the map, a custom field) is chosen for the
// ticket, and the service finds both.

#include "DevServerProcess.h"
#include "support/DevServerClient.h"
#include "app/AppServices.h"
#include "customers/api/ContactApis.h"
#include "host/MainWindow.h"
#include "shell/layout/ToastService.h"
#include "support/Accessibility.h"
#include "support/AppUnderTest.h"
#include "support/DeskWindow.h"
#include "tickets/api/ChatApi.h"
#include "tickets/api/TicketApi.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/create/TicketCreateViewModel.h"

#include <QAccessible>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Drives the real ticket form by accessible names, key clicks and mouse clicks, then asks the
// service what was stored. Each test signs in over plain HTTP and puts the tokens and the
// organisation into its own AppServices before the window is built, so no sign-in page is
// involved. The view model is read to know when loading is done and which ids to expect, and it
// takes the attached files directly. After saving, the ticket's id is taken from the router's path
// and used for the API calls. Both tests talk to one server process, so each keeps a state file of
// its own.
class TestE2eTicketCreate : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Started once in initTestCase and shared by both tests. Declared after m_root, so it is
    // destroyed first, before the temporary folder it was started in is removed.
    DevServerProcess m_server;

    // Saves a picture only when OMBREL_TEST_SHOTS names a folder; unset or empty, it does nothing.
    // The result of the save is ignored, so pictures never decide whether a test passes.
    static void shot(MainWindow &window, const QString &name)
    {
        const QString dir = qEnvironmentVariable("OMBREL_TEST_SHOTS");
        if (!dir.isEmpty()) window.grabWindow().save(dir + u'/' + name + u".png"_s);
    }
    // Pickers and dialogs live in an overlay beside the root object, so a search from the root
    // does not reach them. The overlay is recognised by its class name among the content item's
    // children. The result is null when there is none, so callers fetch it after opening their
    // first popup and check it.
    static QQuickItem *overlayOf(MainWindow &window)
    {
        for (QQuickItem *child : window.contentItem()->childItems())
            if (QByteArray(child->metaObject()->className()).contains("Overlay")) return child;
        return nullptr;
    }
    // Key events go to the window, which passes them to the item with focus, hence the focus
    // first. Real key clicks take the same way as a user's typing, which setting the text property
    // would bypass. The text must be plain ASCII, since each character is narrowed to one byte,
    // and the field must exist.
    static void type(MainWindow &window, QQuickItem *field, const QString &text)
    {
        field->forceActiveFocus();
        for (const QChar c : text) QTest::keyClick(&window, char(c.toLatin1()));
    }

    // For controls that appear with a delay: a plain find looks once, this one keeps looking for
    // up to ten seconds. On a timeout it returns null and does not fail the test itself.
    static QQuickItem *waitFor(QQuickItem *root, const QString &name)
    {
        QQuickItem *item = nullptr;
        // The condition also stores what it found, so the item is at hand as soon as the wait
        // ends.
        QTest::qWaitFor([&] { return (item = Accessibility::find(root, name)) != nullptr; }, 10000);
        return item;
    }

private Q_SLOTS:
    // Runs once before the tests. If the server does not start, Qt Test runs none of them, and the
    // server's own error output becomes the failure text.
    void initTestCase()
    {
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    // Fills every part of the form once and compares the stored ticket with it. Choices are read
    // from the options the form offers, not written into the test, so they follow the demo data.
    void createWithEverything()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options = AppUnderTest::options(m_root.filePath(u"state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        // No deep link dispatcher is passed: the tokens are stored directly below, so no browser
        // callback has to arrive.
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        QVERIFY(app.state().saveOrganisation(
            DevServerOrganisations::find(http, m_server.baseUrl(), tokens.access)));

        DeskWindow desk(app);
        QVERIFY(desk.show());
        MainWindow &window = desk.window;
        QQuickItem *root = window.rootObject();

        // The inbox's create target opens the form, not a ticket called "create".
        app.router()->navigate(u"/acme/tickets/create"_s);
        QCOMPARE(app.page(), u"createTicket"_s);
        QQuickItem *title = nullptr;
        QTRY_VERIFY((title = Accessibility::find(root, u"Title/Subject"_s)));
        QVERIFY(Accessibility::find(root, u"Create Ticket"_s));
        // Climbs from the title field to the nearest ancestor with a viewModel property. Objects
        // without one return an invalid variant, and the loop ends with null if the top is
        // reached.
        QObject *pageItem = title;
        while (pageItem && !pageItem->property("viewModel").isValid()) pageItem = pageItem->parent();
        QVERIFY(pageItem);
        auto *vm = qobject_cast<TicketCreateViewModel *>(pageItem->property("viewModel").value<QObject *>());
        QVERIFY(vm);
        // The status and the next number may arrive after the form is shown, so both are waited
        // for.
        QTRY_COMPARE(vm->statusText(), u"Open"_s);
        QTRY_VERIFY(!vm->nextNumber().isEmpty());

        type(window, title, u"Scanner jams on page two"_s);
        // Shows that the typed keys reached the view model and not only the text field.
        QTRY_COMPARE(vm->title(), u"Scanner jams on page two"_s);
        // This text is looked for among the ticket's messages at the end, not in the ticket
        // record.
        type(window, Accessibility::find(root, u"Description"_s), u"Every second page."_s);

        // The assignee through its picker.
        QTRY_VERIFY(!vm->agentOptions().isEmpty());
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Assigned Agent"_s)));
        // Fetched after the first picker has opened, then reused for the later picker and the
        // dialog.
        QQuickItem *overlay = overlayOf(window);
        QVERIFY(overlay);
        // The label finds the row to press, and the id of the same option is what the view model
        // must hold afterwards.
        const QString agentLabel = vm->agentOptions().first().toMap().value(u"label"_s).toString();
        QQuickItem *agentRow = nullptr;
        QTRY_VERIFY((agentRow = Accessibility::find(overlay, agentLabel)));
        QVERIFY(Accessibility::press(agentRow));
        QTRY_COMPARE(vm->assigneeId(), vm->agentOptions().first().toMap().value(u"id"_s).toString());

        // The organisation picker searches as one types.
        QTRY_VERIFY(!vm->customerOptions().isEmpty());
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Organization"_s)));
        QQuickItem *orgSearch = nullptr;
        // Finding the search field shows that this picker is the one now open.
        QTRY_VERIFY((orgSearch = Accessibility::find(overlay, u"Search organization..."_s)));
        const QString customerLabel = vm->customerOptions().first().toMap().value(u"label"_s).toString();
        QQuickItem *customerRow = nullptr;
        QTRY_VERIFY((customerRow = Accessibility::find(overlay, customerLabel)));
        shot(window, u"create-ticket-organisation"_s);
        QVERIFY(Accessibility::press(customerRow));
        QTRY_VERIFY(!vm->customerId().isEmpty());

        // A participant through the dialog.
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Add participants"_s)));
        QTRY_VERIFY(Accessibility::find(overlay, u"Add Participants"_s));
        QTRY_VERIFY(!vm->participantRows().isEmpty());
        const QString participant = vm->participantRows().first().toMap().value(u"name"_s).toString();
        QVERIFY(Accessibility::press(Accessibility::find(overlay, participant)));
        // A chosen row gets a tick in its accessible name, so finding the name with the tick
        // proves that the press was taken.
        QTRY_VERIFY(Accessibility::find(overlay, participant + u" ✓"_s));
        QVERIFY(Accessibility::find(overlay, u"Requesters"_s));
        shot(window, u"create-ticket-participants"_s);
        QVERIFY(Accessibility::press(Accessibility::find(overlay, u"Done"_s)));
        // Searched from the root and not the overlay: the name has to stand on the form itself.
        QTRY_VERIFY(Accessibility::find(root, participant));

        // A custom field of the demo.
        QQuickItem *order = nullptr;
        QTRY_VERIFY((order = Accessibility::find(root, u"Order Number"_s)));
        type(window, order, u"A-777"_s);

        // The file as the chooser hands it over (the system's dialog is not ours to drive).
        const QString path = m_root.filePath(u"scan.pdf"_s);
        {
            // The inner block closes the file, so its bytes are on disk before the form is given
            // the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 scanned page");
        }
        vm->addFiles({ QUrl::fromLocalFile(path) }, true);
        QTRY_VERIFY(Accessibility::find(root, u"Remove scan.pdf"_s));
        QVERIFY(Accessibility::find(root, u"Drag & drop files here, or click Attach."_s));
        shot(window, u"create-ticket-filled"_s);

        // The page and its view model go when the ticket opens.
        const QString assigneeId = vm->assigneeId();
        const QString customerId = vm->customerId();
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Save Ticket"_s)));
        // The form's own address also begins with /acme/tickets/, so the prefix alone would be met
        // before anything was saved. The second condition waits until the path names a ticket.
        QTRY_VERIFY_WITH_TIMEOUT(app.router()->path().startsWith(u"/acme/tickets/"_s)
                && app.router()->path() != u"/acme/tickets/create"_s, 15000);
        // The leading slash makes part 0 empty: "/acme/tickets/42" splits into "", "acme",
        // "tickets" and "42", so part 3 is the id.
        const QString id = app.router()->path().section(u'/', 3, 3);
        QCOMPARE(app.page(), u"ticket"_s);
        // No warning: everything was stored.
        for (const auto &toast : app.shell()->toasts()->toasts()) QVERIFY2(toast.kind != u"warning"_s, qPrintable(toast.title));

        // What the service now holds.
        const ApiResponse ticket = QCoro::waitFor(TicketApi(app.api()).get(u"acme"_s, id));
        QVERIFY(ticket.isSuccess());
        const QJsonObject t = ticket.data().toObject();
        QCOMPARE(t.value(u"title"_s).toString(), u"Scanner jams on page two"_s);
        // Going through a variant accepts an id sent as a number or as a string. A direct
        // toString() on the JSON number 7 would give an empty string.
        QCOMPARE(t.value(u"customer_id"_s).toVariant().toString(), customerId);
        QCOMPARE(t.value(u"assigned_agent_id"_s).toVariant().toString(), assigneeId);
        const ApiResponse people
            = QCoro::waitFor(ParticipantApi(app.api()).listTicketParticipants(u"acme"_s, id, 1, 50));
        // A search in the raw reply is enough here, and does not depend on how the list is
        // wrapped.
        QVERIFY(people.body().contains(participant.toUtf8()));
        const ApiResponse values = QCoro::waitFor(
            app.api().orgCall(u"acme"_s, u"/api/custom-field-values/ticket/"_s + id));
        QVERIFY(values.body().contains("A-777"));
        const ApiResponse messages = QCoro::waitFor(ChatApi(app.api()).messages(u"acme"_s, id));
        const QByteArray text = messages.body();
        // The description became a message of the ticket, and the attachment's name must be in the
        // same conversation.
        QVERIFY(text.contains("Every second page."));
        QVERIFY(text.contains("scan.pdf"));
    }

    // Makes a contact inside the ticket form, saves the ticket for it, then starts from the
    // contact on the service to find the ticket again. This proves the link from both ends.
    void contactMadeOnTheSpotThenItsTicket()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options = AppUnderTest::options(m_root.filePath(u"state-spot.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        // Map tiles come from the dev server too, so the map needs no outside tile service.
        settings.tileUrlTemplate = m_server.baseUrl() + u"/tiles/{z}/{x}/{y}.png"_s;
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        QVERIFY(app.state().saveOrganisation(
            DevServerOrganisations::find(http, m_server.baseUrl(), tokens.access)));

        DeskWindow desk(app);
        QVERIFY(desk.show());
        MainWindow &window = desk.window;
        QQuickItem *root = window.rootObject();

        // From the inbox, the way an agent starts it.
        app.router()->navigate(u"/acme/tickets"_s);
        QVERIFY(Accessibility::press(waitFor(root, u"New Ticket"_s)));
        QTRY_COMPARE(app.router()->path(), u"/acme/tickets/create"_s);
        QQuickItem *title = waitFor(root, u"Title/Subject"_s);
        QVERIFY(title);
        QObject *pageItem = title;
        while (pageItem && !pageItem->property("viewModel").isValid()) pageItem = pageItem->parent();
        QVERIFY(pageItem);
        auto *vm = qobject_cast<TicketCreateViewModel *>(pageItem->property("viewModel").value<QObject *>());
        QVERIFY(vm);
        // Connected well before saving, so that no step of the upload is missed. Empty texts are
        // left out, which lets the check below demand the same form of every entry.
        QStringList progress;
        connect(vm, &TicketCreateViewModel::uploadProgressChanged, this,
            [&] { if (!vm->uploadText().isEmpty()) progress << vm->uploadText(); });

        // "Create Contact": the person's own form, in a dialog.
        QVERIFY(Accessibility::press(waitFor(root, u"Create Contact"_s)));
        QQuickItem *overlay = overlayOf(window);
        QVERIFY(overlay);
        QVERIFY(waitFor(overlay, u"Add a new contact and select it for this ticket."_s));
        const QString last = u"Quarshie"_s; // nobody of the demo
        type(window, waitFor(overlay, u"First Name"_s), u"Ines"_s);
        type(window, waitFor(overlay, u"Last Name"_s), last);
        type(window, waitFor(overlay, u"Company Name"_s), u"Okafor Labs"_s);

        // A phone: the country puts its prefix in, the digits follow it.
        QVERIFY(Accessibility::press(waitFor(overlay, u"Phone country"_s)));
        QVERIFY(Accessibility::press(waitFor(overlay, u"India"_s)));
        // A row without a country says so, though the countries are there.
        QQuickItem *addressCountry = waitFor(overlay, u"Address country"_s);
        QVERIFY(addressCountry);
        QCOMPARE(QAccessible::queryAccessibleInterface(addressCountry)->text(QAccessible::Description),
            u"Country"_s);
        QQuickItem *number = waitFor(overlay, u"Phone number"_s);
        // The prefix has to be in the field before the digits are typed, or they could not follow
        // it.
        QTRY_COMPARE(number->property("text").toString(), u"+91"_s);
        number->forceActiveFocus();
        // Moves the cursor behind "+91"; type() only sets the focus and does not place the cursor.
        // The field then holds "+919876543210" until the check formats it.
        QTest::keyClick(&window, Qt::Key_End);
        for (const QChar c : u"9876543210"_s) QTest::keyClick(&window, char(c.toLatin1()));
        // Leaving the field asks the service to check (and format) it.
        type(window, waitFor(overlay, u"Line 1"_s), u"12 Harbour Road"_s);
        // Waited for, as the formatted number arrives only with the service's answer.
        QTRY_COMPARE(number->property("text").toString(), u"+91 987 654 3210"_s);
        type(window, waitFor(overlay, u"City"_s), u"Mumbai"_s);

        // The address's place, picked on the map away from its centre.
        QVERIFY(Accessibility::press(waitFor(overlay, u"Map"_s)));
        QQuickItem *map = waitFor(overlay, u"Location map"_s);
        QVERIFY(map);
        // The click is computed from the map's size, so the layout must have given it one first.
        QTRY_VERIFY(map->width() > 200 && map->height() > 200);
        // On a map of 400 by 300 this is the point (260, 110): 60 to the right and, as y grows
        // downwards, 40 up, which means east and north. The click needs window coordinates, hence
        // the mapping.
        const QPoint spot = map->mapToScene(QPointF(map->width() / 2 + 60, map->height() / 2 - 40)).toPoint();
        QTest::mouseClick(&window, Qt::LeftButton, {}, spot);
        QQuickItem *latitude = waitFor(overlay, u"Latitude"_s);
        QQuickItem *longitude = waitFor(overlay, u"Longitude"_s);
        // "20.593700" matches, "20.5937" does not. Waiting for this form also waits for the click
        // to be handled.
        const QRegularExpression sixDecimals(u"^-?\\d+\\.\\d{6}$"_s);
        QTRY_VERIFY(sixDecimals.match(latitude->property("text").toString()).hasMatch());
        QVERIFY(sixDecimals.match(longitude->property("text").toString()).hasMatch());
        // North-east of the start (20.5937, 78.9629).
        QVERIFY(latitude->property("text").toDouble() > 20.5937);
        QVERIFY(longitude->property("text").toDouble() > 78.9629);
        // Kept as text, because the service must later return exactly these digits and not merely
        // a close number.
        const QString pickedLatitude = latitude->property("text").toString();
        const QString pickedLongitude = longitude->property("text").toString();
        shot(window, u"create-ticket-contact-map"_s);
        // Closes the map only; the contact form stays open and is filled further.
        QVERIFY(Accessibility::press(waitFor(overlay, u"Close"_s)));
        QTRY_VERIFY(!Accessibility::find(overlay, u"Location map"_s));

        // A custom field of people in the demo.
        type(window, waitFor(overlay, u"Job Title"_s), u"Plant Manager"_s);
        shot(window, u"create-ticket-contact"_s);
        QVERIFY(Accessibility::press(waitFor(overlay, u"Save Contact"_s)));
        // The dialog closes and the new person is the ticket's contact.
        QTRY_VERIFY_WITH_TIMEOUT(!vm->contactId().isEmpty(), 10000);
        // A contact id alone is not enough: the dialog must be gone before the form behind it gets
        // keys again.
        QTRY_VERIFY(!Accessibility::find(overlay, u"Save Contact"_s));
        const QString contactId = vm->contactId();
        // The middle of the text is left unchecked, since the number after "CONT-" is not known
        // beforehand.
        QVERIFY2(vm->contactText().startsWith(u"CONT-"_s), qPrintable(vm->contactText()));
        QVERIFY(vm->contactText().endsWith(u"Ines "_s + last));
        // The new person must also be among the picker's options, in first place.
        QCOMPARE(vm->contactOptions().first().toMap().value(u"id"_s).toString(), contactId);

        // The title item found at the start is still valid, because the dialog lay over the page
        // and did not replace it.
        type(window, title, u"Forklift sensor fault"_s);
        const QString path = m_root.filePath(u"sensor-log.pdf"_s);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 204,800 bytes of filler and a header of 9 make 204,809, which gives the upload more
            // to report than the few bytes of the first test.
            f.write(QByteArray(200 * 1024, 'x').prepend("%PDF-1.4 "));
        }
        vm->addFiles({ QUrl::fromLocalFile(path) }, true);
        QTRY_VERIFY(Accessibility::find(root, u"Remove sensor-log.pdf"_s));
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Save Ticket"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(app.page() == u"ticket"_s, 15000);
        const QString ticketId = app.router()->path().section(u'/', 3, 3);
        // The upload showed its progress as it went.
        QVERIFY2(!progress.isEmpty(), "no upload progress");
        // "Uploading 7%" and "Uploading 100%" match, "Uploading 12.5%" does not.
        for (const QString &text : progress)
            QVERIFY2(QRegularExpression(u"^Uploading \\d{1,3}%$"_s).match(text).hasMatch(), qPrintable(text));

        // The service finds the person with what was entered...
        ContactApi contacts(app.api());
        const ApiResponse found = QCoro::waitFor(contacts.search(u"acme"_s, last, 1, 10, 0));
        QVERIFY(found.isSuccess());
        const QList<Contact> people = ContactListPage::fromBody(found.json(), 10).contacts();
        // Exactly one result: the last name is not used in the demo data, so a second one would
        // mean the person was stored twice.
        QCOMPARE(people.size(), 1);
        const Contact person = people.first();
        QCOMPARE(person.id, contactId);
        QCOMPARE(person.phoneNumbers.size(), 1);
        // The service holds the formatted number, not the digits as typed.
        QCOMPARE(person.phoneNumbers.first().number, u"+91 987 654 3210"_s);
        QCOMPARE(person.addresses.size(), 1);
        QCOMPARE(person.addresses.first().line1, u"12 Harbour Road"_s);
        QCOMPARE(person.addresses.first().latitude, pickedLatitude);
        QCOMPARE(person.addresses.first().longitude, pickedLongitude);
        const ApiResponse fields = QCoro::waitFor(
            app.api().orgCall(u"acme"_s, u"/api/custom-field-values/contact/"_s + contactId));
        QVERIFY(fields.body().contains("Plant Manager"));
        // ...and the ticket among the person's, with its attachment.
        const ApiResponse theirs
            = QCoro::waitFor(TicketApi(app.api()).contactTickets(u"acme"_s, contactId, 1, 100));
        QVERIFY(theirs.isSuccess());
        QStringList ids;
        for (const QJsonValue &t : theirs.items()) ids << t[u"id"_s].toVariant().toString();
        // The whole list is compared: a person just created has this ticket and no other.
        QCOMPARE(ids, QStringList { ticketId });
        const ApiResponse messages = QCoro::waitFor(ChatApi(app.api()).messages(u"acme"_s, ticketId));
        QVERIFY(messages.body().contains("sensor-log.pdf"));
    }
};

// The tests open windows, so they need the main function with a GUI application.
QTEST_MAIN(TestE2eTicketCreate)
#include "tst_e2e_ticket_create.moc"
