// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance hand-over, with the real program as the later start.

#include "host/DeepLinkDispatcher.h"
#include "host/HostIdentity.h"
#include "host/SingleInstance.h"
#include "support/PrivateHome.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString Program = QStringLiteral(OMBREL_DESK_BINARY);
const QString Callback = u"io.ombrel.ombreldesk://oauth/callback?code=abc&state=xyz"_s;
constexpr int ProcessGuardMs = 30000; // only against a hang; no timing is asserted

/// HOME and XDG_* folders of their own, for this process and its children.
QProcessEnvironment isolatedEnvironment(const QString &root)
{
    QProcessEnvironment env = PrivateHome::environment(root);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    return env;
}

QByteArray frame(quint32 declared, const QByteArray &body)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(declared, out.data());
    return out + body;
}

QByteArray frame(const QByteArray &body)
{
    return frame(quint32(body.size()), body);
}

/// SingleInstance::handOver from a thread of its own, as a later process
/// would, while this thread's event loop serves the receiving side.
bool handOverFromThread(const QString &name, const SingleInstance::Message &message)
{
    bool result = false;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { result = SingleInstance::handOver(name, message); }));
    thread->start();
    while (!thread->wait(QDeadlineTimer(10)))
        QCoreApplication::processEvents();
    return result;
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY2(QFile::exists(Program), qPrintable(Program));
        m_env = isolatedEnvironment(m_root.path());
        PrivateHome::apply(m_env);
        HostIdentity::apply();
        m_name = HostIdentity::singleInstanceName();
        QVERIFY(m_name.startsWith(m_root.path()));

        m_primary = std::make_unique<SingleInstance>(m_name);
        QVERIFY(m_primary->listen());
        m_dispatcher
            = std::make_unique<DeepLinkDispatcher>(QStringList { u"io.ombrel.ombreldesk"_s });
        connect(m_primary.get(), &SingleInstance::messageReceived, m_dispatcher.get(),
            [this](const QStringList &arguments) { m_dispatcher->offer(arguments); });
    }

    void nameDependsOnTheDataFolder()
    {
        const QString other = m_root.path() + u"/elsewhere"_s;
        qputenv("XDG_DATA_HOME", other.toLocal8Bit());
        const QString otherName = HostIdentity::singleInstanceName();
        qputenv("XDG_DATA_HOME", m_env.value(u"XDG_DATA_HOME"_s).toLocal8Bit());
        QVERIFY(otherName != m_name);
        QCOMPARE(HostIdentity::singleInstanceName(), m_name);
        // A second server on the same name is refused while the first lives.
        SingleInstance second(m_name);
        QVERIFY(!second.listen());
    }

    void secondProcessHandsOver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("announced");

        QTest::newRow("deep link") << QStringList { Callback } << true;
        QTest::newRow("other scheme") << QStringList { u"https://example.com/callback"_s } << false;
        QTest::newRow("link and another argument") << QStringList { Callback, u"--new"_s } << false;
        QTest::newRow("no arguments") << QStringList {} << false;
        QTest::newRow("qt option")
            << QStringList { u"-platformpluginpath"_s, m_root.path() } << false;
    }

    void secondProcessHandsOver()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, announced);

        QSignalSpy received(m_primary.get(), &SingleInstance::messageReceived);
        QSignalSpy events(m_dispatcher.get(), &DeepLinkDispatcher::event);

        QProcess second;
        second.setProcessEnvironment(m_env);
        second.setWorkingDirectory(m_root.path());
        second.start(Program, arguments);
        QVERIFY(second.waitForStarted());
        QVERIFY(received.wait(ProcessGuardMs));
        QVERIFY(second.waitForFinished(ProcessGuardMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // It ended on the running instance's confirmation, not on a time-out.
        QVERIFY(!second.readAllStandardError().contains("did not confirm"));

        // The whole command line and the working directory arrive.
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList { Program } + arguments);
        QCOMPARE(QDir(received.at(0).at(1).toString()).canonicalPath(),
            QDir(m_root.path()).canonicalPath());

        QCOMPARE(events.count(), announced ? 1 : 0);
        if (announced) {
            QCOMPARE(events.at(0).at(0).toString(), DeepLinkDispatcher::NewUrlEvent);
            QCOMPARE(events.at(0).at(1).toList(), QVariantList { Callback });
            QCOMPARE(m_dispatcher->current(), QStringList { Callback });
        }
    }

    void badMessagesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray good = R"({"arguments":["x"],"workingDirectory":"/"})";
        QTest::newRow("declared too large") << frame(SingleInstance::MaxMessageBytes + 1, good);
        QTest::newRow("declared 4 GiB") << frame(0xffffffffu, QByteArray(1024, 'a'));
        QTest::newRow("not json") << frame("not json!");
        QTest::newRow("json array") << frame(R"(["x"])");
        QTest::newRow("arguments not strings")
            << frame(R"({"arguments":[1],"workingDirectory":"/"})");
        QTest::newRow("arguments missing") << frame(R"({"workingDirectory":"/"})");
        QTest::newRow("directory not a string")
            << frame(R"({"arguments":["x"],"workingDirectory":7})");
        QTest::newRow("cut short") << frame(good.size(), good.left(10));
        QTest::newRow("header only") << QByteArray("\0\0", 2);
    }

    void badMessagesAreDropped()
    {
        QFETCH(QByteArray, bytes);

        QSignalSpy received(m_primary.get(), &SingleInstance::messageReceived);
        {
            QLocalSocket socket;
            socket.connectToServer(m_name);
            QVERIFY(socket.waitForConnected());
            socket.write(bytes);
            QVERIFY(socket.waitForBytesWritten());
            // The server ends a connection it has judged; a short one we end.
            QSignalSpy closed(&socket, &QLocalSocket::disconnected);
            if (!closed.wait(500)) socket.disconnectFromServer();
        }
        // The server still serves, and only the good message comes through.
        QVERIFY(handOverFromThread(m_name, { { u"after"_s }, u"/"_s }));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList { u"after"_s });
    }

    void oversizedCommandLineKeepsTheProgramPath()
    {
        // Many short arguments pass the length filter but not the message cap:
        // the running window still comes forward, with no deep link.
        QStringList arguments { u"/usr/bin/ombrel-desk"_s };
        for (int i = 0; i < 40; ++i)
            arguments.append(QString(4000, u'x'));
        QVERIFY(SingleInstance::encode({ arguments, u"/"_s }).size()
            <= SingleInstance::MaxMessageBytes + 4);

        QSignalSpy received(m_primary.get(), &SingleInstance::messageReceived);
        QVERIFY(handOverFromThread(m_name, { arguments, u"/"_s }));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList { u"/usr/bin/ombrel-desk"_s });
    }

    void anEndingInstanceTakesNothing()
    {
        // A restart starts the new process while the old one ends: a
        // connection it closes unread is no hand-over, so the new process
        // becomes the running instance instead of ending too.
        const QString name = m_root.path() + u"/run/ending"_s;
        QLocalServer ending;
        QVERIFY(ending.listen(name));
        bool result = true;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            result = SingleInstance::handOver(name, { { u"ombrel-desk"_s }, u"/"_s });
        }));
        thread->start();
        QTRY_VERIFY(ending.hasPendingConnections());
        ending.close();
        QVERIFY(thread->wait(ProcessGuardMs));
        QVERIFY(!result);

        // Nobody listening at all.
        QVERIFY(!SingleInstance::handOver(name, { { u"ombrel-desk"_s }, u"/"_s }));
    }

    void realPrimaryRunsWithoutTrayAndSurvivesACrash()
    {
        // The program as the running instance, in folders of its own.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QProcessEnvironment env = isolatedEnvironment(root.path());
        env.insert(u"QT_LOGGING_RULES"_s, u"ombrel.startup.debug=true"_s);

        QProcess primary;
        primary.setProcessEnvironment(env);
        primary.setProcessChannelMode(QProcess::SeparateChannels);
        QByteArray log;
        connect(&primary, &QProcess::readyReadStandardError, this,
            [&] { log += primary.readAllStandardError(); });
        primary.start(Program, {});
        QVERIFY(primary.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(log.contains("first frame"), ProcessGuardMs);

        // A second start without arguments ends at once and leaves it running.
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(Program, {});
        QVERIFY(second.waitForFinished(ProcessGuardMs));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(primary.state(), QProcess::Running);

        // Offscreen there is no system tray: one warning, and it keeps running.
        QCOMPARE(log.count("no system tray"), 1);

        // Killed hard, it leaves its socket behind; the next start takes over.
        primary.kill();
        QVERIFY(primary.waitForFinished(ProcessGuardMs));
        const QStringList sockets = QDir(root.path() + u"/run"_s).entryList(QDir::System);
        QCOMPARE(sockets.size(), 1);
        SingleInstance next(root.path() + u"/run/"_s + sockets.first());
        QVERIFY(next.listen());
    }

    void cleanupTestCase()
    {
        m_dispatcher.reset();
        m_primary.reset();
    }

private:
    QTemporaryDir m_root;
    QProcessEnvironment m_env;
    QString m_name;
    std::unique_ptr<SingleInstance> m_primary;
    std::unique_ptr<DeepLinkDispatcher> m_dispatcher;
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_host_single_instance.moc"
