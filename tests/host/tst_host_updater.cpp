// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/updater/Minisign.h"
#include "host/updater/Updater.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

/// Signatures made by the real minisign tool, checked by our verifier.
class TestHostUpdater : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The whole text of the key file as the tool wrote it, with its comment line, not just the
    // key.
    QByteArray m_publicKey;
    // A well-formed key that did not make the signatures, for the cases that must be refused.
    QByteArray m_otherKey;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A file that cannot be opened reads as empty, so callers see a missing file as a failed
    // comparison or an empty signature.
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // True only when the tool started, ended by itself within 20 seconds and returned 0. Its input
    // is the null device, so a question from the tool meets the end of input instead of holding up
    // the test.
    bool minisign(const QStringList &args)
    {
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(u"minisign"_s, args);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit
            && p.exitCode() == 0;
    }

    // Writes the message to "package" and returns the text of its signature, or nothing when the
    // tool fails. The package file stays behind on purpose: verify() checks it through
    // verifyFile(), and the install test signs it a second time with the other key. The next call
    // overwrites both files.
    QByteArray sign(const QByteArray &message, bool legacy, const QString &comment = u"ok"_s)
    {
        QFile f(path(u"package"_s));
        f.open(QIODevice::WriteOnly);
        f.write(message);
        f.close();
        QStringList args { u"-S"_s, u"-s"_s, path(u"sec.key"_s), u"-m"_s, path(u"package"_s),
            u"-x"_s, path(u"package.minisig"_s), u"-t"_s, comment };
        // Asks for the older format, which signs the message itself. Without it the tool signs a
        // hash of the message, and the verifier has to accept both.
        if (legacy) args << u"-l"_s;
        return minisign(args) ? read(path(u"package.minisig"_s)) : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"minisign"_s).isEmpty())
            QFAIL("minisign is not installed (scripts/setup-deps installs it)");
        // -W makes a key without a password, so that signing later needs nobody to type one.
        QVERIFY(minisign(
            { u"-G"_s, u"-W"_s, u"-p"_s, path(u"pub.key"_s), u"-s"_s, path(u"sec.key"_s) }));
        QVERIFY(minisign(
            { u"-G"_s, u"-W"_s, u"-p"_s, path(u"other.pub"_s), u"-s"_s, path(u"other.sec"_s) }));
        m_publicKey = read(path(u"pub.key"_s));
        m_otherKey = read(path(u"other.pub"_s));
    }

    void verify_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::newRow("prehashed") << false;
        QTest::newRow("legacy") << true;
    }
    void verify()
    {
        QFETCH(bool, legacy);
        // The literal carries its own length, so the zero byte and what follows it are part of the
        // message. A conversion from a plain C string would end at that byte.
        const QByteArray message = "package bytes \x00\x01 and more"_ba;
        const QByteArray sig = sign(message, legacy, u"version 0.1.21"_s);
        QVERIFY(!sig.isEmpty());

        // The settings keep both texts Base64-encoded; raw text works too.
        const auto good = Minisign::verify(message, sig.toBase64(), m_publicKey.toBase64());
        QVERIFY2(good.ok, qPrintable(good.error));
        QCOMPARE(good.trustedComment, "version 0.1.21"_ba);
        QVERIFY(Minisign::verify(message, sig, m_publicKey).ok);
        QVERIFY(Minisign::verifyFile(path(u"package"_s), sig, m_publicKey).ok);

        // One byte more in the message, or a key from the other pair, must each be enough to fail.
        QVERIFY(!Minisign::verify(message + "x", sig, m_publicKey).ok);
        QVERIFY(!Minisign::verify(message, sig, m_otherKey).ok);
        // Only the trusted comment changes here, so the signature over the message still fits. The
        // refusal has to come from the second signature in the file, which covers the comment too.
        // Without that check a signed package could be presented under another version.
        QByteArray swapped = sig;
        swapped.replace("trusted comment: version 0.1.21", "trusted comment: version 9.9.99");
        QVERIFY(!Minisign::verify(message, swapped, m_publicKey).ok);
    }

    void malformedInputFails_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty signature") << QByteArray() << QByteArray("k");
        QTest::newRow("garbage") << "untrusted comment: x\n!!!\ntrusted comment: y\n!!!\n"_ba
                                 << QByteArray();
        QTest::newRow("no key") << QByteArray("sig") << QByteArray();
    }
    void malformedInputFails()
    {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, key);
        // An empty key column stands for the real public key, so the garbage row fails because of
        // its signature and not because of its key.
        const auto r = Minisign::verify("m", signature, key.isEmpty() ? m_publicKey : key);
        QVERIFY(!r.ok);
        // A failure must also say why, since the updater passes such a text on to the user.
        QVERIFY(!r.error.isEmpty());
    }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("patch") << u"0.1.20"_s << u"0.1.21"_s << -1;
        // Compared as text, "0.1.100" would come before "0.1.20", because 1 sorts before 2 in the
        // third part.
        QTest::newRow("numeric, not text") << u"0.1.100"_s << u"0.1.20"_s << 1;
        // The second part decides, 2 against 1, before the missing third part matters.
        QTest::newRow("shorter") << u"0.2"_s << u"0.1.99"_s << 1;
        QTest::newRow("equal with v") << u"v0.1.20"_s << u"0.1.20"_s << 0;
        QTest::newRow("pre-release first") << u"0.1.21-beta.1"_s << u"0.1.21"_s << -1;
        QTest::newRow("build metadata ignored") << u"0.1.21+abc"_s << u"0.1.21"_s << 0;
    }
    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        // Only the sign of the result is fixed, so a difference such as 80 is brought down to 1
        // before comparing.
        QCOMPARE(qBound(-1, UpdatePolicy::compareVersions(a, b), 1), order);
    }

    void allowedUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << u"https://download.example/latest.json"_s << true;
        // Plain http is accepted for the machine itself only, which the install test below needs
        // for its own server.
        QTest::newRow("http remote") << u"http://download.example/latest.json"_s << false;
        QTest::newRow("http loopback v4") << u"http://127.0.0.1:8765/x"_s << true;
        QTest::newRow("http loopback v6") << u"http://[::1]:8765/x"_s << true;
        QTest::newRow("http localhost") << u"http://localhost/x"_s << true;
        QTest::newRow("file") << u"file:///tmp/latest.json"_s << false;
    }
    void allowedUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(UpdatePolicy::isAllowedUrl(QUrl(url)), allowed);
    }

    void manifest()
    {
        // The key of the platform the test runs on, so that the manifest has an entry for it
        // wherever the test is built.
        const QString key = UpdatePolicy::platformKey();
        QJsonObject m { { u"version"_s, u"0.1.21"_s }, { u"notes"_s, u"Fixes"_s },
            { u"pub_date"_s, u"2026-12-01T00:00:00Z"_s },
            { u"platforms"_s,
                QJsonObject { { key,
                    QJsonObject {
                        { u"url"_s, u"https://d/p"_s }, { u"signature"_s, u"c2ln"_s } } } } } };
        const auto found = UpdatePolicy::readManifest(m, u"0.1.20"_s, key);
        QVERIFY(found.update);
        QCOMPARE(found.update->version, u"0.1.21"_s);
        QCOMPARE(found.update->currentVersion, u"0.1.20"_s);
        QCOMPARE(found.update->notes, u"Fixes"_s);
        // Never a downgrade or the same version; nothing for another platform.
        QVERIFY(!UpdatePolicy::readManifest(m, u"0.1.21"_s, key).update);
        // The running 0.2.0 is newer than the offered 0.1.21, so nothing is offered.
        QVERIFY(!UpdatePolicy::readManifest(m, u"0.2.0"_s, key).update);
        QVERIFY(!UpdatePolicy::readManifest(m, u"0.1.20"_s, u"plan9-mips"_s).update);
        // An empty manifest counts as a failure, unlike one that is readable but holds nothing
        // newer.
        QVERIFY(UpdatePolicy::readManifest({}, u"0.1.20"_s, key).failed());
    }

    void installReplacesProgramOnlyWhenSigned_data()
    {
        QTest::addColumn<bool>("signedByUs");
        QTest::newRow("signed") << true;
        QTest::newRow("signed by another key") << false;
    }
    void installReplacesProgramOnlyWhenSigned()
    {
        QFETCH(bool, signedByUs);
        // 300000 bytes and the 11 of "new program" make 300011, the number that both the announced
        // length and the sum of the progress events must reach.
        const QByteArray package = QByteArray(300000, 'n') + "new program";
        QByteArray sig = sign(package, false);
        if (!signedByUs) {
            // Signs the same file that sign() left behind, so the signature is well formed and
            // fits the package, and only the key is wrong.
            QVERIFY(minisign({ u"-S"_s, u"-s"_s, path(u"other.sec"_s), u"-m"_s, path(u"package"_s),
                u"-x"_s, path(u"other.minisig"_s) }));
            sig = read(path(u"other.minisig"_s));
        }
        QHttpServer server;
        const QString platform = UpdatePolicy::platformKey();
        // No port is named, so the system picks a free one, and the addresses can only be built
        // afterwards. The server answers from this thread's event loop, which runs while
        // QCoro::waitFor() waits.
        const quint16 port = server.listen(QHostAddress::LocalHost);
        const QString base = u"http://127.0.0.1:%1"_s.arg(port);
        server.route(u"/latest.json"_s, [&] {
            return QHttpServerResponse(QJsonObject { { u"version"_s, u"0.1.21"_s },
                { u"platforms"_s,
                    QJsonObject { { platform,
                        QJsonObject { { u"url"_s, base + u"/package"_s },
                            { u"signature"_s, QString::fromLatin1(sig.toBase64()) } } } } } });
        });
        server.route(u"/package"_s,
            [&] { return QHttpServerResponse("application/octet-stream"_ba, package); });

        // Written anew for each row, because the signed row leaves the new package at this path.
        const QString target = path(u"ombrel-desk"_s);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old program");
        old.close();
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QNetworkAccessManager network;
        Updater updater(
            network, QUrl(base + u"/latest.json"_s), m_publicKey.toBase64(), u"0.1.20"_s, target);
        const UpdateCheck check = QCoro::waitFor(updater.check());
        QVERIFY2(check.update, qPrintable(check.error));
        // Starts at a value no length can have, so a Started event that never came would show in
        // the comparison.
        qint64 started = -2, received = 0;
        bool finished = false;
        const QString error = QCoro::waitFor(
            updater.downloadAndInstall(*check.update, [&](const Updater::Event &e) {
                if (e.kind == Updater::Event::Started)
                    started = e.length;
                else if (e.kind == Updater::Event::Progress)
                    received += e.length;
                else
                    finished = true;
            }));
        // The whole package arrives in both rows, since the signature can only be judged over all
        // its bytes. What differs is what follows: with the wrong key there is an error, no
        // Finished event, and the old program is untouched.
        QCOMPARE(received, package.size());
        QCOMPARE(started, package.size());
        QCOMPARE(error.isEmpty(), signedByUs);
        QCOMPARE(finished, signedByUs);
        QCOMPARE(read(target), signedByUs ? package : "old program"_ba);
        // The new file must take over the right to execute, or the program could not start after
        // an update.
        QVERIFY(QFile::permissions(target) & QFile::ExeOwner);
        // No leftovers beside the program.
        QCOMPARE(
            QDir(m_dir.path()).entryList({ u".ombrel-update-*"_s }, QDir::Hidden | QDir::Files),
            QStringList());
    }
};

QTEST_GUILESS_MAIN(TestHostUpdater)
#include "tst_host_updater.moc"
