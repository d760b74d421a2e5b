// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BuildSettings.h"
#include "core/ClientState.h"
#include "core/PersistedStore.h"
#include "core/Platform.h"
#include "core/Router.h"
#include "core/SecretStore.h"
#include "core/TokenClaims.h"
#include "core/UserStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

namespace {
QString jwt(const QJsonObject &claims)
{
    const auto part = [](const QByteArray &b) {
        return QString::fromLatin1(
            b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256","typ":"JWT"})") + u'.'
        + part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + u".sig"_s;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestCoreState : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString storePath() const { return m_dir.path() + u"/data/state.json"_s; }

private Q_SLOTS:
    void init() { QDir(m_dir.path()).removeRecursively(); }

    void storeSurvivesRestartAndIsUserOnly()
    {
        {
            PersistedStore store(storePath());
            QVERIFY(store.setValue(u"app_language"_s, u"ar"_s));
            QVERIFY(store.setJson(u"acme_organization"_s, { { u"id"_s, u"1"_s } }));
        }
        PersistedStore again(storePath());
        QCOMPARE(again.text(u"app_language"_s), u"ar"_s);
        QCOMPARE(again.jsonObject(u"acme_organization"_s)->value(u"id").toString(), u"1"_s);
        // The "User" bits mirror the owner's for the owner; only group and others matter.
        const auto perms
            = [](const QString &path) { return int(QFile::permissions(path)) & ~0x0F00; };
        QCOMPARE(perms(storePath()), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(perms(QFileInfo(storePath()).path()),
            int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray token = jwt({ { u"sub"_s, u"u1"_s } }).toUtf8();
        QTest::newRow("not json") << QByteArray("{ not json") << QByteArray("{ not json");
        QTest::newRow("tokens, truncated")
            << QByteArray("{\n  \"access_token\": \"" + token + "\",\n  \"refresh_token\": \"r-12")
            << QByteArray("{\n  \"access_token\": \"\",\n  \"refresh_token\": \"\"");
        QTest::newRow("organisation token, escaped quote")
            << QByteArray("{\"app_access_token\":\"a\\\"b\", \"user\": ")
            << QByteArray("{\"app_access_token\":\"\", \"user\": ");
        QTest::newRow("a jwt anywhere") << QByteArray("[\"" + token + "\"") << QByteArray("[\"\"");
    }

    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(QByteArray, kept);
        const QString aside = storePath() + u".corrupt"_s;
        writeFile(storePath(), damaged);
        {
            PersistedStore store(storePath());
            QVERIFY(store.keys().isEmpty());
            QVERIFY(store.setValue(u"k"_s, u"v"_s));
        }
        QFile copy(aside);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), kept);
        copy.close();
        QCOMPARE(int(QFile::permissions(aside)) & ~0x0F00,
            int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

        // Another damaged start replaces the copy: one at most, the newest.
        writeFile(storePath().replace(u".json"_s, u".json.corrupt.1"_s), "older"); // earlier versions
        writeFile(storePath(), "[1,2");
        PersistedStore second(storePath());
        QVERIFY(second.keys().isEmpty());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("[1,2"));
        const QStringList left = QFileInfo(storePath()).dir().entryList(QDir::Files);
        QCOMPARE(left, QStringList { u"state.json.corrupt"_s });
    }

    void jsonReadsAreTolerant()
    {
        PersistedStore store(storePath());
        store.setValue(u"user"_s, u"{broken"_s);
        QVERIFY(!store.jsonObject(u"user"_s));
        store.setValue(u"user"_s, u"[1]"_s);
        QVERIFY(!store.jsonObject(u"user"_s));
        UserStore users(store);
        QVERIFY(!users.hasUser());
    }

    void readTokens_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<bool>("present");
        QTest::newRow("both") << u"a"_s << u"r"_s << true;
        QTest::newRow("only access") << u"a"_s << QString() << false;
        QTest::newRow("only refresh") << QString() << u"r"_s << false;
        QTest::newRow("none") << QString() << QString() << false;
    }
    void readTokens()
    {
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(bool, present);
        PersistedStore store(storePath());
        SecretStore secrets(store);
        Router router;
        ClientState state(store, secrets, router);
        if (!access.isEmpty()) secrets.setValue(u"access_token"_s, access);
        if (!refresh.isEmpty()) secrets.setValue(u"refresh_token"_s, refresh);
        QCOMPARE(state.readTokens().has_value(), present);
    }

