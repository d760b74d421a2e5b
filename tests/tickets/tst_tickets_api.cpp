// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ServiceHarness.h"
#include "tickets/api/ChatApi.h"
#include "tickets/api/ChatUpload.h"
#include "tickets/api/TicketApi.h"
#include "tickets/api/TicketConfigApis.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {

// This value is also written out in the expected paths and queries below, such as
// /api/organizations/org-1/..., so changing it here means changing those literals too.
const QString OrgId = u"org-1"_s;

// Every service object of the area, on one harness signed in to "acme".
struct Apis : ServiceHarness {
    // The base class and the service members are constructed before this body runs, so the service
    // objects exist before the organisation is added and the user is signed in.
    Apis()
    {
        addOrganisation(u"acme"_s, OrgId);
        signIn();
        router.navigate(u"/acme/tickets"_s);
        // The table tests queue no answers of their own, so the success check in requests() rests
        // on this fallback.
        org.setFallback(Answer::ok());
    }
    // Each service is built on the api object of the base class, which C++ initialises before
    // these members. They therefore share one session and one set of tokens.
    TicketApi tickets { *api };
    ChatApi chat { *api };
    ParticipantApi participants { *api };
    AssignableAgentApi agents { *api };
    TicketStatusApi statuses { *api };
    SlaPolicyApi slas { *api };
    TicketLinkApi links { *api };
    ProjectHandoffApi projects { *api };
    TicketSettingsApi settings { *api };
};

using Op = std::function<QCoro::Task<ApiResponse>(Apis &, const QString &nick)>;

// One service call and the request it must produce. Rows are filled by position, so reordering
// these fields breaks every row in the table.
struct Expected {
    const char *name;
    // Takes the organisation nickname as an argument so that the same call can run with "acme",
    // which resolves, and with "ghost", which must be refused.
    Op op;
    QByteArray method;
    QString path;
    QString query; // as sent, percent-encoded
    // The multipart upload row leaves this empty too, although its request has a body; requests()
    // exempts it by content type.
    QByteArray body; // JSON; empty: no body
};

