// SPDX-License-Identifier: GPL-3.0-or-later
// The dashboard summary and the knowledge base of ombrel-devserver, through its real binary.
#include "DevServerProcess.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

// Starts one real server in a temporary directory and sends it HTTP requests as two seeded
// accounts, checking status codes and JSON bodies. initTestCase fills the base address, the tokens
// and the organisation ids; the other slots build their addresses from these through org(). Qt
// Test runs the slots in the order they are declared and they share one server, so a slot that
// changes data can alter what later ones read. The demo account manages acme and is an agent in
// globex, while the sam account owns globex and is refused by acme.
class TestDevServerDesk : public QObject {
    Q_OBJECT

private:
    // Declared before the server, so it is destroyed after it: the directory outlives the object
    // that was started on it.
    QTemporaryDir m_dir;
    DevServerProcess m_server;
    TestHttp m_http;
    QString m_base;
    QString m_demo;
    QString m_sam;
    QString m_acmeId;
    QString m_globexId;

    // The query is appended as written, so callers pass it already percent-encoded and without a
    // leading '&'. With "page=1" the address ends in "?organization_id=<id>&page=1".
    QUrl org(const QString &nick, const QString &path, const QString &query = {}) const
    {
        // A nick other than acme gets the globex id. Both ids are empty until initTestCase has
        // read them, which is why that slot builds its own address.
        const QString id = nick == u"acme"_s ? m_acmeId : m_globexId;
        return QUrl(m_base + u"/o/"_s + nick + u"/api"_s + path + u"?organization_id="_s + id
            + (query.isEmpty() ? QString() : u'&' + query));
    }
    HttpResult del(const QUrl &u, const QString &token)
    {
        return m_http.send("DELETE", u, {}, { { "Authorization", "Bearer " + token.toLatin1() } });
    }
    QJsonObject dashboard()
    {
        // A failed request prints the server's answer and then yields an empty or partial object.
        // Missing numbers read as 0, so the caller's comparison with 250 fails with the reason
        // already in the log.
        const HttpResult r = m_http.get(org(u"acme"_s, u"/dashboard"_s), m_demo);
        if (r.status != 200) qWarning() << r.body;
        return r.json()[u"data"_s].toObject();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_server.start(m_dir.path()), qPrintable(m_server.errorOutput()));
        m_base = m_server.baseUrl();
        // The two tokens are fetched once and reused by each slot. An empty one stops the run
        // here, since a failure in initTestCase makes Qt Test skip the remaining slots.
        m_demo = m_http.signIn(m_base, u"demo@ombrel.test"_s).access;
        m_sam = m_http.signIn(m_base, u"sam@ombrel.test"_s).access;
        QVERIFY(!m_demo.isEmpty() && !m_sam.isEmpty());
        const QJsonArray orgs
            = m_http
                  .get(QUrl(m_base
                           + u"/api/organization/app/6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s),
                      m_demo)
                  .json()[u"data"_s]
                  .toArray();
        // The ids are looked up by nick name, so the order of the list does not matter. Both
        // organisations have to be in the answer given to the demo account.
        for (const QJsonValue &o : orgs) {
            if (o[u"nick_name"_s] == u"acme"_s) m_acmeId = o[u"id"_s].toString();
            if (o[u"nick_name"_s] == u"globex"_s) m_globexId = o[u"id"_s].toString();
        }
        QVERIFY(!m_acmeId.isEmpty() && !m_globexId.isEmpty());
    }

    void dashboardChecksTheCaller()
    {
        // No token at all gives 401, while a valid token of an account without access to acme
        // gives 403. The two answers must stay distinct.
        QCOMPARE(m_http.get(org(u"acme"_s, u"/dashboard"_s)).status, 401);
        QCOMPARE(m_http.get(org(u"acme"_s, u"/dashboard"_s), m_sam).status, 403);
    }

