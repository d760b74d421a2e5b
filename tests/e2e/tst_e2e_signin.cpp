// SPDX-License-Identifier: GPL-3.0-or-later
// A new user signs in, end to end: the landing page's "Sign In" opens the
// identity server's page in the "browser" (this test, over real HTTP), the
// browser's redirect comes back as a deep link through a real second start
// of the program, and the user lands on their organisation's dashboard.

#include "DevServerProcess.h"
#include "app/AppServices.h"
#include "app/QmlModules.h"
#include "host/DeepLinkDispatcher.h"
#include "host/HostIdentity.h"
#include "host/MainWindow.h"
#include "host/SingleInstance.h"
#include "support/Accessibility.h"
#include "support/DeskWindow.h"
#include "support/PrivateHome.h"

#include <QAccessible>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {
bool press(QQuickItem *root, const QString &name)
{
    return Accessibility::press(Accessibility::find(root, name));
}
} // namespace

class TestE2eSignIn : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QProcessEnvironment m_env;
    DevServerProcess m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // Folders of our own, for this process and the second start.
        m_env = PrivateHome::enter(m_root.path());
        HostIdentity::apply();
        QVERIFY2(m_server.start(m_root.filePath(u"server"_s)), qPrintable(m_server.errorOutput()));
    }

    void signInThroughTheBrowserAndADeepLink()
    {
        BuildSettings settings = BuildSettings::fromEnvironment();
        settings.identityUrl = m_server.baseUrl();

        SingleInstance instance(HostIdentity::singleInstanceName());
        QVERIFY(instance.listen());
        DeepLinkDispatcher deepLinks({ settings.deepLinkScheme() });

        QList<QUrl> opened;
        AppOptions options;
        options.tryKeychain = false;
        options.openUrl = [&opened](const QUrl &url) {
            opened << url;
            return true;
        };
        AppServices app(settings, &deepLinks, options);
        connect(&instance, &SingleInstance::messageReceived, &deepLinks,
            [&deepLinks](const QStringList &arguments, const QString &) { deepLinks.offer(arguments); });
        QCoro::waitFor(app.start());

        DeskWindow desk(app);
        QVERIFY(desk.show());
        MainWindow &window = desk.window;

        // The user presses "Sign In"; the sign-in page opens in the browser.
        QVERIFY(press(window.rootObject(), u"Sign In"_s));
        QTRY_COMPARE(opened.size(), 1);
        QTRY_VERIFY(Accessibility::find(window.rootObject(), u"Finish signing in in your browser"_s));
        const QUrl authorize = opened.first();
        QCOMPARE(authorize.toString(QUrl::RemoveQuery), m_server.baseUrl() + u"/oauth/authorize"_s);

        // The browser: the sign-in form, then its redirect to our scheme.
        TestHttp browser;
        QList<std::pair<QString, QString>> form = browser.signInForm(authorize);
        QVERIFY(!form.isEmpty());
        form.append({ u"email"_s, u"demo@ombrel.test"_s });
        form.append({ u"password"_s, u"ombrel-demo"_s });
        const HttpResult redirect = browser.postForm(QUrl(m_server.baseUrl() + u"/oauth/authorize"_s), form);
        QCOMPARE(redirect.status, 302);
        const QString callback = QString::fromUtf8(redirect.header("Location"));
        QVERIFY2(callback.startsWith(u"io.ombrel.ombreldesk://oauth/callback?"_s), qPrintable(callback));

        // The desktop starts the program with the link; it hands it over and ends.
        QProcess second;
        second.setProcessEnvironment(m_env);
        second.start(QStringLiteral(OMBREL_DESK_BINARY), { callback });
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(second.exitCode(), 0);

        // Signed in, on the first organisation's dashboard.
        QTRY_COMPARE_WITH_TIMEOUT(app.router()->path(), u"/acme/dashboard"_s, 20000);
        QVERIFY(app.state().readTokens());
        QVERIFY(app.state().organisation(u"acme"_s));
        QVERIFY(app.users()->hasUser());
        QCOMPARE(app.pageTitle(), u"Dashboard | Ombrel Desk"_s);
        QTRY_VERIFY(Accessibility::find(window.rootObject(), app.shell()->organisationName(u"acme"_s)));
        QVERIFY(app.session()->signIn().callbackError().isEmpty());

        // Logging out ends the session here and at the identity server.
        const QString refresh = app.state().refreshToken();
        bool loggedOut = false; // the identity server answered the sign-out
        connect(&app.network(), &QNetworkAccessManager::finished, this, [&loggedOut](QNetworkReply *reply) {
            if (reply->url().path() == u"/oauth/logout")
                loggedOut = true;
        });
        QVERIFY(press(window.rootObject(), u"Account menu"_s));
        // The menu opens in the window's overlay.
        QTRY_VERIFY(Accessibility::find(window.contentItem(), u"Log out"_s));
        QVERIFY(press(window.contentItem(), u"Log out"_s));
        QTRY_COMPARE(app.router()->path(), u"/"_s);
        QVERIFY(!app.state().readTokens());
        QTRY_VERIFY(Accessibility::find(window.rootObject(), u"Sign In"_s));
        // A refresh token is single-use: one try, after the sign-out went through.
        QTRY_VERIFY(loggedOut);
        const HttpResult refreshed = browser.postJson(
            QUrl(m_server.baseUrl() + u"/api/auth/refresh"_s), QJsonObject { { u"refresh_token"_s, refresh } });
        QCOMPARE(refreshed.status, 401);
    }
};

QTEST_MAIN(TestE2eSignIn)
#include "tst_e2e_signin.moc"
