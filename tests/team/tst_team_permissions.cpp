// SPDX-License-Identifier: GPL-3.0-or-later
// The permission check, the gate that screens use, and PermissionGuard
// through real QML, against an in-process organisation service.
#include "support/Accessibility.h"
#include "support/ServiceHarness.h"
#include "team/permissions/PermissionChecker.h"
#include "team/permissions/PermissionGate.h"
#include "team/permissions/PermissionRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Follows one answer of the organisation's service upward: PermissionChecker turns it into yes or
// no, PermissionGate into a status, and PermissionGuard into a screen that is created or withheld.
// Tests that need the service build a Rig, set or queue the answers before the check begins, and
// then read both the verdict and the request log. A held answer stops a check halfway, so that the
// state in between can be observed. The settings path rule is a plain function and is tested
// without a service. The plugin imports link in the static QML modules that the guard test loads.
Q_IMPORT_QML_PLUGIN(Ombrel_TeamPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_UiPlugin)

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {

// The path names no organisation; that goes in the organization_id query, which the tests read to
// see who was asked.
const QString MePath = u"/api/permissions/me"_s;

// Builds the whole envelope, success flag included. The pair report and read becomes an entry with
// the id report.read. An owner with no pairs gets an empty list, not a missing one.
QJsonObject me(bool owner, const QList<std::pair<const char *, const char *>> &pairs)
{
    QJsonArray list;
    for (const auto &[r, a] : pairs)
        list.append(QJsonObject {
            { u"id"_s, QString::fromLatin1(r) + u'.' + QString::fromLatin1(a) },
            { u"resource"_s, QString::fromLatin1(r) }, { u"action"_s, QString::fromLatin1(a) } });
    return { { u"success"_s, true },
        { u"data"_s, QJsonObject { { u"is_owner"_s, owner }, { u"permissions"_s, list } } } };
}

// Derives from the harness so that api and router exist before the checker takes references to
// them. Two organisations are registered because the gate test moves from one to the other.
struct Rig : ServiceHarness {
    Rig()
    {
        addOrganisation(u"acme"_s, u"org-1"_s);
        addOrganisation(u"globex"_s, u"org-2"_s);
        signIn();
        router.navigate(u"/acme/reports"_s);
    }
    // Initialised before the constructor body runs, so the checker already exists when the
    // organisations are added and the user signs in.
    PermissionChecker checker { *api, router };
};

} // namespace