    void dashboardFollowsTheTickets()
    {
        // Taken before the status change below, because the final checks compare against these
        // numbers and not against fixed ones.
        const QJsonObject before = dashboard();
        const QJsonObject stats = before[u"stats"_s].toObject();
        // An exact count works because the only slot that ran earlier just reads.
        QCOMPARE(stats[u"total"_s].toInt(), 250);
        QCOMPARE(stats[u"agents"_s].toInt(), 6);
        // There must be an open ticket, or the closing step below would have nothing to work on.
        QVERIFY(stats[u"open"_s].toInt() > 0);
        QCOMPARE(before[u"monthly_stats"_s].toArray().size(), 6);
        // The list is capped: 20 entries out of 250 tickets.
        QCOMPARE(before[u"recent_tickets"_s].toArray().size(), 20);
        // The demo owner sees the whole organisation's breaches.
        const QJsonObject decision = before[u"decision"_s].toObject();
        QCOMPARE(decision[u"scope"_s].toString(), u"organization"_s);
        QVERIFY(decision[u"sla_breached"_s].toInt() > 0);
        QVERIFY(!decision[u"reasons"_s].toArray().isEmpty());
        QVERIFY(!decision[u"worst"_s].toArray().isEmpty());

        // Close an open ticket: open goes down by one, closed up by one.
        const HttpResult open = m_http.get(
            org(u"acme"_s, u"/tickets"_s, u"filter_type=open_status&page=1&limit=1"_s), m_demo);
        // Indexing a missing item yields an undefined value and then an empty string, so the next
        // line catches an empty list as well as a failed request.
        const QString ticketId = open.json()[u"data"_s][u"items"_s][0][u"id"_s].toString();
        QVERIFY(!ticketId.isEmpty());
        QString closedId;
        const QJsonArray statuses
            = m_http.get(org(u"acme"_s, u"/ticket-status"_s, u"page=1&limit=100"_s), m_demo)
                  .json()[u"data"_s][u"items"_s]
                  .toArray();
        // The closing status is recognised by its system value, not by its name, which an
        // organisation may word differently. If several statuses carry the value 4, the last one
        // listed is used.
        for (const QJsonValue &st : statuses)
            if (st[u"system_status_value"_s].toInt() == 4) closedId = st[u"id"_s].toString();
        QVERIFY(!closedId.isEmpty());
        // The path carries both the ticket and the new status, so the body stays empty.
        const HttpResult changed = m_http.putJson(
            org(u"acme"_s, u"/tickets/"_s + ticketId + u"/status/"_s + closedId), {}, m_demo);
        QVERIFY2(changed.status == 200, changed.body);
        // Asks the server again, so the counts must reflect the change at once. With 100 open and
        // 50 closed before, this has to read 99 and 51.
        const QJsonObject after = dashboard()[u"stats"_s].toObject();
        QCOMPARE(after[u"open"_s].toInt(), stats[u"open"_s].toInt() - 1);
        QCOMPARE(after[u"closed"_s].toInt(), stats[u"closed"_s].toInt() + 1);
    }

    void knowledgeBaseListsAndFilters()
    {
        // Returns the parsed body alone and drops the status code, so the checks below rest on the
        // fields they read.
        auto list = [&](const QString &query) {
            return m_http.get(org(u"acme"_s, u"/knowledge-base"_s, query), m_demo).json();
        };
        const QJsonObject all = list(u"page=1&limit=10"_s);
        // The total counts all matching entries, while the items hold one page: 40 entries with a
        // limit of 10 give 10 items.
        QCOMPARE(all[u"data"_s][u"pagination"_s][u"total"_s].toInt(), 40);
        QCOMPARE(all[u"data"_s][u"items"_s].toArray().size(), 10);
        const QJsonArray missing
            = list(u"page=1&limit=50&needs_product=true"_s)[u"data"_s][u"items"_s].toArray();
        QVERIFY(!missing.isEmpty());
        // Each entry in this list must be flagged, but a suggested product is needed on only one
        // of them.
        bool suggested = false;
        for (const QJsonValue &e : missing) {
            QVERIFY(e[u"needs_product"_s].toBool());
            suggested = suggested || !e[u"suggested_product"_s].toString().isEmpty();
        }
        QVERIFY(suggested);
        // Both filters must hold together: an entry that is public but belongs to another product
        // fails the second comparison.
        for (const QJsonValue &e :
            list(u"page=1&limit=50&visibility=public&product=desk"_s)[u"data"_s][u"items"_s]
                .toArray()) {
            QCOMPARE(e[u"visibility"_s].toString(), u"public"_s);
            QCOMPARE(e[u"product"_s].toString(), u"desk"_s);
        }
        // A search text is a literal, never a pattern.
        QCOMPARE(list(u"q=%25"_s)[u"data"_s][u"pagination"_s][u"total"_s].toInt(), 0);
        const QJsonArray products
            = m_http.get(org(u"acme"_s, u"/knowledge-base/products"_s), m_demo)
                  .json()[u"data"_s]
                  .toArray();
        QCOMPARE(products.size(), 3);
    }

