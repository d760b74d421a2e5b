// SPDX-License-Identifier: GPL-3.0-or-later
// A main window wholly covered by another counts as not visible, on an X
// server of the test's own (Xvfb, no window manager: the window mapped last
// is on top).

#include "host/WindowOcclusion.h"
#include "shell/live/LiveSources.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

class TestShellCovered : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Watching starts whether the native window exists yet or not.
    void coveredWindowIsNotVisible_data()
    {
        QTest::addColumn<bool>("watchBeforeShown");
        QTest::newRow("watched before shown") << true;
        QTest::newRow("watched once shown") << false;
    }
    void coveredWindowIsNotVisible()
    {
        QFETCH(bool, watchBeforeShown);
        QWindow main;
        main.setGeometry(0, 0, 200, 200);
        std::unique_ptr<WindowVisibility> visibility;
        if (watchBeforeShown) visibility = std::make_unique<WindowVisibility>(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (!watchBeforeShown) visibility = std::make_unique<WindowVisibility>(&main);
        QTRY_VERIFY(visibility->isVisible());

        // Covered in part: still visible.
        QWindow other;
        other.setGeometry(100, 100, 300, 300);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::qWait(100);
        QVERIFY(visibility->isVisible());

        // Wholly covered, then uncovered.
        other.setGeometry(0, 0, 300, 300);
        QTRY_VERIFY(!visibility->isVisible());
        other.hide();
        QTRY_VERIFY(visibility->isVisible());
    }
};

int main(int argc, char **argv)
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (xvfb.isEmpty()) {
        qWarning("Xvfb is missing (package xvfb): nothing to test against");
        return 0;
    }
    QProcess server;
    server.setProgram(xvfb);
    // -displayfd: the server picks a free display and writes its number.
    server.setArguments({ u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"640x480x24"_s,
        u"-nolisten"_s, u"tcp"_s });
    server.start();
    if (!server.waitForStarted() || !server.waitForReadyRead(10'000)) {
        qCritical("Xvfb did not start");
        return 1;
    }
    const QByteArray display = server.readLine().trimmed();
    qputenv("DISPLAY", ":" + display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int rc = 0;
    {
        QGuiApplication app(argc, argv);
        TestShellCovered test;
        rc = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished(5'000);
    return rc;
}

#include "tst_shell_covered.moc"
