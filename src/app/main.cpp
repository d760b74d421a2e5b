// SPDX-License-Identifier: GPL-3.0-or-later
//
// The composition root: every long-lived object is made here, once, and
// handed to whoever needs it. Nothing below reaches for a global.

#include "app/AppServices.h"
#include "app/QmlModules.h"
#include "core/Logging.h"
#include "host/DeepLinkDispatcher.h"
#include "host/HostArguments.h"
#include "host/HostIdentity.h"
#include "host/MainWindow.h"
#include "host/SingleInstance.h"
#include "host/StartupContext.h"
#include "host/StartupTiming.h"
#include "host/Tray.h"

#include <QGuiApplication>
#include <QDir>
#include <QIcon>
#include <QQmlEngine>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <qcorotask.h>

#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {
/// How long the tray and the session wait for the first frame at most.
constexpr int FirstFrameWaitMs = 3000;
} // namespace

int main(int argc, char *argv[])
{
    // Qt's option parser sees the program path only; deep links stay ours.
    const HostArguments args = HostArguments::filter(argc, argv);
    QtArgv qtArgv(args.qtArguments);
    HostIdentity::apply();
    const QString instanceName = HostIdentity::singleInstanceName();
    const SingleInstance::Message handOver { args.arguments, QDir::currentPath() };

    // A later start hands its command line to the running instance and ends,
    // without opening a display connection. No application object is made for
    // this: one made and destroyed before the real one takes the Qt Quick
    // accessibility factory with it, and screen readers then see no window.
    if (SingleInstance::handOver(instanceName, handOver)) return 0;

    // Small images share one texture atlas, by default 2048 x 1024 (8 MiB of
    // graphics memory for the few icons a page shows). 256 x 256 (256 KiB)
    // holds the icons in their colours and the small logos; an image that
    // finds no room gets a texture of its own.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "256");
        qputenv("QSG_ATLAS_HEIGHT", "256");
    }

    QGuiApplication app(qtArgv.argc(), qtArgv.argv());
    StartupTiming::mark("application made");
    QGuiApplication::setApplicationDisplayName(u"Ombrel Desk"_s);
    QGuiApplication::setDesktopFileName(u"io.ombrel.ombreldesk"_s);
    QGuiApplication::setWindowIcon(MainWindow::applicationIcon());
    // The tray keeps the program alive; only "Quit Ombrel Desk" ends it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (args.dropped > 0)
        qCWarning(lcHost) << "[host] ignored" << args.dropped << "over-long argument(s)";

    // Either become the running instance, or hand over to one that started
    // meanwhile. An instance that is ending (a restart) refuses both for a
    // moment: try again briefly.
    SingleInstance instance(instanceName);
    for (int attempt = 1; !instance.listen(); ++attempt) {
        if (SingleInstance::handOver(instanceName, handOver)) return 0;
        if (attempt == 30) {
            qCWarning(lcHost) << "[host] running without the single-instance guard";
            break;
        }
        QThread::msleep(100);
    }

    StartupTiming::mark("single instance");
    const StartupContext context = StartupContext::buildOnStartupThread();
    StartupTiming::mark("configuration built");

    DeepLinkDispatcher deepLinks({ context.settings.deepLinkScheme() });
    deepLinks.setLaunchArguments(args.arguments);

    AppServices services(context.settings, &deepLinks);
    StartupTiming::mark("services made");

    // The controls' style, read when the first page that uses controls is
    // loaded (not the landing page's first frame: the program does not link
    // Qt Quick Controls, and loads it only then).
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QQmlEngine engine;
    MainWindow::configureEngine(engine);

    MainWindow window(&engine, context.settings.productName, QGuiApplication::windowIcon());
    window.setInitialProperties({ { u"app"_s, QVariant::fromValue(&services) } });
    window.setSource(MainWindow::mainQml());
    StartupTiming::mark("main QML loaded");
    if (window.status() != QQuickView::Ready) {
        QStringList errors;
        for (const QQmlError &e : window.errors())
            errors.append(e.toString());
        qFatal("building the application failed: %s", qPrintable(errors.join(u"; "_s)));
    }
    QObject::connect(&window, &MainWindow::firstFrameShown, &StartupTiming::logFirstFrame);

    QObject::connect(&instance, &SingleInstance::messageReceived, &window,
        [&deepLinks, &window](const QStringList &arguments, const QString &) {
            deepLinks.offer(arguments);
            window.bringForward();
        });

    services.attachWindow(&window);
    window.show();
    StartupTiming::mark("shown");

    // What the first frame does not need comes after it: the tray (its icon
    // and menu on the session bus), then the token store (the keychain) and
    // the session's background work. A window that never draws a frame holds
    // them back only briefly.
    std::unique_ptr<Tray> tray;
    bool started = false;
    const auto startRest = [&] {
        if (std::exchange(started, true)) return;
        tray = std::make_unique<Tray>(&window, QGuiApplication::windowIcon());
        QObject::connect(tray.get(), &Tray::quitRequested, &app, [] { QCoreApplication::exit(0); });
        services.start();
        StartupTiming::mark("tray and session started");
    };
    QObject::connect(&window, &MainWindow::firstFrameShown, &app, startRest, Qt::QueuedConnection);
    QTimer::singleShot(FirstFrameWaitMs, &app, startRest);

    return app.exec();
}
