// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http.h"

#include <optional>
#include <vector>

namespace ombrel::devserver {

struct Services;

/// Switches that tests flip to make the server misbehave on purpose: forced statuses for the
/// next requests, delayed answers and dropped WebSockets. Reachable from loopback only, under
/// /__dev/; they never apply to /__dev/ itself.
class FaultSwitches {
public:
    explicit FaultSwitches(Services &services);

    struct Decision {
        std::optional<int> forcedStatus;
        int delayMs = 0;
    };
    /// Consumes the matching switches for one request.
    Decision decide(const Request &request);

    void registerRoutes(Router &router);

private:
    struct Rule {
        int status = 0; // failures
        int delayMs = 0; // delays
        int remaining = 0; // < 0: until reset
        QString pathPrefix;
    };
    static bool matches(const Rule &rule, const Request &request);
    QJsonObject state() const;

    Services &m_s;
    std::vector<Rule> m_failures;
    std::vector<Rule> m_delays;
};

} // namespace ombrel::devserver
