// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/MainWindow.h"

#include "core/Logging.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QQmlEngine>
#include <QResizeEvent>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::Literals::StringLiterals;

MainWindow::MainWindow(QQmlEngine *engine, const QString &title, const QIcon &icon, QWindow *parent)
    : QQuickView(engine, parent)
{
    setObjectName(QStringLiteral("main"));
    setTitle(title);
    setIcon(icon);
    setResizeMode(QQuickView::SizeRootObjectToView);
    setMinimumSize(MinimumSize);
    resize(InitialSize);
    connect(this, &QQuickWindow::frameSwapped, this, &MainWindow::firstFrameShown,
        Qt::SingleShotConnection);
    // In the tray nothing is drawn: the scene graph and the graphics context
    // go with the hide, and are made again by the next show.
    setPersistentGraphics(false);
    setPersistentSceneGraph(false);
}

QIcon MainWindow::applicationIcon()
{
    return QIcon(u":/Ombrel/Assets/icons/ombrel-desk.svg"_s);
}

QUrl MainWindow::mainQml()
{
    return QUrl(u"qrc:/Ombrel/App/Main.qml"_s);
}

void MainWindow::configureEngine(QQmlEngine &engine)
{
    engine.setImportPathList({ u"qrc:/"_s, u"qrc:/qt-project.org/imports"_s,
        QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });
}

void MainWindow::unminimise()
{
    setWindowStates(windowStates() & ~Qt::WindowMinimized);
}

void MainWindow::showFromTray()
{
    show();
    unminimise();
    requestActivate();
}

void MainWindow::bringForward()
{
    unminimise();
    show();
    requestActivate();
}

void MainWindow::resizeEvent(QResizeEvent *e)
{
    // Window managers honour the minimum size; where nothing does (offscreen,
    // some compositors) the window grows back to it.
    const QSize bounded = e->size().expandedTo(minimumSize());
    if (bounded != e->size()) {
        resize(bounded);
        return;
    }
    QQuickView::resizeEvent(e);
}

void MainWindow::hideEvent(QHideEvent *e)
{
    QQuickView::hideEvent(e);
    // Main.qml drops its page now, and its objects go with the next turns of
    // the event loop; what they leave behind is collected a little later.
    QTimer::singleShot(ReleaseDelayMs, this, &MainWindow::releaseHidden);
}

void MainWindow::releaseHidden()
{
    if (isVisible()) return;
    if (QQmlEngine *e = engine()) {
        e->collectGarbage();
        e->trimComponentCache();
    }
    releaseResources();
#ifdef __GLIBC__
    // Freed heap stays with the process until it is trimmed.
    malloc_trim(0);
#endif
    qCDebug(lcHost) << "[host] hidden window released its resources";
    Q_EMIT resourcesReleased();
}

bool MainWindow::event(QEvent *e)
{
    if (e->type() == QEvent::Close) {
        e->ignore();
        hide();
        qCDebug(lcHost) << "[host] main window hidden";
        return true;
    }
    return QQuickView::event(e);
}