    void clearSessionKeepsOrganisationsAndPreferences()
    {
        PersistedStore store(storePath());
        SecretStore secrets(store);
        QCOMPARE(QCoro::waitFor(secrets.open(false)), SecretStore::Backend::File);
        Router router;
        ClientState state(store, secrets, router);
        UserStore users(store);
        QVERIFY(state.storeTokens(u"a"_s, u"r"_s));
        state.storeAppAccessToken(u"o"_s);
        users.setUser({ { u"first_name"_s, u"Ada"_s } });
        QVERIFY(users.hasUser());
        state.saveOrganisation({ { u"id"_s, u"7"_s }, { u"nick_name"_s, u"acme"_s } });
        store.setValue(u"push_device"_s, u"{}"_s);
        store.setValue(u"oauth:flow:xyz"_s, u"{}"_s);
        store.setValue(u"app_language"_s, u"en"_s);

        state.clearSession();

        QVERIFY(!state.readTokens());
        QVERIFY(state.appAccessToken().isEmpty());
        QVERIFY(!users.hasUser());
        for (const auto &k :
            { u"acme_organization"_s, u"push_device"_s, u"oauth:flow:xyz"_s, u"app_language"_s })
            QVERIFY2(store.contains(k), qPrintable(k));
    }

    void organisations()
    {
        PersistedStore store(storePath());
        SecretStore secrets(store);
        Router router;
        ClientState state(store, secrets, router);
        QVERIFY(!state.saveOrganisation({ { u"id"_s, u"x"_s } })); // no nickname, no key
        state.saveOrganisation({ { u"id"_s, u"same"_s }, { u"nick_name"_s, u"beta"_s },
            { u"server_url"_s, u"https://beta.example/"_s }, { u"extra"_s, 1 } });
        state.saveOrganisation({ { u"id"_s, u"same"_s }, { u"nick_name"_s, u"alpha"_s } });
        store.setValue(u"broken_organization"_s, u"nope"_s);

        QCOMPARE(state.findOrganisationById(u"same"_s)->nickName, u"alpha"_s);
        QVERIFY(!state.findOrganisationById(u"missing"_s));
        const auto beta = state.organisation(u"beta"_s);
        QCOMPARE(beta->serverUrl, u"https://beta.example"_s);
        QCOMPARE(beta->raw.value(u"extra").toInt(), 1); // stored as received

        QVERIFY(state.currentOrganisationId().isEmpty());
        router.navigate(u"/beta/tickets/12"_s);
        QCOMPARE(state.currentNickname(), u"beta"_s);
        QCOMPARE(state.currentOrganisationId(), u"same"_s);
    }

    void orgTokenForRequest()
    {
        PersistedStore store(storePath());
        SecretStore secrets(store);
        Router router;
        ClientState state(store, secrets, router);
        state.saveOrganisation({ { u"id"_s, u"B-ID"_s }, { u"nick_name"_s, u"b"_s } });
        state.storeTokens(u"user-token"_s, u"r"_s);
        router.navigate(u"/b/dashboard"_s);
        const QString forA = jwt({ { u"org_id"_s, u"a-id"_s } });
        state.storeAppAccessToken(forA);
        QCOMPARE(state.orgTokenForRequest(), u"user-token"_s);
        const QString forB = jwt({ { u"org_id"_s, u"b-id"_s } }); // case-insensitive match
        state.storeAppAccessToken(forB);
        QCOMPARE(state.orgTokenForRequest(), forB);
    }

