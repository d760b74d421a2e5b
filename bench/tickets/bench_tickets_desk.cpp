// SPDX-License-Identifier: GPL-3.0-or-later
// The working desk under load, through the real QML: the inbox's card list
// with 10,000 rows (filled and first laid out, then a filter switch that
// replaces them), and a ticket with a 5,000-message conversation opened
// beside it (history answered by an in-process fake service, model filled,
// first frame). Prints the median and the worst of the runs in milliseconds.
#include "core/Clock.h"
#include "shell/layout/ConfirmDialogService.h"
#include "support/ServiceHarness.h"
#include "tickets/conversation/ChatViewModel.h"
#include "tickets/conversation/ConversationRules.h"
#include "tickets/inbox/InboxRowModel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

// Measures two screens in one offscreen window: a card list fed by a row model, and a chat page
// created beside it for each sample. Each run empties the list, times the fill and a full
// replacement, then opens two tickets whose histories come from a fake service, one by pages and
// one whole. A single timer is restarted for each step, and a grabbed frame closes it so that
// rendering is included. The figures are collected over all runs and printed at the end; goals are
// shown beside them but do not affect the exit code.
Q_IMPORT_QML_PLUGIN(Ombrel_TicketsPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_AssetsPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Rows = 10'000;
constexpr int Messages = 5'000;
// An odd number, so that the median is a real middle sample: index 3 of the seven sorted ones.
constexpr int Runs = 7;

// Two calls with different status texts give the same ids and otherwise equal rows, so a switch
// between them replaces all the content at an unchanged row count.
QList<TicketRowView> inboxRows(int count, const QString &status)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        items.append(QJsonObject { { u"id"_s, u"t-"_s + n }, { u"ticket_number"_s, u"T-"_s + n },
            { u"title"_s, u"Printer on floor "_s + n + u" does not print"_s }, { u"priority"_s, i % 4 },
            { u"status_name"_s, status }, { u"unread_count"_s, i % 3 },
            { u"assigned_agent_name"_s, i % 2 ? u"Priya Patel"_s : QString() },
            { u"customer_name"_s, u"Initech"_s }, { u"code"_s, u"INI"_s },
            { u"contact_name"_s, u"Jo Doe"_s }, { u"last_message_preview"_s, u"Thanks, that helped"_s },
            { u"last_message_at"_s, u"2026-12-30T09:15:00Z"_s }, { u"sla_policy_name"_s, u"Gold"_s },
            { u"sla_resolution_status"_s, u"running"_s }, { u"sla_resolution_elapsed_minutes"_s, 30 },
            { u"sla_resolution_target_minutes"_s, 480 },
            { u"custom_field_values"_s,
                QJsonArray { QJsonObject { { u"field_definition_id"_s, u"f1"_s },
                    { u"field_label"_s, u"Region"_s }, { u"value"_s, u"EU"_s },
                    { u"display_color"_s, u"#3366ff"_s } } } } });
    }
    return TicketRowView::listFromJson(items);
}

// A page of a conversation of \a total messages, newest first as the service
// sends them; \a limit 0 answers the whole history at once.
QJsonObject conversation(int total, int page, int limit)
{
    QJsonArray items;
    // Messages are numbered from 0, the oldest. With 5,000 in total and 50 a page, page 2 runs
    // from 4,949 down to 4,900. Past the last page newest is negative, the loop does not run and
    // the page is empty.
    const int newest = total - 1 - (limit > 0 ? (page - 1) * limit : 0);
    const int oldest = limit > 0 ? qMax(0, newest - limit + 1) : 0;
    for (int i = newest; i >= oldest; --i) {
        const QString n = QString::number(i);
        // The contents vary so that different paths are drawn: each fifth message is a quote with
        // a reply, the others hold bold text, each seventh has view_type 1, and the senders
        // alternate. Times lie ten minutes apart, so the history spans many days.
        items.append(QJsonObject { { u"id"_s, u"m-"_s + n },
            { u"content"_s, i % 5 ? u"Still failing after the restart, see **line "_s + n + u"**"_s
                                  : u"> quoted\nThe reply to message "_s + n },
            { u"type"_s, 1 }, { u"view_type"_s, i % 7 == 0 ? 1 : 0 },
            { u"sender_id"_s, i % 2 ? u"u-agent"_s : u"u-customer"_s },
            { u"sender_name"_s, i % 2 ? u"Priya Patel"_s : u"Jo Doe"_s },
            { u"created_at"_s, QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(i * 600).toString(Qt::ISODate) } });
    }
    // The total is that of the whole conversation, not of this page.
    return { { u"items"_s, items }, { u"pagination"_s, QJsonObject { { u"total"_s, total } } } };
}

