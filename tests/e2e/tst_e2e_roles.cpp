// SPDX-License-Identifier: GPL-3.0-or-later
// Roles and the permission guards as the program shows them, against the
// dev server: the owner of acme creates a role with two permissions through
// the create screen; the same user, a plain agent in globex, meets "Access
// Denied" in its settings and on its roles list.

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
// The control named \a name once it shows, or null after a while.
using Accessibility::waitFor;
} // namespace

class TestE2eRoles : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    DevServerProcess m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void rolesAndGuards()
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

        DeskWindow desk(app);
        QVERIFY(desk.show());
        QQuickItem *root = desk.root();
        auto press = [&](const QString &name) { return Accessibility::press(waitFor(root, name)); };

        // The owner reaches the roles list from the account page and opens
        // the create screen.
        app.router()->navigate(u"/acme/account"_s);
        QVERIFY(press(u"Roles"_s));
        QTRY_COMPARE(app.router()->path(), u"/acme/roles"_s);
        QVERIFY(waitFor(root, u"Edit Supervisor"_s)); // the seeded roles are listed
        QVERIFY(press(u"Create Role"_s));
        QTRY_COMPARE(app.router()->path(), u"/acme/roles/new"_s);

        // Name, then two permissions of the group that starts expanded.
        QQuickItem *name = waitFor(root, u"Role Name"_s);
        QVERIFY(name);
        name->forceActiveFocus();
        for (const QChar c : u"Night shift"_s)
            QTest::keyClick(&desk.window, char(c.toLatin1()));
        QVERIFY(press(u"View Agents"_s));
        QVERIFY(press(u"Create Agents"_s));
        // Another group's header (shown by its key on this screen) opens and closes it.
        QVERIFY(!Accessibility::find(root, u"View ticket_status"_s));
        QVERIFY(press(u"ticket_status"_s));
        QVERIFY(waitFor(root, u"View ticket_status"_s));
        QVERIFY(press(u"ticket_status"_s));
        QTRY_VERIFY(!Accessibility::find(root, u"View ticket_status"_s));
        QVERIFY(press(u"Save"_s));
        QTRY_COMPARE_WITH_TIMEOUT(app.router()->path(), u"/acme/roles"_s, 10000);

        // The service holds the role with exactly those two.
        const QString base = m_server.baseUrl() + u"/o/acme/api"_s;
        const HttpResult list = http.get(
            QUrl(base + u"/roles/"_s + acmeId + u"?q=Night&limit=10"_s), tokens.access);
        const QJsonArray items
            = list.json().value(u"data").toObject().value(u"items").toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().toObject().value(u"name").toString(), u"Night shift"_s);
        const HttpResult held = http.get(
            QUrl(base + u"/role-permissions/"_s + items.first().toObject().value(u"id").toString()),
            tokens.access);
        QStringList pairs;
        for (const QJsonValue &p :
            held.json().value(u"data").toObject().value(u"permissions").toArray())
            pairs << p.toObject().value(u"resource").toString() + u'/'
                    + p.toObject().value(u"action").toString();
        QCOMPARE(pairs, (QStringList { u"agent/create"_s, u"agent/read"_s }));

        // In globex the same user is an agent without organization/read.
        app.router()->navigate(u"/globex/settings/ticket-settings"_s);
        QVERIFY(waitFor(root, u"Access Denied"_s));
        // The WhatsApp page is shown without the check.
        app.router()->navigate(u"/globex/settings/whatsapp"_s);
        QTRY_VERIFY(!Accessibility::find(root, u"Access Denied"_s));
        // The roles list needs role/read: the full Access Denied view.
        app.router()->navigate(u"/globex/roles"_s);
        QVERIFY(waitFor(root, u"Access Denied"_s));
        QVERIFY(press(u"Go to Dashboard"_s));
        QTRY_COMPARE(app.router()->path(), u"/globex/dashboard"_s);
    }
};

QTEST_MAIN(TestE2eRoles)
#include "tst_e2e_roles.moc"