    void knowledgeBaseWritesAreChecked_data()
    {
        // The rows below stream their values in this column order, and QFETCH finds the columns by
        // these names.
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("field");
        // The base body has both texts filled in. Each row changes a single key, so the error can
        // be tied to that field.
        const QJsonObject good { { u"question"_s, u"Q"_s }, { u"answer"_s, u"A"_s } };
        // Works on a copy, so rows do not affect each other. insert() replaces a key that exists
        // and adds one that does not: "question" overwrites "Q", while "link" joins the two base
        // fields.
        auto with = [&](const char *key, const QJsonValue &v) {
            QJsonObject o = good;
            o.insert(QString::fromLatin1(key), v);
            return o;
        };
        // Two spaces are not empty as sent; the text has to be judged after trimming.
        QTest::newRow("blank question") << with("question", u"  "_s) << u"question"_s;
        // This row and the next use schemes that a link may not have. The round trip below shows
        // an https link being accepted.
        QTest::newRow("script link") << with("link", u"javascript:alert(1)"_s) << u"link"_s;
        QTest::newRow("file link") << with("link", u"file:///etc/passwd"_s) << u"link"_s;
        QTest::newRow("visibility") << with("visibility", u"secret"_s) << u"visibility"_s;
        QTest::newRow("unknown product") << with("product", u"nope"_s) << u"product"_s;
        // A comma-separated string is refused and not split; tags have to arrive as a JSON array.
        QTest::newRow("tags not a list") << with("tags", u"a,b"_s) << u"tags"_s;
    }
    void knowledgeBaseWritesAreChecked()
    {
        // The slot runs once per row, and a failure is reported under the row's name.
        QFETCH(QJsonObject, body);
        QFETCH(QString, field);
        const HttpResult r
            = m_http.postJson(org(u"acme"_s, u"/knowledge-base/create"_s), body, m_demo);
        QCOMPARE(r.status, 422);
        // The errors are an object keyed by field name, so the test can tell which field was
        // refused, beyond the bare 422.
        QVERIFY(r.json()[u"errors"_s][u"fields"_s].toObject().contains(field));
    }

