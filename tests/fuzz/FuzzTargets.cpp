// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzTargets.h"

#include "core/Records.h"
#include "customers/customfields/records/AttributeRecords.h"
#include "customers/customfields/records/CustomFieldRecords.h"
#include "host/DeepLinkDispatcher.h"
#include "host/HostArguments.h"
#include "service/Envelope.h"
#include "session/signin/SignInController.h"
#include "shell/live/HubEvents.h"
#include "shell/live/NotificationStore.h"
#include "team/records/TeamRecords.h"
#include "tickets/conversation/MessageMarkup.h"
#include "tickets/records/TicketRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace FuzzTargets {

namespace {

// Feeds arbitrary bytes to the readers of outside input and reports the first broken rule as text;
// an empty string means that all held. The JSON target has no rules on results and only requires
// that the readers get through. The markup, link and argument targets compare what comes out with
// what went in or with a list of what is allowed. No target keeps results between calls, so an
// input gives the same answer on its own.
constexpr int MaxDepth = 8;

// Every reader gets every object, whatever it describes, so missing keys and values of the wrong
// kind are the normal case here. The results are dropped on purpose.
void readObject(const QJsonObject &o)
{
    (void)Organisation::fromJson(o);
    (void)User::fromJson(o);
    (void)Pagination::fromJson(o);
    (void)Ticket::fromJson(o);
    (void)TicketRowView::fromJson(o);
    (void)TicketRowView::fromJson(o, TicketRowView::Layout::Workspace);
    (void)TicketMessage::fromJson(o);
    (void)TicketParticipant::fromJson(o);
    (void)AssignableAgent::fromJson(o);
    (void)TicketStatus::fromJson(o).toJson();
    (void)StatusHistoryEntry::fromJson(o);
    (void)SlaPolicy::fromJson(o);
    (void)TicketLink::fromJson(o);
    (void)TicketLinkDetails::fromJson(o);
    (void)Project::fromJson(o);
    (void)ProjectHandoffResult::fromJson(o);
    (void)TicketSettings::fromJson(o);
    (void)UploadGrant::fromJson(o);
    (void)Permission::fromJson(o);
    (void)Role::fromJson(o);
    (void)OwnPermissions::fromJson(o);
    (void)Attribute::fromJson(o);
    (void)CustomFieldDefinition::fromJson(o);
    (void)Notification::fromJson(o, 1'700'000'000'000);
    (void)HubEvents::describe(o, u"me"_s, u"/acme/tickets/7"_s);
    (void)HubEvents::withOwnFlag(o, u"me"_s);
}

// These readers take any JSON value, so strings, numbers and nulls reach them as well as objects
// and arrays.
void readValue(const QJsonValue &v)
{
    (void)jsonText(v);
    (void)MessagePage::fromBody(v);
    (void)TicketSettings::fromBody(v);
    (void)AttributePage::fromBody(v);
    (void)CustomFieldOption::fromJson(v);
    (void)SystemStatusText::parse(v);
    (void)SlaClockState::parseState(v);
    (void)Envelope::items(v);
    (void)Envelope::pagination(v);
    (void)Envelope::message(v, u"fallback"_s);
}

// The document itself is depth 0. Values at depth 8 are still read, but their children are not,
// which bounds the recursion for deeply nested input.
void walk(const QJsonValue &v, int depth)
{
    readValue(v);
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        readObject(o);
        if (depth < MaxDepth)
            for (auto it = o.begin(); it != o.end(); ++it)
                walk(it.value(), depth + 1);
    } else if (v.isArray() && depth < MaxDepth) {
        for (const QJsonValue &item : v.toArray())
            walk(item, depth + 1);
    }
}

} // namespace

QString jsonReaders(QByteArrayView data)
{
    // Malformed input gives a document that is neither object nor array, so nothing is read and
    // the result is still empty.
    const QJsonDocument doc = QJsonDocument::fromJson(data.toByteArray());
    if (doc.isObject()) walk(doc.object(), 0);
    else if (doc.isArray()) walk(doc.array(), 0);
    return {};
}

