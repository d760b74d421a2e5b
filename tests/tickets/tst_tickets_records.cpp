// SPDX-License-Identifier: GPL-3.0-or-later
#include "tickets/records/TicketRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// QJsonDocument::fromJson returns a null document for malformed text, and object() of that is an
// empty object. A typo in a literal therefore shows up as a record full of defaults, not as a
// parse error.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Reads one value by its JSON-style name and returns it as text, so one QString column can check
// strings and integers alike. Row views are passed in as well, and are read through their Ticket
// part.
QString fieldOf(const Ticket &t, const QString &name)
{
    if (name == "ticket_status_name"_L1) return t.ticketStatusName;
    if (name == "ticket_status_id"_L1) return t.ticketStatusId;
    if (name == "assigned_agent_id"_L1) return t.assignedAgentId;
    if (name == "assigned_agent_name"_L1) return t.assignedAgentName;
    if (name == "contact_name"_L1) return t.contactName;
    if (name == "customer_name"_L1) return t.customerName;
    // The label and the title come from methods that build a display text, so these names check
    // the derived value and not the stored field.
    if (name == "customer_label"_L1) return t.customerLabel();
    if (name == "created_by_name"_L1) return t.createdByName;
    if (name == "activity_at"_L1) return t.activityAt;
    if (name == "last_message_at"_L1) return t.lastMessageAt;
    if (name == "unread_count"_L1) return QString::number(t.unreadCount);
    if (name == "title"_L1) return t.displayTitle();
    if (name == "priority"_L1) return QString::number(t.priority);
    if (name == "ticket_number"_L1) return t.ticketNumber;
    if (name == "id"_L1) return t.id;
    // No table expects "?", so a misspelt field name fails its row. An empty string here would
    // match the rows that expect an absent value.
    return u"?"_s;
}

} // namespace

