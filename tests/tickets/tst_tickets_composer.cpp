// SPDX-License-Identifier: GPL-3.0-or-later
// The composer's document without a screen: what it is sent as, its runs,
// the Space shortcuts, the "@" rule and the mention candidates, and the
// controller's edits on a plain QTextDocument.
#include "tickets/composer/ComposerController.h"
#include "tickets/composer/ComposerText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace ComposerText;

namespace {
QJsonArray parse(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

TicketParticipant person(const QString &id, const QString &name, const QString &email = {})
{
    TicketParticipant p;
    p.userId = id;
    p.userName = name;
    p.userEmail = email;
    return p;
}

// Edits the document through a cursor of its own, past the controller. insertText takes the format
// of the character before it, so text added after bold is bold too. Tests that depend on the caret
// call setCursorPosition afterwards.
void typeAtEnd(QTextDocument &document, const QString &text)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}
} // namespace

// Qt Test calls a slot named x_data before x and runs x once per row, so the two names must stay
// in step. No state is kept in the class, so the tests do not depend on their order.
class TestTicketsComposer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serialise_data()
    {
        QTest::addColumn<QByteArray>("runs");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray(R"([{"t":"hello"}])") << u"hello"_s;
        QTest::newRow("each format")
            << QByteArray(R"([{"t":"b","b":true},{"t":" "},{"t":"i","i":true},{"t":" "},
                {"t":"s","s":true},{"t":" "},{"t":"c","c":true}])")
            << u"*b* _i_ ~~s~~ `c`"_s;
        // Bold covers both runs, so its marker opens once and stays open while italic opens and
        // closes inside it.
        QTest::newRow("bold then bold italic")
            << QByteArray(R"([{"t":"a","b":true},{"t":"b","b":true,"i":true}])") << u"*a_b_*"_s;
        // Both formats start together, but bold lasts longer, so it must be the outer marker. With
        // italic outside, the markers would cross when italic ends first.
        QTest::newRow("bold italic then bold")
            << QByteArray(R"([{"t":"a","b":true,"i":true},{"t":"b","b":true}])") << u"*_a_b*"_s;
        QTest::newRow("italic around bold")
            << QByteArray(R"([{"t":"x ","i":true},{"t":"y","i":true,"b":true},{"t":" z","i":true}])")
            << u"_x *y* z_"_s;
        QTest::newRow("formats change without a gap")
            << QByteArray(R"([{"t":"a","b":true},{"t":"b","i":true}])") << u"*a*_b_"_s;
        QTest::newRow("blocks") << QByteArray(R"([{"t":"one\ntwo"}])") << u"one\ntwo"_s;
        QTest::newRow("line separator")
            << QByteArray(R"([{"t":"one\u2028two"}])") << u"one\ntwo"_s;
        QTest::newRow("paragraph separator in text")
            << QByteArray(R"([{"t":"one\u2029two"}])") << u"one\ntwo"_s;
        QTest::newRow("one trailing newline removed")
            << QByteArray(R"([{"t":"a\n\n"}])") << u"a\n"_s;
        QTest::newRow("trailing line separator") << QByteArray(R"([{"t":"a\u2028"}])") << u"a"_s;
        // Markers do not span lines: the one bold run is closed before the break and opened again
        // after it.
        QTest::newRow("bold closed at a line end")
            << QByteArray(R"([{"t":"a\nb","b":true}])") << u"*a*\n*b*"_s;
        QTest::newRow("mention as its text")
            << QByteArray(R"([{"t":"hi "},{"t":"@Anna Berg","m":{"id":"u1","name":"Anna Berg"}},{"t":" ok"}])")
            << u"hi @Anna Berg ok"_s;
        // The chip carries no bold flag, so the bold ends before @Jo and starts again after it.
        // The spaces stay inside the markers.
        QTest::newRow("mention inside bold text")
            << QByteArray(R"([{"t":"a ","b":true},{"t":"@Jo","m":{"id":"u2","name":"Jo"}},{"t":" b","b":true}])")
            << u"*a *@Jo* b*"_s;
        QTest::newRow("markup characters kept") << QByteArray(R"([{"t":"2*3 = 6_"}])")
                                                << u"2*3 = 6_"_s;
        QTest::newRow("empty") << QByteArray("[]") << QString();
    }
    // The way in is setRuns, so a failing row can come from building the document as well as from
    // writing it out. The call below is qualified because this slot's own name hides the function.
    void serialise()
    {
        QFETCH(QByteArray, runs);
        QFETCH(QString, text);
        QTextDocument document;
        setRuns(document, QJsonDocument::fromJson(runs).array());
        QCOMPARE(ComposerText::serialise(document), text);
    }

    // What setRuns builds, runs() gives back: formats, breaks and chips.
    void runsRoundTrip()
    {
        // The input is already in the form runs() writes: neighbouring runs differ in format, and
        // flags stand only where they are true. Otherwise the exact comparison would fail on
        // notation alone.
        const QJsonArray given = parse(R"([{"t":"Hi "},{"t":"there","b":true,"i":true},
            {"t":"\nnew "},{"t":"@Anna","m":{"id":"u1","name":"Anna"}},{"t":" "},
            {"t":"x","s":true},{"t":"y","c":true}])");
        QTextDocument document;
        setRuns(document, given);
        QCOMPARE(ComposerText::runs(document), given);
        QCOMPARE(document.toPlainText(), u"Hi there\nnew @Anna xy"_s);
        // Loading runs must leave no undo step, or Undo right after a load would take the loaded
        // text away.
        QVERIFY(!document.isUndoAvailable());
    }

    // Runs from a stored draft may be anything: what is not text is skipped.
    void setRunsSkipsOddRuns()
    {
        QTextDocument document;
        // Three odd items around a good one: a number, a mention without text, and a mention whose
        // text holds a line break.
        setRuns(document, parse(R"([5, {"t":"ok"}, {"m":{"id":"x"}}, {"t":"@a\nb","m":{"id":"y","name":"a"}}])"));
        QCOMPARE(document.toPlainText(), u"ok"_s);
    }

    // before is the text up to the caret when Space is pressed, start the index of the opening
    // marker, or -1 for no match.
    void spaceShortcut_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<int>("formats");
        QTest::newRow("three asterisks") << u"***both***"_s << 0 << u"both"_s << int(Bold | Italic);
        QTest::newRow("two asterisks") << u"say **word**"_s << 4 << u"word"_s << int(Bold);
        QTest::newRow("one asterisk") << u"*word*"_s << 0 << u"word"_s << int(Bold);
        QTest::newRow("underscore") << u"_a b_"_s << 0 << u"a b"_s << int(Italic);
        QTest::newRow("tildes") << u"~~gone~~"_s << 0 << u"gone"_s << int(Strike);
        QTest::newRow("backtick") << u"run `ls -l`"_s << 4 << u"ls -l"_s << int(Code);
        QTest::newRow("one character") << u"*x*"_s << 0 << u"x"_s << int(Bold);
        QTest::newRow("space inside the start") << u"** word**"_s << -1 << QString() << 0;
        QTest::newRow("space inside the end") << u"_word _"_s << -1 << QString() << 0;
        // The closing backtick at index 4 pairs with the nearest one before it, at index 2, not
        // with the first at 0, so the inner text is b.
        QTest::newRow("marker inside") << u"`a`b`"_s << 2 << u"b"_s << int(Code);
        QTest::newRow("not at the end") << u"*a* b"_s << -1 << QString() << 0;
        QTest::newRow("empty inner") << u"**"_s << -1 << QString() << 0;
        QTest::newRow("lone marker") << u"a * b"_s << -1 << QString() << 0;
    }
    void spaceShortcut()
    {
        QFETCH(QString, before);
        QFETCH(int, start);
        QFETCH(QString, inner);
        QFETCH(int, formats);
        const auto found = ComposerText::spaceShortcut(before);
        QCOMPARE(found.has_value(), start >= 0);
        if (!found) return;
        QCOMPARE(found->start, start);
        QCOMPARE(found->inner, inner);
        QCOMPARE(found->formats, formats);
    }

    void mentionRule_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("query");
        QTest::newRow("at the start") << u"@"_s << true << QString();
        QTest::newRow("after a space") << u"hi @an"_s << true << u"an"_s;
        // QTextDocument can hold a line break inside a block as U+2028, so it has to open a
        // mention just as a newline or a space does.
        QTest::newRow("after a line break") << u"hi\u2028@an"_s << true << u"an"_s;
        QTest::newRow("after a newline") << u"hi\n@an"_s << true << u"an"_s;
        QTest::newRow("after a letter") << u"a@b"_s << false << QString();
        QTest::newRow("an address") << u"mail me at jo@example.com"_s << false << QString();
        QTest::newRow("space after the query") << u"@an b"_s << false << QString();
        // The last @ alone is judged: the one in the address follows a letter, the one before ma a
        // space. In the next row the last @ follows another @, which does not open the list.
        QTest::newRow("the last @ counts") << u"jo@x.com @ma"_s << true << u"ma"_s;
        QTest::newRow("double @") << u"@@"_s << false << QString();
        QTest::newRow("no @") << u"hello"_s << false << QString();
    }
    void mentionRule()
    {
        QFETCH(QString, before);
        QFETCH(bool, open);
        QFETCH(QString, query);
        const auto found = mentionQuery(before);
        QCOMPARE(found.has_value(), open);
        if (found) QCOMPARE(*found, query);
    }

    void mentionCandidates()
    {
        // After the two inserts the order is x, 1, 2, m, 3 to 7. Eight of the nine match; the
        // result keeps this order and is cut at six, so 6 and 7 drop out.
        QList<TicketParticipant> people;
        for (int i = 1; i <= 7; ++i)
            people << person(QString::number(i), u"Agent %1"_s.arg(i));
        // Without a name, m can match by its email address only, and in capitals, which also
        // checks that case is ignored.
        people.insert(2, person(u"m"_s, QString(), u"AGENT.mail@example.com"_s));
        people.insert(0, person(u"x"_s, u"Someone else"_s));
        const QList<TicketParticipant> found = ComposerText::mentionCandidates(people, u"agent"_s);
        QCOMPARE(found.size(), 6);
        QStringList ids;
        for (const TicketParticipant &p : found) ids << p.userId;
        QCOMPARE(ids, (QStringList { u"1"_s, u"2"_s, u"m"_s, u"3"_s, u"4"_s, u"5"_s }));
        QCOMPARE(ComposerText::mentionCandidates(people, u"ELSE"_s).size(), 1);
    }

    // "**word**" and Space: a bold word, then a plain space, so what is typed
    // next is plain again.
    void spaceFormatsAndResets()
    {
        QTextDocument document;
        ComposerController controller;
        controller.setDocument(&document);
        typeAtEnd(document, u"say **word**"_s);
        // characterCount() includes the closing paragraph separator, so the last caret position is
        // one less: 13 - 1 = 12 here.
        controller.setCursorPosition(document.characterCount() - 1);
        QVERIFY(controller.handleSpace());
        QCOMPARE(controller.text(), u"say *word* "_s);
        QCOMPARE(controller.cursorPosition(), 9);
        typeAtEnd(document, u"next"_s); // as the text edit types: in the format before the caret
        QCOMPARE(controller.text(), u"say *word* next"_s);

        // Without a match Space is the key's own.
        controller.setCursorPosition(document.characterCount() - 1);
        QVERIFY(!controller.handleSpace());
    }

    // typeText returns true when the controller inserted the text itself, as it does here while a
    // toggle is pending; false leaves the key to the text edit.
    void formatToggle()
    {
        QTextDocument document;
        ComposerController controller;
        controller.setDocument(&document);
        typeAtEnd(document, u"a "_s);
        controller.setCursorPosition(2);
        controller.toggleFormat(Bold);
        QVERIFY(controller.typeText(u"b"_s)); // the toggle holds for what is typed next
        typeAtEnd(document, u"c"_s);
        controller.setCursorPosition(4);
        controller.toggleFormat(Bold);
        QVERIFY(controller.typeText(u" d"_s));
        QCOMPARE(controller.text(), u"a *bc* d"_s);
        // Moving away forgets a toggle.
        controller.toggleFormat(Italic);
        controller.setCursorPosition(0);
        QVERIFY(!controller.typeText(u"x"_s));
    }

    void mentionInsertAndDelete()
    {
        QTextDocument document;
        ComposerController controller;
        controller.setDocument(&document);
        controller.setParticipantList({ person(u"u1"_s, u"Anna Berg"_s, u"anna@example.com"_s),
            person(u"u2"_s, QString(), u"an@example.com"_s), person(u"u3"_s, u"Bob"_s) });
        typeAtEnd(document, u"hi @an"_s);
        controller.setCursorPosition(6);
        QVERIFY(controller.mentionOpen());
        QCOMPARE(controller.mentionQuery(), u"an"_s);
        QCOMPARE(controller.mentionCandidates().size(), 2);
        QVERIFY(controller.mentionKey(Qt::Key_Up)); // cycles to the last
        QCOMPARE(controller.mentionIndex(), 1);
        QVERIFY(controller.mentionKey(Qt::Key_Down));
        QCOMPARE(controller.mentionIndex(), 0);
        // Tab takes the candidate at the current index, 0, and replaces the query by the chip and
        // a space: 3 + 10 + 1 = 14 characters.
        QVERIFY(controller.mentionKey(Qt::Key_Tab));
        QVERIFY(!controller.mentionOpen());
        QCOMPARE(controller.text(), u"hi @Anna Berg "_s);
        QCOMPARE(controller.cursorPosition(), 14);
        const QJsonArray runs = controller.runs();
        QCOMPARE(runs.at(1).toObject().value(u"m").toObject().value(u"id").toString(), u"u1"_s);

        // Typed right after the chip, text stays out of it.
        controller.setCursorPosition(13);
        QVERIFY(controller.typeText(u"!"_s));
        QCOMPARE(controller.runs().at(1).toObject().value(u"t").toString(), u"@Anna Berg"_s);
        QCOMPARE(controller.text(), u"hi @Anna Berg! "_s);

        // Backspace at its end takes the whole chip.
        controller.setCursorPosition(13);
        QVERIFY(controller.deleteChip(false));
        QCOMPARE(controller.text(), u"hi ! "_s);
        QCOMPARE(controller.cursorPosition(), 3);

        // Escape closes the list; the caret never rests inside a chip.
        typeAtEnd(document, u"@B"_s);
        controller.setCursorPosition(document.characterCount() - 1);
        QVERIFY(controller.mentionKey(Qt::Key_Escape));
        QVERIFY(!controller.mentionOpen());
        // Setting the caret again, even to the same place, lifts the Escape, so the dismissal
        // lasts only until then.
        controller.setCursorPosition(document.characterCount() - 1);
        QVERIFY(controller.mentionOpen());
        // The query B matches Berg as well as Bob. Candidates keep the participants' order, so
        // index 0 is Anna Berg.
        controller.insertMention(0);
        const int chipStart = 5;
        const int chipEnd = chipStart + int(u"@Anna Berg"_s.size());
        // The previous position decides the direction. Coming from 5, the target 7 inside the chip
        // becomes 15, its end; coming from 16, the target 14 becomes 5, its start.
        controller.setCursorPosition(chipStart);
        controller.setCursorPosition(chipStart + 2); // moving right: past the chip
        QCOMPARE(controller.cursorPosition(), chipEnd);
        QCOMPARE(controller.text(), u"hi ! @Anna Berg "_s);
        controller.setCursorPosition(chipEnd + 1);
        QCOMPARE(controller.cursorPosition(), chipEnd + 1);
        controller.setCursorPosition(chipEnd - 1); // moving left: before it
        QCOMPARE(controller.cursorPosition(), chipStart);
    }

    // A chip broken by an edit the controller did not make itself goes whole.
    void brokenChipRemoved()
    {
        QTextDocument document;
        ComposerController controller;
        controller.setDocument(&document);
        setRuns(document, parse(R"([{"t":"a "},{"t":"@Anna","m":{"id":"u1","name":"Anna"}},{"t":" b"}])"));
        QTextCursor cursor(&document);
        // The chip covers positions 2 to 7, so this removes its A. The rest of the chip must
        // follow, while the spaces on both sides stay.
        cursor.setPosition(4);
        cursor.deletePreviousChar();
        // The removal may come after the edit has returned, so the check retries while the event
        // loop runs.
        QTRY_COMPARE(controller.text(), u"a  b"_s);
    }

    // setRuns and clear change the text from code and must stay silent, or loading a draft would
    // count as the user's edit. insertPlain has to signal once.
    void userEditedOnlyForTheUser()
    {
        QTextDocument document;
        ComposerController controller;
        controller.setDocument(&document);
        QSignalSpy edited(&controller, &ComposerController::userEdited);
        controller.setRuns(parse(R"([{"t":"draft","b":true}])"));
        QCOMPARE(controller.text(), u"*draft*"_s);
        QCOMPARE(controller.cursorPosition(), 5);
        controller.clear();
        QCOMPARE(controller.text(), QString());
        QCOMPARE(edited.count(), 0);
        controller.insertPlain(u"typed"_s);
        QCOMPARE(edited.count(), 1);
    }

    // Pasted or dropped text arrives as text: markup stays characters, and
    // Windows line ends are line breaks.
    void plainInsert()
    {
        QTextDocument document;
        ComposerController controller;
        controller.setDocument(&document);
        controller.insertPlain(u"<b>x</b>\r\n<img src=\"http://x.example/a.png\">"_s);
        QCOMPARE(controller.text(), u"<b>x</b>\n<img src=\"http://x.example/a.png\">"_s);
        QCOMPARE(controller.runs().size(), 1);
    }

    // Enter and leave events can overlap when a drag crosses nested areas, so they are counted: 1,
    // 2, then 1 after one leave, still dragging. A drop clears the count at once, and a leave at 0
    // must not push it below zero, or the next drag would not show.
    void dragCounter()
    {
        ComposerController controller;
        controller.dragLeft();
        QCOMPARE(controller.dragCount(), 0);
        controller.dragEntered();
        controller.dragEntered();
        QVERIFY(controller.dragging());
        controller.dragLeft();
        QVERIFY(controller.dragging());
        controller.dropped();
        QVERIFY(!controller.dragging());
        controller.dragLeft();
        QCOMPARE(controller.dragCount(), 0);
    }

    // Nothing here creates these files, so the verdict has to come from the name alone. PNG in
    // capitals checks that case is ignored.
    void fileFilter_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("image") << u"/t/photo.PNG"_s << true;
        QTest::newRow("audio") << u"/t/voice.wav"_s << true;
        QTest::newRow("video") << u"/t/clip.mp4"_s << true;
        QTest::newRow("pdf") << u"/t/invoice.pdf"_s << true;
        QTest::newRow("docx") << u"/t/letter.docx"_s << true;
        QTest::newRow("7z") << u"/t/logs.7z"_s << true;
        QTest::newRow("script") << u"/t/run.sh"_s << false;
        QTest::newRow("executable") << u"/t/setup.exe"_s << false;
        QTest::newRow("no suffix") << u"/t/README"_s << false;
    }
    void fileFilter()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(ComposerController::acceptsFile(QUrl::fromLocalFile(path)), accepted);
    }
};

QTEST_MAIN(TestTicketsComposer)
#include "tst_tickets_composer.moc"
