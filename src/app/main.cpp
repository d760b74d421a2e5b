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

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <qcorotask.h>

using namespace Qt::Literals::StringLiterals;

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
    // this: one made and destroyed before QApplication takes the Qt Quick
    // accessibility factory with it, and screen readers then see no window.
    if (SingleInstance::handOver(instanceName, handOver)) return 0;

    QApplication app(qtArgv.argc(), qtArgv.argv());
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

    const StartupContext context = StartupContext::buildOnStartupThread();

    DeepLinkDispatcher deepLinks({ context.settings.deepLinkScheme() });
    deepLinks.setLaunchArguments(args.arguments);

    AppServices services(context.settings, &deepLinks);

    QQuickStyle::setStyle(u"Basic"_s);
    QQmlEngine engine;
    MainWindow::configureEngine(engine);

    MainWindow window(&engine, context.settings.productName, QGuiApplication::windowIcon());
    window.setInitialProperties({ { u"app"_s, QVariant::fromValue(&services) } });
    window.setSource(MainWindow::mainQml());
    if (window.status() != QQuickView::Ready) {
        QStringList errors;
        for (const QQmlError &e : window.errors())
            errors.append(e.toString());
        qFatal("building the application failed: %s", qPrintable(errors.join(u"; "_s)));
    }
    QObject::connect(&window, &MainWindow::firstFrameShown, &StartupTiming::logFirstFrame);

    Tray tray(&window, QGuiApplication::windowIcon());
    QObject::connect(&tray, &Tray::quitRequested, &app, [] { QCoreApplication::exit(0); });

    QObject::connect(&instance, &SingleInstance::messageReceived, &window,
        [&deepLinks, &window](const QStringList &arguments, const QString &) {
            deepLinks.offer(arguments);
            window.bringForward();
        });

    services.attachWindow(&window);
    window.show();

    // The stores' secrets and the session's background work start once the
    // event loop runs; the first frame does not wait for the keychain.
    QTimer::singleShot(0, &services, [&services] { services.start(); });

    return app.exec();
}
