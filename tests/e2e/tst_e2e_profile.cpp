// SPDX-License-Identifier: GPL-3.0-or-later
// The workspace and profile menus as the program shows them, against the dev server, driven
// by pressing named controls: the groups and their remembered state, an entry without a
// screen yet, the version and the update check, and a password change refused and then done.

#include "DevServerProcess.h"
#include "app/AppServices.h"
#include "support/Accessibility.h"
#include "support/AppUnderTest.h"
#include "support/DeskWindow.h"

#include <QAccessible>
#include <QJsonArray>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Walks one signed-in user through the workspace menu, the profile menu and the password form in a
// real window, finding controls by what they tell accessibility tools. The helpers search the item
// tree by name, and add the role or description where a name alone is ambiguous. The single long
// test is a chain: each step starts on the screen the last one left, and the state file and server
// are shared throughout. The password change comes last because it alters the account on the
// server.
class TestE2eProfile : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Destroyed before m_root, which is declared above it and holds the server's folder.
    DevServerProcess m_server;

    // Grabs the window only when OMBREL_TEST_SHOTS names a folder. Saving does not create that
    // folder, and the test does not depend on the result.
    static void shot(MainWindow &window, const QString &name)
    {
        const QString dir = qEnvironmentVariable("OMBREL_TEST_SHOTS");
        if (!dir.isEmpty()) window.grabWindow().save(dir + u'/' + name + u".png"_s);
    }
    // Polls for up to 10 seconds, as screens load their data after they open. On a timeout it
    // returns null and logs the name, so the output tells which control was missing.
    static QQuickItem *waitFor(QQuickItem *root, const QString &name)
    {
        QQuickItem *found = nullptr;
        if (!QTest::qWaitFor([&] { return (found = Accessibility::find(root, name)) != nullptr; }, 10000))
            qWarning() << "nothing named" << name;
        return found;
    }
    /// The control named \a name that is a button (a heading may carry the same name).
    static QQuickItem *button(QQuickItem *item, const QString &name)
    {
        // Null ends the search, and so does a hidden item together with everything below it, so a
        // control on a covered screen that is not visible is never returned.
        if (!item || !item->isVisible()) return nullptr;
        // Many items have no accessible interface; they are passed over and their children still
        // searched.
        if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item))
            if (a->text(QAccessible::Name) == name && a->role() == QAccessible::Button) return item;
        // Depth first in child order: the first match wins.
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = button(child, name)) return found;
        return nullptr;
    }
    /// A group header of the workspace menu (the rail has an entry of the same name).
    static QQuickItem *group(QQuickItem *item, const QString &name)
    {
        if (!item || !item->isVisible()) return nullptr;
        // The open or closed state in the description is what tells the header from another
        // control with the same name, such as the rail's "Reports".
        if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item))
            if (a->text(QAccessible::Name) == name
                && (a->text(QAccessible::Description) == u"Expanded"
                    || a->text(QAccessible::Description) == u"Collapsed"))
                return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = group(child, name)) return found;
        return nullptr;
    }
    static QQuickItem *overlayOf(QQuickWindow &window)
    {
        // Menus and dialogs are drawn in the window's overlay, beside the root item and not inside
        // it. It is recognised by its class name, and only direct children are looked at; null
        // means that there is no overlay yet.
        for (QQuickItem *child : window.contentItem()->childItems())
            if (QByteArray(child->metaObject()->className()).contains("Overlay")) return child;
        return nullptr;
    }
    static void type(QWindow &window, QQuickItem *field, const QString &text)
    {
        // Keys are sent to the window, which hands them to the focused item, so the focus must be
        // set first. The text is added to what the field already holds.
        field->forceActiveFocus();
        // One key press per character; only Latin-1 text can be typed this way, as anything else
        // turns into 0.
        for (const QChar c : text)
            QTest::keyClick(&window, char(c.toLatin1()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The version given here is the one the server offers as an update, and the profile menu's
        // text is checked against it further down.
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s),
                     { u"--seed"_s, u"demo"_s, u"--update-version"_s, u"0.1.21"_s }),
            qPrintable(m_server.errorOutput()));
    }

    void menusAndPassword()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options = AppUnderTest::options(m_root.filePath(u"state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        // Sends the update check to the dev server, so the answer does not depend on any real
        // release.
        settings.updateUrl = m_server.baseUrl() + u"/updates/latest.json"_s;
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        const HttpResult orgs
            = http.get(QUrl(m_server.baseUrl()
                           + u"/api/organization/app/6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s),
                tokens.access);
        for (const QJsonValue &v : orgs.json().value(u"data").toArray())
            app.state().saveOrganisation(v.toObject());

        DeskWindow desk(app);
        QVERIFY(desk.show());
        QQuickItem *root = desk.root();
        auto press = [&](const QString &name) { return Accessibility::press(waitFor(root, name)); };

        // The rail's "Settings" opens the workspace menu.
        app.router()->navigate(u"/acme/dashboard"_s);
        QVERIFY(press(u"Settings"_s));
        QTRY_COMPARE(app.router()->path(), u"/acme/account"_s);
        QVERIFY(waitFor(root, u"demo"_s));
        QVERIFY(waitFor(root, u"Agent · Acme Corporation"_s));
        // The waits above have shown that the menu is there, so these entries are looked up at
        // once, without waiting.
        for (const QString &name : { u"Agents"_s, u"Roles"_s, u"Ticket Status"_s, u"SLA policies"_s,
                 u"Insights"_s, u"Knowledge Base"_s, u"Storage"_s, u"Help & Support"_s,
                 u"Attributes"_s, u"Ticket Custom Fields"_s, u"Log out"_s })
            QVERIFY2(Accessibility::find(root, name), qPrintable(name));
        QVERIFY(!Accessibility::find(root, u"Ticket Reports"_s)); // "Reports" starts closed
        QVERIFY(Accessibility::press(group(root, u"Reports"_s)));
        QVERIFY(waitFor(root, u"Agent Reports"_s));
        shot(desk.window, u"workspace-menu"_s);
        // Read back from the stored state, not the screen: opening the group must have written an
        // object like {"reports": true}.
        const auto stored = app.state().persisted().jsonObject(u"account-open-groups"_s);
        QVERIFY(stored.has_value());
        QCOMPARE(stored->value(u"reports"), QJsonValue(true));

        // An entry whose screen is not built says so.
        QVERIFY(press(u"Storage"_s));
        QTRY_COMPARE(app.router()->path(), u"/acme/storage"_s);
        QVERIFY(waitFor(root, u"This screen is not available yet."_s));
        QVERIFY(press(u"Back"_s));
        QTRY_COMPARE(app.router()->path(), u"/acme/account"_s);
        QVERIFY(waitFor(root, u"Agent Reports"_s)); // the group stays open

        // The account menu's "Account" opens the profile menu.
        QVERIFY(press(u"Account menu"_s));
        QQuickItem *account = nullptr;
        // The overlay is looked up again on each try, as it may appear only with the menu.
        // Searching inside it keeps an "Account" elsewhere in the window from being taken.
        QTRY_VERIFY((account = Accessibility::find(overlayOf(desk.window), u"Account"_s)));
        QVERIFY(Accessibility::press(account));
        QTRY_COMPARE(app.router()->path(), u"/acme/profile"_s);
        // Taken from the settings, so the expected texts follow the build's own version.
        const QString version = app.settings().version;
        QVERIFY(waitFor(root, u"App Version: "_s + version));
        QVERIFY(waitFor(root, u"Installed as: Desktop"_s));
        QVERIFY(press(u"Check for updates"_s));
        QVERIFY(waitFor(root, u"Ombrel Desk 0.1.21 · you have "_s + version));
        QVERIFY(Accessibility::find(root, u"Update now"_s));
        shot(desk.window, u"profile-menu"_s);

        // Change password: the service's refusal goes under the current password.
        QVERIFY(Accessibility::press(button(root, u"Change Password"_s)));
        QTRY_COMPARE(app.router()->path(), u"/acme/profile/change-password"_s);
        // All three fields are filled, so it is the wrong current password that the service turns
        // down.
        type(desk.window, waitFor(root, u"Current Password"_s), u"wrong-one"_s);
        type(desk.window, waitFor(root, u"New Password"_s), u"Better-pass1"_s);
        type(desk.window, waitFor(root, u"Confirm New Password"_s), u"Better-pass1"_s);
        QTRY_VERIFY(button(root, u"Change Password"_s));
        QVERIFY(Accessibility::press(button(root, u"Change Password"_s)));
        QVERIFY(waitFor(root, u"The current password is incorrect"_s));
        shot(desk.window, u"change-password-refused"_s);
        QQuickItem *current = waitFor(root, u"Current Password"_s);
        // Emptied first, since typing adds to the text and the two passwords would run together.
        // The new password is not typed again, so the form has to keep it after a refusal.
        current->setProperty("text", QString());
        type(desk.window, current, u"ombrel-demo"_s);
        QVERIFY(Accessibility::press(button(root, u"Change Password"_s)));
        QVERIFY(waitFor(root, u"Password changed successfully."_s));
        // A fresh sign-in over HTTP proves that the service took the new password, beyond the
        // message on the screen.
        QVERIFY(!http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s, u"Better-pass1"_s).access.isEmpty());
    }
};

QTEST_MAIN(TestE2eProfile)
#include "tst_e2e_profile.moc"
