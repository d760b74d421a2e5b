// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppServices.h"
#include "host/MainWindow.h"

#include <QQmlEngine>
#include <QTest>

/// The main window as the program builds it, showing Main.qml for \a app.
/// Header-only: for tests that link the app library.
struct DeskWindow {
    QQmlEngine engine;
    MainWindow window;

    explicit DeskWindow(AppServices &app)
        : window(&engine, app.settings().productName, MainWindow::applicationIcon())
    {
        MainWindow::configureEngine(engine); // before any QML is loaded
        window.setInitialProperties({ { QStringLiteral("app"), QVariant::fromValue(&app) } });
        window.setSource(MainWindow::mainQml());
        app.attachWindow(&window); // as main() does: the title follows the page
    }

    /// Shown and exposed; false when Main.qml did not load.
    bool show()
    {
        if (window.status() != QQuickView::Ready)
            return false;
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    QQuickItem *root() const { return window.rootObject(); }
};
