// SPDX-License-Identifier: GPL-3.0-or-later
// A customer organisation's whole life against the dev server, through the
// program's own view models: created with a logo, found by the service's
// search, renamed and given another phone on the edit form, and deleted from
// the list after the confirmation. And the screens as the program shows
// them: the rail leads to the list, a name opens the page, "Create" the form.

#include "DevServerProcess.h"
#include "app/AppServices.h"
#include "customers/organizations/OrganizationFormViewModels.h"
#include "customers/organizations/OrganizationListViewModel.h"
#include "support/Accessibility.h"
#include "support/AppUnderTest.h"
#include "support/DeskWindow.h"
#include "ui/LogoUploader.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {
// Checks customer organisations against a running dev server in two ways. One test calls the
// program's view models directly and asks the service's search what it now holds; the other shows
// the real window and presses controls by their accessible names. Both share one server process,
// started before them, but each signs in over HTTP and builds its own program object with its own
// state file. The steps inside a test build on each other: the id found after creating is the one
// that is edited and then deleted.
QByteArray picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so the fill is needed; the corners outside the
    // ellipse stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(QColor(37, 99, 235));
    painter.drawEllipse(QRect(0, 0, w, h));
    // Painting must be finished before the image is encoded.
    painter.end();
    QByteArray out;
    QBuffer buffer(&out);
    // The buffer writes straight into out, which holds the whole PNG when the function returns.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

using Accessibility::waitFor;
} // namespace