class TestTeamPermissions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // allowed and owner are separate columns because they come from different parts of the answer:
    // a matching pair allows without making an owner. Whatever cannot be read must end in false
    // for both.
    void check_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("owner");

        auto json = [](const QJsonObject &o) { return QJsonDocument(o).toJson(); };
        const QByteArray reports
            = json(me(false, { { "report", "read" }, { "ticket", "update" } }));
        QTest::newRow("owner with an empty list")
            << 200 << json(me(true, {})) << u"report"_s << u"read"_s << true << true;
        QTest::newRow("exact match") << 200 << reports << u"report"_s << u"read"_s << true << false;
        // Success is any 2xx status, not just 200.
        QTest::newRow("another 2xx") << 203 << reports << u"report"_s << u"read"_s << true << false;
        QTest::newRow("resource case differs")
            << 200 << reports << u"Report"_s << u"read"_s << false << false;
        QTest::newRow("action case differs")
            << 200 << reports << u"report"_s << u"READ"_s << false << false;
        QTest::newRow("update does not imply read")
            << 200 << reports << u"ticket"_s << u"read"_s << false << false;
        QTest::newRow("read does not imply update")
            << 200 << reports << u"report"_s << u"update"_s << false << false;
        // A star in the list is an ordinary string here: it equals neither "report" nor "read".
        QTest::newRow("no wildcard") << 200 << json(me(false, { { "*", "*" }, { "report", "*" } }))
                                     << u"report"_s << u"read"_s << false << false;
        // The body alone would allow everything, so this row shows that the status is judged as
        // well.
        QTest::newRow("failed answer denies an owner")
            << 403 << json(me(true, {})) << u"report"_s << u"read"_s << false << false;
        QTest::newRow("server error")
            << 500 << reports << u"report"_s << u"read"_s << false << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>ok</html>") << u"report"_s
                                  << u"read"_s << false << false;
        QTest::newRow("empty body")
            << 200 << QByteArray() << u"report"_s << u"read"_s << false << false;
        // Starts from an owner's answer and flips only the success flag, so a denial can come from
        // nothing else.
        QJsonObject failed = me(true, {});
        failed.insert(u"success"_s, false);
        QTest::newRow("envelope says it failed")
            << 200 << json(failed) << u"report"_s << u"read"_s << false << false;
        // The flag is the string "true", which must not be converted to a boolean.
        QTest::newRow("owner flag not a boolean")
            << 200
            << json(QJsonObject { { u"data"_s, QJsonObject { { u"is_owner"_s, u"true"_s } } } })
            << u"report"_s << u"read"_s << false << false;
        QTest::newRow("fields absent") << 200 << json(QJsonObject { { u"data"_s, QJsonObject() } })
                                       << u"report"_s << u"read"_s << false << false;
    }

    void check()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, resource);
        QFETCH(QString, action);
        QFETCH(bool, allowed);
        QFETCH(bool, owner);
        Rig rig;
        QVERIFY(rig.isReady());
        Answer answer;
        // Status and body are set directly because some rows hold bytes that are not JSON.
        answer.status = status;
        answer.body = body;
        // A default and not a queued answer, since two requests follow and both need it.
        rig.org.setDefault("GET", MePath, answer);

        QCOMPARE(ServiceHarness::wait(rig.checker.allows(u"acme"_s, resource, action)), allowed);
        QCOMPARE(ServiceHarness::wait(rig.checker.isOwner(u"acme"_s)), owner);
        // Nothing is cached: each check asked the organisation's service anew.
        const auto asked = rig.org.received("GET", MePath);
        QCOMPARE(asked.size(), 2);
        // The caller passes the nickname acme; the request must carry the id org-1.
        QCOMPARE(asked.first().query.toString(), u"organization_id=org-1"_s);
    }

    // Only the second segment decides whether a path is in the settings area, and the whatsapp
    // page itself is the one exemption.
    void settingsArea_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("needsCheck");
        QTest::newRow("settings root") << u"/acme/settings"_s << true;
        QTest::newRow("a settings page") << u"/acme/settings/ticket-status"_s << true;
        QTest::newRow("deeper") << u"/acme/settings/attribute/new"_s << true;
        QTest::newRow("whatsapp") << u"/acme/settings/whatsapp"_s << false;
        QTest::newRow("whatsapp, trailing slashes") << u"/acme/settings/whatsapp//"_s << false;
        // The exemption is for the exact page, not for a prefix, so a path below it needs the
        // check again.
        QTest::newRow("under whatsapp") << u"/acme/settings/whatsapp/x"_s << true;
        QTest::newRow("not settings") << u"/acme/tickets"_s << false;
        // Here "settings" is the first segment, which is the organisation's nickname.
        QTest::newRow("settings as a nickname") << u"/settings/tickets"_s << false;
    }

    void settingsArea()
    {
        QFETCH(QString, path);
        QFETCH(bool, needsCheck);
        QCOMPARE(PermissionRules::settingsNeedsCheck(path), needsCheck);
    }

    // An answer that arrives after the route moved to another organisation
    // is dropped; the new organisation's answer decides.
    void gateDropsLateAnswers()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        // The held answer makes the user an owner, so applying it late would visibly turn Denied
        // into Allowed. The queue is used in the order of the requests: acme gets this one, globex
        // the next.
        rig.org.enqueue("GET", MePath, Answer::json(200, me(true, {})).held());
        rig.org.enqueue("GET", MePath, Answer::json(200, me(false, {})));

        PermissionGate gate(rig.checker, u"report"_s);
        QCOMPARE(gate.status(), PermissionGate::Checking);
        // The first request must have reached the service before the route moves; otherwise the
        // globex request could take the held answer.
        QTRY_COMPARE(rig.org.heldCount(), 1);
        rig.router.navigate(u"/globex/reports"_s);
        QTRY_COMPARE(gate.status(), PermissionGate::Denied);
        rig.org.releaseHeld();
        QTest::qWait(50); // the late "owner" answer has arrived by now
        QCOMPARE(gate.status(), PermissionGate::Denied);
        const auto asked = rig.org.received("GET", MePath);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).query.toString(), u"organization_id=org-2"_s);

        // A new query on the same screen asks nothing; a new path asks anew.
        rig.router.navigate(u"/globex/reports?page=2"_s);
        QCOMPARE(gate.status(), PermissionGate::Denied);
        rig.org.setDefault("GET", MePath, Answer::json(200, me(false, { { "report", "read" } })));
        rig.router.navigate(u"/globex/reports/agents"_s);
        // The status returns to Checking at once, so the verdict for the old path does not linger
        // on the new one.
        QCOMPARE(gate.status(), PermissionGate::Checking);
        QTRY_COMPARE(gate.status(), PermissionGate::Allowed);
        // One request each for acme, globex and the agents path; the change of query added none.
        QCOMPARE(rig.org.count("GET", MePath), 3);
    }

    // The user holds two permissions but is not the owner. That fails a gate for owners only,
    // while the same answer is enough for the settings area.
    void ownerOnlyAndSettingsGate()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        rig.org.setDefault("GET", MePath,
            Answer::json(200, me(false, { { "organization", "read" }, { "report", "read" } })));
        PermissionGate owner(rig.checker, {});
        owner.setOwnerOnly(true);
        QTRY_COMPARE(owner.status(), PermissionGate::Denied);

        rig.router.navigate(u"/acme/settings/whatsapp"_s);
        PermissionGate settings(rig.checker, {});
        // Empties the log of the first gate's requests. That gate is still alive and follows the
        // router too, so the end of the test asks only whether there was a request, not how many.
        rig.org.clearLog();
        settings.setSettingsArea(true);
        QCOMPARE(settings.status(), PermissionGate::Allowed); // without asking
        rig.router.navigate(u"/acme/settings/ticket-status"_s);
        QCOMPARE(settings.status(), PermissionGate::Checking);
        QTRY_COMPARE(settings.status(), PermissionGate::Allowed);
        const auto asked = rig.org.received("GET", MePath);
        QVERIFY(!asked.isEmpty());
    }

    // The guarded screen is not created while the check runs, nor when it
    // denies; the Access Denied view's buttons are found by name and pressed.
    void guardCreatesScreenOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("denied") << false;
    }

    void guardCreatesScreenOnlyWhenAllowed()
    {
        QFETCH(bool, allowed);
        Rig rig;
        QVERIFY(rig.isReady());
        rig.router.navigate(u"/acme/roles"_s);
        // The denied row holds role.update, so the resource matches and only the action is wrong.
        // The answer is held to keep the guard in its checking state for the first comparisons.
        rig.org.enqueue("GET", MePath,
            Answer::json(200, me(false, { { "role", allowed ? "read" : "update" } })).held());

        QQmlEngine engine;
        // The program's own modules are found in the resources, Qt's own in the installed import
        // path.
        engine.setImportPathList({ u"qrc:/"_s, u"qrc:/qt-project.org/imports"_s,
            QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });
        QQmlComponent component(&engine);
        // The counter made rises when the inner Rectangle is completed, which shows creation even
        // if the item were gone again. checker is a required property, so it has to be passed at
        // creation.
        component.setData(R"(
            import QtQuick
            import Ombrel.Team
            Item {
                id: root
                width: 800; height: 600
                property int made: 0
                property alias guard: guard
                required property PermissionChecker checker
                PermissionGuard {
                    id: guard
                    anchors.fill: parent
                    checker: root.checker
                    resource: "role"
                    Rectangle { objectName: "screen"; Component.onCompleted: root.made++ }
                }
            })",
            QUrl(u"qrc:/test/Guard.qml"_s));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The root is declared after the engine, the component and the rig, and is therefore
        // destroyed before them and before the checker it refers to.
        std::unique_ptr<QObject> root(component.createWithInitialProperties(
            { { u"checker"_s, QVariant::fromValue(&rig.checker) } }));
        QVERIFY2(root, qPrintable(component.errorString()));
        QTRY_COMPARE(rig.org.heldCount(), 1);
        // Two separate signs that nothing was built: the counter and the search by object name.
        QCOMPARE(root->property("made").toInt(), 0);
        QVERIFY(!root->findChild<QQuickItem *>(u"screen"_s));

        rig.org.releaseHeld();
        auto *guard = root->property("guard").value<QObject *>();
        auto *gate = guard->property("gate").value<PermissionGate *>();
        QTRY_VERIFY(!gate->isChecking());
        QCOMPARE(gate->isAllowed(), allowed);
        QCOMPARE(root->property("made").toInt(), allowed ? 1 : 0);
        if (allowed) return;

        // Denied: the view names what is missing; its buttons are found by
        // name and pressed as a screen reader does.
        QQuickWindow window;
        window.resize(800, 600);
        auto *item = qobject_cast<QQuickItem *>(root.get());
        // Sets only the visual parent; the unique_ptr remains the owner of the item.
        item->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(Accessibility::find(item, u"Access Denied"_s));
        bool sawBadge = false;
        // The badge is recognised by its text, written with a colon. The guard was given only the
        // resource, so "read" is its default action.
        for (QQuickItem *child : root->findChildren<QQuickItem *>())
            sawBadge = sawBadge || child->property("text").toString() == u"role:read"_s;
        QVERIFY(sawBadge);
        // The queued answer is used up and both buttons change the route, which starts a new
        // check. An empty list keeps the user denied, so the view with the second button comes
        // back.
        rig.org.setDefault("GET", MePath, Answer::json(200, me(false, {})));
        QVERIFY(Accessibility::press(Accessibility::find(item, u"Go Back"_s)));
        // /acme/reports is where the Rig constructor went before this test opened the roles.
        QCOMPARE(rig.router.path(), u"/acme/reports"_s);
        QTRY_VERIFY(gate->isDenied()); // asked anew for the new route
        QVERIFY(Accessibility::press(Accessibility::find(item, u"Go to Dashboard"_s)));
        QCOMPARE(rig.router.path(), u"/acme/dashboard"_s);
    }
};

// The guard test shows a QQuickWindow, so a GUI application is needed here.
QTEST_MAIN(TestTeamPermissions)
#include "tst_team_permissions.moc"
