// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/updater/Minisign.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

/// Signatures made by the real minisign tool, checked by our verifier.
class TestHostUpdater : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_publicKey;
    QByteArray m_otherKey;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool minisign(const QStringList &args)
    {
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(u"minisign"_s, args);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit
            && p.exitCode() == 0;
    }

    QByteArray sign(const QByteArray &message, bool legacy, const QString &comment = u"ok"_s)
    {
        QFile f(path(u"package"_s));
        f.open(QIODevice::WriteOnly);
        f.write(message);
        f.close();
        QStringList args { u"-S"_s, u"-s"_s, path(u"sec.key"_s), u"-m"_s, path(u"package"_s),
            u"-x"_s, path(u"package.minisig"_s), u"-t"_s, comment };
        if (legacy)
            args << u"-l"_s;
        return minisign(args) ? read(path(u"package.minisig"_s)) : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"minisign"_s).isEmpty())
            QFAIL("minisign is not installed (scripts/setup-deps installs it)");
        QVERIFY(minisign({ u"-G"_s, u"-W"_s, u"-p"_s, path(u"pub.key"_s), u"-s"_s,
            path(u"sec.key"_s) }));
        QVERIFY(minisign({ u"-G"_s, u"-W"_s, u"-p"_s, path(u"other.pub"_s), u"-s"_s,
            path(u"other.sec"_s) }));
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
        const QByteArray message = "package bytes \x00\x01 and more"_ba;
        const QByteArray sig = sign(message, legacy, u"version 0.1.21"_s);
        QVERIFY(!sig.isEmpty());

        // The settings keep both texts Base64-encoded; raw text works too.
        const auto good = Minisign::verify(message, sig.toBase64(), m_publicKey.toBase64());
        QVERIFY2(good.ok, qPrintable(good.error));
        QCOMPARE(good.trustedComment, "version 0.1.21"_ba);
        QVERIFY(Minisign::verify(message, sig, m_publicKey).ok);
        QVERIFY(Minisign::verifyFile(path(u"package"_s), sig, m_publicKey).ok);

        QVERIFY(!Minisign::verify(message + "x", sig, m_publicKey).ok);
        QVERIFY(!Minisign::verify(message, sig, m_otherKey).ok);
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
        const auto r = Minisign::verify("m", signature, key.isEmpty() ? m_publicKey : key);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHostUpdater)
#include "tst_host_updater.moc"
