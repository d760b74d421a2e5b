// SPDX-License-Identifier: GPL-3.0-or-later
#include "dev/FaultSwitches.h"

#include "DevServer.h"
#include "Envelope.h"
#include "org/SlaMonitor.h"
#include "org/Sockets.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Keeps two lists of armed rules, failures and delays, that make chosen requests fail or answer
// late. The POST routes under /__dev/ append to the lists, and decide() looks each request up in
// them and uses the rules up. Dropping sockets and scanning SLA clocks act at once and arm
// nothing. The route handlers capture this object, so it must outlive the router they are
// registered with.
FaultSwitches::FaultSwitches(Services &services)
    : m_s(services)
{ }

// Plain text comparison on the still percent-encoded path, not by segment: "/api/tick" also
// matches "/api/tickets". An empty prefix matches every path.
bool FaultSwitches::matches(const Rule &rule, const Request &request)
{
    return rule.pathPrefix.isEmpty() || request.path.startsWith(rule.pathPrefix);
}

// Asking changes the counts, so call this once per request. One request can draw both a forced
// status and a delay.
FaultSwitches::Decision FaultSwitches::decide(const Request &request)
{
    Decision d;
    // The switches' own routes are exempt; otherwise a rule with an empty prefix could block the
    // reset that removes it.
    if (request.path.startsWith(u"/__dev/"_s)) return d;
    auto consume = [&](std::vector<Rule> &rules) -> const Rule * {
        // The first match in arming order wins, so a later rule for the same path waits until the
        // earlier one is used up.
        for (auto it = rules.begin(); it != rules.end(); ++it) {
            if (!matches(*it, request)) continue;
            static Rule hit;
            // Copied before the erase below, which destroys the rule in the list.
            hit = *it;
            // With a count of 2 the first hit leaves 1 and the second removes the rule. A count of
            // -1 fails the first test, so it stays until reset.
            if (it->remaining > 0 && --it->remaining == 0) rules.erase(it);
            return &hit;
        }
        return nullptr;
    };
    // The status is read before the next consume() call, which overwrites the shared hit.
    if (const Rule *f = consume(m_failures)) d.forcedStatus = f->status;
    if (const Rule *delay = consume(m_delays)) d.delayMs = delay->delayMs;
    return d;
}

QJsonObject FaultSwitches::state() const
{
    auto list = [](const std::vector<Rule> &rules, bool failures) {
        QJsonArray out;
        for (const Rule &r : rules) {
            QJsonObject o { { u"remaining"_s, r.remaining }, { u"path_prefix"_s, r.pathPrefix } };
            o.insert(failures ? u"status"_s : u"ms"_s, failures ? r.status : r.delayMs);
            out.append(o);
        }
        return out;
    };
    return { { u"failures"_s, list(m_failures, true) }, { u"delays"_s, list(m_delays, false) },
        { u"sockets"_s,
            QJsonObject { { u"hub"_s, m_s.sockets->count(Sockets::Kind::Hub) },
                { u"chat"_s, m_s.sockets->count(Sockets::Kind::Chat) } } } };
}

void FaultSwitches::registerRoutes(Router &router)
{
    // Other hosts get the 404 of an unknown path rather than a 403, which would reveal the route.
    auto loopbackOnly = [](Handler h) {
        return [h = std::move(h)](Request &r) -> Response {
            if (!r.peer.isLoopback()) throw ApiError { 404, u"Not found"_s };
            return h(r);
        };
    };
    // Gathers the problems of all three fields before throwing, so one answer can name them
    // together. The checked number is returned beside the rule because the caller decides whether
    // it is a status or a delay.
    auto ruleFrom = [](const QJsonObject &b, const QString &valueKey, int min, int max) {
        FieldErrors errors;
        Rule rule;
        const QJsonValue value = b.value(valueKey);
        // toInt() gives 0 for a fraction, so 503.5 falls below either caller's minimum and is
        // refused.
        if (!value.isDouble() || value.toInt() < min || value.toInt() > max)
            errors.add(valueKey, u"%1 must be %2 to %3"_s.arg(valueKey).arg(min).arg(max));
        const QJsonValue count = b.value(u"count"_s);
        // 0 is refused because decide() counts down only positive values and would never remove
        // such a rule.
        if (!count.isUndefined() && (!count.isDouble() || count.toInt() < -1 || count.toInt() == 0))
            errors.add(u"count"_s, u"count must be a positive number, or -1 for until reset"_s);
        const QJsonValue prefix = b.value(u"path_prefix"_s);
        if (!prefix.isUndefined() && !prefix.isString())
            errors.add(u"path_prefix"_s, u"path_prefix must be a string"_s);
        errors.throwIfAny();
        // Without a count the rule fires once.
        rule.remaining = count.isUndefined() ? 1 : count.toInt();
        rule.pathPrefix = prefix.toString();
        return std::pair { rule, value.toInt() };
    };

    router.add("GET", u"/__dev/state"_s, loopbackOnly([this](Request &) { return ok(state()); }));

    router.add("POST", u"/__dev/fail"_s, loopbackOnly([this, ruleFrom](Request &r) {
        auto [rule, status] = ruleFrom(r.jsonObject(), u"status"_s, 400, 599);
        rule.status = status;
        m_failures.push_back(rule);
        return ok(state(), u"Failure armed"_s);
    }));

    router.add("POST", u"/__dev/delay"_s, loopbackOnly([this, ruleFrom](Request &r) {
        auto [rule, ms] = ruleFrom(r.jsonObject(), u"ms"_s, 1, 120000);
        rule.delayMs = ms;
        m_delays.push_back(rule);
        return ok(state(), u"Delay armed"_s);
    }));

    router.add("POST", u"/__dev/drop-sockets"_s, loopbackOnly([this](Request &r) {
        // A JSON object is required even when both fields are left to their defaults; `{}` then
        // aborts all sockets.
        const QJsonObject b = r.jsonObject();
        const QString kind = b.value(u"kind"_s).toString(u"all"_s);
        if (kind != u"all"_s && kind != u"hub"_s && kind != u"chat"_s)
            throw ApiError { 422, u"kind must be hub, chat or all"_s,
                QJsonObject {
                    { u"fields"_s, QJsonObject { { u"kind"_s, u"hub, chat or all"_s } } } } };
        const bool abort = b.value(u"mode"_s).toString(u"abort"_s) != u"close"_s;
        const int n = m_s.sockets->drop(kind == u"hub"_s ? Sockets::Kind::Hub
                : kind == u"chat"_s                      ? Sockets::Kind::Chat
                                                         : Sockets::Kind::All,
            abort);
        return ok(QJsonObject { { u"dropped"_s, n } }, u"Sockets dropped"_s);
    }));

    // Clears armed rules only; sockets already dropped are not affected.
    router.add("POST", u"/__dev/reset"_s, loopbackOnly([this](Request &) {
        m_failures.clear();
        m_delays.clear();
        return ok(state(), u"Switches cleared"_s);
    }));

    // Runs a scan right away, so a test need not wait for the next periodic check.
    router.add("POST", u"/__dev/sla-scan"_s, loopbackOnly([this](Request &) {
        return ok(QJsonObject { { u"sent"_s, m_s.sla->scan() } }, u"SLA clocks checked"_s);
    }));
}

} // namespace ombrel::devserver