// Malformed text, or JSON that is not an object, gives an empty object here and no error, so a
// typo in a literal shows up as a mismatch in the compared body.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The table behind both requests() and missingOrganisationSendsNothing(): a row added here is
// checked for its exact request and also for refusal when the organisation is unknown.
const QList<Expected> &operations()
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. The row lambdas capture nothing, which matters because the locals in
    // this builder are gone by the time they run.
    static const QList<Expected> all = [] {
        // Start of the expected query for endpoints that name the organisation there. Queries are
        // compared as whole strings, so the order of the parameters counts.
        const QString org = u"organization_id=org-1"_s;
        QList<Expected> e;
        // TicketApi
        e.append({ "list",
            [](Apis &a, const QString &n) {
                // The empty string and the null value must be left out of the query altogether.
                // The other three are sent, giving priority=2, tag=needs%20reply and
                // participant_only=true.
                const QueryItems extra { { u"priority"_s, 2 }, { u"empty"_s, QString() },
                    { u"null"_s, QVariant() }, { u"tag"_s, u"needs reply"_s },
                    { u"participant_only"_s, true } };
                // The call passes no sorting, so sort_by and sort_order in the expected query come
                // from list() itself. The extra items follow them.
                return a.tickets.list(n, u"my_tickets"_s, 2, 25, extra);
            },
            "GET", u"/api/tickets"_s,
            org
                + u"&page=2&limit=25&filter_type=my_tickets&sort_by=last_message_at&sort_order=desc"
                  u"&priority=2&tag=needs%20reply&participant_only=true"_s,
            {} });
        e.append({ "counts", [](Apis &a, const QString &n) { return a.tickets.counts(n); }, "GET",
            u"/api/tickets/counts"_s, org, {} });
        e.append({ "search",
            [](Apis &a, const QString &n) {
                const QueryItems extra { { u"priority"_s, 1 } };
                // The ampersand in the text has to arrive as %26; sent raw, it would end q and
                // begin another parameter.
                return a.tickets.search(n, u"printer jam & co"_s, u"open"_s, 1, 20, extra);
            },
            "GET", u"/api/tickets/search"_s,
            org + u"&q=printer%20jam%20%26%20co&filter_type=open&page=1&limit=20&priority=1"_s,
            {} });
        // No paging is passed, so page=1 and limit=10 are what unread() supplies by itself.
        e.append({ "unread", [](Apis &a, const QString &n) { return a.tickets.unread(n); }, "GET",
            u"/api/tickets/unread"_s, org + u"&page=1&limit=10"_s, {} });
        e.append({ "markAsRead",
            [](Apis &a, const QString &n) { return a.tickets.markAsRead(n, u"t1"_s); }, "PUT",
            u"/api/tickets/t1/read"_s, org, {} });
        e.append({ "get", [](Apis &a, const QString &n) { return a.tickets.get(n, u"t1"_s); },
            "GET", u"/api/tickets/t1"_s, org, {} });
        e.append({ "create",
            [](Apis &a, const QString &n) {
                // The caller gives no ticket_number, and create() must add it as an empty string.
                // createFromContact() below sends its object unchanged.
                return a.tickets.create(n, obj(R"({"title":"Printer","priority":2})"));
            },
            "POST", u"/api/tickets"_s, org,
            R"({"title":"Printer","priority":2,"ticket_number":""})" });
        e.append({ "createFromContact",
            [](Apis &a, const QString &n) {
                return a.tickets.createFromContact(n, u"c1"_s, obj(R"({"title":"X"})"));
            },
            "POST", u"/api/tickets/contact/c1"_s, org, R"({"title":"X"})" });
        e.append({ "contactTickets",
            [](Apis &a, const QString &n) { return a.tickets.contactTickets(n, u"c1"_s, 1, 5); },
            "GET", u"/api/tickets/contact/c1"_s, org + u"&page=1&limit=5"_s, {} });
        e.append({ "organizationTickets",
            [](Apis &a, const QString &n) {
                // Two organisations are involved: k1 is the one whose tickets are listed and goes
                // in the path, while organization_id still names the one resolved from the
                // nickname.
                return a.tickets.organizationTickets(n, u"k1"_s, 3, 5);
            },
            "GET", u"/api/tickets/organization/k1"_s, org + u"&page=3&limit=5"_s, {} });
        e.append({ "update",
            [](Apis &a, const QString &n) {
                return a.tickets.update(n, u"t1"_s, obj(R"({"priority":3})"));
            },
            "PUT", u"/api/tickets/t1"_s, org, R"({"priority":3})" });
        e.append({ "open", [](Apis &a, const QString &n) { return a.tickets.open(n, u"t1"_s); },
            "POST", u"/api/tickets/t1/open"_s, org, {} });
        e.append({ "assignSelf",
            [](Apis &a, const QString &n) { return a.tickets.assignSelf(n, u"t1"_s); }, "POST",
            u"/api/tickets/t1/assign-self"_s, org, {} });
        // Ticket and agent ids both travel in the path, so this PUT has no body. updateStatus()
        // follows the same pattern.
        e.append({ "assign",
            [](Apis &a, const QString &n) { return a.tickets.assign(n, u"t1"_s, u"ag1"_s); }, "PUT",
            u"/api/tickets/t1/assign/ag1"_s, org, {} });
        e.append({ "updateStatus",
            [](Apis &a, const QString &n) { return a.tickets.updateStatus(n, u"t1"_s, u"s2"_s); },
            "PUT", u"/api/tickets/t1/status/s2"_s, org, {} });
        e.append({ "statusHistory",
            [](Apis &a, const QString &n) { return a.tickets.statusHistory(n, u"t1"_s); }, "GET",
            u"/api/tickets/t1/status-history"_s, org, {} });
        e.append(
            { "getNextTicket", [](Apis &a, const QString &n) { return a.tickets.getNextTicket(n); },
                "GET", u"/api/tickets/next-number"_s, org, {} });
        e.append({ "report",
            [](Apis &a, const QString &n) {
                TicketReportOptions o;
                // Surrounding blanks are trimmed before sending, so this becomes filter_type=open.
                // The blank inside the agent id on the next line is kept and encoded as %20.
                o.filterType = u" open "_s;
                o.assignedAgentId = u"ag 1"_s;
                // Zero is a real value and must be sent as priority=0. The defaults row below
                // shows that a priority left unset is omitted.
                o.priority = 0;
                // Blank after trimming, so created_after must not appear in the query at all.
                o.createdAfter = u"   "_s;
                o.createdBefore = u"2024-06-01"_s;
                return a.tickets.report(n, o);
            },
            "GET", u"/api/tickets/report"_s,
            org
                + u"&page=1&limit=100&filter_type=open&assigned_agent_id=ag%201&priority=0"
                  u"&created_before=2024-06-01"_s,
            {} });
        // With nothing set, paging alone is sent: page 1 and a limit of 100.
        e.append({ "report, defaults",
            [](Apis &a, const QString &n) { return a.tickets.report(n, TicketReportOptions()); },
            "GET", u"/api/tickets/report"_s, org + u"&page=1&limit=100"_s, {} });
        // ChatApi
        e.append(
            { "messages", [](Apis &a, const QString &n) { return a.chat.messages(n, u"t1"_s); },
                "GET", u"/api/chat/t1/messages"_s, u"page=1&limit=50"_s, {} });
        // The /api/chat rows send no organisation id in path or query. The nickname must still
        // resolve, because the same rows are run with an unknown organisation and have to fail
        // before sending.
        e.append({ "uploadGrant",
            [](Apis &a, const QString &n) {
                // The braces make an array with this object as its single element; uploadGrant()
                // wraps the array under "files".
                const QJsonArray files { obj(
                    R"({"file_name":"a.png","size_bytes":3,"mime_type":"image/png"})") };
                return a.chat.uploadGrant(n, u"t1"_s, files);
            },
            "POST", u"/api/chat/t1/upload-grant"_s, {},
            R"({"files":[{"file_name":"a.png","size_bytes":3,"mime_type":"image/png"}]})" });
        e.append({ "uploadComplete",
            [](Apis &a, const QString &n) {
                const QJsonArray files { obj(
                    R"({"key":"k1","file_name":"a.png","mime_type":"image/png"})") };
                return a.chat.uploadComplete(n, u"t1"_s, u"Image"_s, files);
            },
            "POST", u"/api/chat/t1/upload-complete"_s, {},
            R"({"content":"Image","files":[{"key":"k1","file_name":"a.png","mime_type":"image/png"}]})" });
        // Editing and deleting a message carry the organisation in the path, unlike the chat rows
        // above, and expect an empty query.
        e.append({ "editMessage",
            [](Apis &a, const QString &n) {
                return a.chat.editMessage(n, u"t1"_s, u"m1"_s, u"new text"_s);
            },
            "PUT", u"/api/organizations/org-1/tickets/t1/messages/m1"_s, {},
            R"({"content":"new text"})" });
        e.append({ "deleteMessage",
            [](Apis &a, const QString &n) { return a.chat.deleteMessage(n, u"t1"_s, u"m1"_s); },
            "DELETE", u"/api/organizations/org-1/tickets/t1/messages/m1"_s, {}, {} });
        // ParticipantApi, assignable agents
        e.append({ "listAgents",
            [](Apis &a, const QString &n) { return a.participants.listAgents(n, u"mei"_s); }, "GET",
            u"/api/organizations/org-1/participants/agents"_s, u"search=mei"_s, {} });
        // Leaving out the search text must drop the parameter entirely, not send an empty search=.
        e.append({ "listAgents, no search",
            [](Apis &a, const QString &n) { return a.participants.listAgents(n); }, "GET",
            u"/api/organizations/org-1/participants/agents"_s, {}, {} });
        // Unlike listAgents(), this endpoint gets no organisation id, neither in the path nor in
        // the query.
        e.append({ "listRequesters",
            [](Apis &a, const QString &n) { return a.participants.listRequesters(n, u"jo d"_s); },
            "GET", u"/api/participants/requesters"_s, u"search=jo%20d"_s, {} });
        e.append({ "listTicketParticipants",
            [](Apis &a, const QString &n) {
                return a.participants.listTicketParticipants(n, u"t1"_s);
            },
            "GET", u"/api/organizations/org-1/tickets/t1/participants"_s,
            org + u"&page=1&limit=10"_s, {} });
        e.append({ "addTicketParticipant",
            [](Apis &a, const QString &n) {
                // The type is expected in the body as the number 2, not as a string; the JSON
                // comparison tells the two apart.
                return a.participants.addTicketParticipant(n, u"t1"_s, 2, u"u1"_s);
            },
            "POST", u"/api/organizations/org-1/tickets/t1/participants"_s, org,
            R"({"type":2,"user_id":"u1"})" });
        e.append({ "deleteTicketParticipant",
            [](Apis &a, const QString &n) {
                return a.participants.deleteTicketParticipant(n, u"t1"_s, u"p1"_s);
            },
            "DELETE", u"/api/organizations/org-1/tickets/t1/participants/p1"_s, org, {} });
        // The text is trimmed at both ends but keeps its inner blank: "  mei c " becomes
        // q=mei%20c.
        e.append({ "listAssignableAgents",
            [](Apis &a, const QString &n) {
                return a.agents.listAssignableAgents(n, 1, 50, u"  mei c "_s);
            },
            "GET", u"/api/organizations/org-1/agent/assignable"_s,
            org + u"&page=1&limit=50&q=mei%20c"_s, {} });
        // A search text of blanks alone counts as no search, so q is omitted while the paging
        // stays.
        e.append({ "listAssignableAgents, blank q",
            [](Apis &a, const QString &n) {
                return a.agents.listAssignableAgents(n, 2, 20, u" "_s);
            },
            "GET", u"/api/organizations/org-1/agent/assignable"_s, org + u"&page=2&limit=20"_s,
            {} });
        // TicketStatusApi
        e.append(
            { "status list", [](Apis &a, const QString &n) { return a.statuses.list(n, 1, 10); },
                "GET", u"/api/ticket-status"_s, org + u"&page=1&limit=10"_s, {} });
        e.append({ "status filter",
            [](Apis &a, const QString &n) { return a.statuses.filter(n, 2, 100); }, "GET",
            u"/api/ticket-status/filter"_s, org + u"&page=2&limit=100"_s, {} });
        e.append(
            { "status get", [](Apis &a, const QString &n) { return a.statuses.get(n, u"s1"_s); },
                "GET", u"/api/ticket-status/s1"_s, org, {} });
        // Creation posts to a /create path of its own, whereas the SLA policy below is created by
        // posting to the collection path.
        e.append({ "status create",
            [](Apis &a, const QString &n) {
                return a.statuses.create(n, obj(R"({"name":"Escalated","system_status":1})"));
            },
            "POST", u"/api/ticket-status/create"_s, org,
            R"({"name":"Escalated","system_status":1})" });
        e.append({ "status update",
            [](Apis &a, const QString &n) {
                return a.statuses.update(n, u"s1"_s, obj(R"({"name":"E"})"));
            },
            "PUT", u"/api/ticket-status/s1"_s, org, R"({"name":"E"})" });
        e.append({ "status delete",
            [](Apis &a, const QString &n) { return a.statuses.remove(n, u"s1"_s); }, "DELETE",
            u"/api/ticket-status/s1"_s, org, {} });
        // SlaPolicyApi
        e.append({ "sla list", [](Apis &a, const QString &n) { return a.slas.list(n); }, "GET",
            u"/api/sla-policies"_s, org, {} });
        e.append({ "sla create",
            [](Apis &a, const QString &n) {
                return a.slas.create(n, obj(R"({"name":"Gold","priority":3})"));
            },
            "POST", u"/api/sla-policies"_s, org, R"({"name":"Gold","priority":3})" });
        e.append({ "sla get", [](Apis &a, const QString &n) { return a.slas.get(n, u"p1"_s); },
            "GET", u"/api/sla-policies/p1"_s, org, {} });
        e.append({ "sla update",
            [](Apis &a, const QString &n) {
                return a.slas.update(n, u"p1"_s, obj(R"({"response_time":30})"));
            },
            "PUT", u"/api/sla-policies/p1"_s, org, R"({"response_time":30})" });
        e.append(
            { "sla delete", [](Apis &a, const QString &n) { return a.slas.remove(n, u"p1"_s); },
                "DELETE", u"/api/sla-policies/p1"_s, org, {} });
        // Linked work, hand-off, settings
        e.append({ "links", [](Apis &a, const QString &n) { return a.links.list(n, u"t1"_s); },
            "GET", u"/api/organizations/org-1/tickets/t1/links"_s, {}, {} });
        e.append({ "link remote",
            [](Apis &a, const QString &n) { return a.links.remote(n, u"t1"_s, u"l1"_s); }, "GET",
            u"/api/organizations/org-1/tickets/t1/links/l1/remote"_s, {}, {} });
        e.append({ "projects", [](Apis &a, const QString &n) { return a.projects.projects(n); },
            "GET", u"/api/organizations/org-1/projects"_s, org, {} });
        e.append({ "pass to project",
            [](Apis &a, const QString &n) {
                return a.projects.pass(
                    n, u"t1"_s, obj(R"({"project_id":"pr1","title":"T","description":"D"})"));
            },
            "POST", u"/api/tickets/t1/pass-to-project"_s, org,
            R"({"project_id":"pr1","title":"T","description":"D"})" });
        e.append({ "settings get", [](Apis &a, const QString &n) { return a.settings.get(n); },
            "GET", u"/api/ticket-settings"_s, org, {} });
        e.append({ "settings update",
            [](Apis &a, const QString &n) {
                // A false value must reach the service as false; dropping it as if it were unset
                // would make the setting impossible to turn off through this call.
                return a.settings.update(n, obj(R"({"show_open_confirmation":false})"));
            },
            "PUT", u"/api/ticket-settings"_s, org, R"({"show_open_confirmation":false})" });
        // The multipart upload and the attachment routine send nothing without a record either.
        e.append({ "upload",
            [](Apis &a, const QString &n) {
                // An empty form is enough, since requests() does not look into a multipart body.
                // multipartUploadTokenHandling() covers the content.
                const std::function<QHttpMultiPart *()> form
                    = [] { return new QHttpMultiPart(QHttpMultiPart::FormDataType); };
                return a.chat.upload(n, u"t1"_s, form);
            },
            "POST", u"/api/chat/t1/upload"_s, {}, {} });
        return e;
    }();
    return all;
}

} // namespace

