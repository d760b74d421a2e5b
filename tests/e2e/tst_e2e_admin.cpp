// SPDX-License-Identifier: GPL-3.0-or-later
// The organisation's administration screens as the program shows them,
// against the dev server: the owner of acme invites an agent with a role,
// adds a ticket status (saying yes to the reorder question) and an SLA
// policy, each through its screen, and finds all three through the service.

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

/// Like waitFor, among what is stacked above the page (dialogs and open
/// pickers, whose names the page's table headers and rows share).
QQuickItem *waitForTopmost(QQuickWindow &window, const QString &name)
{
    // Written by the lambda through its reference capture. It ends up as the item found, or null
    // once the time is up, so the result of qWaitFor is not needed.
    QQuickItem *item = nullptr;
    // qWaitFor keeps processing events between tries, so dialogs can open and answers can arrive
    // during the wait of up to 10 seconds.
    QTest::qWaitFor(
        [&] {
            // Looks only at direct children of the content item with a positive z. Anything at z 0
            // is passed over, even if it holds the name.
            for (QQuickItem *layer : window.contentItem()->childItems()) {
                if (layer->z() > 0 && (item = Accessibility::find(layer, name))) break;
            }
            return item != nullptr;
        },
        10000);
    return item;
}

// Returns the first match, or an empty object. A missing entry therefore shows up in the callers
// as an empty string or 0 in their comparisons.
QJsonObject findByField(const QJsonArray &list, const QString &field, const QString &value)
{
    for (const QJsonValue &v : list)
        if (v.toObject().value(field).toString() == value) return v.toObject();
    return {};
}
} // namespace

