// SPDX-License-Identifier: GPL-3.0-or-later
// "Create Ticket" as the program shows it, against the dev server: the form
// is filled through its named controls, saved, and the new ticket opens; the
// service then holds the ticket with its assignee, participant, custom field
// value and the first message with its attachment.

#include "DevServerProcess.h"
#include "support/DevServerClient.h"
#include "app/AppServices.h"
#include "host/MainWindow.h"
#include "shell/layout/ToastService.h"
#include "support/Accessibility.h"
#include "support/DeskWindow.h"
#include "tickets/api/ChatApi.h"
#include "tickets/api/TicketApi.h"
#include "tickets/api/TicketConfigApis.h"
#include "tickets/create/TicketCreateViewModel.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestE2eTicketCreate : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    DevServerProcess m_server;

    static void shot(MainWindow &window, const QString &name)
    {
        const QString dir = qEnvironmentVariable("OMBREL_TEST_SHOTS");
        if (!dir.isEmpty()) window.grabWindow().save(dir + u'/' + name + u".png"_s);
    }
    static QQuickItem *overlayOf(MainWindow &window)
    {
        for (QQuickItem *child : window.contentItem()->childItems())
            if (QByteArray(child->metaObject()->className()).contains("Overlay")) return child;
        return nullptr;
    }
    static void type(MainWindow &window, QQuickItem *field, const QString &text)
    {
        field->forceActiveFocus();
        for (const QChar c : text) QTest::keyClick(&window, char(c.toLatin1()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void createWithEverything()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options;
        options.storePath = m_root.filePath(u"state.json"_s);
        options.tryKeychain = false;
        options.openUrl = [](const QUrl &) { return true; };
        BuildSettings settings = BuildSettings::fromEnvironment();
        settings.identityUrl = m_server.baseUrl();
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
        QObject *pageItem = title;
        while (pageItem && !pageItem->property("viewModel").isValid()) pageItem = pageItem->parent();
        QVERIFY(pageItem);
        auto *vm = qobject_cast<TicketCreateViewModel *>(pageItem->property("viewModel").value<QObject *>());
        QVERIFY(vm);
        QTRY_COMPARE(vm->statusText(), u"Open"_s);
        QTRY_VERIFY(!vm->nextNumber().isEmpty());

        type(window, title, u"Scanner jams on page two"_s);
        QTRY_COMPARE(vm->title(), u"Scanner jams on page two"_s);
        type(window, Accessibility::find(root, u"Description"_s), u"Every second page."_s);

        // The assignee through its picker.
        QTRY_VERIFY(!vm->agentOptions().isEmpty());
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Assigned Agent"_s)));
        QQuickItem *overlay = overlayOf(window);
        QVERIFY(overlay);
        const QString agentLabel = vm->agentOptions().first().toMap().value(u"label"_s).toString();
        QQuickItem *agentRow = nullptr;
        QTRY_VERIFY((agentRow = Accessibility::find(overlay, agentLabel)));
        QVERIFY(Accessibility::press(agentRow));
        QTRY_COMPARE(vm->assigneeId(), vm->agentOptions().first().toMap().value(u"id"_s).toString());

        // The organisation picker searches as one types.
        QTRY_VERIFY(!vm->customerOptions().isEmpty());
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Organization"_s)));
        QQuickItem *orgSearch = nullptr;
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
        QTRY_VERIFY(Accessibility::find(overlay, participant + u" ✓"_s));
        QVERIFY(Accessibility::find(overlay, u"Requesters"_s));
        shot(window, u"create-ticket-participants"_s);
        QVERIFY(Accessibility::press(Accessibility::find(overlay, u"Done"_s)));
        QTRY_VERIFY(Accessibility::find(root, participant));

        // A custom field of the demo.
        QQuickItem *order = nullptr;
        QTRY_VERIFY((order = Accessibility::find(root, u"Order Number"_s)));
        type(window, order, u"A-777"_s);

        // The file as the chooser hands it over (the system's dialog is not ours to drive).
        const QString path = m_root.filePath(u"scan.pdf"_s);
        {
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
        QTRY_VERIFY_WITH_TIMEOUT(app.router()->path().startsWith(u"/acme/tickets/"_s)
                && app.router()->path() != u"/acme/tickets/create"_s, 15000);
        const QString id = app.router()->path().section(u'/', 3, 3);
        QCOMPARE(app.page(), u"ticket"_s);
        // No warning: everything was stored.
        for (const auto &toast : app.shell()->toasts()->toasts()) QVERIFY2(toast.kind != u"warning"_s, qPrintable(toast.title));

        // What the service now holds.
        const ApiResponse ticket = QCoro::waitFor(TicketApi(app.api()).get(u"acme"_s, id));
        QVERIFY(ticket.isSuccess());
        const QJsonObject t = ticket.data().toObject();
        QCOMPARE(t.value(u"title"_s).toString(), u"Scanner jams on page two"_s);
        QCOMPARE(t.value(u"customer_id"_s).toVariant().toString(), customerId);
        QCOMPARE(t.value(u"assigned_agent_id"_s).toVariant().toString(), assigneeId);
        const ApiResponse people
            = QCoro::waitFor(ParticipantApi(app.api()).listTicketParticipants(u"acme"_s, id, 1, 50));
        QVERIFY(people.body().contains(participant.toUtf8()));
        const ApiResponse values = QCoro::waitFor(
            app.api().orgCall(u"acme"_s, u"/api/custom-field-values/ticket/"_s + id));
        QVERIFY(values.body().contains("A-777"));
        const ApiResponse messages = QCoro::waitFor(ChatApi(app.api()).messages(u"acme"_s, id));
        const QByteArray text = messages.body();
        QVERIFY(text.contains("Every second page."));
        QVERIFY(text.contains("scan.pdf"));
    }
};

QTEST_MAIN(TestE2eTicketCreate)
#include "tst_e2e_ticket_create.moc"
