// SPDX-License-Identifier: GPL-3.0-or-later
// The conversation page as the program shows it, inside the shell, against
// the dev server: typing and Enter send a reply, Shift+Enter makes a new
// line, and the reply comes back on the channel. What arrives while the
// agent types leaves the composer alone. The inbox opens a ticket beside its
// list, and a reply sent there moves the ticket to the top.

#include "DevServerProcess.h"
#include "app/AppServices.h"
#include "app/QmlModules.h"
#include "host/MainWindow.h"
#include "support/Accessibility.h"
#include "support/AppUnderTest.h"
#include "support/DeskWindow.h"
#include "support/DevServerClient.h"
#include "support/FakeAudioCapture.h"
#include "core/Clock.h"
#include "tickets/composer/ComposerController.h"
#include "tickets/api/TicketApi.h"
#include "tickets/conversation/ChatViewModel.h"
#include "tickets/inbox/TicketInboxViewModel.h"

#include <QFile>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
void type(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, char(c.toLatin1()));
}

/// The composer whose text box is \a editor.
QQuickItem *composerItemOf(QQuickItem *editor)
{
    for (QQuickItem *item = editor; item; item = item->parentItem())
        if (item->property("controller").value<ComposerController *>()) return item;
    return nullptr;
}

/// The controller of the composer whose text box is \a editor.
ComposerController *composerOf(QQuickItem *editor)
{
    QQuickItem *item = composerItemOf(editor);
    return item ? item->property("controller").value<ComposerController *>() : nullptr;
}

/// The conversation that composer belongs to.
ChatViewModel *chatOf(QQuickItem *editor)
{
    for (QQuickItem *item = editor; item; item = item->parentItem())
        if (auto *c = item->property("viewModel").value<ChatViewModel *>()) return c;
    return nullptr;
}
} // namespace

