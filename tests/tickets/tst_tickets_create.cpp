// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout/ToastService.h"
#include "shell/live/LiveTimers.h"
#include "support/ServiceHarness.h"
#include "tickets/create/TicketCreateRules.h"
#include "tickets/create/TicketCreateViewModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The request paths below spell out "org-1" and "t9" literally, so a change to either constant has
// to be made there as well.
const QString OrgId = u"org-1"_s;
const QString NewId = u"t9"_s;

// One field starts empty and one has a default, so a test can tell a typed value from a default
// nobody touched. Nothing is awaited, so the result is ready at once.
QCoro::Task<QVariantList> twoFields(QString)
{
    co_return QVariantList {
        QVariantMap { { u"id"_s, u"f1"_s }, { u"label"_s, u"Order"_s }, { u"fieldType"_s, u"text"_s },
            { u"defaultValue"_s, QString() } },
        QVariantMap { { u"id"_s, u"f2"_s }, { u"label"_s, u"Colour"_s }, { u"fieldType"_s, u"text"_s },
            { u"defaultValue"_s, u"blue"_s } },
    };
}

// Type 0 gives ids c1 and c2, any other type org1 and org2, so an id in a request shows which
// picker it came from. The second choice has no code, to exercise the label without one.
QCoro::Task<QList<TicketContactChoice>> someContacts(QString, int type, QString text)
{
    const QString kind = type == 0 ? u"c"_s : u"org"_s;
    co_return QList<TicketContactChoice> {
        TicketContactChoice(kind + u"1"_s, u"K-1"_s, text + u"First"_s, {}),
        TicketContactChoice(kind + u"2"_s, QString(), QString(), u"Second"_s),
    };
}

// The values PUT as the application sends it, so that it shows in the
// service's log among the other requests.
QCoro::Task<ApiResponse> putValues(
    ApiClient *api, QString nickname, QString ticketId, QList<CustomFieldValueEntry> entries)
{
    // The arguments are taken by value because the coroutine frame must keep them after the caller
    // has returned at the first suspension.
    auto task = api->orgCall(nickname, u"/api/custom-field-values/ticket/"_s + ticketId, {},
        RequestOptions::json("PUT", QJsonObject { { u"values"_s, CustomFieldValueEntry::toJsonArray(entries) } }));
    co_return co_await std::move(task);
}

QJsonObject participantsBody(const FakeService::Received &r)
{
    return r.json().toObject();
}
} // namespace

// The pure rules are checked directly. The form tests build a Rig, get a view model from make(),
// and wait with QTRY macros, which run the event loop until the fake service's answers have
// arrived.
class TestTicketsCreate : public QObject {
    Q_OBJECT

