// SPDX-License-Identifier: GPL-3.0-or-later
// The customers' settings screens as the program shows them, against the dev
// server: the contact settings route forwards to its tab without a history
// entry, the custom field editor and the attribute screen list the demo's
// rows, and their dialogs open by pressing named controls.

#include "DevServerProcess.h"
#include "app/AppServices.h"
#include "app/QmlModules.h"
#include "host/MainWindow.h"
#include "support/Accessibility.h"
#include "support/AppUnderTest.h"
#include "support/DeskWindow.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// Drives the settings screens and a ticket's edit form in a real window against one dev server.
// The first test moves through the routes by pressing controls and checks paths, history, marked
// tabs and dialogs; it cancels both dialogs it opens. The second prepares a ticket over HTTP,
// fills in the form on screen and reads the saved values back over HTTP. Each test builds its own
// program with its own state file, and signs in and stores its organisations before the window
// opens.
class TestE2eSettingsPages : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Shared by both tests, so what one stores on the server is there for the other. It is
    // destroyed before the folder in m_root.
    DevServerProcess m_server;

    // Saves what the window shows when OMBREL_TEST_SHOTS names a folder.
    static void shot(MainWindow &window, const QString &name)
    {
        const QString dir = qEnvironmentVariable("OMBREL_TEST_SHOTS");
        if (!dir.isEmpty()) window.grabWindow().save(dir + u'/' + name + u".png"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests ask for the server's address, so it has to be running before either of them
        // starts.
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void customerSettings()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options = AppUnderTest::options(m_root.filePath(u"state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        const HttpResult orgs
            = http.get(QUrl(m_server.baseUrl()
                           + u"/api/organization/app/6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s),
                tokens.access);
        // Only the organisation whose nick_name is "acme" is stored here; that name is also the
        // first part of the routes below.
        for (const QJsonValue &v : orgs.json().value(u"data").toArray())
            if (v.toObject().value(u"nick_name").toString() == u"acme")
                app.state().saveOrganisation(v.toObject());

        DeskWindow desk(app);
        QVERIFY(desk.show());
        MainWindow &window = desk.window;
        // Two places to search from: the root item holds the screens, while the window's content
        // item also covers the overlay in which dialogs and menus are shown.
        QQuickItem *root = window.rootObject();

        // The workspace menu's settings group (open at first) leads to the screens.
        app.router()->navigate(u"/acme/account"_s);
        QQuickItem *entry = nullptr;
        // find looks once and does not wait, so the macro repeats it; the assignment keeps the
        // item for the press.
        QTRY_VERIFY((entry = Accessibility::find(root, u"Contact"_s)));
        QVERIFY(Accessibility::press(entry));
        // Forwarded to the tab, replacing the history entry of /settings/contact.
        QTRY_COMPARE(app.router()->path(), u"/acme/settings/contact/custom-fields"_s);
        // The history holds the earlier paths without the current one. Had the forward added an
        // entry, /acme/settings/contact would be last here, and going back would land on a route
        // that only forwards again.
        QCOMPARE(app.router()->history().last(), u"/acme/account"_s);
        QTRY_VERIFY(Accessibility::find(root, u"Custom Fields"_s));
        // The row comes from the service, so it may show later than the screen around it.
        QTRY_VERIFY(Accessibility::find(root, u"Edit Preferred Language"_s));
        QVERIFY(Accessibility::find(root, u"Contact Settings"_s));
        shot(window, u"contact-custom-fields"_s);
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Add Field"_s)));
        // Either name is accepted for the dialog's first field: its key or its label.
        QTRY_VERIFY(Accessibility::find(window.contentItem(), u"field_name"_s)
            || Accessibility::find(window.contentItem(), u"Name"_s));
        shot(window, u"add-field-dialog"_s);
        // Closes the dialog without adding a field, and frees the window for the next steps.
        QVERIFY(Accessibility::press(Accessibility::find(window.contentItem(), u"Cancel"_s)));

        // The organisation frame has two tabs; its route forwards to Profile.
        app.router()->navigate(u"/acme/settings/organization"_s);
        QTRY_COMPARE(app.router()->path(), u"/acme/settings/organization/profile"_s);
        QTRY_VERIFY(Accessibility::find(root, u"Organization Settings"_s));
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Custom Fields"_s)));
        QTRY_COMPARE(app.router()->path(), u"/acme/settings/organization/custom-fields"_s);
        // This row belongs to the organisations' fields, so it shows that the tab changed its
        // content and not only the path.
        QTRY_VERIFY(Accessibility::find(root, u"Edit Account Tier"_s));
        // The open tab is the marked one, and only it, also after going back.
        const auto tabChecked = [&](const QString &name) {
            // Searches for a visible item that is a page tab with this name, since "Custom Fields"
            // may be used for other items too. It is a std::function because it calls itself, and
            // the casts give all its returns the same type, which the deduced return type
            // requires.
            const std::function<QQuickItem *(QQuickItem *)> tab = [&](QQuickItem *item) {
                if (!item || !item->isVisible()) return static_cast<QQuickItem *>(nullptr);
                if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item))
                    if (a->role() == QAccessible::PageTab && a->text(QAccessible::Name) == name)
                        return item;
                for (QQuickItem *child : item->childItems())
                    if (QQuickItem *found = tab(child)) return found;
                return static_cast<QQuickItem *>(nullptr);
            };
            QQuickItem *found = tab(root);
            // A tab that is not found counts as unchecked. The waiting check on the open tab
            // therefore comes before the check that the other one is unmarked: by then the tabs
            // are on screen.
            return found && found->property("checked").toBool();
        };
        QTRY_VERIFY(tabChecked(u"Custom Fields"_s));
        QVERIFY(!tabChecked(u"Profile"_s));
        // Leads straight to the profile tab, as the route that forwarded there left no entry of
        // its own.
        app.router()->back();
        QTRY_COMPARE(app.router()->path(), u"/acme/settings/organization/profile"_s);
        QTRY_VERIFY(tabChecked(u"Profile"_s));
        QVERIFY(!tabChecked(u"Custom Fields"_s));

        // The attribute screen: the demo rows, and the dialog.
        app.router()->navigate(u"/acme/settings/attribute"_s);
        // Once a demo row is in, the rest of the screen can be looked up without waiting.
        QTRY_VERIFY(Accessibility::find(root, u"Edit Billing"_s));
        QVERIFY(Accessibility::find(root, u"Search attributes..."_s));
        shot(window, u"attributes"_s);
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Create"_s)));
        QTRY_VERIFY(Accessibility::find(window.contentItem(), u"Create Attribute"_s));
        shot(window, u"create-attribute"_s);
        // The type picker opens and takes a choice by name.
        QQuickItem *overlay = nullptr;
        // Popups are children of the window's overlay, which is known by its class name. Searching
        // inside it finds the dialog's controls and not those of the screen behind.
        for (QQuickItem *child : window.contentItem()->childItems())
            if (QByteArray(child->metaObject()->className()).contains("Overlay")) overlay = child;
        QVERIFY(overlay);
        QQuickItem *type = Accessibility::find(overlay, u"Type"_s);
        QVERIFY(type);
        // The picker starts on "Tag", so the later change to "Unit" can only come from the choice
        // made here.
        QCOMPARE(type->property("displayText").toString(), u"Tag"_s);
        QVERIFY(Accessibility::press(type));
        QQuickItem *unit = nullptr;
        // The list of choices opens as a popup of its own in the same overlay, after the press,
        // hence the wait.
        QTRY_VERIFY((unit = Accessibility::find(overlay, u"Unit"_s)));
        QVERIFY(Accessibility::press(unit));
        QTRY_COMPARE(type->property("displayText").toString(), u"Unit"_s);
        // Nothing is created: the choice is dropped with the dialog.
        QVERIFY(Accessibility::press(Accessibility::find(window.contentItem(), u"Cancel"_s)));
    }

    // A ticket's edit form shows the ticket fields; ticking two boxes of a
    // multi-select field saves both.
    void ticketEditFormSavesItsFields()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        // A state file of its own, so nothing the other test stored is read here.
        AppOptions options = AppUnderTest::options(m_root.filePath(u"state-ticket.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        const HttpResult orgs
            = http.get(QUrl(m_server.baseUrl()
                           + u"/api/organization/app/6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s),
                tokens.access);
        QString acmeId;
        for (const QJsonValue &v : orgs.json().value(u"data").toArray()) {
            app.state().saveOrganisation(v.toObject());
            // The id is picked out for the requests below, which name the organisation by id in
            // their query while the path uses its nick name.
            if (v.toObject().value(u"nick_name").toString() == u"acme")
                acmeId = v.toObject().value(u"id").toString();
        }
        const QString api = m_server.baseUrl() + u"/o/acme/api"_s;
        // The ticket is made over HTTP, so the test of the edit form does not depend on the form
        // for new tickets.
        const HttpResult created = http.postJson(
            QUrl(api + u"/tickets?organization_id="_s + acmeId),
            { { u"title"_s, u"Sync stops at midnight"_s }, { u"priority"_s, 1 } }, tokens.access);
        const QString ticketId = created.json()[u"data"_s][u"id"_s].toString();
        QVERIFY(!ticketId.isEmpty());
        QString platforms;
        const HttpResult defs = http.get(
            QUrl(api + u"/custom-fields?entity_type=ticket&organization_id="_s + acmeId),
            tokens.access);
        // Stored values refer to their field by the definition's id, so the id is looked up by
        // name first. The check after the loop stops the test early if the field does not exist.
        for (const QJsonValue &d : defs.json().value(u"data").toArray())
            if (d[u"name"_s].toString() == u"platforms") platforms = d[u"id"_s].toString();
        QVERIFY(!platforms.isEmpty());

        DeskWindow desk(app);
        QVERIFY(desk.show());
        QQuickItem *root = desk.window.rootObject();
        app.router()->navigate(u"/acme/tickets/"_s + ticketId);
        // The new ticket is unassigned: the offer to take it is declined.
        QQuickItem *justView = nullptr;
        // The offer is a dialog, so it is searched for from the window's content item and not from
        // the root.
        QTRY_VERIFY((justView = Accessibility::find(desk.window.contentItem(), u"Just View"_s)));
        QVERIFY(Accessibility::press(justView));
        // The dialog has to be gone before the screen under it is used.
        QTRY_VERIFY(!Accessibility::find(desk.window.contentItem(), u"Just View"_s));
        QQuickItem *actions = nullptr;
        QTRY_VERIFY((actions = Accessibility::find(root, u"Actions"_s)));
        QVERIFY(Accessibility::press(actions));
        QQuickItem *edit = nullptr;
        QTRY_VERIFY((edit = Accessibility::find(desk.window.contentItem(), u"Edit"_s)));
        QVERIFY(Accessibility::press(edit));
        QQuickItem *linuxBox = nullptr;
        QTRY_VERIFY((linuxBox = Accessibility::find(desk.window.contentItem(), u"Linux"_s)));
        // Both boxes belong to the same form, so once "Linux" is there "Web" needs no wait.
        QQuickItem *webBox = Accessibility::find(desk.window.contentItem(), u"Web"_s);
        QVERIFY(webBox);
        QVERIFY(Accessibility::press(linuxBox));
        QVERIFY(Accessibility::press(webBox));
        // Read before saving, so a press that did not tick its box fails here and not in the
        // stored value.
        QVERIFY(linuxBox->property("checked").toBool() && webBox->property("checked").toBool());
        QQuickItem *dialog = linuxBox;
        // Climbs from the ticked box to the nearest ancestor whose class name contains "Popup", so
        // that "Save" is the button of this form and not one elsewhere in the window. If there is
        // no such ancestor, the whole window is searched.
        while (dialog && !QByteArray(dialog->metaObject()->className()).contains("Popup"))
            dialog = dialog->parentItem();
        QQuickItem *save = Accessibility::find(dialog ? dialog : desk.window.contentItem(), u"Save"_s);
        QVERIFY(save);
        QVERIFY(Accessibility::press(save));

        const QUrl values(api + u"/custom-field-values/ticket/"_s + ticketId
            + u"?organization_id="_s + acmeId);
        // Saving goes on after the press, so the service is asked again and again, for up to 10
        // seconds, until it holds a value for this ticket.
        QTRY_VERIFY_WITH_TIMEOUT(!http.get(values, tokens.access).json()[u"data"_s].toArray().isEmpty(), 10000);
        QString stored;
        // Other fields of the ticket may have values as well; only the one with the looked-up
        // definition id counts.
        for (const QJsonValue &v : http.get(values, tokens.access).json()[u"data"_s].toArray())
            if (v[u"field_definition_id"_s].toString() == platforms) stored = v[u"value"_s].toString();
        // A multi-select field is stored as one string: the keys of the ticked options, not their
        // labels, joined by a comma without a space. "Linux" and "Web" give "linux,web".
        QCOMPARE(stored, u"linux,web"_s);
    }
};

// Both tests open a window, so this is the main function with a GUI application.
QTEST_MAIN(TestE2eSettingsPages)
#include "tst_e2e_settings_pages.moc"