    void knowledgeBaseRoundTrip()
    {
        // The spaces around the question are deliberate, and no visibility is given, so that the
        // answer shows both the trimming and the default value.
        const HttpResult made = m_http.postJson(org(u"acme"_s, u"/knowledge-base/create"_s),
            { { u"question"_s, u" How do I rotate the flux capacitor? "_s },
                { u"answer"_s, u"Turn it clockwise."_s }, { u"tags"_s, QJsonArray { u"flux"_s } },
                { u"product"_s, u"desk"_s }, { u"link"_s, u"https://example.com/flux"_s } },
            m_demo);
        QCOMPARE(made.status, 201);
        // Every later step uses this id, up to the deletion at the end.
        const QString id = made.json()[u"data"_s][u"id"_s].toString();
        QCOMPARE(made.json()[u"data"_s][u"question"_s].toString(),
            u"How do I rotate the flux capacitor?"_s);
        QCOMPARE(made.json()[u"data"_s][u"visibility"_s].toString(), u"internal"_s);

        // An update without visibility keeps it.
        const HttpResult changed = m_http.putJson(org(u"acme"_s, u"/knowledge-base/"_s + id),
            { { u"question"_s, u"Rotate the flux capacitor"_s }, { u"answer"_s, u"Clockwise."_s } },
            m_demo);
        QCOMPARE(changed.status, 200);
        QCOMPARE(changed.json()[u"data"_s][u"visibility"_s].toString(), u"internal"_s);

        // Runs after the update, so the search has to find the entry under its new question,
        // "Rotate the flux capacitor".
        const HttpResult found = m_http.postJson(org(u"acme"_s, u"/knowledge-base/search"_s),
            { { u"query"_s, u"flux capacitor"_s } }, m_demo);
        QCOMPARE(found.status, 200);
        const QJsonArray hits = found.json()[u"data"_s].toArray();
        QVERIFY(!hits.isEmpty());
        // Being among the hits is not enough: the entry has to rank first.
        QCOMPARE(hits.first()[u"id"_s].toString(), id);
        QVERIFY(hits.first()[u"similarity"_s].toDouble() >= 0.5);
        // A threshold of 0 keeps the similarity from cutting the list short, which leaves the
        // limit of 2 to decide its size.
        const HttpResult limited = m_http.postJson(org(u"acme"_s, u"/knowledge-base/search"_s),
            { { u"query"_s, u"password account"_s }, { u"threshold"_s, 0 }, { u"limit"_s, 2 } },
            m_demo);
        QCOMPARE(limited.json()[u"data"_s].toArray().size(), 2);

        // Agents of globex may read but not write; outsiders get nothing.
        QCOMPARE(m_http.get(org(u"globex"_s, u"/knowledge-base"_s), m_demo).status, 200);
        // The body has both required texts, so the refusal comes from the caller's role and not
        // from validation.
        QCOMPARE(m_http
                     .postJson(org(u"globex"_s, u"/knowledge-base/create"_s),
                         { { u"question"_s, u"Q"_s }, { u"answer"_s, u"A"_s } }, m_demo)
                     .status,
            403);
        // Has to run before the deletion: the entry still exists here, so 403 shows that access is
        // refused for a real id.
        QCOMPARE(m_http.get(org(u"acme"_s, u"/knowledge-base/"_s + id), m_sam).status, 403);

        // Besides testing deletion, this takes the entry made above out again, leaving the
        // knowledge base with the entries it had before.
        QCOMPARE(del(org(u"acme"_s, u"/knowledge-base/"_s + id), m_demo).status, 200);
        QCOMPARE(m_http.get(org(u"acme"_s, u"/knowledge-base/"_s + id), m_demo).status, 404);
    }