// Tests the ticket records by feeding them small JSON literals. Qt Test pairs a slot with the slot
// of the same name plus _data: the _data slot fills a table first, then the test slot runs once
// per row and fetches the columns by name. The slots share no state, so each can run alone or in
// another order. A failed QCOMPARE or QVERIFY returns from the slot at once, which is why sizes
// are checked before elements are indexed.
class TestTicketRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The record's alternatives and the inbox row normalisation, side by side:
    // they differ in which status name wins and in the creator's fallback.
    void ticketAlternatives_data()
    {
        // One JSON input carries three expectations: the plain Ticket, the row view in its default
        // layout and the row view in the Workspace layout. Values must be streamed in column order
        // and with the column's type, hence the explicit QByteArray around the literals.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("inboxRow");
        QTest::addColumn<QString>("workspaceRow");

        QTest::newRow("status: only status_name")
            << QByteArray(R"({"status_name":"Pending"})") << u"ticket_status_name"_s << u"Pending"_s
            << u"Pending"_s << u"Pending"_s;
        // With both names present the plain ticket takes ticket_status_name and gives A, while
        // both row layouts take status_name and give B.
        QTest::newRow("status: both flat names")
            << QByteArray(R"({"ticket_status_name":"A","status_name":"B"})")
            << u"ticket_status_name"_s << u"A"_s << u"B"_s << u"B"_s;
        QTest::newRow("status: nested object")
            << QByteArray(R"({"ticket_status":{"id":"s1","name":"Open"}})")
            << u"ticket_status_name"_s << u"Open"_s << u"Open"_s << u"Open"_s;
        QTest::newRow("status id: nested object")
            << QByteArray(R"({"ticket_status":{"id":"s1","name":"Open"}})") << u"ticket_status_id"_s
            << u"s1"_s << u"s1"_s << u"s1"_s;
        QTest::newRow("status id: flat wins")
            << QByteArray(R"({"ticket_status_id":"s2","ticket_status":{"id":"s1"}})")
            << u"ticket_status_id"_s << u"s2"_s << u"s2"_s << u"s2"_s;
        // A JSON null must read as an empty id, not as text such as "null" or "0". QCOMPARE treats
        // a null and an empty QString as equal, so either passes.
        QTest::newRow("agent id: null is unassigned")
            << QByteArray(R"({"assigned_agent_id":null})") << u"assigned_agent_id"_s << QString()
            << QString() << QString();
        // Ids are kept as text even when the JSON holds a number, so 42 becomes "42". With no flat
        // assigned_agent_id, the nested object supplies it.
        QTest::newRow("agent id: nested, numeric")
            << QByteArray(R"({"assigned_agent":{"id":42,"name":"Mei"}})") << u"assigned_agent_id"_s
            << u"42"_s << u"42"_s << u"42"_s;
        QTest::newRow("agent name: nested")
            << QByteArray(R"({"assigned_agent":{"id":42,"name":"Mei"}})")
            << u"assigned_agent_name"_s << u"Mei"_s << u"Mei"_s << u"Mei"_s;
        QTest::newRow("contact: flat wins")
            << QByteArray(R"({"contact_name":"Flat","contact":{"display_name":"D","name":"N"}})")
            << u"contact_name"_s << u"Flat"_s << u"Flat"_s << u"Flat"_s;
        QTest::newRow("contact: display_name before name")
            << QByteArray(R"({"contact":{"display_name":"D","name":"N"}})") << u"contact_name"_s
            << u"D"_s << u"D"_s << u"D"_s;
        QTest::newRow("customer: nested name")
            << QByteArray(R"({"customer":{"name":"Initech"}})") << u"customer_name"_s
            << u"Initech"_s << u"Initech"_s << u"Initech"_s;
        QTest::newRow("customer label: nested code")
            << QByteArray(R"({"customer":{"name":"Initech","code":"INI"}})") << u"customer_label"_s
            << u"INI · Initech"_s << u"INI · Initech"_s << u"INI · Initech"_s;
        QTest::newRow("creator: created_by_name")
            << QByteArray(R"({"created_by_name":"Dana","created_by":"x"})") << u"created_by_name"_s
            << u"Dana"_s << u"Dana"_s << u"Dana"_s;
        // The workspace layout passes over created_by and takes the username from created_by_user,
        // so it gives sam1 where the other two give Sam.
        QTest::newRow("creator: created_by")
            << QByteArray(R"({"created_by":"Sam","created_by_user":{"username":"sam1"}})")
            << u"created_by_name"_s << u"Sam"_s << u"Sam"_s << u"sam1"_s;
        // The default row layout does not look into created_by_user and ends at Unknown. The plain
        // ticket and the workspace layout both reach sam1.
        QTest::newRow("creator: only created_by_user")
            << QByteArray(R"({"created_by_user":{"username":"sam1"}})") << u"created_by_name"_s
            << u"sam1"_s << u"Unknown"_s << u"sam1"_s;
        // Without any creator the plain ticket stays empty, so callers can tell that the name is
        // missing. The row views fill in the display text Unknown themselves.
        QTest::newRow("creator: none") << QByteArray("{}") << u"created_by_name"_s << QString()
                                       << u"Unknown"_s << u"Unknown"_s;
        // The plain ticket reports activity_at as sent, here A. The row views compute it from
        // several timestamps, and last_message_at comes first, here L.
        QTest::newRow("activity: last message first")
            << QByteArray(R"({"last_message_at":"L","updated_at":"U","activity_at":"A",)"
                          R"("created_at":"C"})")
            << u"activity_at"_s << u"A"_s << u"L"_s << u"L"_s;
        // A null last_message_at counts as missing, so the row views move on to updated_at and
        // give U. The plain ticket has no activity_at to read and borrows none of the others.
        QTest::newRow("activity: null last message, updated_at")
            << QByteArray(R"({"last_message_at":null,"updated_at":"U","created_at":"C"})")
            << u"activity_at"_s << QString() << u"U"_s << u"U"_s;
        QTest::newRow("activity: activity_at before created_at")
            << QByteArray(R"({"activity_at":"A","created_at":"C"})") << u"activity_at"_s << u"A"_s
            << u"A"_s << u"A"_s;
        // created_at is the last resort of the row views, so a ticket without messages or updates
        // still has an activity time.
        QTest::newRow("activity: only created_at")
            << QByteArray(R"({"created_at":"C"})") << u"activity_at"_s << QString() << u"C"_s
            << u"C"_s;
        QTest::newRow("unread: absent")
            << QByteArray("{}") << u"unread_count"_s << u"0"_s << u"0"_s << u"0"_s;
        QTest::newRow("unread: as text") << QByteArray(R"({"unread_count":"4"})")
                                         << u"unread_count"_s << u"4"_s << u"4"_s << u"4"_s;
        // A title of nothing but spaces counts as blank, so displayTitle gives the placeholder
        // instead of an invisible title.
        QTest::newRow("title: blank") << QByteArray(R"({"title":"  "})") << u"title"_s
                                      << u"Untitled"_s << u"Untitled"_s << u"Untitled"_s;
        // Absent priority is -1 and not 0, because 0 is a real priority (Low). Compare the unread
        // count, where absent and 0 mean the same.
        QTest::newRow("priority: absent")
            << QByteArray("{}") << u"priority"_s << u"-1"_s << u"-1"_s << u"-1"_s;
    }
    void ticketAlternatives()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QString, ticket);
        QFETCH(QString, inboxRow);
        QFETCH(QString, workspaceRow);
        // The same parsed object goes through all three readers, so a difference between the
        // results comes from the reader and not from the input.
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        QCOMPARE(fieldOf(Ticket::fromJson(o), field), ticket);
        QCOMPARE(fieldOf(TicketRowView::fromJson(o), field), inboxRow);
        QCOMPARE(fieldOf(TicketRowView::fromJson(o, TicketRowView::Layout::Workspace), field),
            workspaceRow);
    }

    void listSkipsNonObjectsAndKeepsOrder()
    {
        // Four entries go in: an object, a string, a null and an object. The two that are not
        // objects are dropped without leaving empty rows, so the second object moves up to index
        // 1, and its numeric id 2 reads as "2".
        const QJsonArray items { QJsonObject { { u"id"_s, u"t1"_s } }, u"junk"_s, QJsonValue(),
            QJsonObject { { u"id"_s, 2 } } };
        const QList<TicketRowView> rows = TicketRowView::listFromJson(items);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].id, u"t1"_s);
        QCOMPARE(rows[1].id, u"2"_s);
    }

    void customFieldChips()
    {
        const Ticket t = Ticket::fromJson(
            parse("{\"custom_field_values\":[{\"field_definition_id\":\"f1\",\"field_label\":"
                  "\"Region\",\"value\":\"eu\",\"display_value\":\"Europe\",\"display_color\":\"#"
                  "123456\"},{\"field_definition_id\":\"f2\",\"field_label\":\"Seats\",\"value\":"
                  "12},{\"field_definition_id\":\"f3\",\"field_label\":\"Empty\",\"value\":null,"
                  "\"display_value\":\"\"},\"not an entry\"]}"));
        // Parsing and display filter separately. Of the four entries, parsing drops the one that
        // is a string and keeps three. fieldChips then drops f3, whose value is null and whose
        // display_value is empty, which leaves two.
        QCOMPARE(t.customFieldValues.size(), 3);
        const QList<TicketFieldValue> chips = t.fieldChips();
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips[0].displayValue, u"Europe"_s);
        QCOMPARE(chips[0].displayColor, u"#123456"_s);
        // f2 has no display_value, so the chip falls back to the raw value, and the number 12
        // becomes "12". Its missing colour stays empty.
        QCOMPARE(chips[1].displayValue, u"12"_s);
        QCOMPARE(chips[1].displayColor, QString());
    }

    void slaClock_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("left"); // -1: not computed
        // Here too -1 stands for an empty optional. That keeps "not computed" apart from a real
        // 0.0, which the running and breached rows expect for the side that does not apply.
        QTest::addColumn<double>("over");
        using S = SlaClockState::State;
        // Minutes left are target minus elapsed, 60 - 40 = 20, and minutes over are then 0, not
        // -20.
        QTest::newRow("running, 20 left")
            << QByteArray(R"({"sla_response_status":"running","sla_response_elapsed_minutes":40,)"
                          R"("sla_response_target_minutes":60})")
            << int(S::Running) << 20.0 << 0.0;
        // Past the target the two swap: 90 - 60 = 30 minutes over, and minutes left stop at 0.
        QTest::newRow("breached, 30 over")
            << QByteArray(R"({"sla_response_status":"breached","sla_response_elapsed_minutes":90,)"
                          R"("sla_response_target_minutes":60})")
            << int(S::Breached) << 0.0 << 30.0;
        // A target of 0 gives no basis for a calculation, so both minute values are empty. The
        // state is still read on its own and stays Met.
        QTest::newRow("target 0") << QByteArray(R"({"sla_response_status":"met",)"
                                                R"("sla_response_elapsed_minutes":5,)"
                                                R"("sla_response_target_minutes":0})")
                                  << int(S::Met) << -1.0 << -1.0;
        // Unlike unread_count, the elapsed minutes are not accepted as text. "5" leaves the clock
        // running but without minutes.
        QTest::newRow("elapsed as text")
            << QByteArray(R"({"sla_response_status":"running","sla_response_elapsed_minutes":"5",)"
                          R"("sla_response_target_minutes":60})")
            << int(S::Running) << -1.0 << -1.0;
        QTest::newRow("na") << QByteArray(R"({"sla_response_status":"na"})") << int(S::None) << -1.0
                            << -1.0;
        // A status word that is not recognised gives the same state as "na", so a new word from
        // the server shows no clock instead of a wrong one.
        QTest::newRow("unknown state")
            << QByteArray(R"({"sla_response_status":"paused"})") << int(S::None) << -1.0 << -1.0;
    }
    void slaClock()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, state);
        QFETCH(double, left);
        QFETCH(double, over);
        const SlaClockState clock
            = Ticket::fromJson(QJsonDocument::fromJson(json).object()).slaResponse;
        QCOMPARE(int(clock.state), state);
        QCOMPARE(clock.minutesLeft().value_or(-1), left);
        QCOMPARE(clock.minutesOver().value_or(-1), over);
    }

    void slaResolutionReachedHidesChip()
    {
        // The key being present is not enough to hide the chip: null means the resolution has not
        // been reached, and only the timestamp in the second check turns showsSla off.
        QVERIFY(Ticket::fromJson(parse(R"({"sla_resolution_reached_at":null})")).showsSla());
        QVERIFY(!Ticket::fromJson(parse(R"({"sla_resolution_reached_at":"2024-01-01T00:00:00Z"})"))
                     .showsSla());
    }

    void formatSlaDuration_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("90") << 90.0 << u"1.5h"_s;
        QTest::newRow("120") << 120.0 << u"2h"_s;
        // Hours start above 60 minutes, so exactly 60 is still shown as "60m".
        QTest::newRow("60") << 60.0 << u"60m"_s;
        QTest::newRow("45") << 45.0 << u"45m"_s;
        QTest::newRow("0") << 0.0 << u"0m"_s;
        // The decimal is dropped only for exact hours, and that is decided before rounding: 61 /
        // 60 is about 1.017 and gives "1.0h", while 120 / 60 gives "2h".
        QTest::newRow("61") << 61.0 << u"1.0h"_s;
        QTest::newRow("100") << 100.0 << u"1.7h"_s;
        QTest::newRow("1440") << 1440.0 << u"24h"_s;
        QTest::newRow("12.5") << 12.5 << u"12.5m"_s;
        // NaN and infinity give an empty text, so a caller has to expect a duration with nothing
        // to show.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QString();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QString();
    }
    void formatSlaDuration()
    {
        QFETCH(double, minutes);
        QFETCH(QString, text);
        // The leading :: is required. Inside this slot the plain name finds the slot itself, which
        // takes no argument, and hides the free function under test.
        QCOMPARE(::formatSlaDuration(minutes), text);
    }

    void priorityLabels_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("card");
        QTest::newRow("0") << 0 << u"Low"_s << u"Low"_s;
        QTest::newRow("1") << 1 << u"Medium"_s << u"Medium"_s;
        QTest::newRow("2") << 2 << u"High"_s << u"High"_s;
        QTest::newRow("3") << 3 << u"Urgent"_s << u"Urgent"_s;
        // Outside 0 to 3 the two labels part: the detail label says Unknown, the card label falls
        // back to Low. The same holds for -1, the value an absent priority has.
        QTest::newRow("7") << 7 << u"Unknown"_s << u"Low"_s;
        QTest::newRow("absent") << -1 << u"Unknown"_s << u"Low"_s;
    }
    void priorityLabels()
    {
        QFETCH(int, priority);
        QFETCH(QString, detail);
        QFETCH(QString, card);
        QCOMPARE(TicketPriority::label(priority), detail);
        QCOMPARE(TicketPriority::cardLabel(priority), card);
    }

    // Numbers that do not fit the field read as absent (the field's default),
    // never as whatever an out-of-range conversion makes of them.
    void outOfRangeNumbersReadAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // 4.4e19 is above the signed 64-bit limit of about 9.22e18, so no integer type used for
        // JSON numbers can hold it and the text stays empty.
        QTest::newRow("number beyond 64 bits")
            << QByteArray(R"({"ticket_number": 44000000000000000000})") << u"ticket_number"_s
            << QString();
        QTest::newRow("negative number beyond 64 bits")
            << QByteArray(R"({"ticket_number": -4.4e19})") << u"ticket_number"_s << QString();
        // 4800000000 is above the int limit of 2147483647, but the ticket number is text and keeps
        // every digit. The same value is too large for priority, which is an int.
        QTest::newRow("number beyond 32 bits is fine as text")
            << QByteArray(R"({"ticket_number": 4800000000})") << u"ticket_number"_s
            << u"4800000000"_s;
        // This is 2^53 + 1, the first integer a double cannot hold; passing through one would give
        // 9007199254740992. The id must therefore be read as a 64-bit integer, or two different
        // ids could become equal.
        QTest::newRow("exact id beyond 2^53")
            << QByteArray(R"({"id": 9007199254740993})") << u"id"_s << u"9007199254740993"_s;
        QTest::newRow("priority beyond int") << QByteArray(R"({"priority": 4800000000})")
                                             << u"priority"_s << u"-1"_s;
        // Text is converted under the same range rule as a number, so writing the value in quotes
        // does not get it past the limit.
        QTest::newRow("priority text beyond int") << QByteArray(R"({"priority": "4800000000"})")
                                                  << u"priority"_s << u"-1"_s;
        // A fraction is not treated as out of range. It is cut off, so 2.7 gives 2 and not 3.
        QTest::newRow("priority with a fraction") << QByteArray(R"({"priority": 2.7})")
                                                  << u"priority"_s << u"2"_s;
        QTest::newRow("unread beyond 64 bits") << QByteArray(R"({"unread_count": 4.4e19})")
                                               << u"unread_count"_s << u"0"_s;
        // The empty items list matters: a page without a usable total counts its messages, and
        // here that count is 0 as well.
        QTest::newRow("page total beyond int")
            << QByteArray(R"({"data": {"items": [], "pagination": {"total": 4800000000}}})")
            << u"total"_s
            << u"0"_s;
        QTest::newRow("count beyond int") << QByteArray(R"({"open": -4800000000})")
                                          << u"open"_s << u"0"_s;
    }
    void outOfRangeNumbersReadAsAbsent()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        // Several rows expect plain defaults, which an empty object would also give. Checking the
        // document first keeps a malformed literal from passing as an absent value.
        QVERIFY(doc.isObject());
        QString actual;
        // total and open belong to the message page and the counters, not to a ticket, so they
        // take their own readers. Other names go through fieldOf.
        if (field == u"total"_s)
            actual = QString::number(MessagePage::fromBody(doc.object()).total);
        else if (field == u"open"_s)
            actual = QString::number(TicketCounts::fromData(doc.object()).value(field));
        else
            actual = fieldOf(Ticket::fromJson(doc.object()), field);
        QCOMPARE(actual, expected);
    }

    void counts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("counter");
        // Each entry holds the name a counter is looked up by, then the JSON keys that must fill
        // it. A new counter also has to go into the name list in counts(), which would otherwise
        // not notice it being filled by mistake.
        const std::pair<QString, QStringList> spellings[] = {
            { u"my_tickets"_s, { u"my_tickets"_s, u"MyTickets"_s, u"myTickets"_s } },
            { u"new"_s, { u"new"_s, u"New"_s } },
            { u"open"_s, { u"open"_s, u"Open"_s } },
            { u"all_active"_s, { u"all_active"_s, u"AllActive"_s } },
            { u"all_tickets"_s, { u"all_tickets"_s, u"AllTickets"_s } },
            { u"unread"_s, { u"unread"_s, u"Unread"_s } },
            { u"recently"_s, { u"recently"_s, u"Recently"_s } },
            { u"pending"_s, { u"pending"_s, u"Pending"_s } },
            { u"high"_s, { u"high"_s, u"High"_s } },
            { u"urgent"_s, { u"urgent"_s, u"Urgent"_s } },
            { u"resolved"_s, { u"resolved"_s, u"Resolved"_s } },
            { u"closed"_s, { u"closed"_s, u"Closed"_s } },
            { u"waiting_customer"_s,
                { u"waiting_customer"_s, u"WaitingCustomer"_s, u"waitingCustomer"_s } },
            { u"participant_tickets"_s,
                { u"participant_tickets"_s, u"ParticipantTickets"_s, u"participantTickets"_s } },
        };
        // Each spelling becomes a row of its own, named after the JSON key, so a failure shows
        // which spelling was not read.
        for (const auto &[counter, keys] : spellings) {
            for (const QString &key : keys)
                QTest::addRow("%s", qPrintable(key)) << key << counter;
        }
    }
    void counts()
    {
        QFETCH(QString, key);
        QFETCH(QString, counter);
        // Flat in data, and nested one level down in data.data.
        const QJsonObject flat { { key, 7 } };
        QCOMPARE(TicketCounts::fromData(flat).value(counter), 7);
        // The outer key is set to 1 on purpose: getting 9 proves that the nested object is
        // preferred over the flat keys beside it.
        const QJsonObject nestedData { { u"data"_s, QJsonObject { { key, 9 } } }, { key, 1 } };
        QCOMPARE(TicketCounts::fromData(nestedData).value(counter), 9);
        // Only the filter's own spellings count.
        const TicketCounts c = TicketCounts::fromData(flat);
        // The input has a single key, so exactly one counter may be non-zero. If, say, the key for
        // unread also filled another counter, the sum would be 2.
        int nonZero = 0;
        for (const char *name : { "my_tickets", "new", "open", "all_active", "all_tickets",
                 "unread", "recently", "pending", "high", "urgent", "resolved", "closed",
                 "waiting_customer", "participant_tickets" })
            nonZero += c.value(QString::fromLatin1(name)) != 0;
        QCOMPARE(nonZero, 1);
    }

    void countsFirstSpellingWins()
    {
        const TicketCounts c = TicketCounts::fromData(parse(
            R"({"my_tickets":null,"MyTickets":3,"myTickets":8,"New":"5","open":0,"Open":4})"));
        // A null is skipped, so my_tickets gives way to MyTickets with 3, and myTickets with 8
        // comes too late.
        QCOMPARE(c.myTickets, 3);
        // Counts sent as text are converted, so "5" gives 5.
        QCOMPARE(c.newTickets, 5);
        // 0 is a present value, unlike null. It ends the search, and the 4 under Open is ignored.
        QCOMPARE(c.open, 0);
        // Data that is not an object gives zero counts instead of an error.
        QCOMPARE(TicketCounts::fromData(QJsonValue(u"nonsense"_s)).allTickets, 0);
    }

    void messageAndAttachments()
    {
        const TicketMessage m = TicketMessage::fromJson(
            parse("{\"id\":\"m1\",\"content\":\"hi\",\"type\":5,\"view_type\":1,\"sender_name\":"
                  "\"\",\"is_edited\":true,\"attachments\":[{\"file_url\":\"https://cdn.example/"
                  "a.png\",\"file_type\":3},{\"file_url\":\"uploads/"
                  "b.wav\",\"file_type\":2},{\"file_url\":\"/uploads/"
                  "c.mp4\",\"file_type\":4},{\"file_url\":\"d.pdf\",\"file_type\":\"9\"}]}"));
        QVERIFY(m.hasId());
        QVERIFY(m.isSystem());
        QVERIFY(m.isInternalNote());
        QVERIFY(m.isEdited);
        // The sender name is present but empty, and that must lead to the placeholder just as a
        // missing name would.
        QCOMPARE(m.displaySenderName(), u"Unknown User"_s);
        QCOMPARE(m.attachments.size(), 4);
        const QString server = u"https://acme.example/o/acme"_s;
        // A full URL is returned unchanged and the server address is not put in front of it.
        QCOMPARE(m.attachments[0].resolvedUrl(server), u"https://cdn.example/a.png"_s);
        // The path is appended to the whole server address, so /o/acme stays. Ordinary URL
        // resolution of "/uploads/c.mp4" would replace that path. This case has no slash on either
        // side and the next has one on both, yet each result has exactly one.
        QCOMPARE(m.attachments[1].resolvedUrl(server), server + u"/uploads/b.wav"_s);
        QCOMPARE(m.attachments[2].resolvedUrl(server + u'/'), server + u"/uploads/c.mp4"_s);
        using K = MessageAttachment::Kind;
        QCOMPARE(m.attachments[0].kind(), K::Image);
        QCOMPARE(m.attachments[1].kind(), K::Audio);
        QCOMPARE(m.attachments[2].kind(), K::Video);
        // A file_type outside the media kinds falls to File, here also given as text.
        QCOMPARE(m.attachments[3].kind(), K::File);

        // With id, type and view_type absent, a message is an ordinary one that others can see,
        // and hasId tells callers it has no id to refer to.
        const TicketMessage plain = TicketMessage::fromJson(parse(R"({"content":"x"})"));
        QVERIFY(!plain.hasId());
        QVERIFY(!plain.isSystem());
        QVERIFY(!plain.isInternalNote());
    }

    void messagePageShapes()
    {
        // The pagination sits beside the messages: inside data when data is an object with items,
        // at the top level when data is the array itself. Both shapes must give the same kind of
        // page, in the order sent.
        const MessagePage nestedPage = MessagePage::fromBody(
            parse(R"({"data":{"items":[{"id":"m2"},{"id":"m1"}],"pagination":{"total":120}}})"));
        QCOMPARE(nestedPage.messages.size(), 2);
        QCOMPARE(nestedPage.messages[0].id, u"m2"_s);
        QCOMPARE(nestedPage.total, 120);
        const MessagePage bare
            = MessagePage::fromBody(parse(R"({"data":[{"id":"m1"}],"pagination":{"total":51}})"));
        QCOMPARE(bare.messages.size(), 1);
        QCOMPARE(bare.total, 51);
        // Without pagination the total is the number of messages received, here 2, so it does not
        // drop below what is on the page.
        QCOMPARE(MessagePage::fromBody(parse(R"({"data":[{"id":"m1"},{"id":"m0"}]})")).total, 2);
        // A body without data gives an empty page, so a failed reply needs no special handling
        // before parsing.
        QCOMPARE(MessagePage::fromBody(parse(R"({"success":false})")).messages.size(), 0);
    }

    void participantsAndAgents()
    {
        const ParticipantChoice agent
            = ParticipantChoice::fromAgentJson(parse(R"({"user_id":"u1","name":"Mei"})"));
        // The two factories choose different keys. For a requester id comes before user_id, giving
        // c9, and user_name comes before name. The agent above has only a user_id, which then
        // becomes the id to add.
        const ParticipantChoice requester = ParticipantChoice::fromRequesterJson(
            parse(R"({"id":"c9","user_id":"u9","user_name":"Jo","name":"J"})"));
        QCOMPARE(agent.addId(), u"u1"_s);
        QCOMPARE(agent.name, u"Mei"_s);
        QCOMPARE(requester.addId(), u"c9"_s);
        QCOMPARE(requester.name, u"Jo"_s);

        const QList<AssignableAgent> agents = AssignableAgent::listFromData(
            parse(R"({"items":[{"id":"ag1","user_id":"u1"},{"id":"ag2","user_id":"u2"}]})"));
        QCOMPARE(agents.size(), 2);
        // A ticket may refer to an agent by the agent's id or by the user's id, so both ag1 and u1
        // must match the same entry.
        QVERIFY(agents[0].isAssignedTo(u"ag1"_s));
        QVERIFY(agents[0].isAssignedTo(u"u1"_s));
        QVERIFY(!agents[0].isAssignedTo(u"u2"_s));
        // An unassigned ticket has an empty agent id. It must not match, or the ticket would
        // appear to be assigned.
        QVERIFY(!agents[0].isAssignedTo(QString()));
        // The list is accepted as a bare array as well as under items.
        const QJsonArray bare { QJsonObject { { u"id"_s, u"ag3"_s } } };
        QCOMPARE(AssignableAgent::listFromData(bare).size(), 1);
    }

    void systemStatus_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("expected"); // -1: none
        QTest::newRow("integer") << QByteArray(R"({"system_status":2})") << 2;
        QTest::newRow("integer as text") << QByteArray(R"({"system_status":"4"})") << 4;
        // Labels are mapped to their integers without regard to case: "In Progress" gives 1, and
        // "open" in the next row gives 0.
        QTest::newRow("label") << QByteArray(R"({"system_status":"In Progress"})") << 1;
        QTest::newRow("label, lower case") << QByteArray(R"({"system_status":"open"})") << 0;
        QTest::newRow("short waiting label")
            << QByteArray(R"({"system_status":"Waiting Customer"})") << 2;
        // An integer outside the known statuses gives no status instead of an enum value without a
        // name.
        QTest::newRow("out of range") << QByteArray(R"({"system_status":9})") << -1;
        QTest::newRow("absent") << QByteArray("{}") << -1;
    }
    void systemStatus()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, expected);
        const TicketStatus s = TicketStatus::fromJson(QJsonDocument::fromJson(json).object());
        // systemStatus is optional, so it is tested before it is read; -1 stands for none because
        // 0 is the open status.
        QCOMPARE(s.systemStatus ? int(*s.systemStatus) : -1, expected);
        QCOMPARE(s.isOpenCategory(), expected == 0);
        // Forms write the integer back.
        if (expected >= 0) QCOMPARE(s.toJson().value(u"system_status").toInt(), expected);
    }

    void statusRoundTrip()
    {
        const TicketStatus s = TicketStatus::fromJson(parse(
            R"({"id":"s1","name":"Escalated","order_number":4,"system_status":1,"status_name":"In Progress","entry_status":3})"));
        QCOMPARE(s.orderNumber, 4);
        QCOMPARE(s.statusName, u"In Progress"_s);
        const QJsonObject back = s.toJson();
        QCOMPARE(back.value(u"entry_status").toInt(), 3);
        QCOMPARE(back.value(u"name").toString(), u"Escalated"_s);
        // The id is read but not written back, so the object from toJson carries just the editable
        // values.
        QVERIFY(!back.contains(u"id"));
    }

    void slaPolicyDefaults()
    {
        const SlaPolicy p = SlaPolicy::fromJson(parse(
            R"({"id":"p1","priority":3,"response_time":30,"resolution_time":240,"only_in_business_hours":true,"warn_before_minutes":0})"));
        // An explicit 0 is treated like a missing value and becomes 60, so 0 cannot be used to ask
        // for no advance warning.
        QCOMPARE(p.warnBeforeMinutes, 60);
        QVERIFY(p.onlyInBusinessHours);
        QCOMPARE(SlaPolicy::fromJson(parse("{}")).warnBeforeMinutes, 60);
        QCOMPARE(p.toJson().value(u"resolution_time").toInt(), 240);
    }

    void settingsFromBodyOrData()
    {
        // fromBody takes the settings from data when the reply is wrapped, and otherwise from the
        // body itself, as in the second case below.
        const TicketSettings fromData = TicketSettings::fromBody(parse(
            R"({"success":true,"data":{"assign_status_id":"s2","auto_participant_ids":["u1",7]}})"));
        // The key is absent here and the confirmation defaults to on. An explicit false, tested
        // below, must survive that default.
        QVERIFY(fromData.showOpenConfirmation);
        QCOMPARE(fromData.assignStatusId, u"s2"_s);
        // The number 7 joins the list as "7". The outer parentheses are needed because the macro
        // would split its arguments at the comma inside the braces.
        QCOMPARE(fromData.autoParticipantIds, (QStringList { u"u1"_s, u"7"_s }));
        const TicketSettings bare = TicketSettings::fromBody(
            parse(R"({"show_open_confirmation":false,"assign_status_id":null})"));
        QVERIFY(!bare.showOpenConfirmation);
        QVERIFY(bare.assignStatusId.isEmpty());
        // An empty id is written as an explicit JSON null. Leaving the key out would fail here,
        // since a missing key reads as undefined and isNull() is false for that.
        QVERIFY(bare.toJson().value(u"assign_status_id").isNull());
    }

    void linksProjectsAndNextNumber()
    {
        const TicketLinkDetails d = TicketLinkDetails::fromJson(parse(
            R"({"live":false,"reason":"app_disconnected","remote":{"title":"Crash","issue_type":"bug"},"link":{"id":"l1","remote_ref":"OPS-12","remote_status":"in_review"}})"));
        QVERIFY(!d.live);
        QCOMPARE(d.reason, u"app_disconnected"_s);
        // The issue type is lifted out of the nested remote object, while live and reason come
        // from the top level.
        QCOMPARE(d.issueType, u"bug"_s);
        // link is checked before it is dereferenced; the failed check would leave the slot before
        // the next line.
        QVERIFY(d.link);
        QCOMPARE(d.link->remoteRef, u"OPS-12"_s);
        QCOMPARE(ProjectHandoffResult::fromJson(
                     parse(R"({"issue_key":"OPS-13","ticket_status":"Escalated"})"))
                     .issueKey,
            u"OPS-13"_s);
        // The next number may come as an object with a code, as a bare string or as a bare number.
        // Text keeps its leading zeros, and 44 becomes "44".
        QCOMPARE(nextTicketNumber(parse(R"({"code":"T-0042"})")), u"T-0042"_s);
        QCOMPARE(nextTicketNumber(QJsonValue(u"T-0043"_s)), u"T-0043"_s);
        QCOMPARE(nextTicketNumber(QJsonValue(44)), u"44"_s);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// has to follow the class, because Q_OBJECT is used in a .cpp file and the generated code needs
// the full class definition.
QTEST_GUILESS_MAIN(TestTicketRecords)
#include "tst_tickets_records.moc"
