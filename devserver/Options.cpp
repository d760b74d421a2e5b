// SPDX-License-Identifier: GPL-3.0-or-later
#include "Options.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Turns the command line into a checked set of options, stopping at the first value it refuses.
// The values already in *out serve as defaults for most options, so a caller passes a freshly
// constructed Options or one with its own presets. Values are stored as they pass, so after a
// false return *out may be half updated and must not be used. False covers both an error
// (*exitCode 2) and --help (*exitCode 0); on true *exitCode is left untouched. Some checks read
// fields stored earlier, such as the seed and the update version, so their order matters.
bool Options::parse(const QStringList &arguments, Options *out, int *exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Local identity server and organisation service for Ombrel Desk."_s);
    parser.addHelpOption();
    const QCommandLineOption host(
        u"host"_s, u"Address to bind (default 127.0.0.1)."_s, u"HOST"_s, out->host);
    const QCommandLineOption port(u"port"_s,
        u"Port to listen on; 0 picks a free one (default 8765)."_s, u"PORT"_s,
        QString::number(out->port));
    // No default is passed here, so leaving the option out yields an empty string, which
    // overwrites any preset in *out. The same holds for --public-url, the three update options and
    // --webpush-public-key.
    const QCommandLineOption data(
        u"data"_s, u"Directory holding the database and uploads."_s, u"DIR"_s);
    const QCommandLineOption seed(u"seed"_s, u"Fill an empty database: demo or empty (default)."_s,
        u"demo|empty"_s, out->seed);
    const QCommandLineOption publicUrl(u"public-url"_s,
        u"Base URL clients reach this server at (default http://HOST:PORT)."_s, u"URL"_s);
    const QCommandLineOption appId(
        u"app-id"_s, u"Application id at the identity server."_s, u"UUID"_s, out->appId);
    const QCommandLineOption demoPassword(
        u"demo-password"_s, u"Password of the demo accounts."_s, u"PW"_s, out->demoPassword);
    const QCommandLineOption accessTtl(u"access-ttl"_s,
        u"Lifetime of access tokens (default 900)."_s, u"SECONDS"_s,
        QString::number(out->accessTtl));
    const QCommandLineOption slaScan(u"sla-scan"_s,
        u"Seconds between SLA clock checks (default 30)."_s, u"SECONDS"_s,
        QString::number(out->slaScanSeconds));
    const QCommandLineOption updateVersion(u"update-version"_s,
        u"Offer this version on the update feed under /updates/."_s, u"VERSION"_s);
    const QCommandLineOption updatePackage(u"update-package"_s,
        u"File served and signed as the update package (default: a small generated one)."_s,
        u"FILE"_s);
    const QCommandLineOption updateNotes(
        u"update-notes"_s, u"Release notes of the offered version."_s, u"TEXT"_s);
    const QCommandLineOption simulate(u"simulate-customers"_s,
        u"Let a simulated customer write every SECONDS, with jitter (default off)."_s,
        u"SECONDS"_s);
    const QCommandLineOption webPushKey(u"webpush-public-key"_s,
        u"Base64url P-256 public key handed to Web Push clients (default none)."_s, u"KEY"_s);
    const QCommandLineOption tickets(u"tickets"_s,
        u"With --seed demo: generated tickets top the acme organisation up to N tickets (default 0)."_s,
        u"N"_s);
    const QCommandLineOption loginDelay(u"login-delay-ms"_s,
        u"Wait imposed after repeated wrong passwords for one account or address; doubles "
        "with each further failure (default 1000)."_s,
        u"MS"_s, QString::number(out->loginDelayMs));
    parser.addOptions({ host, port, data, seed, publicUrl, appId, demoPassword, accessTtl, slaScan,
        updateVersion, updatePackage, updateNotes, simulate, webPushKey, tickets, loginDelay });

    // Returns false so that a check can report and leave in one statement, `return fail(...)`.
    auto fail = [exitCode](const QString &message) {
        std::fprintf(stderr, "ombrel-devserver: %s\n", qPrintable(message));
        *exitCode = 2;
        return false;
    };
    // parse() reports a problem to the caller, whereas process() would end the program itself and
    // bypass *exitCode. It skips the first argument as the program name. An unknown option fails
    // here, even next to --help.
    if (!parser.parse(arguments)) return fail(parser.errorText());
    if (parser.isSet(u"help"_s)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        *exitCode = 0;
        return false;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(u"unexpected argument "_s + parser.positionalArguments().first());

    out->host = parser.value(host);
    if (QHostAddress(out->host).isNull() && out->host != u"localhost"_s)
        return fail(u"--host must be an IP address"_s);
    bool okay = false;
    const uint p = parser.value(port).toUInt(&okay);
    // The range is checked before the narrowing cast: 65536 would wrap to 0 as a quint16 and ask
    // for a free port instead. "-1" already fails in toUInt.
    if (!okay || p > 65535) return fail(u"--port must be 0..65535"_s);
    out->port = quint16(p);
    out->dataDir = parser.value(data);
    out->seed = parser.value(seed);
    if (out->seed != u"demo"_s && out->seed != u"empty"_s)
        return fail(u"--seed must be demo or empty"_s);
    out->publicUrl = parser.value(publicUrl);
    if (!out->publicUrl.isEmpty()) {
        const QUrl u(out->publicUrl);
        if (!u.isValid() || (u.scheme() != u"http"_s && u.scheme() != u"https"_s)
            || u.host().isEmpty())
            return fail(u"--public-url must be an http(s) URL"_s);
        while (out->publicUrl.endsWith(u'/'))
            out->publicUrl.chop(1);
    }
    // Lower-cased so that the id has one spelling wherever it is compared as text.
    out->appId = parser.value(appId).toLower();
    if (QUuid::fromString(out->appId).isNull()) return fail(u"--app-id must be a UUID"_s);
    out->demoPassword = parser.value(demoPassword);
    // Leaving the option out selects the default, so this catches an explicit `--demo-password=`.
    if (out->demoPassword.isEmpty()) return fail(u"--demo-password must not be empty"_s);
    // Each conversion overwrites okay, so it is tested before the next one. It turns false for
    // "900s", an empty value and numbers too large for an int, such as 3000000000.
    const int ttl = parser.value(accessTtl).toInt(&okay);
    if (!okay || ttl < 1) return fail(u"--access-ttl must be a positive number of seconds"_s);
    out->accessTtl = ttl;
    const int scan = parser.value(slaScan).toInt(&okay);
    if (!okay || scan < 1) return fail(u"--sla-scan must be a positive number of seconds"_s);
    out->slaScanSeconds = scan;

    out->updateVersion = parser.value(updateVersion).trimmed();
    // Three numeric parts are required, with optional pre-release and build parts: "1.2.3-rc.1+7"
    // passes, "1.2" and "v1.2.3" do not. Static, so the pattern is built once.
    static const QRegularExpression semver(
        u"^\\d+\\.\\d+\\.\\d+(?:-[0-9A-Za-z.-]+)?(?:\\+[0-9A-Za-z.-]+)?$"_s);
    // Tests isSet rather than a non-empty value: an explicit `--update-version=` is refused, while
    // leaving the option out keeps the empty string that means no feed.
    if (parser.isSet(updateVersion) && !semver.match(out->updateVersion).hasMatch())
        return fail(u"--update-version must be a version such as 1.2.3"_s);
    out->updatePackage = parser.value(updatePackage);
    out->updateNotes = parser.value(updateNotes);
    if ((parser.isSet(updatePackage) || parser.isSet(updateNotes)) && out->updateVersion.isEmpty())
        return fail(u"--update-package and --update-notes need --update-version"_s);
    // Refuses missing paths and directories at startup. An empty value skips the check and stands
    // for the generated package; a relative path is resolved against the working directory.
    if (!out->updatePackage.isEmpty() && !QFileInfo(out->updatePackage).isFile())
        return fail(u"--update-package must name a readable file"_s);
    // Converted only when given: the option has no default, so its empty value would fail toInt.
    // Left out, the preset in *out stays, where 0 means off.
    if (parser.isSet(simulate)) {
        const int seconds = parser.value(simulate).toInt(&okay);
        if (!okay || seconds < 1)
            return fail(u"--simulate-customers must be a positive number of seconds"_s);
        out->simulateCustomersSeconds = seconds;
    }
    if (parser.isSet(tickets)) {
        const int n = parser.value(tickets).toInt(&okay);
        if (!okay || n < 0 || n > 1000000)
            return fail(u"--tickets must be a number from 0 to 1000000"_s);
        // Relies on the seed stored above. Even `--tickets 0` is refused without the demo seed, as
        // the test is on the option being present.
        if (out->seed != u"demo"_s) return fail(u"--tickets needs --seed demo"_s);
        out->demoTickets = n;
    }
    const int delay = parser.value(loginDelay).toInt(&okay);
    // The lower bound matters because the wait grows by doubling, and 0 would stay 0.
    if (!okay || delay < 1 || delay > 60000)
        return fail(u"--login-delay-ms must be 1 to 60000"_s);
    out->loginDelayMs = delay;
    out->webPushPublicKey = parser.value(webPushKey).trimmed();
    if (!out->webPushPublicKey.isEmpty()) {
        // AbortOnBase64DecodingErrors makes a stray character fail the decoding instead of being
        // skipped. Characters outside Latin-1 become '?' in toLatin1() and fail the same way.
        const auto point = QByteArray::fromBase64Encoding(out->webPushPublicKey.toLatin1(),
            QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
        // An uncompressed P-256 point is 65 bytes: the marker 0x04, then two coordinates of 32
        // bytes. The size is tested first because at(0) needs a non-empty array.
        if (!point || point.decoded.size() != 65 || point.decoded.at(0) != 0x04)
            return fail(u"--webpush-public-key must be a Base64url uncompressed P-256 point"_s);
    }
    return true;
}

} // namespace ombrel::devserver