struct Figures {
    QList<double> ms;
    void add(qint64 ns) { ms.append(double(ns) / 1e6); }
    void print(const char *what, const char *goal) const
    {
        // Sorts a copy, leaving the samples in run order. At least one sample must have been
        // added, or the lookups below would go out of range.
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-52s median %8.2f ms   worst %8.2f ms   (%s)\n", what, sorted.at(sorted.size() / 2),
            sorted.last(), goal);
    }
};

// Polish, sync and render one frame now.
void frame(QQuickWindow &window)
{
    // Grabbing the window returns after the frame is rendered, so a timer read afterwards includes
    // it. An empty image is reported, but the run goes on.
    const QImage shot = window.grabWindow();
    if (shot.isNull()) std::fprintf(stderr, "no frame rendered\n");
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object, which picks its platform plugin when constructed.
    // A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    ServiceHarness rig;
    if (!rig.isReady()) {
        std::fprintf(stderr, "the fake services did not start\n");
        return 1;
    }
    rig.addOrganisation(u"acme"_s, u"org-1"_s);
    rig.signIn();
    // t-0 answers pages as asked; t-1 sends its whole history in one answer.
    rig.org.setHandler("GET", u"/api/chat/t-0/messages"_s, [](const FakeService::Received &r) {
        // A missing or unreadable parameter converts to 0 and is raised to 1, so this handler
        // never reaches the limit 0 case that sends everything.
        return FakeService::Answer::ok(conversation(Messages, qMax(1, r.query.queryItemValue(u"page"_s).toInt()),
            qMax(1, r.query.queryItemValue(u"limit"_s).toInt())));
    });
    // Built once here, so making 5,000 messages is not part of the timing. The pages of t-0, in
    // contrast, are built while the request is being answered.
    rig.org.setDefault("GET", u"/api/chat/t-1/messages"_s, FakeService::Answer::ok(conversation(Messages, 1, 0)));

    QQmlEngine engine;
    // The program's modules are compiled in: they are found in the resources.
    engine.setImportPathList({ u"qrc:/"_s, u"qrc:/qt-project.org/imports"_s,
        QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });
    QQmlComponent desk(&engine);
    // The two aliases are how the C++ side reaches in: rows swaps the list's model, side is the
    // parent for the chat page.
    desk.setData(R"(
        import QtQuick
        import Ombrel.Tickets
        Window {
            width: 1600; height: 1000; visible: true
            property alias rows: cards.model
            property alias side: side
            ListView {
                id: cards
                width: 560; height: parent.height
                spacing: 8
                delegate: InboxCard { width: ListView.view.width }
            }
            Item { id: side; x: 560; width: parent.width - 560; height: parent.height }
        }
    )", QUrl::fromLocalFile(u"/bench/Desk.qml"_s));
    std::unique_ptr<QObject> root(desk.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        std::fprintf(stderr, "desk: %s\n", qPrintable(desk.errorString()));
        return 1;
    }
    QQmlComponent chatPage(&engine);
    // Both required properties have to be given at creation, hence createWithInitialProperties()
    // below.
    chatPage.setData(R"(
        import QtQuick
        import Ombrel.Tickets
        Item {
            id: host
            required property QtObject chat
            required property string ticket
            anchors.fill: parent
            ChatPage { anchors.fill: parent; viewModel: host.chat; nickname: "acme"; ticketId: host.ticket }
        }
    )", QUrl::fromLocalFile(u"/bench/Chat.qml"_s));

    // Both row lists are converted before the runs, so the inbox figures cover the model and the
    // view but not the JSON.
    const QList<TicketRowView> openRows = inboxRows(Rows, u"Open"_s);
    const QList<TicketRowView> waiting = inboxRows(Rows, u"Waiting on customer"_s);
    Figures fill, filterSwitch;
    Figures open[4], whole[4]; // page made, answered and filled, first frame, in all
    for (int run = 0; run < Runs; ++run) {
        InboxRowModel model(Clock::system());
        // Detaches the previous model and renders once, so that each fill starts from an empty
        // list and clearing the old cards is not timed.
        window->setProperty("rows", QVariant::fromValue<QObject *>(nullptr));
        frame(*window);

        QElapsedTimer t;
        t.start();
        // Filled before it is attached: the view sees the complete model at once.
        model.reset(openRows);
        window->setProperty("rows", QVariant::fromValue<QObject *>(&model));
        frame(*window);
        fill.add(t.nsecsElapsed());

        t.restart();
        // This time the model is attached, so the view has to react to the reset and rebuild its
        // visible cards.
        model.reset(waiting);
        frame(*window);
        filterSwitch.add(t.nsecsElapsed());

        // The ticket beside the list: history answered, model filled, first frame.
        for (int which = 0; which < 2; ++which) {
            // Declared before the view model that is given it, so it is destroyed after it.
            ConfirmDialogService confirm;
            ChatViewModel chat(*rig.api, *rig.state, confirm, RandomSource::system());
            auto *side = window->property("side").value<QQuickItem *>();
            const int expected = which == 0 ? ConversationRules::HistoryPageSize : Messages;
            qint64 filledAt = 0;
            // Connected before the page is made, so that no reset is missed. If the model resets
            // more than once, the last time before the reading counts.
            QObject::connect(chat.messages(), &QAbstractItemModel::modelReset, &chat,
                [&] { filledAt = t.nsecsElapsed(); });
            t.restart();
            QObject *made = chatPage.createWithInitialProperties({ { u"chat"_s, QVariant::fromValue<QObject *>(&chat) },
                { u"ticket"_s, which == 0 ? u"t-0"_s : u"t-1"_s } });
            auto *page = qobject_cast<QQuickItem *>(made);
            if (!page) {
                std::fprintf(stderr, "%s\n", qPrintable(chatPage.errorString()));
                return 1;
            }
            // The page anchors to its parent, so it has neither size nor place in the window until
            // this line.
            page->setParentItem(side);
            const qint64 created = t.nsecsElapsed();
            QElapsedTimer wait;
            wait.start();
            // Short slices of the event loop, so that the end of the filling is noticed soon;
            // after 10 s the run is given up.
            while (chat.messages()->rowCount() < expected && wait.elapsed() < 10'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (chat.messages()->rowCount() < expected) {
                std::fprintf(stderr, "the conversation never filled (%d messages)\n", chat.messages()->rowCount());
                return 2;
            }
            // The page scrolls to the newest message on the next turn of the loop.
            QCoreApplication::processEvents();
            frame(*window);
            const qint64 shown = t.nsecsElapsed();
            Figures *f = which == 0 ? open : whole;
            // The three parts add up to the fourth: made at 20 ms, filled at 50 and shown at 90
            // gives 20, 30, 40 and 90.
            f[0].add(created);
            f[1].add(filledAt - created);
            f[2].add(shown - filledAt);
            f[3].add(shown);
            // The page is bound to chat, so it has to go before chat leaves scope; this also
            // clears the side for the next ticket.
            delete page;
        }
    }
    std::printf("%d rows, %d messages, %d runs, %s\n", Rows, Messages, Runs,
        qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? u"default scene graph"_s
                                                               : QQuickWindow::sceneGraphBackend()));
    fill.print("inbox: 10,000 rows filled, first frame", "goal < 100 ms");
    filterSwitch.print("inbox: filter switch on 10,000 rows", "goal < 100 ms");
    const char *parts[] = { "page made", "answered, filled", "first frame", "in all" };
    for (int i = 0; i < 4; ++i)
        open[i].print(qPrintable(u"ticket (newest page of 5,000): "_s + QLatin1StringView(parts[i])),
            i == 3 ? "goal < 100 ms" : i == 1 ? "fake service on loopback" : "");
    for (int i = 0; i < 4; ++i)
        whole[i].print(qPrintable(u"ticket (all 5,000 in one answer): "_s + QLatin1StringView(parts[i])),
            i == 3 ? "a service ignoring the limit" : "");
    return 0;
}
