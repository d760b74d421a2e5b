// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/ApiResponse.h"
#include "service/Envelope.h"
#include "service/Request.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {
// Checks how a response body is read and how request URLs are built, with no network involved:
// ApiResponse::fromParts takes a status and a literal body, and UrlTools works on plain strings
// and URLs. Where a test has a twin ending in _data, Qt Test calls the twin first and then runs
// the test once per row, with QFETCH picking the columns by name. Tests share no state, so each
// can run alone.
QJsonValue parse(const char *json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Keeps the array's order and length: an element that is no object, or has no string id, adds an
// empty string instead of being skipped, so a malformed entry still shows up in the comparison.
QStringList ids(const QJsonArray &items)
{
    QStringList out;
    for (const QJsonValue &v : items)
        out.append(v.toObject().value(u"id").toString());
    return out;
}
} // namespace

class TestServicePayload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listItems_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("data.items") << QByteArray(R"({"data":{"items":[{"id":"a"},{"id":"b"}]}})")
                                    << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("data array")
            << QByteArray(R"({"success":true,"data":[{"id":"c"}]})") << QStringList { u"c"_s };
        // data exists here but holds no list, so the search has to go on to the top level instead
        // of stopping at the first key it knows.
        QTest::newRow("top-level items")
            << QByteArray(R"({"items":[{"id":"d"}],"data":{"x":1}})") << QStringList { u"d"_s };
        QTest::newRow("bare array")
            << QByteArray(R"([{"id":"e"},{"id":"f"}])") << QStringList { u"e"_s, u"f"_s };
        QTest::newRow("data.items wins over items")
            << QByteArray(R"({"items":[{"id":"x"}],"data":{"items":[{"id":"y"}]}})")
            << QStringList { u"y"_s };
        // A single object is not wrapped into a list of one, so "z" must not appear.
        QTest::newRow("items not an array")
            << QByteArray(R"({"data":{"items":{"id":"z"}}})") << QStringList {};
        QTest::newRow("nothing") << QByteArray(R"({"success":true})") << QStringList {};
        // The status given to fromParts is still 200, so the list comes out empty because of the
        // body alone.
        QTest::newRow("not JSON") << QByteArray("<html>oops</html>") << QStringList {};
        QTest::newRow("empty body") << QByteArray() << QStringList {};
    }
    void listItems()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        // The :: is needed because QFETCH has just declared a local variable ids that hides the
        // helper function.
        QCOMPARE(::ids(ApiResponse::fromParts(200, body).items()), ids);
    }

    // Where a field is missing the expected values are page 1, total 0 and one page.
    void pagination_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("totalPages");
        // The server's own count wins: 95 entries at 10 a page would compute to 10, yet 7 is
        // expected.
        QTest::newRow("totalPages") << QByteArray(
            R"({"data":{"pagination":{"page":2,"limit":10,"total":95,"totalPages":7}}})")
                                    << 2 << 95 << 7;
        QTest::newRow("total_pages") << QByteArray(
            R"({"data":{"pagination":{"page":1,"limit":10,"total":95,"total_pages":4}}})")
                                     << 1 << 95 << 4;
        // 95 / 10 is 9.5, and the last partial page counts, hence 10.
        QTest::newRow("computed, rounded up")
            << QByteArray(R"({"data":{"pagination":{"page":3,"limit":10,"total":95}}})") << 3 << 95
            << 10;
        QTest::newRow("computed, exact")
            << QByteArray(R"({"data":{"pagination":{"limit":25,"total":50}}})") << 1 << 50 << 2;
        // 0 / 10 would give 0 pages; the count never drops below 1 in these rows.
        QTest::newRow("no results is one page")
            << QByteArray(R"({"data":{"pagination":{"page":1,"limit":10,"total":0}}})") << 1 << 0
            << 1;
        // There is nothing to divide by, so the 30 entries are reported as one page.
        QTest::newRow("zero limit")
            << QByteArray(R"({"data":{"pagination":{"limit":0,"total":30}}})") << 1 << 30 << 1;
        // QJsonValue::toInt gives its default for a string, so the digits need converting first:
        // 41 / 20 is 2.05, hence 3 pages.
        QTest::newRow("numbers as strings")
            << QByteArray(R"({"data":{"pagination":{"page":"2","limit":"20","total":"41"}}})") << 2
            << 41 << 3;
        QTest::newRow("top-level pagination")
            << QByteArray(R"({"items":[],"pagination":{"page":4,"limit":5,"total":21}})") << 4 << 21
            << 5;
        QTest::newRow("absent") << QByteArray(R"({"data":[]})") << 1 << 0 << 1;
    }
    void pagination()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, page);
        QFETCH(int, total);
        QFETCH(int, totalPages);
        const Pagination p = ApiResponse::fromParts(200, body).pagination();
        QCOMPARE(p.page, page);
        QCOMPARE(p.total, total);
        QCOMPARE(p.totalPages, totalPages);
    }

    void successAndMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("200 success")
            << 200 << QByteArray(R"({"success":true,"message":"Saved"})") << true << u"Saved"_s;
        // With no success field the status alone decides, and with no message the caller's
        // fallback is shown.
        QTest::newRow("201 without envelope")
            << 201 << QByteArray(R"({"id":1})") << true << u"Fallback"_s;
        QTest::newRow("204 no body") << 204 << QByteArray() << true << u"Fallback"_s;
        // The body can turn a good status into a failure; the row with status 400 shows that it
        // cannot do the reverse.
        QTest::newRow("200 success false")
            << 200 << QByteArray(R"({"success":false,"message":"Nope"})") << false << u"Nope"_s;
        QTest::newRow("errors string first")
            << 422 << QByteArray(R"({"message":"Invalid","errors":"Name taken"})") << false
            << u"Name taken"_s;
        // An errors object has no single line to show, so message is used although errors comes
        // first when it is a string.
        QTest::newRow("errors object uses message")
            << 422 << QByteArray(R"({"message":"Invalid","errors":{"fields":{"name":"required"}}})")
            << false << u"Invalid"_s;
        // A text of spaces counts as missing, just like an empty one.
        QTest::newRow("blank texts use fallback")
            << 500 << QByteArray(R"({"message":"  ","errors":""})") << false << u"Fallback"_s;
        QTest::newRow("not JSON") << 502 << QByteArray("Bad gateway") << false << u"Fallback"_s;
        QTest::newRow("success true but 400")
            << 400 << QByteArray(R"({"success":true})") << false << u"Fallback"_s;
    }
    void successAndMessage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, message);
        const ApiResponse r = ApiResponse::fromParts(status, body);
        QCOMPARE(r.isSuccess(), success);
        QCOMPARE(r.message(u"Fallback"_s), message);
    }

    // A local failure is made without any server: it is no success, but it must not pass for a
    // network error either, and its own text beats the caller's fallback.
    void localFailuresAndFieldErrors()
    {
        const ApiResponse missing = ApiResponse::localFailure(u"Organization not found"_s);
        QVERIFY(!missing.isSuccess());
        QVERIFY(!missing.isNetworkError());
        QCOMPARE(missing.message(u"Failed to load"_s), u"Organization not found"_s);

        const ApiResponse aborted = ApiResponse::abortedResponse();
        QVERIFY(aborted.isAborted());
        QVERIFY(!aborted.isSuccess());

        const ApiResponse invalid = ApiResponse::fromParts(
            422, R"({"message":"Invalid","errors":{"fields":{"email":"Taken"}}})");
        QCOMPARE(Envelope::fieldErrors(invalid.json()).value(u"email").toString(), u"Taken"_s);
    }

    void queryEncoding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("reserved") << u"a+b&c=d/e?f#g"_s;
        QTest::newRow("blanks and percent") << u"50% off now"_s;
        QTest::newRow("non-ASCII") << u"مرحبا Zoë"_s;
    }
    void queryEncoding()
    {
        QFETCH(QString, value);
        // The base URL already carries a parameter, which has to survive and stay first. Of the
        // five added, the empty string and the invalid QVariant are dropped, so 1 + 5 - 2 leaves
        // 4.
        const QUrl url
            = UrlTools::withQuery(QUrl(u"https://x.test/api/tickets?organization_id=o1"_s),
                { { u"q"_s, value }, { u"empty"_s, QString() }, { u"none"_s, QVariant() },
                    { u"page"_s, 2 }, { u"open"_s, true } });
        const QUrlQuery query(url);
        // QUrlQuery does not turn "+" into a space, so a raw plus would survive this round trip
        // unnoticed; the check on the encoded URL below covers that case.
        const auto items = query.queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 4);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(items[0], (std::pair { u"organization_id"_s, u"o1"_s }));
        QCOMPARE(items[1], (std::pair { u"q"_s, value }));
        QCOMPARE(items[2], (std::pair { u"page"_s, u"2"_s }));
        QCOMPARE(items[3], (std::pair { u"open"_s, u"true"_s }));
        // One parameter: nothing in the value may split or end the query.
        QVERIFY(!url.toString(QUrl::FullyEncoded).contains(u"+b"));
        // An unescaped "#" in the value would have moved the rest of the URL into the fragment.
        QVERIFY(!url.hasFragment());
    }

    void pathSegmentStaysOneSegment()
    {
        // Slash, question mark and equals sign are escaped while the dots stay, so the text
        // remains one path segment and starts no query.
        QCOMPARE(UrlTools::segment(u"../admin?x=1"_s), u"..%2Fadmin%3Fx%3D1"_s);
    }

    void redactedUrls()
    {
        // Both token values begin with the same word, so one search covers the two parameters; the
        // organisation id has to stay readable.
        const QString shown = UrlTools::redacted(QUrl(
            u"https://u:pw@x.test/ws?token=SECRET1&organization_id=o1&access_token=SECRET2"_s));
        QVERIFY(!shown.contains(u"SECRET"));
        QVERIFY(!shown.contains(u"pw@"));
        QVERIFY(shown.contains(u"organization_id=o1"));
    }
};

QTEST_GUILESS_MAIN(TestServicePayload)
#include "tst_service_payload.moc"
