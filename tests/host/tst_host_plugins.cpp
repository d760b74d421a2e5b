// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/DeepLinkDispatcher.h"
#include "host/audio/AudioDevices.h"
#include "host/bridge/HostBridge.h"
#include "host/bridge/HostPlugins.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestHostPlugins : public QObject {
    Q_OBJECT

    QList<QUrl> m_opened;
    int m_restarts = 0;
    bool m_notifications = false; // the desktop's answer (the real one: tst_shell_desktop)
    // The plugins get a plain pointer to this object. Declared before m_bridge, it is destroyed
    // after it.
    DeepLinkDispatcher m_links { { u"io.ombrel.ombreldesk"_s } };
    HostBridge m_bridge;

    // Blocks until the command's task is done, so a test can check the result and the records
    // right after the call.
    BridgeResult call(const QString &name, const QJsonObject &args = {})
    {
        return QCoro::waitFor(m_bridge.invoke(name, args));
    }

private Q_SLOTS:
    // QTest runs this once before the other tests, so the commands are registered a single time
    // for all rows.
    void initTestCase()
    {
        HostPluginDeps deps;
        deps.version = u"0.1.20"_s;
        deps.deepLinks = &m_links;
        // Always reports success, so a refused address must have been turned down before it got
        // here; m_opened then stays empty.
        deps.openUrl = [this](const QUrl &url) {
            m_opened << url;
            return true;
        };
        deps.restart = [this] { ++m_restarts; };
        // Reads the flag anew on each call, which lets a test change the answer without
        // registering the plugins again.
        deps.notificationsAllowed = [this]() -> QCoro::Task<bool> { co_return m_notifications; };
        HostPlugins::registerAll(m_bridge, deps);
    }

    void openerSendsOnlyWebAndMailLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << u"https://id.example/oauth/authorize?x=1"_s << true;
        QTest::newRow("http") << u"http://127.0.0.1:8765/a"_s << true;
        QTest::newRow("mailto") << u"mailto:support@ombrel.io"_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("own scheme") << u"io.ombrel.ombreldesk://oauth/callback"_s << false;
        QTest::newRow("smb") << u"smb://host/share"_s << false;
        // The scheme is allowed, but three slashes leave the host empty, so the address is
        // refused.
        QTest::newRow("no host") << u"https:///path"_s << false;
    }
    void openerSendsOnlyWebAndMailLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        // The list is shared by the rows; without clearing it, the count of 0 or 1 below would
        // include earlier links.
        m_opened.clear();
        const BridgeResult r = call(u"plugin:opener|open_url"_s, { { u"url"_s, url } });
        QCOMPARE(r.ok, opened);
        QCOMPARE(m_opened.size(), opened ? 1 : 0);
    }

    void mobileOnlyPluginsFailOnTheDesktop_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("error");
        QTest::newRow("web-auth")
            << u"plugin:web-auth|authenticate"_s
            << u"the native sign-in sheet is not available on this platform"_s;
        // The three push commands must all fail with the same text; each becomes a row named after
        // the command.
        for (const auto *c : { "request_permission", "get_token", "take_pending_link" })
            QTest::newRow(c) << u"plugin:push|"_s + QString::fromLatin1(c)
                             << u"push registration is not available on this platform"_s;
    }
    void mobileOnlyPluginsFailOnTheDesktop()
    {
        QFETCH(QString, command);
        QFETCH(QString, error);
        const BridgeResult r = call(command);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, error);
    }

    void deepLinksVersionAndRestart()
    {
        // Has to come before setLaunchArguments: while there is no link the answer is JSON null,
        // not an empty array.
        QVERIFY(call(u"plugin:deep-link|get_current"_s).value.isNull());
        m_links.setLaunchArguments(
            { u"/usr/bin/ombrel-desk"_s, u"io.ombrel.ombreldesk://oauth/callback?code=1"_s });
        QCOMPARE(call(u"plugin:deep-link|get_current"_s).value.toArray(),
            QJsonArray { u"io.ombrel.ombreldesk://oauth/callback?code=1"_s });

        // A second start's link reaches the listeners of the event.
        QStringList heard;
        const HostBridge::Callback onUrls
            = [&heard](const QJsonValue &v) { heard << v.toArray().first().toString(); };
        QVERIFY(QCoro::waitFor(m_bridge.listen(u"deep-link://new-url"_s, onUrls)) > 0);
        // No event loop runs between this call and the check, so the link must pass from the
        // dispatcher through the bridge to the listener before offer() returns.
        m_links.offer(
            { u"/usr/bin/ombrel-desk"_s, u"io.ombrel.ombreldesk://oauth/callback?code=2"_s });
        QCOMPARE(heard, QStringList { u"io.ombrel.ombreldesk://oauth/callback?code=2"_s });

        QCOMPARE(call(u"plugin:app|version"_s).value.toString(), u"0.1.20"_s);
        QCOMPARE(call(u"plugin:notification|is_permission_granted"_s).value, QJsonValue(false));
        m_notifications = true;
        QCOMPARE(call(u"plugin:notification|is_permission_granted"_s).value, QJsonValue(true));
        QVERIFY(call(u"plugin:process|restart"_s).ok);
        // Nothing resets the counter, so exactly 1 holds as long as this is the only test that
        // restarts.
        QCOMPARE(m_restarts, 1);
    }

    // Sound and the microphone come from a module loaded on first use.
    void audioModuleLoads()
    {
        AudioDevices *devices = AudioDevices::instance();
        QVERIFY(devices);
        QCOMPARE(AudioDevices::instance(), devices);
        AudioDevices::PlayResult result {};
        const std::unique_ptr<AudioPlayback> tone = devices->play(QByteArray(960, '\0'), 48000, &result);
        // Works on machines with and without sound: a playback object exists exactly when there is
        // an output, and a missing one must be explained by NoOutput.
        QCOMPARE(bool(tone), devices->hasOutput());
        if (!tone) QCOMPARE(result, AudioDevices::PlayResult::NoOutput);
    }
};

QTEST_GUILESS_MAIN(TestHostPlugins)
#include "tst_host_plugins.moc"