    // A bug title counts after trimming: 2 to 500 characters pass, and only a passed
    // hand-off adds a link.
    void handoffTitleLimits_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("status");
        // Five characters as sent but only one after trimming, which is below the minimum of 2.
        QTest::newRow("one letter in spaces") << u"  x  "_s << 422;
        QTest::newRow("501") << QString(501, u'a') << 422;
        // 504 characters as sent and exactly 500 after trimming. A length check made before
        // trimming would refuse it.
        QTest::newRow("500 with spaces around") << u"  "_s + QString(500, u'b') + u"  "_s << 201;
    }
    void handoffTitleLimits()
    {
        QFETCH(QString, title);
        QFETCH(int, status);
        // Takes the first project and, below, the first ticket that acme lists. The test needs one
        // of each but does not care which.
        const QString project
            = m_http.get(org(u"acme"_s, u"/organizations/"_s + m_acmeId + u"/projects"_s), m_demo)
                  .json()[u"data"_s][0][u"id"_s].toString();
        QVERIFY(!project.isEmpty());
        const QString ticket = m_http.get(org(u"acme"_s, u"/tickets"_s, u"filter_type=all&limit=1"_s), m_demo)
                                   .json()[u"data"_s][u"items"_s][0][u"id"_s].toString();
        QVERIFY(!ticket.isEmpty());
        const QUrl links = org(u"acme"_s, u"/organizations/"_s + m_acmeId + u"/tickets/"_s + ticket + u"/links"_s);
        // Counted anew for each row, since the rows may share a ticket and an accepted hand-off
        // leaves its link behind.
        const qsizetype before = m_http.get(links, m_demo).json()[u"data"_s].toArray().size();
        // The description is empty in all rows, so the row expecting 201 also shows that a
        // hand-off needs no description.
        const HttpResult r = m_http.postJson(org(u"acme"_s, u"/tickets/"_s + ticket + u"/pass-to-project"_s),
            QJsonObject { { u"project_id"_s, project }, { u"title"_s, title }, { u"description"_s, u""_s } }, m_demo);
        QCOMPARE(r.status, status);
        // A refused title must leave the count alone. Starting from 3 links, a 422 row still finds
        // 3 and the 201 row finds 4.
        QCOMPARE(m_http.get(links, m_demo).json()[u"data"_s].toArray().size(), before + (status == 201 ? 1 : 0));
    }

    // Roles belong to one organisation; writes need the role permission; the
    // role-permission paths, which name no organisation, refuse another
    // organisation's role.
    void rolesAreScopedAndChecked()
    {
        // The organisation stands twice in a role address, in the path and in the query. Here both
        // name acme; a later check makes them disagree.
        const HttpResult made = m_http.postJson(org(u"acme"_s, u"/roles/"_s + m_acmeId),
            { { u"name"_s, u" Night shift "_s }, { u"description"_s, u"Evenings"_s } }, m_demo);
        QCOMPARE(made.status, 201);
        QCOMPARE(made.json()[u"success"_s].toBool(), true);
        const QString id = made.json()[u"data"_s][u"id"_s].toString();
        QCOMPARE(made.json()[u"data"_s][u"name"_s].toString(), u"Night shift"_s);
        // Differs from the stored "Night shift" only in letter case, so names have to be compared
        // without regard to case.
        QCOMPARE(m_http
                     .postJson(org(u"acme"_s, u"/roles/"_s + m_acmeId),
                         { { u"name"_s, u"night SHIFT"_s } }, m_demo)
                     .status,
            422);
        QCOMPARE(m_http
                     .postJson(org(u"acme"_s, u"/roles/"_s + m_acmeId), { { u"name"_s, u" "_s } },
                         m_demo)
                     .status,
            422);

        // Two permissions of the catalogue replace the role's (none) as a whole.
        const QJsonArray catalogue
            = m_http.get(org(u"acme"_s, u"/permissions"_s), m_demo).json()[u"data"_s].toArray();
        // Guards the two at() calls below, which need a valid index.
        QVERIFY(catalogue.size() >= 2);
        const QJsonArray two { catalogue.at(0)[u"id"_s], catalogue.at(1)[u"id"_s] };
        const HttpResult assigned = m_http.putJson(
            org(u"acme"_s, u"/role-permissions/"_s + id), { { u"permission_ids"_s, two } }, m_demo);
        QCOMPARE(assigned.status, 200);
        QCOMPARE(assigned.json()[u"success"_s].toBool(), true);
        // Reads the role back instead of trusting the answer to the write.
        QCOMPARE(m_http.get(org(u"acme"_s, u"/role-permissions/"_s + id), m_demo)
                     .json()[u"data"_s][u"permissions"_s]
                     .toArray()
                     .size(),
            2);
        // An id that is not in the catalogue is refused as bad input, not skipped.
        QCOMPARE(m_http
                     .putJson(org(u"acme"_s, u"/role-permissions/"_s + id),
                         { { u"permission_ids"_s, QJsonArray { u"nope"_s } } }, m_demo)
                     .status,
            422);

        // Sam owns globex, not acme: acme's role is not found from globex.
        QCOMPARE(m_http.get(org(u"globex"_s, u"/role-permissions/"_s + id), m_sam).status, 404);
        // An empty list would strip the role of its permissions if it got through, so the write
        // must be refused just like the read.
        QCOMPARE(m_http
                     .putJson(org(u"globex"_s, u"/role-permissions/"_s + id),
                         { { u"permission_ids"_s, QJsonArray() } }, m_sam)
                     .status,
            404);
        // Here the path names an organisation sam owns, but the role id belongs to acme. The role
        // must be looked up within that organisation.
        QCOMPARE(m_http.get(org(u"globex"_s, u"/roles/"_s + m_globexId + u'/' + id), m_sam).status,
            404);
        // The query says acme and the path says globex. The demo account may list roles in both,
        // so 404 comes from the mismatch and not from missing rights.
        QCOMPARE(m_http.get(org(u"acme"_s, u"/roles/"_s + m_globexId), m_demo).status, 404);

        // In globex Dana is a plain agent: she may list roles but not change them.
        const HttpResult globexRoles = m_http.get(org(u"globex"_s, u"/roles/"_s + m_globexId), m_demo);
        QCOMPARE(globexRoles.status, 200);
        const QJsonArray roles = globexRoles.json()[u"data"_s][u"items"_s].toArray();
        // The exact count also makes the at(0) below valid.
        QCOMPARE(roles.size(), 3);
        const QString heldRole = roles.at(0)[u"id"_s].toString(); // Administrator (by name), which Sam holds
        QCOMPARE(m_http
                     .postJson(org(u"globex"_s, u"/roles/"_s + m_globexId),
                         { { u"name"_s, u"Mine"_s } }, m_demo)
                     .status,
            403);
        // The ids are real ones from the catalogue, so 403 has to come from the missing right to
        // edit roles.
        QCOMPARE(m_http
                     .putJson(org(u"globex"_s, u"/role-permissions/"_s + heldRole),
                         { { u"permission_ids"_s, QJsonArray(catalogue) } }, m_demo)
                     .status,
            403);
        const QJsonObject me
            = m_http.get(org(u"globex"_s, u"/permissions/me"_s), m_demo).json()[u"data"_s].toObject();
        QCOMPARE(me[u"is_owner"_s].toBool(), false);
        // Joins each permission as resource/action, for example "ticket/read", so that the checks
        // below are plain string lookups.
        QStringList held;
        for (const QJsonValue &p : me[u"permissions"_s].toArray())
            held << p[u"resource"_s].toString() + u'/' + p[u"action"_s].toString();
        // This positive check gives the three negative ones their meaning: an empty list would
        // pass those but not this.
        QVERIFY(held.contains(u"ticket/read"_s));
        QVERIFY(!held.contains(u"organization/read"_s));
        QVERIFY(!held.contains(u"insights/read"_s));
        // The role list above answered 200 all the same, so listing roles does not depend on this
        // permission.
        QVERIFY(!held.contains(u"role/read"_s));

        // A role agents hold stays; an unused one goes, with its permissions.
        QCOMPARE(del(org(u"globex"_s, u"/roles/"_s + m_globexId + u'/' + heldRole), m_sam).status,
            409);
        // The deletion has to come this late, because the 404 checks from globex need the role to
        // exist in acme.
        QCOMPARE(del(org(u"acme"_s, u"/roles/"_s + m_acmeId + u'/' + id), m_demo).status, 200);
        QCOMPARE(m_http.get(org(u"acme"_s, u"/role-permissions/"_s + id), m_demo).status, 404);
        // The search would match "Night shift", so a total of 0 shows that the role is gone from
        // the list as well as from its own address.
        QCOMPARE(m_http
                     .get(org(u"acme"_s, u"/roles/"_s + m_acmeId, u"q=night"_s), m_demo)
                     .json()[u"data"_s][u"pagination"_s][u"total"_s]
                     .toInt(),
            0);
    }
};

// The test only talks to a server process, so a core application without a GUI is enough. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDevServerDesk)
#include "tst_devserver_desk.moc"
