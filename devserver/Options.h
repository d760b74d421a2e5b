// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace ombrel::devserver {

struct Options {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8765;
    QString dataDir; // empty: ./ombrel-devserver-data
    QString seed = QStringLiteral("empty"); // "demo" or "empty"
    QString publicUrl; // empty: http://host:port
    QString appId = QStringLiteral("6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90");
    QString demoPassword = QStringLiteral("ombrel-demo");
    int accessTtl = 900; // seconds
    int slaScanSeconds = 30;
    QString updateVersion; // empty: no update feed
    QString updatePackage; // empty: a small generated package
    QString updateNotes; // empty: "Ombrel Desk <version>"
    int simulateCustomersSeconds = 0; // 0: off
    QString webPushPublicKey; // Base64url P-256 public key; empty: Web Push not offered
    int demoTickets = 0; // with the demo seed: acme topped up to this many tickets (0: none added)
    int loginDelayMs = 1000; // first wait imposed after repeated wrong passwords; doubles after

    /// Parses the command line; on error or --help prints to stderr/stdout and sets *exitCode.
    static bool parse(const QStringList &arguments, Options *out, int *exitCode);
};

} // namespace ombrel::devserver