// Applies the same two rules, allowed tags and web links only, to all three ways of rendering: the
// whole text, each parsed block and a single line.
QString markup(QByteArrayView data)
{
    const QString content = QString::fromUtf8(data);
    // Spaces and a closing slash are accepted, so "< / Script" is caught as "script". Escaped text
    // such as "&lt;script" has no opening bracket and does not count. Static, so the pattern is
    // built once for many calls.
    static const QRegularExpression tag(u"<\\s*/?\\s*([A-Za-z][A-Za-z0-9]*)"_s);
    static const QStringList allowed { u"a"_s, u"b"_s, u"i"_s, u"s"_s, u"code"_s, u"pre"_s,
        u"br"_s, u"div"_s, u"blockquote"_s };
    static const QRegularExpression href(u"href\\s*=\\s*\"([^\"]*)\""_s);
    const auto check = [&](const QString &html) -> QString {
        for (auto it = tag.globalMatch(html); it.hasNext();) {
            const QString name = it.next().captured(1).toLower();
            if (!allowed.contains(name)) return u"the output holds a <%1> tag"_s.arg(name);
        }
        // Only web addresses become links.
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1).toLower();
            if (!target.startsWith(u"http://"_s) && !target.startsWith(u"https://"_s))
                return u"a link to %1"_s.arg(target.left(40));
        }
        return {};
    };
    if (QString broken = check(MessageMarkup::toHtml(content)); !broken.isEmpty()) return broken;
    for (const MessageMarkup::Block &block : MessageMarkup::parse(content)) {
        if (QString broken = check(block.html); !broken.isEmpty()) return broken;
    }
    // Only the text before the first line break is used: "a\nb" gives "a".
    return check(MessageMarkup::renderInline(content.section(u'\n', 0, 0)));
}

// Refusing a link is always acceptable. One that is accepted must come back unchanged, within the
// size limit and with our scheme.
QString deepLinks(QByteArrayView data)
{
    const QString scheme = u"io.ombrel.ombreldesk"_s;
    const QString candidate = QString::fromUtf8(data);
    const QString link = DeepLinkDispatcher::linkIn({ u"ombrel-desk"_s, candidate }, { scheme });
    (void)SignInController::isCallbackUrl(QUrl(candidate));
    if (link.isEmpty()) return {};
    if (link != candidate) return u"the link was altered"_s;
    // The limit counts UTF-8 bytes, not characters: "é" is one character but two bytes.
    if (link.toUtf8().size() > DeepLinkDispatcher::MaxLinkBytes) return u"an over-long link"_s;
    if (QUrl(link).scheme().compare(scheme, Qt::CaseInsensitive) != 0)
        return u"a link of another scheme"_s;
    // Anything before or after the link makes the command line no deep link.
    if (!DeepLinkDispatcher::linkIn({ u"ombrel-desk"_s, u"-x"_s, candidate }, { scheme }).isEmpty())
        return u"a link read from the third position"_s;
    return {};
}

// Checks that filtering keeps each argument in its place: an over-long one is emptied, not
// removed, and the others stay as they were.
QString arguments(QByteArrayView data)
{
    // Zero bytes separate the arguments, as no argument can contain one. Empty input still gives
    // one empty entry, so there is always a program path.
    const QByteArrayList argv = data.toByteArray().split('\0');
    const HostArguments out = HostArguments::filter(argv);
    if (out.qtArguments.size() != 1) return u"Qt sees more than the program path"_s;
    if (out.arguments.size() != argv.size()) return u"an argument moved"_s;
    int dropped = 0;
    // Starts at 1, as entry 0 is the program path.
    for (qsizetype i = 1; i < argv.size(); ++i) {
        if (argv.at(i).size() > HostArguments::MaxArgumentBytes) {
            if (!out.arguments.at(i).isEmpty()) return u"an over-long argument was kept"_s;
            // Counted here independently and compared with the filter's own count at the end.
            ++dropped;
        } else if (out.arguments.at(i) != QString::fromLocal8Bit(argv.at(i))) {
            return u"argument %1 changed"_s.arg(i);
        }
    }
    if (dropped != out.dropped) return u"the ignored arguments were miscounted"_s;
    return {};
}

} // namespace FuzzTargets