    void displayName_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("full name")
            << QJsonObject { { u"first_name"_s, u" ada"_s }, { u"last_name"_s, u"Lovelace "_s } }
            << u"ada Lovelace"_s << u"A"_s;
        QTest::newRow("first only")
            << QJsonObject { { u"first_name"_s, u"Grace"_s } } << u"Grace"_s << u"G"_s;
        QTest::newRow("username") << QJsonObject { { u"first_name"_s, u"  "_s },
            { u"username"_s, u"zed"_s }, { u"name"_s, u"Zed Z"_s } }
                                  << u"zed"_s << u"Z"_s;
        QTest::newRow("name") << QJsonObject { { u"name"_s, u"émile"_s } } << u"émile"_s << u"É"_s;
        QTest::newRow("nothing") << QJsonObject {} << u"User"_s << u"U"_s;
    }
    void displayName()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, name);
        QFETCH(QString, initial);
        const User user = User::fromJson(record);
        QCOMPARE(user.displayName(), name);
        QCOMPARE(user.initial(), initial);
    }

    void claims_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("username");
        QTest::newRow("user_id first") << jwt({ { u"user_id"_s, 5 }, { u"id"_s, u"x"_s },
            { u"sub"_s, u"s"_s }, { u"username"_s, u"u"_s }, { u"name"_s, u"n"_s } })
                                       << u"5"_s << u"u"_s;
        QTest::newRow("id then sub")
            << jwt({ { u"id"_s, u"x"_s }, { u"sub"_s, u"s"_s }, { u"name"_s, u"n"_s } }) << u"x"_s
            << u"n"_s;
        QTest::newRow("sub") << jwt({ { u"sub"_s, u"s"_s } }) << u"s"_s << QString();
        QTest::newRow("not a jwt") << u"abc"_s << QString() << QString();
        QTest::newRow("bad base64") << u"a.!!!.c"_s << QString() << QString();
        QTest::newRow("not json") << u"a.bm9wZQ.c"_s << QString() << QString();
    }
    void claims()
    {
        QFETCH(QString, token);
        QFETCH(QString, userId);
        QFETCH(QString, username);
        QCOMPARE(TokenClaims::userId(token), userId);
        QCOMPARE(TokenClaims::username(token), username);
    }

    void mismatch_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("orgId");
        QTest::addColumn<bool>("mismatches");
        const QString a = jwt({ { u"org_id"_s, u"AAA"_s } });
        QTest::newRow("same, other case") << a << u"aaa"_s << false;
        QTest::newRow("other org") << a << u"bbb"_s << true;
        QTest::newRow("no claim") << jwt({ { u"sub"_s, u"1"_s } }) << u"bbb"_s << false;
        QTest::newRow("no org id") << a << QString() << false;
        QTest::newRow("no token") << QString() << u"bbb"_s << false;
    }
    void mismatch()
    {
        QFETCH(QString, token);
        QFETCH(QString, orgId);
        QFETCH(bool, mismatches);
        QCOMPARE(TokenClaims::mismatches(token, orgId), mismatches);
    }

    // exp is in seconds; now is 1,000,000 s. Only a readable exp expires.
    void expiry_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("marginMs");
        QTest::addColumn<bool>("expired");
        QTest::newRow("past") << jwt({ { u"exp"_s, 999'999 } }) << qint64(0) << true;
        QTest::newRow("now") << jwt({ { u"exp"_s, 1'000'000 } }) << qint64(0) << true;
        QTest::newRow("ahead") << jwt({ { u"exp"_s, 1'000'031 } }) << qint64(30'000) << false;
        QTest::newRow("inside margin") << jwt({ { u"exp"_s, 1'000'029 } }) << qint64(30'000) << true;
        QTest::newRow("as text") << jwt({ { u"exp"_s, u"999999"_s } }) << qint64(0) << true;
        QTest::newRow("beyond milliseconds") << jwt({ { u"exp"_s, 4.4e18 } }) << qint64(0) << false;
        QTest::newRow("far before") << jwt({ { u"exp"_s, -4.4e18 } }) << qint64(0) << true;
        QTest::newRow("no exp") << jwt({ { u"sub"_s, u"1"_s } }) << qint64(0) << false;
        QTest::newRow("not a number") << jwt({ { u"exp"_s, u"soon"_s } }) << qint64(0) << false;
        QTest::newRow("not a jwt") << u"abc"_s << qint64(0) << false;
    }
    void expiry()
    {
        QFETCH(QString, token);
        QFETCH(qint64, marginMs);
        QFETCH(bool, expired);
        QCOMPARE(TokenClaims::expiresBefore(token, 1'000'000'000, marginMs), expired);
    }

    void router()
    {
        Router router;
        QCOMPARE(router.path(), u"/"_s);
        QVERIFY(!router.canGoBack());
        router.navigate(u"/acme/tickets?status=open&q=a%20b"_s);
        QCOMPARE(router.path(), u"/acme/tickets"_s);
        QCOMPARE(router.query().queryItemValue(u"q"_s, QUrl::FullyDecoded), u"a b"_s);
        QCOMPARE(router.currentNickname(), u"acme"_s);
        router.navigate(u"globex/dashboard/"_s);
        QCOMPARE(router.path(), u"/globex/dashboard"_s);
        router.replace(u"/globex/contacts"_s);
        QCOMPARE(router.history(), QStringList({ u"/"_s, u"/acme/tickets?status=open&q=a%20b"_s }));
        router.back();
        QCOMPARE(router.location(), u"/acme/tickets?status=open&q=a%20b"_s);
        router.back();
        QCOMPARE(router.path(), u"/"_s);
        QVERIFY(router.currentNickname().isEmpty());
        router.back(); // nothing left: stays
        QCOMPARE(router.path(), u"/"_s);
        router.navigate(u"https://evil.example/acme/x"_s); // host is never followed
        QCOMPARE(router.path(), u"/acme/x"_s);
    }

    void buildSettingsFromEnvironment()
    {
        QProcessEnvironment env;
        env.insert(u"OMBREL_IDENTITY_URL"_s, u"http://127.0.0.1:9999/"_s);
        env.insert(u"OMBREL_APP_ID"_s, u"  "_s); // blank keeps the default
        const auto s = BuildSettings::fromEnvironment(env);
        QCOMPARE(s.identityUrl, u"http://127.0.0.1:9999"_s);
        QCOMPARE(s.appId, u"6f1c2a4e-0d3b-4c8e-9a57-2b1e8f4d7c90"_s);
        QCOMPARE(s.oauthClientId, u"ombrelesk-front"_s);
        QCOMPARE(s.version, QString::fromUtf8(PROJECT_VERSION_TEXT)); // the project's, as CMake has it
    }

    void platformIsDesktop()
    {
        const auto p = PlatformInfo::detect();
        QCOMPARE(p.platform, u"Desktop"_s);
        QVERIFY(p.runsInHost());
#ifdef Q_OS_LINUX
        QCOMPARE(p.os, u"Linux"_s);
#endif
    }
};

QTEST_GUILESS_MAIN(TestCoreState)
#include "tst_core_state.moc"
