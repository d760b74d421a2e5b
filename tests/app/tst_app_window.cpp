// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, the tray and the first pages, offscreen, with the
// application wired as the program wires it.

#include "app/AppServices.h"
#include "app/QmlModules.h"
#include "support/Accessibility.h"
#include "support/DeskWindow.h"
#include "support/LogCapture.h"
#include "host/MainWindow.h"
#include "host/StartupContext.h"
#include "host/Tray.h"
#include "shell/layout/ConfirmDialogService.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

namespace {
/// Whether a screen reader walking the accessibility tree of \a window meets
/// \a name, shown or not.
bool inAccessibleTree(QAccessibleInterface *node, const QString &name, int depth = 0)
{
    // A null node answers false like a tree without the name, so a window with no accessible
    // interface counts as not holding it. The root is depth 0 and nodes down to depth 64 are
    // compared; the limit ends the recursion in a tree that is deeper or loops back on itself.
    if (!node || depth > 64) return false;
    // The whole name must match, so "Get Started" does not find a button named "Get Started Now".
    // Callers that want both gone have to ask for both.
    if (node->text(QAccessible::Name) == name) return true;
    for (int i = 0; i < node->childCount(); ++i)
        if (inAccessibleTree(node->child(i), name, depth + 1)) return true;
    return false;
}
// Starts the walk at the window's own accessible interface, so everything exposed below the window
// is covered, not only what hangs from the root item.
bool inAccessibleTree(QWindow *window, const QString &name)
{
    return inAccessibleTree(QAccessible::queryAccessibleInterface(window), name);
}
} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of a
// data-driven one, so every case starts with an empty store, a new router and a window that has
// not been shown yet.
class TestWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the directory must exist before the services get a path in it, the
    // secrets are opened before the window is built, and the window takes the services by
    // reference. A failed comparison in here keeps the test function from running.
    void init()
    {
        // Assigning the new directory destroys the one of the previous case, which cleanup()
        // leaves alone.
        m_dir = std::make_unique<QTemporaryDir>();
        AppOptions options;
        options.storePath = m_dir->filePath(u"state.json"_s);
        options.tryKeychain = false;
        // Records the address instead of starting a browser, and returns true so that the caller
        // sees the opening as done. The lambda captures this, and cleanup() drops the services
        // before it clears the list.
        options.openUrl = [this](const QUrl &url) {
            m_opened << url;
            return true;
        };
        m_services = std::make_unique<AppServices>(BuildSettings::fromEnvironment(), nullptr, options);
        // waitFor() runs the event loop until the coroutine has finished, so the pages built below
        // start with an opened token store. landingWaitsForTheTokenStore() covers the opposite
        // order.
        QCoro::waitFor(m_services->secrets().open(false)); // as start() does first
        m_router = m_services->router();
        m_desk = std::make_unique<DeskWindow>(*m_services); // as main() builds the window
        // Borrowed from the DeskWindow, so it is valid only as long as m_desk holds that object.
        m_window = &m_desk->window;
        QCOMPARE(m_window->status(), QQuickView::Ready);
    }

    // Tears down in the reverse order of init(): the window was built on the services and has to
    // go before them, and the borrowed pointer is cleared before its owner.
    void cleanup()
    {
        m_window = nullptr;
        m_desk.reset();
        m_services.reset();
        m_opened.clear();
    }

    // The titles are compared straight after each navigation without running the event loop, so
    // the window has to take over the page's title within the call to the router.
    void geometryAndTitle()
    {
        QCOMPARE(m_window->title(), u"Ombrel Desk"_s); // the landing page's
        m_router->navigate(u"/organization/create"_s);
        QCOMPARE(m_window->title(), u"Create Organization | Ombrel Desk"_s);
        m_router->back();
        QCOMPARE(m_window->title(), u"Ombrel Desk"_s);
        QCOMPARE(m_window->objectName(), u"main"_s);
        QCOMPARE(m_window->size(), QSize(1440, 900));
        QCOMPARE(m_window->minimumSize(), QSize(900, 600));
        QVERIFY(!m_window->icon().isNull());

        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // A window larger than allowed shrinks to the minimum and no further.
        m_window->resize(400, 300);
        // The platform may apply a resize later, hence the retry. The 400 x 300 asked for ends at
        // 900 x 600, and the root item has to follow the window to the same size.
        QTRY_COMPARE(m_window->size(), QSize(900, 600));
        QCOMPARE(m_window->rootObject()->size(), QSizeF(900, 600));
    }

    void closeHidesAndKeepsState()
    {
        // Qt by default ends the application once the last window is closed. The spy shows that
        // closing into the tray does not count as that.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_router->navigate(u"/somewhere"_s);
        // Kept so that the pointer can be compared after the close: an equal pointer means the QML
        // root was not rebuilt.
        QQuickItem *root = m_window->rootObject();

        QVERIFY(Accessibility::find(root, u"Home"_s));
        // The spy has to exist before close(), or an early signal would be missed.
        QSignalSpy released(m_window, &MainWindow::resourcesReleased);
        // close() returns false because the window refuses the close event, yet it must be hidden
        // afterwards.
        QVERIFY(!m_window->close());
        QVERIFY(!m_window->isVisible());
        QCOMPARE(lastClosed.count(), 0);
        QCOMPARE(m_window->rootObject(), root);
        // In the tray the page is gone and the window lets go of what it held.
        QVERIFY(!Accessibility::find(root, u"Home"_s));
        // wait() runs the event loop and counts only a signal that arrives meanwhile, so the
        // release has to come after close() has returned, not from within it.
        QVERIFY(released.wait());
        QCOMPARE(m_router->path(), u"/somewhere"_s);

        // Back with the content it had, on the same route.
        m_window->setWindowStates(Qt::WindowMinimized);
        // The window was marked minimized while hidden. Showing it alone would leave it minimized,
        // so showFromTray() has to clear that state too.
        m_window->showFromTray();
        QVERIFY(m_window->isVisible());
        // Only the minimized bit is tested, as windowStates() is a set of flags and others may be
        // present.
        QVERIFY(!(m_window->windowStates() & Qt::WindowMinimized));
        QVERIFY(Accessibility::find(m_window->rootObject(), u"Home"_s));
        QVERIFY(QTest::qWaitForWindowExposed(m_window));

        // The same check for bringForward(), this time after a plain hide() that does not go
        // through the close handling.
        m_window->hide();
        m_window->setWindowStates(Qt::WindowMinimized);
        m_window->bringForward();
        QVERIFY(m_window->isVisible());
        QVERIFY(!(m_window->windowStates() & Qt::WindowMinimized));
    }

    void pagesFollowTheRouter()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QQuickItem *root = m_window->rootObject();
        QVERIFY(Accessibility::find(root, u"Ombrel Desk"_s));

        // A screen reader presses the landing page's button.
        QQuickItem *signIn = Accessibility::find(root, u"Sign In"_s);
        // Checked before the press, since a failed QVERIFY leaves the function and the null item
        // is never used.
        QVERIFY(signIn);
        QVERIFY(Accessibility::press(signIn));
        // The path changes within the press, while the page for it may load later. That is why the
        // path is compared at once and the page's content is awaited.
        QCOMPARE(m_router->path(), u"/login"_s);
        QTRY_VERIFY(Accessibility::find(root, u"Finish signing in in your browser"_s));
        QVERIFY(!Accessibility::find(root, u"Sign In"_s));
        // The size comes first because first() must not be called on an empty list. Exactly one
        // entry also shows that the page asks for the browser once, with no further press.
        QCOMPARE(m_opened.size(), 1); // the identity server's page, in the browser
        QCOMPARE(m_opened.first().path(), u"/oauth/authorize"_s);
        QCOMPARE(m_window->title(), u"Login | Ombrel Desk"_s); // the page's title

        m_router->replace(u"/nowhere"_s);
        QTRY_VERIFY(Accessibility::find(root, u"Page not found"_s));

        QQuickItem *back = Accessibility::find(root, u"Home"_s);
        QVERIFY(back);
        QVERIFY(Accessibility::press(back));
        QCOMPARE(m_router->path(), u"/"_s);
        QTRY_VERIFY(Accessibility::find(root, u"Sign In"_s));
    }

    void landingFollowsTheSession()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The accessibility tree is searched here because it also meets hidden items. Finding the
        // names first gives the later checks for their absence a meaning.
        QVERIFY(inAccessibleTree(m_window, u"Sign In"_s));
        QVERIFY(inAccessibleTree(m_window, u"Get Started Now"_s));

        // Signed in: the signed-out actions are gone, not merely hidden.
        m_services->state().storeTokens(u"a.b.c"_s, u"r"_s);
        // No navigation takes place: the landing page has to react to the stored tokens alone, and
        // below to their removal.
        QTRY_VERIFY(Accessibility::find(m_window->rootObject(), u"Go to Dashboard"_s));
        QVERIFY(!inAccessibleTree(m_window, u"Sign In"_s));
        QVERIFY(!inAccessibleTree(m_window, u"Get Started"_s));
        QVERIFY(!inAccessibleTree(m_window, u"Get Started Now"_s)); // the main button too

        m_services->state().clearSession();
        // Ending the session turns the page back, and the signed-in action must leave the tree
        // just as the signed-out ones did.
        QTRY_VERIFY(Accessibility::find(m_window->rootObject(), u"Sign In"_s));
        QVERIFY(!inAccessibleTree(m_window, u"Go to Dashboard"_s));
    }

    void landingWaitsForTheTokenStore()
    {
        // A stored session and a token store that has not answered yet.
        {
            // The inner block destroys this store before the services open the same file, so two
            // stores never hold it at once.
            PersistedStore file(m_dir->filePath(u"late.json"_s));
            file.setValue(u"access_token"_s, u"a.b.c"_s);
            file.setValue(u"refresh_token"_s, u"r"_s);
        }
        AppOptions options;
        options.storePath = m_dir->filePath(u"late.json"_s);
        options.tryKeychain = false;
        // A second set of services beside the fixture's, whose secrets are deliberately not opened
        // yet. It is declared before the window that refers to it and so outlives it.
        AppServices late(BuildSettings::fromEnvironment(), nullptr, options);
        DeskWindow desk(late);
        QVERIFY(desk.show());
        // Neither state; the spinner once the store is slow to answer.
        QVERIFY(!inAccessibleTree(&desk.window, u"Sign In"_s)); // no flash of the signed-out page
        QVERIFY(!inAccessibleTree(&desk.window, u"Get Started"_s));
        // The retry allows for the delay before the spinner appears. The signed-out actions are
        // then checked again, as they must not turn up during the wait either.
        QTRY_VERIFY(Accessibility::find(desk.root(), u"Loading"_s));
        QVERIFY(!inAccessibleTree(&desk.window, u"Sign In"_s));
        QVERIFY(!inAccessibleTree(&desk.window, u"Get Started"_s));

        // Opening the store now ends the wait, and the page must go straight to the signed-in
        // state because of the tokens written to the file above.
        QCoro::waitFor(late.secrets().open(false));
        QTRY_VERIFY(Accessibility::find(desk.root(), u"Go to Dashboard"_s));
        QVERIFY(!Accessibility::find(desk.root(), u"Loading"_s));
        QVERIFY(!inAccessibleTree(&desk.window, u"Sign In"_s));
    }

    void notFoundShowsRoutesAsPlainText()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // A route with markup in it. A text item that picks its format by itself would take this
        // for rich text and swallow the tags instead of showing them.
        const QString hostile = u"/<b>x</b><img src=\"http://example.com/a.png\">"_s;
        m_router->navigate(hostile);
        QTRY_VERIFY(Accessibility::find(m_window->rootObject(), u"Page not found"_s));
        // Looks for the path as the router holds it, so the check does not depend on the router
        // keeping the string exactly as it was passed.
        QQuickItem *shown = Accessibility::find(m_window->rootObject(), m_router->path());
        QVERIFY(shown);
        QCOMPARE(shown->property("textFormat").toInt(), int(Qt::PlainText));
    }

    void organisationRoutesAreFramedByTheShell()
    {
        // The nickname "acme" is the first segment of the routes used below, and it is how the
        // shell finds the organisation for a route. It must be stored before navigating.
        m_services->state().saveOrganisation(QJsonObject { { u"id"_s, u"org-1"_s },
            { u"nick_name"_s, u"acme"_s }, { u"name"_s, u"<b>Acme</b>"_s },
            { u"server_url"_s, u"http://127.0.0.1:9"_s } });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QQuickItem *root = m_window->rootObject();

        m_router->navigate(u"/acme/dashboard"_s);
        QTRY_VERIFY(Accessibility::find(root, u"Switch organization"_s));
        // The dashboard, whose service cannot be reached here: its error and "Retry".
        QTRY_VERIFY(Accessibility::find(root, u"Retry"_s));
        // "Back" belongs to nested routes. It is missing here and is found further down on the
        // custom fields page, where it leads to /acme/account.
        QVERIFY(!Accessibility::find(root, u"Back"_s)); // top level
        for (const QString &name : { u"Dashboard"_s, u"Tickets"_s, u"Contacts"_s, u"Orgs"_s,
                 u"Reports"_s, u"Settings"_s, u"Search…"_s, u"Notifications"_s })
            QVERIFY2(Accessibility::find(root, name), qPrintable(name));

        // The rail goes to the section; the shell stays, with its crumbs.
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Settings"_s)));
        QCOMPARE(m_router->path(), u"/acme/account"_s);
        m_router->navigate(u"/acme/settings/ticket/custom-fields"_s);
        QTRY_VERIFY(Accessibility::find(root, u"Custom Fields"_s));
        QVERIFY(Accessibility::find(root, u"Ticket"_s));
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Back"_s)));
        QCOMPARE(m_router->path(), u"/acme/account"_s);

        // Ctrl+K toggles global search.
        QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
        // Pop-ups live in the window's overlay, beside the root item.
        QQuickItem *window = m_window->contentItem();
        // The search is made from the content item because the root item's subtree does not hold
        // the pop-up. Opening and closing run twice, which shows that a closed search can be
        // opened again.
        QTRY_VERIFY(Accessibility::find(window, u"Search tickets, contacts, customers, agents…"_s));
        QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(!Accessibility::find(window, u"Search tickets, contacts, customers, agents…"_s));
        QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(Accessibility::find(window, u"Search tickets, contacts, customers, agents…"_s));
        QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(!Accessibility::find(window, u"Search tickets, contacts, customers, agents…"_s));

        // The shared confirmation shows each question asked, the first as
        // well as a later one, and its buttons answer it.
        ConfirmDialogService &confirm = *m_services->shell()->confirm();
        // Declining comes first and accepting second, so the second round also shows that an
        // answered dialog can ask again and does not keep the earlier answer.
        for (const bool accept : { false, true }) {
            // Empty means not answered yet, which a plain bool could not tell apart from a
            // refusal.
            std::optional<bool> answer;
            // The coroutine writes to answer through a reference capture, so both the lambda and
            // the variable have to live until it has resumed. The wait for a value below keeps
            // this round of the loop open for that.
            auto ask = [&]() -> QCoro::Task<> {
                ConfirmDialogService::Options o;
                o.message = u"Remove the participant?"_s;
                o.confirmText = u"Remove"_s;
                answer = co_await confirm.confirm(o);
            };
            // The task starts at once and runs up to the co_await. Dropping the returned object
            // does not cancel it; it resumes when a button answers.
            ask();
            QTRY_VERIFY(Accessibility::find(window, u"Remove the participant?"_s));
            QVERIFY(Accessibility::press(Accessibility::find(window, accept ? u"Remove"_s : u"Cancel"_s)));
            QTRY_VERIFY(answer.has_value());
            QCOMPARE(*answer, accept);
            // Waits until the question is gone, as the next round asks the same text and would
            // otherwise find the old one.
            QTRY_VERIFY(!Accessibility::find(window, u"Remove the participant?"_s));
        }

        // The bell opens its panel with the notification part's content.
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Notifications"_s)));
        QTRY_VERIFY(Accessibility::find(window, u"Read all"_s));
        // The bell is a toggle: pressing it again closes the panel. The bell sits in the root
        // item, its panel in the overlay, hence the two starting points.
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Notifications"_s)));
        QTRY_VERIFY(!Accessibility::find(window, u"Read all"_s));

        // The account menu holds "Log out".
        m_router->navigate(u"/acme/dashboard"_s); // no "Account" crumb
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Account menu"_s)));
        QTRY_VERIFY(Accessibility::find(window, u"Log out"_s));
        QVERIFY(Accessibility::find(window, u"Dark mode"_s));
        QVERIFY(Accessibility::find(window, u"Account"_s));
        QVERIFY(Accessibility::press(Accessibility::find(window, u"Account"_s)));
        QCOMPARE(m_router->path(), u"/acme/profile"_s);
        // ... and the way to the knowledge base.
        QVERIFY(Accessibility::press(Accessibility::find(root, u"Account menu"_s)));
        QTRY_VERIFY(Accessibility::find(window, u"Knowledge Base"_s));
        QVERIFY(Accessibility::press(Accessibility::find(window, u"Knowledge Base"_s)));
        QCOMPARE(m_router->path(), u"/acme/knowledge-base"_s);

        // A nickname without a stored organisation is not framed.
        m_router->navigate(u"/nobody/dashboard"_s);
        QTRY_VERIFY(Accessibility::find(root, u"Page not found"_s));
        QVERIFY(!Accessibility::find(root, u"Switch organization"_s));
    }

    void trayMenuAndClicks_data()
    {
        // The column names and types must match the QFETCH lines of trayMenuAndClicks(), which
        // runs once for each row.
        QTest::addColumn<Tray::Activation>("click");
        QTest::addColumn<bool>("shows");
        // Only a left click (on release) shows the window; the host opens
        // the menu on a right click by itself.
        QTest::newRow("left click") << Tray::Activation::Trigger << true;
        QTest::newRow("right click") << Tray::Activation::Context << false;
        QTest::newRow("double click") << Tray::Activation::DoubleClick << false;
        QTest::newRow("middle click") << Tray::Activation::MiddleClick << false;
        QTest::newRow("unknown") << Tray::Activation::Unknown << false;
    }
    void trayMenuAndClicks()
    {
        QFETCH(Tray::Activation, click);
        QFETCH(bool, shows);
        // No tray host can answer on this bus, so clicks and menu choices are fed to the tray
        // directly through activate() and choose().
        Tray tray(m_window, MainWindow::applicationIcon(), noBus());
        QCOMPARE(tray.objectName(), u"main"_s);
        QCOMPARE(tray.toolTip(), u"Ombrel Desk"_s);
        QCOMPARE(tray.menuTexts(), (QStringList { u"Open Ombrel Desk"_s, u"Quit Ombrel Desk"_s }));

        tray.activate(click);
        // init() builds the window without showing it, so it is visible here only if the click has
        // shown it.
        QCOMPARE(m_window->isVisible(), shows);

        // Brings all rows to the same hidden state, whether or not the click had shown the window.
        m_window->close();
        QVERIFY(!m_window->isVisible());
        tray.choose(u"open"_s);
        QVERIFY(m_window->isVisible());

        QSignalSpy quit(&tray, &Tray::quitRequested);
        m_window->hide();
        // An entry the menu does not know must do nothing: the window stays hidden and no quit is
        // requested.
        tray.choose(u"nothing"_s);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(quit.count(), 0);
        tray.choose(u"quit"_s);
        // Quitting leaves the tray as a signal for others to act on, and it must not bring up the
        // window on the way.
        QCOMPARE(quit.count(), 1);
        QVERIFY(!m_window->isVisible());
    }

    void withoutTrayWarnsOnce()
    {
        // Created before the tray so that a warning from its constructor is counted too.
        const LogCapture log({}, LogCapture::Forward::Yes);
        Tray tray(m_window, MainWindow::applicationIcon(), noBus());
        QVERIFY(!tray.isAvailable());
        m_window->show();
        m_window->close();
        tray.activate(Tray::Activation::Trigger);
        QVERIFY(m_window->isVisible());
        // Exactly one warning over construction, showing, closing and activating, so a later step
        // must not repeat it.
        QCOMPARE(log.count(QtWarningMsg, u"no system tray"), 1);
    }

    void startupContextOnItsOwnThread()
    {
        QThread *thread = nullptr;
        uint stack = 0;
        // The lambda fills thread and stack by reference. They can be read afterwards because the
        // call returns only with the finished context.
        const StartupContext context = StartupContext::buildOnStartupThread([&] {
            thread = QThread::currentThread();
            stack = thread->stackSize();
            return StartupContext::create();
        });
        // The pointer is only compared, never followed, since the startup thread may already be
        // gone.
        QVERIFY(thread && thread != QThread::currentThread());
        // 8 x 1024 x 1024 = 8388608 bytes, or 8 MiB. The suffix makes the literal unsigned, as
        // QCOMPARE wants both sides to have the same type.
        QCOMPARE(stack, 8388608u);
        QCOMPARE(context.settings.productName, u"Ombrel Desk"_s);
        // The UI is in the executable, not on disk.
        QVERIFY(QFile::exists(u":/Ombrel/App/Main.qml"_s));
        QVERIFY(QFile::exists(u":/Ombrel/Session/qml/LandingPage.qml"_s));
        QVERIFY(QFile::exists(u":/Ombrel/Assets/icons/ombrel-desk.svg"_s));
        // The window and tray icon is drawn from the compiled-in PNG sizes.
        const QImage icon = MainWindow::applicationIcon().pixmap(QSize(32, 32)).toImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        // The size alone would also fit an empty picture, so a pixel in the middle must not be
        // fully transparent.
        QVERIFY(icon.pixelColor(16, 16).alpha() > 0);
        QVERIFY(m_window->source().scheme() == u"qrc"_s);
        // Each import path must be a resource or Qt's own QML directory. The executable's folder,
        // which a QML engine searches by default, would fail here.
        for (const QString &path : m_desk->engine.importPathList())
            QVERIFY2(path.startsWith(u"qrc:"_s)
                    || path == QLibraryInfo::path(QLibraryInfo::QmlImportsPath),
                qPrintable(path));
    }

private:
    /// A session bus that is not there: a desktop without any tray.
    static QDBusConnection noBus()
    {
        // With no socket at that path the connection object exists but stays disconnected. Its own
        // name keeps it apart from the real session bus.
        return QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"no-bus"_s);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppServices> m_services;
    // Owned by m_services. init() fetches it anew for each case, and it must not be used once
    // cleanup() has run.
    Router *m_router = nullptr;
    QList<QUrl> m_opened;
    std::unique_ptr<DeskWindow> m_desk;
    MainWindow *m_window = nullptr;
};

QTEST_MAIN(TestWindow)
#include "tst_app_window.moc"