// Qt Test stores column values through the meta-type system, so Op must be declared to it before
// addColumn and QFETCH use it. The macro specialises a Qt template and therefore has to stand
// outside the anonymous namespace.
Q_DECLARE_METATYPE(Op)

class TestTicketsApi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before requests() and runs that once per row. Column names and types must
    // match the QFETCH lines there, and values are streamed in column order.
    void requests_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        for (const Expected &e : operations())
            QTest::newRow(e.name) << e.op << e.method << e.path << e.query << e.body;
    }
    void requests()
    {
        QFETCH(Op, op);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        // A new harness for each row keeps tokens and recorded requests from leaking into the next
        // one.
        Apis a;
        QVERIFY(a.isReady());
        // The operation holds a reference to the harness, so waiting for its result here also
        // ensures that it finishes before the harness is destroyed.
        const ApiResponse res = ServiceHarness::wait(op(a, u"acme"_s));
        QVERIFY(res.isSuccess());
        const QList<FakeService::Received> sent = a.org.received();
        // Nothing clears the record after setup, so an extra request such as a retry or a token
        // exchange would fail this count. The macro returns on failure, which guards the sent[0]
        // accesses below.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, method);
        QCOMPARE(sent[0].path, path);
        // Compared in encoded form, so that a wrongly escaped character is caught as well as a
        // wrong value or order.
        QCOMPARE(sent[0].query.toString(QUrl::FullyEncoded), query);
        // An empty expectation means that no body may be sent, except for the multipart upload,
        // whose boundary lines are not part of the table.
        if (body.isEmpty()) {
            if (!sent[0].header("Content-Type").startsWith("multipart/"))
                QVERIFY(sent[0].body.isEmpty());
        } else {
            // Compared as parsed JSON: key order and spacing do not matter, but a missing, extra
            // or differently typed value does.
            QCOMPARE(sent[0].json(), QJsonValue(QJsonDocument::fromJson(body).object()));
            QCOMPARE(sent[0].header("Content-Type"), QByteArray("application/json"));
        }
        QVERIFY(!sent[0].bearer().isEmpty());
    }

    // Fills just the operation column, because no request is expected that could be compared.
    void missingOrganisationSendsNothing_data()
    {
        QTest::addColumn<Op>("op");
        for (const Expected &e : operations())
            QTest::newRow(e.name) << e.op;
    }
    void missingOrganisationSendsNothing()
    {
        QFETCH(Op, op);
        Apis a;
        QVERIFY(a.isReady());
        // The harness never adds "ghost", so resolving the nickname must fail before a request is
        // built.
        const ApiResponse res = ServiceHarness::wait(op(a, u"ghost"_s));
        QVERIFY(!res.isSuccess());
        // The text passed in differs from the expected one, so this shows that the response
        // carries its own message.
        QCOMPARE(res.message(u"Failed"_s), u"Organization not found"_s);
        QVERIFY(a.org.received().isEmpty());
        // The identity service must stay untouched too: an unknown organisation is no reason to
        // refresh a token.
        QVERIFY(a.identity.received().isEmpty());
    }

    // Tested apart from the table because uploadChatFiles() is a free function that takes the api
    // object and returns its own result type instead of an ApiResponse.
    void uploadChatFilesWithoutOrganisationSendsNothing()
    {
        Apis a;
        QVERIFY(a.isReady());
        const QList<UploadFile> files { UploadFile::fromBytes("x", u"a.txt"_s, u"text/plain"_s) };
        const ChatUploadResult r
            = ServiceHarness::wait(uploadChatFiles(*a.api, u"ghost"_s, u"t1"_s, files, u"hi"_s));
        QVERIFY(!r.ok);
        QCOMPARE(r.message, u"Organization not found"_s);
        QVERIFY(a.org.received().isEmpty());
    }

    // Ids come in as plain text and must end up as exactly one path segment. The expected paths
    // are in decoded form.
    void idsStayOnePathSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path"); // empty: refused before sending
        // Unescaped, the question mark would start a query and the hash a fragment, leaving a
        // request for ticket "a".
        QTest::newRow("query and fragment") << u"a?x=1#f"_s << u"/api/tickets/a?x=1#f"_s;
        // Blank and plus must stay distinct; treating the plus as an encoded blank would address
        // another ticket.
        QTest::newRow("space and plus") << u"a b+c"_s << u"/api/tickets/a b+c"_s;
        // Dot segments are removed when a URL is normalised, so /api/tickets/.. would point at
        // /api. Such ids are refused, as escaping does not help: a dot needs no escape.
        QTest::newRow("dot dot") << u".."_s << QString();
        QTest::newRow("dot") << u"."_s << QString();
        // An empty id would leave /api/tickets/ with no ticket named, so it is refused like the
        // dot segments.
        QTest::newRow("empty") << QString() << QString();
    }
    void idsStayOnePathSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        Apis a;
        QVERIFY(a.isReady());
        const ApiResponse res = ServiceHarness::wait(a.tickets.get(u"acme"_s, id));
        // Refused ids end here; without the return, the check for one sent request below would
        // fail.
        if (path.isEmpty()) {
            QCOMPARE(res.message({}), u"Invalid identifier"_s);
            QVERIFY(a.org.received().isEmpty());
            return;
        }
        const auto sent = a.org.received();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].path, path);
        // The id's own "x=1" must not show up as a parameter next to the organisation.
        QCOMPARE(sent[0].query.toString(QUrl::FullyEncoded), u"organization_id=org-1"_s);
    }

    void abortedListSendsNothing()
    {
        Apis a;
        QVERIFY(a.isReady());
        AbortController controller;
        const AbortToken token = controller.token();
        // Aborting before the call means list() receives a token that is already aborted, so it
        // has to check the token before sending and not merely while waiting for the reply.
        controller.abort();
        const ApiResponse res
            = ServiceHarness::wait(a.tickets.list(u"acme"_s, u"all_tickets"_s, 1, 20, {}, token));
        QVERIFY(res.isAborted());
        QVERIFY(a.org.received().isEmpty());
    }

    void assignSelfUsesOnlyTheAccessToken()
    {
        Apis a;
        QVERIFY(a.isReady());
        // With an organisation token stored, there is a choice of tokens, and the bearer check
        // below proves that assignSelf() still takes the access token.
        a.state->storeAppAccessToken(ServiceHarness::orgToken(OrgId));
        // A 401 is the answer that makes the multipart upload below refresh and resend. Here it
        // must come straight back to the caller.
        a.org.enqueue("POST", u"/api/tickets/t1/assign-self"_s, Answer::json(401, QJsonObject {}));
        const ApiResponse res = ServiceHarness::wait(a.tickets.assignSelf(u"acme"_s, u"t1"_s));
        QCOMPARE(res.status(), 401);
        const auto sent = a.org.received();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].bearer(), ServiceHarness::accessToken(u"a1"));
        QVERIFY(!sent[0].hasHeader("Content-Type"));
        // No refresh, no exchange, no resend.
        QVERIFY(a.identity.received().isEmpty());
    }

    // Each row gives the token state and the service's answers, then the outcome. A non-empty
    // resentWith switches on the checks for a second upload.
    void multipartUploadTokenHandling_data()
    {
        QTest::addColumn<bool>("storedOrgToken");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("refreshStatus"); // 0: no refresh expected
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<QString>("resentWith"); // empty: no resend
        QTest::addColumn<bool>("signedOut");
        // Full recovery: the upload with the old organisation token gets 401, the refresh yields a
        // new access token, the exchange a new organisation token, and the second upload returns
        // 200.
        QTest::newRow("401: refresh, exchange, resend with the new organisation token")
            << true << 401 << 200 << 200 << u"org-new"_s << false;
        // A refresh answered with 401 means the session is over, so the access token is cleared
        // and the upload's 401 is returned.
        QTest::newRow("401: refresh rejected signs out")
            << true << 401 << 401 << 401 << QString() << true;
        // A 500 from the refresh says nothing about the session, so the user stays signed in. The
        // caller gets the upload's 401, not the 500.
        QTest::newRow("401: refresh fails for now")
            << true << 401 << 500 << 401 << QString() << false;
        // The first upload goes out with the access token. A 403 then leads to an exchange without
        // a refresh, and to a second upload.
        QTest::newRow("403 without organisation token: exchange and resend")
            << false << 403 << 0 << 200 << u"org-new"_s << false;
        // An organisation token was already used, so the 403 is taken as a real refusal and is not
        // retried.
        QTest::newRow("403 with organisation token: returned")
            << true << 403 << 0 << 403 << QString() << false;
    }
    void multipartUploadTokenHandling()
    {
        QFETCH(bool, storedOrgToken);
        QFETCH(int, firstStatus);
        QFETCH(int, refreshStatus);
        QFETCH(int, expectedStatus);
        QFETCH(QString, resentWith);
        QFETCH(bool, signedOut);
        Apis a;
        QVERIFY(a.isReady());
        const QString oldOrg = ServiceHarness::orgToken(OrgId, u"old");
        const QString newOrg = ServiceHarness::orgToken(OrgId, u"org-new");
        const QString a2 = ServiceHarness::accessToken(u"a2");
        if (storedOrgToken) a.state->storeAppAccessToken(oldOrg);
        const QString path = u"/api/chat/t1/upload"_s;
        // The order matters: the first upload gets the row's status and the second, if there is
        // one, gets success. In rows without a resend, the second answer stays unused.
        a.org.enqueue("POST", path, Answer::json(firstStatus, QJsonObject {}));
        a.org.enqueue("POST", path, Answer::ok());
        if (refreshStatus == 200) {
            a.identity.enqueue("POST", u"/api/auth/refresh"_s,
                Answer::json(200,
                    QJsonObject { { u"access_token"_s, a2 }, { u"refresh_token"_s, u"r2"_s } }));
        } else if (refreshStatus != 0) {
            a.identity.enqueue(
                "POST", u"/api/auth/refresh"_s, Answer::json(refreshStatus, QJsonObject {}));
        }
        // The token exchange is a GET on the organisation service, answered with the new
        // organisation token.
        a.org.setDefault("GET", u"/api/auth/validate-user-details"_s,
            Answer::json(200, QJsonObject { { u"success"_s, true }, { u"token"_s, newOrg } }));

        int builds = 0;
        // A factory instead of a finished form, because a resend needs a form of its own. The
        // counter is captured by reference and must outlive the upload, which the wait below
        // ensures.
        const std::function<QHttpMultiPart *()> form = [&builds] {
            ++builds;
            auto *f = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                QVariant(u"form-data; name=\"content\""_s));
            part.setBody("hello");
            f->append(part);
            return f;
        };
        const ApiResponse res = ServiceHarness::wait(a.chat.upload(u"acme"_s, u"t1"_s, form));
        QCOMPARE(res.status(), expectedStatus);

        // Filtered by method and path, since the exchange is recorded on the same service and
        // would otherwise be counted as an upload.
        const auto sent = a.org.received("POST", path);
        QCOMPARE(sent.size(), resentWith.isEmpty() ? 1 : 2);
        // One form is built per send: 2 after a resend, otherwise 1. A form is neither reused nor
        // built without being sent.
        QCOMPARE(builds, int(sent.size()));
        // The organisation token is preferred when one is stored; otherwise the upload falls back
        // to the access token.
        QCOMPARE(sent[0].bearer(), storedOrgToken ? oldOrg : ServiceHarness::accessToken(u"a1"));
        QVERIFY(!sent[0].hasHeader("Accept"));
        // The resend must carry the whole content again, not just the headers.
        for (const auto &r : sent) {
            QVERIFY(r.header("Content-Type").startsWith("multipart/form-data"));
            QVERIFY(r.body.contains("hello"));
        }
        if (!resentWith.isEmpty()) QCOMPARE(sent[1].bearer(), newOrg);
        // A refresh is tried once when the row expects one, even if it fails, and not at all for
        // the 403 rows.
        QCOMPARE(a.identity.count("POST", u"/api/auth/refresh"_s), refreshStatus ? 1 : 0);
        // Being signed out is read from the access token, which must be empty in the
        // rejected-refresh row and still present in the others.
        QCOMPARE(a.state->accessToken().isEmpty(), signedOut);
    }
};

// Runs with a QCoreApplication: the network calls need an event loop, but no display is required.
QTEST_GUILESS_MAIN(TestTicketsApi)
#include "tst_tickets_api.moc"
