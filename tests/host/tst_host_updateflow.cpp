// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KeyValueStore.h"
#include "host/bridge/HostBridge.h"
#include "host/updater/UpdateFlow.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
/// A host whose updater answers what the test says.
struct FakeHost {
    // Handed by reference to the view models under test, so the FakeHost is declared before them
    // and outlives them.
    HostBridge bridge;
    // An empty version makes the check answer without data, which the flow reads as being on the
    // latest version.
    QString offered = u"0.1.21"_s;
    QString checkError;
    QList<QJsonObject> events; // sent on the install channel
    // Reported after the events have gone out, so a download can make progress and still fail.
    QString installError;
    int restarts = 0;

    // The handlers capture this and read the fields when they are called, so a test can change
    // offered or checkError between two checks and the next one follows. A FakeHost must therefore
    // stay where it was built: a copied or moved one would leave the handlers with the old object.
    FakeHost()
    {
        bridge.registerCommand(
            u"updater"_s, u"check"_s, [this](QJsonObject) -> QCoro::Task<BridgeResult> {
                // Tested before the version, so an error wins even while offered still holds its
                // default.
                if (!checkError.isEmpty()) co_return BridgeResult::failure(checkError);
                if (offered.isEmpty()) co_return BridgeResult::answer();
                co_return BridgeResult::answer(QJsonObject { { u"rid"_s, 3 },
                    { u"version"_s, offered }, { u"currentVersion"_s, u"0.1.20"_s } });
            });
        bridge.registerCommand(u"updater"_s, u"download_and_install"_s,
            [this](QJsonObject args) -> QCoro::Task<BridgeResult> {
                // The position serves as the message's index, and the last event closes the
                // channel. An empty list sends nothing.
                for (qsizetype i = 0; i < events.size(); ++i)
                    bridge.sendOnChannel(
                        args.value(u"onEvent"), i, events.at(i), i == events.size() - 1);
                if (!installError.isEmpty()) co_return BridgeResult::failure(installError);
                co_return BridgeResult::answer();
            });
        bridge.registerCommand(
            u"process"_s, u"restart"_s, [this](QJsonObject) -> QCoro::Task<BridgeResult> {
                ++restarts;
                co_return BridgeResult::answer();
            });
    }
};

QJsonObject hostEvent(const QString &name, const QJsonObject &data = {})
{
    // Without data the key is left out altogether, which is how the "no content length" row
    // announces a download of unknown size.
    QJsonObject e { { u"event"_s, name } };
    if (!data.isEmpty()) e.insert(u"data"_s, data);
    return e;
}
} // namespace

class TestHostUpdateFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Dismissing stores the version, not a plain flag: 0.1.21 stays hidden on the next check,
    // while 0.1.22 differs from the stored text and brings the banner back.
    void laterHidesThatVersionOnly()
    {
        FakeHost host;
        SessionStore session;
        UpdateBannerViewModel banner(host.bridge, session, true);
        QCoro::waitFor(banner.checkNow());
        QVERIFY(banner.isVisible());
        QCOMPARE(banner.text(), u"Ombrel Desk 0.1.21 is available (you have 0.1.20)"_s);
        banner.later();
        QVERIFY(!banner.isVisible());
        QCOMPARE(session.text(u"desk:update-dismissed"_s), u"0.1.21"_s);
        QCoro::waitFor(banner.checkNow());
        QVERIFY(!banner.isVisible());
        host.offered = u"0.1.22"_s;
        QCoro::waitFor(banner.checkNow());
        QVERIFY(banner.isVisible());
    }

    void failedCheckIsNotOffered()
    {
        FakeHost host;
        host.checkError = u"offline"_s;
        SessionStore session;
        UpdateBannerViewModel banner(host.bridge, session, true);
        QCoro::waitFor(banner.checkNow());
        QVERIFY(!banner.isVisible());
    }

    void installProgress_data()
    {
        QTest::addColumn<QList<QJsonObject>>("events");
        QTest::addColumn<QStringList>("texts");
        // 101 of 200 bytes is 50.5 %, shown as 51%. The next 99 bytes complete the 200, so the
        // text changes to installing at that progress event already, and Finished repeats it.
        QTest::newRow("known length")
            << QList<QJsonObject> { hostEvent(u"Started"_s, { { u"contentLength"_s, 200 } }),
                   hostEvent(u"Progress"_s, { { u"chunkLength"_s, 101 } }),
                   hostEvent(u"Progress"_s, { { u"chunkLength"_s, 99 } }),
                   hostEvent(u"Finished"_s) }
            << QStringList { u"0%"_s, u"51%"_s, u"Installing, the app will restart…"_s,
                   u"Installing, the app will restart…"_s };
        // With no total there is nothing to take a percentage of, so the text stays the same until
        // Finished.
        QTest::newRow("no content length") << QList<QJsonObject> { hostEvent(u"Started"_s),
            hostEvent(u"Progress"_s, { { u"chunkLength"_s, 50 } }), hostEvent(u"Finished"_s) }
                                           << QStringList { u"Downloading…"_s, u"Downloading…"_s,
                                                  u"Installing, the app will restart…"_s };
    }
    void installProgress()
    {
        QFETCH(QList<QJsonObject>, events);
        QFETCH(QStringList, texts);
        FakeHost host;
        host.events = events;
        SessionStore session;
        UpdateBannerViewModel banner(host.bridge, session, true);
        QCoro::waitFor(banner.checkNow());
        QStringList seen;
        // Connected after the check and filtered on installing(), so that only texts of the
        // installation itself are collected.
        connect(&banner, &UpdateBannerViewModel::changed, this, [&] {
            if (banner.installing()) seen << banner.progressText();
        });
        QCoro::waitFor(banner.updateNowTask());
        // Four events give five texts, because turning installing on signals a change before the
        // first event arrives.
        seen.removeFirst(); // the change that started installing
        QCOMPARE(seen, texts);
        QCOMPARE(host.restarts, 1);
    }

    // A failed installation must leave the installing state, show the host's message unchanged and
    // not restart the program.
    void installFailureShowsItsMessage()
    {
        FakeHost host;
        host.installError = u"The update package is not signed by Ombrel"_s;
        SessionStore session;
        UpdateBannerViewModel banner(host.bridge, session, true);
        QCoro::waitFor(banner.checkNow());
        QCoro::waitFor(banner.updateNowTask());
        QVERIFY(!banner.installing());
        QCOMPARE(banner.error(), u"The update package is not signed by Ombrel"_s);
        QCOMPARE(host.restarts, 0);
    }

    void checkRowStates()
    {
        FakeHost host;
        UpdateCheckViewModel row(host.bridge, u"download.ombrel.io"_s, true);
        QCOMPARE(row.secondaryText(), u"The app also checks on its own every few hours"_s);
        QString during;
        // The checking state is over by the time pressTask() has finished, so its text can only be
        // caught from the change signal.
        connect(&row, &UpdateCheckViewModel::changed, this, [&] {
            if (row.state() == u"checking") during = row.secondaryText();
        });
        QCoro::waitFor(row.pressTask());
        QCOMPARE(during, u"Checking download.ombrel.io…"_s);
        QCOMPARE(row.secondaryText(), u"Version 0.1.21 is available"_s);
        QCOMPARE(row.foundText(), u"Ombrel Desk 0.1.21 · you have 0.1.20"_s);

        // The same row is pressed again each time, which also shows that a new result replaces the
        // text of the one before.
        host.offered.clear();
        QCoro::waitFor(row.pressTask());
        QCOMPARE(row.secondaryText(), u"You're on the latest version"_s);
        host.checkError = u"timed out"_s;
        QCoro::waitFor(row.pressTask());
        QCOMPARE(row.secondaryText(), u"timed out"_s);

        UpdateCheckViewModel web(host.bridge, u"x"_s, false);
        QCoro::waitFor(web.pressTask());
        QCOMPARE(web.state(), u"idle"_s); // unsupported outside the desktop build
    }
};

QTEST_GUILESS_MAIN(TestHostUpdateFlow)
#include "tst_host_updateflow.moc"
