// SPDX-License-Identifier: GPL-3.0-or-later
// A ticket's conversation against the dev server: history, a reply that
// comes back on the channel once, and a customer message written while the
// channel was down, shown after the reconnect.

#include "DevServerProcess.h"
#include "core/Clock.h"
#include "shell/layout/ConfirmDialogService.h"
#include "support/DevServerClient.h"
#include "tickets/conversation/ChatViewModel.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

class TestE2eConversation : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    DevServerProcess m_server;
    TestHttp m_http;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void liveConversation()
    {
        DevServerClient client(m_server.baseUrl(), m_root.path());
        QVERIFY(client.signIn(m_http, m_server.baseUrl(), u"demo@ombrel.test"_s));
        client.router.navigate(u"/acme/tickets"_s);
        ClientState &state = client.state;
        ApiClient &api = client.api;
        // A ticket the simulated customer can write to.
        const HttpResult step
            = m_http.postJson(QUrl(m_server.baseUrl() + u"/__dev/simulate-customer"_s),
                { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s } });
        QCOMPARE(step.status, 200);
        const QString ticketId
            = step.json().value(u"data").toObject().value(u"ticket_id").toString();
        QVERIFY(!ticketId.isEmpty());

        ConfirmDialogService confirm;
        // The user's answer to the next question, given once it is asked.
        bool answer = true;
        QStringList asked;
        connect(&confirm, &ConfirmDialogService::changed, this, [&] {
            if (!confirm.isOpen()) return;
            asked << confirm.title() + u" | "_s + confirm.message();
            QTimer::singleShot(0, &confirm, [&] { answer ? confirm.accept() : confirm.reject(); });
        });
        ChatViewModel chat(api, state, confirm, RandomSource::system());
        QCoro::waitFor(chat.open(u"acme"_s, ticketId));
        QTRY_VERIFY(chat.connected());
        const int before = chat.messages()->rowCount();
        QVERIFY(before > 0);

        // A reply shows only when the service sends it back, and only once.
        QVERIFY(QCoro::waitFor(chat.sendComposedTask(u"Thanks, **looking** into it"_s)));
        QTRY_COMPARE(chat.messages()->rowCount(), before + 1);
        const TicketMessage mine = chat.messages()->messages().last();
        QCOMPARE(mine.content, u"Thanks, **looking** into it"_s);
        QVERIFY(chat.messages()
                    ->data(chat.messages()->index(before), MessageListModel::OwnRole)
                    .toBool());

        // The channel drops; the customer writes meanwhile; the reconnect brings it in.
        QCOMPARE(m_http
                     .postJson(QUrl(m_server.baseUrl() + u"/__dev/drop-sockets"_s),
                         { { u"kind"_s, u"chat"_s } })
                     .status,
            200);
        QTRY_VERIFY(!chat.connected());
        // Meanwhile nothing goes out, and the user is told.
        QVERIFY(!QCoro::waitFor(chat.sendComposedTask(u"late"_s)));
        QCOMPARE(chat.errorText(),
            u"Reconnecting to chat — your message was not sent. Try again in a moment."_s);
        const HttpResult missed
            = m_http.postJson(QUrl(m_server.baseUrl() + u"/__dev/simulate-customer"_s),
                { { u"kind"_s, u"message"_s }, { u"organization"_s, u"acme"_s },
                    { u"ticket_id"_s, ticketId } });
        const QString missedId = missed.json()
                                     .value(u"data")
                                     .toObject()
                                     .value(u"message")
                                     .toObject()
                                     .value(u"id")
                                     .toVariant()
                                     .toString();
        QVERIFY(!missedId.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(chat.connected(), 10000);
        QTRY_VERIFY(chat.messages()->contains(missedId));
        QCOMPARE(chat.messages()->messages().last().id, missedId); // in time order, at the end
        QCOMPARE(chat.reconnectAttempt(), 0);

        // A quoted reply, an edit and a delete of one's own message.
        chat.replyTo(mine.id);
        QVERIFY(chat.replyingTo().startsWith(u" Replying to "_s));
        QVERIFY(QCoro::waitFor(chat.sendComposedTask(u"agreed"_s)));
        QTRY_VERIFY(chat.messages()->messages().last().content.endsWith(u"\n\nagreed"_s));
        const TicketMessage quoted = chat.messages()->messages().last();
        QVERIFY(quoted.content.startsWith(u"> "_s));
        QVERIFY(chat.replyingTo().isEmpty());
        QVERIFY(chat.receipt(quoted.id).startsWith(u"Sent "_s));
        // Clicking the rendered quote finds the message it came from.
        const QString quoteText = quoted.content.section(u'\n', 0, 0).mid(2);
        const int mineRow = int(
            std::find_if(chat.messages()->messages().cbegin(), chat.messages()->messages().cend(),
                [&](const TicketMessage &m) { return m.id == mine.id; })
            - chat.messages()->messages().cbegin());
        QCOMPARE(chat.findQuoted(quoteText), mineRow);
        QCOMPARE(chat.highlightId(), mine.id);
        QVERIFY(QCoro::waitFor(chat.edit(quoted.id, u"  agreed, see below  "_s)));
        QCOMPARE(chat.messages()->messages().last().content, u"agreed, see below"_s);
        QVERIFY(chat.messages()->messages().last().isEdited);
        answer = false;
        QVERIFY(!QCoro::waitFor(chat.askAndRemove(quoted.id)));
        QVERIFY(chat.messages()->contains(quoted.id));
        answer = true;
        QVERIFY(QCoro::waitFor(chat.askAndRemove(quoted.id)));
        QVERIFY(!chat.messages()->contains(quoted.id));
        QCOMPARE(asked.last(), u"Are you sure? | Delete this message?"_s);

        // Notes are text only; a reply too long for one frame is offered as a file.
        chat.setMode(u"note"_s);
        chat.attachFile(UploadFile::fromBytes("hello", u"hello.txt"_s, u"text/plain"_s));
        QVERIFY(!QCoro::waitFor(chat.sendComposedTask(QString())));
        QVERIFY(chat.errorText().startsWith(u"Notes are text only."_s));
        QVERIFY(!QCoro::waitFor(chat.sendComposedTask(QString(16385, u'n'))));
        QVERIFY(
            chat.errorText().startsWith(u"Notes are text only."_s)); // the attachment still decides
        chat.dropAttachment();
        QVERIFY(!QCoro::waitFor(chat.sendComposedTask(QString(16385, u'n'))));
        QCOMPARE(chat.errorText(),
            u"This note is too long. Shorten it, or split it into more than one note."_s);
        chat.setMode(u"reply"_s);
        QVERIFY(QCoro::waitFor(chat.sendComposedTask(QString(16385, u'r'))));
        QVERIFY(asked.last().startsWith(u"Message is too long | This message is too large"_s));
        QTRY_COMPARE(chat.messages()->messages().last().content, u"Message sent as a text file"_s);
        QCOMPARE(chat.messages()->messages().last().attachments.size(), 1);

        // An attachment goes through the upload and shows once the history reloads.
        chat.attachFile(UploadFile::fromBytes("col1,col2\n1,2\n", u"report.csv"_s, u"text/csv"_s));
        QVERIFY(QCoro::waitFor(chat.sendComposedTask(QString())));
        QTRY_COMPARE(chat.messages()->messages().last().content, u"File Attachment"_s);
        QVERIFY(chat.attachmentName().isEmpty());

        // What was typed while the channel was down never went out later either.
        for (const TicketMessage &m : chat.messages()->messages())
            QVERIFY(m.content != u"late"_s);
    }
};

QTEST_GUILESS_MAIN(TestE2eConversation)
#include "tst_e2e_conversation.moc"
