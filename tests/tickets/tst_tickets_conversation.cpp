// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"
#include "tickets/conversation/ConversationRules.h"
#include "tickets/conversation/MessageMarkup.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
/// Chance that answers what the test says.
class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(double value)
        : m_value(value)
    { }
    // Repeated draws give the same number, so two calls with the same attempt and chance can be
    // compared.
    double uniform() override { return m_value; }

private:
    double m_value;
};
} // namespace

// The tests call static functions with text, dates and chance passed in, so nothing here waits or
// reads the real clock. A slot whose name ends in _data fills a table, and the slot of the same
// name runs once per row of it.
class TestTicketsConversation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inlineMarkup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        // The html column is compared character for character, so the exact entities, such as
        // &quot; for a double quote, are part of the contract.
        QTest::newRow("plain is escaped")
            << u"a < b & \"c\""_s << u"a &lt; b &amp; &quot;c&quot;"_s;
        QTest::newRow("html stays text")
            << u"<img src=x onerror=alert(1)>"_s << u"&lt;img src=x onerror=alert(1)&gt;"_s;
        // The nesting order is fixed too: bold goes outside, italic inside.
        QTest::newRow("bold italic") << u"***both***"_s << u"<b><i>both</i></b>"_s;
        QTest::newRow("bold") << u"a **b** c __d__"_s << u"a <b>b</b> c <b>d</b>"_s;
        QTest::newRow("italic") << u"_x_ and *y*"_s << u"<i>x</i> and <i>y</i>"_s;
        QTest::newRow("strike") << u"~~gone~~"_s << u"<s>gone</s>"_s;
        QTest::newRow("code keeps markup")
            << u"`**not bold** <b>`"_s << u"<code>**not bold** &lt;b&gt;</code>"_s;
        // A greedy match would run from the first pair of stars to the last and make one bold
        // stretch of the whole line.
        QTest::newRow("non-greedy") << u"**a** b **c**"_s << u"<b>a</b> b <b>c</b>"_s;
        QTest::newRow("unclosed") << u"**open"_s << u"**open"_s;
        // The ampersand is escaped both in href and in the visible text, and the link ends at the
        // space before "now".
        QTest::newRow("https link")
            << u"see https://x.example/a?b=1&c=2 now"_s
            << u"see <a href=\"https://x.example/a?b=1&amp;c=2\">https://x.example/a?b=1&amp;c=2</a> now"_s;
        // The scheme is added to href alone; the reader still sees the address as it was typed.
        QTest::newRow("www link") << u"www.ombrel.io"_s
                                  << u"<a href=\"https://www.ombrel.io\">www.ombrel.io</a>"_s;
        // The address has to end at the raw bracket. If escaping ran first without regard to this,
        // "&lt;b&gt;" could be taken into the link.
        QTest::newRow("address ends at <")
            << u"http://a.example<b>"_s
            << u"<a href=\"http://a.example\">http://a.example</a>&lt;b&gt;"_s;
        QTest::newRow("no other schemes") << u"javascript:alert(1) ftp://x file:///etc"_s
                                          << u"javascript:alert(1) ftp://x file:///etc"_s;
        // A double quote stays part of the address but is escaped, so it cannot close the href
        // attribute and start a new one.
        QTest::newRow("quote in address")
            << u"https://x.example/\"onmouseover=\"a"_s
            << u"<a href=\"https://x.example/&quot;onmouseover=&quot;a\">https://x.example/&quot;onmouseover=&quot;a</a>"_s;
    }
    void inlineMarkup()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(MessageMarkup::renderInline(text), html);
    }

    void blocks()
    {
        // The five blocks are the quote, the empty line, "Here:", the fenced code and "done". The
        // fence lines produce no blocks of their own.
        const auto blocks = MessageMarkup::parse(
            u"> Ana: where is it?\n\nHere:\n```\nint **x** = <1>;\n```\ndone"_s);
        QCOMPARE(blocks.size(), 5);
        QCOMPARE(blocks.at(0).kind, MessageMarkup::Block::Quote);
        QCOMPARE(blocks.at(0).text, u"Ana: where is it?"_s);
        QCOMPARE(blocks.at(1).html, u"&nbsp;"_s); // an empty line keeps its height
        QCOMPARE(blocks.at(3).kind, MessageMarkup::Block::Code);
        // Inside a fence the stars stay as typed, while angle brackets are still escaped.
        QCOMPARE(blocks.at(3).html, u"<pre>int **x** = &lt;1&gt;;</pre>"_s);
        QCOMPARE(blocks.at(4).html, u"done"_s);
        // An unclosed fence runs to the end.
        QCOMPARE(MessageMarkup::parse(u"```\nx\ny"_s).first().text, u"x\ny"_s);
    }

    void reconnectWaits_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<qint64>("low");
        QTest::addColumn<qint64>("high");
        // Attempts count from zero and the upper bound doubles: 1000 ms at 0, 8000 ms at 3. The
        // lower bound is half the upper one.
        QTest::newRow("first close") << 0 << qint64(500) << qint64(1000);
        QTest::newRow("fourth close") << 3 << qint64(4000) << qint64(8000);
        // Five doublings would give 32000 ms, so this is the first of these rows where the 30000
        // ms ceiling applies.
        QTest::newRow("sixth close") << 5 << qint64(15000) << qint64(30000);
        // A large attempt number must stay at the ceiling; doubling a 32-bit value 40 times would
        // overflow.
        QTest::newRow("much later") << 40 << qint64(15000) << qint64(30000);
    }
    void reconnectWaits()
    {
        QFETCH(int, attempt);
        QFETCH(qint64, low);
        QFETCH(qint64, high);
        // These are the two ends of the chance range. For a 30000 ms bound, 0.999999 gives about
        // 29999.985, hence the tolerance of 1 ms below high.
        FixedRandom none(0.0), most(0.999999);
        QCOMPARE(ConversationRules::reconnectDelayMs(attempt, none), low);
        QVERIFY(ConversationRules::reconnectDelayMs(attempt, most) <= high);
        QVERIFY(ConversationRules::reconnectDelayMs(attempt, most) >= high - 1);
    }

    void textLimit()
    {
        // The limit counts encoded bytes, not characters: 16384 one-byte letters just fit, while
        // 8193 two-byte letters make 16386 bytes and do not.
        QVERIFY(ConversationRules::fitsInMessage(QString(16384, u'a')));
        QVERIFY(!ConversationRules::fitsInMessage(QString(16385, u'a')));
        QVERIFY(!ConversationRules::fitsInMessage(QString(8193, QChar(0x00E9)))); // two bytes each
    }

    void quoteAndFileTexts()
    {
        // The line break in the quoted text becomes a space so that the quote stays on one line,
        // and the reply is trimmed.
        QCOMPARE(
            ConversationRules::composeWithQuote(u"  thanks  "_s, u"Ana"_s, u"line one\nline two"_s),
            u"> Ana: line one\n\nthanks"_s);
        // 200 quoted characters are cut to 120 without an ellipsis, and with no reply there are no
        // trailing line breaks.
        QCOMPARE(ConversationRules::composeWithQuote(QString(), QString(u""_s), QString(200, u'x')),
            u"> Unknown: "_s + QString(120, u'x'));
        QCOMPARE(ConversationRules::composeWithQuote(u" hi "_s, QString(), QString()), u"hi"_s);
        // Single digits are padded with a zero, so 4:05:06 becomes 04-05-06.
        QCOMPARE(ConversationRules::textFileName(
                     QDateTime(QDate(2026, 12, 31), QTime(4, 5, 6), Qt::UTC)),
            u"ticket-message-2026-12-31-04-05-06.txt"_s);
        // This is one byte over 500 * 1024 * 1024 = 524288000, so the rounded size reads the same
        // as the limit and the file is still refused.
        QCOMPARE(ConversationRules::tooLargeMessage(u"big.mov"_s, 524288001),
            u"\"big.mov\" is too large (500.0 MB). Maximum allowed size is 500 MB."_s);
        QCOMPARE(ConversationRules::formatSize(1023), u"1023 B"_s);
        QCOMPARE(ConversationRules::formatSize(1536), u"1.5 KB"_s);
        QCOMPARE(ConversationRules::attachmentLabel(u"audio/webm"_s), u"Voice Message"_s);
        QCOMPARE(ConversationRules::attachmentLabel(u"application/pdf"_s), u"File Attachment"_s);
    }

    void systemLines_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("html");
        // With a known sender the sentence is rebuilt around the name; without one, as in the next
        // row, the original wording stays.
        QTest::newRow("status by a user")
            << u"Status changed from Open to Resolved"_s << u"Dana Demo"_s
            << u"<b>Dana Demo</b> changed status from <b>Open</b> to <b>Resolved</b>"_s;
        QTest::newRow("status, no sender")
            << u"Status changed from Open to Resolved"_s << QString()
            << u"Status changed from <b>Open</b> to <b>Resolved</b>"_s;
        // The split is at the last " to ", so the first name may contain that word itself.
        QTest::newRow("A runs to the last to")
            << u"Ticket reassigned from Ana to Bo to Cy"_s << QString()
            << u"Ticket reassigned from <b>Ana to Bo</b> to <b>Cy</b>"_s;
        // Line breaks turn into spaces, and the greeted name and the signature after "Best
        // regards," are set in bold.
        QTest::newRow("greeting")
            << u"Hello Sam,\nWe got it.\nWe reply soon.\nBest regards,\nAcme"_s << QString()
            << u"Hello <b>Sam</b>, We got it. We reply soon. Best regards, <b>Acme</b>"_s;
        // Text that fits no known pattern is escaped whole, and the sender is left out.
        QTest::newRow("other, escaped")
            << u"<b>Merged</b>"_s << u"X"_s << u"&lt;b&gt;Merged&lt;/b&gt;"_s;
        // The captured parts are escaped before the bold tags go around them, so markup in a name
        // shows as text.
        QTest::newRow("names escaped")
            << u"Status changed from <i>a</i> to b"_s << u"<x>"_s
            << u"<b>&lt;x&gt;</b> changed status from <b>&lt;i&gt;a&lt;/i&gt;</b> to <b>b</b>"_s;
    }
    void systemLines()
    {
        QFETCH(QString, content);
        QFETCH(QString, sender);
        QFETCH(QString, html);
        QCOMPARE(ConversationRules::systemLineHtml(content, sender), html);
    }

    void daySeparators()
    {
        const QDateTime now(QDate(2026, 12, 31), QTime(10, 0));
        // A fixed locale keeps the month name the same on any machine.
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        // At 10:00 an hour back is still the same date, which is what "Today" depends on.
        QCOMPARE(ConversationRules::daySeparator(now.addSecs(-3600), now, en), u"Today"_s);
        QCOMPARE(ConversationRules::daySeparator(now.addDays(-1), now, en), u"Yesterday"_s);
        QCOMPARE(
            ConversationRules::daySeparator(QDateTime(QDate(2026, 3, 5), QTime(9, 0)), now, en),
            u"5 Mar 2026"_s);
        QVERIFY(ConversationRules::differentDay(now, now.addDays(1)));
        QVERIFY(!ConversationRules::differentDay(now, now.addSecs(60)));
    }

    void readReceipts()
    {
        const QDateTime sent(QDate(2026, 12, 31), QTime(10, 0), Qt::UTC);
        using R = ConversationRules::Reader;
        const auto reader = [](QString id, QString name, QDateTime at) {
            R r;
            r.userId = std::move(id);
            r.name = std::move(name);
            r.lastReadAt = std::move(at);
            return r;
        };
        // Five cases: the viewer, one who read later, one at the exact moment, one a second too
        // early, and one without an id. The viewer and the one without an id end up in neither
        // list, which leaves two readers and one other.
        const QList<R> participants { reader(u"me"_s, u"Me"_s, sent.addSecs(60)),
            reader(u"b"_s, u"Bo"_s, sent.addSecs(120)), reader(u"a"_s, u"Ana"_s, sent),
            reader(u"c"_s, u"Cy"_s, sent.addSecs(-1)),
            reader(QString(), u"Nobody"_s, sent.addSecs(9)) };
        QList<R> others;
        const QList<R> readers = ConversationRules::readersOf(sent, participants, u"me"_s, &others);
        QCOMPARE(readers.size(), 2);
        QCOMPARE(
            readers.at(0).name, u"Ana"_s); // read at the very moment counts, in order of reading
        QCOMPARE(readers.at(1).name, u"Bo"_s);
        QCOMPARE(others.size(), 1);
        QCOMPARE(others.first().name, u"Cy"_s); // a second before it was sent is not "Seen"
        // The e-mail address is preferred to the last argument when there is no name.
        QCOMPARE(ConversationRules::participantName(QString(), u"e@x"_s, u"7"_s), u"e@x"_s);
        QCOMPARE(ConversationRules::participantName(QString(), QString(), QString()), u"Unknown"_s);
    }
};

// No GUI application is created. The moc include after it is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestTicketsConversation)
#include "tst_tickets_conversation.moc"