class TestE2eConversationPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    DevServerProcess m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void typeAndSend()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options = AppUnderTest::options(m_root.filePath(u"state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        QVERIFY(app.state().saveOrganisation(
            DevServerOrganisations::find(http, m_server.baseUrl(), tokens.access)));
        const HttpResult step
            = http.postJson(QUrl(m_server.baseUrl() + u"/__dev/simulate-customer"_s),
                { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s } });
        const QString ticketId
            = step.json().value(u"data").toObject().value(u"ticket_id").toString();
        QVERIFY(!ticketId.isEmpty());

        DeskWindow desk(app);
        QVERIFY(desk.show());
        MainWindow &window = desk.window;
        app.router()->navigate(u"/acme/tickets/"_s + ticketId);
        QCOMPARE(app.pageTitle(), u"Ticket | Ombrel Desk"_s);

        // The composer is found by its name, as a screen reader finds it.
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = Accessibility::find(window.rootObject(), u"Type a message"_s)));
        auto *composer = composerOf(editor);
        auto *chat = chatOf(editor);
        QVERIFY(composer && chat);
        QTRY_VERIFY(Accessibility::find(window.rootObject(), u"Send"_s)->isEnabled()); // connected
        editor->forceActiveFocus();
        type(&window, u"first line"_s);
        QTest::keyClick(&window, Qt::Key_Return, Qt::ShiftModifier); // a new line, nothing sent
        type(&window, u"second **line** "_s); // Space turns the markup into bold
        type(&window, u"and `code`"_s);
        QCOMPARE(composer->text(), u"first line\nsecond *line* and `code`"_s);
        QTest::keyClick(&window, Qt::Key_Return);

        // It appears once the service echoes it, and the editor is cleared.
        QTRY_VERIFY(Accessibility::find(window.rootObject(), u"second *line* and `code`"_s));
        QTRY_COMPARE(composer->text(), QString());
        QCOMPARE(editor->property("length").toInt(), 0);

        // "@" offers the ticket's participants; Tab puts the first in as a chip.
        QTRY_VERIFY(!chat->participants().isEmpty());
        type(&window, u"ask @"_s);
        QTRY_VERIFY(composer->mentionOpen());
        QVERIFY(!composer->mentionCandidates().isEmpty());
        QVERIFY(Accessibility::find(window.rootObject(), u"Mention a participant"_s));
        const QVariantMap first = composer->mentionCandidates().first().toMap();
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(composer->text(), u"ask @"_s + first.value(u"name"_s).toString() + u' ');
        QCOMPARE(composer->runs().at(1).toObject().value(u"m"_s).toObject().value(u"id"_s).toString(),
            first.value(u"id"_s).toString());
        QTest::keyClick(&window, Qt::Key_Backspace); // the space
        QTest::keyClick(&window, Qt::Key_Backspace); // the whole chip
        QCOMPARE(composer->text(), u"ask "_s);
        composer->clear();

        // "Note" switches the composer to internal notes.
        QVERIFY(Accessibility::press(Accessibility::find(window.rootObject(), u"Note"_s)));
        QTRY_COMPARE(editor->property("placeholderText").toString(), u"Add an internal note..."_s);
    }

    // A customer's message, a reloaded history and fresh receipts arrive
    // while the agent is in the middle of a word: the composer keeps the
    // keyboard, its text and its caret. Keys typed there never fire the
    // page's shortcuts.
    void typingUndisturbed()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options = AppUnderTest::options(m_root.filePath(u"typing-state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        QVERIFY(app.state().saveOrganisation(
            DevServerOrganisations::find(http, m_server.baseUrl(), tokens.access)));
        const QJsonObject first = http.postJson(QUrl(m_server.baseUrl() + u"/__dev/simulate-customer"_s),
                { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s } })
                .json().value(u"data").toObject();
        const QString ticketId = first.value(u"ticket_id").toString();
        QVERIFY(!ticketId.isEmpty());
        // The message went to one of the demo tickets at random. The agent
        // takes it first: an unassigned ticket offers itself in a modal prompt
        // (tested on its own), and a modal prompt holds the page's shortcuts back.
        const ApiResponse taken = QCoro::waitFor(TicketApi(app.api()).assignSelf(u"acme"_s, ticketId));
        QVERIFY2(taken.isSuccess(), qPrintable(taken.errorText()));

        DeskWindow desk(app);
        QVERIFY(desk.show());
        MainWindow &window = desk.window;
        app.router()->navigate(u"/acme/tickets/"_s + ticketId);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = Accessibility::find(window.rootObject(), u"Type a message"_s)));
        QTRY_VERIFY(Accessibility::find(window.rootObject(), u"Send"_s)->isEnabled());
        auto *composer = composerOf(editor);
        auto *chat = chatOf(editor);
        QVERIFY(composer && chat);
        QTRY_VERIFY(chat->messages()->rowCount() > 0);

        // A shortcut of the page around the composer, as a keyboard-driven list has.
        auto *conversation = window.rootObject()->findChild<QQuickItem *>(u"conversation"_s);
        QVERIFY(conversation);
        QQmlComponent shortcutType(qmlEngine(conversation));
        shortcutType.setData("import QtQuick\nShortcut { sequences: [\"J\", \"Ctrl+B\"];"
                             " property int fired: 0; onActivated: fired++ }",
            QUrl());
        QObject *shortcut = shortcutType.beginCreate(qmlContext(conversation));
        QVERIFY2(shortcut, qPrintable(shortcutType.errorString()));
        shortcut->setParent(conversation);
        shortcutType.completeCreate();

        editor->forceActiveFocus();
        type(&window, u"hello jworld"_s);
        for (int i = 0; i < 3; ++i) QTest::keyClick(&window, Qt::Key_Left);
        const int caret = editor->property("cursorPosition").toInt();
        QCOMPARE(caret, 9);
        QCOMPARE(composer->text(), u"hello jworld"_s);

        // A message on the channel, the history reloaded, the receipts refreshed.
        const int before = chat->messages()->rowCount();
        http.postJson(QUrl(m_server.baseUrl() + u"/__dev/simulate-customer"_s),
            { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s },
                { u"ticket_id"_s, ticketId } });
        QTRY_VERIFY(chat->messages()->rowCount() > before);
        chat->refresh();
        chat->loadParticipants();
        QTest::qWait(500);

        QVERIFY(editor->hasActiveFocus());
        QCOMPARE(editor->property("cursorPosition").toInt(), caret);
        QCOMPARE(composer->text(), u"hello jworld"_s);
        QTest::keyClick(&window, Qt::Key_X);
        QCOMPARE(composer->text(), u"hello jwoxrld"_s);

        // Ctrl+B is the composer's own (bold), not the page's.
        QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(shortcut->property("fired").toInt(), 0);

        // Away from the composer the same keys reach the page.
        window.rootObject()->forceActiveFocus();
        QTRY_VERIFY(!editor->hasActiveFocus());
        // Shortcuts go to the window that has the focus: on a busy machine the
        // toast of the message above can still be settling, so make sure it is ours.
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_J);
        QTRY_VERIFY2(shortcut->property("fired").toInt() == 1,
            qPrintable(u"J did not reach the page; focus on "_s
                + (window.activeFocusItem() ? QString::fromLatin1(window.activeFocusItem()->metaObject()->className())
                        + u' ' + window.activeFocusItem()->objectName()
                                          : u"nothing"_s)
                + u", focus window "_s + (QGuiApplication::focusWindow() == &window ? u"ours"_s : u"another"_s) + (Accessibility::find(window.contentItem(), u"Just View"_s) ? u", prompt shown"_s : u", no prompt"_s)
                + u", composer text \""_s + composer->text() + u"\""_s));
        QCOMPARE(composer->text(), u"hello jwoxrld"_s);
    }

    // Two files dropped on the conversation: the first is attached, its chip
    // shows, and Send uploads it.
    void dropTakesFirstFile()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options = AppUnderTest::options(m_root.filePath(u"drop-state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        QVERIFY(app.state().saveOrganisation(
            DevServerOrganisations::find(http, m_server.baseUrl(), tokens.access)));
        const QString ticketId = http.postJson(QUrl(m_server.baseUrl() + u"/__dev/simulate-customer"_s),
                { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s } })
                .json().value(u"data").toObject().value(u"ticket_id").toString();
        QVERIFY(!ticketId.isEmpty());
        QTemporaryDir files;
        const QString first = files.filePath(u"notes.txt"_s);
        const QString second = files.filePath(u"second.pdf"_s);
        for (const QString &path : { first, second }) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("dropped on the conversation\n");
        }

        DeskWindow desk(app);
        QVERIFY(desk.show());
        MainWindow &window = desk.window;
        app.router()->navigate(u"/acme/tickets/"_s + ticketId);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = Accessibility::find(window.rootObject(), u"Type a message"_s)));
        QTRY_VERIFY(Accessibility::find(window.rootObject(), u"Send"_s)->isEnabled());
        auto *composer = composerOf(editor);
        auto *chat = chatOf(editor);
        QVERIFY(composer && chat);
        QVERIFY(Accessibility::find(window.rootObject(), u"Chat drop area"_s));

        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(first), QUrl::fromLocalFile(second) });
        const QPoint at = editor->mapToScene(QPointF(10, 10)).toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QTRY_VERIFY(composer->dragging());
        QVERIFY(Accessibility::find(window.rootObject(), u"Drop file to upload"_s));
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        QCOMPARE(composer->dragCount(), 0);
        QCOMPARE(chat->attachmentName(), u"notes.txt"_s);
        QTRY_VERIFY(!Accessibility::find(window.rootObject(), u"Drop file to upload"_s));
        QQuickItem *remove = Accessibility::find(window.rootObject(), u"Remove attachment"_s);
        QVERIFY(remove && remove->isEnabled());

        const int before = chat->messages()->rowCount();
        QVERIFY(Accessibility::press(Accessibility::find(window.rootObject(), u"Send"_s)));
        QTRY_VERIFY(chat->attachmentName().isEmpty());
        QTRY_VERIFY(chat->messages()->rowCount() > before);
        QCOMPARE(chat->errorText(), QString());
    }

    // The voice note through the composer's own controls: without an input
    // device it says so; with one it records, stops into a preview that
    // can be deleted, and goes out with the box's text as its message.
    void voiceNote()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options = AppUnderTest::options(m_root.filePath(u"voice-state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        QVERIFY(app.state().saveOrganisation(
            DevServerOrganisations::find(http, m_server.baseUrl(), tokens.access)));
        const QString ticketId = http.postJson(QUrl(m_server.baseUrl() + u"/__dev/simulate-customer"_s),
                { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s } })
                .json().value(u"data").toObject().value(u"ticket_id").toString();
        QVERIFY(!ticketId.isEmpty());

        DeskWindow desk(app);
        QVERIFY(desk.show());
        MainWindow &window = desk.window;
        app.router()->navigate(u"/acme/tickets/"_s + ticketId);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = Accessibility::find(window.rootObject(), u"Type a message"_s)));
        QTRY_VERIFY(Accessibility::find(window.rootObject(), u"Send"_s)->isEnabled());
        QQuickItem *composerItem = composerItemOf(editor);
        auto *chat = chatOf(editor);
        QVERIFY(composerItem && chat);
        const auto control = [&](const QString &name) { return Accessibility::find(composerItem, name); };

        ManualClock clock;
        auto *none = new FakeAudioCapture;
        none->available = false;
        chat->setVoiceRecorder(new VoiceRecorder(std::unique_ptr<AudioCapture>(none), clock));
        QVERIFY(Accessibility::press(control(u"Record voice message"_s)));
        QTRY_VERIFY(Accessibility::find(
            window.rootObject(), u"Voice recording is not available on this device."_s));
        QVERIFY(control(u"Type a message"_s));
        QVERIFY(Accessibility::press(Accessibility::find(window.rootObject(), u"Dismiss"_s)));

        auto *microphone = new FakeAudioCapture;
        microphone->rate = 8000;
        chat->setVoiceRecorder(new VoiceRecorder(std::unique_ptr<AudioCapture>(microphone), clock));
        editor->forceActiveFocus();
        type(&window, u"listen to this"_s);
        const auto recordFor = [&](int seconds) {
            if (!Accessibility::press(control(u"Record voice message"_s))) return false;
            if (!control(u"Recording…"_s) || control(u"Type a message"_s)) return false;
            microphone->feed(size_t(seconds) * 8000);
            clock.advance(seconds * 1000);
            return Accessibility::press(control(u"Stop"_s));
        };

        // Recorded, previewed, deleted: the box is back as it was.
        QVERIFY(recordFor(2));
        QTRY_VERIFY(control(u"Send voice message"_s));
        QVERIFY(control(u"Play"_s) && control(u"Voice message, 0:02"_s));
        QVERIFY(!microphone->running);
        QVERIFY(Accessibility::press(control(u"Delete"_s)));
        QTRY_VERIFY(control(u"Type a message"_s));
        QCOMPARE(composerOf(editor)->text(), u"listen to this"_s);

        // Recorded again and sent: the note comes back as an audio message
        // with the box's text, and the box is cleared.
        const int before = chat->messages()->rowCount();
        QVERIFY(recordFor(3));
        QTRY_VERIFY(control(u"Send voice message"_s));
        QVERIFY(Accessibility::press(control(u"Send voice message"_s)));
        QTRY_VERIFY(chat->messages()->rowCount() > before);
        const TicketMessage sent = chat->messages()->messages().last();
        QCOMPARE(sent.content, u"listen to this"_s);
        QCOMPARE(sent.attachments.size(), 1);
        QCOMPARE(sent.attachments.first().fileName, u"voice-message.wav"_s);
        QCOMPARE(sent.attachments.first().kind(), MessageAttachment::Kind::Audio);
        QCOMPARE(chat->errorText(), QString());
        QTRY_VERIFY(control(u"Type a message"_s));
        QCOMPARE(composerOf(editor)->text(), QString());
    }

    // What is half typed in the box, with its formatting and the message it
    // answers, is back in the box of a program started afresh on the same
    // state, while the first one never shut down; another ticket's box
    // stays empty.
    void draftBackAfterRestart()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        const QString store = m_root.filePath(u"draft-state.json"_s);
        AppOptions options = AppUnderTest::options(store);
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        const auto newTicket = [&] {
            return http.postJson(QUrl(m_server.baseUrl() + u"/__dev/simulate-customer"_s),
                    { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s } })
                .json().value(u"data").toObject().value(u"ticket_id").toString();
        };
        const QString ticketId = newTicket();
        // Each message goes to a demo ticket at random: the other must differ.
        QString otherId = newTicket();
        for (int draw = 0; draw < 50 && otherId == ticketId; ++draw) otherId = newTicket();
        QVERIFY(!ticketId.isEmpty() && !otherId.isEmpty() && otherId != ticketId);

        auto *first = new AppServices(settings, nullptr, options);
        first->state().storeTokens(tokens.access, tokens.refresh);
        QVERIFY(first->state().saveOrganisation(
            DevServerOrganisations::find(http, m_server.baseUrl(), tokens.access)));
        auto *firstDesk = new DeskWindow(*first);
        QVERIFY(firstDesk->show());
        first->router()->navigate(u"/acme/tickets/"_s + ticketId);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = Accessibility::find(firstDesk->root(), u"Type a message"_s)));
        QTRY_VERIFY(Accessibility::find(firstDesk->root(), u"Send"_s)->isEnabled());
        auto *chat = chatOf(editor);
        QVERIFY(chat);
        QTRY_VERIFY(chat->messages()->rowCount() > 0);
        chat->replyTo(chat->messages()->messages().first().id);
        const QString quoting = chat->replyingTo();
        QVERIFY(!quoting.isEmpty());
        editor->forceActiveFocus();
        type(&firstDesk->window, u"half **done** and"_s);
        QCOMPARE(composerOf(editor)->text(), u"half *done* and"_s);
        const auto stored = [&] {
            QFile file(store);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_VERIFY(stored().contains(" and"));
        // The first program is left running: it never gets to save anything more.
        firstDesk->window.hide();

        AppServices second(settings, nullptr, options);
        DeskWindow desk(second);
        QVERIFY(desk.show());
        second.router()->navigate(u"/acme/tickets/"_s + ticketId);
        QTRY_VERIFY((editor = Accessibility::find(desk.root(), u"Type a message"_s)));
        QTRY_COMPARE(composerOf(editor)->text(), u"half *done* and"_s);
        QCOMPARE(chatOf(editor)->replyingTo(), quoting);

        // The conversation the box belongs to.
        const auto ticketOf = [](QQuickItem *item) {
            for (; item; item = item->parentItem())
                if (item->objectName() == u"conversation") return item->property("ticketId").toString();
            return QString();
        };
        QCOMPARE(ticketOf(editor), ticketId);
        second.router()->navigate(u"/acme/tickets/"_s + otherId);
        QTRY_VERIFY((editor = Accessibility::find(desk.root(), u"Type a message"_s))
            && ticketOf(editor) == otherId);
        QTRY_VERIFY(chatOf(editor)->messages()->rowCount() > 0);
        QVERIFY2(composerOf(editor)->text().isEmpty(), qPrintable(composerOf(editor)->text()));
        QCOMPARE(chatOf(editor)->replyingTo(), QString());
        delete firstDesk;
        delete first;
    }

    void inboxOpensTicketBeside()
    {
        TestHttp http;
        const auto tokens = http.signIn(m_server.baseUrl(), u"demo@ombrel.test"_s);
        AppOptions options = AppUnderTest::options(m_root.filePath(u"inbox-state.json"_s));
        BuildSettings settings = AppUnderTest::settings(m_server.baseUrl());
        AppServices app(settings, nullptr, options);
        app.state().storeTokens(tokens.access, tokens.refresh);
        QVERIFY(app.state().saveOrganisation(
            DevServerOrganisations::find(http, m_server.baseUrl(), tokens.access)));

        DeskWindow desk(app);
        QVERIFY(desk.show());
        MainWindow &window = desk.window;
        window.resize(1440, 900);
        app.router()->navigate(u"/acme/tickets?filter=Recently"_s);
        QCOMPARE(app.page(), u"inbox"_s);

        // The page may be made again while the window settles: hold the one that stays.
        QPointer<TicketInboxViewModel> inbox;
        const auto listed = [&] {
            if (!inbox) inbox = window.rootObject()->findChild<TicketInboxViewModel *>();
            return inbox && inbox->rows()->rowCount() >= 4 && !inbox->loading();
        };
        QTRY_VERIFY(listed());
        QTest::qWait(200);
        QTRY_VERIFY(listed());
        const TicketRowView row = inbox->rows()->rows().at(3);
        const QString card = inbox->rows()->index(3).data(InboxRowModel::NumberRole).toString() + u' '
            + row.displayTitle() + u", "_s + inbox->rows()->index(3).data(InboxRowModel::StatusRole).toString()
            + (row.unreadCount > 0 ? u", "_s + QString::number(row.unreadCount) + u" new"_s : QString());

        // The card is pressed as a screen reader presses it: a tab opens beside the list.
        QVERIFY(Accessibility::press(Accessibility::find(window.rootObject(), card)));
        QTRY_COMPARE(inbox->selectedTab(), row.id);
        QTRY_VERIFY(Accessibility::find(window.rootObject(), u"Close tab"_s));
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = Accessibility::find(window.rootObject(), u"Type a message"_s)));
        QTRY_VERIFY(Accessibility::find(window.rootObject(), u"Send"_s)->isEnabled());
        editor->forceActiveFocus();
        const QString reply = u"checked from the inbox"_s;
        type(&window, reply);
        QTest::keyClick(&window, Qt::Key_Return);

        // The reply shows once in the conversation, and its ticket moves to
        // the top of the list with the reply as its preview.
        auto *conversation = window.rootObject()->findChild<QQuickItem *>(u"conversation"_s);
        QVERIFY(conversation);
        QTRY_COMPARE(Accessibility::count(conversation, reply), 1);
        QTRY_COMPARE(inbox->rows()->rows().first().id, row.id);
        QTRY_COMPARE(inbox->rows()->rows().first().lastMessagePreview, reply);
        QTest::qWait(500);
        QCOMPARE(Accessibility::count(conversation, reply), 1);
    }
};

QTEST_MAIN(TestE2eConversationPage)
#include "tst_e2e_conversation_page.moc"
