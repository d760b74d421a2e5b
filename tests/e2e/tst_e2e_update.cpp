// SPDX-License-Identifier: GPL-3.0-or-later
// The update path end to end: the dev server publishes a signed package, the
// banner offers it, "Update now" downloads, verifies and installs it in place
// of the program file, and asks for the restart.

#include "DevServerProcess.h"
#include "core/KeyValueStore.h"
#include "host/bridge/HostBridge.h"
#include "host/bridge/HostPlugins.h"
#include "host/updater/UpdateFlow.h"
#include "host/updater/Updater.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Runs one update twice, with the key the server publishes and with a foreign one, and shows that
// the signature decides whether the program file is replaced. The banner's view model reaches the
// updater through the host bridge, where the plugins are registered first. The restart is a
// counter, so the test can see it asked for without being restarted.
class TestE2eUpdate : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    // A file that cannot be opened reads as empty, so a missing program file shows up as a
    // mismatch.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Qt Test calls this first and then runs the test of the same name once per row.
    void bannerInstallsTheSignedPackage_data()
    {
        QTest::addColumn<bool>("rightKey");
        QTest::newRow("published key") << true;
        QTest::newRow("another key") << false;
    }
    void bannerInstallsTheSignedPackage()
    {
        QFETCH(bool, rightKey);
        const QString package = m_root.filePath(u"new-program"_s);
        {
            QFile f(package);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 100,000 filler bytes and 14 of text, so old and new program differ in length as well
            // as in content.
            f.write(QByteArray(100000, 'x') + "version 0.1.21");
        }
        DevServerProcess server;
        // Both rows share m_root, so each gets its own server folder and, below, its own target
        // file.
        QVERIFY2(server.start(m_root.filePath(rightKey ? u"a"_s : u"b"_s),
                     { u"--seed"_s, u"empty"_s, u"--update-version"_s, u"0.1.21"_s,
                         u"--update-package"_s, package }),
            qPrintable(server.errorOutput()));
        TestHttp http;
        QByteArray publicKey
            = http.get(QUrl(server.baseUrl() + u"/updates/public-key"_s)).body.trimmed();
        QVERIFY(!publicKey.isEmpty());
        // Replaced only after the check above, so both rows prove that the server publishes a key.
        if (!rightKey) // a key pair of another server: its signature must not pass
            publicKey
                = "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNUQyNjcyQjJGOTExRDUxQQpSV1Fh"
                  "MVJINXNuSW1YUytiTzNseG96M1FHaWNFZEFMcDdUa0V5aEFMTzI5aWRDMmt2QjFLVlp2SAo=";

        const QString target = m_root.filePath(rightKey ? u"ombrel-desk-a"_s : u"ombrel-desk-b"_s);
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("version 0.1.20");
            // The old file is executable, so that the check after the update can tell whether the
            // new one is too.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QNetworkAccessManager network;
        // Version and target are passed in, so a stand-alone file is replaced and not the running
        // test.
        Updater updater(network, QUrl(server.baseUrl() + u"/updates/latest.json"_s), publicKey,
            u"0.1.20"_s, target);
        HostBridge bridge;
        int restarts = 0;
        HostPluginDeps deps;
        deps.version = u"0.1.20"_s;
        deps.updater = &updater;
        deps.restart = [&restarts] { ++restarts; };
        HostPlugins::registerAll(bridge, deps);

        SessionStore session;
        UpdateBannerViewModel banner(bridge, session, true);
        QCoro::waitFor(banner.checkNow());
        QVERIFY(banner.isVisible());
        QCOMPARE(banner.text(), u"Ombrel Desk 0.1.21 is available (you have 0.1.20)"_s);
        QCoro::waitFor(banner.updateNowTask());

        if (rightKey) {
            QVERIFY2(banner.error().isEmpty(), qPrintable(banner.error()));
            QCOMPARE(banner.progressText(), u"Installing, the app will restart…"_s);
            QCOMPARE(read(target), read(package));
            QVERIFY(QFile::permissions(target) & QFile::ExeOwner);
            QCOMPARE(restarts, 1);
        } else {
            QVERIFY(banner.error().contains(u"signed"_s));
            QVERIFY(!banner.installing());
            // A refused package must leave the old program byte for byte as it was, and ask for no
            // restart.
            QCOMPARE(read(target), "version 0.1.20"_ba);
            QCOMPARE(restarts, 0);
        }
    }
};

// No window is opened, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestE2eUpdate)
#include "tst_e2e_update.moc"
