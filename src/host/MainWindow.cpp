// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/MainWindow.h"

#include "core/Logging.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QLibraryInfo>
#include <QQmlEngine>
#include <QQuickGraphicsConfiguration>
#include <QQuickImageProvider>
#include <QResizeEvent>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>

#include <algorithm>
#include <iterator>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
/// The application icon (packaging/ombrel-desk.svg) is drawn at build time
/// at each size a window manager or tray asks for. Every size is kept in
/// memory (and handed to the window manager) for as long as the program
/// runs: larger requests are scaled from 128 px rather than keeping 256 KiB
/// for a 256 px one.
constexpr int AppIconSizes[] = { 16, 24, 32, 48, 64, 128 };

/// The compiled-in PNG of the application icon at \a size. Read as PNG and
/// nothing else: Qt reads that format itself, whereas a reader left to detect
/// the format (QIcon::addFile, a QML Image of a file) loads every image plugin
/// (and the SVG renderer) to ask which one reads it.
QImage appIconImage(int size)
{
    QImageReader reader(u":/Ombrel/Assets/icons/ombrel-desk-%1.png"_s.arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

/// image://ombrel/app-icon: the application icon for QML, at the smallest
/// drawn size that covers the requested one.
class AppIconProvider : public QQuickImageProvider {
public:
    AppIconProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    { }

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        if (id != u"app-icon"_s) return {};
        const int wanted = std::max(requestedSize.width(), requestedSize.height());
        int pick = AppIconSizes[std::size(AppIconSizes) - 1];
        for (const int s : AppIconSizes) {
            if (s >= wanted) {
                pick = s;
                break;
            }
        }
        QImage image = appIconImage(pick);
        if (!image.isNull() && wanted > 0 && wanted < pick)
            image = image.scaled(wanted, wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (size) *size = image.size();
        return image;
    }
};
} // namespace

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
    // A flat interface of axis-aligned clips has no use for a depth or a
    // stencil buffer: the renderer draws back to front, clips with the
    // scissor, and the window's surface goes without the buffer (a
    // window-sized one, kept and cleared every frame).
    QQuickGraphicsConfiguration graphics = graphicsConfiguration();
    graphics.setDepthBufferFor2D(false);
    setGraphicsConfiguration(graphics);
    QSurfaceFormat surface = format();
    surface.setDepthBufferSize(0);
    surface.setStencilBufferSize(0);
    setFormat(surface);
}

QIcon MainWindow::applicationIcon()
{
    QIcon icon;
    for (const int size : AppIconSizes) {
        const QImage image = appIconImage(size);
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QUrl MainWindow::mainQml()
{
    return QUrl(u"qrc:/Ombrel/App/Main.qml"_s);
}

void MainWindow::configureEngine(QQmlEngine &engine)
{
    // Text as the desktop draws it (hinted glyphs from the font rasteriser):
    // sharper at the small sizes the desk uses than distance fields, and
    // cheaper to make, which the first frame of every start feels.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    engine.setImportPathList({ u"qrc:/"_s, u"qrc:/qt-project.org/imports"_s,
        QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });
    engine.addImageProvider(u"ombrel"_s, new AppIconProvider);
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
