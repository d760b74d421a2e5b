// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/bridge/HostBridge.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Runs a HostBridge without any plugins, so that its own rules show: how a command answers or
// fails, who hears an event, in which order a channel delivers and how long a resource lives. Each
// test builds a fresh bridge, and nothing carries over from one to the next. The bridge's
// asynchronous calls go through QCoro::waitFor, which blocks until the task has its result.
class TestHostBridge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commands()
    {
        HostBridge bridge;
        bridge.registerCommand(
            u"app"_s, u"echo"_s, [](QJsonObject args) -> QCoro::Task<BridgeResult> {
                // Reached by the second invoke below, which passes no arguments; the handler's own
                // text must come back unchanged as the error.
                if (args.isEmpty()) co_return BridgeResult::failure(u"nothing to echo"_s);
                co_return BridgeResult::answer(args.value(u"text"));
            });
        QJsonObject args { { u"text"_s, u"hi"_s } };
        const auto echoed = QCoro::waitFor(bridge.invoke(u"plugin:app|echo"_s, args));
        QVERIFY(echoed.ok);
        QCOMPARE(echoed.value.toString(), u"hi"_s);
        const auto failed = QCoro::waitFor(bridge.invoke(u"plugin:app|echo"_s));
        QVERIFY(!failed.ok);
        QCOMPARE(failed.error, u"nothing to echo"_s);
        // A name nobody registered still yields a result with some error text; its wording is left
        // open.
        const auto unknown = QCoro::waitFor(bridge.invoke(u"plugin:app|nope"_s));
        QVERIFY(!unknown.ok);
        QVERIFY(!unknown.error.isEmpty());
    }

    void eventsReachListenersUntilUnlisten()
    {
        HostBridge bridge;
        QStringList a, b;
        const int idA = QCoro::waitFor(bridge.listen(u"deep-link://new-url"_s,
            [&](const QJsonValue &p) { a << p.toArray().first().toString(); }));
        const int idB = QCoro::waitFor(bridge.listen(u"deep-link://new-url"_s,
            [&](const QJsonValue &p) { b << p.toArray().first().toString(); }));
        // Two listeners of one event need different ids, or unlisten could not remove the first
        // and leave the second.
        QVERIFY(idA > 0 && idB > 0 && idA != idB);
        bridge.emitEvent(u"deep-link://new-url"_s, QJsonArray { u"x://1"_s });
        bridge.emitEvent(u"other"_s, QJsonArray { u"x://ignored"_s });
        QCoro::waitFor(bridge.unlisten(u"deep-link://new-url"_s, idA));
        bridge.emitEvent(u"deep-link://new-url"_s, QJsonArray { u"x://2"_s });
        QCOMPARE(a, QStringList { u"x://1"_s });
        QCOMPARE(b, QStringList({ u"x://1"_s, u"x://2"_s }));
    }

    void channelDeliversInIndexOrderAndEnds()
    {
        HostBridge bridge;
        QList<int> seen;
        const QString channel
            = bridge.createChannel([&](const QJsonValue &m) { seen << m.toInt(); });
        QVERIFY(channel.startsWith(u"__CHANNEL__:"_s));
        // Index and payload are equal on purpose, so the list of payloads shows the delivery
        // order.
        bridge.sendOnChannel(channel, 2, 2);
        bridge.sendOnChannel(channel, 1, 1);
        QVERIFY(seen.isEmpty()); // held back until message 0 arrives
        // The end flag comes with index 3 while 0 is still awaited. It must not close the channel
        // early: index 0 then releases 0, 1, 2, 3, and only after that is no channel open.
        bridge.sendOnChannel(channel, 3, 3, true);
        bridge.sendOnChannel(channel, 0, 0);
        QCOMPARE(seen, QList<int>({ 0, 1, 2, 3 }));
        QCOMPARE(bridge.openChannels(), 0);
        bridge.sendOnChannel(channel, 4, 4); // after the end: dropped
        QCOMPARE(seen.size(), 4);
    }

    void resources()
    {
        HostBridge bridge;
        const qint64 rid = bridge.addResource(QString(u"held"_s));
        QCOMPARE(std::any_cast<QString>(bridge.resource(rid)), u"held"_s);
        QJsonObject args { { u"rid"_s, rid } };
        // The id travels as a JSON number, and closing through the command empties the slot, so
        // the later lookup gives an empty std::any.
        QVERIFY(QCoro::waitFor(bridge.invoke(u"plugin:resources|close"_s, args)).ok);
        QVERIFY(!bridge.resource(rid).has_value());
    }
};

QTEST_GUILESS_MAIN(TestHostBridge)
#include "tst_host_bridge.moc"
