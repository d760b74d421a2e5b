// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches Qt's option parser, and which command lines are deep links.

#include "host/DeepLinkDispatcher.h"
#include "host/HostArguments.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Follows a command line from raw bytes to a deep link: HostArguments::filter splits it into the
// list the program reads and the one Qt gets, and DeepLinkDispatcher picks a link from the first.
// Table rows state the expected outcome, with an empty link standing for "not a deep link". The
// dispatcher is also tested on its own, both for the arguments of a first launch and for those of
// a later start.
const QString Scheme = u"io.ombrel.ombreldesk"_s;
const QString Callback = u"io.ombrel.ombreldesk://oauth/callback?code=abc&state=xyz"_s;
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the raw argv, the list kept for the program and the link found in it. The
    // first two must agree in length, since filtering never removes an entry.
    void filter_data()
    {
        QTest::addColumn<QByteArrayList>("argv");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("link"); // the deep link read from what was kept

        // The text before the padding has 43 bytes, so the whole argument has 4139 and is over the
        // limit although it is otherwise a proper link.
        const QByteArray longLink
            = "io.ombrel.ombreldesk://oauth/callback?code=" + QByteArray(4096, 'a');
        // The text before the padding is 25 bytes long, so 25 + 4071 gives exactly 4096, the
        // largest size that is still kept. The check below guards this sum if the prefix changes.
        const QByteArray exactLink = "io.ombrel.ombreldesk://x?" + QByteArray(4096 - 25, 'b');
        QCOMPARE(exactLink.size(), 4096);

        QTest::newRow("program only") << QByteArrayList { "/usr/bin/ombrel-desk" }
                                      << QStringList { u"/usr/bin/ombrel-desk"_s } << QString();
        QTest::newRow("deep link") << QByteArrayList { "ombrel-desk", Callback.toUtf8() }
                                   << QStringList { u"ombrel-desk"_s, Callback } << Callback;
        // Options of Qt stay in the program's own list like other text; what matters is that
        // filter() finds none of them in qtArguments.
        QTest::newRow("qt option from a link")
            << QByteArrayList { "ombrel-desk", "-platformpluginpath", "/tmp/evil" }
            << QStringList { u"ombrel-desk"_s, u"-platformpluginpath"_s, u"/tmp/evil"_s }
            << QString();
        QTest::newRow("qt option glued")
            << QByteArrayList { "ombrel-desk", "-platform=offscreen", "--qmljsdebugger=port:1" }
            << QStringList { u"ombrel-desk"_s, u"-platform=offscreen"_s,
                   u"--qmljsdebugger=port:1"_s }
            << QString();
        QTest::newRow("4096 bytes kept")
            << QByteArrayList { "ombrel-desk", exactLink }
            << QStringList { u"ombrel-desk"_s, QString::fromUtf8(exactLink) }
            << QString::fromUtf8(exactLink);
        // The long argument turns into an empty string at index 1 and "next" stays at index 2.
        // Were it removed, later arguments would move up.
        QTest::newRow("over 4096 bytes ignored in place")
            << QByteArrayList { "ombrel-desk", longLink, "next" }
            << QStringList { u"ombrel-desk"_s, QString(), u"next"_s } << QString();
        // An over-long argument must not let the link behind it into the link's place.
        QTest::newRow("over-long, then a link")
            << QByteArrayList { "ombrel-desk", QByteArray(5000, 'x'), Callback.toUtf8() }
            << QStringList { u"ombrel-desk"_s, QString(), Callback } << QString();
        QTest::newRow("over-long alone")
            << QByteArrayList { "ombrel-desk", longLink } << QStringList { u"ombrel-desk"_s, QString() }
            << QString();
        // The bytes c3 a9 are one character in UTF-8, so the kept text and the link must both hold
        // a single U+00E9.
        QTest::newRow("utf-8") << QByteArrayList {
            "ombrel-desk", "io.ombrel.ombreldesk://x/caf\xc3\xa9"
        } << QStringList { u"ombrel-desk"_s, u"io.ombrel.ombreldesk://x/caf\u00e9"_s }
                               << u"io.ombrel.ombreldesk://x/caf\u00e9"_s;
        QTest::newRow("empty argv") << QByteArrayList {} << QStringList {} << QString();
    }

    void filter()
    {
        QFETCH(QByteArrayList, argv);
        QFETCH(QStringList, kept);
        QFETCH(QString, link);

        const HostArguments args = HostArguments::filter(argv);
        QCOMPARE(args.arguments, kept);
        // The link is read from the filtered list, not from argv, so this also covers both steps
        // working together.
        QCOMPARE(DeepLinkDispatcher::linkIn(args.arguments, { Scheme }), link);
        // Qt never sees more than a program name.
        QCOMPARE(args.qtArguments.size(), 1);
        // With an empty argv the kept list stays empty, but Qt still gets one entry, the fixed
        // name.
        QCOMPARE(
            args.qtArguments.first(), argv.isEmpty() ? QByteArray("ombrel-desk") : argv.first());

        // Qt takes C-style arguments, so the wrapper has to offer a count of 1, the name, and a
        // null pointer after it as the end mark.
        QtArgv qtArgv(args.qtArguments);
        QCOMPARE(qtArgv.argc(), 1);
        QCOMPARE(QByteArray(qtArgv.argv()[0]), args.qtArguments.first());
        QCOMPARE(qtArgv.argv()[1], nullptr);
    }

    // These lists go straight to the dispatcher without HostArguments::filter, so it must enforce
    // its rule alone.
    void deepLinkRule_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("link");

        const QString program = u"/usr/bin/ombrel-desk"_s;
        QTest::newRow("callback") << QStringList { program, Callback } << Callback;
        // The scheme matches in any letter case, yet the link comes back as it was written, not
        // lowered.
        QTest::newRow("upper-case scheme")
            << QStringList { program, u"IO.Ombrel.OmbrelDesk://oauth/callback"_s }
            << u"IO.Ombrel.OmbrelDesk://oauth/callback"_s;
        QTest::newRow("other scheme")
            << QStringList { program, u"https://example.com/"_s } << QString();
        // The scheme has to match as a whole; comparing only the beginning of the text would
        // accept this one.
        QTest::newRow("scheme as prefix")
            << QStringList { program, u"io.ombrel.ombreldesk.evil://x"_s } << QString();
        // A link counts only as the sole argument after the program. This row and the next put
        // another argument behind and before it.
        QTest::newRow("link and more")
            << QStringList { program, Callback, u"--extra"_s } << QString();
        QTest::newRow("more and link")
            << QStringList { program, u"--extra"_s, Callback } << QString();
        QTest::newRow("program only") << QStringList { program } << QString();
        QTest::newRow("nothing") << QStringList {} << QString();
        QTest::newRow("not a url")
            << QStringList { program, u"io.ombrel.ombreldesk"_s } << QString();
        QTest::newRow("no scheme") << QStringList { program, u"//oauth/callback"_s } << QString();
        // The right scheme is not enough: a space where the host belongs makes the address
        // invalid.
        QTest::newRow("invalid url")
            << QStringList { program, u"io.ombrel.ombreldesk://a b"_s } << QString();
        // 25 + 4096 gives 4121 characters, so the dispatcher needs a length limit of its own here.
        QTest::newRow("too long") << QStringList { program,
            u"io.ombrel.ombreldesk://x?"_s + QString(4096, u'c') }
                                  << QString();
    }

    void deepLinkRule()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, link);

        DeepLinkDispatcher dispatcher({ Scheme });
        // The spy counts only signals sent after it is attached, so it has to exist before offer()
        // is called.
        QSignalSpy events(&dispatcher, &DeepLinkDispatcher::event);

        // A second start: announced only when it is a link.
        QCOMPARE(dispatcher.offer(arguments), !link.isEmpty());
        if (link.isEmpty()) {
            QCOMPARE(events.count(), 0);
            QVERIFY(dispatcher.current().isEmpty());
        } else {
            QCOMPARE(events.count(), 1);
            QCOMPARE(events.at(0).at(0).toString(), u"deep-link://new-url"_s);
            // The event carries a list, even for its single link.
            QCOMPARE(events.at(0).at(1).toList(), QVariantList { link });
            QCOMPARE(dispatcher.current(), QStringList { link });
        }

        // A first launch: kept, not announced.
        DeepLinkDispatcher launch({ Scheme });
        QSignalSpy launchEvents(&launch, &DeepLinkDispatcher::event);
        launch.setLaunchArguments(arguments);
        // The same rule decides here as in offer(); only the signal differs.
        QCOMPARE(launch.current(), link.isEmpty() ? QStringList() : QStringList { link });
        QCOMPARE(launchEvents.count(), 0);
    }

    // The current link is replaced, not added to: after "second" the list holds that one entry.
    void laterStartsReplaceTheCurrentLink()
    {
        DeepLinkDispatcher dispatcher({ Scheme });
        dispatcher.setLaunchArguments({ u"ombrel-desk"_s, u"io.ombrel.ombreldesk://first"_s });
        QCOMPARE(dispatcher.current(), QStringList { u"io.ombrel.ombreldesk://first"_s });

        // A start that is not a link leaves the current one alone.
        QVERIFY(!dispatcher.offer({ u"ombrel-desk"_s }));
        QCOMPARE(dispatcher.current(), QStringList { u"io.ombrel.ombreldesk://first"_s });

        QVERIFY(dispatcher.offer({ u"ombrel-desk"_s, u"io.ombrel.ombreldesk://second"_s }));
        QCOMPARE(dispatcher.current(), QStringList { u"io.ombrel.ombreldesk://second"_s });
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_host_commandline.moc"
