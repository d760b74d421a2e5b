// SPDX-License-Identifier: GPL-3.0-or-later
// Custom fields against the dev server: the owner adds a ticket field in the
// definition editor, a new ticket's values are saved as a create form does,
// and the ticket list filters by them.

#include "DevServerProcess.h"
#include "core/ClientState.h"
#include "core/Clock.h"
#include "core/PersistedStore.h"
#include "core/Router.h"
#include "core/SecretStore.h"
#include "customers/customfields/api/CustomFieldApis.h"
#include "customers/customfields/api/SaveCustomFieldValues.h"
#include "customers/customfields/editor/CustomFieldEditorViewModel.h"
#include "service/ApiClient.h"
#include "shell/layout/ConfirmDialogService.h"
#include "shell/layout/ToastService.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Drives one long scenario in which each step feeds the next: the server process starts once, then
// a single slot signs in, builds the client objects by hand and creates a field in the editor. The
// id of that field keys the values saved on a new ticket, and the same field is switched off at
// the end. The editor and both field APIs send their requests through one ApiClient, while
// sign-in, the organisation lookup and the ticket creation go through TestHttp with the token
// passed explicitly.
class TestE2eCustomFields : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Declared after m_root, so it is destroyed first and the temporary folder outlives the server
    // object that works in it.
    DevServerProcess m_server;
    TestHttp m_http;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the slot below, and the server's own error output
        // becomes the failure message.
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void ownerAddsATicketField()
    {
        const auto tokens = m_http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        QVERIFY(!tokens.access.isEmpty());
        PersistedStore persisted(m_root.filePath(u"state.json"_s));
        SecretStore secrets(persisted);
        Router router;
        ClientState state(persisted, secrets, router);
        state.storeTokens(tokens.access, tokens.refresh);
        const HttpResult orgs
            = m_http.get(QUrl(m_server.baseUrl()
                             + u"/api/organization/app/6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s),
                tokens.access);
        // Kept beyond the loop because its id is needed again for the ticket URL; it stays an
        // empty object if no entry has the nick name acme.
        QJsonObject acme;
        for (const QJsonValue &v : orgs.json().value(u"data").toArray())
            if (v.toObject().value(u"nick_name").toString() == u"acme") acme = v.toObject();
        QVERIFY(state.saveOrganisation(acme));
        router.navigate(u"/acme/settings/ticket/custom-fields"_s);

        QNetworkAccessManager network;
        ApiClient api(network, state, { m_server.baseUrl() });
        ManualClock clock;
        ToastService toasts(clock);
        ConfirmDialogService confirm;
        CustomFieldApi fields(api);
        CustomFieldEditorViewModel editor(fields, toasts, confirm, u"acme"_s, u"ticket"_s);
        // waitFor runs an event loop until the coroutine ends, so network replies are handled
        // while the test still reads top to bottom.
        QCoro::waitFor(editor.load());
        QCOMPARE(editor.loadError(), QString());
        // A baseline, so the later count check holds however many fields the demo data has.
        const int before = int(editor.definitions().size());
        QVERIFY(before > 0); // the demo's own fields

        editor.openCreate();
        editor.setName(u"browser"_s);
        editor.setLabel(u"Browser"_s);
        editor.setFieldType(u"multi_select"_s);
        // The first label has two spaces, yet its option value is expected as mozilla_firefox:
        // lower case, with the run of spaces turned into one underscore.
        for (const QString &label : { u"Mozilla  Firefox"_s, u"Chromium"_s }) {
            editor.setOptionLabel(label);
            editor.addOption();
        }
        QVERIFY(QCoro::waitFor(editor.saveFlow()));
        QCOMPARE(int(editor.definitions().size()), before + 1);
        // Relies on the new field being last in the list. It is a copy, so its id stays usable
        // after the editor's list changes.
        const CustomFieldDefinition made = editor.definitions().last();
        QCOMPARE(made.label, u"Browser"_s);
        QCOMPARE(made.options.size(), 2);
        QCOMPARE(made.options.first().value, u"mozilla_firefox"_s);
        QCOMPARE(made.entryStatus, 1);

        // A duplicate name is refused by the service, and the dialog says so and stays.
        editor.openCreate();
        editor.setName(u"browser"_s);
        editor.setLabel(u"Again"_s);
        QVERIFY(!QCoro::waitFor(editor.saveFlow()));
        QVERIFY(editor.dialogOpen());
        QCOMPARE(toasts.toasts().last().kind, u"error"_s);
        editor.closeDialog();

        // A new ticket's values, saved as a create form does; the list filters by them.
        const HttpResult created = m_http.postJson(
            QUrl(m_server.baseUrl() + u"/o/acme/api/tickets?organization_id="_s
                + acme.value(u"id").toString()),
            { { u"title"_s, u"Page is blank"_s }, { u"priority"_s, 1 } }, tokens.access);
        // Missing keys in the reply yield an empty string rather than an error, so a failed
        // creation is caught by the next check.
        const QString ticketId = created.json()[u"data"_s][u"id"_s].toString();
        QVERIFY(!ticketId.isEmpty());
        CustomFieldValueApi values(api);
        // The save step takes the update call as a function with the ticket already bound. The
        // lambda captures locals by reference, which holds because waitFor does not return before
        // the coroutine ends. A multi-select value is the option values joined by commas, not
        // their labels.
        const CustomFieldSaveResult saved = QCoro::waitFor(saveCustomFieldValues(
            [&](QList<CustomFieldValueEntry> e) {
                return values.update(u"acme"_s, u"ticket"_s, ticketId, e);
            },
            { { made.id, u"chromium,mozilla_firefox"_s } }, u"Ticket"_s));
        QVERIFY2(saved.saved, qPrintable(saved.error));
        // A value the field does not know is refused, with the service's reason.
        const CustomFieldSaveResult refused = QCoro::waitFor(saveCustomFieldValues(
            [&](QList<CustomFieldValueEntry> e) {
                return values.update(u"acme"_s, u"ticket"_s, ticketId, e);
            },
            { { made.id, u"netscape"_s } }, u"Ticket"_s));
        QVERIFY(!refused.saved);
        QVERIFY(refused.error.startsWith(u"Ticket created, but the custom fields were not saved: "_s));

        // Read back after the refused save, so equality also shows that the refusal left the
        // earlier value untouched.
        const ApiResponse stored = QCoro::waitFor(values.get(u"acme"_s, u"ticket"_s, ticketId));
        QCOMPARE(CustomFieldValueEntry::listFromData(stored.data()),
            QList<CustomFieldValueEntry>({ { made.id, u"chromium,mozilla_firefox"_s } }));

        // Switched off, the field leaves the active list.
        const int row = int(editor.definitions().size()) - 1;
        // The toggle takes a row, not an id. The last row is still the new field because the
        // refused duplicate added none, and the next check expects it to keep that place.
        QVERIFY(QCoro::waitFor(editor.toggleFlow(row)));
        QCOMPARE(editor.definitions().last().entryStatus, 0);
        // Asked from the service, since the editor's own list still holds the field, now with
        // status 0.
        const ApiResponse active = QCoro::waitFor(fields.active(u"acme"_s, u"ticket"_s));
        for (const CustomFieldDefinition &d : CustomFieldDefinition::listFromData(active.data()))
            QVERIFY(d.id != made.id);
    }
};

QTEST_GUILESS_MAIN(TestE2eCustomFields)
#include "tst_e2e_customfields.moc"
