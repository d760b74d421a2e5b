// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickView>

/// The one main window (label "main"). Closing it only hides it: the
/// program and its connections keep running in the tray. Hidden, the window
/// gives back its scene graph and graphics context (Main.qml unloads its
/// pages), and both come back when it is shown again.
class MainWindow : public QQuickView {
    Q_OBJECT
public:
    static constexpr QSize InitialSize { 1440, 900 };
    static constexpr QSize MinimumSize { 900, 600 };

    MainWindow(
        QQmlEngine *engine, const QString &title, const QIcon &icon, QWindow *parent = nullptr);

    /// The application icon (the one the desktop file installs), compiled in.
    static QIcon applicationIcon();
    /// The root QML file, compiled into the executable.
    static QUrl mainQml();
    /// Limits \a engine to the QML modules compiled into the executable
    /// (qrc:/Ombrel/...) and Qt's own installed ones: nothing from the
    /// application folder or the environment. Adds the image provider that
    /// serves the application icon as image://ombrel/app-icon.
    static void configureEngine(QQmlEngine &engine);

    /// From the tray: visible, un-minimised, focused.
    void showFromTray();
    /// For a second start: un-minimised, visible, focused.
    void bringForward();

    /// Milliseconds after hiding before the freed memory is handed back.
    static constexpr int ReleaseDelayMs = 500;

Q_SIGNALS:
    /// The first frame of the window reached the screen.
    void firstFrameShown();
    /// Hidden, the window let go of what it can make again (graphics, the
    /// pages' objects and caches) and the memory went back to the system.
    void resourcesReleased();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void unminimise();
    void releaseHidden();
};