class TestE2eOrganizations : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Declared after m_root, so it is destroyed first, while the folder it was started in still
    // exists.
    DevServerProcess m_server;

    // Gives a program that is already signed in, or null when an organisation cannot be saved. It
    // reports failure by its return value because QVERIFY returns without one and so cannot be
    // used here; callers must check the pointer.
    std::unique_ptr<AppServices> signedIn(TestHttp &http, const TestHttp::Tokens &tokens)
    {
        // The counter goes up before use: the first program gets state-1.json, the second
        // state-2.json, so no stored state passes from one test to the next.
        AppOptions options = AppUnderTest::options(m_root.filePath(u"state-%1.json"_s.arg(++m_apps)));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        auto app = std::make_unique<AppServices>(settings, nullptr, options);
        app->state().storeTokens(tokens.access, tokens.refresh);
        const HttpResult orgs = http.get(
            QUrl(m_server.baseUrl() + u"/api/organization/app/6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s),
            tokens.access);
        for (const QJsonValue &v : orgs.json().value(u"data").toArray())
            if (!app->state().saveOrganisation(v.toObject())) return {};
        return app;
    }
    int m_apps = 0;

private Q_SLOTS:
    // Qt Test runs this once before the tests; if it fails, none of them runs.
    void initTestCase()
    {
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void createFindEditDelete()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        QVERIFY(!tokens.access.isEmpty());
        std::unique_ptr<AppServices> made = signedIn(http, tokens);
        QVERIFY(made);
        AppServices &app = *made;
        CustomerServices &customers = *app.customers();
        ContactApi &contacts = customers.contacts();
        // Asks the service anew on each call, so a result shows what was saved there and not what
        // a view model still remembers.
        const auto find = [&](const QString &text) {
            const ApiResponse res
                = QCoro::waitFor(contacts.search(u"acme"_s, text, 1, 10, ContactType::Customer));
            return res.items();
        };

        // Create, with a logo picked before saving.
        app.router()->navigate(u"/acme/organizations/new"_s);
        // Declared after the program object, so it goes first at the end of the test, while the
        // services are still alive.
        QObject page;
        OrganizationCreateViewModel *create = customers.organizationCreateViewModel(&page);
        // The code arrives some time after the form opens. It has to be in before saving, as the
        // stored record is compared with it below.
        QTRY_VERIFY(create->code().startsWith(u"CUST-"_s));
        create->setCompanyName(u"Quillfeather Press"_s);
        create->details()->setText(ContactDetails::Address, 0, u"city"_s, u"Leeds"_s);
        // Picking runs as a coroutine, so the test waits for it; the picture is then only pending
        // until the save.
        QCoro::waitFor(create->logo()->pick(ImageFile(picture(1200, 600), u"quill.png"_s, u"image/png"_s)));
        QVERIFY(create->logo()->hasPending());
        QCoro::waitFor(create->saveFlow());
        QCOMPARE(create->error(), QString());
        QCOMPARE(app.router()->path(), u"/acme/organizations"_s);

        // The service finds it, with its logo as the shrunk JPEG.
        const QJsonArray found = find(u"Quillfeather"_s);
        QCOMPARE(found.size(), 1);
        const QJsonObject record = found.first().toObject();
        const QString id = record.value(u"id"_s).toString();
        QCOMPARE(record.value(u"type"_s).toInt(), 1);
        QCOMPARE(record.value(u"code"_s).toString(), create->code());
        // Fetched with an empty token: the logo's address must answer without a sign-in.
        const HttpResult logo = http.get(QUrl(record.value(u"logo_url"_s).toString()), {});
        QCOMPARE(logo.status, 200);
        // The 1200 by 600 picture comes back at 512 by 256: both sides are scaled by 512/1200, so
        // the two to one shape is kept.
        QCOMPARE(QImage::fromData(logo.body).size(), QSize(512, 256));
        // The picture was handed over as PNG, so a JPEG start shows that it was encoded again.
        QVERIFY(logo.body.startsWith("\xff\xd8\xff"));

        // Edit: another name and a second phone chosen as primary.
        app.router()->navigate(u"/acme/organizations/"_s + id);
        // No id is passed here; the route set just before is what names the record, so the
        // navigation has to come first.
        OrganizationEditViewModel *edit = customers.organizationEditViewModel(&page);
        QTRY_VERIFY(edit->loaded());
        QCOMPARE(edit->companyName(), u"Quillfeather Press"_s);
        QCOMPARE(edit->logo()->logoUrl(), record.value(u"logo_url"_s).toString());
        edit->setCompanyName(u"Quillfeather & Sons"_s);
        edit->details()->add(ContactDetails::Phone);
        // The added row is the last one: with one phone before, the count is now 2 and the index
        // 1.
        const int last = edit->details()->count(ContactDetails::Phone) - 1;
        edit->details()->setText(ContactDetails::Phone, last, u"number"_s, u"+44 113 496 0000"_s);
        edit->details()->setPrimary(ContactDetails::Phone, last);
        QCoro::waitFor(edit->saveFlow());
        QCOMPARE(edit->error(), QString());
        QCOMPARE(edit->success(), u"Organization updated"_s);
        // "Sons" occurs only in the new name, so a match proves that the rename was stored.
        const QJsonArray renamed = find(u"Sons"_s);
        QCOMPARE(renamed.size(), 1);
        QCOMPARE(renamed.first()[u"name"_s].toString(), u"Quillfeather & Sons"_s);
        // The record's single phone field carries the number marked as primary.
        QCOMPARE(renamed.first()[u"phone"_s].toString(), u"+44 113 496 0000"_s);

        // Delete from the list, after saying yes.
        app.router()->navigate(u"/acme/organizations?q=Quillfeather"_s);
        OrganizationListViewModel *list = customers.organizationListViewModel(&page);
        // The spy must exist before the reload, since it records only signals sent after it was
        // made.
        QSignalSpy settled(list, &PagedListModel::settled);
        list->reload();
        QVERIFY(settled.wait());
        QCOMPARE(list->count(), 1);
        ConfirmDialogService &confirm = *app.shell()->confirm();
        // Connected before the deletion is asked for, so the question cannot be missed. The signal
        // does not say whether the dialog opened or closed, hence the isOpen check before
        // accepting.
        connect(&confirm, &ConfirmDialogService::changed, this, [&confirm] {
            if (confirm.isOpen()) confirm.accept();
        });
        list->deleteOrganization(id);
        // The expression is evaluated on every try, so each one is a fresh search; the list's own
        // row is checked after that.
        QTRY_VERIFY(find(u"Quillfeather"_s).isEmpty());
        QTRY_COMPARE(list->count(), 0);
    }

    void screensFromTheRail()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        std::unique_ptr<AppServices> app = signedIn(http, tokens);
        QVERIFY(app);
        DeskWindow desk(*app);
        QVERIFY(desk.show());
        QQuickItem *root = desk.window.contentItem();
        // Looks the control up anew on each press, because changing screens can replace the items.
        auto press = [&](const QString &name) { return Accessibility::press(waitFor(root, name)); };

        app->router()->navigate(u"/acme/account"_s);
        QVERIFY(press(u"Orgs"_s));
        QTRY_COMPARE(app->router()->path(), u"/acme/organizations"_s);
        QVERIFY(waitFor(root, u"Search organizations..."_s));
        QVERIFY(waitFor(root, u"Page 1 of 2"_s));
        QVERIFY(press(u"Cobalt Medical"_s));
        QVERIFY(waitFor(root, u"Back to Organizations"_s));
        QVERIFY(waitFor(root, u"Edit Organization"_s));
        QVERIFY(press(u"Back to Organizations"_s));
        QVERIFY(press(u"Create"_s));
        QVERIFY(waitFor(root, u"Create Organization"_s));
        QVERIFY(waitFor(root, u"Upload logo"_s));
        QVERIFY(waitFor(root, u"Save Organization"_s));
        QVERIFY(waitFor(root, u"Custom Fields"_s));
        // The form has loaded all it asks for once the next code is in: a request
        // left running would outlive the program's objects when the test ends.
        std::function<bool(QQuickItem *)> showsNextCode = [&](QQuickItem *item) {
            // A hidden item fails here, and its children are hidden with it. An item without a
            // text property gives an empty string and does not match.
            if (item->isVisible() && item->property("text").toString().startsWith(u"CUST-"_s))
                return true;
            // Kept in a local so that begin and end belong to the same list; each childItems call
            // returns its own.
            const QList<QQuickItem *> children = item->childItems();
            return std::any_of(children.begin(), children.end(), showsNextCode);
        };
        QTRY_VERIFY(showsNextCode(root));
    }
};

// Creates a GUI application, which the window needs; a core-only one would not do.
QTEST_MAIN(TestE2eOrganizations)
#include "tst_e2e_organizations.moc"
