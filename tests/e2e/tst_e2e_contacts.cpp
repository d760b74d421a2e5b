// SPDX-License-Identifier: GPL-3.0-or-later
// The contact list and a contact's page as the program shows them, against
// the dev server's demo data: the rail leads to the list, it pages and
// searches, a name opens the page, whose tabs show the person's tickets and
// associations, and "Back to Contacts" returns to the same list page.

#include "DevServerProcess.h"
#include "app/AppServices.h"
#include "app/QmlModules.h"
#include "support/Accessibility.h"
#include "support/AppUnderTest.h"
#include "support/DeskWindow.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
using Accessibility::waitFor;

// Saves what the window shows when OMBREL_TEST_SHOTS names a folder.
void shot(QQuickWindow &window, const QString &name)
{
    const QString dir = qEnvironmentVariable("OMBREL_TEST_SHOTS");
    if (dir.isEmpty()) return;
    QTest::qWait(300); // let the rows settle
    window.grabWindow().save(dir + u'/' + name + u".png"_s);
}
} // namespace

class TestE2eContacts : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    DevServerProcess m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void listSearchAndPage()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        QVERIFY(!tokens.access.isEmpty());
        AppOptions options = AppUnderTest::options(m_root.filePath(u"state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        const QString acmeId
            = AppUnderTest::storeOrganisations(app, http, m_server.baseUrl(), tokens.access);
        QVERIFY(!acmeId.isEmpty());
        // What the service says is the first page, to find it on screen.
        const QString base = m_server.baseUrl() + u"/o/acme/api"_s;
        const auto namesOf = [&](const QString &query) {
            QStringList names;
            for (const QJsonValue &v : http.get(QUrl(base + query + u"&organization_id="_s + acmeId), tokens.access)
                                           .json()[u"data"_s][u"items"_s]
                                           .toArray())
                names << v[u"name"_s].toString();
            return names;
        };
        const QStringList first = namesOf(u"/contacts?types=0&page=1&limit=10"_s);
        const QStringList second = namesOf(u"/contacts?types=0&page=2&limit=10"_s);
        QCOMPARE(first.size(), 10);
        QVERIFY(!second.isEmpty());

        DeskWindow desk(app);
        QVERIFY(desk.show());
        // The content item holds the page and the overlay with the dialogs.
        QQuickItem *root = desk.window.contentItem();
        auto press = [&](const QString &name) { return Accessibility::press(waitFor(root, name)); };

        app.router()->navigate(u"/acme/account"_s);
        QVERIFY(press(u"Contacts"_s));
        QTRY_COMPARE(app.router()->path(), u"/acme/contacts"_s);
        QVERIFY(waitFor(root, first.first()));
        QVERIFY(waitFor(root, first.last()));
        shot(desk.window, u"contacts-list"_s);
        // A narrow window shows the same people as cards, with the same controls.
        const QSize wide = desk.window.size();
        desk.window.resize(MainWindow::MinimumSize.width(), wide.height());
        QTRY_VERIFY(Accessibility::count(root, u"Display Name"_s) > 1); // a caption on every card
        QVERIFY(Accessibility::find(root, u"Edit "_s + first.first()));
        shot(desk.window, u"contacts-cards"_s);
        desk.window.resize(wide);
        QTRY_COMPARE(Accessibility::count(root, u"Display Name"_s), 1); // the column header

        // Next page: the address keeps it.
        QVERIFY(press(u"Next"_s));
        QVERIFY(waitFor(root, second.first()));
        QTRY_COMPARE(app.router()->query().queryItemValue(u"page"_s), u"2"_s);

        // A search finds one person by name; the address keeps it.
        const QString target = second.first();
        QQuickItem *search = waitFor(root, u"Search contacts..."_s);
        QVERIFY(search);
        search->forceActiveFocus();
        for (const QChar c : target)
            QTest::keyClick(&desk.window, char(c.toLatin1()));
        QTRY_COMPARE_WITH_TIMEOUT(app.router()->query().queryItemValue(u"q"_s, QUrl::FullyDecoded), target, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!Accessibility::find(root, first.first()), 5000);

        // The name opens the person's page.
        QVERIFY(press(target));
        QTRY_COMPARE(app.router()->path(), u"/acme/contacts/view"_s);
        QVERIFY(waitFor(root, u"Recent Tickets"_s));
        QTRY_VERIFY(Accessibility::find(root, target) != nullptr);
        shot(desk.window, u"contact-overview"_s);
        // The tabs, found in their bar (the rail has a "Tickets" too).
        QQuickItem *tabs = waitFor(root, u"Contact sections"_s);
        QVERIFY(tabs);
        QVERIFY(Accessibility::find(tabs, u"Overview"_s));
        QVERIFY(Accessibility::press(Accessibility::find(tabs, u"Associated Contacts"_s)));
        QVERIFY(waitFor(root, u"Add New"_s));
        shot(desk.window, u"contact-associations"_s);
        // The association dialog lists customer organisations to choose from.
        QVERIFY(press(u"Add New"_s));
        QVERIFY(press(u"Contact: Select contact"_s));
        QVERIFY(waitFor(root, u"Search contact…"_s));
        // A customer organisation the person is not linked with yet.
        const QString personId = app.router()->query().queryItemValue(u"id"_s, QUrl::FullyDecoded);
        QStringList linked;
        for (const QJsonValue &a : http.get(QUrl(base + u"/associated-contacts/contact/"_s + personId + u"?organization_id="_s + acmeId), tokens.access)
                                       .json()[u"data"_s]
                                       .toArray())
            linked << a[u"associated_id"_s].toString() << a[u"contact_id"_s].toString();
        QString choice, choiceName;
        for (const QJsonValue &c : http.get(QUrl(base + u"/contacts/filter?types=1&page=1&limit=10&organization_id="_s + acmeId), tokens.access)
                                       .json()[u"data"_s][u"items"_s]
                                       .toArray())
            if (choice.isEmpty() && !linked.contains(c[u"id"_s].toString())) {
                choiceName = c[u"display_name"_s].toString();
                choice = c[u"code"_s].toString() + u" - "_s + choiceName;
            }
        QVERIFY(!choice.isEmpty());
        QVERIFY(waitFor(root, choice));
        shot(desk.window, u"contact-association-dialog"_s);
        QVERIFY(press(choice));
        QQuickItem *relationship = waitFor(root, u"Relationship"_s);
        QVERIFY(relationship);
        relationship->forceActiveFocus();
        for (const QChar c : u"Buyer"_s)
            QTest::keyClick(&desk.window, char(c.toLatin1()));
        QVERIFY(press(u"Save"_s));
        QVERIFY(waitFor(root, u"Edit association with "_s + choiceName));
        QVERIFY(!Accessibility::find(root, u"Relationship"_s));
        shot(desk.window, u"contact-association-saved"_s);

        QVERIFY(Accessibility::press(Accessibility::find(tabs, u"Tickets"_s)));
        QTRY_COMPARE(app.router()->query().queryItemValue(u"tab"_s), u"tickets"_s);
        QVERIFY(waitFor(root, u"New Ticket"_s));
        shot(desk.window, u"contact-tickets"_s);
        QVERIFY(press(u"New Ticket"_s));
        QVERIFY(waitFor(root, u"Title"_s));
        QQuickItem *title = waitFor(root, u"Title"_s);
        title->forceActiveFocus();
        for (const QChar c : u"Printer on fire"_s)
            QTest::keyClick(&desk.window, char(c.toLatin1()));
        shot(desk.window, u"contact-new-ticket"_s);
        QVERIFY(press(u"Save Ticket"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!Accessibility::find(root, u"Save Ticket"_s), 5000);
        // The service holds it for this person, in the open status, and the tab lists it.
        QJsonObject made;
        for (const QJsonValue &t : http.get(QUrl(base + u"/tickets/contact/"_s + personId + u"?page=1&limit=100&organization_id="_s + acmeId), tokens.access)
                                       .json()[u"data"_s][u"items"_s]
                                       .toArray())
            if (t[u"title"_s].toString() == u"Printer on fire"_s) made = t.toObject();
        QVERIFY(!made.isEmpty());
        QCOMPARE(made[u"ticket_status_name"_s].toString(), u"Open"_s);
        QVERIFY(waitFor(root, u"Ticket "_s + made[u"ticket_number"_s].toString() + u" Printer on fire"_s));
        QVERIFY(press(u"Back to Contacts"_s));
        QTRY_COMPARE(app.router()->path(), u"/acme/contacts"_s);
    }
};

QTEST_MAIN(TestE2eContacts)
#include "tst_e2e_contacts.moc"