// One long scenario drives the real window by accessible names. After each save it waits for the
// new row on screen and then reads the record over HTTP, so both the display and the stored data
// are checked.
class TestE2eAdmin : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Declared after the directory, so it is destroyed before the directory is removed.
    DevServerProcess m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // The server gets its own subdirectory, apart from the program's state.json in the same
        // root.
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void ownerSetsUpTheDesk()
    {
        TestHttp http;
        // The same tokens serve the program and the direct HTTP checks, so both act as the same
        // account.
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        QVERIFY(!tokens.access.isEmpty());
        AppOptions options = AppUnderTest::options(m_root.filePath(u"state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        AppServices app(settings, nullptr, options);
        // Stored before the window exists, so the program starts signed in and the test goes
        // straight to the screens.
        app.state().storeTokens(tokens.access, tokens.refresh);
        const QString acmeId
            = AppUnderTest::storeOrganisations(app, http, m_server.baseUrl(), tokens.access);
        QVERIFY(!acmeId.isEmpty());

        // Created after the services it is given, so it is destroyed before them.
        DeskWindow desk(app);
        QVERIFY(desk.show());
        QQuickItem *root = desk.root();
        // Searches the whole window and is used for buttons on the page itself. Once a dialog is
        // open, choose() takes over, because "Role" or "Status" may also match something on the
        // page beneath.
        auto press = [&](const QString &name) { return Accessibility::press(waitFor(root, name)); };
        auto choose = [&](const QString &name) {
            return Accessibility::press(waitForTopmost(desk.window, name));
        };
        // Returns false when the field does not appear, so that the QVERIFY around the call fails
        // at the line naming the field.
        auto type = [&](const QString &field, const QString &text) {
            QQuickItem *item = waitForTopmost(desk.window, field);
            if (!item) return false;
            item->forceActiveFocus();
            // With everything selected, the first key typed replaces any text the field already
            // holds.
            QTest::keySequence(&desk.window, QKeySequence::SelectAll);
            // toLatin1() gives 0 for characters outside Latin-1, so test texts have to stay within
            // plain characters.
            for (const QChar c : text)
                QTest::keyClick(&desk.window, char(c.toLatin1()));
            return true;
        };
        const QString base = m_server.baseUrl() + u"/o/acme/api"_s;

        // An agent with the Supervisor role.
        app.router()->navigate(u"/acme/agents"_s);
        QVERIFY(waitFor(root, u"Edit priya@ombrel.test"_s)); // the seeded agents are listed
        QVERIFY(press(u"Invite Agent"_s));
        // Opens the picker; the next line picks an entry from it. Both lie above the page, hence
        // choose().
        QVERIFY(choose(u"Role"_s));
        QVERIFY(choose(u"Supervisor"_s));
        QVERIFY(type(u"Email"_s, u"nora@acme.test"_s));
        QVERIFY(choose(u"Send Invite"_s));
        QVERIFY(waitFor(root, u"Edit nora@acme.test"_s));
        // The query narrows the list on the server, and the exact address then picks the entry, in
        // case "nora" matches more than one.
        const QJsonObject agent = findByField(
            http.get(QUrl(base + u"/organizations/"_s + acmeId + u"/agent?q=nora"_s), tokens.access)
                .json().value(u"data").toObject().value(u"items").toArray(),
            u"email"_s, u"nora@acme.test"_s);
        QCOMPARE(agent.value(u"role_name"_s).toString(), u"Supervisor"_s);
        QCOMPARE(agent.value(u"participant_type"_s).toInt(), 2);

        // A status at order 1, which another holds: the program asks first.
        app.router()->navigate(u"/acme/ticket-status"_s);
        QVERIFY(press(u"Create Status"_s));
        QVERIFY(type(u"Name"_s, u"Vendor Review"_s));
        QVERIFY(choose(u"Status"_s));
        QVERIFY(choose(u"In Progress"_s));
        QVERIFY(choose(u"Save Changes"_s));
        // Answers the question raised by the save. The new row is awaited only after this.
        QVERIFY(choose(u"Insert and shift"_s));
        QVERIFY(waitFor(root, u"Edit Vendor Review"_s));
        const QJsonObject status = findByField(
            http.get(QUrl(base + u"/ticket-status?organization_id="_s + acmeId + u"&limit=100"_s),
                    tokens.access)
                .json().value(u"data").toObject().value(u"items").toArray(),
            u"name"_s, u"Vendor Review"_s);
        // The test never typed an order, so 1 is the value the program or the service supplied.
        QCOMPARE(status.value(u"order_number"_s).toInt(), 1);
        // This is the system status picked in the form, as opposed to the name typed above.
        QCOMPARE(status.value(u"status_name"_s).toString(), u"In Progress"_s);

        // A policy whose resolution time is given in hours.
        app.router()->navigate(u"/acme/sla-policies"_s);
        QVERIFY(press(u"Create"_s));
        QVERIFY(type(u"Name"_s, u"VIP Gold"_s));
        QVERIFY(choose(u"Priority"_s));
        QVERIFY(choose(u"High"_s));
        QVERIFY(type(u"First Response Time"_s, u"30"_s));
        // The number is typed first and its unit chosen after. The stored value must follow the
        // final unit: 1.5 hours are 90 minutes.
        QVERIFY(type(u"Resolution Time"_s, u"1.5"_s));
        QVERIFY(choose(u"Resolution Time unit"_s));
        QVERIFY(choose(u"Hours"_s));
        QVERIFY(choose(u"Save"_s));
        QVERIFY(waitFor(root, u"Edit VIP Gold"_s));
        // This list sits directly under "data", unlike the agents and statuses, which are nested
        // in "items".
        const QJsonObject policy = findByField(
            http.get(QUrl(base + u"/sla-policies?organization_id="_s + acmeId), tokens.access)
                .json().value(u"data").toArray(),
            u"name"_s, u"VIP Gold"_s);
        QCOMPARE(policy.value(u"priority"_s).toInt(), 2);
        // The unit of this field was left alone, so 30 is stored as typed.
        QCOMPARE(policy.value(u"response_time"_s).toInt(), 30);
        QCOMPARE(policy.value(u"resolution_time"_s).toInt(), 90);
        // Not entered anywhere above, so this checks the default warning time.
        QCOMPARE(policy.value(u"warn_before_minutes"_s).toInt(), 60);
    }
};

// Real windows and key events need a GUI application object, which this macro creates.
QTEST_MAIN(TestE2eAdmin)
#include "tst_e2e_admin.moc"
