// SPDX-License-Identifier: GPL-3.0-or-later
// Every input kept under corpus/<target>/ (the ones that once broke a reader
// among them), replayed through its fuzz target. Under the sanitizers of the
// ci build an out-of-range conversion or a bad read fails the row.

#include "fuzz/FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <iterator>

class TestFuzzReplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        const QDir corpus(QStringLiteral(OMBREL_FUZZ_CORPUS));
        for (int t = 0; t < int(std::size(FuzzTargets::All)); ++t) {
            const QString name = QString::fromLatin1(FuzzTargets::All[t].name);
            const QDir dir(corpus.filePath(name));
            const QStringList files = dir.entryList(QDir::Files, QDir::Name);
            QVERIFY2(!files.isEmpty(), qPrintable(QStringLiteral("no inputs for ") + name));
            for (const QString &file : files)
                QTest::addRow("%s/%s", FuzzTargets::All[t].name, qPrintable(file))
                    << t << dir.filePath(file);
        }
    }
    void replay()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();
        const QString broken = FuzzTargets::All[target].run(input);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"
