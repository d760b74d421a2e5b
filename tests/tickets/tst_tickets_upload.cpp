// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LogCapture.h"
#include "support/ServiceHarness.h"
#include "tickets/api/ChatUpload.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {

// These paths carry the ticket id t1, which must match both the route opened in the Uploads
// constructor and the id run() passes on. Otherwise queued answers and request counts would refer
// to paths the upload does not use.
const QString Grant = u"/api/chat/t1/upload-grant"_s;
const QString Complete = u"/api/chat/t1/upload-complete"_s;
const QString Upload = u"/api/chat/t1/upload"_s;

// A loopback port nobody listens on.
quint16 closedPort()
{
    // Without an explicit port, listen() lets the system pick a free one. The number has to be
    // read before close(), because serverPort() returns 0 for a server that is not listening.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Adds a second fake server, the storage, to the harness's own service. Progress callbacks and
// storage requests append to the same events list, so a test can compare when bytes were reported
// with when a PUT arrived.
struct Uploads : ServiceHarness {
    explicit Uploads(int transferTimeoutMs = 60'000)
        : ServiceHarness(transferTimeoutMs)
    {
        addOrganisation(u"acme"_s, u"org-1"_s);
        signIn();
        router.navigate(u"/acme/tickets/t1"_s);
        // A constructor cannot return a failure, so the result is kept for the tests, which check
        // it with isReady() before they rely on the storage.
        storageReady = storage.start();
        // The label is fixed text and does not come from the request, so the method itself has to
        // be checked on the received request.
        QObject::connect(&storage, &FakeService::requestReceived,
            [this](const FakeService::Received &r) { events.append(u"PUT "_s + r.path); });
    }

    // One grant per key, PUT URLs on the fake storage.
    QJsonObject grants(const QStringList &keys, const QString &mimeType = {}) const
    {
        QJsonArray list;
        for (const QString &key : keys) {
            // For key k1 the URL ends in /bucket/k1?X-Sig=SECRET. Tests match the path without its
            // query, and presignedSignatureIsNotLogged() searches the log for both halves of that
            // query.
            QJsonObject g { { u"upload_url"_s,
                                storage.baseUrl() + u"/bucket/"_s + key + u"?X-Sig=SECRET"_s },
                { u"key"_s, key } };
            // Leaving the field out makes the PUT use the file's own type, while a granted type
            // replaces it. Both cases are tested, so an empty string must not be sent in its
            // place.
            if (!mimeType.isEmpty()) g.insert(u"mime_type"_s, mimeType);
            list.append(g);
        }
        return QJsonObject { { u"grants"_s, list } };
    }

    ChatUploadResult run(const QList<UploadFile> &files, const QString &content = u"Here"_s)
    {
        // Records each report twice: as text for finding an exact step, such as "progress 2/4",
        // and as a fraction for checking that progress does not go backwards.
        const UploadProgressCallback progress = [this](qint64 sent, qint64 total) {
            events.append(u"progress %1/%2"_s.arg(sent).arg(total));
            fractions.append(uploadFraction(sent, total));
        };
        return wait(uploadChatFiles(*api, u"acme"_s, u"t1"_s, files, content, progress));
    }

    // The multipart fallback's parts, as name -> bodies, in order.
    QList<std::pair<QString, QByteArray>> fallbackParts() const
    {
        const auto sent = org.received("POST", Upload);
        // Anything but exactly one fallback request gives an empty list, so the caller's check on
        // the number of parts fails before it indexes into them.
        if (sent.size() != 1) return {};
        const QByteArray type = sent[0].header("Content-Type");
        // The 9 is the length of "boundary=". The rest of the header is taken as the boundary, so
        // it has to be the last parameter.
        QByteArray boundary = type.mid(type.indexOf("boundary=") + 9);
        // The header may quote the boundary, but the delimiters in the body carry no quotes.
        if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
        // In a multipart body each delimiter line is the boundary with two dashes in front.
        boundary.prepend("--");
        QList<std::pair<QString, QByteArray>> parts;
        const QList<QByteArray> pieces = [&] {
            QList<QByteArray> out;
            QByteArray body = sent[0].body;
            qsizetype from = body.indexOf(boundary);
            while (from >= 0) {
                const qsizetype next = body.indexOf(boundary, from + boundary.size());
                // The closing delimiter has no successor, so the loop ends there and what follows
                // it is not taken as a part. A text field and three files give five delimiters and
                // four pieces.
                if (next < 0) break;
                out.append(body.mid(from + boundary.size(), next - from - boundary.size()));
                from = next;
            }
            return out;
        }();
        for (const QByteArray &piece : pieces) {
            // A blank line separates a part's headers from its body; the 4 below skips those two
            // line breaks.
            const qsizetype headerEnd = piece.indexOf("\r\n\r\n");
            const QByteArray headers = piece.left(headerEnd);
            QByteArray body = piece.mid(headerEnd + 4);
            body.chop(2); // the CRLF before the next boundary
            // The 6 is the length of name=" in the header. The same characters also end
            // filename=", so the first match is the field name only while name comes before
            // filename.
            const qsizetype nameAt = headers.indexOf("name=\"") + 6;
            const QString name
                = QString::fromUtf8(headers.mid(nameAt, headers.indexOf('"', nameAt) - nameAt));
            parts.append({ name, body });
        }
        return parts;
    }

    FakeService storage;
    bool storageReady = false;
    QStringList events;
    QList<double> fractions;
};

// The sizes 1, 1 and 2 add up to 4, which gives progress steps that are easy to recognise. The
// second file has no type, to exercise the default, and the bodies differ so that swapped files
// show up.
QList<UploadFile> threeFiles()
{
    return { UploadFile::fromBytes("a", u"one.txt"_s, u"text/plain"_s),
        UploadFile::fromBytes("b", u"two.bin"_s, QString()),
        UploadFile::fromBytes("cc", u"three.png"_s, u"image/png"_s) };
}

} // namespace

// Each test queues the server answers first, then calls run(), which waits for the result, and
// finally inspects the result and the requests both servers recorded. Slots ending in _data supply
// the rows for the test of the same name.
class TestTicketsUpload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void directUploadWithProgress()
    {
        Uploads h;
        QVERIFY(h.isReady() && h.storageReady);
        h.org.enqueue("POST", Grant, Answer::ok(h.grants({ u"k1"_s, u"k2"_s, u"k3"_s })));
        h.org.enqueue("POST", Complete, Answer::ok());
        // This is the storage server's answer for requests with nothing queued, so all three PUTs
        // succeed. It has nothing to do with the multipart fallback that usedFallback reports.
        h.storage.setFallback(Answer::empty(200));

        const ChatUploadResult r = h.run(threeFiles());
        QVERIFY(r.ok);
        QVERIFY(!r.usedFallback);

        // The grant request describes every file; an empty type is octet-stream.
        const QJsonArray described = h.org.received("POST", Grant).at(0).json()[u"files"].toArray();
        QCOMPARE(described.size(), 3);
        QCOMPARE(described[1].toObject(),
            (QJsonObject { { u"file_name"_s, u"two.bin"_s }, { u"size_bytes"_s, 1 },
                { u"mime_type"_s, u"application/octet-stream"_s } }));

        // The PUTs, in order, raw, typed, without our tokens.
        const auto puts = h.storage.received();
        // The grants carried no mime_type, so the Content-Type headers below come from the files,
        // with the default for the second one.
        QCOMPARE(puts.size(), 3);
        QCOMPARE(puts[0].method, QByteArray("PUT"));
        QCOMPARE(puts[0].path, u"/bucket/k1"_s);
        QCOMPARE(puts[2].path, u"/bucket/k3"_s);
        QCOMPARE(puts[2].body, QByteArray("cc"));
        QCOMPARE(puts[0].header("Content-Type"), QByteArray("text/plain"));
        QCOMPARE(puts[1].header("Content-Type"), QByteArray("application/octet-stream"));
        for (const auto &put : puts)
            QVERIFY(!put.hasHeader("Authorization"));

        // Two of 1, 1 and 2 bytes done and the third not started: half way.
        const qsizetype half = h.events.indexOf(u"progress 2/4"_s);
        // indexOf() gives -1 when the step was never reported; the message then prints the whole
        // event order.
        QVERIFY2(half >= 0, qPrintable(h.events.join(u", ")));
        // A missing third PUT would give -1 and fail here too, so this proves both that it
        // happened and that it came after the half-way report.
        QVERIFY(half < h.events.indexOf(u"PUT /bucket/k3"_s));
        // Equal neighbours count as sorted, so a repeated fraction is accepted and a drop is not.
        QVERIFY(std::is_sorted(h.fractions.cbegin(), h.fractions.cend()));
        QCOMPARE(h.fractions.last(), 1.0);

        const QJsonObject complete = h.org.received("POST", Complete).at(0).json().toObject();
        QCOMPARE(complete[u"content"].toString(), u"Here"_s);
        // Entry 2 must join the third grant's key to the third file's name and type, which shows
        // that grants are matched to files by position.
        QCOMPARE(complete[u"files"].toArray().at(2).toObject(),
            (QJsonObject { { u"key"_s, u"k3"_s }, { u"file_name"_s, u"three.png"_s },
                { u"mime_type"_s, u"image/png"_s } }));
        QCOMPARE(h.org.count("POST", Upload), 0);
    }

    void largeFileStreamsFromDisk()
    {
        Uploads h;
        QVERIFY(h.isReady() && h.storageReady);
        const QString path = h.dir.path() + u"/report.pdf"_s;
        // The extra 17 bytes keep the size from being a multiple of 4096, so the last block is a
        // partial one.
        QByteArray content(3 * 1024 * 1024 + 17, 'x');
        // Marks the start of each 4096-byte block with a letter that changes from block to block:
        // a at 0, b at 4096, and a again at block 26. In a body of x alone, swapped blocks would
        // go unnoticed.
        for (qsizetype i = 0; i < content.size(); i += 4096)
            content[i] = char('a' + (i / 4096) % 26);
        {
            // The inner scope closes the file, which flushes the buffered bytes to disk before the
            // upload reads them.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const UploadFile file = UploadFile::fromPath(path);
        QCOMPARE(file.name(), u"report.pdf"_s);
        QCOMPARE(file.describedType(), u"application/pdf"_s);
        // The granted type differs on purpose from the application/pdf derived from the file name,
        // so the header check below shows which of the two wins.
        h.org.enqueue("POST", Grant, Answer::ok(h.grants({ u"k1"_s }, u"application/x-granted"_s)));
        h.org.enqueue("POST", Complete, Answer::ok());
        h.storage.setFallback(Answer::empty(200));

        const ChatUploadResult r = h.run({ file });
        QVERIFY(r.ok);
        const auto puts = h.storage.received();
        QCOMPARE(puts.size(), 1);
        QVERIFY(puts[0].body == content);
        QCOMPARE(puts[0].header("Content-Type"), QByteArray("application/x-granted"));
        QCOMPARE(h.fractions.last(), 1.0);
    }

    // Each of these sends one multipart request instead, with every file.
    void fallbacks_data()
    {
        // The string selects the branch in fallbacks() that prepares the grant answer, so a new
        // row needs a matching branch there.
        QTest::addColumn<QString>("situation");
        QTest::newRow("grant 404") << u"grant404"_s;
        QTest::newRow("grant gets no answer") << u"grantNoAnswer"_s;
        QTest::newRow("fewer grants than files") << u"shortGrants"_s;
        QTest::newRow("grants not a list") << u"grantsNotList"_s;
        QTest::newRow("grant for a local file URL") << u"fileUrl"_s;
        QTest::newRow("storage unreachable on the third file") << u"storageDown"_s;
        QTest::newRow("no files") << u"noFiles"_s;
    }
    void fallbacks()
    {
        QFETCH(QString, situation);
        // The unanswered grant ends only through the transfer timeout, so that row uses 500 ms.
        // The others keep a minute, so a slow machine does not cause a timeout they are not about.
        Uploads h(situation == "grantNoAnswer"_L1 ? 500 : 60'000);
        QVERIFY(h.isReady() && h.storageReady);
        h.storage.setFallback(Answer::empty(200));
        QList<UploadFile> files = threeFiles();
        if (situation == "grant404"_L1) {
            h.org.enqueue("POST", Grant, Answer::json(404, QJsonObject {}));
        } else if (situation == "grantNoAnswer"_L1) {
            h.org.enqueue("POST", Grant, Answer::ok().never());
        } else if (situation == "shortGrants"_L1) {
            // Two grants for three files. No PUT to k1 is expected later, so the count has to be
            // compared before any file is sent.
            h.org.enqueue("POST", Grant, Answer::ok(h.grants({ u"k1"_s, u"k2"_s })));
        } else if (situation == "grantsNotList"_L1) {
            h.org.enqueue("POST", Grant, Answer::ok(QJsonObject { { u"grants"_s, u"k1"_s } }));
        } else if (situation == "fileUrl"_L1) {
            QJsonObject g = h.grants({ u"k1"_s, u"k2"_s, u"k3"_s });
            QJsonArray list = g[u"grants"].toArray();
            // The JSON accessors return copies, so the changed object must be put back into the
            // list and the list back into the answer.
            QJsonObject second = list[1].toObject();
            // The bad URL sits second, behind a good one. Since k1 must still receive no PUT, all
            // URLs have to be checked before the first transfer.
            second[u"upload_url"] = QString(u"file://"_s + h.dir.path() + u"/written"_s);
            list[1] = second;
            g[u"grants"] = list;
            h.org.enqueue("POST", Grant, Answer::ok(g));
        } else if (situation == "storageDown"_L1) {
            // Here the grants look valid and the failure appears only when the third PUT cannot
            // connect. By then k1 has been uploaded, yet the multipart request must still carry
            // all three files.
            QJsonObject g = h.grants({ u"k1"_s, u"k2"_s, u"k3"_s });
            QJsonArray list = g[u"grants"].toArray();
            QJsonObject third = list[2].toObject();
            third[u"upload_url"]
                = u"http://127.0.0.1:%1/bucket/k3?X-Sig=SECRET"_s.arg(closedPort());
            list[2] = third;
            g[u"grants"] = list;
            h.org.enqueue("POST", Grant, Answer::ok(g));
        } else if (situation == "noFiles"_L1) {
            files.clear();
        }
        h.org.enqueue("POST", Upload, Answer::ok());

        const ChatUploadResult r = h.run(files, u"With files"_s);
        QVERIFY(r.ok);
        QVERIFY(r.usedFallback);
        QCOMPARE(h.org.count("POST", Upload), 1);
        QCOMPARE(h.org.count("POST", Complete), 0);
        // With no files there is nothing to ask a grant for, so the upload goes straight to the
        // multipart request.
        QCOMPARE(h.org.count("POST", Grant), files.isEmpty() ? 0 : 1);
        QVERIFY(!QFile::exists(h.dir.path() + u"/written"_s));
        QCOMPARE(h.storage.count("PUT", u"/bucket/k1"_s), situation == "storageDown"_L1 ? 1 : 0);

        const auto parts = h.fallbackParts();
        // One part for the text plus one per file: four parts for three files, and just the text
        // when there are none.
        QCOMPARE(parts.size(), 1 + files.size());
        QCOMPARE(parts[0], (std::pair<QString, QByteArray> { u"content"_s, "With files" }));
        for (qsizetype i = 0; i < files.size(); ++i) {
            QCOMPARE(parts[i + 1].first, u"attachments"_s);
            QCOMPARE(parts[i + 1].second, QByteArray(i == 2 ? "cc" : i == 1 ? "b" : "a"));
        }
        const QByteArray body = h.org.received("POST", Upload).at(0).body;
        if (!files.isEmpty()) {
            QVERIFY(body.contains("filename=\"three.png\""));
            QVERIFY(body.contains("Content-Type: image/png"));
        }
    }

    void storageErrorStopsTheUpload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The expected message combines the Code element of the XML body with the HTTP status.
        // Without such an element, "Upload failed" takes its place, hence the repeated words in
        // the next row.
        QTest::newRow("S3 error code")
            << 403
            << QByteArray("<?xml version=\"1.0\"?><Error><Code>AccessDenied</Code>"
                          "<Message>Request has expired</Message></Error>")
            << u"Upload failed: AccessDenied (403)"_s;
        QTest::newRow("no code") << 500 << QByteArray("Internal error")
                                 << u"Upload failed: Upload failed (500)"_s;
        QTest::newRow("413 from storage")
            << 413 << QByteArray("<Error><Code>EntityTooLarge</Code></Error>")
            << u"Upload failed: EntityTooLarge (413)"_s;
    }
    void storageErrorStopsTheUpload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Uploads h;
        QVERIFY(h.isReady() && h.storageReady);
        h.org.enqueue("POST", Grant, Answer::ok(h.grants({ u"k1"_s, u"k2"_s, u"k3"_s })));
        h.storage.setFallback(Answer::empty(200));
        Answer refused;
        refused.status = status;
        refused.body = body;
        refused.headers = { { "Content-Type", "application/xml" } };
        // k1 and k3 would get the storage's 200 and only k2 is refused. The two requests counted
        // below are therefore k1 and k2, with k3 never attempted.
        h.storage.enqueue("PUT", u"/bucket/k2"_s, refused);

        const ChatUploadResult r = h.run(threeFiles());
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        // Holds for the 413 row as well: tooLarge reflects a 413 from the service, not one from
        // the storage.
        QVERIFY(!r.tooLarge);
        QVERIFY(!r.noAnswer);
        QCOMPARE(h.storage.received().size(), 2);
        QCOMPARE(h.org.count("POST", Complete), 0);
        QCOMPARE(h.org.count("POST", Upload), 0);
    }

    void errorsFromTheService_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("tooLarge");
        // Both fields are present, so the expected "Too big" shows that error takes precedence
        // over message.
        const QByteArray errorBody = R"({"error":"Too big","message":"ignored"})";
        for (const QString &stage : { u"grant"_s, u"complete"_s, u"fallback"_s }) {
            QTest::addRow("%s 413, error field", qPrintable(stage))
                << stage << 413 << errorBody << u"Too big"_s << true;
        }
        QTest::newRow("grant 500, message")
            << u"grant"_s << 500 << QByteArray(R"({"success":false,"message":"Nope"})") << u"Nope"_s
            << false;
        QTest::newRow("complete 422, plain text")
            << u"complete"_s << 422 << QByteArray("Bad key\n") << u"Bad key"_s << false;
        // The HTTP status alone does not decide success; a body with success set to false turns a
        // 200 into a failure.
        QTest::newRow("complete 200 but success false")
            << u"complete"_s << 200 << QByteArray(R"({"success":false,"message":"Refused"})")
            << u"Refused"_s << false;
        QTest::newRow("fallback 500, empty body") << u"fallback"_s << 500 << QByteArray()
                                                  << u"Upload failed. Please try again."_s << false;
        // The flag follows the status even when the body offers no text and the general message is
        // shown.
        QTest::newRow("fallback 413, JSON without text")
            << u"fallback"_s << 413 << QByteArray(R"({"success":false})")
            << u"Upload failed. Please try again."_s << true;
    }
    void errorsFromTheService()
    {
        QFETCH(QString, stage);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, tooLarge);
        Uploads h;
        QVERIFY(h.isReady() && h.storageReady);
        h.storage.setFallback(Answer::empty(200));
        Answer failing;
        failing.status = status;
        failing.body = body;
        // An empty body does not start with a brace either, so it is sent as plain text too.
        if (!body.startsWith('{')) failing.headers = { { "Content-Type", "text/plain" } };
        if (stage == "grant"_L1) {
            h.org.enqueue("POST", Grant, failing);
        } else if (stage == "complete"_L1) {
            h.org.enqueue("POST", Grant, Answer::ok(h.grants({ u"k1"_s })));
            h.org.enqueue("POST", Complete, failing);
        } else {
            // A 404 on the grant is what leads to the multipart request, so it must be queued
            // before the failing answer can be reached. A 413 or 500 on the grant ends the upload
            // instead.
            h.org.enqueue("POST", Grant, Answer::json(404, QJsonObject {}));
            h.org.enqueue("POST", Upload, failing);
        }
        const ChatUploadResult r
            = h.run({ UploadFile::fromBytes("data", u"a.bin"_s, u"application/x-a"_s) });
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(r.tooLarge, tooLarge);
        // A failed grant is not retried another way.
        if (stage == "grant"_L1) QCOMPARE(h.org.count("POST", Upload), 0);
    }

    void fallbackWithoutAnswerIsANetworkFailure()
    {
        Uploads h(500);
        QVERIFY(h.isReady());
        h.org.enqueue("POST", Upload, Answer::ok().never());
        // An empty file list skips the grant and the storage, leaving the multipart request as the
        // one that times out after 500 ms.
        const ChatUploadResult r = h.run({});
        QVERIFY(!r.ok);
        QVERIFY(r.noAnswer);
        QCOMPARE(r.message, u"Upload failed. Please try again."_s);
    }

    void hostileFileNameCannotAddHeaders()
    {
        Uploads h;
        QVERIFY(h.isReady());
        h.org.enqueue("POST", Grant, Answer::json(404, QJsonObject {}));
        h.org.enqueue("POST", Upload, Answer::ok());
        // The quote would end the filename value early, and the line breaks would start a new
        // header and then the body, if they reached the part's header unescaped.
        const QString name = u"evil\"\r\nX-Injected: 1\r\n\r\n.txt"_s;
        const ChatUploadResult r
            = h.run({ UploadFile::fromBytes("payload", name, u"text/plain\r\nX-Also: 1"_s) });
        QVERIFY(r.ok);
        const QByteArray body = h.org.received("POST", Upload).at(0).body;
        // The name's text may still appear inside the filename value; what must not appear is a
        // line break directly before it.
        QVERIFY(!body.contains("\r\nX-Injected"));
        QVERIFY(!body.contains("\r\nX-Also"));
        // The quote becomes %22, and each line break becomes %0D%0A, which keeps the whole name on
        // one header line.
        QVERIFY(body.contains("filename=\"evil%22%0D%0AX-Injected: 1%0D%0A%0D%0A.txt\""));
        // A type containing line breaks is replaced as a whole by the default, not escaped like
        // the name.
        QVERIFY(body.contains("Content-Type: application/octet-stream"));
        // The grant request is JSON, which can escape these characters itself, so the name must
        // arrive there unchanged.
        QCOMPARE(
            h.org.received("POST", Grant).at(0).json()[u"files"][0][u"file_name"].toString(), name);
    }

    void unreadableFileSendsNothing()
    {
        Uploads h;
        QVERIFY(h.isReady());
        // The file was never created. The error names just the last path component, and not even a
        // grant request may go out.
        const ChatUploadResult r = h.run({ UploadFile::fromPath(h.dir.path() + u"/gone.txt"_s) });
        QVERIFY(!r.ok);
        QCOMPARE(r.message, u"Could not read the file \"gone.txt\"."_s);
        QVERIFY(h.org.received().isEmpty());
    }

    void presignedSignatureIsNotLogged()
    {
        // Created before the harness and destroyed after it, so messages written while the harness
        // shuts down are captured as well.
        const LogCapture log;
        {
            Uploads h;
            QVERIFY(h.isReady() && h.storageReady);
            h.org.enqueue("POST", Grant, Answer::ok(h.grants({ u"k1"_s })));
            // A refused PUT takes the upload through its error handling, where a message about the
            // failed request could include the signed URL.
            h.storage.enqueue("PUT", u"/bucket/k1"_s, Answer::empty(403));
            h.run({ UploadFile::fromBytes("x", u"a"_s, {}) });
            // Confirms that the signed URL was really used; otherwise its absence from the log
            // would prove nothing.
            QCOMPARE(h.storage.received("PUT", u"/bucket/k1"_s).size(), 1);
        }
        const QString all = log.text();
        // An empty log would pass the two checks below, so this first makes sure the upload did
        // write something.
        QVERIFY(all.contains(u"[tickets]"));
        QVERIFY(!all.contains(u"SECRET"));
        QVERIFY(!all.contains(u"X-Sig"));
    }
};

// Runs the tests with a core application and no GUI, which still provides the event loop that the
// fake servers and network requests need.
QTEST_GUILESS_MAIN(TestTicketsUpload)
#include "tst_tickets_upload.moc"