    /// The form against the fake organisation service; every request of a
    /// full save is answered with success unless a test says otherwise.
    struct Rig : ServiceHarness {
        // The default answers are in place before make() creates a view model, as the form begins
        // loading without further prompting. A test overrides one with enqueue(), which is used
        // for a single request; after that the default applies again.
        Rig()
        {
            addOrganisation(u"acme"_s, OrgId);
            signIn();
            using A = FakeService::Answer;
            org.setDefault("GET", u"/api/tickets/next-number"_s, A::ok(QJsonObject { { u"code"_s, u"1042"_s } }));
            // "New" stands before "Open" so that a form simply taking the first status would fail
            // the tests.
            org.setDefault("GET", u"/api/ticket-status"_s, A::ok(QJsonObject { { u"items"_s, QJsonArray {
                QJsonObject { { u"id"_s, u"s-new"_s }, { u"name"_s, u"New"_s } },
                QJsonObject { { u"id"_s, u"s-open"_s }, { u"name"_s, u"Open"_s } } } } }));
            // An agent carries both a participant id and a user id. They differ on purpose here,
            // as a save is expected to send u-kim and not pa1.
            org.setDefault("GET", u"/api/organizations/org-1/participants/agents"_s, A::ok(QJsonArray {
                QJsonObject { { u"id"_s, u"pa1"_s }, { u"user_id"_s, u"u-kim"_s }, { u"user_name"_s, u"Kim"_s } } }));
            org.setDefault("GET", u"/api/participants/requesters"_s, A::ok(QJsonArray {
                QJsonObject { { u"id"_s, u"c-lee"_s }, { u"name"_s, u"Lee"_s }, { u"email"_s, u"lee@x.test"_s } } }));
            // Assignment goes the other way: its path holds ag1, the record's own id, and not the
            // user id.
            org.setDefault("GET", u"/api/organizations/org-1/agent/assignable"_s, A::ok(QJsonObject { { u"items"_s, QJsonArray {
                QJsonObject { { u"id"_s, u"ag1"_s }, { u"user_id"_s, u"u-sam"_s }, { u"user_name"_s, u"Sam"_s },
                    { u"email"_s, u"sam@x.test"_s } } } } }));
            // The id in this answer feeds the paths of the later steps, which is why their answers
            // are registered under t9.
            org.setDefault("POST", u"/api/tickets"_s, A::json(201, QJsonObject { { u"success"_s, true },
                { u"data"_s, QJsonObject { { u"id"_s, NewId } } } }));
            org.setDefault("POST", u"/api/tickets/contact/c7"_s, A::json(201, QJsonObject { { u"success"_s, true },
                { u"data"_s, QJsonObject { { u"id"_s, NewId } } } }));
            org.setDefault("PUT", u"/api/tickets/t9/assign/ag1"_s, A::ok());
            org.setDefault("PUT", u"/api/custom-field-values/ticket/t9"_s, A::ok());
            org.setDefault("POST", u"/api/organizations/org-1/tickets/t9/participants"_s, A::ok());
            // A 404 for the grant is no failure: the save goes on to the plain upload registered
            // next. Other errors, such as 500 or 413, stop it.
            org.setDefault("POST", u"/api/chat/t9/upload-grant"_s, A::json(404, QJsonObject {}));
            org.setDefault("POST", u"/api/chat/t9/upload"_s, A::ok(QJsonObject { { u"id"_s, u"m1"_s } }));
            // The router starts on the form, so a later change to the ticket's path shows that a
            // save ran to its end.
            router.navigate(u"/acme/tickets/create"_s);
        }
        // A contact id makes the form belong to that contact, with "Ada" as its shown name;
        // without one the contact is free to choose.
        std::unique_ptr<TicketCreateViewModel> make(const QString &contactId = {})
        {
            TicketCreateViewModel::Deps deps;
            deps.api = api.get();
            deps.router = &router;
            deps.toasts = &toasts;
            deps.outside.fieldDefinitions = twoFields;
            deps.outside.findContacts = someContacts;
            // The lambda below copies this raw pointer. The client belongs to the Rig, so a view
            // model must be destroyed before its Rig; the tests ensure that by declaring the Rig
            // first.
            ApiClient *client = api.get();
            deps.outside.saveFieldValues = [client](QString n, QString id, QList<CustomFieldValueEntry> e) {
                return putValues(client, std::move(n), std::move(id), std::move(e));
            };
            auto vm = std::make_unique<TicketCreateViewModel>(std::move(deps));
            vm->start(u"acme"_s, contactId, contactId.isEmpty() ? QString() : u"Ada"_s);
            return vm;
        }
        /// Everything a form could ask for: an assignee, an agent and a
        /// requester, a field value, a description and a file.
        void fillAll(TicketCreateViewModel &vm)
        {
            // The lists load asynchronously, so the steps below wait for a list before picking
            // from it.
            QTRY_COMPARE(vm.agentOptions().size(), 1);
            vm.chooseAssignee(u"ag1"_s);
            QTRY_COMPARE(vm.participantRows().size(), 1);
            vm.toggleParticipant(0);
            // The rows follow the selected tab, so index 0 means Kim before this call and Lee
            // after it.
            vm.setParticipantTab(u"request"_s);
            // Waiting for the name matters: both tabs hold one row, so a check on the size alone
            // could pass while Kim is still shown.
            QTRY_COMPARE(vm.participantRows().value(0).toMap().value(u"name"_s), QVariant(u"Lee"_s));
            vm.toggleParticipant(0);
            QTRY_COMPARE(vm.fieldRows().size(), 2);
            vm.setFieldValue(u"f1"_s, u"A-17"_s);
            vm.setTitle(u"Printer on fire"_s);
            // The outer spaces are there so that a save can be checked for trimming.
            vm.setDescription(u"  It smokes.  "_s);
            vm.addFiles({ QUrl::fromLocalFile(file(u"shot.png"_s)) }, true);
        }
        // Writes a real file, 10 bytes unless told otherwise, since the form reads names and sizes
        // from disk. The QFile closes and flushes when it goes out of scope, before the caller
        // uses the path.
        QString file(const QString &name, const QByteArray &bytes = "0123456789")
        {
            const QString path = dir.filePath(name);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            return path;
        }
        /// The writes the save sent, in order.
        QStringList writes() const
        {
            // The GETs from loading the form are left out, so the list can be compared with the
            // exact steps of a save.
            QStringList out;
            for (const auto &r : org.received())
                if (r.method != "GET") out.append(QString::fromLatin1(r.method) + u' ' + r.path);
            return out;
        }
        QStringList toastLines() const
        {
            QStringList out;
            // Kind and title are joined, so one comparison checks both, as in "warning: Ticket
            // created, ...".
            for (const auto &t : toasts.toasts()) out.append(t.kind + u": "_s + t.title);
            return out;
        }
        // The clock must be declared before the toasts, because members are initialised in
        // declaration order and the toast service is constructed with it.
        ManualClock clock;
        ToastService toasts { clock };
    };

private Q_SLOTS:
    void preselectedStatus_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        // The ids are built from the position, so s1 is the second name. The third also matches,
        // but the first match wins.
        QTest::newRow("first named open") << QStringList { u"New"_s, u"Open"_s, u"open"_s } << u"s1"_s;
        QTest::newRow("any case") << QStringList { u"OPEN"_s } << u"s0"_s;
        // The comparison ignores case but not spaces: "Open " with a trailing space is no match.
        QTest::newRow("whole name only") << QStringList { u"Reopened"_s, u"Open "_s, u"Opened"_s } << QString();
        QTest::newRow("none") << QStringList {} << QString();
    }
    void preselectedStatus()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QList<TicketStatus> statuses;
        for (qsizetype i = 0; i < names.size(); ++i)
            statuses.append(TicketStatus::fromJson(QJsonObject { { u"id"_s, u"s"_s + QString::number(i) }, { u"name"_s, names.at(i) } }));
        QCOMPARE(TicketCreateRules::preselectedStatusId(statuses), expected);
    }

    // What the form loads on entry.
    void loadsTheForm()
    {
        Rig rig;
        QVERIFY(rig.isReady());
        auto vm = rig.make();
        QTRY_COMPARE(vm->statusId(), u"s-open"_s);
        QCOMPARE(vm->statusText(), u"Open"_s);
        QTRY_COMPARE(vm->nextNumber(), u"1042"_s);
        QTRY_COMPARE(vm->customerOptions().size(), 2);
        QCOMPARE(vm->customerOptions().at(0).toMap().value(u"label"_s), QVariant(u"K-1 - First"_s));
        // Without a code the separator stays, so the label begins with a space and a dash.
        QCOMPARE(vm->customerOptions().at(1).toMap().value(u"label"_s), QVariant(u" - Second"_s));
        QTRY_COMPARE(vm->fieldRows().size(), 2);
        // A field's default appears as its value before the user has typed anything.
        QCOMPARE(vm->fieldRows().at(1).toMap().value(u"value"_s), QVariant(u"blue"_s));
        const auto statusRequest = rig.org.received("GET", u"/api/ticket-status"_s).value(0);
        QCOMPARE(statusRequest.query.queryItemValue(u"limit"_s), u"50"_s);
        // A status list that does not load leaves the choice empty.
        Rig failing;
        // The failing answer has to be set before make(), which sets off the status request.
        failing.org.setDefault("GET", u"/api/ticket-status"_s, FakeService::Answer::json(500, QJsonObject { { u"success"_s, false } }));
        auto other = failing.make();
        QTRY_COMPARE(failing.org.count("GET", u"/api/ticket-status"_s), 1);
        // The ticket number still arrives, so one failed list does not hold back the rest of the
        // form.
        QTRY_COMPARE(other->nextNumber(), u"1042"_s);
        QCOMPARE(other->statusId(), QString());
        QCOMPARE(other->statusText(), u"Select status"_s);
    }

    void fileFilter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("image") << u"shot.PNG"_s << true;
        QTest::newRow("video") << u"clip.mp4"_s << true;
        QTest::newRow("audio") << u"voice.ogg"_s << true;
        QTest::newRow("pdf") << u"invoice.pdf"_s << true;
        QTest::newRow("word, upper case") << u"REPORT.DOCX"_s << true;
        QTest::newRow("7z") << u"logs.7z"_s << true;
        QTest::newRow("rar") << u"logs.rar"_s << true;
        QTest::newRow("program") << u"setup.exe"_s << false;
        QTest::newRow("plain text") << u"notes.txt"_s << false;
        QTest::newRow("no extension") << u"README"_s << false;
        // Just the last extension counts, so a name that merely contains ".pdf" is refused.
        QTest::newRow("pdf in the middle") << u"invoice.pdf.sh"_s << false;
    }
    void fileFilter()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(TicketCreateRules::acceptsFile(name), accepted);
        // The chooser's filter and acceptsFile() must agree, or the dialog would offer files that
        // the form then drops.
        const QStringList filters = TicketCreateRules::chooserNameFilters();
        QCOMPARE(filters.size(), 1);
        // Takes the patterns out of a filter shaped like "Name (*.png *.pdf)": the part after the
        // bracket, without the closing one, split at spaces.
        const QStringList globs = filters.first().section(u'(', 1).chopped(1).split(u' ');
        // The patterns are lower case, so shot.PNG is looked up as "*.png".
        const QString ext = u"*."_s + name.section(u'.', -1).toLower();
        // For a name without a dot, section() returns the whole name, and "*.readme" would say
        // nothing about the filter.
        if (name.contains(u'.')) QCOMPARE(globs.contains(ext), accepted);
    }

    // The chooser keeps to the accepted types; a drop takes any file; folders never.
    void addingFiles()
    {
        Rig rig;
        auto vm = rig.make();
        // One accepted type, one refused type, a folder and a path that does not exist.
        const QVariantList urls { QUrl::fromLocalFile(rig.file(u"a.pdf"_s)), QUrl::fromLocalFile(rig.file(u"b.exe"_s)),
            QUrl::fromLocalFile(rig.dir.path()), QUrl::fromLocalFile(rig.dir.filePath(u"gone.png"_s)) };
        vm->addFiles(urls, true);
        QCOMPARE(vm->fileRows().size(), 1);
        // Without the type check a.pdf is added again and b.exe joins it, giving 1 + 2 = 3 rows.
        // Duplicates are kept; the folder and the absent file are still skipped.
        vm->addFiles(urls, false);
        QCOMPARE(vm->fileRows().size(), 3);
        QCOMPARE(vm->fileRows().at(2).toMap().value(u"name"_s), QVariant(u"b.exe"_s));
        QCOMPARE(vm->fileRows().at(2).toMap().value(u"sizeText"_s), QVariant(u"10 B"_s));
        // The second copy of a.pdf moves up, so the first name stays the same although a row is
        // gone.
        vm->removeFile(0);
        QCOMPARE(vm->files().size(), 2);
        QCOMPARE(vm->files().at(0).name(), u"a.pdf"_s);
    }

    void fileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << u"0 B"_s;
        QTest::newRow("negative") << qint64(-3) << u"0 B"_s;
        QTest::newRow("bytes") << qint64(1023) << u"1023 B"_s;
        QTest::newRow("kilobytes") << qint64(1536) << u"1.5 KB"_s;
        // 100 KB is about 0.098 MB, so 5.098 is rounded to 5.1.
        QTest::newRow("megabytes") << qint64(5 * 1024 * 1024 + 100 * 1024) << u"5.1 MB"_s;
        // Gigabytes have no larger unit above them, so 3 * 1024 of them are written out. The first
        // factor is a qint64 to keep the whole product in 64 bits.
        QTest::newRow("gigabytes, the largest unit") << qint64(3) * 1024 * 1024 * 1024 * 1024 << u"3072.0 GB"_s;
    }
    void fileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(TicketCreateRules::formatFileSize(bytes), text);
    }

    // Create, assign, values, participants, then the first message with the
    // file; then the new ticket opens.
    void saveOrder()
    {
        Rig rig;
        auto vm = rig.make();
        rig.fillAll(*vm);
        // The customer list must be there before index 1 can be chosen; that entry has the id
        // org2.
        QTRY_COMPARE(vm->customerOptions().size(), 2);
        vm->chooseCustomer(1);
        rig.org.clearLog();
        vm->save();
        // The flag is set before save() returns, with no event loop run in between. That is what
        // lets the second call be ignored, and the single POST to /api/tickets below confirms it.
        QVERIFY(vm->saving());
        vm->save(); // ignored while saving
        QTRY_COMPARE(rig.router.path(), u"/acme/tickets/t9"_s);
        QVERIFY(!vm->saving());
        // Participants are sent one request per person, hence the repeated path. The upload comes
        // last because it needs the ticket's id and the answer about the grant.
        QCOMPARE(rig.writes(), (QStringList { u"POST /api/tickets"_s, u"PUT /api/tickets/t9/assign/ag1"_s,
            u"PUT /api/custom-field-values/ticket/t9"_s,
            u"POST /api/organizations/org-1/tickets/t9/participants"_s,
            u"POST /api/organizations/org-1/tickets/t9/participants"_s,
            u"POST /api/chat/t9/upload-grant"_s, u"POST /api/chat/t9/upload"_s }));
        QCOMPARE(rig.toastLines(), QStringList());

        const QJsonObject body = rig.org.received("POST", u"/api/tickets"_s).at(0).json().toObject();
        QCOMPARE(body.value(u"title"_s).toString(), u"Printer on fire"_s);
        QCOMPARE(body.value(u"priority"_s), QJsonValue(0)); // none chosen: Low
        QCOMPARE(body.value(u"ticket_status_id"_s).toString(), u"s-open"_s);
        QCOMPARE(body.value(u"ticket_number"_s), QJsonValue(u""_s));
        QCOMPARE(body.value(u"customer_id"_s).toString(), u"org2"_s);
        QVERIFY(!body.contains(u"contact_id"_s));

        const QJsonArray values = rig.org.received("PUT", u"/api/custom-field-values/ticket/t9"_s).at(0).json()[u"values"_s].toArray();
        // Both fields are sent, also the one whose default was left untouched.
        QCOMPARE(values.size(), 2);
        QCOMPARE(values.at(0).toObject().value(u"value"_s).toString(), u"A-17"_s);
        QCOMPARE(values.at(1).toObject().value(u"value"_s).toString(), u"blue"_s);

        // A set is used because the order of the two participant requests is not part of what is
        // checked.
        QSet<QString> added;
        for (const auto &r : rig.org.received("POST", u"/api/organizations/org-1/tickets/t9/participants"_s)) {
            const QJsonObject p = participantsBody(r);
            // The key joins type and user id: 2 marks the agent, 0 the requester.
            added.insert(QString::number(p.value(u"type"_s).toInt()) + u':' + p.value(u"user_id"_s).toString());
        }
        QCOMPARE(added, (QSet<QString> { u"2:u-kim"_s, u"0:c-lee"_s }));

        // The upload is searched as raw bytes, since text and file travel in one body.
        const QByteArray upload = rig.org.received("POST", u"/api/chat/t9/upload"_s).at(0).body;
        QVERIFY(upload.contains("It smokes."));
        QVERIFY(!upload.contains("  It smokes.  "));
        QVERIFY(upload.contains("shot.png"));
    }

    // The first message: the trimmed description, "File Attachment" for
    // files alone, none for neither.
    void firstMessage_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QByteArray>("text");
        // Spaces alone count as no description, so no message is sent at all.
        QTest::newRow("neither") << u"   "_s << false << QByteArray();
        QTest::newRow("files alone") << QString() << true << QByteArray("File Attachment");
        QTest::newRow("description alone") << u" Hello "_s << false << QByteArray("Hello");
    }
    void firstMessage()
    {
        QFETCH(QString, description);
        QFETCH(bool, withFile);
        QFETCH(QByteArray, text);
        Rig rig;
        auto vm = rig.make();
        vm->setTitle(u"T"_s);
        vm->setDescription(description);
        // Plain paths are passed here, where other tests pass file URLs; addFiles() takes both.
        if (withFile) vm->addFiles({ rig.file(u"a.pdf"_s), rig.file(u"b.png"_s) }, true);
        vm->save();
        // The ticket opens after the message step, so once the path has changed a count of zero
        // uploads is final.
        QTRY_COMPARE(rig.router.path(), u"/acme/tickets/t9"_s);
        const auto uploads = rig.org.received("POST", u"/api/chat/t9/upload"_s);
        QCOMPARE(uploads.size(), text.isEmpty() ? 0 : 1);
        if (text.isEmpty()) return;
        QVERIFY(uploads.at(0).body.contains(text));
        // Two files share a single upload, so the file name header occurs twice in one body.
        QCOMPARE(uploads.at(0).body.count("filename="), withFile ? 2 : 0);
    }

    // A refused save shows the service's reason and leaves the form as it was.
    void refusedCreate()
    {
        Rig rig;
        // Queued for one request, so the second save below meets the default success answer.
        rig.org.enqueue("POST", u"/api/tickets"_s, FakeService::Answer::json(422, QJsonObject { { u"success"_s, false },
            { u"message"_s, u"Validation failed"_s },
            { u"errors"_s, QJsonObject { { u"fields"_s, QJsonObject { { u"title"_s, u"Title is required"_s } } } } } }));
        auto vm = rig.make();
        rig.fillAll(*vm);
        // The form does not stop an empty title itself; the request goes out and the service's
        // refusal is what the user sees.
        vm->setTitle(QString());
        rig.org.clearLog();
        vm->save();
        QTRY_VERIFY(!vm->saving());
        // The text joins the service's message and the reason given for the field.
        QCOMPARE(vm->errorText(), u"Validation failed: Title is required"_s);
        QVERIFY(!vm->created());
        // Nothing after the refused request is sent, as there is no ticket yet to attach it to.
        QCOMPARE(rig.writes(), QStringList { u"POST /api/tickets"_s });
        QCOMPARE(rig.router.path(), u"/acme/tickets/create"_s);
        // Put right, the next save creates it.
        vm->setTitle(u"Now with a title"_s);
        vm->save();
        QTRY_COMPARE(rig.router.path(), u"/acme/tickets/t9"_s);
        QCOMPARE(rig.org.count("POST", u"/api/tickets"_s), 2);
    }

    // Steps after the ticket exists that fail do not hold it back: it opens,
    // with a warning naming what was not saved.
    void partialFailure_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("part"); // empty: nothing to warn about
        const QString people = u"/api/organizations/org-1/tickets/t9/participants"_s;
        // A 200 that says no is a failure too.
        QTest::newRow("assignment") << QByteArray("PUT") << u"/api/tickets/t9/assign/ag1"_s << 200 << u"assignment"_s;
        QTest::newRow("fields") << QByteArray("PUT") << u"/api/custom-field-values/ticket/t9"_s << 500 << u"custom fields"_s;
        // The queued answer hits one of the two participant requests and the other succeeds; a
        // single failure is enough for the warning.
        QTest::newRow("participants") << QByteArray("POST") << people << 422 << u"participants"_s;
        // A conflict means the person is already on the ticket, which is the wanted result, so no
        // warning is expected.
        QTest::newRow("participant already there") << QByteArray("POST") << people << 409 << QString();
    }
    void partialFailure()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, part);
        Rig rig;
        rig.org.enqueue(method, path, FakeService::Answer::json(status, QJsonObject { { u"success"_s, false }, { u"message"_s, u"No"_s } }));
        auto vm = rig.make();
        rig.fillAll(*vm);
        vm->save();
        QTRY_COMPARE(rig.router.path(), u"/acme/tickets/t9"_s);
        QCOMPARE(rig.toastLines(), part.isEmpty() ? QStringList()
                                                  : QStringList { u"warning: Ticket created, but these were not saved: "_s + part });
        // The first message is still sent after an earlier step has failed.
        QCOMPARE(rig.org.count("POST", u"/api/chat/t9/upload"_s), 1);
    }

    // An attachment that did not go up keeps the user on the form with the
    // ticket created; saving again sends only what did not succeed.
    void attachmentFailureThenRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // The service's own reason is appended here, whereas a 413 in the next row gets a fixed
        // sentence without it.
        QTest::newRow("refused") << 500 << u"The ticket was created, but the attachment failed to upload: Storage is full"_s;
        QTest::newRow("too large") << 413 << u"The ticket was created, but the attachment is too large to upload."_s;
    }
    void attachmentFailureThenRetry()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        Rig rig;
        // The grant is refused with something other than 404, so the upload itself is not
        // attempted.
        rig.org.enqueue("POST", u"/api/chat/t9/upload-grant"_s, FakeService::Answer::json(status,
            QJsonObject { { u"success"_s, false }, { u"message"_s, u"Storage is full"_s } }));
        // A second failure in the same save shows that the retry repeats this step as well.
        rig.org.enqueue("PUT", u"/api/tickets/t9/assign/ag1"_s, FakeService::Answer::json(500, QJsonObject {}));
        auto vm = rig.make();
        rig.fillAll(*vm);
        vm->save();
        QTRY_VERIFY(!vm->saving());
        QCOMPARE(vm->errorText(), error);
        QVERIFY(vm->created());
        // -1 means that no upload is running, as distinct from 0, which would read "Uploading 0%".
        QCOMPARE(vm->uploadProgress(), -1.0);
        QCOMPARE(rig.router.path(), u"/acme/tickets/create"_s);

        // Clears the first save's requests so that the list below holds those of the retry alone.
        rig.org.clearLog();
        vm->save();
        QTRY_COMPARE(rig.router.path(), u"/acme/tickets/t9"_s);
        // No second ticket; the assignment that failed is redone, the rest
        // that was stored is not.
        QCOMPARE(rig.writes(), (QStringList { u"PUT /api/tickets/t9/assign/ag1"_s,
            u"POST /api/chat/t9/upload-grant"_s, u"POST /api/chat/t9/upload"_s }));
        QCOMPARE(vm->errorText(), QString());
        // The assignment went through on the retry, so its first failure leaves no warning behind.
        QCOMPARE(rig.toastLines(), QStringList());
    }

    // "New Ticket" from a contact: the contact's own endpoint, the contact fixed.
    void fromContact()
    {
        Rig rig;
        auto vm = rig.make(u"c7"_s);
        QVERIFY(vm->contactFixed());
        QCOMPARE(vm->contactText(), u"Ada"_s);
        QTRY_COMPARE(vm->contactOptions().size(), 2);
        // The options are loaded, so index 0 exists, yet the choice has no effect: the contact the
        // form was opened for stays.
        vm->chooseContact(0);
        QCOMPARE(vm->contactId(), u"c7"_s);
        vm->setTitle(u"For Ada"_s);
        vm->save();
        QTRY_COMPARE(rig.router.path(), u"/acme/tickets/t9"_s);
        QCOMPARE(rig.org.count("POST", u"/api/tickets"_s), 0);
        const QJsonObject body = rig.org.received("POST", u"/api/tickets/contact/c7"_s).at(0).json().toObject();
        QCOMPARE(body.value(u"title"_s).toString(), u"For Ada"_s);
        // The contact is named by the path, so the body does not repeat it.
        QVERIFY(!body.contains(u"contact_id"_s));
    }

    // A contact made inline comes first and is chosen; the pickers' labels.
    void createdContactIsChosen()
    {
        Rig rig;
        auto vm = rig.make();
        // Waiting for the loaded list first makes the count of 3 below mean two loaded contacts
        // plus the new one.
        QTRY_COMPARE(vm->contactOptions().size(), 2);
        vm->contactCreated(QVariantMap { { u"id"_s, u"c-new"_s }, { u"code"_s, u"K-9"_s }, { u"display_name"_s, u"Nia"_s } });
        QCOMPARE(vm->contactOptions().size(), 3);
        QCOMPARE(vm->contactOptions().at(0).toMap().value(u"label"_s), QVariant(u"K-9 - Nia"_s));
        QCOMPARE(vm->contactId(), u"c-new"_s);
        QCOMPARE(vm->contactText(), u"K-9 - Nia"_s);
        vm->contactCreated(QVariantMap { { u"code"_s, u"K-10"_s } }); // no id: ignored
        QCOMPARE(vm->contactId(), u"c-new"_s);
        // No title is set, and the fake service accepts that; the point here is the contact id in
        // the request.
        vm->save();
        QTRY_COMPARE(rig.router.path(), u"/acme/tickets/t9"_s);
        QCOMPARE(rig.org.received("POST", u"/api/tickets"_s).at(0).json()[u"contact_id"_s].toString(), u"c-new"_s);
    }

    void progressText_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0.0 << u"Uploading 0%"_s;
        // 42.6 is rounded up; cutting off the decimals would give 42.
        QTest::newRow("rounded") << 0.426 << u"Uploading 43%"_s;
        // 99.4 rounds down, so 100% does not appear at this point.
        QTest::newRow("almost") << 0.994 << u"Uploading 99%"_s;
        QTest::newRow("done") << 1.0 << u"Uploading 100%"_s;
    }
    void progressText()
    {
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QCOMPARE(TicketCreateRules::uploadText(fraction), text);
    }
};

// A core application without a GUI is enough: the QTRY macros need its event loop, and the view
// model is tested without any view.
QTEST_GUILESS_MAIN(TestTicketsCreate)
#include "tst_tickets_create.moc"
